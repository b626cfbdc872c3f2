// How elements appear to screen readers: which roles are objects a user acts
// on, which element stands for another in the tree, and the events that tell
// a reader the tree changed. The COM side lives with the host window.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>

namespace BkWin {

class CBkWindow;

// Roles a user acts on: they take the keyboard focus, have a default action
// and are leaves (their children only make up their name).
bool BkIsAccessibleActionRole(DWORD role) noexcept;
// Roles the keyboard focus reaches: the action roles and sliders, which take
// their keys instead of a click.
bool BkIsAccessibleFocusRole(DWORD role) noexcept;
// Roles whose children stay out of the tree: the action roles, texts,
// pictures and value displays.
bool BkIsAccessibleLeafRole(DWORD role) noexcept;

// The child id under which the host's client object knows an element, in
// events too: the element handle, negated, so that it never meets the
// 1-based child indexes.
inline LONG BkAccessibleChildId(UINT handle) noexcept { return -static_cast<LONG>(handle); }
inline UINT BkHandleFromAccessibleChildId(LONG childId) noexcept
{
    return childId < 0 ? static_cast<UINT>(-static_cast<LONGLONG>(childId)) : 0;
}

// The names of the visible children joined by spaces; with `skipFocusable`
// without the children the keyboard reaches (they are objects of their own).
std::wstring BkJoinChildNames(CBkWindow& parent, bool skipFocusable);

// A reader's value as a whole decimal number (sign, digits, blanks around,
// a trailing "%"); false for anything else or out of the int range.
bool BkParseAccessibleNumber(const std::wstring& text, int& number);

// The label of a control that has neither a text nor a tip: the text of a
// visible plain `text` element directly before it in its parent; empty for none.
std::wstring BkLabelOf(CBkWindow& element);

// The element that stands for `element` in the tree: the outermost leaf-role
// ancestor when there is one (a tile for its texts), else the element itself
// when it has a role, else its nearest ancestor with one; null when the
// window's client object stands for it.
CBkWindow* BkAccessibleOwner(CBkWindow* element);
// Whether the element is an object of its own in the tree: visible, with a
// role, and not inside a leaf.
bool BkIsInAccessibleTree(CBkWindow* element);

// Walks the visible accessible children of `parent` in order and calls
// `visit(child)` for each; a true answer walks into the child too. The walk
// stops descending at the framework's nesting limit.
void BkWalkAccessibleChildren(CBkWindow& parent, const std::function<bool(CBkWindow& child)>& visit);

// The host window whose tree holds the element: its outermost ancestor's
// (list items keep a message window of their list as their own).
HWND BkAccessibleHostWindow(CBkWindow* element);

// NotifyWinEvent for the object that stands for `element` (the client when
// none does); nothing without a live host window.
void BkNotifyAccessibleEvent(CBkWindow* element, DWORD event);

}  // namespace BkWin
