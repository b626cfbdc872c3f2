// A 32-bit DIB section selected into its own memory DC: what the plain Win32
// baselines paint into and blit from, owned so no path leaks either handle.
#pragma once

#include <windows.h>

#include "base/bkhandle.h"

namespace Bench {

class OffscreenSurface {
public:
    OffscreenSurface() = default;
    ~OffscreenSurface()
    {
        if (m_dc && m_oldBitmap)
            ::SelectObject(m_dc.get(), m_oldBitmap);
    }
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // Creates the bottom-up surface; null on failure, else its pixels.
    DWORD* Create(int width, int height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!m_bitmap)
            return nullptr;
        m_dc.reset(::CreateCompatibleDC(nullptr));
        if (!m_dc)
            return nullptr;
        m_oldBitmap = ::SelectObject(m_dc.get(), m_bitmap.get());
        m_width = width;
        m_height = height;
        return static_cast<DWORD*>(bits);
    }

    [[nodiscard]] HDC GetDC() const noexcept { return m_dc.get(); }
    // One blit of the whole surface, as a window's paint.
    void BlitTo(HDC target) const { ::BitBlt(target, 0, 0, m_width, m_height, m_dc.get(), 0, 0, SRCCOPY); }

private:
    BkWin::CBkHBitmap m_bitmap;
    BkWin::CBkMemDC m_dc;  // declared after the bitmap: deleted first
    HGDIOBJ m_oldBitmap = nullptr;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace Bench
