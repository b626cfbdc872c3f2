// The red banner bkpreview lays over its window while a watched document
// does not parse: a skinned window usually has no title bar to show it in.
#pragma once

#include <windows.h>

#include <string>

namespace BkPreview {

// The banner's fill; its text is white.
constexpr COLORREF kBannerColour = RGB(0xCC, 0x00, 0x00);

// Draws `text` on the banner across the top of a 32-bit DIB section of
// width x height pixels (the host's off-screen bitmap), opaque so that a
// layered window shows it too. The banner takes at most a third of
// the height, at least one line.
void DrawErrorBanner(HBITMAP bitmap, int width, int height, const std::wstring& text);

}  // namespace BkPreview
