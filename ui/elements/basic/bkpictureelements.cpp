// memimage, storageimage and storageimageex: pictures drawn straight with GDI+.
#include "ui/elements/basic/bkbasic.h"

#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/resources/bkimagepool.h"

namespace BkWin {

// ---------------------------------------------------------------------------
// memimage

int CBkMemoryImage::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkMemoryImage> kRows[] = {
        {"mempointer",
         [](CBkMemoryImage& e, const std::string& v, bool) {
             e.SetImage(reinterpret_cast<Gdiplus::Image*>(static_cast<INT_PTR>(BkParseDecimal64(v.c_str()))));
             return true;
         },
         1, "address of an image owned by the application, drawn stretched"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkMemoryImage::OnPaintMemory(HDC dc)
{
    if (m_image == nullptr)
        return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(m_image, BkGdiPlusRect(m_rect));
}

// ---------------------------------------------------------------------------
// storageimage

int CBkStorageImage::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkStorageImage> kRows[] = {
        {"filepath", &CBkStorageImage::m_filePath, BkReadUtf8, 1, "image file drawn in the element"},
        {"subwidth", &CBkStorageImage::m_subWidth, BkReadDecimal, 1,
         "width of one state image in the file (0: the whole image)"},
        {"sub", &CBkStorageImage::m_sub, BkReadDecimal, 1, "state image of the file that is drawn"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

Gdiplus::Rect CBkStorageImage::GetSourceRect(int imageWidth, int imageHeight) const
{
    if (m_subWidth > 0) {
        const int count = imageWidth / m_subWidth;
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
    // Decoded once per path and kept: a paint reads no file.
    Gdiplus::Image* image = BkFileImagePool::Instance().GetImage(m_filePath);
    if (!BkIsImageUsable(image))
        return;
    const Gdiplus::Rect source =
        GetSourceRect(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, BkGdiPlusRect(m_rect), source.X, source.Y, source.Width, source.Height,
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
    static const BkAttributeRow<CBkStorageImageEx> kRows[] = {
        {"alpha", &CBkStorageImageEx::m_alpha, BkReadDecimal, 1, "opacity the image is drawn with, 0-255"},
    };
    const int result = CBkStorageImage::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkStorageImageEx::OnPaintTranslucent(HDC dc)
{
    Gdiplus::ImageAttributes attributes;
    BkSetAlphaMatrix(attributes, static_cast<float>(m_alpha) / 100.0f);
    DrawFile(dc, &attributes);
}

}  // namespace BkWin
