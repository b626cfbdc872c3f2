// The accessibility defaults of CBkWindow and the helpers every element kind
// shares.
#include "ui/core/bkaccessible.h"
#include "ui/core/bkdialog.h"
#include "ui/core/bkwindow.h"

#include <cwctype>

namespace BkWin {

namespace {

// Parent chains are bounded by the element depth limit; this only guards
// against a cycle that a faulty container could make.
constexpr int kMaxWalk = 4096;

}  // namespace

bool BkIsAccessibleActionRole(DWORD role) noexcept
{
    switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON:
    case ROLE_SYSTEM_LINK:
    case ROLE_SYSTEM_CHECKBUTTON:
    case ROLE_SYSTEM_RADIOBUTTON:
    case ROLE_SYSTEM_PAGETAB:
    case ROLE_SYSTEM_LISTITEM:
        return true;
    default:
        return false;
    }
}

bool BkIsAccessibleFocusRole(DWORD role) noexcept
{
    return BkIsAccessibleActionRole(role) || role == ROLE_SYSTEM_SLIDER;
}

// Every action role is a leaf too, so a role added to the action list also hides its element's
// children from the tree.
bool BkIsAccessibleLeafRole(DWORD role) noexcept
{
    return BkIsAccessibleActionRole(role) || role == ROLE_SYSTEM_STATICTEXT || role == ROLE_SYSTEM_GRAPHIC ||
           role == ROLE_SYSTEM_PROGRESSBAR || role == ROLE_SYSTEM_SLIDER;
}

bool BkParseAccessibleNumber(const std::wstring& text, int& number)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    long long value = 0;
    size_t digits = 0;
    for (; i < n && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) {
        value = value * 10 + (text[i] - L'0');
        if (value > 0x80000000LL)
            return false;
    }
    if (i < n && text[i] == L'%')
        ++i;
    while (i < n && iswspace(text[i]))
        ++i;
    if (digits == 0 || i != n)
        return false;
    value = negative ? -value : value;
    if (value > 0x7FFFFFFFLL)
        return false;
    number = static_cast<int>(value);
    return true;
}

CBkWindow* BkAccessibleOwner(CBkWindow* element)
{
    if (!element)
        return nullptr;
    CBkWindow* outerLeaf = nullptr;
    CBkWindow* nearest = nullptr;
    int walked = 0;
    for (CBkWindow* e = element; e && walked < kMaxWalk; e = e->GetParent(), ++walked) {
        const DWORD role = e->GetAccessibleRole();
        if (role == 0)
            continue;
        if (!nearest)
            nearest = e;
        if (e != element && e->IsAccessibleLeaf())
            outerLeaf = e;
    }
    return outerLeaf ? outerLeaf : nearest;
}

bool BkIsInAccessibleTree(CBkWindow* element)
{
    // The role test alone is not enough: a static text inside a push button has a role, but its
    // owner is the button, so it is not in the tree.
    return element && element->IsVisibleDeep() && element->GetAccessibleRole() != 0 &&
           BkAccessibleOwner(element) == element;
}

namespace {

void WalkAccessibleChildren(CBkWindow& parent, const std::function<bool(CBkWindow& child)>& visit, int depth)
{
    constexpr int kMaxDepth = 256;  // containers refuse deeper nesting anyway
    const size_t count = parent.GetAccessibleChildCount();
    for (size_t i = 0; i < count; ++i) {
        CBkWindow* child = parent.GetAccessibleChild(i);
        // Skipping a hidden child drops its whole subtree, so testing the own bit is enough below
        // `parent`; whether `parent` itself is visible is left to the caller.
        if (!child || (child->GetState() & kBkStateHidden))
            continue;
        // The visitor's answer decides only whether to descend into this child; its siblings are
        // visited either way.
        if (visit(*child) && depth < kMaxDepth)
            WalkAccessibleChildren(*child, visit, depth + 1);
    }
}

}  // namespace

void BkWalkAccessibleChildren(CBkWindow& parent, const std::function<bool(CBkWindow& child)>& visit)
{
    WalkAccessibleChildren(parent, visit, 0);
}

// Takes the window from the root of the parent chain, not from the element's own field.
HWND BkAccessibleHostWindow(CBkWindow* element)
{
    CBkWindow* top = element;
    int walked = 0;
    for (CBkWindow* e = element; e && walked < kMaxWalk; e = e->GetParent(), ++walked)
        top = e;
    return top ? top->GetHostWindow() : nullptr;
}

void BkNotifyAccessibleEvent(CBkWindow* element, DWORD event)
{
    HWND host = BkAccessibleHostWindow(element);
    if (!host || !::IsWindow(host))
        return;
    CBkWindow* owner = BkAccessibleOwner(element);
    // With no owner the event is reported for the host's client object as a whole.
    const LONG child = owner ? BkAccessibleChildId(owner->GetHandle()) : CHILDID_SELF;
    ::NotifyWinEvent(event, host, OBJID_CLIENT, child);
}

DWORD CBkWindow::GetAccessibleRole()
{
    if (!m_href.empty())
        return ROLE_SYSTEM_LINK;
    return m_text.empty() ? 0 : ROLE_SYSTEM_STATICTEXT;
}

std::wstring CBkWindow::GetAccessibleName()
{
    if (!m_text.empty())
        return m_text;
    if (!m_tip.empty())
        return m_tip;
    // A group is known by its own words: its members are read one by one,
    // and all of their texts in one name would be read again on entering it.
    const DWORD role = GetAccessibleRole();
    std::wstring name;
    if (role == 0 || IsAccessibleLeaf())
        name = BkJoinChildNames(*this, false);
    // Controls take the label before them.
    const bool control = BkIsAccessibleFocusRole(role) || role == ROLE_SYSTEM_PROGRESSBAR ||
                         role == ROLE_SYSTEM_PAGETABLIST || role == ROLE_SYSTEM_LIST;
    return name.empty() && control ? BkLabelOf(*this) : name;
}

std::wstring BkLabelOf(CBkWindow& element)
{
    CBkWindow* parent = element.GetParent();
    if (!parent)
        return std::wstring();
    CBkWindow* before = nullptr;
    const size_t count = parent->GetAccessibleChildCount();
    for (size_t i = 0; i < count; ++i) {
        CBkWindow* child = parent->GetAccessibleChild(i);
        if (child == &element)
            break;
        before = child;
    }
    // Only a plain text says what the control after it is.
    if (!before || (before->GetState() & kBkStateHidden) || !before->IsClass("text") || !before->GetHref().empty())
        return std::wstring();
    return before->GetText();
}

std::wstring BkJoinChildNames(CBkWindow& parent, bool skipFocusable)
{
    std::wstring name;
    const size_t count = parent.GetAccessibleChildCount();
    for (size_t i = 0; i < count; ++i) {
        CBkWindow* child = parent.GetAccessibleChild(i);
        if (!child || (child->GetState() & kBkStateHidden))
            continue;
        // Objects of their own (a row's buttons) say their own names.
        if (skipFocusable && BkIsAccessibleFocusRole(child->GetAccessibleRole()))
            continue;
        const std::wstring part = child->GetAccessibleName();
        if (part.empty())
            continue;
        if (!name.empty())
            name += L' ';
        name += part;
    }
    return name;
}

size_t CBkWindow::GetAccessibleChildCount()
{
    return 0;
}

CBkWindow* CBkWindow::GetAccessibleChild(size_t)
{
    return nullptr;
}

std::wstring CBkWindow::GetAccessibleValue()
{
    return std::wstring();
}

LONG CBkWindow::GetAccessibleState()
{
    return 0;
}

RECT CBkWindow::GetAccessibleRect()
{
    RECT rect = m_rect;
    const CBkWindow* child = this;
    const CBkWindow* parent = GetParent();
    for (int depth = 0; parent && depth < kBkMaxElementDepth; ++depth) {
        // Goes from the innermost parent outwards, since each step expects the rectangle in the
        // space the previous one produced.
        parent->MapChildRect(*child, rect);
        child = parent;
        parent = parent->GetParent();
    }
    return rect;
}

void CBkWindow::MapChildRect(const CBkWindow&, RECT&) const {}

bool CBkWindow::IsAccessibleLeaf()
{
    return BkIsAccessibleLeafRole(GetAccessibleRole());
}

bool CBkWindow::OnFocusKey(UINT)
{
    return false;
}

bool CBkWindow::SetAccessibleValue(const std::wstring&, bool)
{
    return false;
}

const char* CBkWindow::GetFocusGroup() const
{
    return nullptr;
}

bool CBkWindow::ActivateAccessibleChild(CBkWindow&)
{
    return false;
}

void CBkWindow::RevealChildRect(const CBkWindow&, const RECT&) {}

}  // namespace BkWin
