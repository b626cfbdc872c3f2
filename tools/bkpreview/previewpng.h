// Writes a host's off-screen bitmap as a PNG file.
#pragma once

#include <windows.h>

#include <string>

namespace BkPreview {

// `bits`: premultiplied ARGB, bottom-up rows, as the host renders them. With
// `perPixelAlpha` (a layered window, blended onto the screen) the file keeps
// the alpha, made straight as PNG wants it; otherwise the window copies the
// colour channels to the screen as they are and the file is opaque. False
// with a reason in `error` when GDI+ cannot encode or write the file.
bool WritePng(const std::wstring& path, const DWORD* bits, int width, int height, bool perPixelAlpha,
              std::wstring& error);

}  // namespace BkPreview
