// Scoped GDI state used while drawing from bitmaps.
#pragma once

#include <windows.h>

#include "ui/core/bkhandle.h"

namespace BkWin {

// A bitmap selected into a fresh memory DC for one draw. Pooled bitmaps are
// shared, so none stays selected anywhere after the draw.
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
