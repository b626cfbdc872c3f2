// viru-bare.exe: the smallest real program with the tool box's window, a
// plain Win32 pop-up of the same size whose paint is one blit of a prepared
// bitmap, in its own executable. The benchmark measures it from outside
// beside viru.exe. Closes on WM_CLOSE; exits with 0.
#include <windows.h>

#include "tools/benchmark/offscreen_surface.h"
#include "tools/benchmark/popup_window.h"
#include "tools/benchmark/scene_layout.h"

namespace {

Bench::OffscreenSurface* g_surface = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return Bench::PopupWindowProc(window, message, wParam, lParam, [](HDC dc) {
        if (g_surface)
            g_surface->BlitTo(dc);
    });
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

    const wchar_t* const className = L"viru.benchmark.bareprogram";
    Bench::RegisterPopupClass(className, &WindowProc);
    HWND window = ::CreateWindowExW(WS_EX_APPWINDOW, className, L"viru-bare", WS_POPUP, 100, 100,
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
