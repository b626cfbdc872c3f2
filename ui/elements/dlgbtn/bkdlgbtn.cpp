// dlgbtn, dlgbtnEx2 and syncstatusbtn.
#include "ui/elements/dlgbtn/bkdlgbtn.h"

#include <algorithm>

#include "ui/core/bksystemcolours.h"
#include "ui/elements/common/bkdrawhelpers.h"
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
    if (BkDrawSystemBackground(*this, dc))
        return;
    const std::string& skinName = GetStyle().skin;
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
    constexpr DWORD kMirrored = kBkStateHover | kBkStatePushed | kBkStateChecked;
    for (const auto& child : m_children) {
        DWORD childAdd = add & kMirrored;
        DWORD childRemove = remove & kMirrored;
        const UINT handle = child->GetHandle();
        auto lent = std::find(m_lentDisabled.begin(), m_lentDisabled.end(), handle);
        if ((add & kBkStateDisabled) && !(child->GetState() & kBkStateDisabled)) {
            childAdd |= kBkStateDisabled;
            if (lent == m_lentDisabled.end())
                lent = m_lentDisabled.insert(lent, handle);
        }
        if ((remove & kBkStateDisabled) && lent != m_lentDisabled.end()) {
            childRemove |= kBkStateDisabled;
            m_lentDisabled.erase(lent);
        }
        child->ModifyState(childAdd, childRemove);
    }
    return CBkDialogButton::ModifyState(add, remove);
}

}  // namespace BkWin
