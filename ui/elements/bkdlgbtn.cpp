// dlgbtn, dlgbtnEx2 and syncstatusbtn.
#include "ui/elements/bkdlgbtn.h"

#include "ui/elements/bkdrawhelpers.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

bool CBkDialogButton::Load(const TiXmlElement* xml)
{
    const bool loaded = CBkDialog::Load(xml);
    // Whatever the layout said: the button, never a child, takes the mouse.
    m_onlyDrawChild = 1;
    return loaded;
}

void CBkDlgBtnEx2::DrawBackground(HDC dc)
{
    const std::string& skinName = GetStyle().skin;
    // An empty skin name falls back to the base background, but a name the table doesn't know
    // draws nothing, because the fallback has returned by then.
    if (skinName.empty()) {
        CBkDialogButton::DrawBackground(dc);
        return;
    }
    // The style's skin in the standard state, ignoring `border` and `correctdrawbg`.
    if (CBkSkinBase* skin = BkSkinTable::GetSkin(skinName))
        skin->DrawScaled(dc, m_rect, GetStateIndex(), BkSkinDpiFlag(*this), 255);
}

DWORD CBkSyncStatusDlgBtn::ModifyState(DWORD add, DWORD remove)
{
    for (const auto& child : m_children)
        child->ModifyState(add, remove);
    return CBkDialogButton::ModifyState(add, remove);
}

}  // namespace BkWin
