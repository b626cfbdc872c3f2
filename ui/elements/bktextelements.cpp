// skinbtn; text, link and button need nothing beyond CBkWindow.
#include "ui/elements/bkbasic.h"

#include "ui/elements/bkdrawhelpers.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

int CBkSkinBtnWnd::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int result = CBkWindow::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    if (name == "skin") {
        m_skin = value;
        return 1;
    }
    return -1;
}

CBkSkinBase* CBkSkinBtnWnd::GetButtonSkin()
{
    if (!m_skin.empty())
        return BkSkinTable::GetSkin(m_skin);
    const std::string& styleSkin = GetStyle().skin;
    return styleSkin.empty() ? nullptr : BkSkinTable::GetSkin(styleSkin);
}

void CBkSkinBtnWnd::OnPaintSkinButton(HDC dc)
{
    BkDCState saved;
    const RECT textRect = PrepareDC(dc, saved);
    if (CBkSkinBase* skin = GetButtonSkin())
        skin->DrawScaled(dc, m_rect, GetStateIndex(), BkSkinDpiFlag(*this), 255);
    if (!m_text.empty())
        DrawElementText(dc, m_text, textRect, GetTextFormat());
    RestoreDC(dc, saved);
}

LRESULT CBkSkinBtnWnd::OnMeasure(BOOL calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects != FALSE, size);
    if (size == nullptr)
        return 0;
    if (CBkSkinBase* skin = GetButtonSkin()) {
        const SIZE skinSize = skin->GetSkinSize();
        if (skinSize.cx != 0)
            size->cx = ScaleValue(skinSize.cx);
        if (skinSize.cy != 0)
            size->cy = ScaleValue(skinSize.cy);
    }
    return 0;
}

}  // namespace BkWin
