// The `png` skin: a PNG from the PNG pool (and its DPI variant) drawn as a
// strip of state images or as a nine-grid, premultiplied once per skin.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "ui/resources/bkbitmap.h"
#include "ui/resources/bkninegrid.h"
#include "ui/resources/bkskindraw.h"
#include "ui/resources/bkskinstrip.h"

namespace BkWin {

class CBkPngSkin : public CBkStripSkin {
    BKOBJ_DECLARE_CLASS_NAME("png")
public:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkSkinBase:
    void DrawStretch(HDC dc, const RECT& rect, int state, bool fill) override;
    void Draw(HDC dc, const RECT& rect, int state) override;
    void DrawToGraphics(Gdiplus::Graphics& graphics, const Gdiplus::Rect& dest, const Gdiplus::Rect& source,
                        Gdiplus::ImageAttributes* attributes) override;
    void DrawToPoints(HDC dc, const POINT points[3], const RECT& source) override;
    void DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha) override;
    void DrawPart(HDC dc, const RECT& dest, const RECT& source) override;
    void DrawTiled(HDC dc, const RECT& rect) override;
    void DrawGray(HDC dc, const RECT& dest, const RECT& source) override;
    void DrawMirrored(HDC dc, const RECT& rect) override;
    SIZE GetSkinSize() override;
    bool Prepare() override;
    void DrawScaled(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha) override;
    void DrawNineGrid(HDC dc, int state, const RECT& rect, int left, int top, int right, int bottom,
                      BYTE alpha) override;

    void DrawPartToGraphics(Gdiplus::Graphics& graphics, const Gdiplus::Rect& dest, const Gdiplus::Rect& source);

private:
    // The pooled image turned by `fliptype` (a private copy: other skins that
    // name the same id are unaffected).
    Gdiplus::Image* TurnedImage();
    Gdiplus::Image* MirroredImage();
    // DrawScaled through GDI+ at high-quality interpolation (`highquality`).
    void DrawScaledHighQuality(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha);
    // The state image `cut` of `image` as a bitmap of its own, made once.
    Gdiplus::Bitmap* CutOut(Gdiplus::Image* image, const BkCellRect& cut);
    // Where the state image lies in the premultiplied copy, whose strip of
    // `imageWidth` pixels holds one every `subWidth` pixels, scaled with it.
    BkCellRect StateInCopy(int state, int imageWidth, int subWidth) const;
    // `surface` made the size of `dest`, with the `source` part of the image
    // drawn over all of it through GDI+.
    bool RenderPart(CBkBitmap& surface, const RECT& dest, const RECT& source) const;
    // The premultiplied copy, made once by whichever drawing runs first: of
    // the turned image as it is, or of `image` scaled so that its width
    // becomes `wantimgwidth`. False while the copy is empty.
    bool MakeCopy();
    bool MakeWantedWidthCopy(Gdiplus::Image* image);
    int FlipType() const noexcept { return m_geometry.flip ? 4 : m_flipType; }

    UINT m_src = 0;
    int m_flipType = 0;
    int m_highQuality = 0;
    int m_wantImgWidth = 0;

    bool m_prepared = false;
    Gdiplus::Image* m_image = nullptr;     // owned by the PNG pool
    Gdiplus::Image* m_dpiImage = nullptr;  // owned by the PNG pool
    double m_dpiRate = 1.0;
    std::unique_ptr<Gdiplus::Image> m_turned;
    std::unique_ptr<Gdiplus::Image> m_mirrored;
    // The premultiplied copy shared by Draw, DrawStretch, DrawScaled and
    // DrawNineGrid; empty until the first of them runs.
    CBkBitmap m_copy;
    bool m_copyMade = false;
    CBkBitmap m_gray;
    bool m_grayMade = false;
    // State images cut out for the high-quality path, by image and rectangle.
    std::unordered_map<std::string, std::unique_ptr<Gdiplus::Bitmap>> m_cutouts;
};

}  // namespace BkWin
