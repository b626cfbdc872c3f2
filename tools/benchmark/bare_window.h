// The baseline window: a plain Win32 pop-up of the tool box's size whose
// paint is one blit of a prepared bitmap.
#pragma once

#include <windows.h>

#include "tools/benchmark/offscreen_surface.h"

namespace Bench {

class BareWindow {
public:
    BareWindow() = default;
    ~BareWindow();
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    // Registers the class, creates the hidden window and its bitmap.
    bool Create(int width, int height);
    // Shows the window and paints it synchronously.
    void ShowAndPaint();
    // Invalidates everything and paints synchronously.
    void Repaint();
    [[nodiscard]] HWND GetHwnd() const noexcept { return m_window; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    OffscreenSurface m_surface;
};

}  // namespace Bench
