// The shadowed text of the common controls, shared by the plain text paint,
// the skin buttons and the tab titles.
#pragma once

#include <windows.h>

namespace BkWin {

// Draws `length` characters of `text` into `rect` with `format` in
// `textColor`, shadowed in `shadowColor` 2 pixels right and down. comctl32 is
// loaded for this call only; 0 (declined) when it or its DrawShadowText entry
// is missing, and the caller draws the text itself.
int BkDrawShadowText(HDC dc, LPCWSTR text, UINT length, RECT* rect, DWORD format, COLORREF textColor,
                     COLORREF shadowColor);

}  // namespace BkWin
