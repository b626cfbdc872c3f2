/*
 * Records host notifications for tests to compare and drives the calling thread's message queue.
 * Events are appended while messages are dispatched, so a test posts or pumps first and then reads
 * the events or pixels. The pump serves only windows created on the caller's thread.
 */
#include "elementshost.h"

namespace BkWin {

std::ostream& operator<<(std::ostream& out, const BkTestHostEvent& event)
{
    return out << "{code " << event.code << ", id " << event.id << ", tag \"" << event.tag << "\"}";
}

CBkElementsTestHost::CBkElementsTestHost()
{
    GetHeader().SetCreator(&m_creator);
    GetBody().SetCreator(&m_creator);
    GetFooter().SetCreator(&m_creator);
}

LRESULT CBkElementsTestHost::OnNotify(UINT, WPARAM wParam, LPARAM lParam)
{
    // Leaves the message unhandled so the chained base map still sees it, recorded or not.
    SetMsgHandled(false);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (static_cast<UINT_PTR>(wParam) != kBkHostNotifyId || header->idFrom != kBkHostNotifyId)
        return 0;
    BkTestHostEvent event = {header->code, reinterpret_cast<const BKNMITEM*>(lParam)->uItemID, ""};
    if (header->code == BKNM_COMMAND || header->code == BKNM_LBUTTONDBLCLK)
        event.tag = reinterpret_cast<const BKNMCOMMAND*>(lParam)->szItemClass;
    events.push_back(event);
    return 0;
}

void BkTestPumpMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool BkTestPumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 gives
        // 32.
        if (::GetTickCount() - start > timeoutMs)
            return false;
        BkTestPumpMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void BkTestPostMouse(HWND window, UINT message, int x, int y, WPARAM keys)
{
    ::PostMessageW(window, message, keys, MAKELPARAM(x, y));
    BkTestPumpMessages();
}

DWORD BkTestOffscreenRgb(const CBkDialogViewCore& host, int x, int y)
{
    const SIZE size = host.GetOffscreenSize();
    // The sentinel cannot equal a pixel, whose top byte is masked off below. With height 100, y 0
    // reads row 99.
    if (!host.GetOffscreenBits() || x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        return 0xFFFFFFFF;
    // Bottom-up rows.
    return host.GetOffscreenBits()[(size.cy - 1 - y) * size.cx + x] & 0x00FFFFFF;
}

}  // namespace BkWin
