// The scroll window: which bars show, scrolling by the wheel and the bars,
// the mouse and the repaint requests of the shifted content, painting, a
// native child that follows the content, bad sizes; and the wheel under the
// real pointer in a real host window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/elements/elementstest.h"
#include "tests/support/elementtree.h"
#include "tests/support/pointer.h"
#include "tests/support/pump.h"
#include "tests/support/testhost.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/elements/list/bklist.h"
#include "ui/elements/bkelementtags.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

// A content `width` wide of `bands` bands 50 high, red, green and blue in
// turn, with ids 100, 101, ...
std::string Bands(int width, int bands, const std::string& extra = "")
{
    std::string xml = "<dlg id=\"31\" pos=\"0,0," + std::to_string(width) + "," + std::to_string(bands * 50) +
                      "\" crbg=\"FFFFFF\">";
    const char* const colours[] = {"FF0000", "00FF00", "0000FF"};
    for (int i = 0; i < bands; ++i) {
        xml += "<dlg id=\"" + std::to_string(100 + i) + "\" pos=\"0," + std::to_string(i * 50) + ",-0," +
               std::to_string(i * 50 + 50) + "\" crbg=\"" + colours[i % 3] + "\"/>";
    }
    return xml + extra + "</dlg>";
}

// The scroll window 30 at 10,10-210,110 (200 x 100) over `content`.
std::string ScrollWindow(const std::string& content, const std::string& attributes = "")
{
    return "<scrollwnd id=\"30\" pos=\"10,10,210,110\" " + attributes + ">" + content + "</scrollwnd>";
}

LPARAM HostPoint(int x, int y)
{
    return MAKELPARAM(x, y);
}

class ScrollWindowTest : public ::testing::Test, public BkTestScene {
protected:
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkInstallElementTags();
        SetSceneHost(m_host.Get());
        ::SetWindowPos(m_host.Get(), nullptr, 50, 60, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CBkScrollWindow* LoadWindow(const std::string& content, const std::string& attributes = "")
    {
        if (!Load(ScrollWindow(content, attributes), 300, 200))
            return nullptr;
        return Get<CBkScrollWindow>(30);
    }
    LRESULT Wheel(CBkScrollWindow* window, int delta)
    {
        return SendElementMessage(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), HostPoint(50, 50));
    }
    // Whether the scroll window asked for a repaint of exactly `rect`.
    bool Repainted(const CBkScrollWindow* window, const RECT& rect)
    {
        for (const auto& record : m_host.Records()) {
            if (record.code == kBkNotifyRepaintRequest && record.element == window->GetHandle() &&
                Same(record.rect, rect))
                return true;
        }
        return false;
    }
    // The last repaint request that came from the scroll window.
    bool LastRepaint(const CBkScrollWindow* window, RECT& rect)
    {
        for (auto it = m_host.Records().rbegin(); it != m_host.Records().rend(); ++it) {
            if (it->code == kBkNotifyRepaintRequest && it->element == window->GetHandle()) {
                rect = it->rect;
                return true;
            }
        }
        return false;
    }
    static bool Same(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != 0; }

    BkTestNativeHost m_host;
};

TEST_F(ScrollWindowTest, TallWideContentShowsBothBarsAndLeavesTheCornerFree)
{
    CBkScrollWindow* window = LoadWindow(Bands(400, 20));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetContent(), nullptr);
    EXPECT_EQ(window->GetContent()->GetCmdID(), 31);
    CBkWindowScollBar* vertical = window->GetVerticalBar();
    CBkWindowScollBar* horizontal = window->GetHorizontalBar();
    ASSERT_TRUE(vertical && horizontal);
    EXPECT_FALSE(vertical->IsHorizontal());
    EXPECT_TRUE(horizontal->IsHorizontal());
    EXPECT_FALSE(vertical->IsOff());
    EXPECT_FALSE(horizontal->IsOff());
    // Bars of the default 11-pixel thickness in the window's own space.
    EXPECT_TRUE(Same(vertical->GetRect(), RECT{189, 0, 200, 89}));
    EXPECT_TRUE(Same(horizontal->GetRect(), RECT{0, 89, 189, 100}));
    EXPECT_TRUE(Same(window->GetContent()->GetRect(), RECT{0, 0, 400, 1000}));
    // What shows beside the other bar is the page: the far edges can be reached.
    EXPECT_EQ(vertical->GetMaximum(), 1000 - 89);
    EXPECT_EQ(horizontal->GetMaximum(), 400 - 189);
    EXPECT_TRUE(Same(window->GetViewRect(), RECT{10, 10, 199, 99}));
    EXPECT_EQ(window->GetMessageWindow(), window->GetContent()->GetHostWindow());
    EXPECT_EQ(window->GetHostWindow(), m_host.Get());
    // The content grown at run time is measured again.
    window->GetContent()->SetAttribute("pos", "0,0,400,2000", false);
    EXPECT_EQ(vertical->GetMaximum(), 2000 - 89);
}

TEST_F(ScrollWindowTest, BarsShowOnlyForTheDirectionThatDoesNotFit)
{
    struct Case {
        int width, height;
        bool vertical, horizontal;
    };
    // 200 x 100 window; a bar takes 11 pixels from the other direction.
    const Case cases[] = {
        {200, 100, false, false}, {100, 40, false, false}, {189, 101, true, false},
        {201, 89, false, true},   {200, 101, true, true},  {201, 95, true, true},
    };
    for (const Case& c : cases) {
        const std::string content =
            "<dlg pos=\"0,0," + std::to_string(c.width) + "," + std::to_string(c.height) + "\"/>";
        CBkScrollWindow* window = LoadWindow(content);
        ASSERT_NE(window, nullptr);
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(!window->GetVerticalBar()->IsOff(), c.vertical) << label;
        EXPECT_EQ(!window->GetHorizontalBar()->IsOff(), c.horizontal) << label;
    }
}

TEST_F(ScrollWindowTest, WheelScrollsSixtyFivePixelsANotchThenRightAtTheBottom)
{
    struct Case {
        const char* wheelmove;
        int delta;
        int moved;
    };
    const Case cases[] = {{"0", -WHEEL_DELTA, 65}, {"0", -2 * WHEEL_DELTA, 130}, {"0", -60, 0},
                          {"30", -WHEEL_DELTA, 30}, {"30", -2 * WHEEL_DELTA, 30}};
    for (const Case& c : cases) {
        CBkScrollWindow* window = LoadWindow(Bands(400, 20), std::string("wheelmove=\"") + c.wheelmove + "\"");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Wheel(window, c.delta), c.moved != 0 ? 1 : 0) << c.wheelmove << " " << c.delta;
        EXPECT_EQ(window->GetScrollPos().y, c.moved) << c.wheelmove << " " << c.delta;
        EXPECT_EQ(window->GetScrollPos().x, 0);
    }

    CBkScrollWindow* window = LoadWindow(Bands(400, 20));
    ASSERT_NE(window, nullptr);
    m_host.Records().clear();
    EXPECT_EQ(Wheel(window, -WHEEL_DELTA), 1);
    RECT repaint = {};
    ASSERT_TRUE(LastRepaint(window, repaint));
    EXPECT_TRUE(Same(repaint, RECT{10, 10, 210, 110})) << "the whole window";
    EXPECT_EQ(Wheel(window, WHEEL_DELTA), 1);
    EXPECT_EQ(window->GetScrollPos().y, 0);
    // Away from the user at the top: left, and at the left edge nothing.
    EXPECT_EQ(Wheel(window, WHEEL_DELTA), 0);

    // At the bottom a turn toward the user goes right, clamped at the end.
    ASSERT_TRUE(window->ScrollTo(0, INT_MAX));
    EXPECT_EQ(window->GetScrollPos().y, 911);
    EXPECT_EQ(Wheel(window, -WHEEL_DELTA), 1);
    EXPECT_EQ(window->GetScrollPos().x, 65);
    EXPECT_EQ(Wheel(window, -10 * WHEEL_DELTA), 1);
    EXPECT_EQ(window->GetScrollPos().x, 211);
    EXPECT_EQ(Wheel(window, -WHEEL_DELTA), 0) << "both at their ends";
    EXPECT_EQ(window->GetScrollPos().y, 911);
}

TEST_F(ScrollWindowTest, ContentThatFitsShowsNoBarsAndIgnoresTheWheel)
{
    CBkScrollWindow* window = LoadWindow(Bands(150, 1));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetVerticalBar()->IsOff());
    EXPECT_TRUE(window->GetHorizontalBar()->IsOff());
    m_host.Records().clear();
    EXPECT_EQ(Wheel(window, -WHEEL_DELTA), 0);
    EXPECT_EQ(Wheel(window, WHEEL_DELTA), 0);
    EXPECT_EQ(window->GetScrollPos().x, 0);
    EXPECT_EQ(window->GetScrollPos().y, 0);
    RECT repaint = {};
    EXPECT_FALSE(LastRepaint(window, repaint)) << "nothing to repaint";
    EXPECT_FALSE(window->ScrollTo(10, 10));
}

TEST_F(ScrollWindowTest, PaintsTheShiftedContentInsideTheWindowOnly)
{
    CBkScrollWindow* window = LoadWindow(Bands(400, 20));
    ASSERT_NE(window, nullptr);
    auto before = Render(300, 200);
    EXPECT_EQ(before->Rgb(20, 20), kRed) << "band 0 at the top";
    EXPECT_EQ(before->Rgb(20, 70), kGreen) << "band 1 from y 50 of the content";
    EXPECT_EQ(before->Rgb(20, 115), kWhite) << "nothing below the window";
    EXPECT_EQ(before->Rgb(5, 20), kWhite) << "nothing left of it";
    EXPECT_NE(before->Rgb(205, 20), kRed) << "the vertical bar over the content";

    ASSERT_EQ(Wheel(window, -WHEEL_DELTA), 1);
    auto after = Render(300, 200);
    // Content y 65..164 shows: band 1 (50-100) at the top, band 2 from y 35.
    EXPECT_EQ(after->Rgb(20, 10), kGreen);
    EXPECT_EQ(after->Rgb(20, 44), kGreen);
    EXPECT_EQ(after->Rgb(20, 45), kBlue);
    EXPECT_EQ(after->Rgb(20, 95), kRed) << "band 3 from y 85";
    EXPECT_EQ(after->Rgb(20, 115), kWhite);

    ASSERT_TRUE(window->ScrollTo(211, 0));
    auto right = Render(300, 200);
    EXPECT_EQ(right->Rgb(20, 20), kRed) << "bands span the content's width";
}

TEST_F(ScrollWindowTest, PointerAndRepaintsOfTheContentAreShiftedByTheScroll)
{
    CBkScrollWindow* window = LoadWindow(Bands(400, 20));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Wheel(window, -WHEEL_DELTA), 1);
    EXPECT_EQ(window->HitTest(50, 50, 0), window->GetHandle()) << "one element to the host";

    // Host (50, 50) is window (40, 40), content (40, 105): band 2.
    SendElementMessage(window, WM_MOUSEMOVE, 0, HostPoint(50, 50));
    ASSERT_NE(window->GetHoveredElement(), nullptr);
    EXPECT_EQ(window->GetHoveredElement()->GetCmdID(), 102);
    SendElementMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, HostPoint(50, 50));
    ASSERT_NE(window->GetPressedElement(), nullptr);
    EXPECT_EQ(window->GetPressedElement()->GetCmdID(), 102);
    // Released outside the window: the press and the hover end.
    SendElementMessage(window, WM_LBUTTONUP, 0, HostPoint(250, 50));
    EXPECT_EQ(window->GetPressedElement(), nullptr);
    EXPECT_EQ(Get<CBkWindow>(102)->GetState() & (kBkStateHover | kBkStatePushed), 0u);

    // A content element's repaint request becomes the window's, shifted and
    // cut to the window: band 2 (content 100-150) shows at window y 35-85.
    m_host.Records().clear();
    Get<CBkWindow>(102)->NotifyInvalidate();
    RECT repaint = {};
    ASSERT_TRUE(LastRepaint(window, repaint));
    EXPECT_TRUE(Same(repaint, RECT{10, 45, 210, 95}));
    m_host.Records().clear();
    Get<CBkWindow>(100)->NotifyInvalidate();  // scrolled out of view
    EXPECT_FALSE(LastRepaint(window, repaint));
    // A bar's is not shifted.
    window->GetVerticalBar()->NotifyInvalidate();
    ASSERT_TRUE(LastRepaint(window, repaint));
    EXPECT_TRUE(Same(repaint, RECT{199, 10, 210, 99}));

    // Readers and the keyboard focus see the content where it shows.
    EXPECT_TRUE(Same(Get<CBkWindow>(102)->GetAccessibleRect(), RECT{10, 45, 199, 95}));
    const RECT hidden = Get<CBkWindow>(100)->GetAccessibleRect();
    EXPECT_TRUE(::IsRectEmpty(&hidden)) << "scrolled out of view";
    EXPECT_TRUE(Same(window->GetVerticalBar()->GetAccessibleRect(), RECT{199, 10, 210, 99}));
    ASSERT_EQ(window->GetAccessibleChildCount(), 3u);
    EXPECT_EQ(window->GetAccessibleChild(2), window->GetHorizontalBar());

    // Dragging the vertical bar's thumb down scrolls the content down.
    const RECT thumb = window->GetVerticalBar()->GetThumbRect();
    const int x = 10 + (thumb.left + thumb.right) / 2;
    const int y = 10 + (thumb.top + thumb.bottom) / 2;
    const int before = window->GetScrollPos().y;
    SendElementMessage(window, WM_MOUSEMOVE, 0, HostPoint(x, y));
    EXPECT_EQ(window->GetHoveredElement(), window->GetVerticalBar());
    SendElementMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, HostPoint(x, y));
    m_host.Records().clear();
    SendElementMessage(window, WM_MOUSEMOVE, MK_LBUTTON, HostPoint(x, y + 20));
    SendElementMessage(window, WM_LBUTTONUP, 0, HostPoint(x, y + 20));
    EXPECT_GT(window->GetScrollPos().y, before);
    EXPECT_TRUE(Repainted(window, RECT{10, 10, 210, 110}));
}

TEST_F(ScrollWindowTest, NativeChildMovesWithTheContentAndIsCutToTheView)
{
    // The native window's element at content (10, 150)-(110, 170).
    CBkScrollWindow* window =
        LoadWindow(Bands(400, 20, "<realwndex id=\"60\" pos=\"10,150,110,170\"/>"));
    ASSERT_NE(window, nullptr);
    auto* real = Get<CBkRealWndEx>(60);
    ASSERT_NE(real, nullptr);
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, m_host.Get(), nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    real->AttachRealWindow(edit);
    window->Relayout();
    auto placed = [&] {
        RECT rect;
        ::GetWindowRect(edit, &rect);
        ::MapWindowPoints(nullptr, m_host.Get(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    auto region = [&] {
        RECT box = {-1, -1, -1, -1};
        CBkRgn rgn(::CreateRectRgn(0, 0, 0, 0));
        if (::GetWindowRgn(edit, rgn.get()) != ERROR)
            ::GetRgnBox(rgn.get(), &box);
        return box;
    };
    // The view is host 10,10-199,99.
    EXPECT_TRUE(Same(placed(), RECT{20, 160, 120, 180}));
    RECT cut = region();
    EXPECT_TRUE(::IsRectEmpty(&cut)) << "below the view: nothing shows";

    ASSERT_EQ(Wheel(window, -WHEEL_DELTA), 1);  // 65
    EXPECT_TRUE(Same(placed(), RECT{20, 95, 120, 115}));
    cut = region();
    EXPECT_TRUE(Same(cut, RECT{0, 0, 100, 4})) << "only the rows above the view's bottom";
    ASSERT_EQ(Wheel(window, -WHEEL_DELTA), 1);  // 130
    EXPECT_TRUE(Same(placed(), RECT{20, 30, 120, 50}));
    EXPECT_EQ(region().left, -1) << "wholly inside: no cut";
    ASSERT_TRUE(window->ScrollTo(15, 130));
    EXPECT_TRUE(Same(placed(), RECT{5, 30, 105, 50}));
    cut = region();
    EXPECT_TRUE(Same(cut, RECT{5, 0, 100, 20})) << "cut at the view's left edge";
    ::DestroyWindow(edit);
}

TEST_F(ScrollWindowTest, BadSizesAndClassesNeitherCrashNorHang)
{
    // No room at all.
    ASSERT_TRUE(Load("<scrollwnd id=\"30\" pos=\"10,10,10,10\">" + Bands(400, 20) + "</scrollwnd>", 300, 200));
    CBkScrollWindow* window = Get<CBkScrollWindow>(30);
    ASSERT_NE(window, nullptr);
    Render(300, 200);
    Wheel(window, -WHEEL_DELTA);
    window->ScrollTo(INT_MAX, INT_MAX);
    Render(300, 200);
    SendElementMessage(window, WM_MOUSEMOVE, 0, HostPoint(10, 10));

    // Content of 2^26 pixels each way.
    window = LoadWindow("<dlg id=\"31\" pos=\"0,0,67108864,67108864\" crbg=\"00FF00\"/>");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetVerticalBar()->GetMaximum(), 67108864 - 89);
    ASSERT_TRUE(window->ScrollTo(INT_MAX, INT_MAX));
    EXPECT_EQ(window->GetScrollPos().y, 67108864 - 89);
    auto surface = Render(300, 200);
    EXPECT_EQ(surface->Rgb(20, 20), kGreen) << "the content's far corner still paints";
    EXPECT_EQ(Wheel(window, WHEEL_DELTA), 1);

    // A class that is not a scroll bar: no bars, no layout, no scrolling;
    // only the first child is the content.
    window = LoadWindow(Bands(400, 20) + "<dlg id=\"77\"/>", "scrollclass=\"text\"");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetVerticalBar(), nullptr);
    EXPECT_EQ(window->GetHorizontalBar(), nullptr);
    EXPECT_EQ(Wheel(window, -WHEEL_DELTA), 0);
    EXPECT_EQ(Get<CBkWindow>(77), nullptr);
    Render(300, 200);
    window = LoadWindow("", "externline=\"0\"");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetContent(), nullptr);
    EXPECT_EQ(window->GetExternLine(), 0);
    EXPECT_EQ(Wheel(window, -WHEEL_DELTA), 0);
    Render(300, 200);
}

// --- the real pointer in a real host -----------------------------------------

const char* const kHostDocument = R"(<layer width="300" height="200">
  <body crbg="FFFFFF">
    <scrollwnd id="30" pos="10,10,210,110">
      <dlg id="31" pos="0,0,200,1000" crbg="FFFFFF">
        <realwndex id="60" pos="10,150,110,170"/>
      </dlg>
    </scrollwnd>
  </body>
</layer>)";

TEST(ScrollWindowInHost, RealWheelScrollsTheViewAndTheNativeChildFollows)
{
    BkGdiPlusStartup();
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(kHostDocument));
    HWND hwnd = host.Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowForRealPointer(hwnd);
    auto* window = dynamic_cast<CBkScrollWindow*>(host.FindElementByCmdId(30));
    auto* real = dynamic_cast<CBkRealWndEx*>(host.FindElementByCmdId(60));
    ASSERT_TRUE(window && real);
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, hwnd, nullptr, nullptr,
                                  nullptr);
    real->AttachRealWindow(edit);
    window->Relayout();
    auto top = [&] {
        RECT rect;
        ::GetWindowRect(edit, &rect);
        ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect.top;
    };
    EXPECT_EQ(top(), 160);

    SendPointer(ScreenOf(hwnd, {60, 60}));
    PumpFor(200);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    ::SendInput(1, &input, sizeof(input));
    ASSERT_TRUE(PumpUntil([&] { return window->GetScrollPos().y == 65; }, 3000));
    EXPECT_EQ(top(), 95);
    CloseTestWindow(hwnd);
}


// Tab walks into the scroll window and out again in document order; the view
// scrolls so that the focused button is whole in view, and Enter clicks it.
const char* const kKeyboardDocument = R"(<layer width="300" height="220" keyboard="1">
  <body crbg="FFFFFF">
    <button id="1" pos="10,5,100,25">one</button>
    <scrollwnd id="30" pos="10,30,210,130">
      <dlg id="31" pos="0,0,180,400" crbg="FFFFFF">
        <button id="2" pos="10,250,100,280">two</button>
        <button id="4" pos="10,20,100,40">four</button>
      </dlg>
    </scrollwnd>
    <button id="3" pos="10,140,100,160">three</button>
  </body>
</layer>)";

TEST(ScrollWindowInHost, TabWalksThroughTheViewInDocumentOrderAndScrollsTheFocusIntoView)
{
    BkGdiPlusStartup();
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(kKeyboardDocument));
    HWND hwnd = host.Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    auto* window = dynamic_cast<CBkScrollWindow*>(host.FindElementByCmdId(30));
    ASSERT_NE(window, nullptr);
    auto key = [&](bool backward) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = backward ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::SendMessageW(hwnd, WM_KEYDOWN, VK_TAB, 1);
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        CBkWindow* focused = host.GetKeyboardFocus();
        return focused ? focused->GetCmdID() : 0;
    };
    std::vector<int> order;
    for (int i = 0; i < 6; ++i)
        order.push_back(key(false));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3, 1, 2}));
    // Button 2 (content 250-280) is whole in the 100-high view.
    ASSERT_EQ(host.GetKeyboardFocus(), host.FindElementByCmdId(2));
    EXPECT_EQ(window->GetScrollPos().y, 180);
    RECT shown = host.GetKeyboardFocus()->GetAccessibleRect();
    EXPECT_EQ(shown.top, 30 + 250 - 180);
    EXPECT_EQ(shown.bottom - shown.top, 30);
    // Button 4 (content 20-40) scrolls the view back up.
    EXPECT_EQ(key(false), 4);
    EXPECT_EQ(window->GetScrollPos().y, 20);

    order.clear();
    for (int i = 0; i < 4; ++i)
        order.push_back(key(true));
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 4}));

    EXPECT_EQ(key(true), 2);
    host.events.clear();
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), HostEvent{BKNM_COMMAND, 2, "button"}),
              host.events.end());
    CloseTestWindow(hwnd);
}


// A list's items take the focus in turn, and the list scrolls so that the
// focused item is whole in view.
TEST(ScrollWindowInHost, TabWalksThroughAListsItemsAndScrollsTheFocusedItemIntoView)
{
    std::string items;
    for (int i = 0; i < 8; ++i)
        items += "<listitem id=\"" + std::to_string(200 + i) + "\" height=\"30\"><text pos=\"4,0,-4,-0\">item " +
                 std::to_string(i) + "</text></listitem>";
    const std::string document = R"(<layer width="300" height="220" keyboard="1"><body crbg="FFFFFF">
      <button id="1" pos="10,5,100,25">one</button>
      <listwnd id="40" pos="10,30,210,130">)" + items + R"(</listwnd>
      <button id="3" pos="10,140,100,160">three</button>
    </body></layer>)";
    BkGdiPlusStartup();
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(document.c_str()));
    HWND hwnd = host.Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    auto* list = dynamic_cast<CBkListWnd*>(host.FindElementByCmdId(40));
    ASSERT_NE(list, nullptr);
    auto tab = [&] {
        ::SendMessageW(hwnd, WM_KEYDOWN, VK_TAB, 1);
        CBkWindow* focused = host.GetKeyboardFocus();
        return focused ? focused->GetCmdID() : 0;
    };
    std::vector<int> order;
    for (int i = 0; i < 10; ++i)
        order.push_back(tab());
    EXPECT_EQ(order, (std::vector<int>{1, 200, 201, 202, 203, 204, 205, 206, 207, 3}));
    // Back to the sixth item: whole in the 100-high view.
    tab();
    for (int i = 0; i < 6; ++i)
        tab();
    ASSERT_EQ(host.GetKeyboardFocus(), host.FindElementByCmdId(205));
    const RECT item = host.GetKeyboardFocus()->GetRect();
    EXPECT_GE(item.top, 0);
    EXPECT_LE(item.bottom, 100);
    // Enter clicks it as the pointer would.
    host.events.clear();
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), HostEvent{BKNM_COMMAND, 205, "listitem"}),
              host.events.end());
    CloseTestWindow(hwnd);
}

}  // namespace
}  // namespace BkWin
