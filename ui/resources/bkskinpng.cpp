#include "ui/resources/bkskinpng.h"

#include <algorithm>
#include <cstdio>

#include "ui/resources/bkattributes.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkskindraw.h"

namespace BkWin {

namespace {

int Truncate(double value)
{
    return static_cast<int>(value);
}

int ImageWidth(Gdiplus::Image* image)
{
    return image ? static_cast<int>(image->GetWidth()) : 0;
}

int ImageHeight(Gdiplus::Image* image)
{
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

// How many state images a strip `imageWidth` wide holds when cut every `sub`
// pixels: at least one, and one for a single image (`sub` 0).
int StripCount(int imageWidth, int sub)
{
    return sub > 0 ? std::max(1, imageWidth / sub) : 1;
}

// The state reduced to the strip: -1 is the first image.
int ReduceState(int state, int count)
{
    if (state == -1)
        return 0;
    return count > 0 ? static_cast<int>(static_cast<unsigned>(state) % static_cast<unsigned>(count)) : state;
}

// Only the eight GDI+ rotate-flip types exist; anything else is none.
int ReadFlipType(const std::string& value)
{
    const int type = BkReadDecimal(value);
    return type < 0 || type > 7 ? 0 : type;
}

}  // namespace

int CBkPngSkin::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkPngSkin>;
    static const Row kRows[] = {
        {"src", &CBkPngSkin::m_src, BkReadResourceId, 0},
        {"fliptype", &CBkPngSkin::m_flipType, ReadFlipType, 0},
        {"highquality", &CBkPngSkin::m_highQuality, BkReadDecimal, 0},
        {"wantimgwidth", &CBkPngSkin::m_wantImgWidth, BkReadDecimal, 0},
    };
    const int handled = CBkSkinBase::SetAttribute(name, value, loading);
    if (handled >= 0)
        return handled;
    // The strip and nine-grid measures that the normal skins read too.
    if (m_geometry.SetAttribute(name, value))
        return 0;
    return BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

bool CBkPngSkin::Prepare()
{
    if (m_prepared)
        return true;
    Gdiplus::Image* image = BkPngPool::Instance().GetPng(m_src);
    if (!BkIsImageUsable(image))
        return false;  // tried again on the next lookup
    m_image = image;
    double rate = 1.0;
    m_dpiImage = BkPngPool::Instance().GetDpiPng(m_src, &rate);
    m_dpiRate = rate;
    m_prepared = true;
    return true;
}

SIZE CBkPngSkin::GetSkinSize()
{
    if (!m_prepared)
        return SIZE{0, 0};
    return SIZE{m_geometry.subWidth ? m_geometry.subWidth : ImageWidth(m_image), ImageHeight(m_image)};
}

bool CBkPngSkin::IgnoreState()
{
    return m_geometry.subWidth == 0;
}

Gdiplus::Image* CBkPngSkin::TurnedImage()
{
    if (!m_image || FlipType() == 0)
        return m_image;
    if (!m_turned) {
        m_turned.reset(m_image->Clone());
        if (!m_turned || m_turned->RotateFlip(static_cast<Gdiplus::RotateFlipType>(FlipType())) != Gdiplus::Ok) {
            m_turned.reset();
            return m_image;
        }
    }
    return m_turned.get();
}

Gdiplus::Image* CBkPngSkin::MirroredImage()
{
    if (!m_image)
        return nullptr;
    if (!m_mirrored) {
        m_mirrored.reset(m_image->Clone());
        if (!m_mirrored || m_mirrored->RotateFlip(Gdiplus::RotateNoneFlipX) != Gdiplus::Ok) {
            m_mirrored.reset();
            return nullptr;
        }
    }
    return m_mirrored.get();
}

bool CBkPngSkin::MakeCopy()
{
    if (!m_copyMade) {
        m_copy.CreateFromImage(TurnedImage());
        m_copyMade = true;
    }
    return !m_copy.IsEmpty();
}

bool CBkPngSkin::MakeWantedWidthCopy(Gdiplus::Image* image)
{
    if (!m_copyMade) {
        const int imageWidth = ImageWidth(image);
        const float factor = m_wantImgWidth > 0 && imageWidth > 0
                                 ? static_cast<float>(m_wantImgWidth) / static_cast<float>(imageWidth)
                                 : 1.0f;
        m_copy.CreateScaled(image, factor, m_geometry.subWidth);
        m_copyMade = true;
    }
    return !m_copy.IsEmpty();
}

void CBkPngSkin::Draw(HDC dc, const RECT& rect, int state)
{
    if (!m_prepared)
        return;
    Gdiplus::Image* image = TurnedImage();
    if (!MakeCopy())
        return;
    const int imageWidth = ImageWidth(image);
    if (m_geometry.subWidth) {
        const int count = imageWidth / m_geometry.subWidth;
        state = ReduceState(state, count);
        // The copy may have been made scaled by another operation: one state
        // image of it is drawn at the natural size.
        const int u = count > 0 ? m_copy.GetWidth() / count : m_geometry.subWidth;
        BkBlendCell(m_copy, dc, rect.left, rect.top, m_geometry.subWidth, ImageHeight(image), u * state, 0, u,
                    m_copy.GetHeight(), 255);
        return;
    }
    BkDrawPieces(m_copy, dc, rect, m_geometry.PiecesOf(m_copy));
}

void CBkPngSkin::DrawStretch(HDC dc, const RECT& rect, int state, bool fill)
{
    if (!m_prepared)
        return;
    Gdiplus::Image* image = TurnedImage();
    const int imageWidth = ImageWidth(image);
    if (!MakeWantedWidthCopy(image))
        return;
    if (m_geometry.subWidth) {
        const int count = StripCount(imageWidth, m_geometry.subWidth);
        state = ReduceState(state, count);
        const int u = m_copy.GetWidth() / count;
        if (fill)
            BkBlendCell(m_copy, dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        u * state, 0, u, m_copy.GetHeight(), 255);
        else
            BkBlendCell(m_copy, dc, rect.left, rect.top, u, m_copy.GetHeight(), u * state, 0, u,
                        m_copy.GetHeight(), 255);
        return;
    }
    BkPieceLayout layout = m_geometry.PiecesOf(m_copy);
    if (fill) {
        // Only the side pieces and a middle over the rectangle's full height.
        layout.top = 0;
        layout.bottom = 0;
        layout.middleTile = false;
        layout.fullHeight = true;
    }
    BkDrawPieces(m_copy, dc, rect, layout);
}

void CBkPngSkin::DrawScaled(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha)
{
    if (!m_prepared)
        return;
    if (m_highQuality) {
        DrawHighQuality(dc, rect, state, dpi, alpha);
        return;
    }
    const float s = dpi ? BkDpiConfig::Instance().GetScale() : 1.0f;
    CBkStretchModeScope halftone(dc, HALFTONE);

    Gdiplus::Image* image = m_image;
    int sub = m_geometry.subWidth;
    float k = s;
    if (dpi && m_dpiImage && s != 1.0f && static_cast<float>(m_dpiRate) == s) {
        // A variant drawn for exactly this scale is used as it is.
        image = m_dpiImage;
        sub = Truncate(m_geometry.subWidth * m_dpiRate);
        k = 1.0f;
    }
    if (!m_copyMade) {
        m_copy.CreateScaled(image, k, sub);
        m_copyMade = true;
    }
    if (m_copy.IsEmpty())
        return;

    const int count = StripCount(ImageWidth(image), sub);
    state = ReduceState(state, count);
    const int u = m_copy.GetWidth() / count;
    const int j = state * u;
    const int d = m_copy.GetHeight();

    int ml = m_geometry.marginLeft, mr = m_geometry.marginRight;
    int mt = m_geometry.marginTop, mb = m_geometry.marginBottom;
    int x0 = m_geometry.left, y0 = m_geometry.top;
    if (dpi) {
        ml = Truncate(ml * k);
        mr = Truncate(mr * k);
        mt = Truncate(mt * k);
        mb = Truncate(mb * k);
        x0 = Truncate(x0 * k);
        y0 = Truncate(y0 * k);
    }
    const int w0 = rect.right - rect.left;
    const int h0 = rect.bottom - rect.top;
    const int hm = h0 - mb - mt;
    const int wm = w0 - mr - ml;
    const int sm = d - y0 - mb - mt;
    const int sw = u - x0 - mr - ml;

    if (ml) {
        if (mt)
            BkBlendCell(m_copy, dc, rect.left, rect.top, ml, mt, x0 + j, y0, ml, mt, alpha);
        if (mb)
            BkBlendCell(m_copy, dc, rect.left, rect.bottom - mb, ml, mb, x0 + j, d - mb, ml, mb, alpha);
        BkBlendCell(m_copy, dc, rect.left, rect.top + mt, ml, hm, x0 + j, y0 + mt, ml, sm, alpha);
    }
    if (mr) {
        const int n = u * (state + 1) - mr;
        if (mt)
            BkBlendCell(m_copy, dc, rect.right - mr, rect.top, mr, mt, n, y0, mr, mt, alpha);
        if (mb)
            BkBlendCell(m_copy, dc, rect.right - mr, rect.bottom - mb, mr, mb, n, d - mb, mr, mb, alpha);
        BkBlendCell(m_copy, dc, rect.right - mr, rect.top + mt, mr, hm, n, y0 + mt, mr, sm, alpha);
    }
    if (mt)
        BkBlendCell(m_copy, dc, rect.left + ml, rect.top, wm, mt, x0 + j + ml, y0, sw, mt, alpha);
    if (mb)
        BkBlendCell(m_copy, dc, rect.left + ml, rect.bottom - mb, wm, mb, x0 + j + ml, d - mb, sw, mb, alpha);
    BkBlendCell(m_copy, dc, rect.left + ml, rect.top + mt, wm, hm, x0 + j + ml, y0 + mt, sw, sm, alpha);
}

void CBkPngSkin::DrawHighQuality(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha)
{
    if (alpha < 1)
        return;
    const float s = dpi ? BkDpiConfig::Instance().GetScale() : 1.0f;
    Gdiplus::Image* image = m_image;
    double q = 1.0;
    if (dpi && m_dpiImage && s != 1.0f) {
        image = m_dpiImage;
        q = m_dpiRate;
    }
    const int imageWidth = ImageWidth(image);
    const int imageHeight = ImageHeight(image);
    const int sub = Truncate(m_geometry.subWidth * q);
    const int sml = Truncate(m_geometry.marginLeft * q), smr = Truncate(m_geometry.marginRight * q);
    const int smt = Truncate(m_geometry.marginTop * q), smb = Truncate(m_geometry.marginBottom * q);
    const int x0 = Truncate(m_geometry.left * q), y0 = Truncate(m_geometry.top * q);
    const int dml = Truncate(m_geometry.marginLeft * s), dmr = Truncate(m_geometry.marginRight * s);
    const int dmt = Truncate(m_geometry.marginTop * s), dmb = Truncate(m_geometry.marginBottom * s);

    const int frameWidth = sub > 0 ? sub : imageWidth;
    const int count = StripCount(imageWidth, sub);
    state = ReduceState(state, count);

    Gdiplus::Image* source = image;
    Gdiplus::Rect frame(x0, y0, imageWidth - x0, imageHeight - y0);
    if (count > 1) {
        const Gdiplus::Rect cut(x0 + state * frameWidth, y0, frameWidth, imageHeight - y0);
        char key[96];
        std::snprintf(key, sizeof(key), "%lld_%d_%d_%d_%d",
                      static_cast<long long>(reinterpret_cast<INT_PTR>(image)), cut.X, cut.Y, cut.Width,
                      cut.Height);
        std::unique_ptr<Gdiplus::Bitmap>& cutout = m_cutouts[key];
        if (!cutout && cut.Width > 0 && cut.Height > 0) {
            cutout = std::make_unique<Gdiplus::Bitmap>(cut.Width, cut.Height, PixelFormat32bppARGB);
            Gdiplus::Graphics copy(cutout.get());
            copy.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
            copy.DrawImage(image, Gdiplus::Rect(0, 0, cut.Width, cut.Height), cut.X, cut.Y, cut.Width,
                           cut.Height, Gdiplus::UnitPixel);
        }
        if (!cutout)
            return;
        source = cutout.get();
        frame = Gdiplus::Rect(0, 0, cut.Width, cut.Height);
    }

    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    if (alpha < 255) {
        Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0},
                                        {0, 1, 0, 0, 0},
                                        {0, 0, 1, 0, 0},
                                        {0, 0, 0, alpha / 255.0f, 0},
                                        {0, 0, 0, 0, 1}}};
        attributes.SetColorMatrix(&matrix);
    }
    auto cell = [&](int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
        if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
            return;
        graphics.DrawImage(source, Gdiplus::Rect(x, y, w, h), sx, sy, sw, sh, Gdiplus::UnitPixel, &attributes);
    };

    const int w0 = rect.right - rect.left;
    const int h0 = rect.bottom - rect.top;
    const int dstX[3] = {static_cast<int>(rect.left), static_cast<int>(rect.left) + dml,
                         static_cast<int>(rect.right) - dmr};
    const int dstW[3] = {dml, w0 - dml - dmr, dmr};
    const int dstY[3] = {static_cast<int>(rect.top), static_cast<int>(rect.top) + dmt,
                         static_cast<int>(rect.bottom) - dmb};
    const int dstH[3] = {dmt, h0 - dmt - dmb, dmb};
    const int srcX[3] = {frame.X, frame.X + sml, frame.X + frame.Width - smr};
    const int srcW[3] = {sml, frame.Width - sml - smr, smr};
    const int srcY[3] = {frame.Y, frame.Y + smt, frame.Y + frame.Height - smb};
    const int srcH[3] = {smt, frame.Height - smt - smb, smb};
    const bool wide = w0 > dml + dmr;
    const bool high = h0 > dmt + dmb;

    if (wide && high) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                cell(dstX[column], dstY[row], dstW[column], dstH[row], srcX[column], srcY[row], srcW[column],
                     srcH[row]);
    } else if (wide) {
        for (int column = 0; column < 3; ++column)
            cell(dstX[column], rect.top, dstW[column], h0, srcX[column], frame.Y, srcW[column], frame.Height);
    } else if (high) {
        for (int row = 0; row < 3; ++row)
            cell(rect.left, dstY[row], w0, dstH[row], frame.X, srcY[row], frame.Width, srcH[row]);
    } else {
        cell(rect.left, rect.top, w0, h0, frame.X, frame.Y, frame.Width, frame.Height);
    }
}

void CBkPngSkin::DrawNineGrid(HDC dc, int state, const RECT& rect, int left, int top, int right, int bottom,
                              BYTE alpha)
{
    if (!m_prepared)
        return;
    Gdiplus::Image* image = TurnedImage();
    const int imageWidth = ImageWidth(image);
    if (!MakeWantedWidthCopy(image))
        return;
    const int count = StripCount(imageWidth, m_geometry.subWidth);
    state = ReduceState(state, count);
    const int u = m_copy.GetWidth() / count;
    const RECT source{u * state, 0, u * (state + 1), m_copy.GetHeight()};
    m_copy.DrawNineGrid(dc, rect, source, left, top, right, bottom, alpha);
}

void CBkPngSkin::DrawToGraphics(Gdiplus::Graphics& graphics, const Gdiplus::Rect& dest,
                                const Gdiplus::Rect& source, Gdiplus::ImageAttributes* attributes)
{
    if (!m_prepared)
        return;
    graphics.DrawImage(m_image, dest, source.X, source.Y, source.Width, source.Height, Gdiplus::UnitPixel,
                       attributes);
}

void CBkPngSkin::DrawPartToGraphics(Gdiplus::Graphics& graphics, const Gdiplus::Rect& dest,
                                    const Gdiplus::Rect& source)
{
    if (!m_prepared)
        return;
    Gdiplus::Image* image = m_geometry.flip ? MirroredImage() : m_image;
    if (image)
        graphics.DrawImage(image, dest, source.X, source.Y, source.Width, source.Height, Gdiplus::UnitPixel);
}

void CBkPngSkin::DrawPart(HDC dc, const RECT& dest, const RECT& source)
{
    if (!m_prepared)
        return;
    Gdiplus::Graphics graphics(dc);
    DrawPartToGraphics(graphics,
                       Gdiplus::Rect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top),
                       Gdiplus::Rect(source.left, source.top, source.right - source.left,
                                     source.bottom - source.top));
}

void CBkPngSkin::DrawToPoints(HDC dc, const POINT points[3], const RECT& source)
{
    if (!m_prepared)
        return;
    Gdiplus::Graphics graphics(dc);
    const Gdiplus::Point targets[3] = {Gdiplus::Point(points[0].x, points[0].y),
                                       Gdiplus::Point(points[1].x, points[1].y),
                                       Gdiplus::Point(points[2].x, points[2].y)};
    graphics.DrawImage(m_image, targets, 3, source.left, source.top, source.right - source.left,
                       source.bottom - source.top, Gdiplus::UnitPixel);
}

void CBkPngSkin::DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha)
{
    if (!m_prepared)
        return;
    const int width = dest.right - dest.left;
    const int height = dest.bottom - dest.top;
    CBkBitmap surface;
    if (!surface.Create(width, height))
        return;
    {
        Gdiplus::Bitmap pixels = surface.GetGdiPlusView();
        Gdiplus::Graphics target(&pixels);
        target.DrawImage(m_image, Gdiplus::Rect(0, 0, width, height), source.left, source.top,
                         source.right - source.left, source.bottom - source.top, Gdiplus::UnitPixel);
    }
    surface.Draw(dc, dest.left, dest.top, width, height, 0, 0, width, height, alpha);
}

void CBkPngSkin::DrawTiled(HDC dc, const RECT& rect)
{
    if (!m_prepared)
        return;
    MakeCopy();
    const int w = m_copy.GetWidth();
    const int h = m_copy.GetHeight();
    if (w <= 0 || h <= 0)
        return;
    for (int y = rect.top; y + h <= rect.bottom; y += h)
        for (int x = rect.left; x + w <= rect.right; x += w)
            m_copy.Draw(dc, x, y, w, h, 0, 0, w, h, 255);
}

void CBkPngSkin::DrawGray(HDC dc, const RECT& dest, const RECT& source)
{
    if (!m_prepared)
        return;
    if (!m_grayMade) {
        m_grayMade = true;
        const int width = dest.right - dest.left;
        const int height = dest.bottom - dest.top;
        if (m_gray.Create(width, height)) {
            Gdiplus::Bitmap pixels = m_gray.GetGdiPlusView();
            Gdiplus::Graphics target(&pixels);
            target.DrawImage(m_image, Gdiplus::Rect(0, 0, width, height), source.left, source.top,
                             source.right - source.left, source.bottom - source.top, Gdiplus::UnitPixel);
            BkMakeGray(m_gray);
        }
    }
    if (!m_gray.IsEmpty())
        m_gray.Draw(dc, dest.left, dest.top, m_gray.GetWidth(), m_gray.GetHeight(), 0, 0, m_gray.GetWidth(),
                    m_gray.GetHeight(), 255);
}

void CBkPngSkin::DrawMirrored(HDC dc, const RECT& rect)
{
    if (!m_prepared)
        return;
    Gdiplus::Image* mirrored = MirroredImage();
    if (!mirrored)
        return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(mirrored, Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                       0, 0, ImageWidth(mirrored), ImageHeight(mirrored), Gdiplus::UnitPixel);
}

}  // namespace BkWin
