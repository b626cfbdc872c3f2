// Shared helpers of the resource-layer tests: a CBkBitmap selected into a
// memory DC as a drawing target, and colour comparisons of its pixels.
#pragma once

#include <windows.h>

#include <string>

#include "base/bkhandle.h"
#include "ui/resources/bkbitmap.h"

namespace BkWin {
namespace test {

// A cleared 32-bit surface with a DC to draw into; pixels read top-down.
class DrawTarget {
public:
    DrawTarget(int width, int height) : m_dc(::CreateCompatibleDC(nullptr))
    {
        m_bitmap.Create(width, height);
        m_old = ::SelectObject(m_dc.get(), m_bitmap.GetHandle());
    }
    ~DrawTarget() { ::SelectObject(m_dc.get(), m_old); }
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

    HDC dc() const { return m_dc.get(); }
    CBkBitmap& bitmap() { return m_bitmap; }
    // 0xAARRGGBB as stored (premultiplied).
    DWORD Pixel(int x, int y)
    {
        ::GdiFlush();
        return m_bitmap.GetPixel(x, y);
    }
    // 0xRRGGBB without alpha (GDI fills leave alpha at 0).
    DWORD Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFF; }
    void Fill(DWORD argb)
    {
        for (int y = 0; y < m_bitmap.GetHeight(); ++y)
            for (int x = 0; x < m_bitmap.GetWidth(); ++x)
                m_bitmap.SetPixel(x, y, argb);
    }

private:
    CBkMemDC m_dc;
    CBkBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
};

inline bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    CBkFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

inline bool Near(DWORD a, DWORD b, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > tolerance || cb - ca > tolerance)
            return false;
    }
    return true;
}

inline std::string Hex(DWORD value)
{
    char text[16];
    wsprintfA(text, "%08X", value);
    return text;
}

}  // namespace test
}  // namespace BkWin
