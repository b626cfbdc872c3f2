// The command line of bkpreview:
//   bkpreview.exe [--skins FILE] [--styles FILE] [--strings FILE] [--scale S]
//                 [--png OUT.png] [--events OUT.jsonl] [--refuse CODE,...] [--hover X,Y] [--press X,Y]
//                 [--a11y] LAYOUT.xml
//   bkpreview.exe --check [--skins FILE] [--styles FILE] [--strings FILE] DOCUMENT.xml
//   bkpreview.exe [--reference OUT.md] [--schema OUT.xsd]
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace BkPreview {

struct PreviewArgs {
    std::wstring layout;
    // Documents added to the embedded ones, in the order given.
    std::vector<std::wstring> skins;
    std::vector<std::wstring> styles;
    std::vector<std::wstring> strings;
    std::optional<double> scale;
    std::wstring png;
    std::wstring events;
    // Refusable notification codes the window refuses (as an owner would).
    std::vector<UINT> refuse;
    std::optional<POINT> hover;
    std::optional<POINT> press;
    // Print the accessibility tree to standard output instead of showing the window.
    bool a11y = false;
    // Check the documents and print the findings instead of showing the window.
    bool check = false;
    // Write the generated layout reference and schema here instead.
    std::wstring reference;
    std::wstring schema;
};

// Parses argv (without the program name). On failure returns false and puts
// a one-line reason into `error`.
bool ParseArgs(const std::vector<std::wstring>& argv, PreviewArgs& args, std::wstring& error);

// The process's own command line, split the way the shell does it.
std::vector<std::wstring> CommandLineArgs();

}  // namespace BkPreview
