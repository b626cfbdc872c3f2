/*
 * Renders a skin once into an off-screen bitmap, which Draw then stretches to any rectangle
 * without going back to the skin. LoadSkin has to succeed before Draw shows anything.
 */
#include "ui/host/bkshadowdrawable.h"

#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkskin.h"

namespace BkWin {

bool BkShadowDrawable::LoadSkin(const std::string& skinName, bool scaled)
{
    // The old image goes first, so after a failed reload Draw paints nothing rather than a stale
    // shadow.
    m_bitmap.Destroy();
    m_size = {0, 0};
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
    m_size = size;
    // The middle row and column stretch; everything around them keeps its size.
    SetMargins(size.cx / 2, size.cy / 2, size.cx - size.cx / 2 - 1, size.cy - size.cy / 2 - 1);
    return true;
}

void BkShadowDrawable::SetMargins(int left, int top, int right, int bottom) noexcept
{
    m_margins = {left, top, right, bottom};
}

void BkShadowDrawable::Draw(HDC dc, const RECT& dest)
{
    if (m_bitmap.IsEmpty())
        return;
    const RECT source = {0, 0, m_size.cx, m_size.cy};
    m_bitmap.DrawNineGrid(dc, dest, source, m_margins.left, m_margins.top, m_margins.right, m_margins.bottom, 255);
}

}  // namespace BkWin
