/*
 * Records what a host window and its elements receive, and drives them with posted or real mouse
 * input. The host constructor installs one creator in header, body and footer, so "rec" tags
 * become elements that log mouse messages before normal handling, while the host collects its own
 * notifications in events. Posted input has been dispatched by the time PostMouse returns. Real
 * pointer input comes from a second thread while the calling thread pumps messages, and results
 * are read back from the window rectangle or the offscreen pixels.
 */
#include "hosttest.h"

#include <atomic>
#include <ostream>
#include <thread>

namespace BkWin {

std::ostream& operator<<(std::ostream& out, const HostEvent& event)
{
    return out << "{code " << event.code << ", id " << event.id << ", tag \"" << event.tag << "\"}";
}

std::ostream& operator<<(std::ostream& out, const ElementEvent& event)
{
    return out << "{id " << event.id << ", msg 0x" << std::hex << event.message << std::dec << "}";
}

// All elements share this one list, so it shows the order of messages across elements, such as a
// leave on one before a move on another. It lasts until a test clears it.
std::vector<ElementEvent>& CTestRecElement::Log()
{
    static std::vector<ElementEvent> log;
    return log;
}

BOOL CTestRecElement::ProcessMessage(UINT reserved, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
        Log().push_back({GetCmdID(), msg});
        break;
    // RegisterWindowMessage hands out numbers from 0xC000 up that are not fixed in advance, so the
    // range is tested instead of single values.
    default:
        // The registered element mouse-tracking messages.
        if (msg >= 0xC000)
            Log().push_back({GetCmdID(), msg});
        break;
    }
    return CBkDialog::ProcessMessage(reserved, msg, wParam, lParam, result);
}

std::unique_ptr<CBkWindow> CTestCreator::CreateControl(const char* tag)
{
    if (std::string(tag) == "rec") {
        auto element = std::make_unique<CTestRecElement>();
        // Passing the creator on lets elements nested inside this one be created as recording
        // elements too.
        element->SetCreator(this);
        return element;
    }
    return m_fallback.CreateControl(tag);
}

CTestHost::CTestHost()
{
    GetHeader().SetCreator(&m_creator);
    GetBody().SetCreator(&m_creator);
    GetFooter().SetCreator(&m_creator);
}

LRESULT CTestHost::OnNotify(UINT, WPARAM wParam, LPARAM lParam)
{
    // Recording only observes: the notification is left unhandled so that the rest of the message
    // map can still act on it.
    SetMsgHandled(false);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (static_cast<UINT_PTR>(wParam) != kBkHostNotifyId || header->idFrom != kBkHostNotifyId)
        return 0;
    HostEvent event = {header->code, reinterpret_cast<const BKNMITEM*>(lParam)->uItemID, ""};
    // Only these two codes are read as the larger command structure; for other codes the tag stays
    // empty.
    if (header->code == BKNM_COMMAND || header->code == BKNM_LBUTTONDBLCLK)
        event.tag = reinterpret_cast<const BKNMCOMMAND*>(lParam)->szItemClass;
    events.push_back(event);
    return 0;
}

LRESULT CTestHost::OnApp(UINT, WPARAM, LPARAM)
{
    if (onApp)
        onApp();
    return 0;
}

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The condition is tested before the time, so one that already holds succeeds even with a zero
// timeout. The unsigned subtraction survives a tick counter wrap: from 0xFFFFFFF0 to 0x10 is 32
// ms. Each wait ends after 10 ms at the latest, so a flag set by another thread without a message
// is still noticed.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        PumpMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PostMouse(HWND window, UINT message, int x, int y, WPARAM keys)
{
    ::PostMessageW(window, message, keys, MAKELPARAM(x, y));
    PumpMessages();
}

DWORD OffscreenRgb(const CBkDialogViewCore& host, int x, int y)
{
    // In a 300 x 200 surface, y 0 is stored as row 199, so its pixels start at index 59700.
    // Masking the top byte keeps a real pixel from ever equalling the 0xFFFFFFFF failure value.
    const SIZE size = host.GetOffscreenSize();
    if (!host.GetOffscreenBits() || x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        return 0xFFFFFFFF;
    // Bottom-up rows.
    return host.GetOffscreenBits()[(size.cy - 1 - y) * size.cx + x] & 0x00FFFFFF;
}

void SendPointer(POINT screen, DWORD buttonFlags)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute input runs from 0 to 65535 across the primary screen. Half the width is added
    // before dividing to offset truncation: x 960 on a 1920-pixel screen becomes 32785.
    input.mi.dx = (screen.x * 65535 + width / 2) / (width - 1);
    input.mi.dy = (screen.y * 65535 + height / 2) / (height - 1);
    input.mi.dwFlags = buttonFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

POINT DragWithRealPointer(HWND window, POINT from, int dx, int dy)
{
    const RECT before = WindowRect(window);
    const POINT start = {before.left + from.x, before.top + from.y};
    std::atomic<bool> done{false};
    // The press can start a modal move loop that holds the calling thread until the button is
    // released, so the input has to come from another thread. It captures locals by reference and
    // must be joined before this function returns.
    std::thread pointer([&] {
        SendPointer(start);
        ::Sleep(150);
        SendPointer(start, MOUSEEVENTF_LEFTDOWN);
        ::Sleep(100);
        // Multiplying before dividing makes the last step land exactly on the target: dx 10 gives
        // 2, 5, 7 and 10.
        for (int step = 1; step <= 4; ++step) {
            SendPointer({start.x + dx * step / 4, start.y + dy * step / 4});
            ::Sleep(30);
        }
        SendPointer({start.x + dx, start.y + dy}, MOUSEEVENTF_LEFTUP);
        ::Sleep(200);
        done = true;
    });
    PumpUntil([&] { return done.load(); }, 10000);
    pointer.join();
    PumpMessages();
    const RECT after = WindowRect(window);
    return {after.left - before.left, after.top - before.top};
}

RECT ClientRect(HWND window)
{
    RECT rect = {};
    ::GetClientRect(window, &rect);
    return rect;
}

std::string RectText(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + ")";
}

RECT WindowRect(HWND window)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return rect;
}

}  // namespace BkWin
