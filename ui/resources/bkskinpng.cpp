/*
 * Draws a PNG from the pool, partly through GDI+ and partly through m_copy, a bitmap made on first
 * use. Prepare must succeed first; it fetches the image and, where there is one, a variant for
 * scaled displays. Draw, DrawStretch, DrawNineGrid, DrawTiled and the normal path of DrawScaled
 * share m_copy, so whichever runs first fixes its scale and orientation for the rest. The
 * high-quality path and the part drawings start from the GDI+ images instead. Turned, mirrored,
 * grey and cut-out versions are also kept in the skin once made.
 */
#include "ui/resources/bkskinpng.h"

#include <algorithm>
#include <cstdio>

#include "ui/resources/bkattributes.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkninegrid.h"
#include "ui/resources/bkskindraw.h"

namespace BkWin {

namespace {

int Truncate(double value)
{
    // The cast cuts towards zero, so a length of 10 at scale 1.25 becomes 12, not 13.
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
    // The lower bound matters to callers that divide by the count: an image 20 wide cut every 30
    // pixels would give 0. A remainder is ignored, so 100 pixels cut every 30 hold 3 images.
    return sub > 0 ? std::max(1, imageWidth / sub) : 1;
}

// The state reduced to the strip, where -1 (the whole image) is the first image.
int ReduceState(int state, int count)
{
    return state == -1 ? 0 : BkStripStateIndex(state, count);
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
        {"src", &CBkPngSkin::m_src, BkReadResourceId, 0, "resource id of the PNG image"},
        {"fliptype", &CBkPngSkin::m_flipType, ReadFlipType, 0, "rotate-flip type 0-7 applied when drawing"},
        {"highquality", &CBkPngSkin::m_highQuality, BkReadDecimal, 0,
         "non-zero: stretching uses the high-quality filter"},
        {"wantimgwidth", &CBkPngSkin::m_wantImgWidth, BkReadDecimal, 0,
         "width the image is scaled to when stretched"},
    };
    // The base class is asked first. Only a negative result, a name it does not know, leads to the
    // search in the table above.
    const int handled = CBkStripSkin::SetAttribute(name, value, loading);
    return handled >= 0 ? handled : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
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
    // The variant is optional: m_dpiImage may stay null, and the scaled drawings test it before
    // use. Only the main image decides whether the skin is prepared.
    m_dpiImage = BkPngPool::Instance().GetDpiPng(m_src, &rate);
    m_dpiRate = rate;
    m_prepared = true;
    return true;
}

SIZE CBkPngSkin::GetSkinSize()
{
    if (!m_prepared)
        return SIZE{0, 0};
    // The size is that of the image as loaded, before any turning or scaling, and the width is
    // that of one state when there is a sub-width.
    return SIZE{m_geometry.subWidth ? m_geometry.subWidth : ImageWidth(m_image), ImageHeight(m_image)};
}

Gdiplus::Image* CBkPngSkin::TurnedImage()
{
    if (!m_image || FlipType() == 0)
        return m_image;
    if (!m_turned) {
        // RotateFlip changes an image in place, so it works on a clone owned by the skin and the
        // pool's image stays as loaded. If cloning or turning fails, the clone is dropped, the
        // unturned image is returned, and the next call tries again.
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
            // Unlike TurnedImage there is no fallback to the plain image: callers get null and
            // draw nothing.
            return nullptr;
        }
    }
    return m_mirrored.get();
}

bool CBkPngSkin::MakeCopy()
{
    // An existing copy is kept whatever its scale, so callers that need natural size must compare
    // its measures themselves, as Draw does. The flag is set even when creation fails; the failure
    // then shows as an empty bitmap and is not retried.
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
        // A wanted width of 150 for an image 100 wide gives a factor of 1.5; without a wanted
        // width the copy keeps natural size. The factor covers the whole strip, not one state, and
        // has no effect once a copy exists.
        const float factor = m_wantImgWidth > 0 && imageWidth > 0
                                 ? static_cast<float>(m_wantImgWidth) / static_cast<float>(imageWidth)
                                 : 1.0f;
        m_copy.CreateScaled(image, factor, m_geometry.subWidth);
        m_copyMade = true;
    }
    return !m_copy.IsEmpty();
}

BkCellRect CBkPngSkin::StateInCopy(int state, int imageWidth, int subWidth) const
{
    // The count comes from the image and the width from the copy, so the cell is right at any
    // scale the copy was made with. An image 90 wide with a sub-width of 30 holds 3 states; in a
    // copy 135 wide each is 45 wide and the third starts at x 90.
    const int count = StripCount(imageWidth, subWidth);
    const int width = m_copy.GetWidth() / count;
    return BkCellRect{ReduceState(state, count) * width, 0, width, m_copy.GetHeight()};
}

void CBkPngSkin::Draw(HDC dc, const RECT& rect, int state)
{
    if (!m_prepared)
        return;
    Gdiplus::Image* image = TurnedImage();
    if (!MakeCopy())
        return;
    const int subWidth = m_geometry.subWidth;
    if (!subWidth) {
        BkDrawPieces(m_copy, dc, rect, m_geometry.PiecesOf(m_copy));
        return;
    }
    const int imageWidth = ImageWidth(image);
    const int imageHeight = ImageHeight(image);
    // Equal measures mean the copy is unscaled, so the sub-width written for the image also fits
    // the copy.
    if (m_copy.GetWidth() == imageWidth && m_copy.GetHeight() == imageHeight) {
        BkDrawStripState(m_copy, dc, rect, subWidth, state, 255);
        return;
    }
    // Another drawing made the copy scaled, each state image at a step of its
    // own: that state image is drawn at the natural size.
    const int count = imageWidth / subWidth;
    // With an image 90 wide, a sub-width of 30 and a copy 180 wide, the step is 60, and the blend
    // below brings those 60 pixels back to 30. The test avoids a division by zero when the image
    // is narrower than one state.
    const int step = count > 0 ? m_copy.GetWidth() / count : subWidth;
    BkBlendCell(m_copy, dc, rect.left, rect.top, subWidth, imageHeight, step * BkStripStateIndex(state, count), 0,
                step, m_copy.GetHeight(), 255);
}

void CBkPngSkin::DrawStretch(HDC dc, const RECT& rect, int state, bool fill)
{
    if (!m_prepared)
        return;
    Gdiplus::Image* image = TurnedImage();
    if (!MakeWantedWidthCopy(image))
        return;
    if (m_geometry.subWidth) {
        const BkCellRect frame = StateInCopy(state, ImageWidth(image), m_geometry.subWidth);
        // Without `fill` the state image keeps its size in the copy, which includes the
        // wanted-width factor; with it, the state image is stretched to the rectangle.
        const int width = fill ? rect.right - rect.left : frame.width;
        const int height = fill ? rect.bottom - rect.top : frame.height;
        BkBlendCell(m_copy, dc, rect.left, rect.top, width, height, frame.x, frame.y, frame.width, frame.height, 255);
        return;
    }
    BkPieceLayout layout = m_geometry.PiecesOf(m_copy);
    layout.fillMiddle = fill;
    BkDrawPieces(m_copy, dc, rect, layout);
}

void CBkPngSkin::DrawScaled(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha)
{
    if (!m_prepared)
        return;
    if (m_highQuality) {
        DrawScaledHighQuality(dc, rect, state, dpi, alpha);
        return;
    }
    const float displayScale = dpi ? BkDpiConfig::Instance().GetScale() : 1.0f;
    CBkStretchModeScope halftone(dc, HALFTONE);

    Gdiplus::Image* image = m_image;
    int subWidth = m_geometry.subWidth;
    float copyScale = displayScale;
    // The rate is a double and the scale a float, so the rate is narrowed first: 1.1 as a double
    // does not equal 1.1 as a float.
    if (dpi && m_dpiImage && displayScale != 1.0f && static_cast<float>(m_dpiRate) == displayScale) {
        // A variant drawn for exactly this scale is used as it is.
        image = m_dpiImage;
        // The variant's states are wider by its rate, so a sub-width of 30 at rate 1.5 becomes 45.
        // The copy scale drops to 1 because the variant already has its final size.
        subWidth = Truncate(m_geometry.subWidth * m_dpiRate);
        copyScale = 1.0f;
    }
    // The scale and sub-width chosen above shape the copy only on the call that makes it.
    if (!m_copyMade) {
        m_copy.CreateScaled(image, copyScale, subWidth);
        m_copyMade = true;
    }
    if (m_copy.IsEmpty())
        return;

    // Margins and origin are written for the image; with the DPI flag they
    // follow it into the scaled copy.
    auto inCopy = [&](int length) { return dpi ? Truncate(length * copyScale) : length; };
    // With the DPI flag and a copy scale of 1.5, a length of 5 becomes 7, as 7.5 is cut towards
    // zero.
    const int originX = inCopy(m_geometry.left);
    const int originY = inCopy(m_geometry.top);
    const BkGridMargins margins{inCopy(m_geometry.marginLeft), inCopy(m_geometry.marginTop),
                                inCopy(m_geometry.marginRight), inCopy(m_geometry.marginBottom)};
    const BkCellRect frame = StateInCopy(state, ImageWidth(image), subWidth);
    // The origin trims every state image from its own left and top edge: a cell at x 45, 45 wide,
    // with an origin of 5 is read from x 50, 40 wide.
    const BkCellRect source{frame.x + originX, originY, frame.width - originX, frame.height - originY};
    BkForEachGridCell(BkCellRectOf(rect), source, margins, [&](const BkCellRect& to, const BkCellRect& from) {
        m_copy.Draw(dc, to.x, to.y, to.width, to.height, from.x, from.y, from.width, from.height, alpha);
    });
}

Gdiplus::Bitmap* CBkPngSkin::CutOut(Gdiplus::Image* image, const BkCellRect& cut)
{
    // The key joins the image's address with the cut rectangle, so the plain image and its DPI
    // variant never share an entry. Its longest form, a 20-character address and four numbers of
    // 11 with separators, takes 68 characters and fits.
    char key[96];
    std::snprintf(key, sizeof(key), "%lld_%d_%d_%d_%d", static_cast<long long>(reinterpret_cast<INT_PTR>(image)),
                  cut.x, cut.y, cut.width, cut.height);
    std::unique_ptr<Gdiplus::Bitmap>& cutout = m_cutouts[key];
    if (!cutout && cut.width > 0 && cut.height > 0) {
        cutout = std::make_unique<Gdiplus::Bitmap>(cut.width, cut.height, PixelFormat32bppARGB);
        Gdiplus::Graphics copy(cutout.get());
        copy.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
        copy.DrawImage(image, Gdiplus::Rect(0, 0, cut.width, cut.height), cut.x, cut.y, cut.width, cut.height,
                       Gdiplus::UnitPixel);
    }
    // The map keeps ownership of the bitmap. An empty cut leaves a null entry, which the caller
    // has to test for.
    return cutout.get();
}

// Works from the GDI+ images on every call and leaves m_copy alone, so the current display scale
// always applies. Two scales run side by side: the image's own rate measures the source, the
// display scale measures the target.
void CBkPngSkin::DrawScaledHighQuality(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha)
{
    if (alpha < 1)
        return;
    const float displayScale = dpi ? BkDpiConfig::Instance().GetScale() : 1.0f;
    // On a scaled display any variant is used, measured by the rate it was
    // drawn for; GDI+ scales it the rest of the way.
    Gdiplus::Image* image = m_image;
    double imageScale = 1.0;
    if (dpi && m_dpiImage && displayScale != 1.0f) {
        image = m_dpiImage;
        imageScale = m_dpiRate;
    }
    auto inImage = [&](int length) { return Truncate(length * imageScale); };
    auto onScreen = [&](int length) { return Truncate(length * displayScale); };
    const int imageWidth = ImageWidth(image);
    const int imageHeight = ImageHeight(image);
    const int subWidth = inImage(m_geometry.subWidth);
    const int originX = inImage(m_geometry.left);
    const int originY = inImage(m_geometry.top);

    const int frameWidth = subWidth > 0 ? subWidth : imageWidth;
    const int count = StripCount(imageWidth, subWidth);
    state = ReduceState(state, count);
    Gdiplus::Image* source = image;
    BkCellRect frame{originX, originY, imageWidth - originX, imageHeight - originY};
    if (count > 1) {
        const BkCellRect cut{originX + state * frameWidth, originY, frameWidth, imageHeight - originY};
        // Cutting the state out into its own bitmap keeps the smoothing filter from mixing in
        // pixels of the neighbouring states at its edges.
        source = CutOut(image, cut);
        if (!source)
            return;
        frame = BkCellRect{0, 0, cut.width, cut.height};
    }

    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::ImageAttributes attributes;
    // At the border the filter reads beyond the source; mirrored tiling gives it the edge pixels
    // again instead of transparent ones, which would leave pale seams between the grid cells.
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    if (alpha < 255)
        BkSetAlphaMatrix(attributes, alpha / 255.0f);

    BkGridMargins destMargins{onScreen(m_geometry.marginLeft), onScreen(m_geometry.marginTop),
                              onScreen(m_geometry.marginRight), onScreen(m_geometry.marginBottom)};
    // The two sets of margins describe the same borders in different pixels. With a variant of
    // rate 2 on a display at 1.25, a margin of 10 is 20 pixels in the source and 12 on screen.
    BkGridMargins sourceMargins{inImage(m_geometry.marginLeft), inImage(m_geometry.marginTop),
                                inImage(m_geometry.marginRight), inImage(m_geometry.marginBottom)};
    const BkCellRect dest = BkCellRectOf(rect);
    // A rectangle too small for the margins along an axis is not cut along it.
    if (dest.width <= destMargins.left + destMargins.right) {
        // Both sets are cleared together so that target and source cells still match. Margins of
        // 10 and 10 in a rectangle 20 wide leave no middle, so the full frame width is squeezed
        // into one column.
        destMargins.left = destMargins.right = 0;
        sourceMargins.left = sourceMargins.right = 0;
    }
    if (dest.height <= destMargins.top + destMargins.bottom) {
        destMargins.top = destMargins.bottom = 0;
        sourceMargins.top = sourceMargins.bottom = 0;
    }
    BkForEachGridCell(dest, destMargins, frame, sourceMargins, [&](const BkCellRect& to, const BkCellRect& from) {
        graphics.DrawImage(source, Gdiplus::Rect(to.x, to.y, to.width, to.height), from.x, from.y, from.width,
                           from.height, Gdiplus::UnitPixel, &attributes);
    });
}

void CBkPngSkin::DrawNineGrid(HDC dc, int state, const RECT& rect, int left, int top, int right, int bottom,
                              BYTE alpha)
{
    if (!m_prepared)
        return;
    Gdiplus::Image* image = TurnedImage();
    if (!MakeWantedWidthCopy(image))
        return;
    // The margins come from the caller, not from the skin's attributes, and apply to the copy,
    // which may already be scaled to the wanted width.
    const BkCellRect frame = StateInCopy(state, ImageWidth(image), m_geometry.subWidth);
    const RECT source{frame.x, frame.y, frame.x + frame.width, frame.y + frame.height};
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
    // With `flip` the source rectangle is read in the mirrored image: in an image 100 wide, x 0 is
    // the original column 99.
    Gdiplus::Image* image = m_geometry.flip ? MirroredImage() : m_image;
    if (image)
        graphics.DrawImage(image, dest, source.X, source.Y, source.Width, source.Height, Gdiplus::UnitPixel);
}

void CBkPngSkin::DrawPart(HDC dc, const RECT& dest, const RECT& source)
{
    if (!m_prepared)
        return;
    Gdiplus::Graphics graphics(dc);
    DrawPartToGraphics(graphics, BkGdiPlusRect(dest), BkGdiPlusRect(source));
}

void CBkPngSkin::DrawToPoints(HDC dc, const POINT points[3], const RECT& source)
{
    if (!m_prepared)
        return;
    Gdiplus::Graphics graphics(dc);
    // GDI+ takes the points as the upper-left, upper-right and lower-left corners and derives the
    // fourth, so the part can be rotated or sheared.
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
    CBkBitmap surface;
    // RenderPart has already scaled the part to the target size, so this step only blends it pixel
    // for pixel with the given alpha.
    if (RenderPart(surface, dest, source))
        surface.Draw(dc, dest.left, dest.top, surface.GetWidth(), surface.GetHeight(), 0, 0, surface.GetWidth(),
                     surface.GetHeight(), alpha);
}

bool CBkPngSkin::RenderPart(CBkBitmap& surface, const RECT& dest, const RECT& source) const
{
    if (!surface.Create(BkRectWidth(dest), BkRectHeight(dest)))
        return false;
    Gdiplus::Bitmap pixels = surface.GetGdiPlusView();
    Gdiplus::Graphics target(&pixels);
    target.DrawImage(m_image, Gdiplus::Rect(0, 0, surface.GetWidth(), surface.GetHeight()), source.left, source.top,
                     BkRectWidth(source), BkRectHeight(source), Gdiplus::UnitPixel);
    return true;
}

void CBkPngSkin::DrawTiled(HDC dc, const RECT& rect)
{
    if (!m_prepared)
        return;
    if (MakeCopy())
        BkDrawTiled(m_copy, dc, rect, 255);
}

void CBkPngSkin::DrawGray(HDC dc, const RECT& dest, const RECT& source)
{
    if (!m_prepared)
        return;
    if (!m_grayMade) {
        // Setting the flag first means one attempt only. The grey bitmap keeps the part and size
        // of that first call; later calls take just the position from `dest`.
        m_grayMade = true;
        if (RenderPart(m_gray, dest, source))
            BkMakeGray(m_gray);
    }
    if (!m_gray.IsEmpty())
        m_gray.Draw(dc, dest.left, dest.top, m_gray.GetWidth(), m_gray.GetHeight(), 0, 0, m_gray.GetWidth(),
                    m_gray.GetHeight(), 255);
}

void CBkPngSkin::DrawMirrored(HDC dc, const RECT& rect)
{
    if (!m_prepared)
        return;
    // The whole image is mirrored and stretched to the rectangle, whatever the `flip` attribute
    // says.
    Gdiplus::Image* mirrored = MirroredImage();
    if (!mirrored)
        return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(mirrored, BkGdiPlusRect(rect), 0, 0, ImageWidth(mirrored), ImageHeight(mirrored), Gdiplus::UnitPixel);
}

}  // namespace BkWin
