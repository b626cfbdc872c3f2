// Elements that show or edit a value: the progress bars (progress,
// progressex), the check and radio boxes (check, radio, customradio) and the
// slider; the line (hr); and the two hosts that give a native child window of
// the host window a place in the element tree (realwnd, realwnd2).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "ui/core/bkmsgmap.h"
#include "ui/core/bkwindow.h"

namespace BkWin {

// ---------------------------------------------------------------------------
// Progress bars

// A bar filled by the ratio of `value` within [`min`, `max`], with an optional
// percentage written twice (in the text colour, then in the background colour
// over the filled part), or a marquee block that advances one step per paint.
class CBkProgress : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("progress")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_PROGRESSBAR; }
    // The filled percent; none for a marquee.
    std::wstring GetAccessibleValue() override;

    // Normalises the bounds and the value as a paint does (max below min is
    // swapped, value clamped into them) and returns the filled percent, 0 to
    // 100, truncated.
    int UpdatePercent();
    int GetMin() const noexcept { return m_min; }
    int GetMax() const noexcept { return m_max; }
    int GetValue() const noexcept { return m_value; }
    // The text the bar writes for a percent.
    virtual std::wstring FormatPercent(int percent) const;
    // The marquee block as the last paint left it, where the element is now.
    RECT GetMarqueeBlock() const noexcept;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkProgress, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintProgress)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

protected:
    // The filled part drawn by `posskin` (skin height, centred vertically).
    virtual RECT SkinBarRect(int skinHeight) const;
    // The filled part drawn as a rounded rectangle.
    virtual RECT PlainBarRect() const;

private:
    // The filled fraction done / range, as exact integers (range 0: empty).
    struct Fraction {
        std::uint32_t done = 0;
        std::uint32_t range = 0;
        // `whole` times the fraction, truncated toward zero.
        LONG Of(LONG whole) const noexcept;
    };
    // Normalises as UpdatePercent says.
    Fraction UpdateFraction();
    void OnPaintProgress(HDC dc);
    // The base measure; `bgskin` gives the height.
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);
    // One marquee step; returns the block to draw.
    RECT StepMarquee();
    static void FillBar(HDC dc, const RECT& bar);

    std::string m_bgSkin;    // `bgskin`
    std::string m_posSkin;   // `posskin`
    int m_skinPosX = 2;      // `skinposx`
    int m_min = 0;           // `min`
    int m_max = 0;           // `max`
    int m_value = 0;         // `value`
    int m_showPercent = 0;   // `showpercent`
    int m_marquee = 0;       // `progressbar`
    // The marquee block and its start x, relative to the element's top-left
    // corner: the block moves with the element.
    RECT m_block = {0, 0, 0, 0};
    LONG m_blockStart = 0;
    bool m_firstMarqueePaint = true;
};

// A progress bar whose percentage is followed by `extendtext` and whose
// filled part is inset by `posimg_left`.
class CBkProgressEx : public CBkProgress {
    BKOBJ_DECLARE_CLASS_NAME("progressex")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkProgress:
    std::wstring FormatPercent(int percent) const override;

protected:
    RECT SkinBarRect(int skinHeight) const override;
    RECT PlainBarRect() const override;

private:
    std::wstring m_extendText;  // `extendtext`
    int m_posImgLeft = 2;       // `posimg_left`
};

// ---------------------------------------------------------------------------
// Check and radio boxes

// What the check and radio boxes share: a system glyph (the visual style's
// button part when the theme library is loaded, else the classic frame
// control) at the left edge, and the text after it, vertically centred.
class CBkGlyphBox : public CBkWindow {
public:
    ~CBkGlyphBox() override;

    // CBkWindow:
    bool NeedRedrawOnStateChange() override { return true; }

    // Whether the last paint drew the themed glyph.
    bool IsThemed() const noexcept { return m_theme != nullptr; }

protected:
    CBkGlyphBox() = default;

    // Draws the glyph into `glyph` and the text `textOffset` (unscaled) right
    // of the element's left edge.
    void PaintGlyphAndText(HDC dc, const RECT& glyph, bool radio, int textOffset);
    // The base measure widened by the text offset, at least `minHeight` high
    // (both unscaled).
    void MeasureGlyphBox(bool calcValidRects, SIZE* size, int textOffset, int minHeight);

private:
    HANDLE m_theme = nullptr;  // HTHEME of "BUTTON", closed with the element
};

// A check box: a release over it toggles the checked state before the host
// sends the command notification.
class CBkCheckBox : public CBkGlyphBox {
    BKOBJ_DECLARE_CLASS_NAME("check")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow: checked from the element's checked state, as the glyph is.
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_CHECKBUTTON; }

    // `unique_id`: list items report it with their check box's events.
    int GetUniqueId() const noexcept { return m_uniqueId; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkCheckBox, CBkGlyphBox)
        BK_MSG_WM_PAINT(OnPaintCheck)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
        BK_MSG_WM_LBUTTONUP(OnLButtonUp)
    BK_ELEMENT_END_MSG_MAP()

private:
    // `checkbox_sizeH`, falling back to `checkbox_size` once below 1.
    int GlyphHeight();
    void OnPaintCheck(HDC dc);
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);
    // Toggles only when released over the element.
    void OnLButtonUp(UINT keys, POINT point);

    int m_check = 0;              // `check`: stored only
    std::string m_skin = "cmn_checkbox";             // `skin`: stored only
    std::string m_skinCheck = "cmn_checkbox_check";  // `skin_check`: stored only
    int m_size = 13;              // `checkbox_size`
    int m_sizeH = 0;              // `checkbox_sizeH`
    int m_textSpacing = 4;        // `text_spacing`
    int m_uniqueId = 0;           // `unique_id`: stored only
};

// A radio box: a member of its group (the empty name without `group`,
// process-wide) from load to destruction; a release checks it and unchecks
// the group's other members.
class CBkRadioBox : public CBkGlyphBox {
    BKOBJ_DECLARE_CLASS_NAME("radio")
public:
    ~CBkRadioBox() override;

    // CBkObject:
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_RADIOBUTTON; }

    const std::string& GetGroup() const noexcept { return m_group; }
    const char* GetFocusGroup() const override { return m_group.c_str(); }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkRadioBox, CBkGlyphBox)
        BK_MSG_WM_PAINT(OnPaintRadio)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
        BK_MSG_WM_LBUTTONUP(OnLButtonUp)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintRadio(HDC dc);
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);
    // The release point is not tested: a press that ends outside still checks.
    void OnLButtonUp(UINT keys, POINT point);
    void LeaveGroup();

    int m_check = 0;                           // `check`: stored only
    std::string m_group;                       // `group`
    std::string m_skin = "cmn_radio";          // `skin`: stored only
    std::string m_skinCheck = "cmn_radio_check";  // `skin_check`: stored only
    int m_size = 12;                           // `radiobox_size`
    int m_textSpacing = 2;                     // `text_spacing`
    bool m_joined = false;
};

// The radio box under its second tag.
class CBkSelfDefineRadioBox : public CBkRadioBox {
    BKOBJ_DECLARE_CLASS_NAME("customradio")
};

// ---------------------------------------------------------------------------
// Slider

// A thumb on a track, its position a percent. A press on the track centres
// the thumb under the pointer, a drag moves it; each change of the percent is
// offered to the owner first (code 11, refusable). The end of a drag, seen
// when the host removes the pushed state, is reported with code 12.
class BkSlider : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("slider")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    DWORD ModifyState(DWORD add, DWORD remove) override;
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_SLIDER; }
    std::wstring GetAccessibleValue() override { return std::to_wstring(m_position); }
    // Arrows one percent, Page Up/Down ten, Home/End the ends.
    bool OnFocusKey(UINT key) override;
    // A percent from 0 to 100.
    bool SetAccessibleValue(const std::wstring& value, bool apply) override;

    int GetPosition() const noexcept { return m_position; }
    // Clamped to 0-100; the thumb follows.
    void SetPosition(int percent);
    const RECT& GetThumbRect() const noexcept { return m_thumb; }
    bool IsDragging() const noexcept { return m_dragging; }
    // The thumb width: the thumb skin's (unscaled), else 10.
    int GetThumbWidth() const;
    // The percent of a thumb left edge; 0 when the track has no room.
    int PercentOf(int thumbLeft) const;

    BK_ELEMENT_BEGIN_MSG_MAP(BkSlider, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintSlider)
        BK_MSG_WM_LBUTTONDOWN(OnLButtonDown)
        BK_MSG_WM_MOUSEMOVE(OnMouseMove)
        BK_MSG_WM_LBUTTONUP(OnLButtonUp)
        BK_MSG_WM_MOUSELEAVE(OnMouseLeave)
        BK_MSG_WM_WINDOWPOSCHANGED(OnWindowPosChangedSlider)
    BK_ELEMENT_END_MSG_MAP()

private:
    void LayoutThumb();
    // A thumb left edge kept on the track.
    int ClampThumbLeft(int left) const;
    // Moves the thumb; when its percent differs from the position, offers it
    // (code 11) and either takes it or puts the thumb back. False when the
    // owner destroyed the slider in the notification: touch nothing then.
    bool MoveThumbTo(int left);
    // A change by keyboard or reader: offered with code 11 like a drag step,
    // then, when taken, ended with code 12 like a drag. False when the owner
    // destroyed the slider in a notification.
    bool ChangePosition(int percent);
    void OnPaintSlider(HDC dc);
    void OnLButtonDown(UINT keys, POINT point);
    void OnMouseMove(UINT keys, POINT point);
    void OnLButtonUp(UINT, POINT) {}
    void OnMouseLeave();
    void OnWindowPosChangedSlider(const WINDOWPOS* pos);

    int m_position = 0;        // `sliderpos`, percent
    int m_dragOffset = 0;      // pointer x minus thumb left during a drag
    int m_bgLeftMargin = 0;    // `bgleftmargin`
    int m_bgRightMargin = 0;   // `bgrightmargin`
    int m_bgTopMargin = 0;     // `bgtopmargin`
    int m_bgBottomMargin = 0;  // `bgbottommargin`
    std::string m_skinBg;      // `skinbg`: the track
    std::string m_skin;        // `skin`: the thumb
    RECT m_thumb = {0, 0, 0, 0};
    bool m_dragging = false;
    bool m_thumbHover = false;
};

// ---------------------------------------------------------------------------
// Line

// A line from the element's top-left to its bottom-right corner; a
// horizontal rule is an element of height 0.
class CBkLine : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("hr")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_SEPARATOR; }

    int GetPenStyle() const noexcept { return m_penStyle; }
    int GetPenWidth() const noexcept { return m_penWidth; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkLine, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintLine)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintLine(HDC dc);

    int m_penWidth = 1;           // `size`
    int m_penStyle = PS_SOLID;    // `style`
};

// ---------------------------------------------------------------------------
// Native-window hosts

// Gives the host's child window whose control id is the element's `id` the
// element's place: it is moved with the element, shown and hidden with it,
// and hidden when the element is destroyed. The application creates and
// destroys the window (see BkCreateRealWindows); the element never does.
class CBkRealWnd : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("realwnd")
public:
    // CBkWindow:
    bool NeedRedrawOnStateChange() override { return false; }
    // The native window answers a reader for itself.
    DWORD GetAccessibleRole() override { return 0; }
    // Follows the notices of the containers above: shown or hidden with
    // them, moved and cut with a scrolling parent's view.
    void OnBroadcast(DWORD notice, WPARAM wParam, LPARAM lParam) override;

    // The real host's child window of this element's id; null without an id
    // (0 is no window, never the host's child of control id 0).
    virtual HWND GetRealWindow() const;
    // Puts the window where the element shows now (after it was created).
    virtual void PlaceRealWindow();
    // From the element's coordinates to the real host's client area.
    const POINT& GetOffset() const noexcept { return m_offset; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkRealWnd, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintRealWnd)
        BK_MSG_WM_WINDOWPOSCHANGED(OnWindowPosChangedRealWnd)
        BK_MSG_WM_SHOWWINDOW(OnShowRealWnd)
        BK_MSG_WM_DESTROY(OnDestroyRealWnd)
    BK_ELEMENT_END_MSG_MAP()

protected:
    virtual void OnPaintRealWnd(HDC) {}
    void OnWindowPosChangedRealWnd(const WINDOWPOS* pos);
    void OnShowRealWnd(bool show, UINT status);
    void OnDestroyRealWnd();
    // The window that finally shows the elements (through message windows).
    HWND RealHost() const;
    // The element's rectangle in the real host's client area.
    RECT GetPlacedRect() const;
    // The move record, from the real host.
    void SendMoved();
    // Cuts the window to the parent's view (removes the cut when it has none).
    void ApplyClip(HWND window);

    // Set by a scrolling parent's position notice.
    POINT m_offset = {0, 0};
    RECT m_clip = {0, 0, 0, 0};
    bool m_clipped = false;
};

// A native-window host that asks its window to paint whenever it is painted.
class CBkRealWnd2 : public CBkRealWnd {
    BKOBJ_DECLARE_CLASS_NAME("realwnd2")

protected:
    void OnPaintRealWnd(HDC dc) override;
};

// Creates the native windows of the "realwnd" and "realwnd2" elements under
// `root` that have none yet: `create` is called with the host window and the
// element and returns a child window of the host whose control id is the
// element's id (or null). A "realwndex" element gets the window `create`
// returns attached, whatever its id. Each new window is placed at its element
// and shown only where the element is visible. Returns how many windows were
// created.
using BkRealWindowFactory = HWND (*)(HWND host, CBkWindow& element, void* context);
int BkCreateRealWindows(HWND host, CBkWindow& root, BkRealWindowFactory create, void* context);

}  // namespace BkWin
