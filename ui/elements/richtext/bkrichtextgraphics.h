// The two graphics behind IRichTextGraphics: GDI in whole pixels, GDI+ in
// fractional ones. Both take the font, colours and format of one style class
// in one state.
#pragma once

#include <windows.h>

#include <memory>

#include "ui/elements/richtext/bkrichtext2.h"

namespace BkWin {

// What a text object draws with in its current state.
struct BkRichGraphicsSetup {
    HFONT font = nullptr;
    COLORREF text = RGB(0, 0, 0);
    COLORREF background = CLR_INVALID;  // not set: no fill
    UINT textMode = 0;                  // DrawText flags
    int alphaText = 254;                // GDI+ only
    int alphaBg = 255;                  // GDI+ only
};

BkRichGraphicsPtr BkCreateGdiRichGraphics(HDC dc, const BkRichGraphicsSetup& setup);
// Null when GDI+ is not available or the font cannot be made.
BkRichGraphicsPtr BkCreateGdiPlusRichGraphics(HDC dc, const BkRichGraphicsSetup& setup);

}  // namespace BkWin
