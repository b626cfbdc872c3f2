// memimage, storageimage and storageimageex: pictures drawn straight with GDI+.
#include "base/bkstrconv.h"
#include "ui/elements/bkbasic.h"

#include "ui/elements/bkdrawhelpers.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

// ---------------------------------------------------------------------------
// memimage

int CBkMemoryImage::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int result = CBkWindow::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    if (name == "mempointer") {
        m_image = reinterpret_cast<Gdiplus::Image*>(static_cast<INT_PTR>(BkParseDecimal64(value.c_str())));
        return 1;
    }
    return -1;
}

void CBkMemoryImage::OnPaintMemory(HDC dc)
{
    if (m_image == nullptr)
        return;
    Gdiplus::Graphics graphics(dc);
    // The whole picture is stretched to the element's rectangle, so its proportions follow the
    // layout and not the image.
    graphics.DrawImage(m_image, BkGdiPlusRect(m_rect));
}

// ---------------------------------------------------------------------------
// storageimage

int CBkStorageImage::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int result = CBkWindow::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    if (name == "filepath")
        m_filePath = BkUtf8ToWide(value);
    else if (name == "subwidth")
        m_subWidth = BkParseDecimal(value.c_str());
    else if (name == "sub")
        m_sub = BkParseDecimal(value.c_str());
    else
        return -1;
    return 1;
}

// Treats the image as a horizontal strip of frames `subwidth` pixels wide. An image 70 pixels wide
// with `subwidth` 16 holds 4 frames: `sub` 5 wraps to frame 1 at x = 16, `sub` -1 becomes frame 3
// at x = 48, and the last 6 pixels are never shown.
Gdiplus::Rect CBkStorageImage::GetSourceRect(int imageWidth, int imageHeight) const
{
    // Also keeps zero out of the division below. Without a positive width the whole image is used.
    if (m_subWidth > 0) {
        const int count = imageWidth / m_subWidth;
        // A strip needs at least two full frames. An image 100 wide with `subwidth` 60 counts one,
        // so all 100 pixels are drawn.
        if (count >= 2) {
            // A negative `sub` counts back from the last frame rather than
            // reading left of the image.
            const int frame = ((m_sub % count) + count) % count;
            return Gdiplus::Rect(frame * m_subWidth, 0, m_subWidth, imageHeight);
        }
    }
    return Gdiplus::Rect(0, 0, imageWidth, imageHeight);
}

void CBkStorageImage::DrawFile(HDC dc, Gdiplus::ImageAttributes* attributes)
{
    if (m_filePath.empty())
        return;
    // Read at every paint and released afterwards: the file may change.
    std::unique_ptr<Gdiplus::Image> image = BkDecodeImageFile(m_filePath);
    // A missing or undecodable file leaves the element unpainted.
    if (!image || !BkIsImageUsable(image.get()))
        return;
    const Gdiplus::Rect source =
        GetSourceRect(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
    Gdiplus::Graphics graphics(dc);
    // Null attributes mean plain drawing. The source is given in pixels, and the chosen frame is
    // stretched to the element's rectangle.
    graphics.DrawImage(image.get(), BkGdiPlusRect(m_rect), source.X, source.Y, source.Width, source.Height,
                       Gdiplus::UnitPixel, attributes);
}

void CBkStorageImage::OnPaintStorage(HDC dc)
{
    DrawFile(dc, nullptr);
}

// ---------------------------------------------------------------------------
// storageimageex

int CBkStorageImageEx::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int result = CBkStorageImage::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    if (name == "alpha") {
        m_alpha = BkParseDecimal(value.c_str());
        return 1;
    }
    return -1;
}

void CBkStorageImageEx::OnPaintTranslucent(HDC dc)
{
    Gdiplus::ImageAttributes attributes;
    BkSetAlphaPercent(attributes, m_alpha);
    DrawFile(dc, &attributes);
}

}  // namespace BkWin
