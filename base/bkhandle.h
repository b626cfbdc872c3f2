// RAII owners for Win32 handles. Every handle the program creates is held by
// one of these, so no path (early return, failed step) can leak it.
// (An element's "handle" is a registry number, not a Win32 handle: the kernel
// owner is therefore called CBkKernelHandle.)
#pragma once

#include <windows.h>

#include <utility>

namespace BkWin {

// Owns one handle of type T; Traits says what "no handle" is and how to free it.
template <typename T, typename Traits>
class CBkUniqueHandle {
public:
    CBkUniqueHandle() noexcept = default;
    explicit CBkUniqueHandle(T handle) noexcept : m_handle(handle) {}
    ~CBkUniqueHandle() { reset(); }

    CBkUniqueHandle(const CBkUniqueHandle&) = delete;
    CBkUniqueHandle& operator=(const CBkUniqueHandle&) = delete;
    CBkUniqueHandle(CBkUniqueHandle&& other) noexcept : m_handle(other.release()) {}
    CBkUniqueHandle& operator=(CBkUniqueHandle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }

    [[nodiscard]] T get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != Traits::Invalid(); }

    void reset(T handle = Traits::Invalid()) noexcept
    {
        if (m_handle != Traits::Invalid())
            Traits::Close(m_handle);
        m_handle = handle;
    }
    [[nodiscard]] T release() noexcept { return std::exchange(m_handle, Traits::Invalid()); }
    // For out-parameters of creation calls; frees what was held first.
    T* put() noexcept
    {
        reset();
        return &m_handle;
    }

private:
    T m_handle = Traits::Invalid();
};

struct KernelHandleTraits {
    static HANDLE Invalid() noexcept { return nullptr; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};
struct FileHandleTraits {
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};
template <typename T>
struct GdiObjectTraits {
    static T Invalid() noexcept { return nullptr; }
    static void Close(T h) noexcept { ::DeleteObject(h); }
};
struct MemoryDcTraits {
    static HDC Invalid() noexcept { return nullptr; }
    static void Close(HDC h) noexcept { ::DeleteDC(h); }
};
struct RegKeyTraits {
    static HKEY Invalid() noexcept { return nullptr; }
    static void Close(HKEY h) noexcept { ::RegCloseKey(h); }
};
struct GlobalTraits {
    static HGLOBAL Invalid() noexcept { return nullptr; }
    static void Close(HGLOBAL h) noexcept { ::GlobalFree(h); }
};
struct IconTraits {
    static HICON Invalid() noexcept { return nullptr; }
    static void Close(HICON h) noexcept { ::DestroyIcon(h); }
};
struct WindowTraits {
    static HWND Invalid() noexcept { return nullptr; }
    static void Close(HWND h) noexcept { ::DestroyWindow(h); }
};
struct ModuleTraits {
    static HMODULE Invalid() noexcept { return nullptr; }
    static void Close(HMODULE h) noexcept { ::FreeLibrary(h); }
};

using CBkKernelHandle = CBkUniqueHandle<HANDLE, KernelHandleTraits>;
using CBkFileHandle = CBkUniqueHandle<HANDLE, FileHandleTraits>;
using CBkBrush = CBkUniqueHandle<HBRUSH, GdiObjectTraits<HBRUSH>>;
using CBkPen = CBkUniqueHandle<HPEN, GdiObjectTraits<HPEN>>;
using CBkFont = CBkUniqueHandle<HFONT, GdiObjectTraits<HFONT>>;
using CBkRgn = CBkUniqueHandle<HRGN, GdiObjectTraits<HRGN>>;
using CBkHBitmap = CBkUniqueHandle<HBITMAP, GdiObjectTraits<HBITMAP>>;
using CBkMemDC = CBkUniqueHandle<HDC, MemoryDcTraits>;
using CBkRegKey = CBkUniqueHandle<HKEY, RegKeyTraits>;
using CBkHGlobal = CBkUniqueHandle<HGLOBAL, GlobalTraits>;
using CBkIcon = CBkUniqueHandle<HICON, IconTraits>;
using CBkHwnd = CBkUniqueHandle<HWND, WindowTraits>;
using CBkLibrary = CBkUniqueHandle<HMODULE, ModuleTraits>;

}  // namespace BkWin
