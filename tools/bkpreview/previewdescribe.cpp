#include "tools/bkpreview/previewdescribe.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

#include "tools/bkpreview/previewcheck.h"
#include "tools/bkpreview/previewevents.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkdialog.h"
#include "ui/elements/tab/bktabctrl.h"
#include "ui/core/bktagtable.h"
#include "ui/host/bkdialogviewcore.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstyle.h"
#include "ui/resources/bkxmlparse.h"

namespace BkPreview {

namespace {

using BkWin::BkAttributeDescription;
using BkWin::BkValueType;

struct TagInfo {
    std::string tag;
    std::string className;
    bool extension = false;   // only containers with a creator build it
    bool container = false;   // holds child elements
    bool everyTag = false;    // its children may use every tag
    std::vector<BkAttributeDescription> rows;
};

std::vector<TagInfo> ElementTags()
{
    std::vector<TagInfo> tags;
    std::set<std::string> seen;
    for (const auto table : {BkWin::BkTagTableId::kBuiltin, BkWin::BkTagTableId::kExtension}) {
        for (const BkWin::BkTagRow& row : BkWin::BkGetTagRows(table)) {
            if (!seen.insert(row.tag).second)
                continue;  // the first row of a tag wins
            // Any non-null creator stands for "created with one".
            BkWin::CBkControlCreator creator;
            std::unique_ptr<BkWin::CBkWindow> element = row.create(row.takesCreator ? &creator : nullptr);
            TagInfo info;
            info.tag = row.tag;
            info.className = BkWin::BkClassName(typeid(*element));
            info.extension = table == BkWin::BkTagTableId::kExtension;
            auto* dialog = dynamic_cast<BkWin::CBkDialog*>(element.get());
            info.container = dialog != nullptr && !BkWin::BkXmlIsInlineMarkupTag(row.tag);
            info.everyTag = dialog && dialog->GetCreator();
            info.rows = ListElementRows(*element);
            tags.push_back(std::move(info));
        }
    }
    return tags;
}

std::string TypeText(const BkWin::BkValueSyntax& syntax)
{
    switch (syntax.type) {
    case BkValueType::kDecimal:
        return "decimal";
    case BkValueType::kHexColor:
        return "hex colour";
    case BkValueType::kHexNumber:
        return "hex number";
    case BkValueType::kFontCode:
        return "font code";
    case BkValueType::kResourceId:
        return "resource id";
    case BkValueType::kAlpha:
        return "decimal 0-255";
    case BkValueType::kText:
        return "text";
    case BkValueType::kUtf8Text:
        return "display text";
    case BkValueType::kAnsiText:
        return "file name";
    case BkValueType::kChoices: {
        std::string text = "one of";
        for (size_t i = 0; i < syntax.choiceCount; ++i)
            text += std::string(i ? ", " : " ") + "`" + syntax.ChoiceText(i) + "`";
        return text;
    }
    case BkValueType::kPosition:
        return "position";
    case BkValueType::kLength:
        return "length, scaled";
    case BkValueType::kFlag:
        return "flag 0/1";
    case BkValueType::kCustom:
        return "read by its own code";
    }
    return "";
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// What the rows do not say of themselves.
std::string Note(const BkAttributeDescription& row)
{
    if (row.inert)
        return "read, does nothing";
    if (row.name == "width" || row.name == "height")
        return row.ownerClass == "CBkWindow" ? "a positive number fixes the size, `full` fills, else content size"
                                             : "";
    if (row.name == "show")
        return "0 starts hidden";
    return "";
}

void AppendRowTable(std::string& out, const std::vector<BkAttributeDescription>& rows)
{
    out += "| attribute | type | default | meaning | note |\n|---|---|---|---|---|\n";
    for (const auto& row : rows) {
        out += "| `" + row.name + "` | " + Escape(TypeText(row.syntax)) + " | " +
               (row.defaultValue.empty() ? std::string() : "`" + Escape(row.defaultValue) + "`") + " | " +
               Escape(row.meaning) + " | " + Note(row) + " |\n";
    }
    out += "\n";
}

// Rows grouped by the class whose table holds them, in listing order.
std::vector<std::pair<std::string, std::vector<BkAttributeDescription>>> ByClass(
    const std::vector<BkAttributeDescription>& rows)
{
    std::vector<std::pair<std::string, std::vector<BkAttributeDescription>>> groups;
    for (const auto& row : rows) {
        auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == row.ownerClass; });
        if (found == groups.end())
            groups.push_back({row.ownerClass, {row}});
        else
            found->second.push_back(row);
    }
    return groups;
}

std::vector<BkAttributeDescription> SkinRows(const char* tag)
{
    std::unique_ptr<BkWin::CBkSkinBase> skin = BkWin::BkSkinTable::CreateSkin(tag);
    BkWin::BkAttributeListing listing;
    skin->SetAttribute(std::string(), std::string(), true);
    std::vector<BkAttributeDescription> rows;
    BkAttributeDescription name;
    name.ownerClass = "skin table";
    name.name = "name";
    name.syntax = BkValueType::kText;
    name.meaning = "the name elements and styles use to pick the skin";
    rows.push_back(name);
    std::set<std::string> seen{"name"};
    for (const auto& row : listing.Rows()) {
        if (seen.insert(row.name).second)
            rows.push_back(row);
    }
    return rows;
}

std::vector<BkAttributeDescription> StyleRows()
{
    BkWin::BkAttributeListing listing;
    BkWin::BkStyle style;
    style.SetAttribute(std::string(), "");
    return listing.Rows();
}

std::vector<BkAttributeDescription> SectionRows()
{
    BkWin::CBkDialog dialog;
    std::vector<BkAttributeDescription> rows = ListElementRows(dialog);
    return rows;
}

// --- schema ---

std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string SchemaType(const BkWin::BkValueSyntax& syntax)
{
    switch (syntax.type) {
    case BkValueType::kDecimal:
    case BkValueType::kLength:
    case BkValueType::kFlag:
        return "bk.decimal";
    case BkValueType::kResourceId:
        return "bk.resourceId";
    case BkValueType::kAlpha:
        return "bk.alpha";
    case BkValueType::kHexColor:
        return "bk.hexColor";
    case BkValueType::kHexNumber:
        return "bk.hexNumber";
    case BkValueType::kFontCode:
        return "bk.fontCode";
    case BkValueType::kPosition:
        return "bk.position";
    default:
        return "xs:string";
    }
}

// The row's meaning, for editors that show it beside the attribute.
std::string SchemaAnnotation(const BkAttributeDescription& row, const std::string& indent)
{
    return indent + "<xs:annotation><xs:documentation>" + XmlEscape(row.meaning) +
           "</xs:documentation></xs:annotation>\n";
}

void AppendSchemaAttributes(std::string& out, const std::vector<BkAttributeDescription>& rows, const char* indent)
{
    for (const auto& row : rows) {
        if (row.syntax.type == BkValueType::kChoices) {
            out += std::string(indent) + "<xs:attribute name=\"" + row.name + "\">\n";
            out += SchemaAnnotation(row, std::string(indent) + "  ");
            out += std::string(indent) + "  <xs:simpleType><xs:restriction base=\"xs:string\">\n";
            for (size_t i = 0; i < row.syntax.choiceCount; ++i)
                out += std::string(indent) + "    <xs:enumeration value=\"" + XmlEscape(row.syntax.ChoiceText(i)) +
                       "\"/>\n";
            out += std::string(indent) + "  </xs:restriction></xs:simpleType>\n";
            out += std::string(indent) + "</xs:attribute>\n";
        } else {
            out += std::string(indent) + "<xs:attribute name=\"" + row.name + "\" type=\"" + SchemaType(row.syntax) +
                   "\">\n" + SchemaAnnotation(row, std::string(indent) + "  ") + std::string(indent) +
                   "</xs:attribute>\n";
        }
    }
}

}  // namespace

std::string DescribeReference()
{
    const std::vector<TagInfo> tags = ElementTags();
    std::string out;
    out += "# Layout reference\n\n";
    out += "Generated by `bkpreview --reference` from the tag tables and attribute rows the framework runs on; "
           "do not edit. `bkpreview --check` checks documents against the same rows, and `bkwin.xsd` is the "
           "schema made from them.\n\n";
    out += "Value types: *decimal* (optional minus and digits), *hex colour* (six hex digits, red first, as "
           "`347AEB`), *hex number* (hex digits, as `8024`), *font code* (hex: bit 0 italic, bit 1 underline, bit 2 "
           "bold, high byte a signed size step over the base font, as `0204`), *resource id* (decimal), *position* "
           "(two or four comma-separated items `[|][-][w][h]NUMBER`), *length, scaled* (a decimal scaled by the "
           "DPI), *flag* (0 off, anything else on), *text*, *display text* (UTF-8, `%strN%` takes string N).\n\n";

    out += "## Layout documents\n\nThe root `<layer>` holds `<header>`, `<body>` and `<footer>`; each is a `dlg` "
           "whose children may use every tag.\n\n### `<layer>`\n\n";
    AppendRowTable(out, BkWin::CBkDialogViewCore::DescribeLayerAttributes());
    out += "### `<header>`, `<body>`, `<footer>`\n\nThe attributes of `dlg`; `height` sizes the header and the "
           "footer.\n\n";

    out += "## Tags\n\n| tag | class | held by | children |\n|---|---|---|---|\n";
    for (const TagInfo& info : tags) {
        out += "| `" + info.tag + "` | " + info.className + " | " +
               (info.extension ? "containers that take every tag" : "any container") + " | " +
               (info.container ? (info.everyTag ? "every tag" : "built-in tags only") : "") + " |\n";
    }
    out += "\nThe list window `listwnd` holds `listitem` children only; the tab control holds `tab` pages (each a "
           "`dlg` of every tag); `scrollwnd` shows its first child; `richtext`, `richtextex` and `richtext2` hold "
           "inline markup.\n\n";

    out += "## Attributes by class\n\nEach tag takes the attributes of its class and of the classes before it "
           "(its bases) and the layout parameters.\n\n";
    std::set<std::string> described;
    std::string chains = "| tag | classes, base first |\n|---|---|\n";
    for (const TagInfo& info : tags) {
        std::string chain;
        for (const auto& group : ByClass(info.rows))
            chain += (chain.empty() ? "" : ", ") + group.first;
        chains += "| `" + info.tag + "` | " + chain + " |\n";
    }
    out += chains + "\n";
    for (const TagInfo& info : tags) {
        for (const auto& group : ByClass(info.rows)) {
            if (!described.insert(group.first).second)
                continue;
            out += "### " + group.first + "\n\n";
            AppendRowTable(out, group.second);
        }
    }

    out += "## Skins documents\n\nThe root `<skins>` holds one element per skin; the tag is its class.\n\n";
    for (const char* tag : BkWin::BkSkinTable::SkinTags()) {
        out += "### `<" + std::string(tag) + ">`\n\n";
        AppendRowTable(out, SkinRows(tag));
    }
    out += "## Styles documents\n\nThe root `<style>` holds `<class>` elements; the first class of a name wins.\n\n"
           "### `<class>`\n\n";
    AppendRowTable(out, StyleRows());
    out += "## Strings documents\n\nThe root `<string>` holds `<s id=\"N\">text</s>`; the first text of an id "
           "wins.\n\n";

    out += "## Notification codes\n\nWhat the host window sends its owner (`WM_NOTIFY`), as `bkpreview --events` "
           "logs it: the code, then the record's fields after its header.\n\n| code | name | fields |\n|---|---|---|\n";
    size_t count = 0;
    const NotifyCodeRow* codes = GetNotifyCodeRows(count);
    for (size_t i = 0; i < count; ++i) {
        std::string fields;
        for (size_t f = 0; f < codes[i].fieldCount; ++f)
            fields += (fields.empty() ? "`" : ", `") + std::string(codes[i].fields[f].name) + "`";
        if (codes[i].longFieldCount) {
            fields += "; item records add ";
            for (size_t f = 0; f < codes[i].longFieldCount; ++f)
                fields += std::string(f ? ", `" : "`") + codes[i].longFields[f].name + "`";
        }
        out += "| " + std::to_string(codes[i].code) + " | `" + codes[i].name + "` | " + fields + " |\n";
    }
    std::set<std::string> names;
    for (const TagInfo& info : tags) {
        for (const auto& row : info.rows)
            names.insert(info.tag + "/" + row.name);
    }
    out += "\n" + std::to_string(tags.size()) + " element tags, " + std::to_string(names.size()) +
           " tag attributes.\n";
    return out;
}

std::string DescribeSchema()
{
    const std::vector<TagInfo> tags = ElementTags();
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out += "<!-- Generated by the layout previewer (option schema) from the tag tables and attribute rows; do not edit. -->\n";
    out += "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n";
    const struct {
        const char* name;
        const char* pattern;
    } kSimple[] = {
        {"bk.decimal", "-?[0-9]+"},
        {"bk.resourceId", "[0-9]+"},
        {"bk.alpha", "[0-9]{1,3}"},
        {"bk.hexColor", "[0-9A-Fa-f]{6}"},
        {"bk.hexNumber", "[0-9A-Fa-f]{1,8}"},
        {"bk.fontCode", "[0-9A-Fa-f]{1,4}"},
        {"bk.position", "\\|?-?w?h?[0-9]+,\\|?-?w?h?[0-9]+(,\\|?-?w?h?[0-9]+,\\|?-?w?h?[0-9]+)?"},
    };
    for (const auto& simple : kSimple) {
        out += "  <xs:simpleType name=\"" + std::string(simple.name) +
               "\"><xs:restriction base=\"xs:string\"><xs:pattern value=\"" + simple.pattern +
               "\"/></xs:restriction></xs:simpleType>\n";
    }
    // Every tag, wherever elements stand; the checker tells which container
    // builds which.
    out += "  <xs:group name=\"bk.elements\">\n    <xs:choice>\n";
    for (const TagInfo& info : tags)
        out += "      <xs:element name=\"" + info.tag + "\" type=\"tag." + info.tag + "\"/>\n";
    out += "      <xs:element name=\"tab\" type=\"tag.tab\"/>\n";
    out += "    </xs:choice>\n  </xs:group>\n";
    for (const TagInfo& info : tags) {
        out += "  <xs:complexType name=\"tag." + info.tag + "\" mixed=\"true\">\n";
        if (BkWin::BkXmlIsInlineMarkupTag(info.tag.c_str()))
            out += "    <xs:sequence><xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
                   "</xs:sequence>\n";
        else
            out += "    <xs:sequence><xs:group ref=\"bk.elements\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
                   "</xs:sequence>\n";
        AppendSchemaAttributes(out, info.rows, "    ");
        out += "  </xs:complexType>\n";
    }
    {
        BkWin::CBkTab tab;
        std::vector<BkAttributeDescription> rows = ListElementRows(tab);
        out += "  <xs:complexType name=\"tag.tab\" mixed=\"true\">\n";
        out += "    <xs:sequence><xs:group ref=\"bk.elements\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
               "</xs:sequence>\n";
        AppendSchemaAttributes(out, rows, "    ");
        out += "  </xs:complexType>\n";
    }
    // Layout documents.
    out += "  <xs:complexType name=\"bk.section\" mixed=\"true\">\n";
    out += "    <xs:sequence><xs:group ref=\"bk.elements\" minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence>\n";
    AppendSchemaAttributes(out, SectionRows(), "    ");
    out += "  </xs:complexType>\n";
    out += "  <xs:element name=\"layer\">\n    <xs:complexType>\n      <xs:all>\n";
    for (const char* section : {"header", "body", "footer"})
        out += "        <xs:element name=\"" + std::string(section) +
               "\" type=\"bk.section\" minOccurs=\"0\"/>\n";
    out += "      </xs:all>\n";
    AppendSchemaAttributes(out, BkWin::CBkDialogViewCore::DescribeLayerAttributes(), "      ");
    out += "    </xs:complexType>\n  </xs:element>\n";
    // Skins documents.
    out += "  <xs:element name=\"skins\">\n    <xs:complexType>\n      <xs:choice minOccurs=\"0\" "
           "maxOccurs=\"unbounded\">\n";
    for (const char* tag : BkWin::BkSkinTable::SkinTags()) {
        out += "        <xs:element name=\"" + std::string(tag) + "\">\n          <xs:complexType>\n";
        AppendSchemaAttributes(out, SkinRows(tag), "            ");
        out += "          </xs:complexType>\n        </xs:element>\n";
    }
    out += "      </xs:choice>\n    </xs:complexType>\n  </xs:element>\n";
    // Styles documents.
    out += "  <xs:element name=\"style\">\n    <xs:complexType>\n      <xs:sequence>\n";
    out += "        <xs:element name=\"class\" minOccurs=\"0\" maxOccurs=\"unbounded\">\n          <xs:complexType>\n";
    AppendSchemaAttributes(out, StyleRows(), "            ");
    out += "          </xs:complexType>\n        </xs:element>\n      </xs:sequence>\n    </xs:complexType>\n"
           "  </xs:element>\n";
    // Strings documents.
    out += "  <xs:element name=\"string\">\n    <xs:complexType>\n      <xs:sequence>\n"
           "        <xs:element name=\"s\" minOccurs=\"0\" maxOccurs=\"unbounded\">\n"
           "          <xs:complexType><xs:simpleContent><xs:extension base=\"xs:string\">\n"
           "            <xs:attribute name=\"id\" type=\"bk.resourceId\" use=\"required\"/>\n"
           "          </xs:extension></xs:simpleContent></xs:complexType>\n        </xs:element>\n"
           "      </xs:sequence>\n    </xs:complexType>\n  </xs:element>\n";
    out += "</xs:schema>\n";
    return out;
}

}  // namespace BkPreview
