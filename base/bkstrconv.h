// Conversions between the narrow texts of documents, settings and the network
// (UTF-8, or the system code page) and the wide strings of Win32.
#pragma once

#include <string>

namespace BkWin {

std::wstring BkUtf8ToWide(const std::string& text);
std::string BkWideToUtf8(const std::wstring& text);
// Narrow text in the system code page (file names in skins).
std::wstring BkAnsiToWide(const std::string& text);

}  // namespace BkWin
