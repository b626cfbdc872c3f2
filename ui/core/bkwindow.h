// CBkWindow: the element, a window-less object that owns a rectangle in its
// host window's client area, state bits, a text, a style class and the common
// attributes. Containers and the host drive it with window messages through
// SendElementMessage; it reports to the host with WM_NOTIFY records.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>

#include "ui/core/bkaccessible.h"
#include "ui/core/bklayoutparam.h"
#include "ui/core/bkpos.h"
#include "ui/core/ibkwindow.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkobject.h"

namespace BkWin {

class BkStyle;
class CBkContainerWnd;

// State bits. Hidden and disabled also count when an ancestor carries them.
constexpr DWORD kBkStateNormal = 0x00;
constexpr DWORD kBkStateHover = 0x01;
constexpr DWORD kBkStatePushed = 0x02;
constexpr DWORD kBkStateChecked = 0x04;
constexpr DWORD kBkStateHidden = 0x08;
constexpr DWORD kBkStateDisabled = 0x10;

// Position flags: one bit of each group is set after loading.
constexpr DWORD kBkPosWidthFixed = 0x01;    // the specified width
constexpr DWORD kBkPosWidthContent = 0x02;  // the element computes its width
constexpr DWORD kBkPosWidthFull = 0x04;     // as wide as the container offers
constexpr DWORD kBkPosWidthMask = 0x0F;
constexpr DWORD kBkPosHeightFixed = 0x10;
constexpr DWORD kBkPosHeightContent = 0x20;
constexpr DWORD kBkPosHeightFull = 0x40;
constexpr DWORD kBkPosHeightMask = 0xF0;
constexpr DWORD kBkPosNotFloat = 0x100;
constexpr DWORD kBkPosFloat = 0x200;
constexpr DWORD kBkPosFloatMask = 0x300;

// WINDOWPOS flag of WM_WINDOWPOSCHANGED: take exactly (x, y, x + cx, y + cy).
constexpr UINT kBkWindowPosExact = 0x200;

// Alignment values of `valign` and `align` (stored only).
constexpr DWORD kBkAlignTop = 0x0000;
constexpr DWORD kBkAlignMiddle = 0x1000;
constexpr DWORD kBkAlignBottom = 0x2000;
constexpr DWORD kBkAlignLeft = 0x0000;
constexpr DWORD kBkAlignCenter = 0x4000;
constexpr DWORD kBkAlignRight = 0x8000;

// `notify` bits: report mouse moves / mouse leave to the host.
constexpr int kBkNotifyMouseMoveBit = 0x1;
constexpr int kBkNotifyMouseLeaveBit = 0x2;

// Notification codes that elements send to the host (WM_NOTIFY).
constexpr UINT kBkNotifyRepaintRequest = 1000;
constexpr UINT kBkNotifyMouseReport = 6;
constexpr int kBkMouseReportMove = 3;
constexpr int kBkMouseReportLeave = 4;

// Repaint request: wParam the element id; header {null, element id, 1000}.
struct BKNMREPAINT {
    NMHDR hdr;
    UINT element;  // element handle
    RECT rect;     // host client coordinates
};

// Mouse report: wParam the host's control id; header {host, control id, 6}.
struct BKNMMOUSEREPORT {
    NMHDR hdr;
    int id;              // element id
    const char* source;  // always "wnd"
    int event;           // kBkMouseReportMove or kBkMouseReportLeave
};

// The three registered element mouse-tracking messages. The module start-up
// registers them (CBkWinModule::Init); code that runs without it registers
// them on first use.
struct BkElementMessages {
    UINT mouseMove;      // "{24F8405F-BB3A-455e-B5B3-87220CD2E244}"
    UINT mouseLeave;     // "{AC6822FA-05D6-473b-BAE6-A5C2E0084549}"
    UINT mouseHoverEnd;  // "{826C229B-7EF0-4d33-AA49-D02117D188CA}"
};
const BkElementMessages& BkRegisterElementMessages();
// Whether this process has registered them yet.
bool BkElementMessagesRegistered() noexcept;

// The device-context settings an element changes while it paints, to be put
// back afterwards.
struct BkDCState {
    int bkMode = 0;
    COLORREF bkColor = 0;
    COLORREF textColor = 0;
    HGDIOBJ font = nullptr;
};

class CBkWindow : public CBkObject, public IBkWindow {
public:
    CBkWindow();
    ~CBkWindow() override;

    // CBkObject:
    bool IsClass(const char* name) const override;
    const char* GetObjectClass() const override;
    // Text (with string references expanded), attributes, `show`, and the
    // size modes from `width`, `height` and `float` unless `pos` was taken.
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // CBkWindow:
    virtual std::wstring GetToolTipText();
    virtual int GetHeadAcceptLButtonDownMsg();
    virtual void OnBroadcast(DWORD p1, WPARAM p2, LPARAM p3);
    // The style class's cursor (arrow by default).
    virtual void SetCursor();
    // state = (state | add) & ~remove; returns the old state.
    virtual DWORD ModifyState(DWORD add, DWORD remove);
    virtual void SetHostWindow(HWND wnd);
    // This element's handle when (x, y) lies in its rectangle, else 0.
    virtual UINT HitTest(int x, int y, DWORD flag);
    virtual bool NeedRedrawOnStateChange();
    virtual bool IsContainer() const;
    // Background then WM_PAINT; false when `region` misses the rectangle.
    virtual bool RedrawRegion(HDC dc, HRGN region);
    virtual void DrawBackground(HDC dc);
    // Two places kept free in the element interface, so that an operation
    // added there later does not move ProcessMessage for element kinds
    // already built against it; nothing overrides them and both answer 0.
    virtual int Reserved1();
    virtual int Reserved2();
    // The element's message map; returns whether the message was handled.
    virtual bool ProcessMessage(UINT reserved, UINT msg, WPARAM wParam, LPARAM lParam,
                                LRESULT& result);
    // What a screen reader sees (after the message map, so the places above
    // stay where element kinds built against them expect them).
    // The MSAA role (ROLE_SYSTEM_*): link with `href`, static text with a
    // text, else 0, which leaves the element out of the tree and lets its
    // children stand in its place. A new element kind declares its role here.
    virtual DWORD GetAccessibleRole();
    // The own text, else the tooltip, else (not for groups) the names of the
    // visible children joined by spaces.
    virtual std::wstring GetAccessibleName();
    // The children a reader can reach through this element (also the source
    // of a derived name); a leaf role hides them from the tree.
    virtual size_t GetAccessibleChildCount();
    virtual CBkWindow* GetAccessibleChild(size_t index);
    // What a value display or an editor shows (a percent, a position);
    // empty for none. A link's value is its target, without asking this.
    virtual std::wstring GetAccessibleValue();
    // State bits the element kind knows beyond the common ones (a selected
    // tab head); 0 by default.
    virtual LONG GetAccessibleState();
    // Where the element is in host client coordinates: its rectangle taken
    // through every ancestor that shows its children in a space of its own
    // (MapChildRect), unless the element kind knows better (list items);
    // empty when out of view.
    virtual RECT GetAccessibleRect();
    // Takes a rectangle of `child`'s space into this element's space:
    // unchanged, unless this element shows its children shifted or cut (a
    // scrolled view).
    virtual void MapChildRect(const CBkWindow& child, RECT& rect) const;
    // Scrolls, when this element shows its children in a scrolled view, so
    // that `rect` of `child`'s space is whole in view (as much as fits);
    // nothing by default.
    virtual void RevealChildRect(const CBkWindow& child, const RECT& rect);
    // Whether the element's children stay out of the tree and only make up
    // its name: by default for the leaf roles (a tile for its texts).
    virtual bool IsAccessibleLeaf();
    // A key pressed while the element has the keyboard focus (a virtual-key
    // code); true when the element used it. The element may be gone when
    // this returns true: the caller looks it up again.
    virtual bool OnFocusKey(UINT key);
    // A reader's new value (put_accValue), taken when `apply`, else only
    // checked; false when the element takes none or the text is not a value
    // it knows.
    virtual bool SetAccessibleValue(const std::wstring& value, bool apply);
    // The name of the group whose members share one Tab stop and pass the
    // selection with the arrow keys (radio boxes); null for none.
    virtual const char* GetFocusGroup() const;
    // A keyboard or reader click on `child`, for containers that report
    // their children's clicks themselves (a list row); false when this
    // element leaves it to the host. `child` may be gone afterwards.
    virtual bool ActivateAccessibleChild(CBkWindow& child);

    // IBkWindow:
    void RequestRelayout() override;
    int ScaleValue(int v) override;
    int UnscaleValue(int v) override;

    // Identity and tree.
    UINT GetHandle() const noexcept { return m_handle; }
    UINT GetParentHandle() const noexcept { return m_parentHandle; }
    // The parent resolved through the registry; null for a root or a stale link.
    CBkWindow* GetParent() const;
    // The parent when it is a container, else null.
    CBkContainerWnd* GetParentContainer() const;
    // Stores the parent handle and copies the parent's DPI-aware flag.
    void SetParent(UINT parentHandle);
    HWND GetHostWindow() const noexcept { return m_hostWnd; }
    int GetCmdID() const noexcept { return m_id; }
    void SetCmdID(int id) noexcept { m_id = id; }

    // Geometry.
    const RECT& GetRect() const noexcept { return m_rect; }
    DWORD GetPositionFlags() const noexcept { return m_positionFlags; }
    bool IsFloat() const noexcept { return (m_positionFlags & kBkPosFloat) != 0; }
    int GetPosCount() const noexcept { return m_pos.count; }
    const BkPosList& GetPosList() const noexcept { return m_pos; }
    int GetSpecifiedWidth() const noexcept { return m_specifiedWidth; }
    int GetSpecifiedHeight() const noexcept { return m_specifiedHeight; }
    BkLayoutParam& GetLayoutParam() noexcept { return m_layoutParam; }
    const BkLayoutParam& GetLayoutParam() const noexcept { return m_layoutParam; }

    // Text. SetText re-measures a content-sized element without four
    // coordinates and tells the parent ("text"); returns 0.
    const std::wstring& GetText() const noexcept { return m_text; }
    int SetText(const std::wstring& text);

    // State.
    DWORD GetState() const noexcept { return m_state; }
    // Sets or clears the hidden bit and tells the parent ("show") when it changes.
    void SetVisible(bool show);
    bool IsVisibleDeep() const;
    bool IsDisabledDeep() const;
    // 3 disabled, else 2 pushed, else 1 hover, else 0 (own bits).
    int GetStateIndex() const noexcept;

    // Attributes.
    const std::wstring& GetHref() const noexcept { return m_href; }
    const std::wstring& GetTip() const noexcept { return m_tip; }
    int GetTransparent() const noexcept { return m_transparent; }
    const std::string& GetStyleName() const noexcept { return m_styleName; }
    // The style class (the default class for an unknown name); fetched anew
    // on every call because the table may be reloaded.
    const BkStyle& GetStyle() const;
    COLORREF GetBgColor() const noexcept { return m_crBg; }
    COLORREF GetTextColor() const noexcept { return m_crText; }
    WORD GetFontCode() const noexcept { return m_fontCode; }
    int GetAlphaText() const noexcept { return m_alphaText; }
    DWORD GetVAlign() const noexcept { return m_vAlign; }
    DWORD GetAlign() const noexcept { return m_align; }
    int GetBorder() const noexcept { return m_border; }
    int GetCorrectDrawBg() const noexcept { return m_correctDrawBg; }
    int GetNotify() const noexcept { return m_notify; }
    int GetUserData() const noexcept { return m_userData; }
    void SetUserData(int data) noexcept { m_userData = data; }
    bool IsDpiAware() const noexcept { return m_dpiAware != 0; }
    void SetDpiAware(int dpiAware) noexcept { m_dpiAware = dpiAware; }

    // The element's font code, else the style's; with code 0 and !force the
    // cached handle; otherwise the font pool's font, cached.
    HFONT GetFont(bool force);
    // The effective DrawText format: the element's, or the style's textmode
    // when that is 0 or `forceupdatestyle` is set.
    UINT GetTextFormat();
    // The state background colour: disabled, pushed, hover colours of the
    // style, else crbg of the element, else of the style; CLR_INVALID if none.
    COLORREF GetStateBgColor() const;

    // Repaint request for `rect` (host client coordinates) while the element
    // is visible and a host window exists.
    void NotifyInvalidate(const RECT& rect);
    void NotifyInvalidate() { NotifyInvalidate(m_rect); }
    void NotifyParentAttributeChanged(const char* name);

    // Message bookkeeping of the current message map run.
    void SetMsgHandled(bool handled) noexcept { m_msgHandled = handled; }
    [[nodiscard]] bool IsMsgHandled() const noexcept { return m_msgHandled; }

    // Prepares the device context for this element's text (font, colours,
    // background mode) and returns the text rectangle; RestoreDC puts back
    // what PrepareDC changed.
    RECT PrepareDC(HDC dc, BkDCState& saved);
    static void RestoreDC(HDC dc, const BkDCState& saved);
    // Draws `text` into `rect` as the plain text paint does (YaHei correction,
    // shadow or GDI+ per style), with the context as PrepareDC left it.
    void DrawElementText(HDC dc, const std::wstring& text, RECT rect, UINT format);

protected:
    // Looks `name` up in the class's own attribute rows (`owner` is this
    // element as that class), then asks for what the change invalidates.
    template <class Owner, std::size_t N>
    int ApplyAttributeRows(Owner& owner, const BkAttributeRow<Owner> (&rows)[N], const std::string& name,
                           const std::string& value, bool loading)
    {
        const BkAttributeOutcome outcome = BkApplyAttributeRow(rows, owner, name, value, loading);
        Invalidate(outcome.invalidate);
        return outcome.result;
    }
    // A repaint request or a relayout request; nothing for kNone.
    void Invalidate(BkInvalidate what);

    // The base handlers; derived message maps call them to chain explicitly.
    // Positioning by a WINDOWPOS record (see kBkWindowPosExact).
    void OnWindowPosChanged(const WINDOWPOS* pos);
    // The size for an offer: four coordinates resolved against it, else the
    // content size (layout sizes, else the measured text plus margins).
    void OnNcCalcSize(bool calcValidRects, SIZE* size);
    // Paints the text when there is one.
    void OnPaint(HDC dc);
    // The measured text size (no margins) within `rect`.
    SIZE MeasureText(RECT rect);
    // The font code used for measuring: own or style (hover font while
    // hovered), else the nearest ancestor's.
    WORD GetMeasureFontCode() const;
    // `pos`: the position list, scaled; two or four coordinates make both
    // size modes the content mode.
    void SetPosList(const std::string& value);

    UINT m_handle;                 // registry handle, never 0
    UINT m_parentHandle = 0;       // 0 for a root
    HWND m_hostWnd = nullptr;      // the real window that hosts the tree
    int m_id = 0;                  // `id`
    RECT m_rect = {0, 0, 0, 0};    // host client coordinates
    DWORD m_positionFlags = 0;     // kBkPos* bits
    std::wstring m_text;
    int m_specifiedWidth = 0;
    int m_specifiedHeight = 0;
    DWORD m_state = kBkStateNormal;
    DWORD m_vAlign = kBkAlignTop;
    DWORD m_align = kBkAlignLeft;
    std::wstring m_href;
    int m_transparent = 0;         // non-zero: ignored by the container's hit test
    std::wstring m_tip;
    std::string m_styleName;       // `class`; empty selects the default class
    COLORREF m_crBg = CLR_INVALID;
    COLORREF m_crText = CLR_INVALID;
    HFONT m_font = nullptr;        // owned by the font pool
    WORD m_fontCode = 0;
    UINT m_textFormat = 0;         // 0 selects the style's textmode
    int m_alphaText = -1;
    int m_headAcceptLButtonDownMsg = 0;
    BkPosList m_pos;
    int m_forceUpdateStyle = 0;
    int m_autoFixTextRect = 1;
    int m_border = 0;
    int m_dpiAware = 0;
    int m_userData = 0;
    int m_correctDrawBg = 1;
    BkLayoutParam m_layoutParam;
    bool m_msgHandled = false;
    int m_notify = 0;
};

// Clears the handled flag, runs the element's message map with result 0 and
// returns the result. A null element yields 0.
LRESULT SendElementMessage(CBkWindow* element, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace BkWin
