// A program run by the process-level tests from temporary program directories
// (under chosen names, beside chosen settings files): it prints what the
// process-wide DPI settings, scaled-image search, PNG pool, png skin and font
// pool decided, one "key=value" per line.
#include <windows.h>

#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "base/bkpath.h"
#include "base/bkstrconv.h"
#include "tests/ui/resources/bkresfixture.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkvalue.h"

using namespace BkWin;

namespace {

void Print(const char* key, const std::string& value)
{
    std::printf("%s=%s\n", key, value.c_str());
}
void Print(const char* key, long long value)
{
    std::printf("%s=%lld\n", key, value);
}
// This has its own name because a double overload of Print would make calls with an int or bool
// ambiguous. As it is, those convert to long long, and flags print as 0 or 1.
void PrintRate(const char* key, double value)
{
    std::printf("%s=%.2f\n", key, value);
}

// Prints the process-wide scaling decisions, then the results of scaling and unscaling fixed
// sample values. The odd inputs make rounding visible: at a scale of 1.5, 25 is exactly 37.5 and
// 13 is 19.5, while 20 is a whole 30.
int Dpi()
{
    BkDpiConfig& config = BkDpiConfig::Instance();
    Print("scaling_on", config.IsScalingOn());
    PrintRate("scale", config.GetScale());
    Print("mode", config.GetMode());
    Print("measured", config.GetMeasuredDpi());
    Print("supported", config.IsSupportedProcess());
    std::string rates;
    for (double rate : config.GetRates()) {
        char text[32];
        // The separator goes before every rate but the first, so 1.25 and 1.5 print as "1.25|1.50"
        // and an empty list prints as nothing.
        std::snprintf(text, sizeof(text), "%s%.2f", rates.empty() ? "" : "|", rate);
        rates += text;
    }
    Print("rates", rates);
    Print("scale20", config.ScaleValue(20));
    Print("scale25", config.ScaleValue(25, true));
    Print("scale13", config.ScaleValue(13, true));
    Print("unaware20", config.ScaleValue(20, false));
    Print("unscale30", config.UnscaleValue(30, true));
    // The class name contains the program's base name, so a copy run under another name looks for
    // a different window.
    const std::wstring probeClass = BkGetExeBaseName() + L"_hiddenDpiAwarenessWindow";
    HWND probe = ::FindWindowW(probeClass.c_str(), nullptr);
    DWORD owner = 0;
    if (probe)
        ::GetWindowThreadProcessId(probe, &owner);
    // FindWindowW searches the windows of other processes as well, so a match counts only if this
    // process owns it. Otherwise a second program running under the same name could make the
    // answer true.
    Print("probe_window", probe != nullptr && owner == ::GetCurrentProcessId());
    Print("probe_visible", probe != nullptr && ::IsWindowVisible(probe));
    Print("config", BkWideToUtf8(config.GetConfigPath()));
    Print("image_dir", BkWideToUtf8(config.GetDpiImageDir()));
    return 0;
}

int ScaledPng(WORD id)
{
    BkResBuffer buffer;
    // The rate is printed even when nothing is found, so it needs a defined starting value.
    double rate = 0.0;
    const bool found = BkResLoadScaledPng(id, buffer, rate);
    Print("found", found);
    PrintRate("rate", rate);
    Print("size", static_cast<long long>(buffer.size()));
    return 0;
}

// First lookup; then the file is removed (when found) or put in place (when
// not), and the second lookup shows what the pool remembered.
int DpiPng(WORD id, const wchar_t* path, const wchar_t* source)
{
    // Read found2 against found1. A hit that stays a hit after its file is deleted was served from
    // memory. A miss that stays a miss after the file is copied in was remembered too, while a
    // miss that turns into a hit means the pool searched again.
    BkPngPool& pool = BkPngPool::Instance();
    double rate1 = 0.0;
    Gdiplus::Image* first = pool.GetDpiPng(id, &rate1);
    Print("found1", first != nullptr);
    PrintRate("rate1", rate1);
    if (first)
        ::DeleteFileW(path);
    else
        ::CopyFileW(source, path, FALSE);
    double rate2 = 0.0;
    Gdiplus::Image* second = pool.GetDpiPng(id, &rate2);
    Print("found2", second != nullptr);
    // Two misses both give null, so the first result must be non-null before equal pointers count
    // as the same image.
    Print("same", first != nullptr && first == second);
    PrintRate("rate2", rate2);
    if (second)
        Print("width2", second->GetWidth());
    return 0;
}

// A png strip skin drawn for an element background with the DPI flag.
int PngScaled()
{
    TiXmlDocument document;
    document.Parse(R"(<skins><png name="strip" src="901" subwidth="20"/></skins>)");
    BkSkinTable::Load(document.RootElement());
    CBkSkinBase* skin = BkSkinTable::GetSkin("strip");
    if (!skin)
        return 1;
    const float scale = BkDpiConfig::Instance().GetScale();
    // The side is truncated to whole pixels: a scale of 1.25 gives 25 and 1.5 gives 30. The target
    // holds two such squares side by side.
    const int side = static_cast<int>(20 * scale);
    test::DrawTarget target(side * 2, side);
    skin->DrawScaled(target.dc(), RECT{0, 0, side, side}, 1, true, 255);
    // A 60-pixel strip with a subwidth of 20 has states 0 to 2, so state 5 shows what is drawn for
    // an index past the end.
    skin->DrawScaled(target.dc(), RECT{side, 0, side * 2, side}, 5, true, 255);
    Print("side", side);
    Print("state1", static_cast<long long>(target.Rgb(side / 2, side / 2)));
    // The bottom right corner lies where state 1 borders on state 2 in the strip, so colour
    // bleeding in from the neighbour during scaling would show here, though not at the centre.
    Print("state1_edge", static_cast<long long>(target.Rgb(side - 1, side - 1)));
    Print("state5", static_cast<long long>(target.Rgb(side + side / 2, side / 2)));
    // What the skin holds: the premultiplied copy made for the first draw.
    double rate = 0.0;
    // Asked for only after drawing, so this lookup cannot influence how the skin found its image.
    Print("variant", BkPngPool::Instance().GetDpiPng(901, &rate) != nullptr);
    PrintRate("variant_rate", rate);
    return 0;
}

// A png with fixed side borders drawn for an element background with the DPI
// flag: the borders scale with the image unless a variant is drawn as it is.
int PngMargins()
{
    TiXmlDocument document;
    document.Parse(R"(<skins><png name="bar" src="901" margin_left="20" margin_right="20"/></skins>)");
    BkSkinTable::Load(document.RootElement());
    CBkSkinBase* skin = BkSkinTable::GetSkin("bar");
    if (!skin)
        return 1;
    test::DrawTarget target(120, 30);
    skin->DrawScaled(target.dc(), RECT{0, 0, 120, 30}, 0, true, 255);
    // The outer two probes lie inside the 20-pixel borders at either end, and the inner two tell
    // border widths apart. Borders scaled by 1.5 are 30 wide, which leaves a middle from 30 to 90
    // with 32 and 87 just inside it. Scaled by 2 they are 40 wide, and both probes fall within the
    // borders.
    for (int x : {10, 32, 87, 110}) {
        const std::string key = "x" + std::to_string(x);
        Print(key.c_str(), static_cast<long long>(target.Rgb(x, 15)));
    }
    return 0;
}

void PrintFont(const char* key, WORD code, bool dpi)
{
    BkFontPool& pool = BkFontPool::Instance();
    HFONT font = pool.GetFont(code, dpi);
    // The structure starts zeroed, so a null font prints as all zeros. The values come in the
    // order height, weight, italic, underline, quality.
    LOGFONTW logFont{};
    if (font)
        ::GetObjectW(font, sizeof(logFont), &logFont);
    std::printf("%s=%ld,%ld,%d,%d,%d\n", key, logFont.lfHeight, logFont.lfWeight, logFont.lfItalic,
                logFont.lfUnderline, logFont.lfQuality);
}

int Fonts()
{
    BkFontPool& pool = BkFontPool::Instance();
    Print("face", BkWideToUtf8(pool.GetBaseFace()));
    Print("yahei", pool.IsYaHei());
    PrintFont("base", 0, false);
    PrintFont("base_dpi", 0, true);
    PrintFont("f0204", 0x0204, false);
    PrintFont("f0204_dpi", 0x0204, true);
    PrintFont("f0A04_dpi", 0x0A04, true);
    // Both handles are kept to compare with later lookups. Requiring them to be non-null stops two
    // failed lookups from passing as a match or a difference in the "distinct" line.
    HFONT plain = pool.GetFont(0x0204, false);
    HFONT scaled = pool.GetFont(0x0204, true);
    Print("distinct", plain != nullptr && scaled != nullptr && plain != scaled);
    // Asking again for both variants, in the opposite order, shows that the DPI flag is part of
    // what identifies a pooled font and that neither request replaces the other.
    Print("repeat_same", pool.GetFont(0x0204, true) == scaled && pool.GetFont(0x0204, false) == plain &&
                             pool.GetFont(0, false) == pool.GetFont(0, false));
    Print("step_dpi", pool.GetHeightStep(scaled, true));
    // This must stay after the lines above, which report the pool before bootstrap; the base face
    // is then printed again to show whether it changed.
    BkUiBootstrap();
    Print("face_after_bootstrap", BkWideToUtf8(pool.GetBaseFace()));
    return 0;
}

}  // namespace

// The exit code is 2 for an unknown command or too few arguments, and 1 when a skin could not be
// obtained. A 0 means only that the lines were printed, so a caller has to check the values
// themselves. Resource ids go through _wtoi, which turns text that is not a number into 0.
int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const std::wstring command = argv[1];
    if (command == L"dpi")
        return Dpi();
    if (command == L"scaledpng" && argc >= 3)
        return ScaledPng(static_cast<WORD>(_wtoi(argv[2])));
    if (command == L"dpipng" && argc >= 5)
        return DpiPng(static_cast<WORD>(_wtoi(argv[2])), argv[3], argv[4]);
    if (command == L"pngscaled")
        return PngScaled();
    if (command == L"pngmargins")
        return PngMargins();
    if (command == L"fonts")
        return Fonts();
    return 2;
}
