/*
 * Renders a skin once into a private bitmap and then stretches that bitmap into any rectangle
 * asked for. LoadSkin has to succeed before Draw shows anything. It also sets the margins, so a
 * caller's own SetMargins must come after it.
 */
#include "ui/host/bkshadowdrawable.h"

#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkskin.h"

namespace BkWin {

bool BkShadowDrawable::LoadSkin(const std::string& skinName, bool scaled)
{
    // The old image goes first, so a failed load leaves an empty bitmap and Draw does nothing.
    m_bitmap.Destroy();
    m_width = m_height = 0;
    CBkSkinBase* skin = BkSkinTable::GetSkin(skinName);
    if (!skin)
        return false;
    SIZE size = skin->GetSkinSize();
    if (scaled) {
        BkDpiConfig& config = BkDpiConfig::Instance();
        size = {config.ScaleValue(size.cx), config.ScaleValue(size.cy)};
    }
    if (!m_bitmap.Create(size.cx, size.cy))
        return false;
    {
        CBkBitmapDC dc(m_bitmap.GetHandle());
        if (!dc.get()) {
            m_bitmap.Destroy();
            return false;
        }
        const RECT whole = {0, 0, size.cx, size.cy};
        if (scaled)
            skin->DrawScaled(dc.get(), whole, 0, true, 255);
        else
            skin->Draw(dc.get(), whole, 0);
    }
    // A width of 24 gives margins of 12 left and 11 right, a width of 25 gives 12 and 12; either
    // way exactly one column is left to stretch.
    m_width = size.cx;
    m_height = size.cy;
    // The middle row and column stretch; everything around them keeps its size.
    SetMargins(m_width / 2, m_height / 2, m_width - m_width / 2 - 1, m_height - m_height / 2 - 1);
    return true;
}

void BkShadowDrawable::SetMargins(int left, int top, int right, int bottom) noexcept
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

void BkShadowDrawable::Draw(HDC dc, const RECT& dest)
{
    if (m_bitmap.IsEmpty())
        return;
    const RECT source = {0, 0, m_width, m_height};
    m_bitmap.DrawNineGrid(dc, dest, source, m_left, m_top, m_right, m_bottom, 255);
}

}  // namespace BkWin
