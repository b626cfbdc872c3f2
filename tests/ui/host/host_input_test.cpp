// Mouse input of a real host window: mouse messages are posted to the
// window's message queue, and the tests check element states, the messages elements got and the exact
// notification records the owner code saw.
#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <string>

#include "hostinputtest.h"

#include "base/bkinflight.h"

namespace BkWin {
namespace {

// Three records are checked side by side: the state bits, the notifications the owner got and the
// messages the element got. The command comes from the release, not from the press, and only
// because both fall on element 1.
TEST_F(HostInput, PressAndReleaseOnOneElementIsAClick)
{
    Open();
    Mouse(WM_MOUSEMOVE, kOne);
    EXPECT_EQ(State(1), kBkStateHover);
    Mouse(WM_LBUTTONDOWN, kOne, MK_LBUTTON);
    // The pushed bit is added to the hover bit and does not replace it. After the release only the
    // push goes, since the pointer still rests on the element.
    EXPECT_EQ(State(1), kBkStateHover | kBkStatePushed);
    EXPECT_EQ(host.GetPushedElement(), &Element(1));
    // The window holds the mouse capture while the button is down, so the release reaches it
    // wherever the pointer is by then.
    EXPECT_EQ(::GetCapture(), window);
    Mouse(WM_LBUTTONUP, kOne);

    // The last field of a record is the element's tag. Hover and press leave it empty; the command
    // carries "rec".
    EXPECT_EQ(host.events, (Events{{BKNM_MOUSEHOVER, 1, ""}, {BKNM_LBUTTONDOWN, 1, ""}, {BKNM_COMMAND, 1, "rec"}}));
    EXPECT_EQ(CTestRecElement::Log(), (Log{{1, WM_MOUSEMOVE}, {1, WM_LBUTTONDOWN}, {1, WM_LBUTTONUP}}));
    EXPECT_EQ(State(1), kBkStateHover);
    EXPECT_EQ(host.GetPushedElement(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// The press binds all later mouse input to element 1. Its release over element 2 still goes to
// element 1, followed by a leave that clears both of its state bits.
TEST_F(HostInput, ReleaseOverAnotherElementIsALeaveNotAClick)
{
    Open();
    Mouse(WM_MOUSEMOVE, kOne);
    Mouse(WM_LBUTTONDOWN, kOne, MK_LBUTTON);
    // While the button is held only the pressed element sees moves.
    Mouse(WM_MOUSEMOVE, kTwo, MK_LBUTTON);
    EXPECT_EQ(State(2), 0u);
    Mouse(WM_LBUTTONUP, kTwo);

    EXPECT_EQ(host.events, (Events{{BKNM_MOUSEHOVER, 1, ""}, {BKNM_LBUTTONDOWN, 1, ""}, {BKNM_MOUSELEAVE, 1, ""}}));
    // The third entry is the move made over element 2, delivered to element 1. The leave comes
    // after the button-up, not before it.
    EXPECT_EQ(CTestRecElement::Log(), (Log{{1, WM_MOUSEMOVE},
                                           {1, WM_LBUTTONDOWN},
                                           {1, WM_MOUSEMOVE},
                                           {1, WM_LBUTTONUP},
                                           {1, WM_MOUSELEAVE}}));
    EXPECT_EQ(State(1), 0u);
    // The release does not make the element under the pointer the hover element, although the
    // pointer now lies over element 2.
    EXPECT_EQ(host.GetHoverElement(), nullptr);
}

// A leave while the button is down cancels the press. The element sees WM_MOUSELEAVE but no
// button-up, and the later release finds no pushed element, so neither log gains an entry from it.
TEST_F(HostInput, LeavingTheWindowWithTheButtonHeldDropsPushAndHover)
{
    Open();
    Mouse(WM_MOUSEMOVE, kOne);
    Mouse(WM_LBUTTONDOWN, kOne, MK_LBUTTON);
    ::PostMessageW(window, WM_MOUSELEAVE, 0, 0);
    // A posted message is handled only when the queue is pumped; without this the checks below
    // would read the state from before the leave.
    PumpMessages();
    EXPECT_EQ(State(1), 0u);
    EXPECT_EQ(host.GetPushedElement(), nullptr);
    // A later release is no click.
    Mouse(WM_LBUTTONUP, kOne);

    EXPECT_EQ(host.events, (Events{{BKNM_MOUSEHOVER, 1, ""}, {BKNM_LBUTTONDOWN, 1, ""}, {BKNM_MOUSELEAVE, 1, ""}}));
    EXPECT_EQ(CTestRecElement::Log(), (Log{{1, WM_MOUSEMOVE}, {1, WM_LBUTTONDOWN}, {1, WM_MOUSELEAVE}}));
}

TEST_F(HostInput, HoverFollowsThePointerAcrossElements)
{
    Open();
    Mouse(WM_MOUSEMOVE, kOne);
    EXPECT_EQ(ToolTipText(), L"first tip");
    // A second move on the same element is reported again, so the expected list starts with two
    // hover records for element 1: the owner hears of moves, not just of entries.
    Mouse(WM_MOUSEMOVE, kOne);
    Mouse(WM_MOUSEMOVE, kTwo);
    EXPECT_EQ(State(1), 0u);
    EXPECT_EQ(State(2), kBkStateHover);
    // Moving to an element without a tip empties the text, so the tip of element 1 cannot show up
    // over element 2.
    EXPECT_EQ(ToolTipText(), L"");
    // Over the body itself (no id), then out of the window.
    Mouse(WM_MOUSEMOVE, {280, 190});
    ::PostMessageW(window, WM_MOUSELEAVE, 0, 0);
    PumpMessages();

    // On a change of element the owner gets the hover of the new one before the leave of the old
    // one: hover 2 precedes leave 1, and hover 0 precedes leave 2.
    EXPECT_EQ(host.events, (Events{{BKNM_MOUSEHOVER, 1, ""},
                                   {BKNM_MOUSEHOVER, 1, ""},
                                   {BKNM_MOUSEHOVER, 2, ""},
                                   {BKNM_MOUSELEAVE, 1, ""},
                                   {BKNM_MOUSEHOVER, 0, ""},
                                   {BKNM_MOUSELEAVE, 2, ""},
                                   {BKNM_MOUSELEAVE, 0, ""}}));
    EXPECT_EQ(CTestRecElement::Log(),
              (Log{{1, WM_MOUSEMOVE}, {1, WM_MOUSEMOVE}, {2, WM_MOUSEMOVE}, {1, WM_MOUSELEAVE}, {2, WM_MOUSELEAVE}}));
    EXPECT_EQ(host.GetHoverElement(), nullptr);
}

// The owner still hears that the pointer is over a disabled element, but the press and release are
// reported to nobody, and no capture is taken that would then have to be given up.
TEST_F(HostInput, DisabledElementIsReportedButGetsNothing)
{
    Open();
    Element(1).ModifyState(kBkStateDisabled, 0);
    Mouse(WM_MOUSEMOVE, kOne);
    Mouse(WM_LBUTTONDOWN, kOne, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, kOne);
    EXPECT_EQ(host.events, (Events{{BKNM_MOUSEHOVER, 1, ""}}));
    EXPECT_TRUE(CTestRecElement::Log().empty());
    // Zero means that neither the hover nor the pushed bit was set.
    EXPECT_EQ(State(1), 0u);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// An element without an id is reported as id 0. It is hovered and pressed like the others, but its
// release raises no BKNM_COMMAND.
TEST_F(HostInput, ElementWithoutIdGetsItsMessagesButNoCommand)
{
    Open();
    Mouse(WM_MOUSEMOVE, kNoId);
    Mouse(WM_LBUTTONDOWN, kNoId, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, kNoId);
    EXPECT_EQ(host.events, (Events{{BKNM_MOUSEHOVER, 0, ""}, {BKNM_LBUTTONDOWN, 0, ""}}));
    EXPECT_EQ(CTestRecElement::Log(), (Log{{0, WM_MOUSEMOVE}, {0, WM_LBUTTONDOWN}, {0, WM_LBUTTONUP}}));
}

TEST_F(HostInput, DoubleClickIsReportedWithTheTag)
{
    Open();
    Mouse(WM_LBUTTONDBLCLK, kOne, MK_LBUTTON);
    Mouse(WM_LBUTTONDBLCLK, kHeaderRec, MK_LBUTTON);
    // A fixed-size window does not toggle maximisation from its header.
    Mouse(WM_LBUTTONDBLCLK, kHeaderDlg, MK_LBUTTON);
    EXPECT_FALSE(::IsZoomed(window));
    EXPECT_EQ(host.events, (Events{{BKNM_LBUTTONDBLCLK, 1, "rec"},
                                   {BKNM_LBUTTONDBLCLK, 11, "rec"},
                                   {BKNM_LBUTTONDBLCLK, 10, "dlg"}}));
    // The owner hears of three double clicks, the log of two: the one on the header itself (id 10)
    // reaches no recording element.
    EXPECT_EQ(CTestRecElement::Log(), (Log{{1, WM_LBUTTONDBLCLK}, {11, WM_LBUTTONDBLCLK}}));
}

// With resize set, the window uses a double click on its header for itself, to maximise and then
// to restore, and the owner never sees BKNM_LBUTTONDBLCLK.
TEST_F(HostInput, DoubleClickOnTheHeaderOfAResizableWindowTogglesMaximisation)
{
    Open("resize=\"1\"");
    Mouse(WM_LBUTTONDBLCLK, kHeaderDlg, MK_LBUTTON);
    EXPECT_TRUE(::IsZoomed(window));
    Mouse(WM_LBUTTONDBLCLK, kHeaderText, MK_LBUTTON);
    EXPECT_FALSE(::IsZoomed(window));
    EXPECT_EQ(RectText(ClientRect(window)), "(0,0,300,200)");
    for (const HostEvent& event : host.events)
        EXPECT_NE(event.code, static_cast<UINT>(BKNM_LBUTTONDBLCLK)) << event;
}

// The release counts only on the element that took the press. In the second pair it falls on
// element 2, so neither the owner nor any element gets a button-up, yet the capture is still given
// back.
TEST_F(HostInput, RightButtonReportsPressAndReleaseOnTheSameElement)
{
    Open();
    Mouse(WM_RBUTTONDOWN, kOne, MK_RBUTTON);
    EXPECT_EQ(::GetCapture(), window);
    Mouse(WM_RBUTTONUP, kOne);
    Mouse(WM_RBUTTONDOWN, kOne, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, kTwo);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(host.events, (Events{{BKNM_RBUTTONDOWN, 1, ""}, {BKNM_RBUTTONUP, 1, ""}, {BKNM_RBUTTONDOWN, 1, ""}}));
    EXPECT_EQ(CTestRecElement::Log(), (Log{{1, WM_RBUTTONDOWN}, {1, WM_RBUTTONUP}, {1, WM_RBUTTONDOWN}}));
    EXPECT_EQ(State(1), 0u);
}

// The href names a batch file that writes a marker file. The marker's appearance proves the
// launch, and the missing BKNM_COMMAND shows that the launch took the command's place.
TEST_F(HostInput, HrefIsOpenedThroughTheShellInsteadOfACommand)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // A marker left by an earlier run is deleted below, before the click; otherwise the final wait
    // would succeed at once.
    const std::wstring marker = std::wstring(temp) + L"viru_host_href_marker.txt";
    const std::wstring script = std::wstring(temp) + L"viru_host_href.bat";
    ::DeleteFileW(marker.c_str());
    {
        // Binary mode keeps each \r\n as written. The inner block closes the stream, so the script
        // is complete on disk before the click starts it.
        std::ofstream out(script.c_str(), std::ios::binary);
        char narrow[MAX_PATH * 2] = {};
        ::WideCharToMultiByte(CP_ACP, 0, marker.c_str(), -1, narrow, sizeof(narrow), nullptr, nullptr);
        out << "@echo off\r\necho opened> \"" << narrow << "\"\r\n";
    }
    // The attribute takes UTF-8, unlike the script text above, which is in the ANSI code page. One
    // UTF-16 unit needs at most three UTF-8 bytes, hence the factor.
    char scriptUtf8[MAX_PATH * 3] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, script.c_str(), -1, scriptUtf8, sizeof(scriptUtf8), nullptr, nullptr);

    Open();
    Element(3).SetAttribute("href", scriptUtf8, true);
    Mouse(WM_LBUTTONDOWN, kThree, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, kThree);
    EXPECT_EQ(host.events, (Events{{BKNM_LBUTTONDOWN, 3, ""}}));
    EXPECT_EQ(CTestRecElement::Log(), (Log{{3, WM_LBUTTONDOWN}, {3, WM_LBUTTONUP}}));
    // The script runs in a process of its own, so its result is polled for up to 20 seconds while
    // messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return ::GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000));
    ::DeleteFileW(marker.c_str());
    ::DeleteFileW(script.c_str());
}

TEST_F(HostInput, HeaderElementThatAcceptsThePressIsPressedNotDragged)
{
    Open();
    Mouse(WM_LBUTTONDOWN, kHeaderRec, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, kHeaderRec);
    EXPECT_EQ(host.events, (Events{{BKNM_LBUTTONDOWN, 11, ""}, {BKNM_COMMAND, 11, "rec"}}));
}

// The element only asks for a repaint. The host turns the request into a region in client
// coordinates and draws nothing yet.
TEST_F(HostInput, RepaintRequestOfAnElementBecomesThePendingRegion)
{
    Open();
    Element(2).NotifyInvalidate();
    EXPECT_TRUE(host.IsDirty());
    HRGN pending = host.GetPendingRegion();
    ASSERT_NE(pending, nullptr);
    RECT box = {};
    ::GetRgnBox(pending, &box);
    EXPECT_EQ(RectText(box), "(100,50,150,100)");
}

// This tracking is separate from ordinary hover and tells the owner nothing. Its order also
// differs: element 1 gets its leave before element 2 gets its first move.
TEST_F(HostInput, RegisteredMouseTrackingMessagesFollowThePoint)
{
    Open();
    const BkElementMessages& messages = BkRegisterElementMessages();
    ::SendMessageW(window, messages.mouseMove, MAKEWPARAM(kOne.x, kOne.y), 0);
    ::SendMessageW(window, messages.mouseMove, MAKEWPARAM(kOne.x + 1, kOne.y), 0);
    ::SendMessageW(window, messages.mouseMove, MAKEWPARAM(kTwo.x, kTwo.y), 0);
    ::SendMessageW(window, messages.mouseHoverEnd, MAKEWPARAM(kTwo.x, kTwo.y), 0);
    // Nothing is tracked any more.
    ::SendMessageW(window, messages.mouseLeave, 0, 0);
    // mouseHoverEnd ends the tracking of element 2, so the mouseLeave sent last reaches no element
    // and leaves no entry.
    EXPECT_EQ(CTestRecElement::Log(), (Log{{1, messages.mouseMove},
                                           {1, messages.mouseMove},
                                           {1, messages.mouseLeave},
                                           {2, messages.mouseMove},
                                           {2, messages.mouseHoverEnd}}));
    EXPECT_TRUE(host.events.empty());
}

// The first wheel message comes before any move, when there is no hover element, and is dropped;
// only the second one is logged.
TEST_F(HostInput, WheelGoesToTheHoverElementAndTipsCanBeReplaced)
{
    Open();
    ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    Mouse(WM_MOUSEMOVE, kOne);
    EXPECT_EQ(ToolTipText(), L"first tip");
    ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(CTestRecElement::Log(), (Log{{1, WM_MOUSEMOVE}, {1, WM_MOUSEWHEEL}}));
    const wchar_t* replaced = L"replaced";
    EXPECT_EQ(BkSendHostMessage(window, WM_BK_SETTOOLTIPTEXT, reinterpret_cast<WPARAM>(replaced), 0, replaced), 0);
    EXPECT_EQ(ToolTipText(), L"replaced");
}

// Runs foreign_sender.exe (beside this test) with `arguments` while this
// thread pumps, as a sender waits for it to take the message; true when the
// sender ended within 15 s with code 0.
bool RunForeignSender(const wchar_t* arguments)
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring exe = path;
    // Everything up to and including the last backslash is kept: C:\t\a.exe gives
    // C:\t\foreign_sender.exe.
    exe = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"foreign_sender.exe";
    // The quotes keep a path with spaces in one piece. The caller's arguments must begin with a
    // space of their own.
    std::wstring command = L"\"" + exe + L"\"" + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write to its command line, so it gets the string's own buffer and not a
    // constant.
    if (!::CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CBkKernelHandle processHandle(process.hProcess);
    CBkKernelHandle threadHandle(process.hThread);
    // The zero timeout makes each check a poll. A blocking wait would stop this thread from
    // answering the sender, and both would stand still.
    const bool ended = PumpUntil([&] { return ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, 15000);
    DWORD code = 1;
    // The exit code is read only once the process has ended; before that it would be STILL_ACTIVE.
    return ended && ::GetExitCodeProcess(process.hProcess, &code) && code == 0;
}

// Sends (or posts) one message to `window` from a second process, as any
// program on the desktop can; true when the system took it.
bool SendFromAnotherProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool post)
{
    // The longest text is four spaces, 16 + 8 + 16 + 16 hex digits, " post" and the terminator: 66
    // characters.
    wchar_t arguments[160];
    std::swprintf(arguments, 160, L" %llx %x %llx %llx%ls",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)), message,
                  static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam),
                  post ? L" post" : L"");
    const bool taken = RunForeignSender(arguments);
    PumpMessages();  // what was posted
    return taken;
}

// Text, a place to write to and a repaint request, all at addresses that are
// valid in this process: another program reaches none of them, sent or
// posted. (The system refuses to send WM_NOTIFY between processes; posting it works.)
TEST_F(HostInput, MessagesCarryingAddressesAreIgnoredFromAnotherProcess)
{
    Open();
    Mouse(WM_MOUSEMOVE, kOne);
    ASSERT_EQ(ToolTipText(), L"first tip");
    static const wchar_t secret[] = L"read from the host's memory";
    static HWND written = nullptr;
    static BKNMREPAINT request = {{nullptr, 0, kBkNotifyRepaintRequest}, 0, {0, 0, 300, 200}};
    // The region must be empty at the start, or the checks on it below would prove nothing.
    ASSERT_EQ(host.GetPendingRegion(), nullptr);
    for (bool post : {false, true}) {
        // True here says only that the message was delivered; the line after it shows that the
        // host did not act on it.
        EXPECT_TRUE(SendFromAnotherProcess(window, WM_BK_SETTOOLTIPTEXT, reinterpret_cast<WPARAM>(secret), 0, post));
        EXPECT_EQ(ToolTipText(), L"first tip") << post;
        EXPECT_TRUE(SendFromAnotherProcess(window, WM_BK_GETHOSTWINDOW, 0, reinterpret_cast<LPARAM>(&written), post));
        EXPECT_EQ(written, nullptr) << post;
    }
    EXPECT_TRUE(SendFromAnotherProcess(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request), true));
    EXPECT_EQ(host.GetPendingRegion(), nullptr);

    // The same addresses from this process, sent the way elements send them, are taken.
    EXPECT_EQ(BkSendHostMessage(window, WM_BK_SETTOOLTIPTEXT, reinterpret_cast<WPARAM>(secret), 0, secret), 0);
    EXPECT_EQ(ToolTipText(), secret);
    EXPECT_EQ(BkSendHostMessage(window, WM_BK_GETHOSTWINDOW, 0, reinterpret_cast<LPARAM>(&written), &written), 1);
    EXPECT_EQ(written, window);
    BkSendHostMessage(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request), &request);
    EXPECT_NE(host.GetPendingRegion(), nullptr);
}

// Any program can rewrite a window's GWLP_USERDATA; the window must still find
// its own object and answer as before.
TEST_F(HostInput, AWindowLongRewrittenByAnotherProcessChangesNothing)
{
    Open();
    wchar_t arguments[80];
    std::swprintf(arguments, 80, L" %llx userdata 10",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    ASSERT_TRUE(RunForeignSender(arguments)) << "the value was not set";
    // This makes sure the value really changed. A window that took its object's address from this
    // slot would now follow 0x10.
    ASSERT_EQ(::GetWindowLongPtrW(window, GWLP_USERDATA), 0x10);

    Mouse(WM_MOUSEMOVE, kOne);
    EXPECT_EQ(ToolTipText(), L"first tip");
    EXPECT_EQ(CTestRecElement::Log(), (Log{{1, WM_MOUSEMOVE}}));
}

// The point counts from the window's top left corner; the cursor is the stock cursor expected
// there.
struct HitCodeCase {
    POINT point;
    int code;
    LPCWSTR cursor;
};

// The sizing band is four pixels wide. In the 300 by 200 window x = 3 and x = 296 still belong to
// it, while 4 and 295 are client area.
TEST_F(HostInput, EdgesOfAResizableWindowGiveSizingHitCodesAndCursors)
{
    Open("resize=\"1\"");
    const RECT frame = WindowRect(window);
    const HitCodeCase cases[] = {
        {{0, 0}, HTTOPLEFT, IDC_SIZENWSE},       {{299, 0}, HTTOPRIGHT, IDC_SIZENESW},
        {{150, 3}, HTTOP, IDC_SIZENS},           {{0, 100}, HTLEFT, IDC_SIZEWE},
        {{3, 199}, HTBOTTOMLEFT, IDC_SIZENESW},  {{150, 196}, HTBOTTOM, IDC_SIZENS},
        {{299, 199}, HTBOTTOMRIGHT, IDC_SIZENWSE}, {{296, 100}, HTRIGHT, IDC_SIZEWE},
        {{4, 4}, HTCLIENT, IDC_ARROW},           {{295, 195}, HTCLIENT, IDC_ARROW},
    };
    // The hit test must come first: the WM_SETCURSOR below says HTCLIENT in every case, so the
    // differing cursors can only come from the hit code that the host kept.
    for (const HitCodeCase& c : cases) {
        ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(frame.left + c.point.x, frame.top + c.point.y));
        EXPECT_EQ(host.GetHitCode(), c.code) << c.point.x << "," << c.point.y;
        ::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // Loading a stock cursor again yields the same shared handle, so the handles can be
        // compared.
        EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, c.cursor)) << c.point.x << "," << c.point.y;
    }
}

TEST_F(HostInput, FixedSizeWindowHasNoSizingEdges)
{
    Open();
    const RECT frame = WindowRect(window);
    ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(frame.left + 299, frame.top + 100));
    EXPECT_EQ(host.GetHitCode(), HTCLIENT);
}

}  // namespace
}  // namespace BkWin
