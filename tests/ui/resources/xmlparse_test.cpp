// The guard in front of the XML parser: how deep a text nests, and that
// over-deep documents are refused on every road a document takes.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "ui/resources/bkres.h"
#include "ui/resources/bkstring.h"
#include "ui/resources/bkstyle.h"
#include "ui/resources/bkxmlparse.h"

namespace BkWin {
namespace {

// Reserves the full size first, as the largest use here builds a million copies of a ten-character
// tag, about 10 MB.
std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// name becomes the suffix of the generated test name, so it must be unique and hold only letters,
// digits or underscores.
struct DepthCase {
    const char* name;
    const char* text;
    int depth;
};

class XmlNestingDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(XmlNestingDepth, CountsOnlyElementLevels)
{
    // The limit of 100 lies far above the deepest case, 3, so it plays no part in these results.
    EXPECT_EQ(BkXmlNestingDepth(GetParam().text, 100), GetParam().depth) << GetParam().text;
}

// Self-closing tags add no level and siblings don't add up: in "Nested", a, d and e make 3 while c
// counts for nothing. Stray closing tags must not push the count below zero, or the later c and d
// would not reach 2. An unterminated quote swallows the rest of the text, leaving a and b.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlNestingDepth,
    ::testing::Values(DepthCase{"Empty", "", 0}, DepthCase{"Flat", "<a/><b></b><c x=\"1\"/>", 1},
                      DepthCase{"Nested", "<a><b><c/></b><d><e></e></d></a>", 3},
                      DepthCase{"SelfClosingWithAttributes", "<a><b x=\"1\" y='2'/></a>", 1},
                      DepthCase{"Comment", "<a><!-- <b><c><d> --></a>", 1},
                      DepthCase{"CommentWithGreaterThan", "<a><!-- > <b> --><c/></a>", 1},
                      DepthCase{"Cdata", "<a><![CDATA[<b><c>]]></a>", 1},
                      DepthCase{"ProcessingInstruction", "<?xml version=\"1.0\"?><a><?pi <b> ?></a>", 1},
                      DepthCase{"Doctype", "<!DOCTYPE a><a></a>", 1},
                      DepthCase{"AttributeHoldsTags", "<a x=\"<b><c>\" y='>'><d/></a>", 1},
                      DepthCase{"AttributeHoldsSlashBeforeEnd", "<a x=\"/\"><b/></a>", 1},
                      DepthCase{"UnclosedCountsEveryLevel", "<a><b><c>", 3},
                      DepthCase{"StrayClosingTags", "</a></b><c><d></d></c>", 2},
                      DepthCase{"UnterminatedAttribute", "<a><b x=\"<c><d>", 2}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST(XmlParse, RefusesTheFirstLevelBeyondTheLimitWithItsPlace)
{
    TiXmlDocument document;
    BkXmlError error;
    const std::string deepest = Repeat("<a>", kBkMaxXmlDepth) + Repeat("</a>", kBkMaxXmlDepth);
    EXPECT_TRUE(BkXmlParse(document, deepest.c_str(), &error));
    ASSERT_NE(document.RootElement(), nullptr);

    // The r element takes the first level, so the last "<a>" is the first one beyond the limit. It
    // stands on row 2 after two blanks, and each tag is three characters wide: with a limit of 4
    // it would be the fourth, at column 3 + 3 * 3 = 12.
    const std::string deeper = "<r>\n  " + Repeat("<a>", kBkMaxXmlDepth) + Repeat("</a>", kBkMaxXmlDepth) + "</r>";
    EXPECT_FALSE(BkXmlParse(document, deeper.c_str(), &error));
    // The tree from the successful parse above must be gone, so that a caller can't go on with
    // stale content.
    EXPECT_EQ(document.RootElement(), nullptr);
    EXPECT_FALSE(error.desc.empty());
    EXPECT_GT(error.id, 0);
    EXPECT_EQ(error.row, 2);
    EXPECT_EQ(error.column, 3 + 3 * (kBkMaxXmlDepth - 1));

    // A parse error is the parser's own.
    EXPECT_FALSE(BkXmlParse(document, "<a>\n<b></a>", &error));
    EXPECT_EQ(error.desc, document.ErrorDesc());
    EXPECT_EQ(error.row, document.ErrorRow());
}

// Inside the rich text family's elements texts keep their whitespace as
// written; everywhere else the parser trims and drops it as it always has.
TEST(XmlParse, KeepsWhitespaceOnlyInsideInlineMarkup)
{
    TiXmlDocument document;
    BkXmlError error;
    ASSERT_TRUE(BkXmlParse(document,
                           "<dlg>\n  <text> a  b </text>\n"
                           "  <richtext a=\"x  y\">\n    Plain <b>bold</b>\t<i> it </i>\r\n<!-- c  d --></richtext>\n"
                           "  <richtext2><text>one </text> <text> two</text></richtext2>\n"
                           "  <richtextexx> c </richtextexx>\n</dlg>",
                           &error));
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->FirstChildElement("text")->GetText(), "a b");
    const TiXmlElement* rich = root->FirstChildElement("richtext");
    EXPECT_STREQ(rich->Attribute("a"), "x  y");
    std::string texts;
    for (const TiXmlNode* node = rich->FirstChild(); node; node = node->NextSibling()) {
        if (node->ToText())
            texts += "[" + node->ValueStr() + "]";
        else if (node->ToElement())
            texts += "[<" + node->ValueStr() + ">" + node->ToElement()->GetText() + "]";
        else
            texts += "[comment " + node->ValueStr() + "]";
    }
    EXPECT_EQ(texts, "[\n    Plain ][<b>bold][\t][<i> it ][\r\n][comment  c  d ]");
    const TiXmlElement* objects = root->FirstChildElement("richtext2");
    EXPECT_STREQ(objects->FirstChildElement("text")->GetText(), "one ");
    EXPECT_STREQ(objects->FirstChild()->NextSibling()->Value(), " ");
    // A tag that only starts like one of the family is no inline markup.
    EXPECT_STREQ(root->FirstChildElement("richtextexx")->GetText(), "c");

    // Errors are reported where they were written.
    EXPECT_FALSE(BkXmlParse(document, "<dlg>\n<richtext>\n a \n b <b></richtext>\n</dlg>", &error));
    TiXmlDocument plain;
    plain.Parse("<dlg>\n<richtext>\n a \n b <b></richtext>\n</dlg>");
    EXPECT_EQ(error.row, plain.ErrorRow());
    EXPECT_EQ(error.column, plain.ErrorCol());
}

// Every loader of UI documents goes through the guard.
TEST(XmlParse, MillionLevelsFailOnEveryLoader)
{
    // The tags are never closed, so a refusal alone proves little. What counts is that each loader
    // returns at all: TinyXML parses nested elements recursively, and a million levels would
    // exhaust the stack.
    const std::string levels = Repeat("<s id=\"1\">", 1000000);
    TiXmlDocument document;
    EXPECT_EQ(BkResParseXml(document, "<skins>" + levels, "skins"), nullptr);
    EXPECT_FALSE(BkStyle::ReadDocument("<style>" + levels));
    EXPECT_FALSE(BkString::ReadDocument("<string>" + levels));
    EXPECT_TRUE(BkString::ReadDocument("<string><s id=\"77001\">kept</s></string>"));
    ASSERT_NE(BkString::Get(77001), nullptr);
}

}  // namespace
}  // namespace BkWin
