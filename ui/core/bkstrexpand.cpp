/*
 * Replaces string references in a copy of the text, from left to right. Each pass finds the
 * marker, reads its number and swaps everything up to the closing percent sign for the string from
 * BkString, or for nothing when there is none.
 */
#include "ui/core/bkstrexpand.h"

#include <climits>

#include "ui/resources/bkstring.h"

namespace BkWin {
namespace {

// The signed decimal at `pos`, up to the first non-digit; 0 without digits.
long long ReadNumber(const std::wstring& text, size_t pos)
{
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'-' || text[pos] == L'+'))
        negative = text[pos] == L'-', ++pos;
    long long number = 0;
    for (; pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos) {
        // Digits stop counting from 2^40 on, which avoids overflow and still leaves the number
        // above UINT_MAX, so the reference is removed without a lookup.
        if (number < (1LL << 40))
            number = number * 10 + (text[pos] - L'0');
    }
    return negative ? -number : number;
}

}  // namespace

std::wstring BkExpandStringRefs(const std::wstring& text)
{
    static const std::wstring kMarker = L"%str";
    std::wstring result = text;
    size_t scan = 0;
    for (;;) {
        const size_t start = result.find(kMarker, scan);
        if (start == std::wstring::npos)
            break;
        const long long id = ReadNumber(result, start + kMarker.size());
        if (id < 1)
            break;
        const size_t end = result.find(L'%', start + kMarker.size());
        if (end == std::wstring::npos)
            break;
        const std::wstring* replacement =
            id <= static_cast<long long>(UINT_MAX) ? BkString::Get(static_cast<UINT>(id)) : nullptr;
        const std::wstring inserted = replacement ? *replacement : std::wstring();
        result.replace(start, end - start + 1, inserted);
        // Scanning resumes behind the inserted text, so a string that contains a reference to
        // itself cannot loop forever.
        scan = start + inserted.size();
    }
    return result;
}

}  // namespace BkWin
