// The host window: the real window that owns the element tree of one layout
// document (root `layer` with up to three sections, header, body and footer),
// renders it into an off-screen bitmap, presents it, runs itself modally and
// routes mouse input to the elements. Everything that does not depend on the
// application class lives here; CBkDialogViewImplEx adds the class binding.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bkhandle.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkdialog.h"
#include "ui/core/bkwindow.h"
#include "ui/host/bkaccessibleobject.h"
#include "ui/host/bkhostclass.h"
#include "ui/host/bkshadowwnd.h"
#include "ui/host/bkwndbase.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkbitmap.h"

class TiXmlElement;

namespace BkWin {

class CBkDialogViewCore : public CBkWndBase, private IBkAccessibleHost {
public:
    static constexpr DWORD kDefaultStyle = WS_POPUP | WS_SYSMENU | WS_MAXIMIZEBOX;  // 0x80090000
    static constexpr DWORD kDefaultExStyle = WS_EX_CONTROLPARENT;                   // 0x00010000
    static constexpr WORD kDefaultLayoutId = 10000;

    // The attributes of a layout's root element, read by the host itself
    // (ApplyLayerAttributes), for tools that check and describe layouts.
    static const std::vector<BkAttributeDescription>& DescribeLayerAttributes();

    // The shared class of every host window (kBkHostWndClassName).
    static CBkWndClassInfo GetWndClassInfo() noexcept;

    ~CBkDialogViewCore() override;

    // Parses a `layer` document (UTF-8). Works on a live window too: the old
    // sections are emptied first and the window is laid out and repainted.
    bool LoadLayout(const std::string& text);
    // Fetches the "xml" resource of this id and loads it.
    bool LoadLayoutResource(WORD id);
    // The document fetched by Create when none was loaded; 0 disables that.
    void SetLayoutResourceId(WORD id) noexcept { m_layoutId = id; }

    // Creates the real window (owned by owner, or its child for a `child`
    // document); null on failure.
    HWND Create(HWND owner);
    // Creates the window, runs it modally and destroys it; the modal result,
    // or 0 when no window could be created.
    int DoModal();
    void EndDialog(int result);

    void Relayout();
    void RedrawRect(const RECT& rect);
    void RedrawAll();
    void RedrawElement(CBkWindow* element);
    // Header, then body, then footer.
    CBkWindow* FindElementByCmdId(int id);

    // Document and state accessors.
    [[nodiscard]] bool IsLoaded() const noexcept { return m_loaded; }
    [[nodiscard]] const std::wstring& GetTitle() const noexcept { return m_title; }
    [[nodiscard]] int GetWidth() const noexcept { return m_size.cx; }
    [[nodiscard]] int GetHeight() const noexcept { return m_size.cy; }
    [[nodiscard]] int GetMinWidth() const noexcept { return m_minSize.cx; }
    [[nodiscard]] int GetMinHeight() const noexcept { return m_minSize.cy; }
    [[nodiscard]] bool IsResizable() const noexcept { return m_frameBehaviour.resizable; }
    [[nodiscard]] bool IsHoldSize() const noexcept { return m_frameBehaviour.holdSize; }
    [[nodiscard]] bool IsMovable() const noexcept { return m_frameBehaviour.movable; }
    [[nodiscard]] bool IsHeaderFillingWindow() const noexcept { return m_headerFills; }
    [[nodiscard]] bool IsChildWindow() const noexcept { return (m_style & WS_CHILD) != 0; }
    [[nodiscard]] bool IsDpiAware() const noexcept { return m_dpiAware != 0; }
    // A length in window pixels, scaled as the document's own sizes are: only
    // for a DPI-aware document while display scaling is on.
    [[nodiscard]] int ScaleValue(int value) const;
    [[nodiscard]] bool IsDirty() const noexcept { return m_dirty; }
    [[nodiscard]] bool IsSizeChanged() const noexcept { return m_sizeChanged; }
    [[nodiscard]] HRGN GetPendingRegion() const noexcept { return m_pendingRgn.get(); }
    [[nodiscard]] HWND GetToolTipWindow() const noexcept { return m_toolTip.get(); }
    [[nodiscard]] CBkWindow* GetHoverElement() const;
    [[nodiscard]] CBkWindow* GetPushedElement() const;
    [[nodiscard]] int GetHitCode() const noexcept { return m_hitCode; }
    [[nodiscard]] int GetModalResult() const noexcept { return m_modalResult; }
    // The off-screen bitmap (premultiplied ARGB, bottom-up rows), always the client size.
    [[nodiscard]] HBITMAP GetOffscreenBitmap() const noexcept { return m_bitmap.GetHandle(); }
    [[nodiscard]] const DWORD* GetOffscreenBits() const noexcept { return m_bitmap.GetBits(); }
    [[nodiscard]] SIZE GetOffscreenSize() const noexcept { return {m_bitmap.GetWidth(), m_bitmap.GetHeight()}; }

    // Keyboard access, when the layer's `keyboard` asks for it.
    [[nodiscard]] bool IsKeyboardEnabled() noexcept override { return m_keyboard; }
    // The element with the keyboard focus; null for none.
    [[nodiscard]] CBkWindow* GetKeyboardFocus() const;
    // Moves the keyboard focus (0: none); false when the document does not
    // take the keyboard or the element cannot have the focus.
    bool SetKeyboardFocus(UINT handle);
    // What a left click on the element does, in the same order and with the
    // same notifications: pushed, button down (notification 7), released,
    // button up, then its `href` or the command notification. False when the
    // element cannot be clicked now.
    bool ActivateElement(CBkWindow* element);

    CBkDialog& GetHeader() noexcept { return *m_header; }
    CBkDialog& GetBody() noexcept { return *m_body; }
    CBkDialog& GetFooter() noexcept { return *m_footer; }

    void SetLayeredAlpha(BYTE alpha) noexcept { m_layeredAlpha = alpha; }
    void SetDrawBorder(bool draw) noexcept { m_drawBorder = draw; }
    void SetShadowEnabled(bool enabled) noexcept { m_shadowEnabled = enabled; }
    CShadowWnd& GetShadowWnd() noexcept { return m_shadow; }
    [[nodiscard]] bool IsShadowEnabled() const noexcept { return m_shadowEnabled; }

    // CBkDialogViewCore: what an application window may override.
    virtual DWORD GetStyle() { return m_style; }
    virtual DWORD GetExStyle() { return m_exStyle; }
    // A hook kept free for window kinds that need one more; nothing calls it.
    virtual void OnReserved() {}
    virtual void DrawBorder(HDC dc);
    // The rendered bitmap, just before it goes to the screen.
    virtual void OnPrePresent(HBITMAP /*bitmap*/, int /*width*/, int /*height*/) {}
    // Right after WM_INITDIALOG during creation.
    virtual void OnInitHook() {}
    // At the very end of a successful Create.
    virtual void OnCreatedHook() {}
    virtual void RunModalLoop();

    // CBkWndBase:
    bool ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;

protected:
    // Makes one empty section; the class that binds the section type supplies it.
    using SectionFactory = std::unique_ptr<CBkDialog> (*)();
    explicit CBkDialogViewCore(SectionFactory newSection);

    // Creates the real window with the layer's styles; the class binding supplies it.
    virtual HWND CreateRealWindow(HWND owner, const RECT& rect) = 0;

    // CBkWndBase:
    void OnWindowHandleCreated() override;

    // The drop shadow: created with the window, told about the ten messages it
    // follows (nothing is consumed) and about every presented paint.
    virtual void ShadowCreate() { m_shadow.Create(m_hWnd); }
    virtual void ShadowRelay(UINT message, WPARAM wParam, LPARAM lParam)
    {
        m_shadow.OnOwnerMessage(message, wParam, lParam);
    }
    virtual void ShadowAfterPresent()
    {
        if (m_shadowEnabled && m_shadow.GetHwnd())
            m_shadow.OnOwnerPainted();
    }

    // The window is going away: the sections drop their elements.
    void DestroySectionsForWindow();

    // Sends a host notification record (wParam -1) to the window itself.
    LRESULT SendNotify(NMHDR& header);
    void NotifyItem(UINT code, int id);
    void NotifyCommand(UINT code, int id, const char* tag);

private:
    // Loading.
    void ApplyLayerAttributes(const TiXmlElement& root);
    bool LoadSection(CBkDialog& section, const TiXmlElement* xml);
    void DestroySections();
    // Every load starts from fresh sections: attributes and states of the
    // previous document's sections must not carry over. The creator and the
    // host window stay.
    void RenewSections();
    bool ReloadDocument();

    // Painting.
    void Paint(HDC target, bool print);
    void Render();
    // The pixels the next render draws: the pending region's rectangles, or
    // the whole bitmap.
    std::vector<RECT> RenderArea() const;
    void Present(HDC target, bool print);
    bool EnsureBitmap(int width, int height);
    void FreeBitmap();

    // Modal run.
    void CenterWindow(HWND owner, bool keepInWorkArea);
    void ShowForModal();
    bool PreTranslateMessage(MSG& msg);

    // Input routing.
    // Element handles under a client point; 0 for none.
    UINT HitTestSections(int x, int y);
    UINT HitTestHeader(int x, int y);
    UINT HitTestBodyFooter(int x, int y);
    int ComputeHitCode(POINT client) const;
    void ChangeState(CBkWindow* element, DWORD add, DWORD remove);
    void SetToolTipText(const std::wstring& text);
    // Created on first use; no-op once it exists.
    void CreateToolTip();
    void DestroyToolTip();
    void LeaveHover(CBkWindow* element);

    // Message handlers.
    LRESULT OnToolTipRelay(UINT message, WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, SIZE size);
    void OnPaint(HDC dc);
    void OnPrint(HDC dc, UINT options);
    LRESULT OnEraseBackground(HDC dc);
    void OnDestroy();
    void OnMouseMove(UINT keys, POINT point);
    void OnMouseLeave();
    void OnLButtonDown(UINT keys, POINT point);
    void OnLButtonUp(UINT keys, POINT point);
    void OnLButtonDblClk(UINT keys, POINT point);
    void OnRButtonDown(UINT keys, POINT point);
    void OnRButtonUp(UINT keys, POINT point);
    bool OnSetCursor(HWND window, UINT hitTest, UINT mouseMessage);
    UINT OnGetDlgCode(const MSG* message);
    void OnSetFocus(HWND previousFocus);
    LRESULT OnNcCalcSize(bool calcValidRects, LPARAM lParam);
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnCommand(UINT code, int id, HWND control);
    LRESULT OnNotify(int controlId, NMHDR* header);
    void OnShowWindow(bool show, UINT status);
    LRESULT OnEndSession(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnSetToolTipText(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnGetHostWindow(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnIsAlphaWindow(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnElementMouseMove(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnElementMouseLeave(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMove(UINT message, WPARAM wParam, LPARAM lParam);
    void OnWindowPosChanged(WINDOWPOS* pos);
    int OnNcHitTest(POINT screenPoint);
    bool OnNcActivate(bool active);
    void OnNcPaint(HRGN update);
    // Keyboard access and the accessibility tree.
    LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam);
    // The arrows on a radio box: the focus and the check go to the group's
    // next member. False when the element is no radio box.
    bool MoveInRadioGroup(CBkWindow& focused, bool backward);
    // Up and Down on a list row: the row before or after it, scrolled into view.
    void MoveInList(CBkWindow& item, bool backward);
    LRESULT OnGetObject(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnQueuedDefaultAction(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnQueuedAccessibleValue(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_SETTINGCHANGE and WM_SYSCOLORCHANGE: a high-contrast theme may have
    // come or gone, or its colours changed; processing continues.
    LRESULT OnSystemColoursChanged(UINT message, WPARAM wParam, LPARAM lParam);
    // The focus indicator over the rendered sections.
    void DrawKeyboardFocus(HDC dc);
    // The area the indicator covers around the element's rectangle.
    void RedrawFocusArea(CBkWindow* element);
    std::vector<CBkWindow*> PresentSections();
    // The client object goes with the window: remote readers may still hold it.
    void DisconnectAccessible();

    // IBkAccessibleHost:
    HWND GetAccessibleWindow() override { return m_hWnd; }
    std::vector<CBkWindow*> GetAccessibleRoots() override { return PresentSections(); }
    UINT AccessibleHitTest(POINT client) override { return HitTestSections(client.x, client.y); }
    UINT GetAccessibleFocus() override;
    bool TakeAccessibleFocus(UINT element) override { return SetKeyboardFocus(element); }
    bool QueueDefaultAction(UINT element) override;
    bool QueueAccessibleValue(UINT element, const std::wstring& value) override;

    // Sends notifications of native children back to them (message + 0x2000).
    bool ReflectNotifications(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    SectionFactory m_newSection;
    std::unique_ptr<CBkDialog> m_header;
    std::unique_ptr<CBkDialog> m_body;
    std::unique_ptr<CBkDialog> m_footer;
    // Factory for tags outside the sections' built-in table.
    CBkControlCreator m_creator;

    // Document.
    int m_dpiAware = 0;
    std::string m_frameSkin;
    std::wstring m_title;
    SIZE m_size = {0, 0};
    SIZE m_minSize = {0, 0};
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    bool m_headerPresent = false;
    bool m_bodyPresent = false;
    bool m_footerPresent = false;
    bool m_headerFills = false;
    // What the user may do to the frame; a document that does not say gets these.
    struct FrameBehaviour {
        bool resizable = false;
        bool holdSize = false;
        bool movable = true;
    };
    FrameBehaviour m_frameBehaviour;
    bool m_loaded = false;
    WORD m_layoutId = kDefaultLayoutId;
    // The last document that loaded, so that a window created again after its
    // predecessor was destroyed (which empties the sections) gets its elements back.
    std::string m_layoutText;

    // Off-screen rendering: always the client size.
    CBkBitmap m_bitmap;
    // Union of rectangles waiting to be repainted; none means "everything".
    CBkRgn m_pendingRgn;
    bool m_dirty = false;
    bool m_sizeChanged = true;
    BYTE m_layeredAlpha = 255;
    bool m_drawBorder = true;

    // Creation and modal run.
    bool m_created = false;
    bool m_relayoutPending = false;
    bool m_showPending = true;
    bool m_repaintOnShow = true;
    bool m_endModal = false;
    int m_modalResult = 0;
    // Set while RunModalLoop waits for messages: a destroy must then wake it.
    bool m_inModalLoop = false;
    bool m_shadowEnabled = true;
    CShadowWnd m_shadow;

    // Input state: element handles, resolved on every use.
    UINT m_hoverElement = 0;
    UINT m_pushedElement = 0;
    UINT m_rightPushedElement = 0;
    UINT m_trackedElement = 0;
    bool m_leaveTracking = false;
    bool m_captured = false;
    int m_hitCode = HTCLIENT;
    CBkHwnd m_toolTip;
    std::wstring m_toolTipText;

    // Keyboard access: the layer's `keyboard`, and the focused element's
    // handle (resolved on every use).
    bool m_keyboard = false;
    UINT m_focusElement = 0;
    // Whether Windows runs a high-contrast theme, read at the first paint and
    // again when the system says its settings or colours changed.
    bool m_highContrast = false;
    bool m_highContrastRead = false;
    // Readers' values waiting for the message loop: element handle, text.
    std::vector<std::pair<UINT, std::wstring>> m_queuedValues;
    // The client object handed out for WM_GETOBJECT; created on first request.
    CBkAccessibleObject* m_accessible = nullptr;
};

}  // namespace BkWin
