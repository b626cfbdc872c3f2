// The program's own location and the existence checks that every reader of an
// installation file needs.
#pragma once

#include <string>

namespace BkWin {

// Full path of the running executable; empty when the system cannot say.
std::wstring BkGetModulePath();
// The executable's directory, without a trailing separator ("C:\\tools").
std::wstring BkGetProgramDir();
// The executable's file name without directory and extension ("viru").
std::wstring BkGetExeBaseName();

// True for an existing file (directories do not count).
bool BkIsExistingFile(const std::wstring& path);
bool BkIsExistingDirectory(const std::wstring& path);

}  // namespace BkWin
