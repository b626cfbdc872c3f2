#include <tinyxml.h>

#include <clocale>

#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstring.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

namespace {

constexpr WORD kSkinsDocumentId = 60000;

bool LoadSkins()
{
    BkSkinTable::Clear();
    BkResBufferList documents;
    if (!BkResLoadXmlList(kSkinsDocumentId, documents))
        return false;
    for (const BkResBuffer& text : documents) {
        TiXmlDocument xml;
        if (const TiXmlElement* root = BkResParseXml(xml, text, "skins"))
            BkSkinTable::Load(root);
    }
    return true;
}

// The face the system's message boxes use: the base face of a program that
// ships no strings document (an empty name would let GDI pick any face).
std::wstring SystemMessageFace()
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return metrics.lfMessageFont.lfFaceName;
    return std::wstring();
}

}  // namespace

void BkUiBootstrap()
{
    std::setlocale(LC_ALL, "chs");
    {
        // Exists only while the tables are filled.
        BkWinManager manager(nullptr);

        LoadSkins();
        BkStyle::LoadStyles();
        BkString::LoadStrings();

        BkFontPool& fonts = BkFontPool::Instance();
        const std::wstring* face = BkString::Get(fonts.IsYaHei() ? 1 : 2);
        fonts.SetBaseFont(face && !face->empty() ? *face : SystemMessageFace(), -12);
    }
}

}  // namespace BkWin
