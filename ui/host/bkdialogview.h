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

#include "ui/host/bkdialogviewcore.h"
#include "ui/host/bkdialogwndcontext.h"
#include "ui/host/bkhostnotify.h"

namespace BkWin {

// Operations on elements by id.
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

protected:
    ~CBkViewImpl() = default;
};

// List-element operations by id; nothing here needs any yet.
template <typename T>
class CBkViewImplForList {
protected:
    ~CBkViewImplForList() = default;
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
