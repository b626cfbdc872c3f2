/*
 * Turns the command line into a PreviewArgs. CommandLineArgs splits the process's own line, and
 * ParseArgs walks the result once from left to right, handing values with a syntax of their own to
 * small parsers. Those return false and leave the wording of the error to ParseArgs, which stops
 * at the first one. Pointer and key options append to one shared input list, so steps keep their
 * order across options. Rules that involve several options are tested after the loop, because
 * options may come in any order.
 */
#include "tools/bkpreview/previewargs.h"

#include <shellapi.h>

#include <cwchar>

namespace BkPreview {

namespace {

// "X,Y" with two decimal integers, nothing else.
bool ParsePoint(const std::wstring& text, POINT& point)
{
    // wcstol leaves `end` on the first character it did not take, so `end` still at the start
    // means no number. "820,10" stops at the comma, then at the terminator, giving 820 and 10;
    // "820,10px" stops at the p and fails.
    wchar_t* end = nullptr;
    const long x = std::wcstol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != L',')
        return false;
    const wchar_t* yText = end + 1;
    const long y = std::wcstol(yText, &end, 10);
    if (end == yText || *end != L'\0')
        return false;
    // A number too big for a long comes back clamped to LONG_MIN or LONG_MAX, so this test refuses
    // it as well.
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767)
        return false;  // a mouse message carries 16-bit coordinates
    point = {x, y};
    return true;
}

// Display scales the framework has artwork rules for; larger ones are refused
// rather than drawn with absurd sizes.
bool ParseScale(const std::wstring& text, double& scale)
{
    wchar_t* end = nullptr;
    scale = std::wcstod(text.c_str(), &end);
    // "nan" parses as a number, but comparisons with it are false, so it is refused too. `scale`
    // has been written by now even when the answer is false.
    return end != text.c_str() && *end == L'\0' && scale >= 1.0 && scale <= 4.0;
}

// "5,11,12": decimal codes separated by commas.
bool ParseCodes(const std::wstring& text, std::vector<UINT>& codes)
{
    const wchar_t* at = text.c_str();
    for (;;) {
        wchar_t* end = nullptr;
        const unsigned long code = std::wcstoul(at, &end, 10);
        // No digits at `at` means an empty item, as in "5,,11" or after a trailing comma. The
        // codes before it are in the list already.
        if (end == at || code > 0xFFFF)
            return false;
        codes.push_back(static_cast<UINT>(code));
        if (*end == L'\0')
            return true;
        if (*end != L',')
            return false;
        at = end + 1;
    }
}

struct KeyName {
    const wchar_t* name;
    UINT virtualKey;
};

// Names must be lower case here: ParseKeyName compares them exactly with text that ParseKeyStroke
// has lowered.
constexpr KeyName kKeyNames[] = {
    {L"tab", VK_TAB},         {L"enter", VK_RETURN},   {L"return", VK_RETURN}, {L"space", VK_SPACE},
    {L"esc", VK_ESCAPE},      {L"escape", VK_ESCAPE},  {L"backspace", VK_BACK}, {L"delete", VK_DELETE},
    {L"insert", VK_INSERT},   {L"home", VK_HOME},      {L"end", VK_END},       {L"pageup", VK_PRIOR},
    {L"pagedown", VK_NEXT},   {L"left", VK_LEFT},      {L"right", VK_RIGHT},   {L"up", VK_UP},
    {L"down", VK_DOWN},
};

// Changes A to Z only, whatever the locale; other characters pass through.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return text;
}

// Expects a lowered name without modifiers. `virtualKey` is left alone when the name is unknown.
bool ParseKeyName(const std::wstring& name, UINT& virtualKey)
{
    if (name.size() == 1 && ((name[0] >= L'a' && name[0] <= L'z') || (name[0] >= L'0' && name[0] <= L'9'))) {
        // Virtual keys of letters are their capitals, of digits the digits.
        virtualKey = name[0] >= L'a' ? static_cast<UINT>(name[0] - L'a' + L'A') : static_cast<UINT>(name[0]);
        return true;
    }
    for (const KeyName& key : kKeyNames) {
        if (name == key.name) {
            virtualKey = key.virtualKey;
            return true;
        }
    }
    // A lone "f" was taken as the letter above. "f12" gives 12 and so VK_F1 + 11; "f13" is out of
    // range, and the test for a leading zero refuses "f01".
    if (name.size() >= 2 && name.size() <= 3 && name[0] == L'f') {
        wchar_t* end = nullptr;
        const long number = std::wcstol(name.c_str() + 1, &end, 10);
        if (*end == L'\0' && number >= 1 && number <= 12 && name[1] != L'0') {
            virtualKey = static_cast<UINT>(VK_F1 + number - 1);
            return true;
        }
    }
    return false;
}

// Takes the modifiers off the front in whatever order they come, then looks up the rest:
// "Ctrl+Shift+Tab" sets both flags and leaves "tab".
bool ParseKeyStroke(std::wstring text, KeyStroke& key)
{
    text = Lower(std::move(text));
    for (;;) {
        // The size test keeps a bare "shift+" whole, so that it fails as an unknown key name.
        if (text.compare(0, 6, L"shift+") == 0 && text.size() > 6) {
            key.shift = true;
            text.erase(0, 6);
        } else if (text.compare(0, 5, L"ctrl+") == 0 && text.size() > 5) {
            key.control = true;
            text.erase(0, 5);
        } else {
            break;
        }
    }
    return ParseKeyName(text, key.virtualKey);
}

}  // namespace

// Collects into a local list first, so `keys` is unchanged when a later name turns out to be bad.
bool ParseKeys(const std::wstring& text, std::vector<KeyStroke>& keys)
{
    std::vector<KeyStroke> parsed;
    size_t at = 0;
    for (;;) {
        const size_t comma = text.find(L',', at);
        // A new stroke per item: in "shift+tab,space" the shift holds for tab alone.
        KeyStroke key;
        if (!ParseKeyStroke(text.substr(at, comma == std::wstring::npos ? std::wstring::npos : comma - at), key))
            return false;
        parsed.push_back(key);
        if (comma == std::wstring::npos)
            break;
        at = comma + 1;
    }
    keys.insert(keys.end(), parsed.begin(), parsed.end());
    return true;
}

// On failure `args` keeps whatever was stored before the bad argument.
bool ParseArgs(const std::vector<std::wstring>& argv, PreviewArgs& args, std::wstring& error)
{
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::wstring& arg = argv[i];
        if (arg.size() < 2 || arg.compare(0, 2, L"--") != 0) {
            if (!args.layout.empty()) {
                error = L"more than one layout document: " + arg;
                return false;
            }
            args.layout = arg;
            continue;
        }
        if (arg == L"--a11y") {
            args.a11y = true;
            continue;
        }
        if (arg == L"--check") {
            args.check = true;
            continue;
        }
        // The options from here on take a value, so the next argument is consumed as one even if
        // it begins with two dashes.
        if (i + 1 >= argv.size()) {
            error = arg + L" needs a value";
            return false;
        }
        const std::wstring& value = argv[++i];
        if (arg == L"--skins") {
            args.skins.push_back(value);
        } else if (arg == L"--styles") {
            args.styles.push_back(value);
        } else if (arg == L"--strings") {
            args.strings.push_back(value);
        } else if (arg == L"--images") {
            args.images = value;
        } else if (arg == L"--reference") {
            args.reference = value;
        } else if (arg == L"--schema") {
            args.schema = value;
        } else if (arg == L"--png") {
            args.png = value;
        } else if (arg == L"--events") {
            args.events = value;
        } else if (arg == L"--refuse") {
            if (!ParseCodes(value, args.refuse)) {
                error = L"--refuse wants notification codes such as 5,11, not " + value;
                return false;
            }
        } else if (arg == L"--scale") {
            double scale = 0;
            if (!ParseScale(value, scale)) {
                error = L"--scale wants a number from 1.0 to 4.0, not " + value;
                return false;
            }
            args.scale = scale;
        } else if (arg == L"--hover" || arg == L"--press" || arg == L"--click") {
            InputStep step;
            if (!ParsePoint(value, step.point)) {
                error = arg + L" wants X,Y in client pixels, not " + value;
                return false;
            }
            step.kind = arg == L"--hover"   ? InputStep::Kind::Hover
                        : arg == L"--press" ? InputStep::Kind::Press
                                            : InputStep::Kind::Click;
            args.input.push_back(step);
        } else if (arg == L"--key") {
            std::vector<KeyStroke> keys;
            if (!ParseKeys(value, keys)) {
                error = L"--key wants key names such as tab,shift+tab,space, not " + value;
                return false;
            }
            // One step per key, so "tab,space" adds two steps at this place in the input order.
            for (const KeyStroke& key : keys) {
                InputStep step;
                step.kind = InputStep::Kind::Key;
                step.key = key;
                args.input.push_back(step);
            }
        } else {
            error = L"unknown option " + arg;
            return false;
        }
    }
    // Writing the reference or the schema needs no layout, so this must come before the usage
    // error.
    if (args.layout.empty() && (!args.reference.empty() || !args.schema.empty()))
        return true;
    if (args.layout.empty()) {
        error = L"usage: bkpreview [--skins FILE] [--styles FILE] [--strings FILE] [--images DIR] [--scale S] "
                L"[--png OUT.png] [--events OUT.jsonl] [--refuse CODE,...] [--hover X,Y] [--press X,Y] "
                L"[--click X,Y] [--key KEYS] [--a11y] LAYOUT.xml, or bkpreview --check [--skins FILE] "
                L"[--styles FILE] [--strings FILE] DOCUMENT.xml";
        return false;
    }
    if (!args.input.empty() && args.png.empty()) {
        error = L"--hover, --press, --click and --key only apply to --png";
        return false;
    }
    return true;
}

std::vector<std::wstring> CommandLineArgs()
{
    std::vector<std::wstring> args;
    int count = 0;
    LPWSTR* list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!list)
        return args;
    // Entry 0 is the program name. The strings are copied because LocalFree releases the whole
    // list at once.
    for (int i = 1; i < count; ++i)
        args.emplace_back(list[i]);
    ::LocalFree(list);
    return args;
}

}  // namespace BkPreview
