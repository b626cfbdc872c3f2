// The other drawing elements: the nine-grid image (expendimg), the cut frame
// image (imgex2), the rotated images (rotateimg, rotatescaleimg), the glowing
// text (shadowtext), the GDI+ lines (hrex, lineviewex) and the linear gradient
// (lineargradient), and the view over a drawable the application attaches
// (drawableview). All draw through GDI+ or a memory bitmap of their own.
#pragma once

#include <windows.h>

#include <string>

#include "ui/core/bkmsgmap.h"
#include "ui/core/bkwindow.h"
#include "ui/elements/basic/bkbasic.h"
#include "ui/elements/value/bkvaluectrl.h"
#include "ui/host/bkrefimpl.h"

namespace BkWin {

class CBkBitmap;

// ---------------------------------------------------------------------------
// Images

// A skin image composed as a nine-grid into a bitmap of the element's size,
// then blended with a constant opacity.
class CBkExpendImg : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("expendimg")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkExpendImg, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintNineGrid)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintNineGrid(HDC dc);

    std::string m_skin;     // `skin`
    int m_skinAlpha = 255;  // `skinalpha`
    int m_marginLeft = 0;   // `margin_left`, image pixels
    int m_marginRight = 0;  // `margin_right`
    int m_marginTop = 0;    // `margin_top`
    int m_marginBottom = 0; // `margin_bottom`
    int m_stretch = 0;      // `stretch`: scale the whole inner part into the centre
};

// One frame of a skin strip from row `topdraw` down, cut to the element
// (drawn at its own size) unless `stretch` is set.
class CBkImageEx2 : public CBkImageEx {
    BKOBJ_DECLARE_CLASS_NAME("imgex2")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // The source (skin pixels) and destination rectangles of the current
    // settings for a skin of that size.
    void GetRects(SIZE skinSize, RECT& source, RECT& dest) const;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkImageEx2, CBkImageEx)
        BK_MSG_WM_PAINT(OnPaintCut)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasureCut)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintCut(HDC dc);
    // The skin's own size unless `pos` gives four coordinates.
    LRESULT OnMeasureCut(bool calcValidRects, SIZE* size);

    int m_stretch = 0;  // `stretch`
    int m_topDraw = 0;  // `topdraw`: first source row
};

// A png skin turned clockwise by `angle` degrees about the element centre.
class RotateImg : public CBkImageWnd {
    BKOBJ_DECLARE_CLASS_NAME("rotateimg")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(RotateImg, CBkImageWnd)
        BK_MESSAGE_HANDLER(WM_PAINT, OnPaintTurned)
    BK_ELEMENT_END_MSG_MAP()

protected:
    // Draws the whole skin image turned and then scaled by `scale` (1 for
    // none); false when there is nothing to draw this way.
    bool DrawTurned(HDC dc, float scale);

    int m_angle = 0;   // `angle`, degrees
    int m_center = 0;  // `center`: stored only

private:
    // Declines (so `img` paints) when no skin is named.
    LRESULT OnPaintTurned(UINT msg, WPARAM wParam, LPARAM lParam);
};

// A rotated image, scaled by `scale` percent after the turn.
class RotateScaleImg : public RotateImg {
    BKOBJ_DECLARE_CLASS_NAME("rotatescaleimg")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(RotateScaleImg, RotateImg)
        BK_MESSAGE_HANDLER(WM_PAINT, OnPaintTurnedScaled)
    BK_ELEMENT_END_MSG_MAP()

private:
    LRESULT OnPaintTurnedScaled(UINT msg, WPARAM wParam, LPARAM lParam);

    int m_scale = 100;  // `scale`, percent
};

// ---------------------------------------------------------------------------
// Text

// Text that glows (a blurred white halo behind the glyphs) while hovered.
class CBKShadowText : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("shadowtext")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    bool NeedRedrawOnStateChange() override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBKShadowText, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintGlow)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintGlow(HDC dc);
    void DrawGlowingText(HDC dc);
    // Halo and text into the element-sized surface, in the font and text
    // colour `dc` holds.
    void PaintGlowSurface(CBkBitmap& surface, HDC dc, UINT format);

    int m_hoverShadow = 1;          // `hovershadow`
    int m_normalShadow = 0;         // `normalshadow`: stored only
    DWORD m_shadowColor = 0xFFFFFF; // `crshaow`: stored only
    int m_shadowAlpha = 120;        // `crshadowalpha`: stored only
};

// ---------------------------------------------------------------------------
// Lines and fills

// The line of `hr` drawn with GDI+: `size` and `style` as there, the colour
// taking the style class's `alphabg` as its alpha.
class CBkLineEx : public CBkLine {
    BKOBJ_DECLARE_CLASS_NAME("hrex")
public:
    // The ARGB colour the line is drawn in.
    DWORD GetLineColor() const;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkLineEx, CBkLine)
        BK_MSG_WM_PAINT(OnPaintLineEx)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintLineEx(HDC dc);
};

// A GDI+ line through the middle of the element, as thick as the element,
// in a state colour, with dash style and caps.
class CBkLineViewEx : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("lineviewex")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    bool NeedRedrawOnStateChange() override;
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_SEPARATOR; }

    // The ARGB colour the line has in the current state.
    DWORD GetStateLineColor() const;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkLineViewEx, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintLine)
    BK_ELEMENT_END_MSG_MAP()

private:
    static bool SetHoverColor(CBkLineViewEx& self, const std::string& value, bool loading);
    static bool SetPushColor(CBkLineViewEx& self, const std::string& value, bool loading);
    void OnPaintLine(HDC dc);

    DWORD m_lineColor = 0xFF000000;  // `linecolor`, ARGB
    DWORD m_hoverColor = 0;          // `hover_linecolor`
    DWORD m_pushColor = 0;           // `push_linecolor`
    bool m_hoverColorSet = false;
    bool m_pushColorSet = false;
    int m_dashStyle = 0;             // `dashstyle`: GDI+ DashStyle
    int m_startCap = 0;              // `startcap`: GDI+ LineCap
    int m_endCap = 0;                // `endcap`
    int m_vertical = 0;              // `vertical`
    int m_adjust = 1;                // `adjust`: taken off the far end
};

// The element filled with a two-colour linear gradient at an angle, clipped
// to a rounded rectangle when both corner sizes are set.
class LinearGradientCtrl : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("lineargradient")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(LinearGradientCtrl, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintGradient)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintGradient(HDC dc);

    DWORD m_startColor = 0;  // `startcolor`, 0xRRGGBB
    DWORD m_stopColor = 0;   // `stopcolor`
    int m_alpha = 255;       // `alpha`: of the start colour
    int m_alphaEnd = -1;     // `alpha_end`: of the stop colour; -1 takes `alpha`
    int m_angle = 0;         // `angle`, degrees
    int m_roundWidth = 0;    // `rndwidth` / `rndwidht`
    int m_roundHeight = 0;   // `rndheight`
};

// ---------------------------------------------------------------------------
// Drawable view

class BkDrawableView;

// What a drawable view shows: an object of the application's that draws
// itself for a view. Reference counted; the view holds one reference.
class IBkDrawable : public BkRefImpl {
public:
    virtual void Draw(HDC dc, BkDrawableView& view) = 0;
    // The size the drawable has of itself.
    virtual SIZE GetIntrinsicSize() = 0;
    // More than one state makes the view repaint on hover and press.
    virtual int GetStateCount() = 0;
};

class BkDrawableView : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("drawableview")
public:
    // Releases the drawable.
    ~BkDrawableView() override = default;

    // CBkWindow:
    bool NeedRedrawOnStateChange() override;

    // Attaches (or, with null, detaches) the drawable; takes a reference.
    void SetDrawable(IBkDrawable* drawable);
    IBkDrawable* GetDrawable() const noexcept { return m_drawable.get(); }

    BK_ELEMENT_BEGIN_MSG_MAP(BkDrawableView, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintDrawable)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasureDrawable)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintDrawable(HDC dc);
    LRESULT OnMeasureDrawable(bool calcValidRects, SIZE* size);

    CBkRefPtr<IBkDrawable> m_drawable;
};

}  // namespace BkWin
