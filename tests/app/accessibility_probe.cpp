// A screen reader's view of a running host window, from another process:
//   accessibility_probe tree           the tree, one line per object
//   accessibility_probe do NAME        the default action of the object named NAME
//   accessibility_probe value NAME TEXT put_accValue TEXT on the slider named NAME
//   accessibility_probe settingchange  tells the window, as Windows does, that
//                                      the high-contrast setting and the
//                                      system colours changed
//   accessibility_probe focus          the object with the focus
//   accessibility_probe events MS      the window's focus, state, name and
//                                      reorder events for MS milliseconds
//                                      (after a line "ready")
// The window is the first host window found (5 s at most). Output is UTF-8;
// exit code 0, or 1 with a line saying what failed.
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "base/bkstrconv.h"
#include "tools/bkpreview/previewa11y.h"

namespace {

// Run sets both globals before it carries out a command. g_origin is the screen position of the
// client area's top left corner, handed to the describing functions along with each object.
HWND g_window = nullptr;
POINT g_origin = {0, 0};

void Write(const std::wstring& text)
{
    const std::string bytes = BkWin::BkWideToUtf8(text);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

int Fail(const std::wstring& text)
{
    Write(L"probe: " + text + L"\n");
    return 1;
}

// Makes 50 tries 100 ms apart, so the probe can be started just before the window appears. Null
// means it never did.
HWND FindHost()
{
    for (int i = 0; i < 50; ++i) {
        if (HWND window = ::FindWindowW(L"{9AAADD33-8C05-470b-BB1B-425496DA6DE6}", nullptr))
            return window;
        ::Sleep(100);
    }
    return nullptr;
}

// The child id that names an object itself.
VARIANT Self()
{
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

std::wstring NameOf(IAccessible* object)
{
    BSTR name = nullptr;
    object->get_accName(Self(), &name);
    std::wstring text = name ? name : L"";
    ::SysFreeString(name);
    return text;
}

LONG RoleOf(IAccessible* object)
{
    VARIANT role;
    ::VariantInit(&role);
    object->get_accRole(Self(), &role);
    const LONG value = role.vt == VT_I4 ? role.lVal : 0;
    ::VariantClear(&role);
    return value;
}

// The first object of the tree whose name is `name` (and role `role`, unless
// 0), with a reference.
IAccessible* FindByName(IAccessible* object, const std::wstring& name, int depth, LONG role = 0)
{
    if (NameOf(object) == name && (role == 0 || RoleOf(object) == role)) {
        object->AddRef();
        return object;
    }
    LONG count = 0;
    if (depth > 32 || FAILED(object->get_accChildCount(&count)) || count <= 0)
        return nullptr;
    VARIANT children[64];
    LONG got = 0;
    if (FAILED(::AccessibleChildren(object, 0, count < 64 ? count : 64, children, &got)))
        return nullptr;
    IAccessible* found = nullptr;
    for (LONG i = 0; i < got; ++i) {
        if (!found && children[i].vt == VT_DISPATCH && children[i].pdispVal) {
            IAccessible* child = nullptr;
            if (SUCCEEDED(children[i].pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&child)))) {
                found = FindByName(child, name, depth + 1, role);
                child->Release();
            }
        }
        ::VariantClear(&children[i]);
    }
    return found;
}

// Runs `act` on the first object named `name` (of role `role`, unless 0) and
// writes "<what>: ok" or "<what>: failed"; the exit code.
template <typename Act>
int ActOnNamed(IAccessible* client, const std::wstring& name, LONG role, const wchar_t* what, Act act)
{
    IAccessible* target = FindByName(client, name, 0, role);
    if (!target)
        return Fail(L"no object named " + name);
    const HRESULT hr = act(target);
    Write(std::wstring(what) + L": " + (SUCCEEDED(hr) ? L"ok" : L"failed") + L"\n");
    target->Release();
    return SUCCEEDED(hr) ? 0 : 1;
}

const wchar_t* EventName(DWORD event)
{
    switch (event) {
    case EVENT_OBJECT_FOCUS:
        return L"focus";
    case EVENT_OBJECT_STATECHANGE:
        return L"statechange";
    case EVENT_OBJECT_NAMECHANGE:
        return L"namechange";
    case EVENT_OBJECT_REORDER:
        return L"reorder";
    default:
        return L"other";
    }
}

struct SeenEvent {
    DWORD event;
    LONG childId;
};
// Filled by OnEvent while Events dispatches messages on this same thread, so it needs no lock.
std::vector<SeenEvent> g_events;

// Only noted here: asking the window about the object while it may still be
// busy with what caused the event is left for after the watch.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD, DWORD)
{
    // The hook covers the whole process, so events from its other windows, and from parts such as
    // the caret or scroll bars, are dropped here.
    if (window == g_window && objectId == OBJID_CLIENT)
        g_events.push_back({event, childId});
}

// Runs after the watch has ended, so the line shows the object as it is by then, not as it was
// when the event came.
void Describe(DWORD event, LONG childId)
{
    HWND window = g_window;
    const LONG objectId = OBJID_CLIENT;
    IAccessible* object = nullptr;
    VARIANT child;
    ::VariantInit(&child);
    std::wstring line = std::wstring(EventName(event)) + L": ";
    // The call returns an object and a child id that belong together: CHILDID_SELF when the
    // element has its own object, otherwise its number within the returned parent.
    if (SUCCEEDED(::AccessibleObjectFromEvent(window, objectId, childId, &object, &child)) && object) {
        line += BkPreview::DescribeAccessible(object, child.vt == VT_I4 ? child.lVal : CHILDID_SELF, g_origin);
        object->Release();
    } else {
        line += L"(no object for child " + std::to_wstring(childId) + L")";
    }
    Write(line + L"\n");
}

int Events(DWORD milliseconds)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(g_window, &process);
    // An out-of-context hook delivers its events through this thread's message queue, so they
    // arrive only while the loop below pumps messages.
    HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, OnEvent, process, 0,
                                           WINEVENT_OUTOFCONTEXT);
    if (!hook)
        return Fail(L"SetWinEventHook failed");
    // Written once the hook is in place, so whoever waits for this line can cause events without
    // losing the first ones.
    Write(L"ready\n");
    const DWORD end = ::GetTickCount() + milliseconds;
    for (;;) {
        const DWORD now = ::GetTickCount();
        // The signed difference stays right when the tick count wraps: with end at 5 and now at
        // 0xFFFFFFFB, 10 ms remain.
        if (static_cast<LONG>(end - now) <= 0)
            break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG msg;
        // The queue is emptied completely, because MsgWaitForMultipleObjects does not wake again
        // for messages that were already there when it last returned.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    ::UnhookWinEvent(hook);
    for (const SeenEvent& seen : g_events)
        Describe(seen.event, seen.childId);
    return 0;
}

int Run(int argc, wchar_t** argv)
{
    if (argc < 2)
        return Fail(L"usage: accessibility_probe tree|do NAME|value NAME TEXT|settingchange|focus|events MS");
    g_window = FindHost();
    if (!g_window)
        return Fail(L"no host window");
    ::ClientToScreen(g_window, &g_origin);
    const std::wstring command = argv[1];
    if (command == L"settingchange") {
        DWORD_PTR answer = 0;
        const bool sent =
            ::SendMessageTimeoutW(g_window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_BLOCK, 5000, &answer) &&
            ::SendMessageTimeoutW(g_window, WM_SYSCOLORCHANGE, 0, 0, SMTO_BLOCK, 5000, &answer);
        Write(sent ? L"sent\n" : L"not sent\n");
        return sent ? 0 : 1;
    }
    if (command == L"events")
        return Events(argc > 2 ? static_cast<DWORD>(_wtoi(argv[2])) : 2000);

    IAccessible* client = nullptr;
    HRESULT hr = ::AccessibleObjectFromWindow(g_window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&client));
    if (FAILED(hr) || !client)
        return Fail(L"AccessibleObjectFromWindow failed: " + std::to_wstring(hr));
    int result = 0;
    if (command == L"tree") {
        Write(BkPreview::DescribeAccessibleTree(client, g_origin));
    } else if (command == L"do" && argc > 2) {
        result = ActOnNamed(client, argv[2], 0, L"accDoDefaultAction",
                            [](IAccessible* target) { return target->accDoDefaultAction(Self()); });
    } else if (command == L"value" && argc > 3) {
        // Labels share their control's name.
        const wchar_t* value = argv[3];
        result = ActOnNamed(client, argv[2], ROLE_SYSTEM_SLIDER, L"put_accValue", [value](IAccessible* target) {
            BSTR text = ::SysAllocString(value);
            const HRESULT hr = target->put_accValue(Self(), text);
            ::SysFreeString(text);
            return hr;
        });
    } else if (command == L"focus") {
        VARIANT focus;
        ::VariantInit(&focus);
        hr = client->get_accFocus(&focus);
        if (focus.vt == VT_DISPATCH && focus.pdispVal) {
            IAccessible* object = nullptr;
            if (SUCCEEDED(focus.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object)))) {
                Write(BkPreview::DescribeAccessible(object, CHILDID_SELF, g_origin) + L"\n");
                object->Release();
            }
        } else if (focus.vt == VT_I4) {
            Write(BkPreview::DescribeAccessible(client, focus.lVal, g_origin) + L"\n");
        } else {
            Write(L"none\n");
        }
        ::VariantClear(&focus);
    } else {
        result = Fail(L"unknown command " + command);
    }
    client->Release();
    return result;
}

}  // namespace

// Run releases its objects before it returns, which must happen before CoUninitialize closes COM
// on this thread.
int wmain(int argc, wchar_t** argv)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int result = Run(argc, argv);
    ::CoUninitialize();
    return result;
}
