#include "tools/benchmark/reference_shadow.h"

#include "tools/benchmark/reference_scene.h"

namespace Bench {
namespace {
constexpr const wchar_t* kClassName = L"viru.benchmark.shadow";
constexpr int kShadowPicture = 103;
constexpr int kSpread = 12;
}  // namespace

ReferenceShadow::~ReferenceShadow()
{
    if (m_window)
        ::DestroyWindow(m_window);
}

bool ReferenceShadow::Create(HWND owner)
{
    m_picture = LoadPngResource(kShadowPicture);
    if (!m_picture)
        return false;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
    m_owner = owner;
    m_window = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, kClassName,
                                 L"", WS_POPUP, 0, 0, 0, 0, owner, nullptr, wc.hInstance, nullptr);
    return m_window != nullptr;
}

void ReferenceShadow::Present()
{
    RECT owner = {};
    ::GetWindowRect(m_owner, &owner);
    const int width = owner.right - owner.left + 2 * kSpread;
    const int height = owner.bottom - owner.top + 2 * kSpread;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    BkWin::CBkHBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    BkWin::CBkMemDC dc(::CreateCompatibleDC(nullptr));
    if (!bitmap || !dc)
        return;
    {
        Gdiplus::Bitmap surface(width, height, width * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
        Gdiplus::Graphics graphics(&surface);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        const int pw = static_cast<int>(m_picture->GetWidth());
        const int ph = static_cast<int>(m_picture->GetHeight());
        // Columns and rows of the grid: corner, stretched middle, corner.
        const int sx[4] = {0, pw / 2, pw / 2 + 1, pw};
        const int sy[4] = {0, ph / 2, ph / 2 + 1, ph};
        const int dx[4] = {0, pw / 2, width - (pw - pw / 2 - 1), width};
        const int dy[4] = {0, ph / 2, height - (ph - ph / 2 - 1), height};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (row == 1 && column == 1)
                    continue;
                const Gdiplus::Rect dest(dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]);
                graphics.DrawImage(m_picture.get(), dest, sx[column], sy[row], sx[column + 1] - sx[column],
                                   sy[row + 1] - sy[row], Gdiplus::UnitPixel);
            }
        }
    }
    const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
    POINT destination = {owner.left - kSpread, owner.top - kSpread};
    SIZE size = {width, height};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_window, nullptr, &destination, &size, dc.get(), &source, 0, &blend, ULW_ALPHA);
    ::SelectObject(dc.get(), old);
    ::SetWindowPos(m_window, m_owner, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace Bench
