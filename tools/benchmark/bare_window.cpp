#include "tools/benchmark/bare_window.h"

#include "tools/benchmark/popup_window.h"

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
    RegisterPopupClass(kClassName, &BareWindow::WindowProc, CS_HREDRAW | CS_VREDRAW);

    DWORD* pixels = m_surface.Create(width, height);
    if (!pixels)
        return false;
    for (int i = 0; i < width * height; ++i)
        pixels[i] = 0xFFFAFAFA;

    m_window = ::CreateWindowExW(WS_EX_APPWINDOW, kClassName, L"viru-bare", WS_POPUP, 100, 100, width, height,
                                 nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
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
    auto* self = PopupOwner<BareWindow>(window, message, lParam);
    return PopupWindowProc(window, message, wParam, lParam, [self](HDC dc) {
        if (self)
            self->m_surface.BlitTo(dc);
    });
}

}  // namespace Bench
