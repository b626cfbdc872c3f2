/*
 * Keeps one process-wide table of named styles read from XML. Loading clears the table, puts a
 * default style under the empty name and adds each class by passing its XML attributes to
 * SetAttribute. GetStyle falls back to the default style for an unknown name, so it always has
 * something to return. The references it hands out last until the next Clear, since adding entries
 * to an unordered_map does not move existing ones.
 */
#include "ui/resources/bkstyle.h"

#include <tinyxml.h>

#include <cstring>
#include <unordered_map>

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
    if (!value)
        value = "";
    struct ColorField {
        const char* name;
        // Pointers to members let one loop write whichever field matches, so another colour needs
        // just a row in the table.
        COLORREF BkStyle::*field;
    };
    static const ColorField kColors[] = {
        {"crbg", &BkStyle::crBg},         {"crbghover", &BkStyle::crBgHover},
        {"crbgdisable", &BkStyle::crBgDisable}, {"crbgpush", &BkStyle::crBgPush},
        {"crtext", &BkStyle::crText},     {"crhover", &BkStyle::crHover},
        {"crdisabled", &BkStyle::crDisabled}, {"crpush", &BkStyle::crPush},
        {"crshadow", &BkStyle::crShadow},
    };
    struct IntField {
        const char* name;
        int BkStyle::*field;
    };
    static const IntField kInts[] = {
        {"x-margin", &BkStyle::xMargin},       {"y-margin", &BkStyle::yMargin},
        {"spacing", &BkStyle::spacing},        {"linespacing", &BkStyle::lineSpacing},
        {"shadow", &BkStyle::shadow},          {"gdiplus", &BkStyle::gdiPlus},
        {"bggdiplus", &BkStyle::bgGdiPlus},    {"gditxtrndhit", &BkStyle::gdiTextRenderingHint},
        {"alphatxt", &BkStyle::alphaText},     {"alphabg", &BkStyle::alphaBg},
        {"gdipluscalctxt", &BkStyle::gdiPlusCalcText}, {"yhresizedisable", &BkStyle::yhResizeDisable},
    };
    struct FontField {
        const char* name;
        WORD BkStyle::*field;
    };
    static const FontField kFonts[] = {
        {"font", &BkStyle::font}, {"hoverfont", &BkStyle::hoverFont}, {"pushfont", &BkStyle::pushFont},
    };

    for (const ColorField& c : kColors) {
        if (attribute == c.name) {
            this->*c.field = BkParseHexColor(value);
            return true;
        }
    }
    for (const IntField& i : kInts) {
        if (attribute == i.name) {
            this->*i.field = BkParseDecimal(value);
            return true;
        }
    }
    for (const FontField& f : kFonts) {
        if (attribute == f.name) {
            // The cast keeps the low 16 bits: 0x12345 would be stored as 0x2345.
            this->*f.field = static_cast<WORD>(BkParseHexNumber(value));
            return true;
        }
    }
    if (attribute == "name") {
        name = value;
    } else if (attribute == "skin") {
        skin = value;
    } else if (attribute == "textmode") {
        // Only the one flag is removed and the other bits pass through: 0x10025 becomes 0x25.
        textMode = BkParseHexNumber(value) & ~kModifyStringFlag;
    } else if (attribute == "textmodeex") {
        textModeEx = BkParseHexNumber(value) & ~kModifyStringFlag;
    } else if (attribute == "margin") {
        // Attributes are applied in document order, so `x-margin` after `margin` refines it, while
        // `margin` after `x-margin` overwrites it.
        xMargin = yMargin = BkParseDecimal(value);
    } else if (attribute == "cursor") {
        // Any other cursor name leaves the field as it was, yet the attribute still counts as
        // handled and the result is true.
        if (std::strcmp(value, "hand") == 0)
            cursor = 32649;  // IDC_HAND
        else if (std::strcmp(value, "arrow") == 0)
            cursor = 32512;  // IDC_ARROW
    } else {
        return false;
    }
    return true;
}

}  // namespace BkWin
