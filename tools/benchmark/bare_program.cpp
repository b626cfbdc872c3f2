// viru-bare.exe: the smallest real program with the tool box's window, a
// plain Win32 pop-up of the same size whose paint is one blit of a prepared
// bitmap, in its own executable. The benchmark measures it from outside
// beside viru.exe. Closes on WM_CLOSE; exits with 0.
#include <windows.h>

#include "tools/benchmark/offscreen_surface.h"
#include "tools/benchmark/scene_layout.h"

namespace {

Bench::OffscreenSurface* g_surface = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        if (g_surface)
            g_surface->BlitTo(dc);
        ::EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    Bench::OffscreenSurface surface;
    DWORD* pixels = surface.Create(Bench::kSceneWidth, Bench::kSceneHeight);
    if (!pixels)
        return 1;
    for (int i = 0; i < Bench::kSceneWidth * Bench::kSceneHeight; ++i)
        pixels[i] = 0xFFFAFAFA;
    g_surface = &surface;

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"viru.benchmark.bareprogram";
    ::RegisterClassExW(&wc);
    HWND window = ::CreateWindowExW(WS_EX_APPWINDOW, wc.lpszClassName, L"viru-bare", WS_POPUP, 100, 100,
                                    Bench::kSceneWidth, Bench::kSceneHeight, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(window);

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    g_surface = nullptr;
    return 0;
}
