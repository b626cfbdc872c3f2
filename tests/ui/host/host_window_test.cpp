// The host window as a real window under Wine: what a layer document makes of
// it, where the sections go, the size rules, painting into the off-screen
// bitmap, the modal run and the documents that produce no window.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <regex>
#include <thread>

#include <tinyxml.h>

#include "base/bkinflight.h"
#include "tests/support/debugoutput.h"
#include "tests/support/testhost.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstring.h"

namespace BkWin {
namespace {

// Builds a layer document from raw text. Nothing is escaped, so attributes and sections must
// already be valid XML.
std::string Doc(const std::string& layerAttributes, const std::string& sections)
{
    return "<layer " + layerAttributes + ">" + sections + "</layer>";
}

// No LoadLayout comes before Create, so the host uses its own default document, which supplies the
// size of 850 by 580 and the title.
TEST(HostWindowCreate, MainDocumentGivesItsStyleWordsClassAndSize)
{
    CTestHost host;
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.GetStyle(), 0x800A0000u);
    EXPECT_EQ(host.GetExStyle(), 0x00050300u);
    // The style words are read back from the live window and compared only under masks, since the
    // system may add bits of its own to what the host asked for.
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    EXPECT_EQ(style & 0x800A0000u, 0x800A0000u);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD), 0u);
    EXPECT_EQ(exStyle & (WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE),
              static_cast<DWORD>(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE));

    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    // The name is spelled out here and not taken from kBkHostWndClassName, so a change of that
    // constant fails this test.
    EXPECT_STREQ(className, L"{9AAADD33-8C05-470b-BB1B-425496DA6DE6}");
    const UINT classStyle = static_cast<UINT>(::GetClassLongPtrW(window, GCL_STYLE));
    // CS_DBLCLKS is what makes the system send double-click messages at all; the header's maximise
    // toggle depends on it.
    EXPECT_EQ(classStyle, static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
    wchar_t title[32] = {};
    ::GetWindowTextW(window, title, 32);
    EXPECT_STREQ(title, L"viru");

    // No frame: the client is the whole window.
    EXPECT_EQ(RectText(ClientRect(window)), "(0,0,850,580)");
    const RECT frame = WindowRect(window);
    EXPECT_EQ(frame.right - frame.left, 850);
    EXPECT_EQ(frame.bottom - frame.top, 580);
    // Create leaves the window hidden, and tests that need painting show it themselves.
    EXPECT_FALSE(::IsWindowVisible(window));
}

// One document with the rectangles its sections must get. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct SectionCase {
    const char* name;
    std::string document;
    const char* header;  // expected rectangles, "" for an absent section
    const char* body;
    const char* footer;
    bool headerFills;
};

class HostWindowSections : public ::testing::TestWithParam<SectionCase> {};

TEST_P(HostWindowSections, AreLaidOutInTheClientArea)
{
    const SectionCase& c = GetParam();
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(c.document));
    ASSERT_NE(host.Create(nullptr), nullptr);
    EXPECT_EQ(host.IsHeaderFillingWindow(), c.headerFills);
    // The host has all three section objects whatever the document says. For an absent one this
    // returns an empty string, which equals the expected "", and its rectangle goes unchecked.
    auto rectOf = [](CBkDialog& section, bool present) {
        return present ? RectText(section.GetRect()) : std::string();
    };
    // The first character of the expected text tells whether the section is present: it is the
    // terminator, and so false, for "".
    EXPECT_EQ(rectOf(host.GetHeader(), *c.header), c.header);
    EXPECT_EQ(rectOf(host.GetBody(), *c.body), c.body);
    EXPECT_EQ(rectOf(host.GetFooter(), *c.footer), c.footer);
}

// Most tests here share this size, and their expected rectangles and pixel positions follow from
// 300 by 200.
const std::string kWH = "width=\"300\" height=\"200\"";

// The header takes its height from the top, the footer from the bottom, and the body gets the
// rest: with 40 and 30 out of 200 the body runs from 40 to 170. The order in the document does not
// matter, as the footer written before the body shows. A "full" header fills the window only when
// it stands alone; beside a body it shrinks to height 0.
INSTANTIATE_TEST_SUITE_P(
    Documents, HostWindowSections,
    ::testing::Values(
        SectionCase{"HeaderFull", Doc(kWH, "<header height=\"full\"/>"), "(0,0,300,200)", "", "", true},
        SectionCase{"HeaderFullIgnoresCase", Doc(kWH, "<header height=\"FULL\"/>"), "(0,0,300,200)", "", "", true},
        SectionCase{"HeaderFullWithBodyIsEmpty", Doc(kWH, "<header height=\"full\"/><body/>"), "(0,0,300,0)",
                    "(0,0,300,200)", "", false},
        SectionCase{"HeaderAndBody", Doc(kWH, "<header height=\"40\"/><body/>"), "(0,0,300,40)", "(0,40,300,200)",
                    "", false},
        SectionCase{"HeaderBodyFooter", Doc(kWH, "<header height=\"40\"/><body/><footer height=\"30\"/>"),
                    "(0,0,300,40)", "(0,40,300,170)", "(0,170,300,200)", false},
        SectionCase{"BodyAndFooter", Doc(kWH, "<footer height=\"30\"/><body/>"), "", "(0,0,300,170)",
                    "(0,170,300,200)", false}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// The style words and behaviour flags that one set of layer attributes must give.
struct StyleCase {
    const char* name;
    std::string attributes;
    DWORD style;
    DWORD exStyle;
    bool resizable;
    bool holdSize;
    bool movable;
};

class HostWindowStyles : public ::testing::TestWithParam<StyleCase> {};

// Only LoadLayout is called: the styles and flags are settled by the document, before any window
// exists.
TEST_P(HostWindowStyles, FollowTheLayerAttributes)
{
    const StyleCase& c = GetParam();
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(c.attributes, "<body/>")));
    EXPECT_EQ(host.GetStyle(), c.style);
    EXPECT_EQ(host.GetExStyle(), c.exStyle);
    EXPECT_EQ(host.IsResizable(), c.resizable);
    EXPECT_EQ(host.IsHoldSize(), c.holdSize);
    EXPECT_EQ(host.IsMovable(), c.movable);
}

// resize turns 0x800A0000 into 0x800F0000, that is, it adds 0x00050000. holdsize and nomove leave
// both style words as in Defaults and change only the flags. child overrides the other attributes:
// its row expects the default flags although resize, holdsize and nomove are all set.
INSTANTIATE_TEST_SUITE_P(
    Attributes, HostWindowStyles,
    ::testing::Values(
        StyleCase{"Defaults", kWH, 0x800A0000, 0x00010300, false, false, true},
        StyleCase{"Resize", kWH + " resize=\"1\"", 0x800F0000, 0x00010300, true, false, true},
        StyleCase{"NoBorderLayered", kWH + " noborder=\"1\" layered=\"1\"", 0x800A0000, 0x00090088, false, false,
                  true},
        StyleCase{"HoldSizeNoMove", kWH + " holdsize=\"1\" nomove=\"1\"", 0x800A0000, 0x00010300, false,
                  true, false},
        StyleCase{"ChildIgnoresTheRest", kWH + " child=\"1\" layered=\"1\" resize=\"1\" holdsize=\"1\" nomove=\"1\"",
                  0x46010000, 0x00010000, false, false, true}),
    [](const ::testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST(HostWindowCreate, ChildDocumentMakesAChildWindowWithoutShadow)
{
    // The parent is declared before the child host, so it is destroyed after it.
    CBkHwnd parent(::CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP, 0, 0, 500, 400, nullptr, nullptr, nullptr,
                                     nullptr));
    CTestHost child;
    ASSERT_TRUE(child.LoadLayout(Doc(kWH + " child=\"1\" layered=\"1\"", "<body/>")));
    HWND window = child.Create(parent.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(::GetParent(window), parent.get());
    EXPECT_TRUE(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(child.GetShadowWnd().GetHwnd(), nullptr);
    // The document asked for layered="1", but a child window does not become an alpha window.
    EXPECT_EQ(::SendMessageW(window, WM_BK_ISALPHAWINDOW, 0, 0), 0);

    // A top-level host has its shadow, owned by it.
    CTestHost top;
    ASSERT_TRUE(top.LoadLayout(Doc(kWH, "<body/>")));
    HWND topWindow = top.Create(nullptr);
    ASSERT_NE(topWindow, nullptr);
    ASSERT_NE(top.GetShadowWnd().GetHwnd(), nullptr);
    EXPECT_EQ(::GetWindow(top.GetShadowWnd().GetHwnd(), GW_OWNER), topWindow);
    ::DestroyWindow(topWindow);
    // Destroying the host takes the shadow window with it, and the shadow object must forget its
    // handle, or it would keep the handle of a dead window.
    EXPECT_EQ(top.GetShadowWnd().GetHwnd(), nullptr);
}

// The minimum is applied twice: when the window is created, where 850 is raised to 900, and when
// it is resized, where a request for 800 ends at 900 again.
TEST(HostWindowSize, MinimumWidthWinsOverWidthAndHoldsAgainstShrinking)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc("width=\"850\" height=\"100\" min_width=\"900\"", "<body/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(RectText(ClientRect(window)), "(0,0,900,100)");
    ::SetWindowPos(window, nullptr, 0, 0, 800, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(RectText(ClientRect(window)), "(0,0,900,100)");
    const RECT frame = WindowRect(window);
    EXPECT_EQ(frame.right - frame.left, 900);
    // The layout follows the corrected width, not the 800 that was asked for.
    EXPECT_EQ(RectText(host.GetBody().GetRect()), "(0,0,900,100)");
}

// holdsize wins over resize. Both the request for 500 by 400 and the maximise command leave the
// client at 300 by 200.
TEST(HostWindowSize, HoldSizeKeepsTheDocumentSizeEvenWhenMaximised)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH + " holdsize=\"1\" resize=\"1\"", "<body/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(RectText(ClientRect(window)), "(0,0,300,200)");
    ::ShowWindow(window, SW_MAXIMIZE);
    PumpMessages();
    EXPECT_EQ(RectText(ClientRect(window)), "(0,0,300,200)");
}

// Without resize the maximise command must change neither the size nor the WS_MAXIMIZE bit, and
// the window must keep its centred place.
TEST(HostWindowSize, FixedSizeWindowRefusesToMaximiseAndIsCentred)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::ShowWindow(window, SW_MAXIMIZE);
    PumpMessages();
    const RECT frame = WindowRect(window);
    EXPECT_EQ(frame.right - frame.left, 300);
    EXPECT_EQ(frame.bottom - frame.top, 200);
    EXPECT_FALSE(::GetWindowLongPtrW(window, GWL_STYLE) & WS_MAXIMIZE);
    RECT work = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // On a work area 1024 wide the left edge is (1024 - 300) / 2 = 362. One pixel of tolerance
    // allows for rounding.
    EXPECT_NEAR(frame.left, work.left + (work.right - work.left - 300) / 2, 1);
    EXPECT_NEAR(frame.top, work.top + (work.bottom - work.top - 200) / 2, 1);
}

TEST(HostWindowSize, ResizableWindowRelaysOutAndMaximisesToTheWorkArea)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH + " resize=\"1\"", "<header height=\"40\"/><body/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::SetWindowPos(window, nullptr, 0, 0, 400, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos sends the size messages before it returns, so the new layout is there without
    // pumping. The header keeps its 40 pixels and the body takes the rest.
    EXPECT_EQ(RectText(host.GetBody().GetRect()), "(0,40,400,260)");
    EXPECT_EQ(host.GetOffscreenSize().cx, 400);
    // The flag stays set until the next paint. UpdateWindow paints at once, so it is clear
    // directly afterwards.
    EXPECT_TRUE(host.IsSizeChanged());
    ::UpdateWindow(window);
    EXPECT_FALSE(host.IsSizeChanged());

    ::ShowWindow(window, SW_MAXIMIZE);
    PumpMessages();
    RECT work = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The window must match the work area exactly, so it neither covers a taskbar nor reaches past
    // the edges as a framed window would.
    EXPECT_EQ(RectText(WindowRect(window)), RectText(work));
    EXPECT_EQ(host.GetBody().GetRect().right, work.right - work.left);
}

// Starts each test with a window that is already shown and painted, so any later change in the
// bitmap comes from the test itself.
class HostWindowPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Colours are written as RRGGBB: a red header, a green body and a blue child. The child's
        // place is relative to the body, which starts at y = 40, so it covers 10,50 to 50,90 in
        // the client area.
        ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<header height=\"40\" crbg=\"FF0000\"/>"
                                             "<body crbg=\"00FF00\"><dlg id=\"5\" pos=\"10,10,50,50\" crbg=\"0000FF\"/></body>")));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        ::UpdateWindow(window);
    }
    CTestHost host;
    HWND window = nullptr;
};

TEST_F(HostWindowPaint, RendersSectionsAndTheBorderIntoTheOffscreenBitmap)
{
    EXPECT_FALSE(host.IsDirty());
    EXPECT_EQ(OffscreenRgb(host, 150, 20), 0xFF0000u);
    EXPECT_EQ(OffscreenRgb(host, 150, 120), 0x00FF00u);
    EXPECT_EQ(OffscreenRgb(host, 30, 70), 0x0000FFu);
    // The border: a dark one-pixel line along the edges, cut at the corners.
    EXPECT_NE(OffscreenRgb(host, 150, 0), 0xFF0000u);
    EXPECT_NE(OffscreenRgb(host, 150, 199), 0x00FF00u);
    EXPECT_EQ(OffscreenRgb(host, 150, 1), 0xFF0000u);
    // The corner pixel keeps the header's red because the border line leaves it out.
    EXPECT_EQ(OffscreenRgb(host, 0, 0), 0xFF0000u);

    // What reaches the screen is the bitmap.
    CBkClientDC dc(window);
    // GetPixel returns a COLORREF with red in the low byte, unlike the helper's 0xRRGGBB values,
    // hence the RGB macro.
    EXPECT_EQ(::GetPixel(dc.get(), 30, 70), RGB(0, 0, 255));
}

// The two rectangles must stay separate. The point 35,65 lies inside their common bounding box but
// in neither of them, and keeps the old blue.
TEST_F(HostWindowPaint, RepaintsOnlyThePendingRegion)
{
    // Change colours without asking for repaints, then ask for one small rectangle.
    host.GetBody().SetAttribute("crbg", "FFFF00", false);
    host.FindElementByCmdId(5)->SetAttribute("crbg", "FF00FF", false);
    host.RedrawRect({20, 60, 30, 70});
    host.RedrawRect({100, 100, 110, 110});
    EXPECT_TRUE(host.IsDirty());
    EXPECT_NE(host.GetPendingRegion(), nullptr);
    ::UpdateWindow(window);

    EXPECT_FALSE(host.IsDirty());
    EXPECT_EQ(host.GetPendingRegion(), nullptr);
    EXPECT_EQ(OffscreenRgb(host, 25, 65), 0xFF00FFu);
    EXPECT_EQ(OffscreenRgb(host, 35, 65), 0x0000FFu);
    EXPECT_EQ(OffscreenRgb(host, 105, 105), 0xFFFF00u);
    EXPECT_EQ(OffscreenRgb(host, 150, 150), 0x00FF00u);

    host.RedrawAll();
    // A request for everything sets the size-changed flag, so the next paint renders the whole
    // window again.
    EXPECT_TRUE(host.IsSizeChanged());
    ::UpdateWindow(window);
    EXPECT_EQ(OffscreenRgb(host, 150, 150), 0xFFFF00u);
}

// A partial repaint anywhere, at the edges and the cut corners included,
// leaves the bitmap exactly as a full render makes it: the border comes back
// wherever the region meets it.
TEST_F(HostWindowPaint, PartialRepaintsKeepTheFullRendersPixels)
{
    const SIZE size = host.GetOffscreenSize();
    // The pixels are copied because later repaints write to the same memory. The bitmap has 32
    // bits per pixel and so no padding between rows; cx * cy values cover it all.
    const std::vector<DWORD> full(host.GetOffscreenBits(), host.GetOffscreenBits() + size.cx * size.cy);
    // The edges, the insides of two cut corners (off the outer rows and
    // columns), a corner, just inside the frame, the middle and everything.
    const RECT cases[] = {{150, 0, 160, 2}, {150, 195, 160, 200}, {0, 100, 1, 110},      {299, 100, 300, 110},
                          {297, 1, 299, 3}, {1, 197, 3, 199},     {294, 194, 300, 200}, {5, 50, 9, 60},
                          {100, 100, 110, 110}, {0, 0, 300, 200}};
    for (const RECT& rect : cases) {
        SCOPED_TRACE(RectText(rect));
        host.RedrawRect(rect);
        ::UpdateWindow(window);
        const std::vector<DWORD> now(host.GetOffscreenBits(), host.GetOffscreenBits() + size.cx * size.cy);
        // Comparing to a bool keeps a failure from printing 60000 pixel values. The trace above
        // names the rectangle.
        EXPECT_TRUE(now == full);
    }
}

// Loading into a live window replaces the elements and lays them out at once. The colour changes
// after a mere UpdateWindow, so LoadLayout itself asks for the repaint.
TEST_F(HostWindowPaint, ReloadingALiveWindowReplacesTheTree)
{
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<header height=\"full\" crbg=\"00FFFF\"/>")));
    EXPECT_EQ(host.FindElementByCmdId(5), nullptr);
    EXPECT_EQ(RectText(host.GetHeader().GetRect()), "(0,0,300,200)");
    ::UpdateWindow(window);
    EXPECT_EQ(OffscreenRgb(host, 150, 150), 0x00FFFFu);
}

// The section objects outlive a load, so whatever the old document or the code set on them would
// leak into the next one if the load did not reset it.
TEST_F(HostWindowPaint, EachLoadStartsTheSectionsFromTheirDefaults)
{
    // The first document gives the sections attributes and states of their own.
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<header height=\"40\" id=\"7\" crbg=\"FF0000\" crtext=\"00FF00\" show=\"0\"/>"
                                         "<body crbg=\"0000FF\" id=\"8\" onlydrawchild=\"1\"/>")));
    // These states come from code and not from the document, and must be reset all the same.
    host.GetBody().ModifyState(kBkStateDisabled | kBkStateChecked, 0);
    // Confirms that the first document took effect; otherwise the checks for defaults below would
    // prove nothing.
    ASSERT_FALSE(host.GetHeader().IsVisibleDeep());

    // The second one names none of them.
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<header height=\"40\"/><body><dlg id=\"9\" pos=\"10,50,40,80\"/></body>")));
    for (CBkDialog* section : {&host.GetHeader(), &host.GetBody()}) {
        EXPECT_EQ(section->GetCmdID(), 0);
        EXPECT_EQ(section->GetState(), kBkStateNormal);
        EXPECT_EQ(section->GetBgColor(), CLR_INVALID);
        EXPECT_EQ(section->GetTextColor(), CLR_INVALID);
    }
    // The body answers hit tests for its children again (the child lies at 10,90-40,120).
    ASSERT_NE(host.FindElementByCmdId(9), nullptr);
    EXPECT_EQ(host.GetBody().HitTest(20, 100, 1), host.FindElementByCmdId(9)->GetHandle());
    ::UpdateWindow(window);
    // With no background colour nothing is drawn here, so black shows that the red and blue of the
    // previous document were cleared.
    EXPECT_EQ(OffscreenRgb(host, 150, 20), 0x000000u);
    EXPECT_EQ(OffscreenRgb(host, 150, 150), 0x000000u);
}

// Calls back from inside the render, where the manager's lock is held.
class CLockProbeHost : public CTestHost {
public:
    // Empty by default, so the host draws normally until a test sets it.
    std::function<void()> onBorder;
    void DrawBorder(HDC dc) override
    {
        if (onBorder)
            onBorder();
        // The real border is still drawn, after the hook has run.
        CTestHost::DrawBorder(dc);
    }
};

// Other code that draws shared UI resources under the manager's lock waits
// while a host renders.
TEST(HostWindowPaintLock, RenderingHoldsTheManagersLock)
{
    // The manager must exist before the host renders, since its lock is the one under test.
    BkWinManager manager(nullptr);
    CLockProbeHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body crbg=\"00FF00\"/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(window);

    // A manual-reset event: once set it stays set, so it does not matter whether the thread waits
    // before or after the signal.
    CBkKernelHandle rendering(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<DWORD> renderEnd{0};
    std::atomic<DWORD> locked{0};
    // The hook is set only after the first paint, so just the render below signals. It holds that
    // render for 150 ms and then notes the time. If the lock were free, the thread would note its
    // own time well before that.
    host.onBorder = [&] {
        ::SetEvent(rendering.get());
        ::Sleep(150);
        renderEnd = ::GetTickCount();
    };
    std::thread other([&] {
        ::WaitForSingleObject(rendering.get(), 5000);
        CBkAutoLock lock(manager.GetLock());
        locked = ::GetTickCount();
    });
    host.RedrawAll();
    ::UpdateWindow(window);
    // The thread writes to locals of this function, so it must end before they are read or go out
    // of scope.
    other.join();
    // Zero would mean that the hook never ran, and then the comparison below would pass without
    // meaning.
    ASSERT_NE(renderEnd.load(), 0u);
    EXPECT_GE(locked.load(), renderEnd.load()) << "the lock was free while the host rendered";
}

TEST_F(HostWindowPaint, PrintCopiesTheBitmapIntoTheGivenContext)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 300;
    info.bmiHeader.biHeight = -200;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // The order of these three objects matters: the selection goes out of scope first, then the
    // context, and the bitmap last, when nothing uses it any more.
    CBkHBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    CBkMemDC dc(::CreateCompatibleDC(nullptr));
    CBkSelectObject select(dc.get(), bitmap.get());
    ::SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    EXPECT_EQ(::GetPixel(dc.get(), 30, 70), RGB(0, 0, 255));
    EXPECT_EQ(::GetPixel(dc.get(), 150, 20), RGB(255, 0, 0));
}

// A host cut to a rounded rectangle as the tool box is.
class CRoundHost : public BkDialogViewExtend<CRoundHost>, public CWHRoundRectFrameHelper<CRoundHost> {
public:
    BK_BEGIN_MSG_MAP()
        BK_CHAIN_MSG_MAP(BkDialogViewExtend<CRoundHost>)
        BK_MESSAGE_HANDLER(WM_SIZE, OnSize)
    BK_END_MSG_MAP()

private:
    LRESULT OnSize(UINT, WPARAM wParam, LPARAM lParam)
    {
        // Marking the message as unhandled lets its processing go on. The helper must be called by
        // its qualified name, because this OnSize hides the inherited one.
        SetMsgHandled(false);
        CWHRoundRectFrameHelper<CRoundHost>::OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
};

TEST(HostWindowRoundFrame, CutsTheCornersOfTheWindow)
{
    CRoundHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH + " resize=\"1\"", "<body/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    // GetWindowRgn copies into a region that already exists, so an empty one is made first.
    CBkRgn region(::CreateRectRgn(0, 0, 0, 0));
    // ERROR would mean that the window has no region at all, and the point checks would then test
    // the empty one.
    ASSERT_NE(::GetWindowRgn(window, region.get()), ERROR);
    EXPECT_FALSE(::PtInRegion(region.get(), 0, 0));
    EXPECT_FALSE(::PtInRegion(region.get(), 299, 199));
    // The cut is small: six pixels along the top edge the window begins again. The point 299,100
    // further down shows that the last column of pixels is included.
    EXPECT_TRUE(::PtInRegion(region.get(), 6, 0));
    EXPECT_TRUE(::PtInRegion(region.get(), 150, 100));
    EXPECT_TRUE(::PtInRegion(region.get(), 299, 100));

    // A new size gets a new region.
    ::SetWindowPos(window, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_NE(::GetWindowRgn(window, region.get()), ERROR);
    // A region left from the old size would end at x = 299 and hide this point.
    EXPECT_TRUE(::PtInRegion(region.get(), 399, 150));
    EXPECT_FALSE(::PtInRegion(region.get(), 399, 299));
}

TEST(HostWindowPaintFrame, FrameSkinIsDrawnAcrossTheClientUnderTheSections)
{
    TiXmlDocument skins;
    skins.Parse("<skins><button name=\"host_test_frame\" bg=\"FF8000\" bgup=\"FF8000\" bgdown=\"FF8000\"/></skins>");
    ASSERT_TRUE(BkSkinTable::Load(skins.RootElement()));
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH + " frame=\"host_test_frame\"", "<header height=\"40\" crbg=\"FF0000\"/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(window);
    // The frame covers the whole client and is drawn first. The header's red hides it at y = 20;
    // below the header it shows.
    EXPECT_EQ(OffscreenRgb(host, 150, 20), 0xFF0000u);
    EXPECT_EQ(OffscreenRgb(host, 150, 100), 0xFF8000u);

    // A skin the table does not know draws nothing.
    ASSERT_TRUE(host.LoadLayout(Doc(kWH + " frame=\"host_no_such_skin\"", "<header height=\"40\" crbg=\"FF0000\"/>")));
    ::UpdateWindow(window);
    // Black also proves that the frame of the previous document did not stay in the bitmap.
    EXPECT_EQ(OffscreenRgb(host, 150, 100), 0x000000u);
}

TEST(HostWindowPaintLayered, LayeredWindowIsBlendedFromTheBitmap)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH + " layered=\"1\" noborder=\"1\"", "<body crbg=\"FF0000\"/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(::SendMessageW(window, WM_BK_ISALPHAWINDOW, 0, 0), 1);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    PumpMessages();
    // No UpdateWindow is needed here: pumping the messages is enough for the layered window to
    // render and become clean.
    EXPECT_FALSE(host.IsDirty());
    EXPECT_EQ(OffscreenRgb(host, 150, 100), 0xFF0000u);
}

// What GDI draws into a layered host's bitmap is opaque; what nothing draws
// stays transparent, also after a repaint of part of the window.
TEST(HostWindowPaintLayered, GdiDrawingIsOpaqueAndUntouchedPixelsTransparent)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH + " layered=\"1\" noborder=\"1\"",
                                    "<body><dlg id=\"3\" pos=\"10,10,100,100\" crbg=\"00FF00\"/></body>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    PumpMessages();
    // The bitmap is stored bottom-up, so row y is found at cy - 1 - y. For 50,50 in a window of
    // 300 by 200 that is row 149, index 149 * 300 + 50 = 44750.
    const auto argb = [&](int x, int y) {
        const SIZE size = host.GetOffscreenSize();
        return host.GetOffscreenBits()[(size.cy - 1 - y) * size.cx + x];
    };
    // GDI does not write a useful alpha value, so the host must raise it to FF where something was
    // drawn. A pixel that nobody drew on keeps alpha 0 and is zero as a whole.
    EXPECT_EQ(argb(50, 50), 0xFF00FF00u);
    EXPECT_EQ(argb(200, 150), 0u);

    host.FindElementByCmdId(3)->SetAttribute("crbg", "0000FF", false);
    host.RedrawRect({40, 40, 60, 60});
    ::UpdateWindow(window);
    PumpMessages();
    EXPECT_EQ(argb(50, 50), 0xFF0000FFu);
    EXPECT_EQ(argb(20, 20), 0xFF00FF00u);  // outside the repainted part
    EXPECT_EQ(argb(200, 150), 0u);
}

using test::DebugOutputCapture;

// A host-class window of this thread, if any (other test processes run in parallel).
HWND ThreadHostWindow()
{
    // Stays null when no window matches. The callback has to be a plain function without captures,
    // so the address of this variable travels through the LPARAM.
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (std::wstring(name) != kBkHostWndClassName)
                return TRUE;
            *reinterpret_cast<HWND*>(param) = window;
            // FALSE stops the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// An owner window for modal runs, destroyed with the object. It lies at 0,0 and measures 50 by 50,
// so its centre is 25,25; the check for centring on the owner relies on that.
class PlainWindow {
public:
    PlainWindow()
        : m_window(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                     nullptr, nullptr))
    {
    }
    HWND get() const { return m_window.get(); }

private:
    CBkHwnd m_window;
};

// A layout resource that gives no window, and whether loading it must write a debug line with the
// parser's error.
struct BadDocumentCase {
    const char* name;
    WORD resource;
    bool debugLine;
};

class HostWindowBadDocument : public ::testing::TestWithParam<BadDocumentCase> {};

// A failed load must leave no trace: no window, the owner still enabled and the manager's main
// window unchanged. DoModal answers 0.
TEST_P(HostWindowBadDocument, MakesDoModalReturnZeroWithoutAWindow)
{
    const BadDocumentCase& c = GetParam();
    PlainWindow owner;
    BkWinManager manager(owner.get());
    CTestHost host;
    host.SetLayoutResourceId(c.resource);
    // The capture must start before DoModal, or the lines written during the load would be missed.
    DebugOutputCapture capture;

    EXPECT_EQ(host.DoModal(), 0);
    EXPECT_EQ(host.GetHwnd(), nullptr);
    EXPECT_EQ(ThreadHostWindow(), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(owner.get()));
    EXPECT_EQ(manager.GetMainWnd(), owner.get());
    std::vector<std::string> errorLines;
    std::string all;
    for (const std::string& line : capture.Lines()) {
        all += line;
        // Other debug output is allowed; only lines with an error id count. The full text is kept
        // for the failure message.
        if (line.find("errorid=") != std::string::npos)
            errorLines.push_back(line);
    }
    if (c.debugLine) {
        ASSERT_EQ(errorLines.size(), 1u) << all;
        // The pattern follows the output to the letter, its spelling included. Row 2 is expected
        // because the broken part comes after the first line break.
        EXPECT_TRUE(std::regex_match(errorLines[0], std::regex(".+, errorid=\\d+, errorrow=2, errorcolom=\\d+\n")))
            << errorLines[0];
    } else {
        EXPECT_TRUE(errorLines.empty()) << all;
    }
}

// Only text that fails to parse writes a line. A wrong root element and a missing resource fail
// silently.
INSTANTIATE_TEST_SUITE_P(Documents, HostWindowBadDocument,
                         ::testing::Values(BadDocumentCase{"DoesNotParse", 21001, true},
                                           BadDocumentCase{"RootIsNotLayer", 21002, false},
                                           BadDocumentCase{"DoesNotExist", 21003, false}),
                         [](const ::testing::TestParamInfo<BadDocumentCase>& info) {
                             return std::string(info.param.name);
                         });

// Far deeper than the parser's recursion survives: a million levels, and
// 100 MB of nothing but opening tags.
TEST(HostWindowBadDocument, OverDeepDocumentsFailWithOneDebugLine)
{
    // The line break puts all the nested tags on the second row, which the expected errorrow=2
    // depends on.
    std::string million = "<layer width=\"300\" height=\"200\"><body>\n";
    // Each level adds 5 characters for the opening tag and 6 for the closing one, so a million
    // levels need 11000000.
    million.reserve(million.size() + 11000000);
    for (int i = 0; i < 1000000; ++i)
        million += "<dlg>";
    for (int i = 0; i < 1000000; ++i)
        million += "</dlg>";
    million += "</body></layer>";
    std::string huge = "<layer>\n";
    huge.append(100 * 1024 * 1024 / 5, 'x');
    // Starts at 8, the length of the first line with its line break, and overwrites five filler
    // characters at a time. The length stays the same, so the string is never reallocated.
    for (size_t i = 8; i + 5 <= huge.size(); i += 5)
        huge.replace(i, 5, "<dlg>");

    for (const std::string* text : {&million, &huge}) {
        CTestHost host;
        DebugOutputCapture capture;
        EXPECT_FALSE(host.LoadLayout(*text));
        // A failed load leaves the host unloaded, not holding the part that was read before the
        // error.
        EXPECT_FALSE(host.IsLoaded());
        std::vector<std::string> errorLines;
        for (const std::string& line : capture.Lines()) {
            if (line.find("errorid=") != std::string::npos)
                errorLines.push_back(line);
        }
        ASSERT_EQ(errorLines.size(), 1u);
        EXPECT_TRUE(std::regex_match(errorLines[0], std::regex(".+, errorid=\\d+, errorrow=2, errorcolom=\\d+\n")))
            << errorLines[0];
    }

    // The same host loads a sound document afterwards.
    CTestHost host;
    EXPECT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
}

TEST(HostWindowModal, RunsOwnedAndDisablesTheOwnerUntilEndDialog)
{
    PlainWindow owner;
    BkWinManager manager(owner.get());
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
    // The host gets a WM_APP once it has been created, and onApp runs on it, so the checks happen
    // inside the modal loop.
    host.postAppWhenCreated = true;
    bool ran = false;
    host.onApp = [&] {
        ran = true;
        HWND window = host.GetHwnd();
        EXPECT_FALSE(::IsWindowEnabled(owner.get()));
        EXPECT_EQ(manager.GetMainWnd(), window);
        EXPECT_EQ(::GetWindow(window, GW_OWNER), owner.get());
        EXPECT_TRUE(::IsWindowVisible(window));
        // Centred on the owner.
        const RECT frame = WindowRect(window);
        // The owner's centre is 25,25, so a window of 300 by 200 lands at -125,-75. It is not
        // pushed back onto the screen.
        EXPECT_EQ(frame.left, 25 - 150);
        EXPECT_EQ(frame.top, 25 - 100);
        // The value passed here becomes the result of DoModal.
        host.EndDialog(8);
    };
    EXPECT_EQ(host.DoModal(), 8);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(::IsWindowEnabled(owner.get()));
    EXPECT_EQ(manager.GetMainWnd(), owner.get());
    EXPECT_EQ(host.GetHwnd(), nullptr);

    // The object can run again and gets its elements back.
    ran = false;
    // There is no new LoadLayout before this run: the host must build its elements again from the
    // document it was given earlier.
    EXPECT_EQ(host.DoModal(), 8);
    EXPECT_TRUE(ran);
}

// The first visible host window of a thread, as another thread finds it.
HWND VisibleHostOfThread(DWORD thread)
{
    // Null until a host window is visible. The visibility check keeps a sender from acting while
    // DoModal is still creating the window.
    HWND found = nullptr;
    ::EnumThreadWindows(
        thread,
        [](HWND candidate, LPARAM param) -> BOOL {
            wchar_t name[64] = {};
            ::GetClassNameW(candidate, name, 64);
            if (std::wstring(name) != kBkHostWndClassName || !::IsWindowVisible(candidate))
                return TRUE;
            *reinterpret_cast<HWND*>(param) = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(HostWindowModal, EndDialogWakesALoopBlockedInGetMessage)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
    // Nothing is posted, so the loop really waits in GetMessage. Handling a sent message does not
    // make GetMessage return, so EndDialog itself has to wake the loop.
    host.postAppWhenCreated = false;
    host.onApp = [&] { host.EndDialog(3); };
    std::atomic<HWND> window{nullptr};
    const DWORD mainThread = ::GetCurrentThreadId();
    auto mainThreadHost = [&] { return VisibleHostOfThread(mainThread); };
    // A sent message from another thread runs inside GetMessage.
    std::thread sender([&] {
        HWND target = nullptr;
        // Looks for the window for about five seconds, 500 tries of 10 ms.
        for (int i = 0; i < 500 && !target; ++i) {
            target = mainThreadHost();
            ::Sleep(10);
        }
        window = target;
        if (target)
            ::SendMessageW(target, WM_APP, 0, 0);
    });
    const DWORD start = ::GetTickCount();
    const int result = host.DoModal();
    sender.join();
    EXPECT_NE(window.load(), nullptr);
    EXPECT_EQ(result, 3);
    // The unsigned subtraction stays right even if the tick count wraps in between.
    EXPECT_LT(::GetTickCount() - start, 5000u);
}

// However a close arrives, the loop ends with the window: a close sent from
// another thread runs inside GetMessage, and nothing posted follows it. A
// watchdog ends a loop that stays blocked, so a failure does not hang.
TEST(HostWindowModal, EndsOnceItsWindowIsDestroyedHoweverTheCloseArrives)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool post;
    };
    const Case cases[] = {
        {"WM_CLOSE sent", WM_CLOSE, 0, false},
        {"WM_CLOSE posted", WM_CLOSE, 0, true},
        {"SC_CLOSE sent", WM_SYSCOMMAND, SC_CLOSE, false},
        {"SC_CLOSE posted", WM_SYSCOMMAND, SC_CLOSE, true},
        {"WM_ENDSESSION sent", WM_ENDSESSION, TRUE, false},
    };
    for (const Case& c : cases) {
        CTestHost host;
        ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
        host.onApp = [&] { host.EndDialog(99); };  // the watchdog's way out
        // The main thread sets returned. The sender sets the other two, which tell apart the ways
        // to fail: the window survived the close, or it went and the loop did not notice.
        std::atomic<bool> returned{false};
        std::atomic<bool> outlived{false};
        std::atomic<bool> stuck{false};
        const DWORD mainThread = ::GetCurrentThreadId();
        std::thread sender([&] {
            HWND target = nullptr;
            for (int i = 0; i < 500 && !target; ++i) {
                target = VisibleHostOfThread(mainThread);
                if (!target)
                    ::Sleep(10);
            }
            if (!target)
                return;
            DWORD_PTR answer = 0;
            if (c.post)
                ::PostMessageW(target, c.message, c.wParam, 0);
            else
                ::SendMessageTimeoutW(target, c.message, c.wParam, 0, SMTO_NORMAL, 5000, &answer);
            // Gives the loop about three seconds to end by itself before the watchdog steps in.
            for (int i = 0; i < 300 && !returned; ++i)
                ::Sleep(10);
            if (returned)
                return;
            // A living window can still be ended through onApp. Once it is gone, only a message to
            // the thread can make GetMessage return.
            if (::IsWindow(target)) {
                outlived = true;
                ::SendMessageTimeoutW(target, WM_APP, 0, 0, SMTO_NORMAL, 5000, &answer);
            } else {
                stuck = true;
                ::PostThreadMessageW(mainThread, WM_NULL, 0, 0);
            }
        });
        host.DoModal();
        // Must be set before the join; otherwise the sender would sit out its whole wait and
        // report a failure for a loop that had ended.
        returned = true;
        sender.join();
        EXPECT_FALSE(outlived.load()) << c.name << ": the window outlived the close";
        EXPECT_FALSE(stuck.load()) << c.name << ": the loop waited on after its window had gone";
        EXPECT_EQ(host.GetHwnd(), nullptr) << c.name;
    }
}

// WM_DESTROY and WM_NCDESTROY come only from the system as it destroys the
// window; posted by anyone else they change nothing.
TEST(HostWindowModal, PostedDestroyMessagesChangeNothing)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body><text id=\"7\" pos=\"0,0,40,20\">t</text></body>")));
    host.postAppWhenCreated = true;
    int apps = 0;
    HWND first = nullptr;
    host.onApp = [&] {
        HWND window = host.GetHwnd();
        // The first call posts the two destroy messages and then another WM_APP. Posted messages
        // keep their order, so the second call runs after both have been handled.
        if (++apps == 1) {
            first = window;
            ::PostMessageW(window, WM_DESTROY, 0, 0);
            ::PostMessageW(window, WM_NCDESTROY, 0, 0);
            ::PostMessageW(window, WM_APP, 0, 0);
            return;
        }
        // The same handle shows that the window was neither destroyed nor created again.
        EXPECT_EQ(window, first);
        EXPECT_NE(host.FindElementByCmdId(7), nullptr) << "the elements were destroyed";
        EXPECT_NE(host.GetOffscreenBitmap(), nullptr);
        host.EndDialog(5);
    };
    EXPECT_EQ(host.DoModal(), 5);
    EXPECT_EQ(apps, 2);
}

// DoModal must restore the state it found. Simply enabling the owner at the end would switch on a
// window that its program had disabled.
TEST(HostWindowModal, AnOwnerThatWasDisabledStaysDisabled)
{
    PlainWindow owner;
    ::EnableWindow(owner.get(), FALSE);
    BkWinManager manager(owner.get());
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
    host.postAppWhenCreated = true;
    host.onApp = [&] { host.EndDialog(1); };
    EXPECT_EQ(host.DoModal(), 1);
    EXPECT_FALSE(::IsWindowEnabled(owner.get()));
}

TEST(HostWindowModal, EscapeAndWmCommandIdsReachTheOwnerAsCommands)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    ::SendMessageW(window, WM_COMMAND, IDOK, 0);
    ::SendMessageW(window, WM_COMMAND, 7, 0);
    // IDCANCEL is 2 and IDOK is 1. The command with id 7 has no control behind it either and is
    // not passed on.
    EXPECT_EQ(host.events, (std::vector<HostEvent>{{BKNM_COMMAND, 2, ""}, {BKNM_COMMAND, 1, ""}}));
}

// Real Escape key presses through the modal loop: on a native child control
// the dialog handling turns Escape into IDCANCEL, which reaches the owner as
// command 2; on the host itself, which wants every key, it is just a key.
TEST(HostWindowModal, EscapeOnANativeChildReachesTheOwnerAsCommandTwo)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
    host.postAppWhenCreated = true;
    CBkHwnd button;
    int apps = 0;
    std::vector<HostEvent> afterChild;
    // The keys are posted, not sent: a sent message goes straight to the window procedure and
    // never passes through the modal loop, where the dialog handling sees it.
    const auto pressEscape = [](HWND target) {
        ::SetFocus(target);
        ::PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        ::PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    };
    host.onApp = [&] {
        HWND window = host.GetHwnd();
        // Each round posts its keys and then the WM_APP that starts the next round, so the next
        // step finds the keys already handled.
        switch (++apps) {
        case 1:
            button.reset(::CreateWindowExW(0, L"BUTTON", L"native", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80,
                                           24, window, reinterpret_cast<HMENU>(5), nullptr, nullptr));
            pressEscape(button.get());
            break;
        case 2:
            // This copy ties the command to the child's Escape. The full list is no longer at the
            // end, so the Escape on the host added nothing.
            afterChild = host.events;
            pressEscape(window);
            break;
        default:
            host.EndDialog(8);
            // Returns past the PostMessageW below, because the run is over and no further round is
            // wanted.
            return;
        }
        ::PostMessageW(window, WM_APP, 0, 0);  // after the key
    };
    EXPECT_EQ(host.DoModal(), 8);
    EXPECT_EQ(apps, 3);
    EXPECT_EQ(afterChild, (std::vector<HostEvent>{{BKNM_COMMAND, 2, ""}}));
    EXPECT_EQ(host.events, (std::vector<HostEvent>{{BKNM_COMMAND, 2, ""}}));
}

TEST(HostWindowMessages, PrivateMessagesAnswerTheHostWindowAndItsAlphaMode)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    HWND answer = nullptr;
    EXPECT_EQ(BkSendHostMessage(window, WM_BK_GETHOSTWINDOW, 0, reinterpret_cast<LPARAM>(&answer), &answer), 1);
    EXPECT_EQ(answer, window);
    // Without a place to write to, the host still answers 1 and writes nothing.
    EXPECT_EQ(::SendMessageW(window, WM_BK_GETHOSTWINDOW, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(window, WM_BK_ISALPHAWINDOW, 0, 0), 0);
    EXPECT_EQ(::SendMessageW(window, WM_GETDLGCODE, 0, 0), 0x85);
    // A non-zero answer tells the system that the background is taken care of, so it does not fill
    // the client area before the host paints.
    EXPECT_EQ(::SendMessageW(window, WM_ERASEBKGND, 0, 0), 1);
}

// A native child window that records what comes back to it.
class ReflectionTarget {
public:
    explicit ReflectionTarget(HWND parent)
        : m_window(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr))
    {
        ::SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // The object's address must be stored in the window before this line, since Proc reads it
        // for every message it gets.
        m_previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(m_window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    HWND get() const { return m_window.get(); }
    std::vector<UINT> received;
    LRESULT answer = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ReflectionTarget*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        // A reflected message has its own number plus 0x2000. These are recorded and answered
        // here; all others go on to the original window procedure.
        if (message >= 0x2000 && message < 0x3000) {
            self->received.push_back(message);
            return self->answer;
        }
        return ::CallWindowProcW(self->m_previous, window, message, wParam, lParam);
    }
    CBkHwnd m_window;
    WNDPROC m_previous = nullptr;
};

TEST(HostWindowMessages, NotificationsOfNativeChildrenAreReflectedToThem)
{
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH, "<body/>")));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    ReflectionTarget child(window);
    // An arbitrary value that the host would not return by itself, so finding it in the host's
    // result proves that the child's answer was passed back.
    child.answer = 42;
    EXPECT_EQ(::SendMessageW(window, WM_COMMAND, MAKEWPARAM(77, BN_CLICKED), reinterpret_cast<LPARAM>(child.get())),
              42);
    // For WM_NOTIFY the child is found through the header's window handle; for the command and the
    // scroll message it is the handle in lParam.
    NMHDR header = {child.get(), 77, NM_CUSTOMDRAW};
    EXPECT_EQ(::SendMessageW(window, WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&header)), 42);
    EXPECT_EQ(::SendMessageW(window, WM_HSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(child.get())), 42);
    // A colour message answered with 0 falls back to default processing.
    child.answer = 0;
    CBkClientDC dc(child.get());
    ::SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(child.get()));
    EXPECT_EQ(child.received, (std::vector<UINT>{0x2000 + WM_COMMAND, 0x2000 + WM_NOTIFY, 0x2000 + WM_HSCROLL,
                                                 0x2000 + WM_CTLCOLORSTATIC}));
    // Windows that are not the host's children get nothing back.
    EXPECT_EQ(::SendMessageW(window, WM_COMMAND, MAKEWPARAM(78, BN_CLICKED), reinterpret_cast<LPARAM>(window)), 0);
    EXPECT_EQ(child.received.size(), 4u);
}

TEST(HostWindowCreate, TitleExpandsStringReferences)
{
    // The string must be in the table before the document is loaded, because loading replaces
    // %str9301% in the title.
    ASSERT_TRUE(BkString::ReadDocument("<string><s id=\"9301\">Tool box</s></string>"));
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(Doc(kWH + " title=\"viru %str9301% \xe5\xb7\xa5\xe5\x85\xb7\"", "<body/>")));
    // The rest of the title is UTF-8 in the document and must come back as UTF-16, unharmed by the
    // replacement beside it.
    EXPECT_EQ(host.GetTitle(), L"viru Tool box \u5de5\u5177");
}

}  // namespace
}  // namespace BkWin
