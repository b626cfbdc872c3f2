// The value syntaxes of the XML documents: colours, hex numbers, decimals.
#pragma once

#include <windows.h>

namespace BkWin {

// "Not set" for colours: no text can produce it, so it only exists as a default.
constexpr COLORREF kBkColorNotSet = CLR_INVALID;

// Six hex digits, red pair first ("347AEB"), as a Windows colour (red lowest).
// A pair with a bad digit reads 0 for that component only; a pair cut short by
// the end of the text reads the digit present; missing pairs read 0.
COLORREF BkParseHexColor(const char* text);
// Hex digits of any length into 32 bits; 0 when any character is not a digit.
DWORD BkParseHexNumber(const char* text);
// Optional minus sign and leading digits, as StrToInt reads them; 0 without digits.
int BkParseDecimal(const char* text);

}  // namespace BkWin
