/*
 * Runs a hidden window that hands its messages to one handler, and relays a fixed set of messages
 * to a host window. Create stores the handler before it makes the window, so messages sent during
 * creation can already reach it. ProcessWindowMessage returns whatever the handler leaves in its
 * handled flag.
 */
#include "ui/host/bkmsgwnd.h"

#include <cwchar>

#include "ui/host/bkhostnotify.h"

namespace BkWin {

namespace {

constexpr DWORD kMsgWndStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr DWORD kMsgWndExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

}  // namespace

// The class name only has to be unique in the process: derive it from the
// object code's address, as generated class names usually are.
const wchar_t* CBkMsgWnd::ClassName()
{
    static wchar_t name[40] = {};
    // Filled on the first call only; later calls return the same buffer, whose own address makes
    // up the name.
    if (name[0] == 0)
        std::swprintf(name, sizeof(name) / sizeof(name[0]), L"Bk:%p", reinterpret_cast<void*>(&name));
    return name;
}

CBkMsgWnd::~CBkMsgWnd()
{
    // Done here because, once the base destructor runs, virtual calls no longer reach this class's
    // ProcessWindowMessage.
    Destroy();
}

HWND CBkMsgWnd::Create(HWND owner, IBkMsgWndHandler* handler)
{
    Destroy();
    // Set after the old window is destroyed, so that window's last messages still go to the old
    // handler.
    m_handler = handler;
    const CBkWndClassInfo info = {ClassName(), CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                  reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), IDC_ARROW};
    const RECT rect = {0, 0, 0, 0};  // never shown
    return CreateWindowObject(info, owner, rect, L"bkmsgwnd", kMsgWndStyle, kMsgWndExStyle, nullptr);
}

void CBkMsgWnd::Destroy()
{
    DestroyWindow();
}

bool CBkMsgWnd::ProcessWindowMessage(HWND /*window*/, UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result)
{
    if (!m_handler)
        return false;
    bool handled = true;
    result = m_handler->OnMsgWndMessage(message, wParam, lParam, handled);
    return handled;
}

bool BkRelayToHost(HWND host, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_NOTIFY && message != WM_BK_SETTOOLTIPTEXT && message != WM_BK_GETHOSTWINDOW &&
        message != WM_BK_ISALPHAWINDOW)
        return false;
    result = host ? ::SendMessageW(host, message, wParam, lParam) : 0;
    return true;
}

}  // namespace BkWin
