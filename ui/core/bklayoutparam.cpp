#include "ui/core/bklayoutparam.h"

#include <algorithm>
#include <cstring>

#include "ui/resources/bkattributes.h"

namespace BkWin {

bool BkLayoutParam::IsClass(const char* name) const
{
    return name != nullptr && std::strcmp(name, "BkLayoutParam") == 0;
}

const char* BkLayoutParam::GetObjectClass() const
{
    return "BkLayoutParam";
}

int BkLayoutParam::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    // Most names reach here from every element; the prefix turns them away early.
    // A listing of the rows passes.
    if ((name.size() <= m_prefix.size() || name.compare(0, m_prefix.size(), m_prefix) != 0) &&
        !BkAttributeListing::Active())
        return -1;
    // Lengths follow the owner's DPI; the two special sizes are kept as written.
    const auto length = [](BkLayoutParam& p, const std::string& v) { return p.Scaled(BkReadDecimal(v)); };
    const auto size = [](BkLayoutParam& p, const std::string& v) {
        const int number = BkReadDecimal(v);
        return number == kNotSet || number == kOffered ? number : std::max(0, p.Scaled(number));
    };
    using Row = BkAttributeRow<BkLayoutParam>;
    constexpr BkInvalidate kRelayout = BkInvalidate::kRelayout;
    static const Row kRows[] = {
        {"layout_margin_left", &BkLayoutParam::m_marginLeft, length, 0, kRelayout,
         "space kept free left of the element inside a linear layout"},
        {"layout_margin_right", &BkLayoutParam::m_marginRight, length, 0, kRelayout,
         "space kept free right of the element inside a linear layout"},
        {"layout_margin_top", &BkLayoutParam::m_marginTop, length, 0, kRelayout,
         "space kept free above the element inside a linear layout"},
        {"layout_margin_bottom", &BkLayoutParam::m_marginBottom, length, 0, kRelayout,
         "space kept free below the element inside a linear layout"},
        // A flag compared with 1, not a length: never scaled.
        {"layout_place_holder", &BkLayoutParam::m_placeHolder, BkReadDecimal, 0, kRelayout,
         "space a linear layout keeps for the element while it is hidden"},
        {"layout_min_width", &BkLayoutParam::m_minWidth, length, 0, kRelayout,
         "smallest width a measured size is clamped to"},
        {"layout_max_width", &BkLayoutParam::m_maxWidth, length, 0, kRelayout,
         "largest width a measured size is clamped to"},
        {"layout_min_height", &BkLayoutParam::m_minHeight, length, 0, kRelayout,
         "smallest height a measured size is clamped to"},
        {"layout_max_height", &BkLayoutParam::m_maxHeight, length, 0, kRelayout,
         "largest height a measured size is clamped to"},
        {"layout_float", &BkLayoutParam::m_float, BkReadDecimal, 0, kRelayout,
         "1: the child is placed by its own `pos` and takes no part in the row"},
        {"layout_width", &BkLayoutParam::m_width, size, 0, kRelayout,
         "width in pixels; -1 not set (measured), -2 keeps the offered width"},
        {"layout_height", &BkLayoutParam::m_height, size, 0, kRelayout,
         "height in pixels; -1 not set (measured), -2 keeps the offered height"},
    };
    const BkAttributeOutcome outcome = BkApplyAttributeRow(kRows, *this, name, value, loading);
    if (outcome.invalidate == kRelayout && m_owner)
        m_owner->RequestRelayout();
    return outcome.result;
}

int BkLayoutParam::Scaled(int value) const
{
    // Without an owner there is no scale to ask for, and the number stays as written.
    return m_owner ? m_owner->ScaleValue(value) : value;
}

int BkLayoutParam::ClampWidth(int cx) const noexcept
{
    // The minimum is applied last: 50 with limits 80 and 60 first stays 50, then becomes 80. The
    // default limits of 0 and INT_MAX only lift negative extents to 0.
    return std::max(m_minWidth, std::min(cx, m_maxWidth));
}

int BkLayoutParam::ClampHeight(int cy) const noexcept
{
    return std::max(m_minHeight, std::min(cy, m_maxHeight));
}

}  // namespace BkWin
