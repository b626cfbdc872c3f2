// Style classes: named records of state colours, text format, fonts, margins,
// cursor and background skin, from XML document 60001. A style record is a
// BkStyle; the static operations are the process-wide class table.
#pragma once

#include <windows.h>

#include <string>

#include "ui/resources/bkvalue.h"

namespace BkWin {

class BkStyle {
public:
    // Clears the table, inserts the default class (empty name) and reads every
    // document under id 60001; true when at least one document was found.
    static bool LoadStyles();
    // The class of that name, or the default class for the empty name and any
    // unknown name. Never fails; valid until the table is reloaded.
    static const BkStyle& GetStyle(const std::string& name);

    // Reads one style document (first definition of a name wins); false when it
    // does not parse or its root is not "style".
    static bool ReadDocument(const std::string& xml);
    // Empties the table and inserts the default class.
    static void Clear();

    // Applies one attribute of a `class` element; false for an unknown name.
    bool SetAttribute(const std::string& name, const char* value);

    COLORREF crBg = kBkColorNotSet;          // crbg
    COLORREF crBgHover = kBkColorNotSet;     // crbghover
    COLORREF crBgDisable = kBkColorNotSet;   // crbgdisable
    COLORREF crBgPush = kBkColorNotSet;      // crbgpush
    COLORREF crText = kBkColorNotSet;        // crtext
    COLORREF crHover = kBkColorNotSet;       // crhover
    COLORREF crDisabled = RGB(0xCC, 0xCC, 0xCC);  // crdisabled
    COLORREF crPush = kBkColorNotSet;        // crpush
    UINT textMode = DT_SINGLELINE | DT_BOTTOM;    // textmode, DrawText flags (0x28)
    WORD font = 0;                           // font code; 0 = none given
    WORD hoverFont = 0;                      // hoverfont
    WORD pushFont = 0;                       // pushfont
    int xMargin = 0;                         // x-margin
    int yMargin = 0;                         // y-margin
    int spacing = 0;                         // spacing (rich text runs)
    int lineSpacing = 20;                    // linespacing
    // System cursor id (IDC_ARROW 32512, IDC_HAND 32649); MAKEINTRESOURCEW it.
    WORD cursor = 32512;
    std::string skin;                        // background skin name
    int shadow = 0;                          // shadowed GDI text
    int gdiPlus = 0;                         // text through GDI+
    int gdiPlusCalcText = 0;                 // gdipluscalctxt
    int yhResizeDisable = 0;                 // yhresizedisable
    int gdiTextRenderingHint = 0;            // gditxtrndhit
    COLORREF crShadow = RGB(1, 1, 1);        // crshadow
    int alphaBg = 255;                       // alphabg
    int alphaText = 254;                     // alphatxt
    int bgGdiPlus = 0;                       // bggdiplus
    UINT textModeEx = 0;                     // textmodeex
    std::string name;                        // name
};

}  // namespace BkWin
