#include "ui/host/bkwndbase.h"

#include <unordered_map>

#include "base/bkinflight.h"

namespace BkWin {

namespace {

HINSTANCE ThisModule() noexcept
{
    return ::GetModuleHandleW(nullptr);
}

// The object of each window of this thread (a window's messages always run on
// the thread that made it). Not GWLP_USERDATA: any process on the desktop can
// rewrite a window's long values, and the procedure would then call through
// whatever address it was given.
std::unordered_map<HWND, CBkWndBase*>& WindowObjects()
{
    thread_local std::unordered_map<HWND, CBkWndBase*> objects;
    return objects;
}

CBkWndBase* FindWindowObject(HWND window)
{
    const auto& objects = WindowObjects();
    const auto found = objects.find(window);
    return found == objects.end() ? nullptr : found->second;
}

// WM_DESTROY and WM_NCDESTROY come only from the system, sent while it
// destroys a window. Posted by another program they would tear the element
// tree down under a live window (or unbind it), so every message loop of this
// thread sees them as WM_NULL: the hook runs for each message a loop takes
// from the queue, and sent messages never pass through it.
LRESULT CALLBACK DropPostedDestroy(int code, WPARAM removed, LPARAM lParam)
{
    if (code == HC_ACTION && lParam) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if ((msg->message == WM_DESTROY || msg->message == WM_NCDESTROY) && FindWindowObject(msg->hwnd))
            msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, removed, lParam);
}

// One hook per thread that has windows of this layer, removed when the thread ends.
class PostedDestroyFilter {
public:
    PostedDestroyFilter() noexcept
        : m_hook(::SetWindowsHookExW(WH_GETMESSAGE, &DropPostedDestroy, nullptr, ::GetCurrentThreadId()))
    {
    }
    ~PostedDestroyFilter()
    {
        if (m_hook)
            ::UnhookWindowsHookEx(m_hook);
    }
    PostedDestroyFilter(const PostedDestroyFilter&) = delete;
    PostedDestroyFilter& operator=(const PostedDestroyFilter&) = delete;

private:
    HHOOK m_hook;
};

void FilterPostedDestroyOnThisThread()
{
    thread_local PostedDestroyFilter filter;
}

}  // namespace

CBkWndBase::~CBkWndBase()
{
    // A window must not outlive the object that answers its messages.
    if (m_hWnd) {
        WindowObjects().erase(m_hWnd);
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
}

bool CBkWndBase::RegisterWndClass(const CBkWndClassInfo& info)
{
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    if (::GetClassInfoExW(ThisModule(), info.name, &existing))
        return true;
    WNDCLASSEXW cls = {};
    cls.cbSize = sizeof(cls);
    cls.style = info.style;
    cls.lpfnWndProc = &CBkWndBase::WindowProc;
    cls.hInstance = ThisModule();
    cls.hCursor = ::LoadCursorW(nullptr, info.cursor ? info.cursor : IDC_ARROW);
    cls.hbrBackground = info.background;
    cls.lpszClassName = info.name;
    return ::RegisterClassExW(&cls) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CBkWndBase::CreateWindowObject(const CBkWndClassInfo& info, HWND parent, const RECT& rect,
                                    const wchar_t* title, DWORD style, DWORD exStyle, HMENU menu)
{
    if (m_hWnd || !RegisterWndClass(info))
        return nullptr;
    return ::CreateWindowExW(exStyle, info.name, title ? title : L"", style, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent, menu, ThisModule(),
                             static_cast<CBkWndBase*>(this));
}

LRESULT CALLBACK CBkWndBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CBkWndBase* self = FindWindowObject(window);
    if (!self && message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        self = static_cast<CBkWndBase*>(create->lpCreateParams);
        if (self) {
            FilterPostedDestroyOnThisThread();
            WindowObjects()[window] = self;
            self->m_hWnd = window;
            self->OnWindowHandleCreated();
        }
    }
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    // A record sent from another thread is honoured only when this process
    // has it in flight: no other thread of ours sends notifications, and the
    // address of another program's record means nothing here.
    if (message == WM_NOTIFY && (::InSendMessageEx(nullptr) & ISMEX_SEND) &&
        !BkHostMessageAddresses().Contains(reinterpret_cast<const void*>(lParam)))
        return 0;

    // Handlers send messages to their own window; each message keeps its own flag.
    const bool outerHandled = self->m_msgHandled;
    LRESULT result = 0;
    const bool kept = self->ProcessWindowMessage(window, message, wParam, lParam, result);
    self->m_msgHandled = outerHandled;
    if (!kept)
        result = ::CallWindowProcW(self->GetWindowProc(), window, message, wParam, lParam);

    if (message == WM_NCDESTROY) {
        WindowObjects().erase(window);
        if (self->m_hWnd == window) {
            self->m_hWnd = nullptr;
            self->OnFinalMessage(window);
        }
    }
    return result;
}

}  // namespace BkWin
