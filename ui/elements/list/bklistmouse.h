// The pointer inside a list, one level at a time: the list routes among its
// items and its bar, each item among its children, by the same rules (hover,
// left and right press, double click, leave, the forwarded element mouse
// messages). The owner answers hit tests in its own space and turns what
// happened into its event records.
#pragma once

#include <windows.h>

namespace BkWin {

class CBkWindow;

enum class BkListMouseEvent { kEnter, kLeave, kDown, kClick, kRightDown, kRightUp, kDoubleClick };

class IBkListMouseOwner {
public:
    // The element under a point of the owner's space, else 0.
    virtual UINT MouseHitTest(POINT point) = 0;
    virtual void MouseNotify(BkListMouseEvent event, CBkWindow& element) = 0;
    // After the element's hover or pushed bit changed.
    virtual void MouseStateChanged(CBkWindow& element) = 0;
    // The window that shows tool tips.
    virtual HWND MouseHostWindow() const = 0;
    // The point an element gets for a point of the owner's space: the same,
    // unless the owner shows parts of its space shifted (a scrolled view).
    virtual POINT MouseElementPoint(const CBkWindow& element, POINT point) const
    {
        (void)element;
        return point;
    }

protected:
    ~IBkListMouseOwner() = default;
};

class CBkListMouseRouter {
public:
    explicit CBkListMouseRouter(IBkListMouseOwner& owner) noexcept : m_owner(owner) {}

    // The mouse messages Dispatch routes: moves, left and right buttons,
    // double clicks and WM_MOUSELEAVE.
    static bool Routes(UINT msg) noexcept;
    // Routes one of them to the call below that handles it.
    void Dispatch(UINT msg, UINT keys, POINT point);

    // Points in the owner's space; elements get them packed in that space.
    void Move(UINT keys, POINT point);
    void LButtonDown(UINT keys, POINT point);
    void LButtonUp(UINT keys, POINT point);
    void RButtonDown(UINT keys, POINT point);
    void RButtonUp(UINT keys, POINT point);
    void DoubleClick(UINT keys, POINT point);
    void MouseLeave();
    // The three registered element mouse-tracking messages as they came;
    // `point` is their point (wParam) in the owner's space.
    void ElementMouse(UINT msg, WPARAM wParam, POINT point, LPARAM lParam);
    // A press that turned into something else (a drag): the pressed element
    // loses its press and hover.
    void EndPress();
    // Drops every reference to the element (it is being removed).
    void Forget(UINT handle) noexcept;

    UINT GetHovered() const noexcept { return m_hovered; }
    UINT GetPressed() const noexcept { return m_pressed; }

private:
    LPARAM Pack(const CBkWindow& element, POINT point) const;
    void LeaveHovered();
    void SetState(CBkWindow& element, DWORD add, DWORD remove);

    IBkListMouseOwner& m_owner;
    UINT m_hovered = 0;
    UINT m_pressed = 0;
    UINT m_rightPressed = 0;
    UINT m_tracked = 0;
};

}  // namespace BkWin
