#include "ui/host/bkmsgwnd.h"

#include <cwchar>

namespace BkWin {

namespace {

constexpr DWORD kMsgWndStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr DWORD kMsgWndExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

}  // namespace

// The class name only has to be unique in the process: derive it from the
// window procedure's address, as generated class names usually are.
const wchar_t* CBkMsgWnd::ClassName()
{
    static wchar_t name[40] = {};
    if (name[0] == 0)
        std::swprintf(name, sizeof(name) / sizeof(name[0]), L"Bk:%p",
                      reinterpret_cast<void*>(&CBkMsgWnd::WindowProc));
    return name;
}

CBkMsgWnd::~CBkMsgWnd()
{
    Destroy();
}

HWND CBkMsgWnd::Create(HWND owner, IBkMsgWndHandler* handler)
{
    Destroy();
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (!::GetClassInfoExW(instance, ClassName(), &wc)) {
        wc.cbSize = sizeof(wc);
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = &CBkMsgWnd::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = ClassName();
        if (!::RegisterClassExW(&wc))
            return nullptr;
    }
    m_handler = handler;
    HWND window = ::CreateWindowExW(kMsgWndExStyle, ClassName(), L"bkmsgwnd", kMsgWndStyle, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, this);
    // WM_NCCREATE already stored the handle; a failed creation leaves none.
    return window;
}

void CBkMsgWnd::Destroy()
{
    m_window.reset();
}

LRESULT CALLBACK CBkMsgWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CBkMsgWnd*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<CBkMsgWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_window.reset(window);
    }
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);

    LRESULT result = 0;
    bool handled = false;
    if (self->m_handler) {
        handled = true;
        result = self->m_handler->OnMsgWndMessage(message, wParam, lParam, handled);
    }
    if (!handled)
        result = ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed from outside (with its owner, say): nothing is left to destroy.
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        (void)self->m_window.release();
    }
    return result;
}

}  // namespace BkWin
