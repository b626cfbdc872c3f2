// A critical section and its scoped lock: the one lock type of the program.
#pragma once

#include <windows.h>

namespace BkWin {

class CBkCriticalSection {
public:
    CBkCriticalSection() noexcept { ::InitializeCriticalSection(&m_cs); }
    ~CBkCriticalSection() { ::DeleteCriticalSection(&m_cs); }
    // An initialised CRITICAL_SECTION must not be copied or moved.
    CBkCriticalSection(const CBkCriticalSection&) = delete;
    CBkCriticalSection& operator=(const CBkCriticalSection&) = delete;
    // The owning thread may enter again without blocking, but each Lock needs its own Unlock.
    void Lock() noexcept { ::EnterCriticalSection(&m_cs); }
    void Unlock() noexcept { ::LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
};

// Holds the lock for one C++ scope, so early returns and exceptions also release it. The section
// must outlive this object.
class CBkAutoLock {
public:
    explicit CBkAutoLock(CBkCriticalSection& cs) noexcept : m_cs(cs) { m_cs.Lock(); }
    ~CBkAutoLock() { m_cs.Unlock(); }
    CBkAutoLock(const CBkAutoLock&) = delete;
    CBkAutoLock& operator=(const CBkAutoLock&) = delete;

private:
    CBkCriticalSection& m_cs;
};

}  // namespace BkWin
