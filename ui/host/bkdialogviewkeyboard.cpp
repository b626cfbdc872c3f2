// Host window: keyboard access for documents that ask for it (the layer's
// `keyboard`): the focus moves with Tab and the arrow keys, Enter and Space
// click the focused element, and an outline shows where the focus is.
// Without it keys reach the window and no element, as always.
#include <windows.h>
#include <shellapi.h>

#include "base/bkhandle.h"
#include "ui/core/bkaccessible.h"
#include "ui/core/bkelementregistry.h"
#include "ui/core/bkmsgmap.h"
#include "ui/core/bksystemcolours.h"
#include "ui/host/bkdialogviewcore.h"
#include "ui/host/bkhostnotify.h"
#include "ui/host/bkkeyboardfocus.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

namespace {

// The outline's colour when the element has no text colour of its own.
constexpr COLORREF kFocusColour = RGB(0x34, 0x7A, 0xEB);
// Outline width and its gap to the element, before scaling.
constexpr int kFocusWidth = 2;

// Elements inside scroll windows and lists keep a message window of their
// container as their own host: the tree they belong to is the outermost
// ancestor's.
bool IsFocusable(CBkWindow* element, HWND host)
{
    return element && BkAccessibleHostWindow(element) == host && BkIsInAccessibleTree(element) &&
           BkIsAccessibleFocusRole(element->GetAccessibleRole()) && !element->IsDisabledDeep();
}

// Scrolls every view around the element, innermost first, so that it shows
// whole where it fits.
void RevealElement(CBkWindow& element)
{
    RECT rect = element.GetRect();
    const CBkWindow* child = &element;
    CBkWindow* parent = element.GetParent();
    for (int depth = 0; parent && depth < kBkMaxElementDepth; ++depth) {
        parent->RevealChildRect(*child, rect);
        parent->MapChildRect(*child, rect);
        child = parent;
        parent = parent->GetParent();
    }
}


// The colour the element's text takes when it is hovered, else its own.
COLORREF FocusColour(const CBkWindow& element)
{
    if (BkUsesSystemColours())
        return ::GetSysColor(COLOR_HIGHLIGHT);
    const BkStyle& style = element.GetStyle();
    if (style.crHover != kBkColorNotSet)
        return style.crHover;
    if (element.GetTextColor() != CLR_INVALID)
        return element.GetTextColor();
    if (style.crText != kBkColorNotSet)
        return style.crText;
    return kFocusColour;
}

}  // namespace

CBkWindow* CBkDialogViewCore::GetKeyboardFocus() const
{
    if (!m_keyboard)
        return nullptr;
    CBkWindow* element = FindElement(m_focusElement);
    return IsFocusable(element, m_hWnd) ? element : nullptr;
}

bool CBkDialogViewCore::SetKeyboardFocus(UINT handle)
{
    if (!m_keyboard)
        return false;
    CBkWindow* element = handle ? FindElement(handle) : nullptr;
    if (handle && !IsFocusable(element, m_hWnd))
        return false;
    CBkWindow* old = GetKeyboardFocus();
    if (old == element)
        return true;
    if (old)
        RedrawFocusArea(old);
    m_focusElement = handle;
    if (element) {
        RevealElement(*element);
        RedrawFocusArea(element);
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, BkAccessibleChildId(handle));
    }
    return true;
}

bool CBkDialogViewCore::ActivateElement(CBkWindow* element)
{
    // A mouse press in progress owns the pushed state.
    if (!element || element->IsDisabledDeep() || !element->IsVisibleDeep() || m_pushedElement)
        return false;
    const UINT handle = element->GetHandle();
    // A list row reports its children's clicks itself.
    if (CBkWindow* parent = element->GetParent()) {
        if (parent->ActivateAccessibleChild(*element))
            return true;
    }
    const RECT& rect = element->GetRect();
    const LPARAM point = BkPackPoint(rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2);
    // An element whose repaints go through its container's message window
    // (a scroll window's content, a list item) asks for its repaint there.
    auto changeState = [this](CBkWindow* target, DWORD add, DWORD remove) {
        if (target->GetHostWindow() == m_hWnd) {
            ChangeState(target, add, remove);
            return;
        }
        target->ModifyState(add, remove);
        if (target->NeedRedrawOnStateChange())
            target->NotifyInvalidate();
    };
    // The owner may change the tree in every notification: each step
    // resolves the handle again.
    changeState(element, kBkStatePushed, 0);
    if (CBkWindow* still = FindElement(handle))
        SendElementMessage(still, WM_LBUTTONDOWN, MK_LBUTTON, point);
    if (CBkWindow* still = FindElement(handle))
        NotifyItem(BKNM_LBUTTONDOWN, still->GetCmdID());
    if ((element = FindElement(handle)) == nullptr)
        return true;
    const int id = element->GetCmdID();
    changeState(element, 0, kBkStatePushed);
    if ((element = FindElement(handle)) != nullptr)
        SendElementMessage(element, WM_LBUTTONUP, 0, point);
    if ((element = FindElement(handle)) == nullptr)
        return true;
    if (!element->GetHref().empty())
        ::ShellExecuteW(m_hWnd, L"open", element->GetHref().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    else if (id != 0)
        NotifyCommand(BKNM_COMMAND, id, element->GetObjectClass());
    return true;
}

LRESULT CBkDialogViewCore::OnKeyDown(UINT, WPARAM wParam, LPARAM lParam)
{
    if (!m_keyboard) {
        SetMsgHandled(false);
        return 0;
    }
    const UINT key = static_cast<UINT>(wParam);
    // The focused element first: a slider takes its arrows and pages.
    if (key != VK_TAB) {
        if (CBkWindow* focused = GetKeyboardFocus()) {
            if (focused->OnFocusKey(key))
                return 0;
        }
    }
    BkFocusDirection direction;
    switch (key) {
    case VK_TAB: {
        const bool backward = ::GetKeyState(VK_SHIFT) < 0;
        CBkWindow* current = GetKeyboardFocus();
        CBkWindow* next = BkNextInTabOrder(BkCollectFocusable(PresentSections(), current), current, backward);
        if (next)
            SetKeyboardFocus(next->GetHandle());
        return 0;
    }
    case VK_RETURN:
    case VK_SPACE:
        // A held key is one click, as a held button is.
        if (!(lParam & (1 << 30))) {
            CBkWindow* focused = GetKeyboardFocus();
            if (focused && BkIsAccessibleActionRole(focused->GetAccessibleRole()))
                ActivateElement(focused);
        }
        return 0;
    case VK_LEFT:
        direction = BkFocusDirection::kLeft;
        break;
    case VK_RIGHT:
        direction = BkFocusDirection::kRight;
        break;
    case VK_UP:
        direction = BkFocusDirection::kUp;
        break;
    case VK_DOWN:
        direction = BkFocusDirection::kDown;
        break;
    default:
        SetMsgHandled(false);
        return 0;
    }
    CBkWindow* focused = GetKeyboardFocus();
    if (focused && MoveInRadioGroup(*focused, direction == BkFocusDirection::kLeft || direction == BkFocusDirection::kUp))
        return 0;
    if (focused && focused->GetAccessibleRole() == ROLE_SYSTEM_LISTITEM &&
        (direction == BkFocusDirection::kUp || direction == BkFocusDirection::kDown)) {
        MoveInList(*focused, direction == BkFocusDirection::kUp);
        return 0;
    }
    if (CBkWindow* next = BkNextInDirection(BkCollectFocusable(PresentSections(), focused), focused, direction))
        SetKeyboardFocus(next->GetHandle());
    return 0;
}

bool CBkDialogViewCore::MoveInRadioGroup(CBkWindow& focused, bool backward)
{
    const std::vector<CBkWindow*> members = BkRadioGroupMembers(PresentSections(), &focused);
    if (members.empty())
        return false;
    // As in dialogs: the arrows move the selection with the focus, around the group.
    CBkWindow* next = BkNextInTabOrder(members, &focused, backward);
    if (!next || next == &focused)
        return true;
    const UINT handle = next->GetHandle();
    SetKeyboardFocus(handle);
    if (CBkWindow* still = FindElement(handle))
        ActivateElement(still);
    return true;
}

void CBkDialogViewCore::MoveInList(CBkWindow& item, bool backward)
{
    // The rows of the same list in their order; the first and the last stay.
    CBkWindow* list = item.GetParent();
    if (!list)
        return;
    std::vector<CBkWindow*> rows;
    const size_t count = list->GetAccessibleChildCount();
    for (size_t i = 0; i < count; ++i) {
        CBkWindow* row = list->GetAccessibleChild(i);
        if (row && row->GetAccessibleRole() == ROLE_SYSTEM_LISTITEM && IsFocusable(row, m_hWnd))
            rows.push_back(row);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] != &item)
            continue;
        if (backward && i > 0)
            SetKeyboardFocus(rows[i - 1]->GetHandle());
        else if (!backward && i + 1 < rows.size())
            SetKeyboardFocus(rows[i + 1]->GetHandle());
        return;
    }
}

void CBkDialogViewCore::RedrawFocusArea(CBkWindow* element)
{
    RECT area = element->GetAccessibleRect();
    const int reach = 2 * element->ScaleValue(kFocusWidth) + 1;
    ::InflateRect(&area, reach, reach);
    RedrawRect(area);
}

void CBkDialogViewCore::DrawKeyboardFocus(HDC dc)
{
    CBkWindow* focused = GetKeyboardFocus();
    if (!focused)
        return;
    // Just outside the element, so that its own face stays as it is.
    const int width = focused->ScaleValue(kFocusWidth);
    // Where it shows: an element in a scrolled view is shifted and cut.
    RECT outer = focused->GetAccessibleRect();
    if (::IsRectEmpty(&outer))
        return;
    ::InflateRect(&outer, 2 * width, 2 * width);
    RECT inner = outer;
    ::InflateRect(&inner, -width, -width);
    CBkBrush brush(::CreateSolidBrush(FocusColour(*focused)));
    if (!brush)
        return;
    const RECT bars[] = {
        {outer.left, outer.top, outer.right, inner.top},
        {outer.left, inner.bottom, outer.right, outer.bottom},
        {outer.left, inner.top, inner.left, inner.bottom},
        {inner.right, inner.top, outer.right, inner.bottom},
    };
    for (const RECT& bar : bars)
        ::FillRect(dc, &bar, brush.get());
}

}  // namespace BkWin

namespace BkWin {

LRESULT CBkDialogViewCore::OnSystemColoursChanged(UINT, WPARAM, LPARAM)
{
    SetMsgHandled(false);
    const bool highContrast = BkQueryHighContrast();
    const bool changed = highContrast != m_highContrast || !m_highContrastRead;
    m_highContrast = highContrast;
    m_highContrastRead = true;
    // New system colours show at once in a window that draws with them.
    if (m_keyboard && (changed || m_highContrast) && m_hWnd) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        RedrawRect(client);
    }
    return 0;
}

}  // namespace BkWin
