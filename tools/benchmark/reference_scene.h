// The tool box drawn by hand with GDI+ and GDI, without the framework: the
// same title bar, rounded tiles, pictures and texts at the same places. The
// benchmark compares the framework's full repaint with this one.
#pragma once

#include <windows.h>

#include "tools/benchmark/offscreen_surface.h"

#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <vector>

namespace Bench {

class ReferenceScene {
public:
    ReferenceScene() = default;
    ~ReferenceScene();
    ReferenceScene(const ReferenceScene&) = delete;
    ReferenceScene& operator=(const ReferenceScene&) = delete;

    // Decodes the embedded pictures, creates the fonts, the bitmap and the
    // (hidden) window.
    bool Create();
    void Show();
    // Draws the whole scene into the bitmap and blits it, synchronously.
    void Repaint();
    [[nodiscard]] HWND GetHwnd() const noexcept { return m_window; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Draw();

    HWND m_window = nullptr;
    OffscreenSurface m_surface;
    BkWin::CBkFont m_titleFont;
    BkWin::CBkFont m_nameFont;
    BkWin::CBkFont m_descriptionFont;
    std::unique_ptr<Gdiplus::Bitmap> m_logo;
    std::unique_ptr<Gdiplus::Bitmap> m_close;
    std::unique_ptr<Gdiplus::Bitmap> m_minimise;
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> m_tiles;
};

// Decodes one embedded PNG; null when it is missing.
std::unique_ptr<Gdiplus::Bitmap> LoadPngResource(int id);

}  // namespace Bench
