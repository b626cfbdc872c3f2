// The one diagnostic line bkpreview writes before it exits with code 2.
#pragma once

#include <string>

namespace BkPreview {

// Writes "bkpreview: <text>" and a line end, as UTF-8, to the standard error
// the program was started with, or to its parent's console.
void WriteErrorLine(const std::wstring& text);
// Writes text as UTF-8 to the standard output the program was started with.
void WriteOutput(const std::wstring& text);

}  // namespace BkPreview
