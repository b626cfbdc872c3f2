// The window class that every host window shares. A second instance of the
// program finds the running one by this name, so it must never change.
#pragma once

namespace BkWin {

inline constexpr wchar_t kBkHostWndClassName[] = L"{9AAADD33-8C05-470b-BB1B-425496DA6DE6}";

}  // namespace BkWin
