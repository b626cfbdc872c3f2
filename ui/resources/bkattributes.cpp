#include "ui/resources/bkattributes.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

std::string BkFormatWide(const std::wstring& value)
{
    return BkWideToUtf8(value);
}

namespace {

thread_local BkAttributeListing* t_listing = nullptr;

}  // namespace

BkAttributeListing::BkAttributeListing() : m_previous(t_listing)
{
    t_listing = this;
}

BkAttributeListing::~BkAttributeListing()
{
    t_listing = m_previous;
}

BkAttributeListing* BkAttributeListing::Active() noexcept
{
    return t_listing;
}

std::string BkClassName(const std::type_info& type)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

BkValueSyntax BkSyntaxOfParser(const void* parser)
{
    struct Known {
        const void* parser;
        BkValueType type;
    };
    static const Known kKnown[] = {
        {reinterpret_cast<const void*>(&BkReadDecimal), BkValueType::kDecimal},
        {reinterpret_cast<const void*>(&BkReadHexColor), BkValueType::kHexColor},
        {reinterpret_cast<const void*>(&BkReadHexNumber), BkValueType::kHexNumber},
        {reinterpret_cast<const void*>(&BkReadFontCode), BkValueType::kFontCode},
        {reinterpret_cast<const void*>(&BkReadResourceId), BkValueType::kResourceId},
        {reinterpret_cast<const void*>(&BkReadAlpha), BkValueType::kAlpha},
        {reinterpret_cast<const void*>(&BkReadText), BkValueType::kText},
        {reinterpret_cast<const void*>(&BkReadUtf8), BkValueType::kUtf8Text},
        {reinterpret_cast<const void*>(&BkReadAnsi), BkValueType::kAnsiText},
    };
    for (const Known& known : kKnown) {
        if (known.parser == parser)
            return known.type;
    }
    return BkValueType::kCustom;
}

std::string BkFormatValue(BkValueType type, long long value)
{
    char text[32];
    switch (type) {
    case BkValueType::kHexColor: {
        if (static_cast<COLORREF>(value) == CLR_INVALID)
            return std::string();
        const COLORREF color = static_cast<COLORREF>(value);
        std::snprintf(text, sizeof(text), "%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
        break;
    }
    case BkValueType::kHexNumber:
    case BkValueType::kFontCode:
        std::snprintf(text, sizeof(text), "%llX", static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
        break;
    default:
        std::snprintf(text, sizeof(text), "%lld", value);
        break;
    }
    return text;
}

}  // namespace BkWin
