#include "tools/bkpreview/previewargs.h"

#include <shellapi.h>

#include <cwchar>

namespace BkPreview {

namespace {

// "X,Y" with two decimal integers, nothing else.
bool ParsePoint(const std::wstring& text, POINT& point)
{
    wchar_t* end = nullptr;
    const long x = std::wcstol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != L',')
        return false;
    const wchar_t* yText = end + 1;
    const long y = std::wcstol(yText, &end, 10);
    if (end == yText || *end != L'\0')
        return false;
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
    return end != text.c_str() && *end == L'\0' && scale >= 1.0 && scale <= 4.0;
}

// "5,11,12": decimal codes separated by commas.
bool ParseCodes(const std::wstring& text, std::vector<UINT>& codes)
{
    const wchar_t* at = text.c_str();
    for (;;) {
        wchar_t* end = nullptr;
        const unsigned long code = std::wcstoul(at, &end, 10);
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

}  // namespace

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
        } else if (arg == L"--hover" || arg == L"--press") {
            POINT point;
            if (!ParsePoint(value, point)) {
                error = arg + L" wants X,Y in client pixels, not " + value;
                return false;
            }
            (arg == L"--hover" ? args.hover : args.press) = point;
        } else {
            error = L"unknown option " + arg;
            return false;
        }
    }
    if (args.layout.empty() && (!args.reference.empty() || !args.schema.empty()))
        return true;
    if (args.layout.empty()) {
        error = L"usage: bkpreview [--skins FILE] [--styles FILE] [--strings FILE] [--scale S] "
                L"[--png OUT.png] [--events OUT.jsonl] [--refuse CODE,...] [--hover X,Y] [--press X,Y] [--a11y] LAYOUT.xml, or bkpreview --check [--skins FILE] [--styles FILE] [--strings FILE] DOCUMENT.xml";
        return false;
    }
    if ((args.hover || args.press) && args.png.empty()) {
        error = L"--hover and --press only apply to --png";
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
    for (int i = 1; i < count; ++i)
        args.emplace_back(list[i]);
    ::LocalFree(list);
    return args;
}

}  // namespace BkPreview
