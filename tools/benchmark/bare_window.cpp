#include "tools/benchmark/bare_window.h"

namespace Bench {
namespace {
constexpr const wchar_t* kClassName = L"viru.benchmark.bare";
}

BareWindow::~BareWindow()
{
    if (m_window)
        ::DestroyWindow(m_window);
    if (m_memoryDc) {
        ::SelectObject(m_memoryDc, m_oldBitmap);
        ::DeleteDC(m_memoryDc);
    }
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
}

bool BareWindow::Create(int width, int height)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &BareWindow::WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);

    m_width = width;
    m_height = height;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap)
        return false;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int i = 0; i < width * height; ++i)
        pixels[i] = 0xFFFAFAFA;
    m_memoryDc = ::CreateCompatibleDC(nullptr);
    m_oldBitmap = ::SelectObject(m_memoryDc, m_bitmap);

    m_window = ::CreateWindowExW(WS_EX_APPWINDOW, kClassName, L"viru-bare", WS_POPUP, 100, 100, width, height,
                                 nullptr, nullptr, wc.hInstance, this);
    return m_window != nullptr;
}

void BareWindow::ShowAndPaint()
{
    ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(m_window);
    ::GdiFlush();
}

void BareWindow::Repaint()
{
    ::InvalidateRect(m_window, nullptr, FALSE);
    ::UpdateWindow(m_window);
    ::GdiFlush();
}

LRESULT CALLBACK BareWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<BareWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        if (self)
            ::BitBlt(dc, 0, 0, self->m_width, self->m_height, self->m_memoryDc, 0, 0, SRCCOPY);
        ::EndPaint(window, &ps);
        return 0;
    }
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace Bench
