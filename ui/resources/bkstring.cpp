/*
 * Keeps one process-wide map from numeric id to wide text, filled from XML documents. LoadStrings
 * empties the map and reads the documents in list order, so an id defined twice keeps the text of
 * the earlier one. Get returns pointers into the map, which Clear and every reload invalidate.
 */
#include "ui/resources/bkstring.h"

#include <tinyxml.h>

#include <unordered_map>

#include "base/bkstrconv.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

namespace {

constexpr WORD kStringDocumentId = 60002;

std::unordered_map<UINT, std::wstring>& Table()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static std::unordered_map<UINT, std::wstring> table;
    return table;
}

}  // namespace

void BkString::Clear()
{
    Table().clear();
}

bool BkString::LoadStrings()
{
    Clear();
    BkResBufferList documents;
    if (!BkResLoadXmlList(kStringDocumentId, documents))
        return false;
    // The result is ignored on purpose of the loop: a document that fails to parse adds nothing,
    // and the remaining ones are still read.
    for (const BkResBuffer& text : documents)
        ReadDocument(text);
    return true;
}

const std::wstring* BkString::Get(UINT id)
{
    auto found = Table().find(id);
    return found == Table().end() ? nullptr : &found->second;
}

bool BkString::ReadDocument(const std::string& xml)
{
    TiXmlDocument document;
    const TiXmlElement* root = BkResParseXml(document, xml, "string");
    if (!root)
        return false;
    auto& table = Table();
    for (const TiXmlElement* element = root->FirstChildElement("s"); element;
         element = element->NextSiblingElement("s")) {
        const char* idText = element->Attribute("id");
        if (!idText)
            continue;
        const UINT id = static_cast<UINT>(BkParseDecimal(idText));
        if (table.count(id))
            continue;  // the first definition wins
        const char* text = element->GetText();
        // An element without text is stored as an empty string, so Get can tell a defined but
        // empty entry from an unknown id.
        table.emplace(id, BkUtf8ToWide(text ? text : ""));
    }
    return true;
}

}  // namespace BkWin
