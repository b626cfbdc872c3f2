// Scoped GDI state: what a draw selects, saves or changes in a device context
// is put back when the scope ends.
#pragma once

#include <windows.h>

#include "base/bkhandle.h"

namespace BkWin {

// A window DC obtained with GetDC, released on scope exit.
class CBkClientDC {
public:
    explicit CBkClientDC(HWND wnd) noexcept : m_wnd(wnd), m_dc(::GetDC(wnd)) {}
    ~CBkClientDC()
    {
        if (m_dc)
            ::ReleaseDC(m_wnd, m_dc);
    }
    CBkClientDC(const CBkClientDC&) = delete;
    CBkClientDC& operator=(const CBkClientDC&) = delete;
    [[nodiscard]] HDC get() const noexcept { return m_dc; }

private:
    HWND m_wnd;
    HDC m_dc;
};

// Selects a GDI object into a DC and puts the previous one back on scope exit.
class CBkSelectObject {
public:
    CBkSelectObject(HDC dc, HGDIOBJ obj) noexcept : m_dc(dc), m_old(obj ? ::SelectObject(dc, obj) : nullptr) {}
    ~CBkSelectObject()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }
    CBkSelectObject(const CBkSelectObject&) = delete;
    CBkSelectObject& operator=(const CBkSelectObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// SaveDC/RestoreDC pair: clipping, origins and selections drawn inside are undone.
class CBkSaveDC {
public:
    explicit CBkSaveDC(HDC dc) noexcept : m_dc(dc), m_saved(::SaveDC(dc)) {}
    ~CBkSaveDC()
    {
        if (m_saved)
            ::RestoreDC(m_dc, m_saved);
    }
    CBkSaveDC(const CBkSaveDC&) = delete;
    CBkSaveDC& operator=(const CBkSaveDC&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

// A bitmap selected into a fresh memory DC for the scope, to draw into or
// blend from. A bitmap can be selected into one DC at a time and pooled ones
// are shared, so none stays selected anywhere after the scope.
class CBkBitmapDC {
public:
    explicit CBkBitmapDC(HBITMAP bitmap) : m_dc(::CreateCompatibleDC(nullptr))
    {
        if (m_dc)
            m_old = ::SelectObject(m_dc.get(), bitmap);
    }
    ~CBkBitmapDC()
    {
        if (m_old)
            ::SelectObject(m_dc.get(), m_old);
    }
    CBkBitmapDC(const CBkBitmapDC&) = delete;
    CBkBitmapDC& operator=(const CBkBitmapDC&) = delete;
    HDC get() const noexcept { return m_dc.get(); }

private:
    CBkMemDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// A stretch mode for the duration of one draw.
class CBkStretchModeScope {
public:
    CBkStretchModeScope(HDC dc, int mode) : m_dc(dc), m_old(::SetStretchBltMode(dc, mode)) {}
    ~CBkStretchModeScope()
    {
        if (m_old)
            ::SetStretchBltMode(m_dc, m_old);
    }
    CBkStretchModeScope(const CBkStretchModeScope&) = delete;
    CBkStretchModeScope& operator=(const CBkStretchModeScope&) = delete;

private:
    HDC m_dc;
    int m_old;
};

}  // namespace BkWin
