// realwnd and realwnd2: native child windows that follow their element; the
// creation walk for applications; the value and move records.
#include "ui/elements/bkcomposite.h"
#include "ui/elements/bkelementnotify.h"
#include "ui/elements/bktabctrl.h"
#include "ui/elements/bkvaluectrl.h"

namespace BkWin {

// ---------------------------------------------------------------------------
// Records

namespace {

// The host is named as the sender of its own notification. The element is told apart by uItemID in
// the record around this header.
NMHDR MakeHeader(HWND host, UINT code)
{
    NMHDR header = {};
    header.hwndFrom = host;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(host));
    header.code = code;
    return header;
}

}  // namespace

// Asks the host about a change and returns true if it refuses. The message is sent, not posted, so
// the handler can set bRefuse in this stack record before the call returns. Without a live host
// nobody can object, and the answer is false.
bool BkSendValueChange(CBkWindow& element, UINT code, int newValue, int oldValue)
{
    HWND host = element.GetHostWindow();
    if (!host || !::IsWindow(host))
        return false;
    BKNMVALUECHANGE record = {};
    record.hdr = MakeHeader(host, code);
    record.uItemID = element.GetCmdID();
    record.nNewValue = newValue;
    record.nOldValue = oldValue;
    record.bRefuse = 0;
    ::SendMessageW(host, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
    return record.bRefuse != 0;
}

void BkSendRealWndMoved(CBkWindow& element)
{
    HWND host = element.GetHostWindow();
    if (!host || !::IsWindow(host))
        return;
    BKNMREALWNDMOVE record = {};
    record.hdr = MakeHeader(host, BKNM_REALWND_MOVED);
    record.uItemID = element.GetCmdID();
    record.rcWnd = element.GetRect();
    ::SendMessageW(host, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
}

// ---------------------------------------------------------------------------
// realwnd

HWND CBkRealWnd::GetRealWindow() const
{
    // Looked up by control id at each call and not remembered, so a window destroyed elsewhere is
    // simply no longer found. The id must be unique among the host's children.
    return m_hostWnd ? ::GetDlgItem(m_hostWnd, m_id) : nullptr;
}

// Moves the native window onto the element, tells the host, then repaints. The host is told even
// when the window is hidden.
void CBkRealWnd::PlaceRealWindow()
{
    HWND window = GetRealWindow();
    if (!window)
        return;
    ::SetWindowPos(window, HWND_TOP, m_rect.left, m_rect.top, m_rect.right - m_rect.left,
                   m_rect.bottom - m_rect.top, SWP_NOREDRAW | SWP_NOACTIVATE);
    BkSendRealWndMoved(*this);
    if (::IsWindowVisible(window)) {
        // Moved without redrawing above; now once, frame included.
        ::InvalidateRect(window, nullptr, TRUE);
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE |
                           SWP_NOACTIVATE);
    }
}

void CBkRealWnd::OnWindowPosChangedRealWnd(const WINDOWPOS* pos)
{
    // Copied before the base handler updates m_rect. Without the copy no change could be seen, and
    // an unchanged rectangle skips the native move and its notification.
    const RECT old = m_rect;
    OnWindowPosChanged(pos);
    if (!::EqualRect(&old, &m_rect))
        PlaceRealWindow();
}

void CBkRealWnd::OnShowRealWnd(bool show, UINT /*status*/)
{
    // Done first, so the element remembers its state even while it has no native window, and the
    // deep check below sees the new value.
    SetVisible(show);
    HWND window = GetRealWindow();
    if (!window)
        return;
    if (!show) {
        ::ShowWindow(window, SW_HIDE);
        return;
    }
    // Shown only when no container above is hidden.
    if (IsVisibleDeep())
        ::ShowWindow(window, SW_SHOWNA);
}

// Only hides the window. It is a child of the host, and Windows destroys it together with the
// host.
void CBkRealWnd::OnDestroyRealWnd()
{
    if (HWND window = GetRealWindow())
        ::ShowWindow(window, SW_HIDE);
}

void CBkRealWnd2::OnPaintRealWnd(HDC)
{
    // Sent directly, so the native window paints during the element's paint and does not wait for
    // the message queue.
    if (HWND window = GetRealWindow())
        ::SendMessageW(window, WM_PAINT, 0, 0);
}

// ---------------------------------------------------------------------------
// Creating the native windows

namespace {

// Walks the tree depth first and returns how many windows were created. The `realwndex` test must
// precede the `realwnd` one because CBkRealWndEx derives from CBkRealWnd and would match both.
int CreateUnder(HWND host, CBkWindow& element, BkRealWindowFactory create, void* context)
{
    if (auto* attached = dynamic_cast<CBkRealWndEx*>(&element)) {
        // An element that already has its window is passed over, so the walk can be repeated to
        // fill in only what is absent.
        if (attached->GetRealWindow() || !create)
            return 0;
        HWND window = create(host, element, context);
        if (!window)
            return 0;
        ::ShowWindow(window, element.IsVisibleDeep() ? SW_SHOWNA : SW_HIDE);
        // Attaching also places the window. Its visibility is settled beforehand, because placing
        // repaints only a visible window.
        attached->AttachRealWindow(window);
        return 1;
    }
    if (auto* real = dynamic_cast<CBkRealWnd*>(&element)) {
        if (real->GetRealWindow() || !create)
            return 0;
        HWND window = create(host, element, context);
        // The element finds its window by control id alone. One created under another id or parent
        // is counted, but neither shown nor placed here.
        if (!window || ::GetDlgItem(host, element.GetCmdID()) != window)
            return window ? 1 : 0;
        ::ShowWindow(window, element.IsVisibleDeep() ? SW_SHOWNA : SW_HIDE);
        real->PlaceRealWindow();
        return 1;
    }
    int created = 0;
    if (auto* dialog = dynamic_cast<CBkDialog*>(&element)) {
        for (size_t i = 0; i < dialog->GetChildCount(); ++i)
            created += CreateUnder(host, *dialog->GetChild(i), create, context);
    } else if (auto* tabs = dynamic_cast<CBkTabCtrl*>(&element)) {
        // Pages that are not showing are walked too. Their windows exist from the start, and
        // IsVisibleDeep decides whether they are shown.
        for (size_t i = 0; i < tabs->GetPageCount(); ++i)
            created += CreateUnder(host, *tabs->GetPage(i), create, context);
    }
    return created;
}

}  // namespace

int BkCreateRealWindows(HWND host, CBkWindow& root, BkRealWindowFactory create, void* context)
{
    if (!host || !::IsWindow(host))
        return 0;
    return CreateUnder(host, root, create, context);
}

}  // namespace BkWin
