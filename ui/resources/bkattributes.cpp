/*
 * Turns attribute text into typed values for the attribute rows, each function forwarding to a
 * shared parser or conversion and adding only the narrowing or clamping its result needs.
 */
#include "ui/resources/bkattributes.h"

#include <algorithm>

#include "base/bkstrconv.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

int BkReadDecimal(const std::string& value)
{
    return BkParseDecimal(value.c_str());
}

COLORREF BkReadHexColor(const std::string& value)
{
    return BkParseHexColor(value.c_str());
}

DWORD BkReadHexNumber(const std::string& value)
{
    return BkParseHexNumber(value.c_str());
}

WORD BkReadFontCode(const std::string& value)
{
    // The cast keeps the low 16 bits, so hex 12345 becomes hex 2345.
    return static_cast<WORD>(BkParseHexNumber(value.c_str()));
}

UINT BkReadResourceId(const std::string& value)
{
    return static_cast<UINT>(BkParseDecimal(value.c_str()));
}

int BkReadAlpha(const std::string& value)
{
    // 300 gives 255 and -5 gives 0.
    return std::clamp(BkParseDecimal(value.c_str()), 0, 255);
}

std::string BkReadText(const std::string& value)
{
    return value;
}

std::wstring BkReadUtf8(const std::string& value)
{
    return BkUtf8ToWide(value);
}

std::wstring BkReadAnsi(const std::string& value)
{
    return BkAnsiToWide(value);
}

}  // namespace BkWin
