// Owners for the kernel handles and registry keys of the services, so that no
// early return can leak one. (The services stay independent of the UI layer.)
#pragma once

#include <windows.h>

#include <utility>

// Holds one handle and closes it through Traits::Close when destroyed, reset or assigned over.
// Null is the only value that counts as empty. Ownership can move but not be copied, so no two
// owners close the same handle.
template <typename T, typename Traits>
class CUniqueWinHandle {
public:
    CUniqueWinHandle() noexcept = default;
    explicit CUniqueWinHandle(T handle) noexcept : m_handle(handle) {}
    ~CUniqueWinHandle() { reset(); }
    CUniqueWinHandle(const CUniqueWinHandle&) = delete;
    CUniqueWinHandle& operator=(const CUniqueWinHandle&) = delete;
    CUniqueWinHandle(CUniqueWinHandle&& other) noexcept : m_handle(other.release()) {}
    CUniqueWinHandle& operator=(CUniqueWinHandle&& other) noexcept
    {
        // Without this test, moving an object onto itself would release its handle and then store
        // it straight back.
        if (this != &other)
            reset(other.release());
        return *this;
    }

    [[nodiscard]] T get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != nullptr; }
    void reset(T handle = nullptr) noexcept
    {
        if (m_handle)
            Traits::Close(m_handle);
        m_handle = handle;
    }
    [[nodiscard]] T release() noexcept { return std::exchange(m_handle, nullptr); }
    // For calls that return a handle through a pointer. The old handle is closed first, because
    // the callee overwrites the member directly.
    T* put() noexcept
    {
        reset();
        return &m_handle;
    }

private:
    T m_handle = nullptr;
};

struct CKernelHandleTraits {
    static void Close(HANDLE handle) noexcept { ::CloseHandle(handle); }
};
struct CRegKeyTraits {
    static void Close(HKEY key) noexcept { ::RegCloseKey(key); }
};

using CUniqueHandle = CUniqueWinHandle<HANDLE, CKernelHandleTraits>;
using CUniqueRegKey = CUniqueWinHandle<HKEY, CRegKeyTraits>;
