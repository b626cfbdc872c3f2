/*
 * Converts in two passes: the first call measures, the second fills a string of exactly that size.
 * Empty input and a failed measurement both give an empty string.
 */
#include "base/bkstrconv.h"

#include <windows.h>

namespace BkWin {
namespace {

std::wstring MultiByteToWide(UINT codePage, const std::string& text)
{
    // The API treats a zero input length as an error, so empty text is answered first.
    if (text.empty())
        return std::wstring();
    // With an explicit length no terminator is counted, so the result needs no trimming and
    // embedded nulls survive.
    const int length = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring result(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &result[0], length);
    return result;
}

}  // namespace

std::wstring BkUtf8ToWide(const std::string& text)
{
    return MultiByteToWide(CP_UTF8, text);
}

std::string BkWideToUtf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // Measured in bytes, not characters: one UTF-16 unit such as U+00E9 becomes two bytes.
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string result(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], length,
                          nullptr, nullptr);
    return result;
}

std::wstring BkAnsiToWide(const std::string& text)
{
    return MultiByteToWide(CP_ACP, text);
}

}  // namespace BkWin
