// viru-bare.exe: the smallest real program with the tool box's window, a
// plain Win32 pop-up of the same size whose paint is one blit of a prepared
// bitmap, in its own executable. The benchmark measures it from outside
// beside viru.exe. Closes on WM_CLOSE; exits with 0.
// Built with VIRU_BARE_LOADS_GDIPLUS (viru-bare-gdiplus.exe, window title
// "viru-bare-gdiplus") it first starts GDI+ and decodes a PNG through it, so
// that Wine loads the system libraries that drawing pictures with GDI+ needs
// (gdiplus, windowscodecs and what they import): what of the tool box's
// start-up is the system's cost of those libraries.
#include <windows.h>

#ifdef VIRU_BARE_LOADS_GDIPLUS
#include <objidl.h>
#include <gdiplus.h>
#endif

#include "tools/benchmark/offscreen_surface.h"
#include "tools/benchmark/popup_window.h"
#include "tools/benchmark/scene_layout.h"

namespace {

Bench::OffscreenSurface* g_surface = nullptr;

#ifdef VIRU_BARE_LOADS_GDIPLUS
constexpr wchar_t kTitle[] = L"viru-bare-gdiplus";

// A 1 by 1 PNG: decoding it loads the image codecs.
constexpr unsigned char kPixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0x0F, 0x04, 0x00, 0x09, 0xFB, 0x03, 0xFD, 0xFB, 0x5E,
    0x6B, 0x2B, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Starts GDI+ (kept until exit) and decodes the pixel; false when either fails.
bool LoadPictureLibraries()
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return false;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(kPixelPng));
    if (!memory)
        return false;
    if (void* bytes = ::GlobalLock(memory)) {
        ::memcpy(bytes, kPixelPng, sizeof(kPixelPng));
        ::GlobalUnlock(memory);
    }
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        ::GlobalFree(memory);
        return false;
    }
    bool decoded = false;
    {
        Gdiplus::Bitmap picture(stream);
        Gdiplus::Color color;
        decoded = picture.GetLastStatus() == Gdiplus::Ok && picture.GetPixel(0, 0, &color) == Gdiplus::Ok;
    }
    stream->Release();
    return decoded;
}
#else
constexpr wchar_t kTitle[] = L"viru-bare";
#endif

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
#ifdef VIRU_BARE_LOADS_GDIPLUS
    if (!LoadPictureLibraries())
        return 1;
#endif
    Bench::OffscreenSurface surface;
    DWORD* pixels = surface.Create(Bench::kSceneWidth, Bench::kSceneHeight);
    if (!pixels)
        return 1;
    for (int i = 0; i < Bench::kSceneWidth * Bench::kSceneHeight; ++i)
        pixels[i] = 0xFFFAFAFA;
    g_surface = &surface;

    const wchar_t* const className = L"viru.benchmark.bareprogram";
    Bench::RegisterPopupClass(className, &WindowProc);
    HWND window = ::CreateWindowExW(WS_EX_APPWINDOW, className, kTitle, WS_POPUP, 100, 100,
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
