// The tool box's shadow drawn by hand for the GDI+ reference: a layered
// window 12 pixels larger than the scene on each side, filled with the
// shadow picture stretched as a nine-grid (corners kept, edges stretched,
// centre empty) and presented with UpdateLayeredWindow.
#pragma once

#include <windows.h>

#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "base/bkhandle.h"

namespace Bench {

class ReferenceShadow {
public:
    ReferenceShadow() = default;
    ~ReferenceShadow();
    ReferenceShadow(const ReferenceShadow&) = delete;
    ReferenceShadow& operator=(const ReferenceShadow&) = delete;

    // Decodes the picture and creates the hidden window around `owner`.
    bool Create(HWND owner);
    // Draws the nine-grid into a fresh surface and presents it, shown.
    void Present();

private:
    HWND m_owner = nullptr;
    HWND m_window = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> m_picture;
};

}  // namespace Bench
