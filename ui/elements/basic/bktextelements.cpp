// skinbtn; text, link and button need nothing beyond CBkWindow.
#include "ui/elements/basic/bkbasic.h"

#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

int CBkSkinBtnWnd::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkSkinBtnWnd> kRows[] = {
        {"skin", &CBkSkinBtnWnd::m_skin, BkReadText, 1, "skin of the button"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

const std::string& CBkSkinBtnWnd::GetButtonSkinName() const
{
    return m_skin.empty() ? GetStyle().skin : m_skin;
}

void CBkSkinBtnWnd::OnPaintSkinButton(HDC dc)
{
    BkDCState saved;
    const RECT textRect = PrepareDC(dc, saved);
    if (CBkSkinBase* skin = BkFindSkin(GetButtonSkinName()))
        skin->DrawScaled(dc, m_rect, GetStateIndex(), BkSkinDpiFlag(*this), 255);
    if (!m_text.empty())
        DrawElementText(dc, m_text, textRect, GetTextFormat());
    RestoreDC(dc, saved);
}

LRESULT CBkSkinBtnWnd::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    BkApplyScaledSkinSize(GetButtonSkinName(), size, *this);
    return 0;
}

}  // namespace BkWin
