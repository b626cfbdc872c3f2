/*
 * Turns attribute text into numbers with no failure signal: null or unreadable input simply
 * becomes 0. Colours and hex numbers share one digit loop, called per pair or on the whole text.
 */
#include "ui/resources/bkvalue.h"

#include <shlwapi.h>

#include <cstring>

namespace BkWin {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

DWORD ParseHex(const char* text, size_t length)
{
    DWORD value = 0;
    for (size_t i = 0; i < length; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return 0;
        // Past eight digits the earliest shift out: "123456789" gives 0x23456789.
        value = (value << 4) | static_cast<DWORD>(digit);
    }
    return value;
}

}  // namespace

COLORREF BkParseHexColor(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    BYTE component[3] = {0, 0, 0};
    for (size_t pair = 0; pair < 3; ++pair) {
        const size_t start = pair * 2;
        if (start >= length)
            break;
        // A lone last digit lands in the low nibble: "347" yields 0x34, 0x07, 0.
        const size_t count = length - start < 2 ? length - start : 2;
        component[pair] = static_cast<BYTE>(ParseHex(text + start, count));
    }
    // The top byte stays 0, so no result equals kBkColorNotSet.
    return RGB(component[0], component[1], component[2]);
}

DWORD BkParseHexNumber(const char* text)
{
    return text ? ParseHex(text, std::strlen(text)) : 0;
}

int BkParseDecimal(const char* text)
{
    return text ? ::StrToIntA(text) : 0;
}

}  // namespace BkWin
