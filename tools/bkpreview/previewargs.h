// The command line of bkpreview:
//   bkpreview.exe [--skins FILE] [--styles FILE] [--strings FILE] [--images DIR] [--scale S]
//                 [--png OUT.png] [--events OUT.jsonl] [--refuse CODE,...]
//                 [--hover X,Y] [--press X,Y] [--click X,Y] [--key KEYS] [--a11y] LAYOUT.xml
//   bkpreview.exe --check [--skins FILE] [--styles FILE] [--strings FILE] DOCUMENT.xml
//   bkpreview.exe [--reference OUT.md] [--schema OUT.xsd]
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace BkPreview {

// One key of --key: a virtual key with the modifiers held around it.
struct KeyStroke {
    UINT virtualKey = 0;
    bool shift = false;
    bool control = false;
};

// One step of the input sent before a --png render, in command-line order.
struct InputStep {
    enum class Kind { Hover, Press, Click, Key };
    Kind kind = Kind::Hover;
    POINT point{};  // client pixels, for the pointer steps
    KeyStroke key;  // for Kind::Key
};

struct PreviewArgs {
    std::wstring layout;
    // Documents added to the embedded ones, in the order given.
    std::vector<std::wstring> skins;
    std::vector<std::wstring> styles;
    std::vector<std::wstring> strings;
    // Where <id>.png and <id>.jpg replace embedded images; empty for none.
    std::wstring images;
    std::optional<double> scale;
    std::wstring png;
    std::wstring events;
    // Refusable notification codes the window refuses (as an owner would).
    std::vector<UINT> refuse;
    std::vector<InputStep> input;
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

// "tab,shift+tab,space,a": key names (a letter or digit, or tab, enter,
// space, esc, backspace, delete, insert, home, end, pageup, pagedown, left,
// right, up, down, f1 to f12), each with optional "shift+" and "ctrl+",
// separated by commas. False for an empty list or an unknown name.
bool ParseKeys(const std::wstring& text, std::vector<KeyStroke>& keys);

// The process's own command line, split the way the shell does it.
std::vector<std::wstring> CommandLineArgs();

}  // namespace BkPreview
