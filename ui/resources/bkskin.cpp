/*
 * Turns the children of a `skins` element into skin objects and hands them out by name. Load lets
 * CreateSkin pick the class from the tag, has the new object read its own attributes and stores it
 * in the one map behind Skins. GetSkin prepares a skin at lookup, so no image is fetched while a
 * document is being read. The base class gives the drawing operations empty bodies, so a skin
 * class implements just those it supports.
 */
#include "ui/resources/bkskin.h"

#include <tinyxml.h>

#include <cstring>

#include "ui/resources/bkskincolor.h"
#include "ui/resources/bkskinimage.h"
#include "ui/resources/bkskinjpg.h"
#include "ui/resources/bkskinnormal.h"
#include "ui/resources/bkskinpng.h"

namespace BkWin {

void CBkSkinBase::DrawStretch(HDC, const RECT&, int, bool) {}
void CBkSkinBase::Draw(HDC, const RECT&, int) {}
void CBkSkinBase::DrawToGraphics(Gdiplus::Graphics&, const Gdiplus::Rect&, const Gdiplus::Rect&,
                                 Gdiplus::ImageAttributes*)
{
}
void CBkSkinBase::DrawToPoints(HDC, const POINT[3], const RECT&) {}
void CBkSkinBase::DrawPartAlpha(HDC, const RECT&, const RECT&, BYTE) {}
void CBkSkinBase::DrawPart(HDC, const RECT&, const RECT&) {}
void CBkSkinBase::DrawTiled(HDC, const RECT&) {}
void CBkSkinBase::DrawGray(HDC, const RECT&, const RECT&) {}
void CBkSkinBase::DrawMirrored(HDC, const RECT&) {}
SIZE CBkSkinBase::GetSkinSize()
{
    return SIZE{0, 0};
}
bool CBkSkinBase::IgnoreState()
{
    return false;
}
bool CBkSkinBase::Prepare()
{
    return false;
}
void CBkSkinBase::DrawScaled(HDC, const RECT&, int, bool, BYTE) {}
void CBkSkinBase::DrawNineGrid(HDC, int, const RECT&, int, int, int, int, BYTE) {}

std::unordered_map<std::string, std::unique_ptr<CBkSkinBase>>& BkSkinTable::Skins()
{
    // Skins hold GDI+ images: GDI+ must outlive the table.
    static const bool gdiPlus = BkGdiPlusStartup();
    (void)gdiPlus;
    static std::unordered_map<std::string, std::unique_ptr<CBkSkinBase>> skins;
    return skins;
}

std::unique_ptr<CBkSkinBase> BkSkinTable::CreateSkin(const std::string& tag)
{
    // Compared in this order; the first match creates the skin.
    if (tag == CBkImageSkin::kTagName)
        return std::make_unique<CBkImageSkin>();
    if (tag == CBkSkinImgFrame::kTagName)
        return std::make_unique<CBkSkinImgFrame>();
    if (tag == CBkSkinButton::kTagName)
        return std::make_unique<CBkSkinButton>();
    if (tag == CBkSkinImgHorzExtend::kTagName)
        return std::make_unique<CBkSkinImgHorzExtend>();
    if (tag == CBkSkinGradation::kTagName)
        return std::make_unique<CBkSkinGradation>();
    if (tag == CBkPngSkin::kTagName)
        return std::make_unique<CBkPngSkin>();
    if (tag == CBkJpgSkin::kTagName)
        return std::make_unique<CBkJpgSkin>();
    if (tag == CBkNormalPngSkin::kTagName)
        return std::make_unique<CBkNormalPngSkin>();
    if (tag == CBkNormalJPGSkin::kTagName)
        return std::make_unique<CBkNormalJPGSkin>();
    return nullptr;
}

// The list is kept by hand: a tag added to CreateSkin has to be added here too, at the same place.
std::vector<const char*> BkSkinTable::SkinTags()
{
    return {CBkImageSkin::kTagName,  CBkSkinImgFrame::kTagName,  CBkSkinButton::kTagName,
            CBkSkinImgHorzExtend::kTagName, CBkSkinGradation::kTagName, CBkPngSkin::kTagName,
            CBkJpgSkin::kTagName,    CBkNormalPngSkin::kTagName, CBkNormalJPGSkin::kTagName};
}

bool BkSkinTable::Load(const TiXmlElement* root)
{
    if (!root || std::strcmp(root->Value(), "skins") != 0)
        return false;
    auto& skins = Skins();
    for (const TiXmlElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        const char* name = element->Attribute("name");
        // The first skin of a name wins, across documents too.
        if (!name || skins.count(name))
            continue;
        // The element's tag selects the class and `name` is only the key, so a `button` element
        // named ok becomes a CBkSkinButton stored under ok.
        std::unique_ptr<CBkSkinBase> skin = CreateSkin(element->Value());
        if (!skin)
            continue;
        skin->Load(element);
        skins.emplace(name, std::move(skin));
    }
    // True says that the root was `skins`, even when not one child was added.
    return true;
}

// The table keeps ownership. The pointer survives later Load calls, because the map holds the
// skins through unique_ptr, but not Clear.
CBkSkinBase* BkSkinTable::GetSkin(const std::string& name)
{
    auto& skins = Skins();
    auto found = skins.find(name);
    if (found == skins.end())
        return nullptr;
    // The result is ignored on purpose of the lookup: colour skins keep the base Prepare, which
    // returns false, and are still handed out.
    found->second->Prepare();
    return found->second.get();
}

void BkSkinTable::Clear()
{
    Skins().clear();
}

}  // namespace BkWin
