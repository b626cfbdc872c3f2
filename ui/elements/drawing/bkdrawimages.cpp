// expendimg, imgex2, rotateimg and rotatescaleimg.
#include <algorithm>

#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/elements/drawing/bkdrawing.h"
#include "ui/resources/bkbitmap.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkskin.h"

namespace BkWin {

// ---------------------------------------------------------------------------
// expendimg

int CBkExpendImg::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    // The margins are stored as written, in image pixels; OnPaintNineGrid scales them for the
    // destination only.
    static const BkAttributeRow<CBkExpendImg> kRows[] = {
        {"skin", &CBkExpendImg::m_skin, BkReadText, 1, BkInvalidate::kRepaint, "skin stretched over the element"},
        {"skinalpha", &CBkExpendImg::m_skinAlpha, BkReadAlpha, 1, BkInvalidate::kRepaint,
         "opacity the skin is drawn with, 0-255"},
        {"margin_left", &CBkExpendImg::m_marginLeft, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "left edge of the skin kept unstretched"},
        {"margin_right", &CBkExpendImg::m_marginRight, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "right edge of the skin kept unstretched"},
        {"margin_top", &CBkExpendImg::m_marginTop, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "top edge of the skin kept unstretched"},
        {"margin_bottom", &CBkExpendImg::m_marginBottom, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "bottom edge of the skin kept unstretched"},
        {"stretch", &CBkExpendImg::m_stretch, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "non-zero: the middle is stretched, else tiled"},
    };
    // Base attributes take precedence: the rows are searched only after a negative result.
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkExpendImg::OnPaintNineGrid(HDC dc)
{
    // The skin is looked up by name at each paint and no pointer to it is kept, so a changed
    // `skin` takes effect at the next repaint.
    CBkSkinBase* skin = BkFindSkin(m_skin);
    const int w = BkRectWidth(m_rect);
    const int h = BkRectHeight(m_rect);
    if (skin == nullptr || w <= 0 || h <= 0)
        return;
    const SIZE skinSize = skin->GetSkinSize();
    // Upper-case W and H are the image's size, lower-case w and h the element's; the pieces below
    // mix both.
    const int W = skinSize.cx;
    const int H = skinSize.cy;
    if (W <= 0 || H <= 0)
        return;

    // The whole image at its own size, alpha kept: png skins draw through
    // GDI+ onto the bitmap's pixels, the others blend onto it.
    CBkBitmap image;
    if (!image.Create(W, H))
        return;
    const RECT whole = {0, 0, W, H};
    if (skin->IsClass("png")) {
        // This view works directly on the pixels of `image`, so it and the graphics must end with
        // this block, before `image` is read as a source.
        Gdiplus::Bitmap view = image.GetGdiPlusView();
        Gdiplus::Graphics graphics(&view);
        skin->DrawToGraphics(graphics, Gdiplus::Rect(0, 0, W, H), Gdiplus::Rect(0, 0, W, H), nullptr);
    } else {
        CBkBitmapDC imageDC(image.GetHandle());
        // Drawn at full opacity here; `skinalpha` is applied once, when the finished picture goes
        // to the screen, and using it here too would fade the skin twice.
        skin->DrawPartAlpha(imageDC.get(), whole, whole, 255);
    }

    // The pieces are assembled off screen, so the nine of them reach the target in a single blend.
    CBkBitmap composed;
    if (!composed.Create(w, h))
        return;
    {
        // The inner block limits the life of this DC: a bitmap can be selected into only one DC at
        // a time, so it has to be released before `composed` is drawn below.
        CBkBitmapDC composedDC(composed.GetHandle());
        const int l = m_marginLeft, r = m_marginRight, t = m_marginTop, b = m_marginBottom;
        // Plain margins measure the source, scaled ones the destination: at a scale of 2, a margin
        // of 10 copies 10 image pixels onto 20.
        const int sl = ScaleValue(l), sr = ScaleValue(r), st = ScaleValue(t), sb = ScaleValue(b);
        // Limits the source to the element's size, so that an element smaller than the image shows
        // part of an edge rather than all of it squeezed together.
        const int cutW = std::min(W, w);
        const int cutH = std::min(H, h);
        // Source and destination as x, y, width, height; Draw cuts the source
        // to the image and draws nothing for an empty one.
        const auto piece = [&](int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
            // Sizes go negative when the margins need more room than there is: an element 15 wide
            // with two scaled margins of 10 leaves -5 for the middle, which is then left out.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
                return;
            image.Draw(composedDC.get(), dx, dy, dw, dh, sx, sy, sw, sh, 255);
        };
        // A corner exists only where both of its margins are set. Corners change size with the UI
        // scale alone, never with the element.
        if (l && t)
            piece(0, 0, l, t, 0, 0, sl, st);
        if (r && t)
            piece(W - r, 0, r, t, w - sr, 0, sr, st);
        if (l && b)
            piece(0, H - b, l, b, 0, h - sb, sl, sb);
        if (r && b)
            piece(W - r, H - b, r, b, w - sr, h - sb, sr, sb);
        // The side edges start below the top margin and run along the height only. With H = 100, h
        // = 60 and margins of 10 at a scale of 1, 40 source rows from row 10 fill 40 rows; the
        // image's remaining edge rows are not used.
        if (l)
            piece(0, t, l, cutH - t - b, 0, st, sl, h - st - sb);
        if (r)
            piece(W - r, t, r, cutH - t - b, w - sr, st, sr, h - st - sb);
        // The top and bottom edges follow the same rule along the width, with their source columns
        // counted from the left margin.
        if (t)
            piece(l, 0, cutW - l - r, t, sl, 0, w - sl - sr, st);
        if (b)
            piece(l, H - b, cutW - l - r, b, sl, h - sb, w - sl - sr, sb);
        // The choice matters only when the element is smaller than the image. For an image 100
        // wide, an element 60 wide and margins of 10 at a scale of 1, `stretch` fits all 80 inner
        // columns into 40, while the other branch takes just the first 40. Otherwise both pass the
        // same source.
        if (m_stretch)
            piece(l, t, W - l - r, H - t - b, sl, st, w - sl - sr, h - st - sb);
        else
            piece(l, t, cutW - l - r, cutH - t - b, sl, st, w - sl - sr, h - st - sb);
    }
    // The one place where `skinalpha` acts, on corners, edges and centre alike.
    composed.Draw(dc, m_rect.left, m_rect.top, w, h, 0, 0, w, h, static_cast<BYTE>(m_skinAlpha));
}

// ---------------------------------------------------------------------------
// imgex2

int CBkImageEx2::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkImageEx2> kRows[] = {
        {"stretch", &CBkImageEx2::m_stretch, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "non-zero: the image is stretched over the element, else drawn at its size"},
        {"topdraw", &CBkImageEx2::m_topDraw, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "first source row of the image that is drawn"},
    };
    // The image attributes of the base class, such as the skin and the frame, are settled first;
    // only names it does not take reach these two rows.
    const int result = CBkImageEx::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkImageEx2::GetRects(SIZE skinSize, RECT& source, RECT& dest) const
{
    const int w = skinSize.cx;
    const int h = skinSize.cy;
    // The skin's width is taken as the width of one frame: with 32 and m_sub = 2 the source covers
    // columns 64 to 96. `topdraw` is held within 0 and the height, and the inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    source = RECT{w * m_sub, std::clamp(m_topDraw, 0, std::max(h, 0)), w * (m_sub + 1), h};
    dest = m_rect;
    // Stretched, everything from `topdraw` down to the frame's bottom is mapped onto the whole
    // element.
    if (m_stretch)
        return;
    // The smaller size on each axis goes to both rectangles, which keeps the drawing at one to
    // one. A 32 by 32 frame with `topdraw` 8 in a 20 by 40 element gives 20 by 24, placed at the
    // element's top left corner.
    const int width = std::min(BkRectWidth(source), BkRectWidth(dest));
    const int height = std::min(BkRectHeight(source), BkRectHeight(dest));
    source.right = source.left + width;
    source.bottom = source.top + height;
    dest.right = dest.left + width;
    dest.bottom = dest.top + height;
}

void CBkImageEx2::OnPaintCut(HDC dc)
{
    CBkSkinBase* skin = BkFindSkin(m_skin);
    if (skin == nullptr)
        return;
    RECT source;
    RECT dest;
    GetRects(skin->GetSkinSize(), source, dest);
    // Reached for instance when `topdraw` is at or past the frame's height, which leaves no source
    // rows.
    if (::IsRectEmpty(&source) || ::IsRectEmpty(&dest))
        return;
    skin->DrawPartAlpha(dc, dest, source, static_cast<BYTE>(m_alpha));
}

LRESULT CBkImageEx2::OnMeasureCut(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    // Only the skin's name goes into the measurement, so `topdraw` and `stretch` do not change the
    // element's size.
    if (GetPosCount() != 4)
        BkApplySkinSize(m_skin, size);
    return 0;
}

// ---------------------------------------------------------------------------
// rotateimg, rotatescaleimg

int RotateImg::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<RotateImg> kRows[] = {
        {"angle", &RotateImg::m_angle, BkReadDecimal, 1, BkInvalidate::kRepaint, "rotation in degrees, clockwise on screen"},
        {"center", &RotateImg::m_center, BkReadDecimal, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "read and stored; does not change the drawing"},
    };
    // `angle` and `center` are tried only after the image element has turned the name down.
    const int result = CBkImageWnd::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

bool RotateImg::DrawTurned(HDC dc, float scale)
{
    CBkSkinBase* skin = BkFindSkin(m_skin);
    // Only png skins draw through a transformed GDI+ graphics.
    if (skin == nullptr || !skin->IsClass("png") || !BkGdiPlusStartup())
        return false;
    const SIZE size = skin->GetSkinSize();
    const int width = BkRectWidth(m_rect);
    const int height = BkRectHeight(m_rect);
    // Without an area on either side there is nothing to map, and the caller is told that nothing
    // was drawn.
    if (size.cx <= 0 || size.cy <= 0 || width <= 0 || height <= 0)
        return false;
    Gdiplus::Graphics graphics(dc);
    // The turned corners reach past the element, where its repaints would
    // never clear them.
    graphics.SetClip(BkGdiPlusRect(m_rect), Gdiplus::CombineModeIntersect);
    // Moves the origin to the element's centre, so that the turn and the scaling happen about it.
    // GDI+ puts each new transform in front of the earlier ones, so points are scaled first, then
    // turned, then moved; this call must therefore stay first.
    graphics.TranslateTransform(static_cast<Gdiplus::REAL>(m_rect.left + width / 2),
                                static_cast<Gdiplus::REAL>(m_rect.top + height / 2));
    // Whole turns dropped first: a float of a huge angle has no degrees left.
    graphics.RotateTransform(static_cast<Gdiplus::REAL>(m_angle % 360));
    // The factor is the same on both axes, so the result does not depend on whether scaling or
    // turning comes first.
    if (scale != 1.0f)
        graphics.ScaleTransform(scale, scale);
    // The image is fitted to the element's size before the turn, in a rectangle centred on the
    // moved origin. Both halves round alike: a width of 101 gives -50 here and +50 in the
    // translation, so at angle 0 the left edge falls exactly on the element's.
    skin->DrawToGraphics(graphics, Gdiplus::Rect(-width / 2, -height / 2, width, height),
                         Gdiplus::Rect(0, 0, size.cx, size.cy), nullptr);
    graphics.ResetTransform();
    return true;
}

LRESULT RotateImg::OnPaintTurned(UINT, WPARAM wParam, LPARAM)
{
    if (m_skin.empty()) {
        SetMsgHandled(false);
        return 0;
    }
    // The result is not used: once a skin is named the message counts as handled, even if
    // DrawTurned had nothing to draw.
    DrawTurned(reinterpret_cast<HDC>(wParam), 1.0f);
    return 0;
}

int RotateScaleImg::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<RotateScaleImg> kRows[] = {
        {"scale", &RotateScaleImg::m_scale, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "uniform scale in percent"},
    };
    // `angle`, `center` and the image attributes are resolved through RotateImg, which leaves just
    // `scale` for this table.
    const int result = RotateImg::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

LRESULT RotateScaleImg::OnPaintTurnedScaled(UINT, WPARAM wParam, LPARAM)
{
    // The same test as in RotateImg, needed again because this handler takes WM_PAINT in its
    // place.
    if (m_skin.empty()) {
        SetMsgHandled(false);
        return 0;
    }
    // Percent becomes a factor: 150 gives 1.5, and the default 100 gives exactly 1.0, for which
    // DrawTurned leaves out the scaling. Above 100 the picture is cropped at the element's edges
    // by the clip there.
    DrawTurned(reinterpret_cast<HDC>(wParam), static_cast<float>(m_scale) / 100.0f);
    return 0;
}

}  // namespace BkWin
