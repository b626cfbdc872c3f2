// The tab control: a row (or column) of heads beside a frame that shows the
// page of the selected head. Pages are `tab` containers that only a tab
// control creates. Selection and hover changes are reported to the owner;
// a selection can be refused (bkelementnotify.h).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/core/bkcontainer.h"
#include "ui/core/bkdialog.h"
#include "ui/core/bkmsgmap.h"

namespace BkWin {

class CBkTabCtrl;
class IBkControlCreator;

// One page: a dialog with a head title; `hide` takes away its head.
class CBkTab : public CBkDialog {
    BKOBJ_DECLARE_CLASS_NAME("tab")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    const std::wstring& GetTitle() const noexcept { return m_title; }
    bool IsHeadHidden() const noexcept { return m_hide != 0; }

private:
    std::wstring m_title;  // `title`
    int m_hide = 0;        // `hide`
};

// What a reader and the keyboard reach for one page's head. The control
// paints the heads and takes their presses itself; this element only stands
// in for a head in the tree: its rectangle is the head's, a press on it
// selects the page as a press on the head does, and it is out of the tree
// while the page's head is hidden.
class CBkTabHead : public CBkWindow {
public:
    explicit CBkTabHead(size_t index) : m_index(index) {}

    // CBkWindow:
    DWORD GetAccessibleRole() override;
    std::wstring GetAccessibleName() override;
    LONG GetAccessibleState() override;

    size_t GetIndex() const noexcept { return m_index; }
    // Takes the head's rectangle (empty when it has none).
    void Place(const RECT& head) noexcept { m_rect = head; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkTabHead, CBkWindow)
        BK_MSG_WM_LBUTTONDOWN(OnLButtonDown)
    BK_ELEMENT_END_MSG_MAP()

private:
    CBkTabCtrl* GetTabs() const;
    void OnLButtonDown(UINT keys, POINT point);

    size_t m_index;
};

// Head states handed to skins and to the owner-draw hook.
enum BkTabHeadState { kBkTabHeadNormal = 0, kBkTabHeadHover = 1, kBkTabHeadSelected = 2 };

// Lets the application paint heads itself; installed with SetDrawHook.
class IBkTabCtrlDrawHook {
public:
    virtual ~IBkTabCtrlDrawHook() = default;
    // Before the head's background; true when the hook painted it.
    virtual bool BeforeHead(CBkTabCtrl& tabs, HDC dc, const RECT& head, int index, int state) = 0;
    // After the head's background and icon, before its title.
    virtual void AfterHead(CBkTabCtrl& tabs, HDC dc, const RECT& head, int index, int state) = 0;
};

class CBkTabCtrl : public CBkContainerWnd {
    BKOBJ_DECLARE_CLASS_NAME("tabctrl")
public:
    enum Align { kAlignTop = 0, kAlignLeft = 1 };

    CBkTabCtrl() = default;
    // Destroys the pages (each gets WM_DESTROY first).
    ~CBkTabCtrl() override;

    // CBkObject:
    // The control's own loading, then one page per `tab` child element.
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // CBkWindow:
    // The hand over a hovered head, else the arrow.
    void SetCursor() override;
    void SetHostWindow(HWND wnd) override;
    // The control outside the frame (so it takes the heads' presses), the
    // selected page inside it.
    UINT HitTest(int x, int y, DWORD flag) override;
    // The control, then the selected page only.
    bool RedrawRegion(HDC dc, HRGN region) override;
    // The heads as page tabs, then the selected page, as hit tests see it.
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_PAGETABLIST; }
    size_t GetAccessibleChildCount() override { return m_heads.size() + (m_pages.empty() ? 0 : 1); }
    CBkWindow* GetAccessibleChild(size_t index) override;

    // CBkContainerWnd:
    CBkWindow* FindChildById(int id) override;
    void RepositionChildren() override;
    void RepositionChild(CBkWindow* child) override;
    // Every page: only the selected one is visible, so only its native
    // windows can show.
    void ShowRealWindows(bool show) override;

    // Selects page `index` as a press on its head does: the owner may refuse
    // (code 5); false when refused or out of range, or when the owner
    // destroyed the control in the notification. A hovered head that becomes
    // the selected one stops being hovered (code 10 with -1).
    bool SetCurSel(int index);
    int GetCurSel() const noexcept { return m_curSel; }
    int GetHoverIndex() const noexcept { return m_hover; }
    size_t GetPageCount() const noexcept { return m_pages.size(); }
    CBkTab* GetPage(size_t index) const { return index < m_pages.size() ? m_pages[index].get() : nullptr; }
    // The head of page `index`; false for an index outside the pages.
    bool GetHeadRect(int index, RECT& head) const;
    const RECT& GetFrameRect() const noexcept { return m_frame; }
    // Not owned; null removes it.
    void SetDrawHook(IBkTabCtrlDrawHook* hook) noexcept { m_hook = hook; }
    // The extension factory the pages create their children with, as a
    // dialog's creator; not owned (the host's).
    IBkControlCreator* GetCreator() const noexcept { return m_creator; }
    void SetCreator(IBkControlCreator* creator) noexcept { m_creator = creator; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkTabCtrl, CBkContainerWnd)
        BK_MSG_WM_PAINT(OnPaintTabs)
        BK_MSG_WM_WINDOWPOSCHANGED(OnWindowPosChangedTabs)
        BK_MSG_WM_LBUTTONDOWN(OnLButtonDown)
        BK_MSG_WM_MOUSEMOVE(OnMouseMove)
        BK_MSG_WM_MOUSELEAVE(OnMouseLeave)
        BK_MSG_WM_SHOWWINDOW(OnShowTabs)
        BK_MSG_WM_DESTROY(DestroyPages)
    BK_ELEMENT_END_MSG_MAP()

private:
    SIZE GetHeadSize() const;
    // The control's rectangle less the head band (and, for pages, the style margins).
    RECT ComputeFrame(bool withMargins) const;
    void PlacePage(CBkTab& page);
    // The first visible head other than the selected one under the point, or -1.
    int HeadAt(POINT point) const;
    int FirstVisiblePage() const;
    void InvalidateHead(int index);

    void OnPaintTabs(HDC dc);
    void PaintHead(HDC dc, int index, int state);
    void DrawTitle(HDC dc, const std::wstring& title, RECT rect);
    void DrawVerticalTitle(HDC dc, const std::wstring& title, const RECT& rect);
    void OnWindowPosChangedTabs(const WINDOWPOS* pos);
    void OnLButtonDown(UINT keys, POINT point);
    void OnMouseMove(UINT keys, POINT point);
    void OnMouseLeave();
    void OnShowTabs(bool show, UINT status);
    void DestroyPages();

    // Where the heads' stand-ins are; after every placement.
    void PlaceHeads();

    std::vector<std::unique_ptr<CBkTab>> m_pages;
    std::vector<std::unique_ptr<CBkTabHead>> m_heads;  // one per page
    int m_curSel = 0;          // `cursel`
    int m_hover = -1;
    RECT m_frame = {0, 0, 0, 0};
    IBkTabCtrlDrawHook* m_hook = nullptr;
    IBkControlCreator* m_creator = nullptr;  // handed to every page

    int m_tabWidth = 0;        // `tabwidth`: 0 takes the tab skin's
    int m_tabHeight = 0;       // `tabheight`
    int m_tabPos = 0;          // `tabpos`
    int m_tabSpacing = 0;      // `tabspacing`
    int m_vertFont = 0;        // `vertfont`
    std::string m_tabSkin;     // `tabskin`
    std::string m_frameSkin;   // `frameskin`
    std::string m_iconSkin;    // `iconskin`
    std::string m_splitterSkin;  // `splitterskin`
    int m_framePos = 0;        // `framepos`
    int m_iconX = 0;           // `icon-x`
    int m_iconY = 0;           // `icon-y`
    int m_textX = 0;           // `text-x`
    int m_textY = 0;           // `text-y`
    COLORREF m_tabText = CLR_INVALID;  // `tabtext`
    WORD m_selFont = 0;        // `Selfont`; 0 none
    int m_align = kAlignTop;   // `tabalign`
};

}  // namespace BkWin
