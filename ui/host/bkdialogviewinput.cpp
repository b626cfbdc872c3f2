// Host window: mouse input routed to elements (hover, press, click), window
// dragging and sizing, the cursor, the tooltip and the host notifications.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <iterator>

#include "base/bkinflight.h"
#include "ui/core/bkelementregistry.h"
#include "ui/host/bkdialogviewcore.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {

namespace {

// Header elements with these tags take a left press instead of dragging the window.
constexpr const char* kClickableTags[] = {"button", "imgbtn", "dlgbtn", "dlgbtnEx2", "tabctrl",
                                          "link",   "skinbtn", "imgbtnsized", "check", "radio",
                                          "slider", "imgradio", "listwnd"};
// Header elements with these tags take a double click instead of toggling maximisation.
constexpr const char* kDoubleClickTags[] = {"button", "imgbtn", "dlgbtn", "tabctrl", "link",
                                            "skinbtn", "imgbtnsized", "slider", "check", "listwnd"};

// N is deduced from the array, so a tag can be added to either list without touching a count.
template <size_t N>
bool IsOneOf(const CBkWindow& element, const char* const (&tags)[N])
{
    for (const char* tag : tags) {
        if (element.IsClass(tag))
            return true;
    }
    return false;
}

// The left and top edges belong to the rectangle, the right and bottom edges do not, so adjoining
// zones share no pixel: with a border of 4, x = 3 is in the left strip and x = 4 is not.
bool Contains(int left, int top, int right, int bottom, POINT pt)
{
    return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
}

}  // namespace

// The handle is looked up on each call, so an element that has been destroyed in the meantime
// comes back as null, not as a dangling pointer.
CBkWindow* CBkDialogViewCore::GetHoverElement() const
{
    return FindElement(m_hoverElement);
}

CBkWindow* CBkDialogViewCore::GetPushedElement() const
{
    return FindElement(m_pushedElement);
}

// Sends synchronously, so the record may live on the caller's stack. The owner's handlers have run
// by the time this returns and may have changed the element tree: look up element pointers again
// afterwards.
LRESULT CBkDialogViewCore::SendNotify(NMHDR& header)
{
    header.hwndFrom = m_hWnd;
    header.idFrom = kBkHostNotifyId;
    return ::SendMessageW(m_hWnd, WM_NOTIFY, static_cast<WPARAM>(kBkHostNotifyId), reinterpret_cast<LPARAM>(&header));
}

void CBkDialogViewCore::NotifyItem(UINT code, int id)
{
    BKNMITEM record = {};
    record.hdr.code = code;
    record.uItemID = id;
    SendNotify(record.hdr);
}

// A null tag is sent as an empty string, so a receiver can compare the class without a null check.
void CBkDialogViewCore::NotifyCommand(UINT code, int id, const char* tag)
{
    BKNMCOMMAND record = {};
    record.hdr.code = code;
    record.uItemID = id;
    record.szItemClass = tag ? tag : "";
    SendNotify(record.hdr);
}

UINT CBkDialogViewCore::HitTestHeader(int x, int y)
{
    return m_headerPresent ? m_header->HitTest(x, y, 1) : 0;
}

// The body wins where both sections would answer; the footer is asked only when the body reports
// no element.
UINT CBkDialogViewCore::HitTestBodyFooter(int x, int y)
{
    UINT hit = m_bodyPresent ? m_body->HitTest(x, y, 1) : 0;
    if (!hit && m_footerPresent)
        hit = m_footer->HitTest(x, y, 1);
    return hit;
}

// Header first, the same priority as the press handlers. Those call the two halves separately
// because a hit in the header can move or maximise the window.
UINT CBkDialogViewCore::HitTestSections(int x, int y)
{
    const UINT hit = HitTestHeader(x, y);
    return hit ? hit : HitTestBodyFooter(x, y);
}

int CBkDialogViewCore::ComputeHitCode(POINT pt) const
{
    if (!m_frameBehaviour.resizable || IsChildWindow())
        return HTCLIENT;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int w = client.right;
    const int h = client.bottom;
    constexpr int b = 4;
    if (w == 0 || h == 0 || Contains(b, b, w - b, h - b, pt))
        return HTCLIENT;
    if (Contains(0, 0, b, b, pt))
        return HTTOPLEFT;
    if (Contains(w - b, 0, w, b, pt))
        return HTTOPRIGHT;
    if (Contains(b, 0, w - b, b, pt))
        return HTTOP;
    if (Contains(0, b, b, h - b, pt))
        return HTLEFT;
    if (Contains(0, h - b, b, h, pt))
        return HTBOTTOMLEFT;
    if (Contains(b, h - b, w - b, h, pt))
        return HTBOTTOM;
    if (Contains(w - b, h - b, w, h, pt))
        return HTBOTTOMRIGHT;
    if (Contains(w - b, b, w, h, pt))
        return HTRIGHT;
    return HTCLIENT;
}

// Repaints only when the element says its look depends on its state. Callers that go on using the
// element afterwards mostly resolve its handle again.
void CBkDialogViewCore::ChangeState(CBkWindow* element, DWORD add, DWORD remove)
{
    element->ModifyState(add, remove);
    if (element->NeedRedrawOnStateChange())
        RedrawElement(element);
}

void CBkDialogViewCore::DestroyToolTip()
{
    // Owned windows go before their owner: the tooltip may be gone already.
    if (::IsWindow(m_toolTip.get()))
        m_toolTip.reset();
    else
        (void)m_toolTip.release();
    m_toolTipText.clear();
}

void CBkDialogViewCore::CreateToolTip()
{
    if (m_toolTip || !IsWindow())
        return;
    m_toolTip.reset(::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, m_hWnd, nullptr, ::GetModuleHandleW(nullptr), nullptr));
    m_toolTipText.clear();
    if (!m_toolTip)
        return;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(m_toolTip.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(m_toolTip.get(), TTM_ACTIVATE, TRUE, 0);
    ::SendMessageW(m_toolTip.get(), TTM_SETMAXTIPWIDTH, 0, 5000);
}

void CBkDialogViewCore::SetToolTipText(const std::wstring& text)
{
    CreateToolTip();
    const bool changed = text != m_toolTipText;
    m_toolTipText = text;
    if (!m_toolTip)
        return;
    // The whole window is one tool, so a tip that is up would stay up with the
    // next element's text (or with none): take it down, the new one follows
    // after the usual delay.
    if (changed)
        ::SendMessageW(m_toolTip.get(), TTM_POP, 0, 0);
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    tool.lpszText = const_cast<wchar_t*>(m_toolTipText.c_str());
    ::SendMessageW(m_toolTip.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Takes the hover state off an element that the pointer left and tells the owner.
void CBkDialogViewCore::LeaveHover(CBkWindow* element)
{
    // Handle and id are read up front because the redraw or the message may destroy the element.
    // The owner is told about the leave even then.
    const UINT handle = element->GetHandle();
    const int id = element->GetCmdID();
    ChangeState(element, 0, kBkStateHover);
    if (CBkWindow* still = FindElement(handle))
        SendElementMessage(still, WM_MOUSELEAVE, 0, 0);
    NotifyItem(BKNM_MOUSELEAVE, id);
}

// Order of a move: arm leave tracking, serve a pushed element alone, then find the element under
// the pointer, pass it the move, and switch hover if it is a different one.
void CBkDialogViewCore::OnMouseMove(UINT keys, POINT point)
{
    const int x = point.x;
    const int y = point.y;
    // A tracking request is used up by one WM_MOUSELEAVE. OnMouseLeave clears the flag so that the
    // next move arms it again; a failed request leaves it false and is retried on the next move.
    if (!m_leaveTracking) {
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        m_leaveTracking = ::TrackMouseEvent(&track) != FALSE;
    }
    // While the left button is held on an element, only that element sees moves.
    if (CBkWindow* pushed = FindElement(m_pushedElement)) {
        SendElementMessage(pushed, WM_MOUSEMOVE, keys, BkPackPoint(x, y));
        // Hover state and tooltip stay frozen until the press ends.
        return;
    }

    // m_hitCode comes from the latest WM_NCHITTEST. Over a sizing edge no element counts as
    // hovered, even if one lies under the border.
    CBkWindow* element = m_hitCode == HTCLIENT ? FindElement(HitTestSections(x, y)) : nullptr;
    if (!element) {
        if (m_hoverElement) {
            CBkWindow* hover = FindElement(m_hoverElement);
            // Cleared before LeaveHover, so code run by its messages already sees no hovered
            // element.
            m_hoverElement = 0;
            if (hover && !hover->IsDisabledDeep())
                LeaveHover(hover);
        }
        return;
    }

    // The owner may change the tree in its notification handlers: every step
    // resolves the handle again.
    const UINT handle = element->GetHandle();
    // Sampled once, so the move message and the hover state below follow the same answer even if a
    // handler enables or disables the element in between. A disabled element gets neither, but it
    // still produces the hover notification and shows its tooltip.
    const bool disabled = element->IsDisabledDeep();
    if (!disabled)
        SendElementMessage(element, WM_MOUSEMOVE, keys, BkPackPoint(x, y));
    if (CBkWindow* still = FindElement(handle))
        NotifyItem(BKNM_MOUSEHOVER, still->GetCmdID());
    // The hover notification above goes out on every move; what follows runs only when the pointer
    // has reached a different element.
    if (handle == m_hoverElement)
        return;
    // The old element leaves before the new one takes the hover state, so the owner hears of the
    // leave before m_hoverElement changes.
    CBkWindow* hover = FindElement(m_hoverElement);
    if (hover && !hover->IsDisabledDeep())
        LeaveHover(hover);
    element = FindElement(handle);
    // A handler removed the new element: nothing is hovered until the next move finds something.
    if (!element) {
        m_hoverElement = 0;
        return;
    }
    if (!disabled)
        ChangeState(element, kBkStateHover, 0);
    m_hoverElement = handle;
    SetToolTipText(element->GetToolTipText());
}

// Ends hover and press together but sends a single leave notification. The pushed element's id
// takes precedence: with element 5 pushed and 8 hovered, the owner is told 5. The id is 0 when the
// element concerned no longer exists.
void CBkDialogViewCore::OnMouseLeave()
{
    m_leaveTracking = false;
    m_captured = false;
    int hoverId = 0;
    int pushedId = 0;
    // Remembered before the handle is cleared below, since it decides which id is reported.
    const bool hadPushed = m_pushedElement != 0;
    if (m_hoverElement) {
        if (CBkWindow* hover = FindElement(m_hoverElement)) {
            hoverId = hover->GetCmdID();
            const UINT handle = hover->GetHandle();
            ChangeState(hover, 0, kBkStateHover);
            if (CBkWindow* still = FindElement(handle))
                SendElementMessage(still, WM_MOUSELEAVE, 0, 0);
        }
        m_hoverElement = 0;
    }
    if (m_pushedElement) {
        if (CBkWindow* pushed = FindElement(m_pushedElement)) {
            pushedId = pushed->GetCmdID();
            ChangeState(pushed, 0, kBkStatePushed);
        }
        m_pushedElement = 0;
    }
    NotifyItem(BKNM_MOUSELEAVE, hadPushed ? pushedId : hoverId);
}

void CBkDialogViewCore::OnLButtonDown(UINT keys, POINT point)
{
    const int x = point.x;
    const int y = point.y;
    if (m_frameBehaviour.resizable && m_hitCode >= HTLEFT && m_hitCode <= HTBOTTOMRIGHT) {
        POINT cursor;
        ::GetCursorPos(&cursor);
        ::SendMessageW(m_hWnd, WM_NCLBUTTONDOWN, m_hitCode, MAKELPARAM(cursor.x, cursor.y));
        return;
    }

    CBkWindow* element = FindElement(HitTestHeader(x, y));
    if (element) {
        if (!IsOneOf(*element, kClickableTags) && element->GetHeadAcceptLButtonDownMsg() == 0 && !IsChildWindow()) {
            ::SetFocus(m_hWnd);
            if (!::IsIconic(m_hWnd) && m_frameBehaviour.movable)
                ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
            return;
        }
    } else {
        element = FindElement(HitTestBodyFooter(x, y));
    }
    if (!element || element->IsDisabledDeep() || m_captured)
        return;

    ::SetCapture(m_hWnd);
    m_captured = true;
    const UINT handle = element->GetHandle();
    m_hoverElement = handle;
    m_pushedElement = handle;
    ChangeState(element, kBkStatePushed, 0);
    if (CBkWindow* still = FindElement(handle))
        SendElementMessage(still, WM_LBUTTONDOWN, keys, BkPackPoint(x, y));
    if (CBkWindow* still = FindElement(handle))
        NotifyItem(BKNM_LBUTTONDOWN, still->GetCmdID());
}

// A click needs press and release on the same element. The pushed state is removed first, then the
// element gets the button message, and the owner is notified last.
void CBkDialogViewCore::OnLButtonUp(UINT keys, POINT point)
{
    const int x = point.x;
    const int y = point.y;
    ::SetFocus(m_hWnd);
    if (m_captured) {
        m_captured = false;
        ::ReleaseCapture();
    }
    // Taken before the element's handlers run, so the click is judged by the layout at the moment
    // of release.
    const UINT hit = HitTestSections(x, y);
    // No press is pending, for instance because OnMouseLeave has dropped it. Focus and capture
    // have already been dealt with.
    if (!m_pushedElement)
        return;

    const UINT pushedHandle = m_pushedElement;
    bool clicked = false;
    bool left = false;
    int id = 0;
    const char* tag = "";
    if (CBkWindow* pushed = FindElement(pushedHandle)) {
        id = pushed->GetCmdID();
        ChangeState(pushed, 0, kBkStatePushed);
        // Each step may destroy the element, so the pointer is fetched again before every use.
        if ((pushed = FindElement(pushedHandle)) != nullptr)
            SendElementMessage(pushed, WM_LBUTTONUP, keys, BkPackPoint(x, y));
        if ((pushed = FindElement(pushedHandle)) != nullptr) {
            if (hit == pushedHandle) {
                // A link address takes the place of the command: such an element sends no
                // BKNM_COMMAND. Without an address, an id of 0 means there is nothing to report.
                if (!pushed->GetHref().empty())
                    ::ShellExecuteW(m_hWnd, L"open", pushed->GetHref().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
                else if (id != 0) {
                    clicked = true;
                    tag = pushed->GetObjectClass();
                }
            } else {
                // Released elsewhere: no click. The hover state kept during the press is removed
                // too, as moves were not tracked meanwhile.
                ChangeState(pushed, 0, kBkStateHover);
                if ((pushed = FindElement(pushedHandle)) != nullptr)
                    SendElementMessage(pushed, WM_MOUSELEAVE, keys, BkPackPoint(x, y));
                left = true;
            }
        }
    }
    // Cleared before the owner is notified, so that a handler which pumps messages, such as one
    // opening a dialog, does not meet a press that is already over.
    m_pushedElement = 0;
    if (clicked) {
        NotifyCommand(BKNM_COMMAND, id, tag);
    } else if (left && id != 0) {
        NotifyItem(BKNM_MOUSELEAVE, id);
        // Only if it is still the same element: the notification may have led to another one being
        // hovered.
        if (m_hoverElement == pushedHandle)
            m_hoverElement = 0;
    }
}

void CBkDialogViewCore::OnLButtonDblClk(UINT keys, POINT point)
{
    const int x = point.x;
    const int y = point.y;
    CBkWindow* element = FindElement(HitTestHeader(x, y));
    if (element && !IsOneOf(*element, kDoubleClickTags) && element->GetHeadAcceptLButtonDownMsg() == 0 &&
        m_frameBehaviour.resizable) {
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, (::IsZoomed(m_hWnd) ? SC_RESTORE : SC_MAXIMIZE) | HTCAPTION, 0);
        return;
    }
    ::SetFocus(m_hWnd);
    if (!element)
        element = FindElement(HitTestBodyFooter(x, y));
    if (!element)
        return;
    const UINT handle = element->GetHandle();
    SendElementMessage(element, WM_LBUTTONDBLCLK, keys, BkPackPoint(x, y));
    if ((element = FindElement(handle)) != nullptr)
        NotifyCommand(BKNM_LBUTTONDBLCLK, element->GetCmdID(), element->GetObjectClass());
}

void CBkDialogViewCore::OnRButtonDown(UINT keys, POINT point)
{
    const int x = point.x;
    const int y = point.y;
    CBkWindow* element = FindElement(HitTestSections(x, y));
    if (!element)
        return;
    // Both buttons share one capture flag. A right press during a left press keeps the existing
    // capture, and whichever button is released first ends it.
    if (!m_captured) {
        ::SetCapture(m_hWnd);
        m_captured = true;
    }
    const UINT handle = element->GetHandle();
    m_rightPushedElement = handle;
    SendElementMessage(element, WM_RBUTTONDOWN, keys, BkPackPoint(x, y));
    if ((element = FindElement(handle)) != nullptr)
        NotifyItem(BKNM_RBUTTONDOWN, element->GetCmdID());
}

void CBkDialogViewCore::OnRButtonUp(UINT keys, POINT point)
{
    const int x = point.x;
    const int y = point.y;
    const UINT hit = HitTestSections(x, y);
    if (!m_rightPushedElement)
        return;
    if (m_captured) {
        m_captured = false;
        ::ReleaseCapture();
    }
    const UINT handle = m_rightPushedElement;
    // Cleared before the element's handler runs, so the press cannot be completed twice.
    m_rightPushedElement = 0;
    CBkWindow* element = FindElement(handle);
    // A release over another element is dropped without any message or notification.
    if (hit == handle && element) {
        SendElementMessage(element, WM_RBUTTONUP, keys, BkPackPoint(x, y));
        if ((element = FindElement(handle)) != nullptr)
            NotifyItem(BKNM_RBUTTONUP, element->GetCmdID());
    }
}

// Returning true keeps the system from setting its own cursor afterwards; false leaves the choice
// to it.
bool CBkDialogViewCore::OnSetCursor(HWND, UINT, UINT)
{
    if (CBkWindow* hover = FindElement(m_hoverElement)) {
        // A native child window sets its own cursor.
        if (hover->IsClass("realwnd") || hover->IsClass("realwnd2"))
            return false;
        // A disabled element does not choose the cursor: the code falls through, and only a sizing
        // edge changes it.
        if (!hover->IsDisabledDeep()) {
            hover->SetCursor();
            return true;
        }
    } else {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    }
    // On a sizing edge this replaces the arrow set above. Opposite edges and corners share a
    // cursor because they size along the same axis.
    LPCWSTR cursor = nullptr;
    switch (m_hitCode) {
    case HTTOP:
    case HTBOTTOM:
        cursor = IDC_SIZENS;
        break;
    case HTLEFT:
    case HTRIGHT:
        cursor = IDC_SIZEWE;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        cursor = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        cursor = IDC_SIZENESW;
        break;
    default:
        break;
    }
    if (cursor)
        ::SetCursor(::LoadCursorW(nullptr, cursor));
    return true;
}

// The wheel goes to the hovered element, not the focused one, with its parameters unchanged.
LRESULT CBkDialogViewCore::OnMouseWheel(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CBkWindow* hover = FindElement(m_hoverElement))
        SendElementMessage(hover, message, wParam, lParam);
    return 0;
}

// Keeps its own last element in m_trackedElement, separate from the hover state. The old element
// is sent its leave before the new one gets the move; a point over no element just ends the
// tracking.
LRESULT CBkDialogViewCore::OnElementMouseMove(UINT message, WPARAM wParam, LPARAM)
{
    // The point travels in wParam here.
    const POINT point = BkPointFromLParam(static_cast<LPARAM>(wParam));
    const UINT hit = HitTestSections(point.x, point.y);
    if (hit != m_trackedElement) {
        if (CBkWindow* tracked = FindElement(m_trackedElement))
            SendElementMessage(tracked, BkRegisterElementMessages().mouseLeave, 0, 0);
    }
    if (CBkWindow* element = FindElement(hit))
        SendElementMessage(element, message, wParam, 0);
    m_trackedElement = hit;
    return 0;
}

// The handle is cleared first, so a second leave finds nothing to tell.
LRESULT CBkDialogViewCore::OnElementMouseLeave(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT tracked = m_trackedElement;
    m_trackedElement = 0;
    if (CBkWindow* element = FindElement(tracked))
        SendElementMessage(element, message, wParam, lParam);
    return 0;
}

LRESULT CBkDialogViewCore::OnToolTipRelay(UINT message, WPARAM wParam, LPARAM lParam)
{
    SetMsgHandled(false);
    CreateToolTip();
    if (m_toolTip) {
        MSG msg = {m_hWnd, message, wParam, lParam, 0, {0, 0}};
        ::SendMessageW(m_toolTip.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    return 0;
}

// The private messages and the repaint request carry addresses: only those a
// sender of this process has in flight are read or written, whoever else
// sends or posts the same numbers.
LRESULT CBkDialogViewCore::OnSetToolTipText(UINT, WPARAM wParam, LPARAM)
{
    const auto* text = reinterpret_cast<const wchar_t*>(wParam);
    // Null is accepted and clears the text. Any other address must be registered as in flight
    // before it is read.
    if (text && !BkHostMessageAddresses().Contains(text))
        return 0;
    SetToolTipText(text ? text : L"");
    return 0;
}

LRESULT CBkDialogViewCore::OnGetHostWindow(UINT, WPARAM, LPARAM lParam)
{
    auto* target = reinterpret_cast<HWND*>(lParam);
    // Without a place for the handle the caller still learns that a host answered.
    if (!target)
        return 1;
    if (!BkHostMessageAddresses().Contains(target))
        return 0;
    *target = m_hWnd;
    // Non-zero tells the element that a host answered; a window that does not
    // know the message answers 0.
    return 1;
}

LRESULT CBkDialogViewCore::OnIsAlphaWindow(UINT, WPARAM, LPARAM)
{
    // Read from the live window, so a style changed after creation counts. A child window answers
    // 0 even when layered.
    const bool layered = (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    return !IsChildWindow() && layered ? 1 : 0;
}

// Only records the sizing code for the later cursor, move and press handling. The message stays
// unhandled, so the return value here is not the answer to the hit test.
int CBkDialogViewCore::OnNcHitTest(POINT screenPoint)
{
    SetMsgHandled(false);
    POINT pt = screenPoint;
    ::ScreenToClient(m_hWnd, &pt);
    m_hitCode = ComputeHitCode(pt);
    return 0;
}

void CBkDialogViewCore::OnCommand(UINT, int id, HWND)
{
    // OK and Cancel reach the owner as ordinary command notifications with an empty class; other
    // ids go on to further handling.
    if (id != IDOK && id != IDCANCEL) {
        SetMsgHandled(false);
        return;
    }
    NotifyCommand(BKNM_COMMAND, id, "");
}

LRESULT CBkDialogViewCore::OnNotify(int, NMHDR* header)
{
    // The order matters: the address is checked before code is read through it. A matching code
    // then tells that the record is a BKNMREPAINT, which the cast below relies on.
    if (!header || !BkHostMessageAddresses().Contains(header) || header->code != kBkNotifyRepaintRequest) {
        SetMsgHandled(false);
        return 0;
    }
    RedrawRect(reinterpret_cast<const BKNMREPAINT*>(header)->rect);
    return 0;
}

// Asks the dialog manager to leave arrow keys, characters and all other keys to this window.
UINT CBkDialogViewCore::OnGetDlgCode(const MSG*)
{
    return DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

// Passes the focus on to the first native child with a tab stop; the window keeps it when there is
// none.
void CBkDialogViewCore::OnSetFocus(HWND)
{
    SetMsgHandled(false);
    if (HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE))
        ::SetFocus(first);
}

}  // namespace BkWin
