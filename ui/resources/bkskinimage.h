// The GDI bitmap skins: `imglst` (a strip of state images), `imgframe` (a
// frame stretched around its corners) and `imghorzex` (a three-part bar).
#pragma once

#include <windows.h>

#include "ui/resources/bkbitmap.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

// A GDI bitmap from the bitmap pool with a sub-image width, a blend mode and
// a mask colour.
class CBkImage {
public:
    enum class Mode { kNone, kMask, kAlpha };

    HBITMAP GetBitmap() const noexcept { return m_bitmap; }
    SIZE GetBitmapSize() const;
    int GetSubWidth() const noexcept { return m_subWidth; }
    Mode GetMode() const noexcept { return m_mode; }

    // Copies (x, y, w, h) <- (sx, sy, sw, sh) in the blend mode: "none" a plain
    // copy, "mask" without the mask colour, "alpha" blended with the straight
    // per-pixel alpha of a 32-bit bitmap. The source is clipped to the bitmap.
    void BlitPart(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const;

protected:
    void LoadBitmapOnce();
    // The premultiplied copy of a 32-bit bitmap of this size for "alpha"
    // blending; stays empty for other bitmaps.
    void MakePremultipliedOnce(const SIZE& size) const;

    UINT m_src = 0;
    bool m_srcSet = false;
    bool m_loaded = false;
    HBITMAP m_bitmap = nullptr;  // owned by the bitmap pool
    Mode m_mode = Mode::kNone;
    COLORREF m_maskColor = RGB(255, 0, 255);
    int m_subWidth = 0;
    int m_stretchX = 0;
    int m_stretchY = 0;
    // Premultiplied copy for "alpha" blending, made on first use.
    mutable CBkBitmap m_premultiplied;
    mutable bool m_premultipliedMade = false;
};

class CBkImageSkin : public CBkSkinBase, public CBkImage {
    BKOBJ_DECLARE_CLASS_NAME("imglst")
public:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkSkinBase:
    void Draw(HDC dc, const RECT& rect, int state) override;
    SIZE GetSkinSize() override;
    bool IgnoreState() override;
    bool Prepare() override;

    bool HasStretch() const noexcept { return m_stretchX != 0 && m_stretchY != 0; }
};

// A skin cut from an `imglst` image of its own, which takes the image
// attributes: the frame and the bar below.
class CBkImageBackedSkin : public CBkSkinBase {
public:
    // The common skin attributes, then the image's; -1 for any other.
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkSkinBase:
    // DrawScaled unscaled and opaque.
    void Draw(HDC dc, const RECT& rect, int state) override;
    bool IgnoreState() override;
    bool Prepare() override;

protected:
    CBkImageSkin m_image;
};

class CBkSkinImgFrame : public CBkImageBackedSkin {
    BKOBJ_DECLARE_CLASS_NAME("imgframe")
public:
    enum Part : unsigned { kTop = 0x01, kInner = 0x02, kBottom = 0x04, kLeft = 0x08, kRight = 0x20 };

    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkSkinBase:
    void DrawScaled(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha) override;
    SIZE GetSkinSize() override;

private:
    int m_left = 0;
    int m_top = 0;
    COLORREF m_crBg = kBkColorNotSet;
    unsigned m_parts = 0x2F;
};

class CBkSkinImgHorzExtend : public CBkImageBackedSkin {
    BKOBJ_DECLARE_CLASS_NAME("imghorzex")
public:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkSkinBase:
    void DrawScaled(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha) override;
    SIZE GetSkinSize() override;

private:
    int m_left = 0;
};

}  // namespace BkWin
