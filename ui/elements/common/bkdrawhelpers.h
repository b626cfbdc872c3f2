// Small helpers shared by the element families: the rounded outline path,
// the integer attribute forms the elements read, and skin lookup and
// measuring. Colour and rectangle conversions are in bkgdihelpers.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/resources/bkgdihelpers.h"

namespace BkWin {

class CBkSkinBase;
class CBkWindow;

// The rounded outline: four arcs of a (cornerWidth x cornerHeight) ellipse
// joined by straight edges, the right and bottom edges pulled in by `inset`;
// the plain rectangle when either corner size is 0 or less.
void BkAddRoundRectPath(Gdiplus::GraphicsPath& path, const RECT& rect, int cornerWidth,
                        int cornerHeight, int inset);

// The decimal rule of StrToInt widened to 64 bits, for attributes that carry
// handles and addresses.
std::int64_t BkParseDecimal64(const char* text);
// Comma-separated decimals; empty pieces are skipped, at most `limit` kept.
std::vector<int> BkParseIntList(const std::string& text, size_t limit);

// The DPI flag elements hand to skins: the element is DPI-aware and display
// scaling is on, so images follow the scaled positions.
bool BkSkinDpiFlag(CBkWindow& element);

// The skin an element attribute names; an empty name names none, even when
// the skin table holds a skin without a name.
CBkSkinBase* BkFindSkin(const std::string& name);
// The image elements' measure: each non-zero dimension of the named skin's
// own size replaces that of `size`, as the skin reports it or through the
// element's ScaleValue. Nothing for a null size or an unknown skin.
void BkApplySkinSize(const std::string& skinName, SIZE* size);
void BkApplyScaledSkinSize(const std::string& skinName, SIZE* size, CBkWindow& element);

}  // namespace BkWin
