// The drop shadow of a top-level host window: a click-through, non-activating
// layered pop-up owned by the host, `size` pixels larger on every side, that
// follows the host's moves, size changes and visibility.
#pragma once

#include <windows.h>

#include "base/bkhandle.h"
#include "ui/host/bkmsgfunction.h"
#include "ui/host/bkwndbase.h"
#include "ui/resources/bkbitmap.h"

namespace BkWin {

// Paints what the shadow shows.
class IShadowPaintHook {
public:
    // dc holds the shadow's 32-bit premultiplied bitmap, cleared to transparent;
    // true asks the shadow to run its default painter as well.
    virtual bool Paint(HDC dc, const RECT& client) = 0;

protected:
    ~IShadowPaintHook() = default;
};

class CShadowWnd : public CBkWndBase {
public:
    static constexpr const wchar_t* kClassName = L"BkShadowWndClass";
    static constexpr int kDefaultSize = 4;

    CShadowWnd() noexcept = default;
    ~CShadowWnd() override;
    CShadowWnd(const CShadowWnd&) = delete;
    CShadowWnd& operator=(const CShadowWnd&) = delete;

    // Creates the (hidden) shadow window for owner; a shadow of the same owner is
    // reused, one of another owner destroyed first. False when creation failed.
    bool Create(HWND owner);
    // Hides and destroys the shadow window (the object stays reusable).
    void Destroy();

    // The host passes WM_DESTROY, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_MOVE,
    // WM_SIZE, WM_SETTINGCHANGE, WM_SIZING, WM_EXITSIZEMOVE, WM_PAINT and
    // WM_MOVING here before handling them itself; nothing is consumed.
    void OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The ten owner messages that OnOwnerMessage reacts to (or deliberately ignores).
    static bool IsOwnerMessage(UINT message) noexcept;
    // The host calls this after presenting a paint: the shadow appears with the
    // host's first paint and is kept in place afterwards.
    void OnOwnerPainted();
    // Places the shadow around the owner and shows it, or hides it when the owner
    // is hidden, minimised or empty.
    void Update();

    [[nodiscard]] HWND GetOwner() const noexcept { return m_owner; }
    // The shadow window exists and is visible.
    [[nodiscard]] bool IsVisible() const noexcept;
    [[nodiscard]] bool IsFirstShowPending() const noexcept { return m_firstShowPending; }
    // How far the shadow reaches beyond the owner on every side.
    void SetSize(int size) noexcept { m_size = size; }
    [[nodiscard]] int GetSize() const noexcept { return m_size; }
    // Null restores the default painter. The hook must outlive the shadow window.
    void SetPaintHook(IShadowPaintHook* hook) noexcept { m_hook = hook; }
    [[nodiscard]] IShadowPaintHook* GetPaintHook() const noexcept { return m_hook; }

    // CBkWndBase:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

protected:
    // CBkWndBase:
    void OnWindowHandleCreated() override;
    void OnFinalMessage(HWND window) override;

private:
    // Message handlers.
    void OnDestroy();
    void OnPaint(HDC dc);
    LRESULT OnEraseBackground(HDC dc);
    void OnSize(UINT type, SIZE size);
    int OnNcHitTest(POINT screenPoint);
    int OnMouseActivate(HWND topLevel, UINT hitTest, UINT mouseMessage);
    void OnActivate(UINT state, bool minimized, HWND other);

    void PaintDefault(HDC dc, const RECT& client);
    void HideWindow();

    HWND m_owner = nullptr;  // the host being shadowed
    int m_size = kDefaultSize;
    IShadowPaintHook* m_hook = nullptr;  // null: the default painter
    // The client size of the last paint, empty before the first. Its render
    // target lives for the paint only.
    SIZE m_paintedSize = {0, 0};
    // The first show paints at once, so the shadow never appears empty.
    bool m_firstShowPending = true;
    // Defers the update after WM_SHOWWINDOW until the show has completed.
    CBkWndMsgFunction m_calls;
};

}  // namespace BkWin
