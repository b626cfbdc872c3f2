#include "ui/core/bklayoutparam.h"

#include <algorithm>
#include <cstring>

#include "ui/resources/bkvalue.h"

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
    if (name.size() <= m_prefix.size() || name.compare(0, m_prefix.size(), m_prefix) != 0)
        return -1;
    const std::string key = name.substr(m_prefix.size());
    const int number = BkParseDecimal(value.c_str());
    const auto scaled = [this, number] { return m_owner ? m_owner->ScaleValue(number) : number; };

    int* field = nullptr;
    int stored = 0;
    if (key == "margin_left")
        field = &m_marginLeft, stored = scaled();
    else if (key == "margin_right")
        field = &m_marginRight, stored = scaled();
    else if (key == "margin_top")
        field = &m_marginTop, stored = scaled();
    else if (key == "margin_bottom")
        field = &m_marginBottom, stored = scaled();
    else if (key == "place_holder")
        field = &m_placeHolder, stored = scaled();
    else if (key == "min_width")
        field = &m_minWidth, stored = scaled();
    else if (key == "max_width")
        field = &m_maxWidth, stored = scaled();
    else if (key == "min_height")
        field = &m_minHeight, stored = scaled();
    else if (key == "max_height")
        field = &m_maxHeight, stored = scaled();
    else if (key == "float")
        field = &m_float, stored = number;
    else if (key == "width" || key == "height") {
        field = key == "width" ? &m_width : &m_height;
        if (number == kNotSet || number == kOffered)
            stored = number;
        else
            stored = std::max(0, scaled());
    } else
        return -1;

    if (*field != stored) {
        *field = stored;
        if (!loading && m_owner)
            m_owner->RequestRelayout();
    }
    return 0;
}

int BkLayoutParam::ClampWidth(int cx) const noexcept
{
    return std::max(m_minWidth, std::min(cx, m_maxWidth));
}

int BkLayoutParam::ClampHeight(int cy) const noexcept
{
    return std::max(m_minHeight, std::min(cy, m_maxHeight));
}

}  // namespace BkWin
