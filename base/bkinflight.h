// Addresses that this process hands to a window in a message, for as long as
// the message is on its way. Any program on the desktop can send or post any
// window any message number with any wParam and lParam, and the system passes
// the numbers on unchecked (it cannot say which process sent a message); so a
// receiver that would dereference an argument first asks whether a sender of
// this process put exactly that address in flight.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/bklock.h"

namespace BkWin {

class CBkInFlightSet {
public:
    CBkInFlightSet() = default;
    CBkInFlightSet(const CBkInFlightSet&) = delete;
    CBkInFlightSet& operator=(const CBkInFlightSet&) = delete;

    // The same address may be in flight more than once (nested sends).
    void Add(const void* address)
    {
        CBkAutoLock lock(m_lock);
        m_addresses.push_back(address);
    }
    void Remove(const void* address)
    {
        CBkAutoLock lock(m_lock);
        auto found = std::find(m_addresses.begin(), m_addresses.end(), address);
        if (found != m_addresses.end())
            m_addresses.erase(found);
    }
    [[nodiscard]] bool Contains(const void* address) const
    {
        CBkAutoLock lock(m_lock);
        return address && std::find(m_addresses.begin(), m_addresses.end(), address) != m_addresses.end();
    }

private:
    mutable CBkCriticalSection m_lock;
    std::vector<const void*> m_addresses;
};

// Keeps an address in a set for the life of the scope.
class CBkInFlightScope {
public:
    CBkInFlightScope(CBkInFlightSet& set, const void* address) : m_set(set), m_address(address)
    {
        m_set.Add(m_address);
    }
    ~CBkInFlightScope() { m_set.Remove(m_address); }
    CBkInFlightScope(const CBkInFlightScope&) = delete;
    CBkInFlightScope& operator=(const CBkInFlightScope&) = delete;

private:
    CBkInFlightSet& m_set;
    const void* m_address;
};

// The addresses carried by the messages elements send their host window
// (the tooltip text, the place for the host window handle, notification records).
CBkInFlightSet& BkHostMessageAddresses();

// SendMessage with `address` (the argument that carries it) in flight in
// BkHostMessageAddresses() until the receiver has answered.
LRESULT BkSendHostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const void* address);

}  // namespace BkWin
