// Composite containers: a container that routes the mouse to its own
// children and reports them to a listener (ownereventdlg), the slider built
// from children of fixed ids on it (sliderviewex), the progress bar built
// from children of fixed ids (composeprogress), the scrolling viewport over
// one content element (scrollwnd) and the native window that follows a
// scrolling parent (realwndex).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "ui/core/bkdialog.h"
#include "ui/core/bkmsgmap.h"
#include "ui/elements/common/bkchildview.h"
#include "ui/elements/list/bklist.h"
#include "ui/elements/list/bklistmouse.h"
#include "ui/elements/value/bkvaluectrl.h"
#include "ui/host/bkmsgwnd.h"
#include "ui/resources/bkbitmap.h"

namespace BkWin {

// The host hit-tests this container as one element; inside, it tracks the
// hovered, pressed and right-pressed child itself.
class CBkOwnerEventDlg : public CBkDialog, public BkChildViewImpl {
    BKOBJ_DECLARE_CLASS_NAME("ownereventdlg")
public:
    // What happens to the children; points are in host client coordinates.
    // Every operation does nothing unless overridden.
    class IChildCtrlEventListener {
    public:
        virtual ~IChildCtrlEventListener() = default;
        virtual void OnChildLButtonDown(CBkOwnerEventDlg*, CBkWindow*, POINT) {}
        // Released over the child it went down on.
        virtual void OnChildClick(CBkOwnerEventDlg*, CBkWindow*, POINT) {}
        virtual void OnChildRButtonDown(CBkOwnerEventDlg*, CBkWindow*, POINT) {}
        virtual void OnChildRButtonUp(CBkOwnerEventDlg*, CBkWindow*, POINT) {}
        virtual void OnChildHover(CBkOwnerEventDlg*, CBkWindow*) {}
        // The pointer left the child, a press ended elsewhere, or the pointer
        // left the container.
        virtual void OnChildLeave(CBkOwnerEventDlg*, CBkWindow*) {}
        virtual void OnChildWheel(CBkOwnerEventDlg*, CBkWindow*, short, UINT, POINT) {}
        virtual void OnChildLButtonDblClk(CBkOwnerEventDlg*, CBkWindow*, POINT) {}
        // Over a child, or anywhere while a child is pressed.
        virtual void OnChildMouseMove(CBkOwnerEventDlg*, CBkWindow*, POINT) {}
    };

    // Not owned; null detaches.
    void SetListener(IChildCtrlEventListener* listener) noexcept { m_listener = listener; }
    IChildCtrlEventListener* GetListener() const noexcept { return m_listener; }

    // The element a press at the point would reach: the topmost child (the
    // last in child order, floating children first, as the host hit-tests)
    // that is neither hidden nor transparent and whose hit test answers
    // (maybe a descendant); null for none.
    CBkWindow* ChildAt(POINT point);
    CBkWindow* GetHoverChild() const;
    CBkWindow* GetPressedChild() const;

    // CBkWindow:
    // Itself for every point inside.
    UINT HitTest(int x, int y, DWORD flag) override;
    // The hovered child's cursor while it is enabled, else its own.
    void SetCursor() override;
    std::wstring GetToolTipText() override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkOwnerEventDlg, CBkDialog)
        BK_MSG_WM_MOUSEMOVE(OnMouseMove)
        BK_MSG_WM_LBUTTONDOWN(OnLButtonDown)
        BK_MSG_WM_LBUTTONUP(OnLButtonUp)
        BK_MSG_WM_LBUTTONDBLCLK(OnLButtonDblClk)
        BK_MSG_WM_RBUTTONDOWN(OnRButtonDown)
        BK_MSG_WM_RBUTTONUP(OnRButtonUp)
        BK_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        BK_MSG_WM_MOUSELEAVE(OnMouseLeave)
    BK_ELEMENT_END_MSG_MAP()

protected:
    // The wheel as the container routes it: the hovered child's answer.
    LRESULT OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam);

    IChildCtrlEventListener* m_listener = nullptr;

private:
    void OnMouseMove(UINT keys, POINT point);
    void OnLButtonDown(UINT keys, POINT point);
    void OnLButtonUp(UINT keys, POINT point);
    void OnLButtonDblClk(UINT keys, POINT point);
    void OnRButtonDown(UINT keys, POINT point);
    void OnRButtonUp(UINT keys, POINT point);
    void OnMouseLeave();
    // State change of a child, repainted when it asks for that.
    static void ChangeChildState(CBkWindow* child, DWORD add, DWORD remove);
    // Hover off, WM_MOUSELEAVE, listener leave.
    void LeaveChild(CBkWindow* child);

    UINT m_hoverChild = 0;
    UINT m_pressedChild = 0;
    UINT m_rightPressedChild = 0;
};

// A slider of children with fixed ids: 1 decrease button, 2 increase button,
// 3 track, 4 filled part, 5 thumb.
class CBkSliderViewEx : public CBkOwnerEventDlg, public CBkOwnerEventDlg::IChildCtrlEventListener {
    BKOBJ_DECLARE_CLASS_NAME("sliderviewex")
public:
    // Why the value changed.
    enum Reason {
        kReasonSet = 0,       // `current_value`
        kReasonTrack = 1,     // press on the track
        kReasonDecrease = 2,  // the decrease button
        kReasonIncrease = 3,  // the increase button
        kReasonDrag = 4,      // the thumb dragged
        kReasonWheel = 5,     // the wheel
        kReasonKey = 6,       // a key while focused, or a screen reader
    };
    class IValueObserver {
    public:
        virtual ~IValueObserver() = default;
        virtual void OnValueChanged(CBkSliderViewEx*, int, int) {}
        virtual void OnDragStarted(CBkSliderViewEx*) {}
        virtual void OnDragEnded(CBkSliderViewEx*) {}
    };
    enum ChildId { kDecreaseId = 1, kIncreaseId = 2, kTrackId = 3, kFilledId = 4, kThumbId = 5 };

    // The slider hears its own children.
    CBkSliderViewEx() { m_listener = this; }

    // CBkObject:
    // The container's loading; the filled part becomes transparent so that
    // presses on it reach the track.
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // CBkWindow: one slider to a reader and the keyboard; its parts make
    // no objects of their own.
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_SLIDER; }
    std::wstring GetAccessibleValue() override { return std::to_wstring(m_value); }
    // Arrows one `step_value`, Page Up/Down a tenth of `max_value`, Home/End
    // the ends; the observer hears each change as it hears a drag's.
    bool OnFocusKey(UINT key) override;
    // A value from 0 to `max_value`.
    bool SetAccessibleValue(const std::wstring& value, bool apply) override;

    // CBkContainerWnd:
    void RepositionChildren() override;
    void RepositionChild(CBkWindow* child) override;

    // Not owned; null detaches.
    void SetValueObserver(IValueObserver* observer) noexcept { m_observer = observer; }
    int GetValue() const noexcept { return m_value; }
    int GetMaxValue() const noexcept { return m_maxValue; }
    bool IsDragging() const noexcept { return m_dragging; }
    // Clamped to [0, max_value]; a change places the parts, repaints and
    // tells the observer. True when the value changed.
    bool SetValue(int value, int reason);
    // SetValue of the value plus `step`, clamped without overflow.
    bool StepValue(long long step, int reason);

    // IChildCtrlEventListener:
    void OnChildLButtonDown(CBkOwnerEventDlg*, CBkWindow* child, POINT point) override;
    void OnChildClick(CBkOwnerEventDlg*, CBkWindow* child, POINT point) override;
    void OnChildLeave(CBkOwnerEventDlg*, CBkWindow* child) override;
    void OnChildMouseMove(CBkOwnerEventDlg*, CBkWindow* child, POINT point) override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkSliderViewEx, CBkOwnerEventDlg)
        BK_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnSliderWheel)
    BK_ELEMENT_END_MSG_MAP()

private:
    static bool SetCurrentValue(CBkSliderViewEx& self, const std::string& value, bool loading);
    static bool SetMaxValue(CBkSliderViewEx& self, const std::string& value, bool loading);
    LRESULT OnSliderWheel(UINT msg, WPARAM wParam, LPARAM lParam);
    // The value a pointer x over the track stands for, within [0, max_value].
    int ValueAt(int x) const;
    // The value as a fraction of `max_value`, at most 1.
    double Ratio() const noexcept;
    void EndDrag();
    CBkWindow* Part(int id) const;

    int m_value = 0;          // `current_value`
    int m_maxValue = 100;     // `max_value`, at least 1
    int m_stepValue = 1;      // `step_value`
    int m_wheelEnabled = 1;   // `enable_mousewhell`
    bool m_dragging = false;
    POINT m_pressPoint = {0, 0};
    bool m_loading = false;
    IValueObserver* m_observer = nullptr;
};

// A progress bar of children with fixed ids: 1 track, 2 filled part,
// 3 indicator. Drawn only as a whole: its children are never hit-tested.
class BkComposeProgress : public CBkDialog {
    BKOBJ_DECLARE_CLASS_NAME("composeprogress")
public:
    enum ChildId { kTrackId = 1, kFilledId = 2, kIndicatorId = 3 };

    BkComposeProgress() { m_onlyDrawChild = 1; }

    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_PROGRESSBAR; }
    std::wstring GetAccessibleValue() override;
    // Clipped to the control's rectangle with `clip_region`.
    bool RedrawRegion(HDC dc, HRGN region) override;
    // CBkContainerWnd:
    void RepositionChildren() override;
    void RepositionChild(CBkWindow* child) override;

    int GetValue() const noexcept { return m_value; }
    int GetMaxValue() const noexcept { return m_maxValue; }
    // The filled fraction, 0 to 1.
    double GetRatio() const noexcept;

private:
    static bool SetValueAttribute(BkComposeProgress& self, const std::string& value, bool loading);
    static bool SetMaxAttribute(BkComposeProgress& self, const std::string& value, bool loading);
    // Indicator, then filled part, then a repaint.
    void PlaceParts();

    int m_value = 0;        // `value`
    int m_maxValue = 100;   // `max_value`
    int m_clipRegion = 1;   // `clip_region`
};

// ---------------------------------------------------------------------------
// Scrolling viewport

// A view over one content element, scrolled by a vertical and a horizontal
// bar and the wheel. The content and the bars live in the window's own space
// ((0, 0) at its corner; the content shifted by the scroll position) and are
// hosted by a hidden message window, which turns their repaint requests into
// the scroll window's and passes everything else to the real host.
class CBkScrollWindow : public CBkDialog,
                        public IProcessMsgBack,
                        public BkChildViewImpl,
                        private IBkMsgWndHandler,
                        private IBkListMouseOwner {
    BKOBJ_DECLARE_CLASS_NAME("scrollwnd")
public:
    // A notch scrolls this many pixels when `wheelmove` is 0.
    static constexpr int kPixelsPerNotch = 65;

    CBkScrollWindow();
    ~CBkScrollWindow() override;

    // CBkObject:
    // The dialog's loading (the content only), then the bars of `scrollclass`.
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // CBkWindow:
    // The host sees one element; the scroll window routes inside.
    UINT HitTest(int x, int y, DWORD flag) override;
    bool RedrawRegion(HDC dc, HRGN region) override;
    void SetCursor() override;
    std::wstring GetToolTipText() override;
    // Only the scroll window itself: the content and the bars keep the
    // message window.
    void SetHostWindow(HWND wnd) override;
    void OnBroadcast(DWORD notice, WPARAM wParam, LPARAM lParam) override;
    // The content, then the vertical and the horizontal bar.
    size_t GetAccessibleChildCount() override { return m_children.size() + 2; }
    CBkWindow* GetAccessibleChild(size_t index) override;
    // The content shifted by the scroll and cut to the view; the bars as
    // they are.
    void MapChildRect(const CBkWindow& child, RECT& rect) const override;
    // The least scroll that shows the content's rectangle whole in the
    // view; the top-left edge when it does not fit.
    void RevealChildRect(const CBkWindow& child, const RECT& rect) override;

    // Points arrive in host coordinates.
    BK_ELEMENT_BEGIN_MSG_MAP(CBkScrollWindow, CBkDialog)
        BK_MSG_ENTRY(BkIsElementMouseMessage(uMsg), lResult = 0)
        BK_MSG_WM_WINDOWPOSCHANGED(OnPositioned)
        BK_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        BK_MSG_ENTRY(CBkListMouseRouter::Routes(uMsg), lResult = OnRoutedMouse(uMsg, wParam, lParam))
        BK_MESSAGE_HANDLER(WM_BK_LIST_SCROLLCHANGED, OnScrollChanged)
        BK_MSG_WM_DESTROY(OnDestroy)
    BK_ELEMENT_END_MSG_MAP()

    // CBkContainerWnd: the content is placed by the scroll window's layout.
    void RepositionChildren() override { Relayout(); }
    void RepositionChild(CBkWindow* child) override;
    void OnChildAttributeChanged(CBkWindow* child, const char* name) override;

    // CBkDialog: the first child the tag tables can create is the content.
    bool LoadChildren(const TiXmlElement* first) override;

    // IProcessMsgBack: the message window's messages.
    bool ProcessMsgBack(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Measures the content, shows the bars it needs, places them and the
    // content, then repaints. Nothing without both bars.
    void Relayout();
    // Scrolls to the position (clamped to each bar's range); true when it
    // changed.
    bool ScrollTo(int x, int y);
    // (horizontal, vertical) scroll position.
    POINT GetScrollPos() const noexcept;
    // The window's rectangle without the bars that show (host coordinates).
    RECT GetViewRect() const;

    CBkWindow* GetContent() const { return GetChild(0); }
    CBkWindowScollBar* GetVerticalBar() const noexcept { return m_verticalBar.get(); }
    CBkWindowScollBar* GetHorizontalBar() const noexcept { return m_horizontalBar.get(); }
    HWND GetMessageWindow() const noexcept { return m_msgWnd.GetHwnd(); }
    int GetWheelMove() const noexcept { return m_wheelMove; }
    int GetExternLine() const noexcept { return m_externLine; }
    CBkWindow* GetHoveredElement() const;
    CBkWindow* GetPressedElement() const;

private:
    // IBkMsgWndHandler:
    LRESULT OnMsgWndMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // IBkListMouseOwner: the bars, then the content, in the window's space.
    UINT MouseHitTest(POINT point) override;
    void MouseNotify(BkListMouseEvent, CBkWindow&) override {}
    void MouseStateChanged(CBkWindow& element) override;
    HWND MouseHostWindow() const override { return m_hostWnd; }
    // The content gets points shifted by the scroll position, the bars not.
    POINT MouseElementPoint(const CBkWindow& element, POINT point) const override;

    std::unique_ptr<CBkWindowScollBar> CreateBar(bool horizontal);
    bool IsBar(const CBkWindow* element) const;
    // The element's (or its ancestor bar's) rectangle in host coordinates,
    // cut to the window.
    RECT ToHost(const CBkWindow* element, RECT rect) const;
    // Repaint and tell the content where it shows now.
    void Scrolled();
    void BroadcastPosition();
    void OnPositioned(WINDOWPOS* pos);
    LRESULT OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnRoutedMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnScrollChanged(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void Paint(HDC dc, HRGN region);

    CBkMsgWnd m_msgWnd;
    std::unique_ptr<CBkWindowScollBar> m_verticalBar;
    std::unique_ptr<CBkWindowScollBar> m_horizontalBar;
    std::string m_scrollClass = "listscrollbar";  // `scrollclass`
    int m_wheelMove = 0;                          // `wheelmove`
    int m_externLine = 1;                         // `externline`, kept for layouts that set it
    CBkListMouseRouter m_mouse{*this};
    CBkBitmap m_surface;
    // Where an outer scroll window shows this one's space (set by its
    // position notice); none for a window directly in a host.
    BkPositionNotice m_outer = {{0, 0}, {0, 0, 0, 0}};
    bool m_nested = false;
};

// ---------------------------------------------------------------------------
// Native window in a scrolling parent

// A native-window host for a window the application attaches. It follows a
// scrolling parent through the notices above and is cut to the parent's view;
// in a host that draws with per-pixel alpha, where child windows cannot show,
// the window may be a top-level one placed in screen coordinates.
class CBkRealWndEx : public CBkRealWnd {
    BKOBJ_DECLARE_CLASS_NAME("realwndex")
public:
    // Not owned while the host draws without per-pixel alpha; null detaches.
    void AttachRealWindow(HWND window);
    // Moves the native window to the element without waiting for a move.
    void FollowElement() { PlaceRealWindow(); }

    // CBkRealWnd:
    HWND GetRealWindow() const override;
    void PlaceRealWindow() override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkRealWndEx, CBkRealWnd)
        BK_MSG_WM_WINDOWPOSCHANGED(OnWindowPosChangedEx)
        BK_MSG_WM_SHOWWINDOW(OnShowEx)
        BK_MSG_WM_DESTROY(OnDestroyEx)
    BK_ELEMENT_END_MSG_MAP()

private:
    // Asked before each move, show and destroy: it may change with the host.
    bool HostDrawsAlpha() const;
    void OnWindowPosChangedEx(const WINDOWPOS* pos);
    void OnShowEx(bool show, UINT status);
    void OnDestroyEx();
    void ShowWithFrame(HWND window);

    HWND m_window = nullptr;
};

}  // namespace BkWin
