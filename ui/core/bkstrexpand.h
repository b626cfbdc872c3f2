// Expansion of string-table references in texts: "%str12%" (or "%str12 any
// words%") becomes string 12. Scanning stops at the first reference whose
// number is below 1 or that has no closing "%".
#pragma once

#include <string>

namespace BkWin {

std::wstring BkExpandStringRefs(const std::wstring& text);

}  // namespace BkWin
