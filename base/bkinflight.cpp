/*
 * Keeps one process-wide set of addresses and lists an address there while its message is sent.
 */
#include "base/bkinflight.h"

namespace BkWin {

CBkInFlightSet& BkHostMessageAddresses()
{
    static CBkInFlightSet addresses;
    return addresses;
}

LRESULT BkSendHostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const void* address)
{
    // Outlives the send: the destructor unlists the address only after SendMessageW returns.
    CBkInFlightScope inFlight(BkHostMessageAddresses(), address);
    return ::SendMessageW(window, message, wParam, lParam);
}

}  // namespace BkWin
