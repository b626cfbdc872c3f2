// Attribute rows: what a table answers for each name, what it stores, and
// when a change asks its owner for a repaint or a relayout.
#include <gtest/gtest.h>

#include "ui/resources/bkattributes.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {
namespace {

struct SampleBase {
    int size = 0;
};

struct Sample : SampleBase {
    int number = 5;
    COLORREF color = kBkColorNotSet;
    WORD font = 0;
    std::wstring title;
    std::string skin;
    DWORD align = 0;
    int scale = 2;
};

const BkAttributeChoice<DWORD> kAligns[] = {{"left", 0}, {"right", 2}};

int ScaledByOwner(Sample& owner, const std::string& value)
{
    return owner.scale * BkReadDecimal(value);
}

const BkAttributeRow<Sample> kRows[] = {
    {"number", &Sample::number, BkReadDecimal, 1, BkInvalidate::kRepaint},
    {"color", &Sample::color, BkReadHexColor, 0, BkInvalidate::kRepaint},
    {"font", &Sample::font, BkReadFontCode, 1},
    {"title", &Sample::title, BkReadUtf8, 1},
    {"skin", &Sample::skin, BkReadText, 0, BkInvalidate::kRelayout},
    {"size", &Sample::size, ScaledByOwner, 0, BkInvalidate::kRelayout},
    {"align", [](Sample& s, const std::string& v, bool) { return BkPickChoice(v, kAligns, s.align); }, 0,
     BkInvalidate::kRelayout},
};

struct Step {
    const char* name;
    const char* value;
    bool loading;
    int result;  // < 0: not taken
    BkInvalidate invalidate;
};

TEST(AttributeRows, ResultsStoredValuesAndInvalidation)
{
    constexpr BkInvalidate kNone = BkInvalidate::kNone;
    constexpr BkInvalidate kRepaint = BkInvalidate::kRepaint;
    constexpr BkInvalidate kRelayout = BkInvalidate::kRelayout;
    // Applied in order to one sample: a change counts only against the value before.
    const Step steps[] = {
        {"number", "7", true, 1, kNone},        // loading never invalidates
        {"number", "7", false, 1, kNone},       // the same value is no change
        {"number", "8x", false, 1, kRepaint},
        {"color", "FF0000", false, 0, kRepaint},
        {"font", "10204", true, 1, kNone},
        {"title", "\xE4\xB8\xAD", true, 1, kNone},
        {"skin", "frame", false, 0, kRelayout},
        {"size", "3", false, 0, kRelayout},     // a member of the base, read through the owner
        {"align", "right", false, 0, kRelayout},
        {"align", "middle", false, -1, kNone},  // rejected: nothing changes
        {"align", "right", false, 0, kRelayout},  // a setter cannot tell: every success counts
        {"Number", "1", false, -1, kNone},      // names are case-sensitive
        {"", "", false, -1, kNone},
    };
    Sample sample;
    for (const Step& step : steps) {
        const BkAttributeOutcome outcome = BkApplyAttributeRow(kRows, sample, step.name, step.value, step.loading);
        if (step.result < 0)
            EXPECT_LT(outcome.result, 0) << step.name << "=" << step.value;
        else
            EXPECT_EQ(outcome.result, step.result) << step.name << "=" << step.value;
        EXPECT_EQ(static_cast<int>(outcome.invalidate), static_cast<int>(step.invalidate))
            << step.name << "=" << step.value;
    }
    EXPECT_EQ(sample.number, 8);
    EXPECT_EQ(sample.color, RGB(0xFF, 0, 0));
    EXPECT_EQ(sample.font, 0x0204);  // a font code keeps its 16 bits
    EXPECT_EQ(sample.title, L"\u4E2D");
    EXPECT_EQ(sample.skin, "frame");
    EXPECT_EQ(sample.size, 6);
    EXPECT_EQ(sample.align, 2u);
}

}  // namespace
}  // namespace BkWin
