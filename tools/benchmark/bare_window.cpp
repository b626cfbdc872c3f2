/*
 * Shows a borderless pop-up painted by a single blit from a bitmap filled in advance. Create must
 * succeed first, because it makes both the bitmap and the window that the other methods use.
 * CreateWindowExW carries the object's pointer to WindowProc, which stores it with the window at
 * WM_NCCREATE and so finds the bitmap on each paint. UpdateWindow sends WM_PAINT directly and
 * GdiFlush empties the GDI batch, so the drawing calls have been carried out when ShowAndPaint or
 * Repaint returns.
 */
#include "tools/benchmark/bare_window.h"

namespace Bench {
namespace {
constexpr const wchar_t* kClassName = L"viru.benchmark.bare";
}

// Runs before m_surface is destroyed, so messages sent during DestroyWindow still find a whole
// object.
BareWindow::~BareWindow()
{
    if (m_window)
        ::DestroyWindow(m_window);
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

    DWORD* pixels = m_surface.Create(width, height);
    if (!pixels)
        return false;
    for (int i = 0; i < width * height; ++i)
        pixels[i] = 0xFFFAFAFA;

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
    // Null for a message that arrives before WM_NCCREATE, hence the check in WM_PAINT.
    auto* self = reinterpret_cast<BareWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    // Claims the background as erased, so no separate fill precedes the blit.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        if (self)
            self->m_surface.BlitTo(dc);
        ::EndPaint(window, &ps);
        return 0;
    }
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace Bench
