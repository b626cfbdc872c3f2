#include "ui/resources/bkstyle.h"

#include <tinyxml.h>

#include <cstring>
#include <unordered_map>

#include "ui/resources/bkattributes.h"
#include "ui/resources/bkres.h"

namespace BkWin {

namespace {

constexpr WORD kStyleDocumentId = 60001;
// DT_MODIFYSTRING would let the text drawing write into the element's text.
constexpr UINT kModifyStringFlag = 0x10000;

using StyleTable = std::unordered_map<std::string, BkStyle>;

StyleTable& Table()
{
    static StyleTable table;
    return table;
}

}  // namespace

void BkStyle::Clear()
{
    Table().clear();
    // The default entry is restored at once, so a load that finds no documents still leaves a
    // usable table.
    Table().emplace(std::string(), BkStyle());
}

bool BkStyle::LoadStyles()
{
    Clear();
    BkResBufferList documents;
    if (!BkResLoadXmlList(kStyleDocumentId, documents))
        return false;
    for (const BkResBuffer& text : documents)
        ReadDocument(text);
    return true;
}

// An unknown name is not added to the table. The emplace uses the empty key and returns the entry
// already stored there, creating it just when it is absent.
const BkStyle& BkStyle::GetStyle(const std::string& name)
{
    StyleTable& table = Table();
    auto found = table.find(name);
    if (found != table.end())
        return found->second;
    // The default class exists even when loading never ran.
    return table.emplace(std::string(), BkStyle()).first->second;
}

bool BkStyle::ReadDocument(const std::string& xml)
{
    TiXmlDocument document;
    const TiXmlElement* root = BkResParseXml(document, xml, "style");
    if (!root)
        return false;
    StyleTable& table = Table();
    // This function can run without LoadStyles, so the default entry is ensured here too; emplace
    // leaves an existing one alone. Its presence also makes the duplicate check below reject a
    // class with an empty name.
    table.emplace(std::string(), BkStyle());
    for (const TiXmlElement* element = root->FirstChildElement("class"); element;
         element = element->NextSiblingElement("class")) {
        const char* name = element->Attribute("name");
        // The first definition wins; nothing replaces the default class.
        if (!name || table.count(name))
            continue;
        // The new entry starts with default values, and the loop overwrites only the fields the
        // element names. The `name` attribute passes through the same loop, which is how the style
        // learns its own name; unknown attributes are ignored.
        BkStyle& style = table[name];
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next())
            style.SetAttribute(attribute->Name(), attribute->Value());
    }
    return true;
}

bool BkStyle::SetAttribute(const std::string& attribute, const char* value)
{
    static const BkAttributeChoice<WORD> kCursors[] = {{"hand", 32649}, {"arrow", 32512}};  // IDC_HAND, IDC_ARROW
    using Row = BkAttributeRow<BkStyle>;
    static const Row kRows[] = {
        {"crbg", &BkStyle::crBg, BkReadHexColor, 1, "background colour in the normal state"},
        {"crbghover", &BkStyle::crBgHover, BkReadHexColor, 1, "background colour while hovered"},
        {"crbgdisable", &BkStyle::crBgDisable, BkReadHexColor, 1, "background colour while disabled"},
        {"crbgpush", &BkStyle::crBgPush, BkReadHexColor, 1, "background colour while pressed"},
        {"crtext", &BkStyle::crText, BkReadHexColor, 1, "text colour in the normal state"},
        {"crhover", &BkStyle::crHover, BkReadHexColor, 1, "text colour while hovered"},
        {"crdisabled", &BkStyle::crDisabled, BkReadHexColor, 1, "text colour while disabled"},
        {"crpush", &BkStyle::crPush, BkReadHexColor, 1, "text colour while pressed"},
        {"crshadow", &BkStyle::crShadow, BkReadHexColor, 1, "colour of the text shadow"},
        {"x-margin", &BkStyle::xMargin, BkReadDecimal, 1, "the text rectangle is narrowed by this on the left and right"},
        {"y-margin", &BkStyle::yMargin, BkReadDecimal, 1, "the text rectangle is narrowed by this at top and bottom"},
        {"spacing", &BkStyle::spacing, BkReadDecimal, 1, "horizontal gap after each text run of rich text"},
        {"linespacing", &BkStyle::lineSpacing, BkReadDecimal, 1, "line advance of rich text"},
        {"shadow", &BkStyle::shadow, BkReadDecimal, 1, "non-zero: GDI text is drawn with a shadow in `crshadow`"},
        {"gdiplus", &BkStyle::gdiPlus, BkReadDecimal, 1, "non-zero: the text is drawn through GDI+"},
        {"bggdiplus", &BkStyle::bgGdiPlus, BkReadDecimal, 1, "non-zero: the background colour is filled through GDI+ with `alphabg`"},
        {"gditxtrndhit", &BkStyle::gdiTextRenderingHint, BkReadDecimal, 1,
         "GDI+ text rendering hint used when `gdiplus` is on"},
        {"alphatxt", &BkStyle::alphaText, BkReadDecimal, 1, "opacity of GDI+ text, 0-255 (255 is drawn as 254)"},
        {"alphabg", &BkStyle::alphaBg, BkReadDecimal, 1, "opacity of the GDI+ background fill, 0-255"},
        {"gdipluscalctxt", &BkStyle::gdiPlusCalcText, BkReadDecimal, 1,
         "non-zero: text size is measured through GDI+"},
        {"yhresizedisable", &BkStyle::yhResizeDisable, BkReadDecimal, 1,
         "1 turns off the text rectangle correction for the YaHei face"},
        {"font", &BkStyle::font, BkReadFontCode, 1, "font code of the text in the normal state"},
        {"hoverfont", &BkStyle::hoverFont, BkReadFontCode, 1, "font code of the text while hovered"},
        {"pushfont", &BkStyle::pushFont, BkReadFontCode, 1, "font code of the text while pressed"},
        {"name", &BkStyle::name, BkReadText, 1, "the class name elements give in `class`"},
        {"skin", &BkStyle::skin, BkReadText, 1, "skin painting the background in place of a colour fill"},
        {"textmode",
         [](BkStyle& s, const std::string& v, bool) {
             s.textMode = BkParseHexNumber(v.c_str()) & ~kModifyStringFlag;
             return true;
         },
         1, BkValueType::kHexNumber, "DrawText flags of GDI text: 0x1 centre, 0x4 vertical centre, 0x20 single line, ..."},
        {"textmodeex",
         [](BkStyle& s, const std::string& v, bool) {
             s.textModeEx = BkParseHexNumber(v.c_str()) & ~kModifyStringFlag;
             return true;
         },
         1, BkValueType::kHexNumber, "GDI+ string format flags used when `gdiplus` is on"},
        {"margin",
         [](BkStyle& s, const std::string& v, bool) {
             s.xMargin = s.yMargin = BkParseDecimal(v.c_str());
             return true;
         },
         1, BkValueType::kDecimal, "sets `x-margin` and `y-margin` together"},
        // Another cursor name keeps the one before.
        {"cursor",
         [](BkStyle& s, const std::string& v, bool) {
             BkPickChoice(v, kCursors, s.cursor);
             return true;
         },
         1, BkChoicesOf(kCursors), "cursor over the element: hand or arrow"},
    };
    return BkApplyAttributeRow(kRows, *this, attribute, value ? value : "", true).result >= 0;
}

}  // namespace BkWin
