// The stand-ins' bodies, and the program helpers the fuzzed files link to.
#include <shlwapi.h>
#include <windows.h>

#include "base/bkpath.h"
#include "base/bkstrconv.h"

#include <cstring>
#include <cwctype>

// Answers the parsers' outside calls without touching a file: profile reads yield an empty text,
// no file is found, and the string helpers follow small fixed rules.
DWORD GetPrivateProfileStringW(const wchar_t*, const wchar_t*, const wchar_t*, wchar_t* buffer, DWORD size,
                               const wchar_t*)
{
    if (size > 0)
        buffer[0] = L'\0';
    return 0;
}

void* SecureZeroMemory(void* memory, size_t length)
{
    return std::memset(memory, 0, length);
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const wint_t x = std::towlower(static_cast<wint_t>(a[i]));
        const wint_t y = std::towlower(static_cast<wint_t>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
        // Both characters are equal here, so a zero ends both strings and nothing behind the
        // terminators is read.
        if (x == 0)
            return 0;
    }
    return 0;
}

int StrToIntA(const char* text)
{
    bool negative = *text == '-';
    if (negative)
        ++text;
    // Unsigned arithmetic wraps on a long run of digits, where signed overflow would be undefined
    // behaviour: with 32 bits, 4294967297 gives 1.
    unsigned value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + static_cast<unsigned>(*text - '0');
    return static_cast<int>(negative ? 0u - value : value);
}

namespace BkWin {

bool BkIsExistingFile(const std::wstring&)
{
    return false;
}

std::wstring BkGetProgramDir()
{
    return std::wstring();
}

std::string BkWideToUtf8(const std::wstring& text)
{
    std::string out;
    // A character from 0x80 up becomes a single '?', so the length stays the same.
    for (wchar_t c : text)
        out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

}  // namespace BkWin
