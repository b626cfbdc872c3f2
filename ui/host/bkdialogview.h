// The host window classes an application window derives from:
//
//   class CMyDlg : public BkDialogViewExtend<CMyDlg> {
//   public:
//       BK_BEGIN_MSG_MAP()
//           BK_NOTIFY_CODE_HANDLER(BKNM_COMMAND, OnCommand)
//           BK_CHAIN_MSG_MAP(BkDialogViewExtend<CMyDlg>)
//       BK_END_MSG_MAP()
//   };
//
// The application's handlers run first, then BkDialogViewExtend's, then the
// host's own (CBkDialogViewCore), then the default window procedure.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "ui/host/bkdialogviewcore.h"
#include "ui/host/bkdialogwndcontext.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {

// The list family (ui/elements/list/bklist.h): the list operations below name it
// only where a program calls them, so the host does not depend on it.
class CBkListWnd;
class CBkListItem;
class CBkListItemTemplate;

// Operations on elements by id: each finds the element, changes it and
// repaints what changed. All return false (or null) when no element has the
// id, or when the element does not take the change.
template <typename T>
class CBkViewImpl {
public:
    // Repaints the old and the new rectangle (the element may change size);
    // false when no element has the id.
    bool SetItemText(int id, const std::wstring& text)
    {
        T* self = static_cast<T*>(this);
        CBkWindow* element = self->FindElementByCmdId(id);
        if (!element)
            return false;
        self->RedrawRect(element->GetRect());
        element->SetText(text);
        self->RedrawRect(element->GetRect());
        return true;
    }
    // False when no element has the id.
    bool HideItem(int id)
    {
        T* self = static_cast<T*>(this);
        CBkWindow* element = self->FindElementByCmdId(id);
        if (!element)
            return false;
        SendElementMessage(element, WM_SHOWWINDOW, FALSE, 0);
        self->RedrawRect(element->GetRect());
        return true;
    }
    // Shows (or hides) the element with its children; a linear layout around
    // it makes room for it again.
    bool ShowItem(int id, bool show = true)
    {
        return ChangeItem(id, [show](CBkWindow& element) {
            SendElementMessage(&element, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
            return true;
        });
    }
    // A disabled element and its children draw disabled and take no input.
    bool EnableItem(int id, bool enable = true)
    {
        return ChangeItem(id, [enable](CBkWindow& element) {
            element.ModifyState(enable ? 0 : kBkStateDisabled, enable ? kBkStateDisabled : 0);
            return true;
        });
    }
    // Checks or unchecks a check box or radio box (`check`, `radio`,
    // `customradio`); checking a radio box unchecks the other members of its
    // group. False for an element of another kind.
    bool SetItemCheck(int id, bool check)
    {
        return ChangeItem(id, [check](CBkWindow& element) {
            return element.SetAttribute("checked", check ? "1" : "0", false) >= 0;
        });
    }
    // Whether the element has the checked state; false when no element has the id.
    bool IsItemChecked(int id)
    {
        const CBkWindow* element = static_cast<T*>(this)->FindElementByCmdId(id);
        return element && (element->GetState() & kBkStateChecked) != 0;
    }
    // Sets the value of a progress bar (`value`, kept within its `min` and
    // `max`) or the position of a slider (`sliderpos`, a percent); no
    // notification is sent. False for an element of another kind.
    bool SetItemValue(int id, int value)
    {
        return ChangeItem(id, [value](CBkWindow& element) {
            const std::string text = std::to_string(value);
            for (const char* name : {"value", "sliderpos"}) {
                if (element.SetAttribute(name, text, false) >= 0)
                    return true;
            }
            return false;
        });
    }
    // The element with the id as the class TElement (or a class derived from
    // it), e.g. FindItem<BkSlider>(12). Null when no element has the id, and
    // also when the element is of another class, which the debugger output
    // then names: "BkWin: element 12 is a \"text\", not a \"slider\"".
    template <typename TElement>
    TElement* FindItem(int id)
    {
        CBkWindow* element = static_cast<T*>(this)->FindElementByCmdId(id);
        if (!element)
            return nullptr;
        auto* typed = dynamic_cast<TElement*>(element);
        if (!typed) {
            char line[160];
            std::snprintf(line, sizeof(line), "BkWin: element %d is a \"%s\", not a \"%s\"\n", id,
                          element->GetObjectClass(), TElement::kTagName);
            ::OutputDebugStringA(line);
        }
        return typed;
    }

protected:
    ~CBkViewImpl() = default;

private:
    // Repaints the element where it was and where it is after `change`
    // (which may move, show or hide it); false when there is no element or
    // `change` refused.
    template <typename Change>
    bool ChangeItem(int id, Change change)
    {
        CBkWindow* element = static_cast<T*>(this)->FindElementByCmdId(id);
        if (!element)
            return false;
        // Repaint requests reach the host through lists and scroll windows
        // too, in the right coordinates, and only while the element shows.
        element->NotifyInvalidate();
        const bool changed = change(*element);
        element->NotifyInvalidate();
        return changed;
    }
};

// List rows by the list's id, made from an item template (CBkListItemTemplate);
// the list lays them out and repaints. The calling code includes
// ui/elements/list/bklist.h. Null or false when no list has the id.
template <typename T>
class CBkViewImplForList {
public:
    // The new last row.
    template <typename TList = CBkListWnd>
    CBkListItem* AddListItem(int listId, const CBkListItemTemplate& tpl)
    {
        TList* list = List<TList>(listId);
        return list ? list->AddItem(tpl) : nullptr;
    }
    // `count` new rows at the end, laid out once; `fill(item, index)` sets up
    // each (e.g. its texts by id) first. The number of rows added.
    template <typename TList = CBkListWnd, typename Fill>
    size_t AddListItems(int listId, const CBkListItemTemplate& tpl, size_t count, Fill&& fill)
    {
        TList* list = List<TList>(listId);
        return list ? list->AddItems(tpl, count, std::forward<Fill>(fill)) : 0;
    }
    // The new row at `index` (at most the row count).
    template <typename TList = CBkListWnd>
    CBkListItem* InsertListItem(int listId, size_t index, const CBkListItemTemplate& tpl)
    {
        TList* list = List<TList>(listId);
        return list ? list->InsertItem(index, tpl) : nullptr;
    }
    // False also for an index that names no row.
    template <typename TList = CBkListWnd>
    bool RemoveListItem(int listId, size_t index)
    {
        TList* list = List<TList>(listId);
        return list && list->RemoveItem(index);
    }

protected:
    ~CBkViewImplForList() = default;

private:
    template <typename TList>
    TList* List(int listId)
    {
        return static_cast<T*>(this)->template FindItem<TList>(listId);
    }
};

template <typename T, typename TDialog = CBkDialog, typename TBase = CBkDialogViewCore,
          typename TWinTraits = CBkControlWinTraits>
class CBkDialogViewImplEx : public CBkWindowImpl<T, TBase, TWinTraits>,
                            public CBkViewImpl<T>,
                            public CBkViewImplForList<T> {
    using WindowImpl = CBkWindowImpl<T, TBase, TWinTraits>;

public:
    CBkDialogViewImplEx() : WindowImpl(&NewSection) {}
    ~CBkDialogViewImplEx() override
    {
        // The window goes while the sections it paints still exist.
        if (this->IsWindow())
            ::DestroyWindow(this->GetHwnd());
    }

protected:
    static std::unique_ptr<CBkDialog> NewSection() { return std::make_unique<TDialog>(); }

    // CBkDialogViewCore:
    HWND CreateRealWindow(HWND owner, const RECT& rect) override
    {
        return this->CreateWnd(owner, rect, this->GetTitle().c_str(), this->GetStyle(), this->GetExStyle());
    }
};

// Adds what elements may ask of their host window: logical timers and a
// cross-thread call queue. Its handlers run before the host's.
template <typename T>
class BkDialogViewExtend : public CBkDialogViewImplEx<T>, public IBkDialogWndContext {
    using Host = CBkDialogViewImplEx<T>;

public:
    BK_BEGIN_MSG_MAP()
        BK_MSG_WM_CREATE(OnExtendCreate)
        BK_MSG_WM_DESTROY(OnExtendDestroy)
        BK_MSG_WM_TIMER(OnExtendTimer)
        // The call queue: its two registered messages and its own timer.
        if (m_msgFunction.HandleMessage(uMsg, wParam, lParam, lResult))
            return true;
        BK_CHAIN_MSG_MAP(Host)
    BK_END_MSG_MAP()

    // IBkDialogWndContext:
    BkTimer::IBkWndTimer* GetWndTimer() override { return &m_timerMgr; }
    IBkRunnableContext* GetRunnableContext() override { return &m_msgFunction; }

protected:
    // Runs before anything else of the host sees WM_CREATE.
    LRESULT OnExtendCreate(CREATESTRUCTW*)
    {
        this->SetMsgHandled(false);
        m_timerMgr.Start(this->GetHwnd());
        m_msgFunction.Attach(this->GetHwnd());
        return 0;
    }
    void OnExtendDestroy()
    {
        this->SetMsgHandled(false);
        this->DestroySectionsForWindow();
        m_timerMgr.Stop();
        m_msgFunction.Detach();  // calls still queued never run
    }
    // Timer ids that are not the timer manager's or the call queue's go on.
    void OnExtendTimer(UINT_PTR timerId)
    {
        if (!m_timerMgr.OnWindowTimer(timerId))
            this->SetMsgHandled(false);
    }

private:
    BkTimer::CBkWndTimerMgr m_timerMgr;
    CBkWndMsgFunction m_msgFunction;
};

// Cuts the window to a rounded rectangle whenever its size changes. The owner
// calls OnSize for every WM_SIZE the host did not keep.
template <typename T>
class CWHRoundRectFrameHelper {
public:
    explicit CWHRoundRectFrameHelper(int ellipseWidth = 13, int ellipseHeight = 12) noexcept
        : m_ellipseWidth(ellipseWidth), m_ellipseHeight(ellipseHeight)
    {
    }

    void OnSize(UINT type, int cx, int cy)
    {
        HWND window = static_cast<T*>(this)->GetHwnd();
        if (!m_enabled || !window || type == SIZE_MINIMIZED || ::IsIconic(window))
            return;
        if (cx == m_lastWidth && cy == m_lastHeight)
            return;
        m_lastWidth = cx;
        m_lastHeight = cy;
        RECT rect;
        ::GetWindowRect(window, &rect);
        // The corners grow with the window, or a scaled window looks square.
        const T& host = *static_cast<T*>(this);
        HRGN region = ::CreateRoundRectRgn(0, 0, rect.right - rect.left + 1, rect.bottom - rect.top + 1,
                                           host.ScaleValue(m_ellipseWidth), host.ScaleValue(m_ellipseHeight));
        // The window owns the region from here on.
        if (region && !::SetWindowRgn(window, region, TRUE))
            ::DeleteObject(region);
    }
    // The next OnSize sets the region again (a re-created window has none).
    void ResetLastSize() noexcept { m_lastWidth = m_lastHeight = 0; }
    void EnableRoundRect(bool enable) noexcept { m_enabled = enable; }

protected:
    ~CWHRoundRectFrameHelper() = default;

private:
    int m_ellipseWidth;
    int m_ellipseHeight;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    bool m_enabled = true;
};

}  // namespace BkWin
