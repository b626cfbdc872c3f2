// Native-window hosts in a real host window: hiding any ancestor hides every
// native window below it, windows inside (nested) scroll windows are placed
// where their element shows, move records come from the real host in its
// client coordinates, an element without an id has no native window, and
// creating the windows before the first layout reports no move.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/support/pointer.h"
#include "tests/support/pump.h"
#include "ui/elements/bkelementtags.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/elements/value/bkvaluectrl.h"
#include "ui/host/bkdialogview.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {
namespace {

struct MoveRecord {
    HWND from;
    int id;
    RECT rect;
};

// Logs the move records; creates the native windows of the body when asked,
// inside WM_INITDIALOG, before the first layout.
class RealHost : public BkDialogViewExtend<RealHost> {
public:
    BK_BEGIN_MSG_MAP()
        BK_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
        BK_MESSAGE_HANDLER(WM_INITDIALOG, OnInit)
        BK_CHAIN_MSG_MAP(BkDialogViewExtend<RealHost>)
    BK_END_MSG_MAP()

    std::vector<MoveRecord> moves;
    bool createAtInit = false;
    int createdAtInit = -1;

    static HWND CreateEdit(HWND host, CBkWindow& element, void*)
    {
        return ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, host,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(element.GetCmdID())), nullptr,
                                 nullptr);
    }

private:
    LRESULT OnNotify(UINT, WPARAM, LPARAM lParam)
    {
        SetMsgHandled(false);
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == BKNM_REALWND_MOVED) {
            const auto* record = reinterpret_cast<const BKNMREALWNDMOVE*>(lParam);
            moves.push_back({header->hwndFrom, record->uItemID, record->rcWnd});
        }
        return 0;
    }
    LRESULT OnInit(UINT, WPARAM, LPARAM)
    {
        SetMsgHandled(false);
        if (createAtInit) {
            if (CBkWindow* root = FindElementByCmdId(10))
                createdAtInit = BkCreateRealWindows(GetHwnd(), *root, &RealHost::CreateEdit, nullptr);
        }
        return 0;
    }
};

// Container 10 holds a realwnd (61), a realwndex (62) and a scroll window
// (30, at 20,40) whose content holds a realwnd (63), a realwndex (64) and a
// nested scroll window (40, at 30,10 in the content) with a realwnd (65).
const char* const kDocument = R"(<layer width="320" height="240">
  <body>
    <dlg id="10" pos="0,0,-0,-0">
      <realwnd id="61" pos="5,5,45,25"/>
      <realwndex id="62" pos="50,5,90,25"/>
      <scrollwnd id="30" pos="20,40,260,220">
        <dlg id="31" pos="0,0,200,400">
          <realwnd id="63" pos="10,100,60,120"/>
          <realwndex id="64" pos="70,100,120,120"/>
          <scrollwnd id="40" pos="30,10,190,90">
            <dlg id="41" pos="0,0,150,300">
              <realwnd id="65" pos="30,30,80,50"/>
            </dlg>
          </scrollwnd>
        </dlg>
      </scrollwnd>
    </dlg>
  </body>
</layer>)";

class NativeWindowsInHost : public ::testing::Test {
protected:
    void Open(bool createAtInit = false)
    {
        BkInstallElementTags();
        host.createAtInit = createAtInit;
        ASSERT_TRUE(host.LoadLayout(kDocument));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        if (!createAtInit) {
            ASSERT_EQ(BkCreateRealWindows(window, *host.FindElementByCmdId(10), &RealHost::CreateEdit, nullptr), 5);
        }
        for (int id : {61, 62, 63, 64, 65})
            natives[id] = Native(id);
    }
    void TearDown() override
    {
        if (window)
            CloseTestWindow(window);
    }
    // The native window of an element: by control id, or the attached one.
    HWND Native(int id)
    {
        CBkWindow* element = host.FindElementByCmdId(id);
        if (auto* attached = dynamic_cast<CBkRealWndEx*>(element))
            return attached->GetRealWindow();
        return ::GetDlgItem(window, id);
    }
    RECT Placed(HWND native)
    {
        RECT rect;
        ::GetWindowRect(native, &rect);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    void Show(int id, bool show)
    {
        SendElementMessage(host.FindElementByCmdId(id), WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    }

    RealHost host;
    HWND window = nullptr;
    std::map<int, HWND> natives;
};

TEST_F(NativeWindowsInHost, HidingAnyAncestorHidesEveryNativeWindowBelowIt)
{
    Open();
    for (const auto& [id, native] : natives) {
        ASSERT_NE(native, nullptr) << id;
        EXPECT_TRUE(::IsWindowVisible(native)) << id;
    }
    // Each container, with the windows below it.
    const struct {
        int container;
        std::vector<int> below;
    } cases[] = {
        {10, {61, 62, 63, 64, 65}},
        {30, {63, 64, 65}},
        {31, {63, 64, 65}},
        {40, {65}},
    };
    for (const auto& c : cases) {
        Show(c.container, false);
        for (const auto& [id, native] : natives) {
            const bool below = std::find(c.below.begin(), c.below.end(), id) != c.below.end();
            EXPECT_EQ(::IsWindowVisible(native) != FALSE, !below) << "container " << c.container << ", window " << id;
        }
        Show(c.container, true);
        for (const auto& [id, native] : natives)
            EXPECT_TRUE(::IsWindowVisible(native)) << "container " << c.container << " shown, window " << id;
    }
    // A window inside a hidden container stays hidden when its own element
    // is shown.
    Show(30, false);
    Show(64, true);
    EXPECT_FALSE(::IsWindowVisible(natives[64]));
}

TEST_F(NativeWindowsInHost, WindowsInNestedScrollWindowsArePlacedWhereTheirElementShows)
{
    Open();
    const struct {
        int id;
        RECT rect;
    } cases[] = {
        {61, {5, 5, 45, 25}},
        {62, {50, 5, 90, 25}},
        {63, {30, 140, 80, 160}},   // 20,40 + 10,100
        {64, {90, 140, 140, 160}},  // 20,40 + 70,100
        {65, {80, 80, 130, 100}},   // 20,40 + 30,10 + 30,30
    };
    for (const auto& c : cases) {
        const RECT placed = Placed(natives[c.id]);
        EXPECT_TRUE(::EqualRect(&placed, &c.rect))
            << c.id << ": " << placed.left << "," << placed.top << "," << placed.right << "," << placed.bottom;
    }
    // Scrolling the outer view moves every window inside, the nested one too.
    auto* outer = dynamic_cast<CBkScrollWindow*>(host.FindElementByCmdId(30));
    ASSERT_NE(outer, nullptr);
    host.moves.clear();
    ASSERT_TRUE(outer->ScrollTo(0, 50));
    EXPECT_EQ(Placed(natives[63]).top, 90);
    EXPECT_EQ(Placed(natives[65]).top, 30);
    // The records come from the real host, in its client coordinates.
    ASSERT_FALSE(host.moves.empty());
    for (const MoveRecord& move : host.moves) {
        EXPECT_EQ(move.from, window) << move.id;
        const RECT placed = Placed(natives[move.id]);
        EXPECT_TRUE(::EqualRect(&placed, &move.rect)) << move.id << " at " << move.rect.left << "," << move.rect.top;
    }
}

TEST_F(NativeWindowsInHost, CreatedBeforeTheFirstLayoutReportsOnlyRealPlacements)
{
    Open(true);
    EXPECT_EQ(host.createdAtInit, 5);
    for (const MoveRecord& move : host.moves)
        EXPECT_FALSE(::IsRectEmpty(&move.rect)) << "a move of " << move.id << " to an empty rectangle";
    bool placed61 = false;
    for (const MoveRecord& move : host.moves)
        placed61 = placed61 || (move.id == 61 && move.rect.left == 5 && move.rect.bottom == 25);
    EXPECT_TRUE(placed61);
    const RECT rect = Placed(natives[61]);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.bottom, 25);
}

TEST(NativeWindowHosts, AnElementWithoutIdHasNoNativeWindow)
{
    BkInstallElementTags();
    RealHost host;
    ASSERT_TRUE(host.LoadLayout(R"(<layer width="200" height="100"><body>
      <dlg id="10" pos="0,0,-0,-0">
        <realwnd pos="10,10,60,30"/>
        <realwnd2 pos="70,10,120,30"/>
      </dlg></body></layer>)"));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    // The application's own child with control id 0, there before the
    // elements are laid out (the document is loaded again).
    HWND own = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 150, 50, 20, 20, window, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(::GetDlgCtrlID(own), 0);
    ASSERT_TRUE(host.LoadLayout(R"(<layer width="200" height="100"><body>
      <dlg id="10" pos="0,0,-0,-0">
        <realwnd pos="10,10,60,30"/>
        <realwnd2 pos="70,10,120,30"/>
      </dlg></body></layer>)"));
    int calls = 0;
    auto count = [](HWND, CBkWindow&, void* context) -> HWND {
        ++*static_cast<int*>(context);
        return nullptr;
    };
    EXPECT_EQ(BkCreateRealWindows(window, *host.FindElementByCmdId(10), count, &calls), 0);
    EXPECT_EQ(calls, 0);
    host.Relayout();
    SendElementMessage(host.FindElementByCmdId(10), WM_SHOWWINDOW, FALSE, 0);
    RECT rect;
    ::GetWindowRect(own, &rect);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 150);
    EXPECT_EQ(rect.top, 50);
    EXPECT_TRUE(::IsWindowVisible(own));
    EXPECT_TRUE(host.moves.empty());
    CloseTestWindow(window);
}

}  // namespace
}  // namespace BkWin
