// The value syntaxes and the style and string documents, read from small
// documents through the same readers the bootstrap uses.
#include <gtest/gtest.h>

#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstring.h"
#include "ui/resources/bkstyle.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {
namespace {

struct ColorCase {
    const char* text;
    COLORREF expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing case as its
// quoted text; without it the struct would show up as raw bytes.
void PrintTo(const ColorCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class HexColor : public testing::TestWithParam<ColorCase> {};

// A COLORREF keeps red in its lowest byte, so the text can't be read as one hex number: "347AEB"
// must give RGB(0x34, 0x7A, 0xEB), which is 0xEB7A34, not 0x347AEB.
TEST_P(HexColor, ReadsPairsRedFirst)
{
    EXPECT_EQ(BkParseHexColor(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, HexColor,
                         testing::Values(ColorCase{"347AEB", RGB(0x34, 0x7A, 0xEB)},
                                         ColorCase{"ffffff", RGB(0xFF, 0xFF, 0xFF)},
                                         ColorCase{"FFFFFF", RGB(0xFF, 0xFF, 0xFF)},
                                         // A bad digit spoils only its own pair.
                                         ColorCase{"12G456", RGB(0x12, 0, 0x56)},
                                         // A pair cut short reads the digit present; missing pairs read 0.
                                         ColorCase{"347", RGB(0x34, 0x07, 0)},
                                         ColorCase{"34", RGB(0x34, 0, 0)},
                                         ColorCase{"", RGB(0, 0, 0)},
                                         // Digits beyond six are not read.
                                         ColorCase{"11223344", RGB(0x11, 0x22, 0x33)}));

struct NumberCase {
    const char* text;
    DWORD expected;
};

// The same hook as for ColorCase; the quotes make the empty text and the leading blank in " 24"
// visible in a failure message.
void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class HexNumber : public testing::TestWithParam<NumberCase> {};

// Unlike the colour reader, one bad character voids the whole text: "24h" gives 0, not 0x24, and a
// leading blank is bad too. A result of 0 therefore doesn't tell a written zero from unreadable
// text. "FFFFFFFF" fills all 32 bits of the DWORD.
TEST_P(HexNumber, WholeTextOrZero)
{
    EXPECT_EQ(BkParseHexNumber(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, HexNumber,
                         testing::Values(NumberCase{"8024", 0x8024}, NumberCase{"0204", 0x0204},
                                         NumberCase{"0a04", 0x0A04}, NumberCase{"24h", 0}, NumberCase{"", 0},
                                         NumberCase{"FFFFFFFF", 0xFFFFFFFF}, NumberCase{" 24", 0}));

// The lenient counterpart of BkParseHexNumber: reading stops at the first character that is no
// digit, so "-12px" keeps its -12, and a text without leading digits gives 0.
TEST(Decimal, ReadsLeadingSignedDigits)
{
    EXPECT_EQ(BkParseDecimal("20"), 20);
    EXPECT_EQ(BkParseDecimal("-12px"), -12);
    EXPECT_EQ(BkParseDecimal("abc"), 0);
    EXPECT_EQ(BkParseDecimal(""), 0);
}

// The class table is static and shared by the whole test program, so it is cleared on both sides
// of each test; otherwise the first-definition-wins rule would let a class from one test block the
// same name in the next.
class StyleDocument : public testing::Test {
protected:
    void SetUp() override { BkStyle::Clear(); }
    void TearDown() override { BkStyle::Clear(); }
    // Adds to the table rather than replacing it, so a test may call it repeatedly. ASSERT_TRUE
    // returns only from this helper: after a failure the calling test still runs on to its own
    // checks.
    static void Read(const char* classes)
    {
        ASSERT_TRUE(BkStyle::ReadDocument(std::string("<style>") + classes + "</style>"));
    }
};

// The record under the empty name exists even right after Clear. Other tests lean on these values
// to tell an attribute that was set from one that was left alone.
TEST_F(StyleDocument, DefaultRecordValues)
{
    const BkStyle& style = BkStyle::GetStyle("");
    EXPECT_EQ(style.crBg, kBkColorNotSet);
    EXPECT_EQ(style.crBgHover, kBkColorNotSet);
    EXPECT_EQ(style.crBgDisable, kBkColorNotSet);
    EXPECT_EQ(style.crBgPush, kBkColorNotSet);
    EXPECT_EQ(style.crText, kBkColorNotSet);
    EXPECT_EQ(style.crHover, kBkColorNotSet);
    EXPECT_EQ(style.crPush, kBkColorNotSet);
    EXPECT_EQ(style.crDisabled, RGB(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(style.textMode, 0x28u);
    EXPECT_EQ(style.font, 0);
    EXPECT_EQ(style.lineSpacing, 20);
    EXPECT_EQ(style.cursor, 32512);
    EXPECT_EQ(style.crShadow, RGB(1, 1, 1));
    EXPECT_EQ(style.alphaBg, 255);
    EXPECT_EQ(style.alphaText, 254);
    EXPECT_TRUE(style.skin.empty());
    // Unknown names give the very same default record.
    EXPECT_EQ(&BkStyle::GetStyle("no_such_class"), &style);
}

// Attributes differ in number base: textmode, font and the colours are hex, while margins, line
// spacing and alpha are signed decimal. So textmode "8024" is 0x8024, but alphabg "128" is plain
// 128.
TEST_F(StyleDocument, ClassAttributes)
{
    Read(R"(<class name="text_item" textmode="8024" font="0200" crtext="111317" skin="bg" x-margin="3"
                   linespacing="-2" alphabg="128" gdiplus="1" crbghover="E3EBF4"/>)");
    const BkStyle& style = BkStyle::GetStyle("text_item");
    EXPECT_EQ(style.name, "text_item");
    EXPECT_EQ(style.textMode, 0x8024u);
    EXPECT_EQ(style.font, 0x0200);
    EXPECT_EQ(style.crText, RGB(0x11, 0x13, 0x17));
    EXPECT_EQ(style.crBgHover, RGB(0xE3, 0xEB, 0xF4));
    EXPECT_EQ(style.skin, "bg");
    EXPECT_EQ(style.xMargin, 3);
    EXPECT_EQ(style.lineSpacing, -2);
    EXPECT_EQ(style.alphaBg, 128);
    EXPECT_EQ(style.gdiPlus, 1);
    // Untouched fields keep their defaults.
    EXPECT_EQ(style.crDisabled, RGB(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(style.alphaText, 254);
}

// Bit 0x10000 (DT_MODIFYSTRING) must not reach the stored mode, as it lets DrawText write into the
// caller's text: "10024" is kept as 0x0024. Class b shows that the lower bit 0x1000 survives. In
// class c the unreadable "24h" still counts as set, replacing the default 0x28 with 0.
TEST_F(StyleDocument, TextModeDropsModifyStringBit)
{
    Read(R"(<class name="a" textmode="10024" textmodeex="10001"/><class name="b" textmode="1024"/>
            <class name="c" textmode="24h"/>)");
    EXPECT_EQ(BkStyle::GetStyle("a").textMode, 0x0024u);
    EXPECT_EQ(BkStyle::GetStyle("a").textModeEx, 0x0001u);
    EXPECT_EQ(BkStyle::GetStyle("b").textMode, 0x1024u);
    EXPECT_EQ(BkStyle::GetStyle("c").textMode, 0u);
}

TEST_F(StyleDocument, FirstDefinitionOfANameWins)
{
    Read(R"(<class name="dup" crtext="111111"/><class name="dup" crtext="222222" font="0204"/>)");
    // The second element is ignored entirely, even for attributes the first did not set.
    EXPECT_EQ(BkStyle::GetStyle("dup").crText, RGB(0x11, 0x11, 0x11));
    // 0 is the default font; 0x0204 here would mean that the two elements had been merged.
    EXPECT_EQ(BkStyle::GetStyle("dup").font, 0);
    // Across documents too.
    Read(R"(<class name="dup" crtext="333333"/>)");
    EXPECT_EQ(BkStyle::GetStyle("dup").crText, RGB(0x11, 0x11, 0x11));
}

// margin sets both axes and x-margin only one, each overwriting what came before. m1 goes from (4,
// 4) to (2, 4); m2 has x set to 2 and then ends at (4, 4). Attributes must therefore be applied in
// the order written.
TEST_F(StyleDocument, MarginAppliesInDocumentOrder)
{
    Read(R"(<class name="m1" margin="4" x-margin="2"/><class name="m2" x-margin="2" margin="4"/>)");
    EXPECT_EQ(BkStyle::GetStyle("m1").xMargin, 2);
    EXPECT_EQ(BkStyle::GetStyle("m1").yMargin, 4);
    EXPECT_EQ(BkStyle::GetStyle("m2").xMargin, 4);
    EXPECT_EQ(BkStyle::GetStyle("m2").yMargin, 4);
}

TEST_F(StyleDocument, CursorValues)
{
    Read(R"(<class name="hand" cursor="hand"/><class name="ibeam" cursor="ibeam"/>
            <class name="arrow" cursor="arrow"/>)");
    EXPECT_EQ(BkStyle::GetStyle("hand").cursor, 32649);
    EXPECT_EQ(BkStyle::GetStyle("ibeam").cursor, 32512);
    EXPECT_EQ(BkStyle::GetStyle("arrow").cursor, 32512);
    // An unknown value leaves what an earlier attribute set.
    BkStyle style;
    // The return value tells whether the attribute name is known, not whether the value was
    // usable: "wait" returns true and changes nothing, while the unknown name "colour" returns
    // false.
    EXPECT_TRUE(style.SetAttribute("cursor", "hand"));
    EXPECT_TRUE(style.SetAttribute("cursor", "wait"));
    EXPECT_EQ(style.cursor, 32649);
    // Arrow is also the default, so only a record that holds the hand first can show that "arrow"
    // is recognised and not just ignored.
    EXPECT_TRUE(style.SetAttribute("cursor", "arrow"));
    EXPECT_EQ(style.cursor, 32512);
    EXPECT_FALSE(style.SetAttribute("colour", "123456"));
}

// An explicit "0000" ends up equal to a font never set. Codes are hex and cut to their low 16
// bits, so "1FFFF" becomes 0xFFFF.
TEST_F(StyleDocument, FontCodeZeroMeansNoFont)
{
    Read(R"(<class name="f" font="0000" hoverfont="0204" pushfont="1FFFF"/>)");
    EXPECT_EQ(BkStyle::GetStyle("f").font, 0);
    EXPECT_EQ(BkStyle::GetStyle("f").hoverFont, 0x0204);
    EXPECT_EQ(BkStyle::GetStyle("f").pushFont, 0xFFFF);  // kept in 16 bits
}

// Unusable elements are passed over without failing the document, as Read asserts success here. A
// wrong root, a broken structure or an empty text fails it as a whole, and then even the readable
// start of class y leaves no entry.
TEST_F(StyleDocument, SkippedElementsAndDocuments)
{
    // No name, another tag, an unnamed default: nothing replaces the default class.
    Read(R"(<class crtext="123456"/><item name="other" crtext="123456"/><class name="" crtext="654321"/>)");
    EXPECT_EQ(BkStyle::GetStyle("").crText, kBkColorNotSet);
    EXPECT_EQ(&BkStyle::GetStyle("other"), &BkStyle::GetStyle(""));
    EXPECT_FALSE(BkStyle::ReadDocument(R"(<styles><class name="x" crtext="123456"/></styles>)"));
    EXPECT_FALSE(BkStyle::ReadDocument(R"(<style><class name="y" crtext="123456"></style>)"));
    EXPECT_FALSE(BkStyle::ReadDocument(""));
    EXPECT_EQ(&BkStyle::GetStyle("x"), &BkStyle::GetStyle(""));
    EXPECT_EQ(&BkStyle::GetStyle("y"), &BkStyle::GetStyle(""));
}

// A failed load is not a no-op: the earlier classes are dropped although nothing replaces them,
// and the lookup of "gone" falls back to the default record.
TEST_F(StyleDocument, LoadWithoutEmbeddedDocumentKeepsOnlyTheDefault)
{
    Read(R"(<class name="gone" crtext="123456"/>)");
    // This test program embeds no style document.
    EXPECT_FALSE(BkStyle::LoadStyles());
    EXPECT_EQ(&BkStyle::GetStyle("gone"), &BkStyle::GetStyle(""));
    EXPECT_EQ(BkStyle::GetStyle("").textMode, 0x28u);
}

// Texts live in one static table as well, so the fixture clears it around each test for the same
// reason as StyleDocument.
class StringDocument : public testing::Test {
protected:
    void SetUp() override { BkString::Clear(); }
    void TearDown() override { BkString::Clear(); }
};

// Get returns null for an unknown id but a pointer to an empty text for a defined, empty one. The
// empty id 7 counts as its first definition, so "late" is ignored. The expected texts are spelled
// as escapes to check the decoding from UTF-8 to wide characters.
TEST_F(StringDocument, TextsByIdFirstWins)
{
    ASSERT_TRUE(BkString::ReadDocument(u8R"(<?xml version="1.0" encoding="utf-8"?>
        <string><s id="1">微软雅黑</s><s id="2">宋体</s><s id="1">Other</s><s id="7"/><s id="7">late</s>
        <s>no id</s><t id="8">not s</t></string>)"));
    ASSERT_NE(BkString::Get(1), nullptr);
    EXPECT_EQ(*BkString::Get(1), L"\u5fae\u8f6f\u96c5\u9ed1");
    EXPECT_EQ(*BkString::Get(2), L"\u5b8b\u4f53");
    ASSERT_NE(BkString::Get(7), nullptr);
    EXPECT_EQ(*BkString::Get(7), L"");
    EXPECT_EQ(BkString::Get(8), nullptr);
    EXPECT_EQ(BkString::Get(3), nullptr);
}

// In the second document the element with id 1 can be read up to the missing end tag, yet it must
// not be stored.
TEST_F(StringDocument, BadDocumentsContributeNothing)
{
    EXPECT_FALSE(BkString::ReadDocument(R"(<strings><s id="1">x</s></strings>)"));
    EXPECT_FALSE(BkString::ReadDocument(R"(<string><s id="1">x</string>)"));
    EXPECT_FALSE(BkString::ReadDocument(""));
    EXPECT_EQ(BkString::Get(1), nullptr);
    EXPECT_FALSE(BkString::LoadStrings());  // no embedded string document here
}

TEST(UiBootstrap, WithoutDocumentsTheTablesKeepTheirDefaultsAndTheFontIsTheSystems)
{
    // This test program embeds no skins, style or string document.
    BkUiBootstrap();
    EXPECT_EQ(BkSkinTable::GetSkin("img_logo"), nullptr);
    EXPECT_EQ(&BkStyle::GetStyle("text_item"), &BkStyle::GetStyle(""));
    EXPECT_EQ(BkString::Get(1), nullptr);
    EXPECT_EQ(BkString::Get(2), nullptr);
    // Without a face string the base face is the system's message font.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    ASSERT_NE(metrics.lfMessageFont.lfFaceName[0], L'\0');
    EXPECT_EQ(BkFontPool::Instance().GetBaseFace(), metrics.lfMessageFont.lfFaceName);
    EXPECT_STREQ(BkFontPool::Instance().GetBaseLogFont().lfFaceName, metrics.lfMessageFont.lfFaceName);
    EXPECT_NE(BkFontPool::Instance().GetFont(0, false), nullptr);
    EXPECT_EQ(BkWinManager::Get(), nullptr);
}

}  // namespace
}  // namespace BkWin
