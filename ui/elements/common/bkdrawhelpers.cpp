/*
 * Builds rounded outlines, parses integer attributes, and looks up and measures skins for the
 * elements. The parsers work on plain text and keep no state. The measuring functions resolve
 * their skin through BkFindSkin and share one template, which takes the scaling step as a callable
 * and leaves the caller's size alone where the skin has nothing to give.
 */
#include "ui/elements/common/bkdrawhelpers.h"

#include "ui/core/bkwindow.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

// Only the right and bottom arcs move by `inset`: with a rectangle from 0 to 100, a corner width
// of 10 and an inset of 1, the right arcs span x 89 to 99.
void BkAddRoundRectPath(Gdiplus::GraphicsPath& path, const RECT& rect, int cornerWidth,
                        int cornerHeight, int inset)
{
    const int l = rect.left;
    const int t = rect.top;
    const int r = rect.right;
    const int b = rect.bottom;
    if (cornerWidth <= 0 || cornerHeight <= 0) {
        path.AddRectangle(Gdiplus::Rect(l, t, r - l, b - t));
        return;
    }
    const int w = cornerWidth;
    const int h = cornerHeight;
    // Consecutive arcs of one figure are joined by straight lines.
    path.AddArc(r - inset - w, t, w, h, 270.0f, 90.0f);
    path.AddArc(r - inset - w, b - inset - h, w, h, 0.0f, 90.0f);
    path.AddArc(l, b - inset - h, w, h, 90.0f, 90.0f);
    path.AddArc(l, t, w, h, 180.0f, 90.0f);
    // The last arc ends at the top, so closing the figure draws the top edge back to the first
    // arc.
    path.CloseFigure();
}

// Reads an optional minus sign, then digits up to the first other character: "-12px" gives -12,
// and a leading space gives 0.
std::int64_t BkParseDecimal64(const char* text)
{
    if (text == nullptr)
        return 0;
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    }
    std::uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + static_cast<std::uint64_t>(*text - '0');
    const auto result = static_cast<std::int64_t>(value);
    return negative ? -result : result;
}

std::vector<int> BkParseIntList(const std::string& text, size_t limit)
{
    std::vector<int> values;
    size_t start = 0;
    // A trailing comma leaves `start` at the end of the text, which yields one empty piece and
    // ends the loop; "1,,3" gives 1 and 3.
    while (start <= text.size() && values.size() < limit) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > start)
            values.push_back(BkParseDecimal(text.substr(start, comma - start).c_str()));
        start = comma + 1;
    }
    return values;
}

bool BkSkinDpiFlag(CBkWindow& element)
{
    return element.IsDpiAware() && BkDpiConfig::Instance().IsScalingOn();
}

CBkSkinBase* BkFindSkin(const std::string& name)
{
    return name.empty() ? nullptr : BkSkinTable::GetSkin(name);
}

namespace {

template <typename Scale>
void ApplySkinSize(const std::string& skinName, SIZE* size, Scale scale)
{
    if (size == nullptr)
        return;
    if (CBkSkinBase* skin = BkFindSkin(skinName)) {
        const SIZE skinSize = skin->GetSkinSize();
        if (skinSize.cx != 0)
            size->cx = scale(skinSize.cx);
        if (skinSize.cy != 0)
            size->cy = scale(skinSize.cy);
    }
}

}  // namespace

void BkApplySkinSize(const std::string& skinName, SIZE* size)
{
    ApplySkinSize(skinName, size, [](int value) { return value; });
}

void BkApplyScaledSkinSize(const std::string& skinName, SIZE* size, CBkWindow& element)
{
    ApplySkinSize(skinName, size, [&element](int value) { return element.ScaleValue(value); });
}

}  // namespace BkWin
