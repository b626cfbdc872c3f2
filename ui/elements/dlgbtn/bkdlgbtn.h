// Dialog buttons: containers that behave as one button (their children make
// up the face, the button alone takes hover, press and click), the rounded
// tile button of the main window, and the two rounded shapes that draw the
// same anti-aliased outline as leaves.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/core/bkdialog.h"
#include "ui/core/bkmsgmap.h"
#include "ui/core/bkwindow.h"
#include "ui/elements/common/bkchildview.h"

namespace BkWin {

// A `dlg` that is a single hit target: `onlydrawchild` is forced to 1 after loading.
class CBkDialogButton : public CBkDialog {
    BKOBJ_DECLARE_CLASS_NAME("dlgbtn")
public:
    // CBkObject:
    bool Load(const TiXmlElement* xml) override;
    // CBkWindow:
    // The whole button is one object; its children make up its name.
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_PUSHBUTTON; }
};

// A dialog button whose background is its style class's skin in its state.
class CBkDlgBtnEx2 : public CBkDialogButton {
    BKOBJ_DECLARE_CLASS_NAME("dlgbtnEx2")
public:
    ~CBkDlgBtnEx2() override = default;
    // CBkWindow:
    void DrawBackground(HDC dc) override;
};

// The rounded tile button: an anti-aliased rounded fill in the state
// background colour, an ARGB outline per state, and optionally its children
// clipped to the rounded shape.
class BkRoundRectDlgBtn : public CBkDialogButton {
    BKOBJ_DECLARE_CLASS_NAME("roundrectdlgbtn")
public:
    // A press is a button press, not the start of a window drag.
    BkRoundRectDlgBtn() { m_headAcceptLButtonDownMsg = 1; }

    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    bool NeedRedrawOnStateChange() override { return true; }
    bool RedrawRegion(HDC dc, HRGN region) override;
    void DrawBackground(HDC dc) override;

    // The outline colour (0xAARRGGBB) for the current state; 0 means none.
    DWORD GetLineColorForState() const;
    // The region that `clipregion` cuts the button to (owned by the caller):
    // the GDI rounded rectangle, whose ellipse is 2 x `rndheight` wide and
    // 2 x `rndwidth` high, or the plain rectangle without both corner sizes.
    HRGN CreateClipRegion();

private:
    int m_roundWidth = 0;        // `rndwidth` / `rndwidht`: horizontal corner radius
    int m_roundHeight = 0;       // `rndheight`: vertical corner radius
    int m_drawBackground = 1;    // `bdrawbg`: stored; the fill is drawn regardless
    int m_lineSize = 1;          // `linesize`, before DPI scaling; 0 or less: no outline
    int m_clipRegion = 0;        // `clipregion`
    DWORD m_lineColor = 0;       // `linecolor`, ARGB
    DWORD m_lineColorHover = 0;  // `linecolorhover`, ARGB
    DWORD m_lineColorPush = 0;   // `linecolorpush`, ARGB
};

// A dialog button that mirrors its state changes into its direct children,
// so their own hover, pushed, checked and disabled looks follow the button.
class CBkSyncStatusDlgBtn : public CBkDialogButton, public BkChildViewImpl {
    BKOBJ_DECLARE_CLASS_NAME("syncstatusbtn")
public:
    CBkSyncStatusDlgBtn() { m_headAcceptLButtonDownMsg = 1; }

    // CBkWindow:
    // Hover, pushed, checked and disabled for every direct child first, then
    // the whole change for the button. Hidden is not mirrored, and a child
    // disabled on its own stays disabled when the button is enabled again.
    DWORD ModifyState(DWORD add, DWORD remove) override;
    bool NeedRedrawOnStateChange() override { return true; }

private:
    // Children that got their disabled bit from this button.
    std::vector<UINT> m_lentDisabled;
};

// A leaf that fills a rounded shape with its state background colour in place
// of the rectangular background, and clips nothing.
class CBkRoundRect : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("rundrect")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    bool RedrawRegion(HDC dc, HRGN region) override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkRoundRect, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintRoundRect)
    BK_ELEMENT_END_MSG_MAP()

protected:
    // Fills the rounded path (inset 1) with the state background colour at
    // the style's `alphabg`; `fill` false only strokes (for subclasses).
    void PaintShape(HDC dc, bool fill, bool stroke, COLORREF lineColor, int lineAlpha, int lineSize);

    int m_roundWidth = 0;   // `rndwidth` / `rndwidht`
    int m_roundHeight = 0;  // `rndheight`

private:
    void OnPaintRoundRect(HDC dc);
};

// A rounded outline in `crline` at `crlinealpha`, filled only with `bdrawbg`.
class CBkRoundRectPath : public CBkRoundRect {
    BKOBJ_DECLARE_CLASS_NAME("rundrectpath")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkRoundRectPath, CBkRoundRect)
        BK_MSG_WM_PAINT(OnPaintOutline)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintOutline(HDC dc);

    int m_drawBackground = 0;  // `bdrawbg`: fill the inside
    COLORREF m_lineColor = 0;  // `crline`, RRGGBB; black by default
    int m_lineAlpha = 255;     // `crlinealpha`
    int m_lineSize = 1;        // `linesize`, before DPI scaling
};

}  // namespace BkWin
