// Process-wide decisions that are made once per process: the DPI settings,
// the scaled-image search, the PNG pool's DPI variants, the png skin at a
// display scale and the font pool's base face and heights. Each case runs the
// probe program from its own temporary program directory. The same program
// runs again in prefixes at 144 DPI and with font values of its own
// (dpi_fonts_variants.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "tests/ui/resources/bkresprocess.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdiscope.h"

namespace BkWin {
namespace {

using test::MonitorDpi;
using test::ProgramDir;
using test::UniqueName;

// Puts the lines under the section header the tests use for their settings. Callers end each line
// with a line break, so that further lines can be appended.
std::string Settings(const std::string& lines)
{
    return "[basesetting]\r\n" + lines;
}

// Converts unit by unit, which is right only for ASCII. The names passed in are ASCII prefixes
// with digits and underscores from UniqueName.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The length test has to come first: the sizes are unsigned, so the subtraction would wrap
    // around for a text shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(DpiConfig, RunsAtTheMonitorDpiOfItsPrefix)
{
    wchar_t expected[8] = {};
    // The call returns 0 when the variable is not set, and then the ordinary 96 DPI is expected. A
    // run in another prefix states its DPI through the variable.
    if (::GetEnvironmentVariableW(L"VIRU_EXPECT_DPI", expected, 8))
        EXPECT_EQ(MonitorDpi(), _wtoi(expected));
    else
        EXPECT_EQ(MonitorDpi(), 96);
}

TEST(DpiConfig, NoSettingsFileGivesTheDefaults)
{
    // The same cases also run at 144 DPI, where the expected scale is 144 / 96 = 1.5. The
    // expectations that depend on the monitor branch on this flag.
    const bool high = MonitorDpi() == 144;
    // The default supportprocess is "palmhost".
    ProgramDir dir(L"palmhost");
    auto out = dir.Run(L"dpi");
    // With scaling off the probe still reports the measured scale, while the element sizes 20, 25
    // and 30 must come back unchanged even at 144 DPI.
    EXPECT_EQ(out["scaling_on"], "0");
    EXPECT_EQ(out["mode"], "2");
    EXPECT_EQ(out["supported"], "1");
    EXPECT_EQ(out["rates"], "1.00|1.20|1.50");
    EXPECT_EQ(out["measured"], std::to_string(MonitorDpi()));
    EXPECT_EQ(out["scale"], high ? "1.50" : "1.00");  // callers decide whether to use it
    EXPECT_EQ(out["scale20"], "20");                  // element sizes unchanged
    EXPECT_EQ(out["scale25"], "25");
    EXPECT_EQ(out["unscale30"], "30");
    EXPECT_EQ(out["probe_window"], "1");
    EXPECT_EQ(out["probe_visible"], "0");
    // With neither settings file present, the reported path is the second location, the one that
    // SettingsFileLocations shows being used when the data directory has no file.
    EXPECT_TRUE(EndsWith(out["config"], "\\ressrc\\chs\\dpisetting.ini")) << out["config"];
}

TEST(DpiConfig, SwitchOnScalesWithTheMeasuredDpi)
{
    const bool high = MonitorDpi() == 144;
    const std::wstring name = UniqueName(L"viru");
    ProgramDir dir(name);
    // The program's name stands between two other entries, so a comparison of the whole value with
    // the name would fail.
    dir.Write(L"data\\dpiconfig.ini", Settings("switch=1\r\nmode=2\r\nsupportprocess=x;" + Narrow(name) + ";y\r\n"));
    auto out = dir.Run(L"dpi");
    EXPECT_EQ(out["scaling_on"], "1");
    EXPECT_EQ(out["measured"], std::to_string(MonitorDpi()));
    EXPECT_EQ(out["scale"], high ? "1.50" : "1.00");
    // At scale 1.5, 20 becomes 20 x 1.5 = 30 and the reverse conversion takes 30 back to 20. The
    // unaware variant below keeps 20 at either DPI.
    EXPECT_EQ(out["scale20"], high ? "30" : "20");
    EXPECT_EQ(out["unscale30"], high ? "20" : "30");
    EXPECT_EQ(out["unaware20"], "20");
    EXPECT_TRUE(EndsWith(out["config"], "\\data\\dpiconfig.ini")) << out["config"];
}

// One debug DPI with its list of rates and the scale expected as the probe prints it, with two
// decimals. The supported flag decides whether supportprocess names the probe or some other
// program.
struct DebugCase {
    int dpi;
    const char* rates;  // null: the default list
    bool supported;
    const char* scale;
};

// GoogleTest finds this overload through the namespace of the parameter type and uses it to
// describe a case. The null check is needed because a null character pointer must not be streamed.
void PrintTo(const DebugCase& c, std::ostream* os)
{
    *os << "debugdpi" << c.dpi << "_rates" << (c.rates ? c.rates : "default") << (c.supported ? "" : "_unsupported");
}

class DpiConfigDebug : public testing::TestWithParam<DebugCase> {};

// The ratio is the debug DPI divided by 96. The cases expect the list to be scanned from its last
// entry to the first, taking the first rate not above the ratio; a result below 1.0, or no match,
// becomes 1.0. With 120 DPI the ratio is 1.25, so the default list passes over 1.5 and settles on
// 1.2.
TEST_P(DpiConfigDebug, SnapsToTheSupportedRates)
{
    const DebugCase c = GetParam();
    const std::wstring name = UniqueName(L"dbg");
    ProgramDir dir(name);
    // There is no switch line here, so that scaling can be on only because of debug=1.
    std::string lines = "debug=1\r\ndebugdpi=" + std::to_string(c.dpi) + "\r\nsupportprocess=" +
                        (c.supported ? Narrow(name) : std::string("someoneelse")) + "\r\n";
    // Leaving the line out, instead of writing an empty value, is what brings the default list
    // into play.
    if (c.rates)
        lines += std::string("supportrate=") + c.rates + "\r\n";
    dir.Write(L"data\\dpiconfig.ini", Settings(lines));
    auto out = dir.Run(L"dpi");
    EXPECT_EQ(out["scaling_on"], "1");  // debug forces scaling on, supported or not
    EXPECT_EQ(out["scale"], c.scale) << c.dpi << " " << (c.rates ? c.rates : "default");
    EXPECT_EQ(out["probe_window"], c.supported ? "1" : "0");
    if (!c.supported) {
        EXPECT_EQ(out["measured"], "96");  // no probe window to measure
    }
}

// Worked examples: 192 DPI gives 2.0, which the default list caps at 1.5. For 144 DPI and
// 1.2|1.5|1.0 the scan meets 1.0 first and stops there, although 1.5 would fit exactly. For 9600
// DPI the ratio is 100, yet the entry 100 is left out, so 2.0 or 1.0 remains. 384 DPI gives
// exactly 4.0, the largest rate still accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, DpiConfigDebug,
    testing::Values(DebugCase{120, nullptr, true, "1.20"}, DebugCase{144, nullptr, true, "1.50"},
                    DebugCase{192, nullptr, true, "1.50"}, DebugCase{96, nullptr, true, "1.00"},
                    DebugCase{192, "1.0|1.5", true, "1.50"},
                    DebugCase{96, "1.5|2.0", true, "1.00"},       // every entry above the ratio
                    DebugCase{120, "1.5|1.0|1.2", true, "1.20"},  // scanned from the last entry
                    DebugCase{144, "1.2|1.5|1.0", true, "1.00"},  // an unsorted list as written
                    DebugCase{144, "0.5", true, "1.00"},          // a match below 1.0
                    DebugCase{192, "1.0||2.0|", true, "2.00"},    // empty pieces skipped
                    DebugCase{144, nullptr, false, "1.00"},       // debug DPI only for a supported process
                    // Rates beyond 4.0, not finite or not positive are left out.
                    DebugCase{9600, "1.0|2.0|-2|0|nan|inf|1e999|100", true, "2.00"},
                    DebugCase{9600, "1.0|100", true, "1.00"}, DebugCase{384, "1.0|4.0", true, "4.00"}));

TEST(DpiConfig, ScaledValuesTruncateTowardZero)
{
    const std::wstring name = UniqueName(L"trunc");
    ProgramDir dir(name);
    // 120 DPI gives the ratio 1.25, which snaps to 1.2. That rate yields both a whole result, 25 x
    // 1.2 = 30, and a fractional one, 13 x 1.2 = 15.6, which must be cut to 15 and not rounded to
    // 16.
    dir.Write(L"data\\dpiconfig.ini", Settings("debug=1\r\ndebugdpi=120\r\nsupportprocess=" + Narrow(name) + "\r\n"));
    auto out = dir.Run(L"dpi");
    EXPECT_EQ(out["scale25"], "30");
    EXPECT_EQ(out["scale13"], "15");  // 15.6
    EXPECT_EQ(out["rates"], "1.00|1.20|1.50");
}

TEST(DpiConfig, ModeDecidesWhetherScalingIsOn)
{
    // Mode 3 keeps scaling off in spite of the switch, and debug overrides that. Mode 1 still
    // needs the switch. The last row has no mode line and relies on the default of 2, which allows
    // scaling.
    struct Case {
        const char* lines;
        const char* scalingOn;
    } cases[] = {{"switch=1\r\nmode=3\r\n", "0"},
                 {"switch=1\r\nmode=3\r\ndebug=1\r\n", "1"},
                 {"switch=1\r\nmode=1\r\n", "1"},
                 {"switch=0\r\nmode=1\r\n", "0"},
                 {"switch=1\r\n", "1"}};
    for (const Case& c : cases) {
        const std::wstring name = UniqueName(L"mode");
        ProgramDir dir(name);
        // The process line is appended directly, so the text of each row has to end with a line
        // break.
        dir.Write(L"data\\dpiconfig.ini", Settings(std::string(c.lines) + "supportprocess=" + Narrow(name) + "\r\n"));
        auto out = dir.Run(L"dpi");
        EXPECT_EQ(out["scaling_on"], c.scalingOn) << c.lines;
        // The DPI is measured in all rows, including those with scaling off, because the process
        // is supported in each of them.
        EXPECT_EQ(out["measured"], std::to_string(MonitorDpi())) << c.lines;
    }
}

// The executable name is looked up inside the setting and not the other way round: "tool" occurs
// in "mytools", while "Tool" differs in case and does not.
TEST(DpiConfig, SupportedProcessIsACaseSensitiveSubstring)
{
    ProgramDir lower(L"tool");
    lower.Write(L"data\\dpiconfig.ini", Settings("switch=1\r\nsupportprocess=mytools\r\n"));
    auto out = lower.Run(L"dpi");
    EXPECT_EQ(out["supported"], "1");
    EXPECT_EQ(out["probe_window"], "1");

    ProgramDir upper(L"Tool");
    upper.Write(L"data\\dpiconfig.ini", Settings("switch=1\r\nsupportprocess=mytools\r\n"));
    out = upper.Run(L"dpi");
    EXPECT_EQ(out["supported"], "0");
    EXPECT_EQ(out["probe_window"], "0");
    // Without a probe window the reported DPI is 96, whatever the monitor has. This must hold in a
    // 144-DPI prefix too.
    EXPECT_EQ(out["measured"], "96");
}

TEST(DpiConfig, SettingsFileLocations)
{
    // Both blocks use the same executable name, which works because each ProgramDir has a
    // directory of its own.
    const std::wstring name = UniqueName(L"where");
    const std::string process = "supportprocess=" + Narrow(name) + "\r\n";
    {
        ProgramDir dir(name);
        dir.Write(L"ressrc\\chs\\dpisetting.ini", Settings("debug=1\r\ndebugdpi=144\r\n" + process));
        auto out = dir.Run(L"dpi");
        EXPECT_EQ(out["scale"], "1.50");
        EXPECT_TRUE(EndsWith(out["config"], "\\ressrc\\chs\\dpisetting.ini"));
    }
    {
        ProgramDir dir(name);
        dir.Write(L"ressrc\\chs\\dpisetting.ini", Settings("debug=1\r\ndebugdpi=144\r\n" + process));
        // The two files carry different debug DPIs, so the scale alone tells which one was read:
        // 144 would give 1.50 and 120 gives 1.20. The file in the data directory wins.
        dir.Write(L"data\\dpiconfig.ini", Settings("debug=1\r\ndebugdpi=120\r\n" + process));
        auto out = dir.Run(L"dpi");
        EXPECT_EQ(out["scale"], "1.20");
        EXPECT_TRUE(EndsWith(out["config"], "\\data\\dpiconfig.ini"));
    }
}

// The file list names the rates for which an image is written, which may differ from the rates in
// the settings. For a search without result the expected rate is printed as 0.00.
struct ScaledCase {
    int dpi;  // 0: no debug DPI (the monitor's own, 96 in this run)
    const char* rates;
    std::vector<const char*> files;  // rates with a file
    const char* found;
    const char* rate;
};

void PrintTo(const ScaledCase& c, std::ostream* os)
{
    *os << "debugdpi" << c.dpi << "_rates" << (c.rates ? c.rates : "default") << "_files";
    for (const char* file : c.files)
        *os << "_" << file;
}

class ScaledPngSearch : public testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledPngSearch, PicksTheFileForTheScaleOrTheNearestRate)
{
    // Taken as a modifiable copy, because the expectation for the monitor's own DPI depends on the
    // prefix the test runs in.
    ScaledCase c = GetParam();
    if (c.dpi == 0 && MonitorDpi() == 144) {
        // The measured scale of a 144-DPI monitor finds its own file.
        c.found = "1";
        c.rate = "1.50";
    }
    const std::wstring name = UniqueName(L"scaled");
    ProgramDir dir(name);
    std::string lines = "switch=1\r\nsupportprocess=" + Narrow(name) + "\r\n";
    // The debug lines are left out for 0, so the scale then comes from the measured DPI. The
    // switch line above keeps scaling on in that case.
    if (c.dpi)
        lines += "debug=1\r\ndebugdpi=" + std::to_string(c.dpi) + "\r\n";
    if (c.rates)
        lines += std::string("supportrate=") + c.rates + "\r\n";
    dir.Write(L"data\\dpiconfig.ini", Settings(lines));
    // All files get the same bytes, borrowed from an embedded image. The size therefore shows that
    // a whole file was loaded, and the rate shows which file it was.
    const std::string bytes = test::ResourceBytes(913);
    for (const char* rate : c.files) {
        const std::wstring r(rate, rate + std::strlen(rate));
        // The layout is rate directory, executable name, then id and rate in the file name. The
        // rate is spelled as in the settings, 1.5 and not 1.50, in both places.
        dir.Write(L"data\\dpiimg\\" + r + L"\\" + name + L"\\901_" + r + L".png", bytes);
    }
    auto out = dir.Run(L"scaledpng 901");
    EXPECT_EQ(out["found"], c.found);
    EXPECT_EQ(out["rate"], c.rate);
    if (std::string(c.found) == "1") {
        EXPECT_EQ(out["size"], std::to_string(bytes.size()));
    }
}

// A file is accepted if its rate is no farther from the scale than 1.0 is. At scale 1.5 a 1.2 file
// is 0.3 away against 0.5 and is used, while a 2.5 file is 1.0 away and is not. At scale 2.0 the
// rates 1.5 and 2.5 are both 0.5 away, and the larger one wins. At 120 DPI the scale is 1.2, so a
// 1.5 file is 0.3 away against 0.2 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledPngSearch,
    testing::Values(ScaledCase{144, nullptr, {"1.5"}, "1", "1.50"},
                    ScaledCase{144, nullptr, {"1.2", "1.5"}, "1", "1.50"},
                    // 0.3 from the scale is not farther than the unscaled image's 0.5.
                    ScaledCase{144, "1.0|1.2|1.5", {"1.2"}, "1", "1.20"},
                    // A tie goes to the larger rate, in either list order.
                    ScaledCase{192, "1.0|1.5|2.0|2.5", {"1.5", "2.5"}, "1", "2.50"},
                    ScaledCase{192, "1.0|2.5|1.5|2.0", {"1.5", "2.5"}, "1", "2.50"},
                    ScaledCase{192, "1.0|1.5|2.0|2.5", {"1.5"}, "1", "1.50"},
                    // 1.0 from the scale is farther than the unscaled image's 0.5.
                    ScaledCase{144, "1.0|1.5|2.5", {"2.5"}, "0", "0.00"},
                    ScaledCase{120, nullptr, {"1.5"}, "0", "0.00"},
                    // Rates of 1.0 and below are never candidates.
                    ScaledCase{144, "0.5|1.0|1.5", {"0.5", "1.0"}, "0", "0.00"},
                    ScaledCase{144, nullptr, {}, "0", "0.00"},
                    // The monitor's own DPI; at scale 1.0 files are never looked for.
                    ScaledCase{0, nullptr, {"1.0", "1.2", "1.5"}, "0", "0.00"}));

TEST(ScaledPng, SecondDirectoryAndEmptyFiles)
{
    const std::wstring name = UniqueName(L"second");
    const std::string lines = "debug=1\r\ndebugdpi=144\r\nsupportprocess=" + Narrow(name) + "\r\n";
    const std::string bytes = test::ResourceBytes(913);
    {
        ProgramDir dir(name);
        dir.Write(L"data\\dpiconfig.ini", Settings(lines));
        // No file is written below data\dpiimg, so that directory does not exist here. The
        // settings file creates data alone.
        dir.Write(L"ressrc\\chs\\dpiimg\\1.5\\" + name + L"\\901_1.5.png", bytes);
        auto out = dir.Run(L"scaledpng 901");
        EXPECT_EQ(out["found"], "1");  // no data\dpiimg directory: the second one is used
        EXPECT_TRUE(EndsWith(dir.Run(L"dpi")["image_dir"], "\\ressrc\\chs\\dpiimg"));
    }
    {
        ProgramDir dir(name);
        dir.Write(L"data\\dpiconfig.ini", Settings(lines));
        // Write creates the directories on the way, so here the first image directory exists and
        // the search reaches a file of zero bytes.
        dir.Write(L"data\\dpiimg\\1.5\\" + name + L"\\901_1.5.png", "");
        auto out = dir.Run(L"scaledpng 901");
        EXPECT_EQ(out["found"], "0");  // an empty file is a failure
    }
}

// The probe looks up the same image twice in one process and changes the variant's file between
// the lookups. Both lookups have to happen in a single Run, since what the pool remembers ends
// with the process.
TEST(DpiPngPool, FoundVariantIsRememberedMissedOneSearchedAgain)
{
    const std::wstring name = UniqueName(L"pool");
    const std::string lines = "debug=1\r\ndebugdpi=144\r\nsupportprocess=" + Narrow(name) + "\r\n";
    const std::wstring relative = L"data\\dpiimg\\1.5\\" + name + L"\\901_1.5.png";
    {
        ProgramDir dir(name);
        dir.Write(L"data\\dpiconfig.ini", Settings(lines));
        dir.Write(relative, test::ResourceBytes(913));
        // The arguments are the image id, the path of the variant and the replacement for it, here
        // none. The paths are quoted because the program directory may contain spaces.
        auto out = dir.Run(L"dpipng 901 \"" + dir.Path() + L"\\" + relative + L"\" none");
        EXPECT_EQ(out["found1"], "1");
        EXPECT_EQ(out["rate1"], "1.50");
        EXPECT_EQ(out["found2"], "1");  // the file is gone: the pool did not look again
        EXPECT_EQ(out["same"], "1");
        EXPECT_EQ(out["rate2"], "1.50");
    }
    {
        ProgramDir dir(name);
        dir.Write(L"data\\dpiconfig.ini", Settings(lines));
        dir.Write(L"source.png", test::ResourceBytes(913));
        // The placeholder makes the variant's directory exist from the start while the image
        // itself is absent. The first lookup thus misses the file, and the probe has a directory
        // to place it in before the second.
        dir.Write(L"data\\dpiimg\\1.5\\" + name + L"\\placeholder", "");
        auto out = dir.Run(L"dpipng 901 \"" + dir.Path() + L"\\" + relative + L"\" \"" + dir.Path() + L"\\source.png\"");
        EXPECT_EQ(out["found1"], "0");
        EXPECT_EQ(out["found2"], "1");  // the miss was not remembered
        EXPECT_EQ(out["rate2"], "1.50");
        // The width belongs to the image copied from source.png, which shows that the second
        // lookup returned the new file.
        EXPECT_EQ(out["width2"], "90");
    }
}

// The colours are 0xRRGGBB values, which the probe prints in decimal. The embedded strip and the
// two variants use different colours, so the colour shows which image was drawn and the side shows
// at what size.
struct PngScaledCase {
    int dpi;
    std::vector<std::pair<const char*, WORD>> variants;  // rate, image id
    const char* side;
    DWORD state1;
    DWORD state5;
};

void PrintTo(const PngScaledCase& c, std::ostream* os)
{
    *os << "debugdpi" << c.dpi << "_variants";
    for (const auto& variant : c.variants)
        *os << "_" << variant.first;
}

class PngSkinScaled : public testing::TestWithParam<PngScaledCase> {};

// The side follows the scale whichever image is used: 20 x 1.5 = 30 at 144 DPI and 20 x 1.2 = 24
// at 120 DPI.
TEST_P(PngSkinScaled, UsesAVariantOnlyForItsOwnScale)
{
    const PngScaledCase c = GetParam();
    const std::wstring name = UniqueName(L"skin");
    ProgramDir dir(name);
    dir.Write(L"data\\dpiconfig.ini",
              Settings("debug=1\r\ndebugdpi=" + std::to_string(c.dpi) + "\r\nsupportprocess=" + Narrow(name) + "\r\n"));
    for (const auto& variant : c.variants) {
        const std::wstring r(variant.first, variant.first + std::strlen(variant.first));
        // The file is named for image 901 but filled with the bytes of another embedded image,
        // which is what makes a variant recognisable by its colours.
        dir.Write(L"data\\dpiimg\\" + r + L"\\" + name + L"\\901_" + r + L".png", test::ResourceBytes(variant.second));
    }
    auto out = dir.Run(L"pngscaled");
    EXPECT_EQ(out["side"], c.side);
    EXPECT_EQ(out["state1"], std::to_string(c.state1));
    EXPECT_EQ(out["state1_edge"], std::to_string(c.state1));  // scaled on its own: no bleeding at the seam
    EXPECT_EQ(out["state5"], std::to_string(c.state5));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PngSkinScaled,
    testing::Values(
        // No variant: the embedded strip, each 20-pixel state scaled to 30 x 30.
        PngScaledCase{144, {}, "30", 0x00FF00, 0x0000FF},
        // A variant drawn for 1.5: used as it is.
        PngScaledCase{144, {{"1.5", 913}}, "30", 0x008000, 0x000080},
        // Only a 1.2 variant at scale 1.5: the embedded strip scaled by 1.5.
        PngScaledCase{144, {{"1.2", 914}}, "30", 0x00FF00, 0x0000FF},
        PngScaledCase{120, {{"1.2", 914}}, "24", 0x008080, 0x800080}));

TEST(PngSkinScaledMargins, MultipliedOnlyWhenTheImageIsScaled)
{
    for (const bool variant : {false, true}) {
        const std::wstring name = UniqueName(L"margins");
        ProgramDir dir(name);
        dir.Write(L"data\\dpiconfig.ini", Settings("debug=1\r\ndebugdpi=144\r\nsupportprocess=" + Narrow(name) + "\r\n"));
        if (variant)
            dir.Write(L"data\\dpiimg\\1.5\\" + name + L"\\901_1.5.png", test::ResourceBytes(913));
        auto out = dir.Run(L"pngmargins");
        // The sample points sit on either side of the borders. In the scaled strip each state is
        // 30 wide, so borders of 30 leave exactly the green state for the middle. In the variant,
        // borders of 20 leave source columns 20 to 70. On a target 120 wide, for example, x = 32
        // maps to 20 + 12 x 50 / 80 = 27.5, still in the first state, and x = 87 maps to about 62,
        // already in the third.
        if (!variant) {
            // Borders of 20 x 1.5 = 30 over the embedded strip scaled by 1.5.
            EXPECT_EQ(out["x10"], std::to_string(0xFF0000));
            EXPECT_EQ(out["x32"], std::to_string(0x00FF00));
            EXPECT_EQ(out["x87"], std::to_string(0x00FF00));
            EXPECT_EQ(out["x110"], std::to_string(0x0000FF));
        } else {
            // The variant as it is, borders of 20: the middle stretches 50 source pixels.
            EXPECT_EQ(out["x10"], std::to_string(0x800000));
            EXPECT_EQ(out["x32"], std::to_string(0x800000));
            EXPECT_EQ(out["x87"], std::to_string(0x000080));
            EXPECT_EQ(out["x110"], std::to_string(0x000080));
        }
    }
}

// The high byte of a font code is a signed step that makes the font taller, and the low bits are
// styles, with 4 for bold. From the base of -12, 0x0204 gives -12 - 2 = -14 in bold, and 0xFE00
// has the step -2 and gives -10.
TEST(FontPool, HeightsAndStylesAtScaleOne)
{
    // The pool is one object for the whole process. This test changes its base font and leaves it
    // with an empty face at -12, which code running later in the same process will see.
    BkFontPool& pool = BkFontPool::Instance();
    auto logFont = [&](WORD code, bool dpi) {
        LOGFONTW lf{};
        ::GetObjectW(pool.GetFont(code, dpi), sizeof(lf), &lf);
        return lf;
    };
    EXPECT_EQ(pool.GetBaseHeight(), -12);
    EXPECT_EQ(logFont(0x0000, false).lfHeight, -12);
    EXPECT_EQ(logFont(0x0100, false).lfHeight, -13);
    EXPECT_EQ(logFont(0xFE00, false).lfHeight, -10);
    const LOGFONTW bold = logFont(0x0204, false);
    EXPECT_EQ(bold.lfHeight, -14);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    const LOGFONTW all = logFont(0x0007, false);
    EXPECT_EQ(all.lfHeight, -12);
    EXPECT_EQ(all.lfWeight, FW_BOLD);
    EXPECT_TRUE(all.lfItalic);
    EXPECT_TRUE(all.lfUnderline);
    EXPECT_EQ(logFont(0x0100, false).lfWeight, FW_NORMAL);
    // The step is the base height minus the font's height: -12 - (-14) = 2, the high byte of the
    // code again.
    EXPECT_EQ(pool.GetHeightStep(pool.GetFont(0x0204, false), false), 2);

    // One handle per key, however often it is asked for.
    HFONT base = pool.GetFont(0, false);
    EXPECT_EQ(pool.GetFont(0, false), base);
    EXPECT_EQ(pool.GetFont(0x0204, false), pool.GetFont(0x0204, false));
    // The DPI flag is part of the key, so the two handles differ even at scale 1.0, where nothing
    // needs scaling.
    EXPECT_NE(pool.GetFont(0x0204, true), pool.GetFont(0x0204, false));  // another key

    // A new base font replaces key 0 only.
    HFONT derived = pool.GetFont(0x0100, false);
    pool.SetBaseFont(L"SimSun", -16);
    EXPECT_NE(pool.GetFont(0, false), base);
    EXPECT_EQ(logFont(0, false).lfHeight, -16);
    // Derived fonts stay cached with the base they were made from. This one keeps its height of
    // -13, while one made from the new base would have -17.
    EXPECT_EQ(pool.GetFont(0x0100, false), derived);
    EXPECT_EQ(std::wstring(logFont(0, false).lfFaceName), L"SimSun");
    EXPECT_EQ(logFont(0, false).lfQuality, ANTIALIASED_QUALITY);
    pool.SetBaseFont(L"Microsoft YaHei", -12);
    EXPECT_TRUE(pool.IsYaHei());
    // The quality depends on the face: ClearType for YaHei, plain antialiasing for SimSun above.
    EXPECT_EQ(logFont(0, false).lfQuality, CLEARTYPE_QUALITY);
    pool.SetBaseFont(L"microsoft yahei", -12);
    EXPECT_FALSE(pool.IsYaHei());  // exact comparison
    pool.SetBaseFont(L"", -12);
    EXPECT_NE(pool.GetFont(0, false), nullptr);  // GDI picks a face

    CBkClientDC screen(nullptr);
    auto gdiplus = pool.CreateGdiPlusFont(screen.get(), pool.GetFont(0x0204, false));
    ASSERT_TRUE(gdiplus);
    EXPECT_TRUE(gdiplus->IsAvailable());
    EXPECT_EQ(pool.CreateGdiPlusFont(screen.get(), nullptr), nullptr);
}

// The scale is applied to the stepped height and then cut toward zero. For 0x0A04 at 120 DPI that
// is -12 - 10 = -22, times 1.2 is -26.4, so -26. Without the DPI flag the height stays at -14 even
// at 144 DPI.
TEST(FontPool, HeightsAtADisplayScale)
{
    struct Case {
        int dpi;
        const char* key;
        const char* expected;  // height, weight, italic, underline (quality follows)
    } cases[] = {{144, "f0204", "-14,700,0,0"}, {144, "f0204_dpi", "-21,700,0,0"}, {144, "base_dpi", "-18,400,0,0"},
                 {120, "f0A04_dpi", "-26,700,0,0"}};
    for (const Case& c : cases) {
        const std::wstring name = UniqueName(L"font");
        ProgramDir dir(name);
        dir.Write(L"data\\dpiconfig.ini", Settings("debug=1\r\ndebugdpi=" + std::to_string(c.dpi) +
                                                   "\r\nsupportprocess=" + Narrow(name) + "\r\n"));
        auto out = dir.Run(L"fonts");
        // Compares just the leading fields. The quality at the end depends on the base face and so
        // on the fonts installed where the test runs.
        EXPECT_EQ(out[c.key].substr(0, std::strlen(c.expected)), c.expected) << c.dpi << " " << c.key;
        EXPECT_EQ(out["distinct"], "1");
        EXPECT_EQ(out["repeat_same"], "1");
        if (c.dpi == 144) {
            EXPECT_EQ(out["step_dpi"], "3");  // trunc(-12 x 1.5) - (-21)
        }
    }
}

// Base faces chosen from the installed-fonts list. These cases write HKLM
// values, so they run only in a prefix of their own.
class FontPoolRegistry : public testing::Test {
protected:
    // GTEST_SKIP returns from SetUp, and GoogleTest then leaves out the test body. Without the
    // variable, no registry value is written.
    void SetUp() override
    {
        wchar_t flag[8] = {};
        if (!::GetEnvironmentVariableW(L"VIRU_PRIVATE_PREFIX", flag, 8))
            GTEST_SKIP() << "writes HKLM: run by dpi_fonts_variants.sh in a prefix of its own";
    }
    static const wchar_t* FontsKey() { return L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"; }
};

TEST_F(FontPoolRegistry, BaseFaceFollowsTheInstalledFonts)
{
    // The face is reported twice: as first chosen from the list, in the spelling of the value
    // found, and after the bootstrap, in the Chinese spelling of string 1 or 2. With no values at
    // all the choice falls on SimSun's Chinese name.
    struct Case {
        std::vector<const wchar_t*> values;
        const char* face;
        const char* yahei;
        const char* afterBootstrap;
        int quality;
    } cases[] = {
        {{L"\u5fae\u8f6f\u96c5\u9ed1 (TrueType)", L"SimSun & NSimSun (TrueType)"}, u8"微软雅黑", "1", u8"微软雅黑",
         CLEARTYPE_QUALITY},
        {{L"Microsoft YaHei (TrueType)"}, "Microsoft YaHei", "1", u8"微软雅黑", CLEARTYPE_QUALITY},
        {{L"Microsoft YaHei & Microsoft YaHei UI (TrueType)"}, "Microsoft YaHei", "1", u8"微软雅黑", CLEARTYPE_QUALITY},
        {{L"Microsoft YaHei (TrueType) & Microsoft YaHei UI (TrueType)"}, "Microsoft YaHei", "1", u8"微软雅黑",
         CLEARTYPE_QUALITY},
        {{L"SimSun & NSimSun (TrueType)"}, "SimSun", "0", u8"宋体", ANTIALIASED_QUALITY},
        {{L"\u5b8b\u4f53 & \u65b0\u5b8b\u4f53 (TrueType)"}, u8"宋体", "0", u8"宋体", ANTIALIASED_QUALITY},
        {{}, u8"宋体", "0", u8"宋体", ANTIALIASED_QUALITY},
    };
    CBkRegKey key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, FontsKey(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                key.put(), nullptr),
              ERROR_SUCCESS);
    for (const Case& c : cases) {
        for (const wchar_t* value : c.values) {
            const wchar_t data[] = L"font.ttc";
            // The byte count includes the terminating zero, as a REG_SZ value should be stored
            // with it.
            ASSERT_EQ(::RegSetValueExW(key.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof(data)),
                      ERROR_SUCCESS);
        }
        // Each row needs a new process, because the base face is chosen once per process and would
        // not follow later changes to the list.
        ProgramDir dir(UniqueName(L"face"));
        auto out = dir.Run(L"fonts");
        // Removes the row's values before the next row writes its own. A YaHei entry left behind
        // would decide the rows that expect SimSun.
        for (const wchar_t* value : c.values)
            ::RegDeleteValueW(key.get(), value);
        EXPECT_EQ(out["face"], c.face);
        EXPECT_EQ(out["yahei"], c.yahei);
        EXPECT_EQ(out["face_after_bootstrap"], c.afterBootstrap);
        EXPECT_EQ(out["base"], "-12,400,0,0," + std::to_string(c.quality)) << c.face;
    }
}

}  // namespace
}  // namespace BkWin
