// Where the keyboard focus of a host window goes: the elements it can reach
// in document order (Tab, Shift+Tab) and the nearest one in a direction
// within the same group (the arrow keys).
#pragma once

#include <windows.h>

#include <vector>

namespace BkWin {

class CBkWindow;

enum class BkFocusDirection { kLeft, kRight, kUp, kDown };

// The elements the keyboard reaches below `roots`, in document order:
// visible, enabled objects of the accessibility tree whose role takes the
// focus, followed by the ones inside them that are objects of their own (a
// list row's buttons). A radio group is one stop: `current` when it is a
// member, else the checked member, else the first.
std::vector<CBkWindow*> BkCollectFocusable(const std::vector<CBkWindow*>& roots, CBkWindow* current = nullptr);

// The members of `radio`'s group that the keyboard reaches below `roots`, in
// document order; empty when `radio` is no radio box.
std::vector<CBkWindow*> BkRadioGroupMembers(const std::vector<CBkWindow*>& roots, CBkWindow* radio);

// The element after `current` in `order` (before it when `backward`),
// wrapping around; the first (last) when `current` is not in the order. Null
// for an empty order.
CBkWindow* BkNextInTabOrder(const std::vector<CBkWindow*>& order, CBkWindow* current, bool backward);

// The nearest element of `order` in `direction` from `current` that shares
// its parent (a group, a grid): measured between rectangle centres, the
// distance along the direction plus twice the distance across it, so the
// neighbour in the same row or column wins. Null when there is none.
CBkWindow* BkNextInDirection(const std::vector<CBkWindow*>& order, CBkWindow* current, BkFocusDirection direction);

}  // namespace BkWin
