/*
 * Draws a JPG borrowed from the pool through GDI+, either as a strip of state images at natural
 * size or as left border, middle and right border. The resource id must be set before Prepare,
 * which fetches the image by it; until that succeeds the size is zero and the drawings do nothing.
 * DrawPart and DrawGray copy the caller's rectangles and use neither states nor margins.
 */
#include "ui/resources/bkskinjpg.h"

#include <algorithm>

#include "ui/resources/bkattributes.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkimagepool.h"

namespace BkWin {

namespace {

void DrawImagePart(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int x, int y, int w, int h, int sx,
                   int sy, int sw, int sh, Gdiplus::ImageAttributes* attributes = nullptr)
{
    // The three-part drawing relies on this test: margins of 10 and 10 in a rectangle 15 wide
    // leave a middle of -5, which is skipped.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    graphics.DrawImage(image, Gdiplus::Rect(x, y, w, h), sx, sy, sw, sh, Gdiplus::UnitPixel, attributes);
}

void DrawImagePart(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const RECT& dest, const RECT& source,
                   Gdiplus::ImageAttributes* attributes = nullptr)
{
    DrawImagePart(graphics, image, dest.left, dest.top, BkRectWidth(dest), BkRectHeight(dest), source.left,
                  source.top, BkRectWidth(source), BkRectHeight(source), attributes);
}

}  // namespace

int CBkJpgSkin::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkJpgSkin>;
    static const Row kRows[] = {
        {"src", &CBkJpgSkin::m_src, BkReadResourceId, 0, "resource id of the JPG image"},
        {"subwidth", &CBkJpgSkin::m_subWidth, BkReadDecimal, 0,
         "width of one state image (0: the whole image is one state)"},
        {"left", &CBkJpgSkin::m_left, BkReadDecimal, 0, "x of the used area inside the image"},
        {"top", &CBkJpgSkin::m_top, BkReadDecimal, 0, "y of the used area inside the image"},
        {"margin_left", &CBkJpgSkin::m_marginLeft, BkReadDecimal, 0,
         "fixed left border of the nine-grid"},
        {"margin_right", &CBkJpgSkin::m_marginRight, BkReadDecimal, 0,
         "fixed right border of the nine-grid"},
    };
    const int handled = CBkSkinBase::SetAttribute(name, value, loading);
    return handled >= 0 ? handled : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

bool CBkJpgSkin::Prepare()
{
    if (m_image)
        return true;
    Gdiplus::Image* image = BkJpgPool::Instance().GetJpg(m_src);
    if (!BkIsImageUsable(image))
        return false;
    // m_image is set only to a usable image, so the other methods need no more than a null test.
    // After a failure the next call asks the pool again.
    m_image = image;
    return true;
}

SIZE CBkJpgSkin::GetSkinSize()
{
    if (!m_image)
        return SIZE{0, 0};
    return SIZE{m_subWidth ? m_subWidth : static_cast<int>(m_image->GetWidth()),
                static_cast<int>(m_image->GetHeight())};
}

bool CBkJpgSkin::IgnoreState()
{
    return m_subWidth == 0;
}

void CBkJpgSkin::Draw(HDC dc, const RECT& rect, int state)
{
    DrawScaled(dc, rect, state, false, 255);
}

void CBkJpgSkin::DrawScaled(HDC dc, const RECT& rect, int state, bool, BYTE)
{
    if (!m_image)
        return;
    Gdiplus::Graphics graphics(dc);
    const int g = m_subWidth ? m_subWidth : static_cast<int>(m_image->GetWidth());
    const int h = static_cast<int>(m_image->GetHeight());
    // Only the corner of the rectangle counts for a strip: with a sub-width of 30, state 2 is read
    // from x 60 and drawn 30 wide, unscaled.
    if (m_subWidth) {
        DrawImagePart(graphics, m_image, rect.left, rect.top, g, h, state * m_subWidth, 0, g, h);
        return;
    }
    const int w0 = rect.right - rect.left;
    const int h0 = rect.bottom - rect.top;
    const int ml = m_marginLeft, mr = m_marginRight;
    if (ml)
        DrawImagePart(graphics, m_image, rect.left, rect.top, ml, h0, m_left, m_top, ml, h0);
    // The middle takes no more source than the rectangle needs. With an image 100 wide and margins
    // of 10, a rectangle 300 wide stretches 80 source pixels to 280, while one 60 wide copies 40
    // to 40.
    DrawImagePart(graphics, m_image, rect.left + ml, rect.top, w0 - mr - ml, h0, m_left + ml, m_top,
                  std::min(g, w0) - mr - ml, h0);
    if (mr)
        DrawImagePart(graphics, m_image, rect.right - mr, rect.top, mr, h0, g - mr, m_top, mr, h0);
}

void CBkJpgSkin::DrawPart(HDC dc, const RECT& dest, const RECT& source)
{
    if (!m_image)
        return;
    Gdiplus::Graphics graphics(dc);
    DrawImagePart(graphics, m_image, dest, source);
}

void CBkJpgSkin::DrawGray(HDC dc, const RECT& dest, const RECT& source)
{
    if (!m_image)
        return;
    // Each colour row spreads its weight equally over the three output channels. The weights add
    // up to 1, so white stays white, and pure red 255 becomes about 76 in each channel.
    Gdiplus::ColorMatrix matrix = {{{0.3f, 0.3f, 0.3f, 0, 0},
                                    {0.59f, 0.59f, 0.59f, 0, 0},
                                    {0.11f, 0.11f, 0.11f, 0, 0},
                                    {0, 0, 0, 1, 0},
                                    {0, 0, 0, 0, 1}}};
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix);
    Gdiplus::Graphics graphics(dc);
    DrawImagePart(graphics, m_image, dest, source, &attributes);
}

}  // namespace BkWin
