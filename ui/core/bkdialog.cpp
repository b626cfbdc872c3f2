#include "ui/core/bkdialog.h"

#include <tinyxml.h>

#include "ui/core/bkaccessible.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkelementregistry.h"
#include "ui/core/bkmsgmap.h"
#include "ui/core/bktagtable.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

CBkDialog::~CBkDialog()
{
    // Freeing the list as an ordinary member would destroy the children without sending them
    // WM_DESTROY.
    DestroyChildren();
}

bool CBkDialog::Load(const TiXmlElement* xml)
{
    if (!CBkWindow::Load(xml))
        return false;
    LoadChildren(xml->FirstChildElement());
    return true;
}

int CBkDialog::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkDialog> kRows[] = {
        {"onlydrawchild", &CBkDialog::m_onlyDrawChild, BkReadDecimal, 1,
         "non-zero: the container paints only its children, not its own background"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkDialog::OnBroadcast(DWORD p1, WPARAM p2, LPARAM p3)
{
    // Index and size are read afresh each round, so a handler that appends a child leaves no stale
    // iterator and the new child is reached too.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnBroadcast(p1, p2, p3);
}

void CBkDialog::SetHostWindow(HWND wnd)
{
    CBkWindow::SetHostWindow(wnd);
    for (const auto& child : m_children)
        child->SetHostWindow(wnd);
}

UINT CBkDialog::HitTestChildren(int x, int y, DWORD flag, bool floating)
{
    // The test compares before it decrements, so index 0 is still visited and an empty list runs
    // no round.
    for (size_t i = m_children.size(); i-- > 0;) {
        CBkWindow* child = m_children[i].get();
        if (child->IsFloat() != floating || (child->GetState() & kBkStateHidden) ||
            child->GetTransparent() != 0)
            continue;
        if (const UINT hit = child->HitTest(x, y, flag))
            return hit;
    }
    return 0;
}

UINT CBkDialog::HitTest(int x, int y, DWORD flag)
{
    // PtInRect leaves out the right and bottom edges. A result of 0 can mean a miss because the
    // registry never hands out 0 as a handle.
    const POINT point = {x, y};
    if (!::PtInRect(&m_rect, point))
        return 0;
    if (m_onlyDrawChild)
        return m_handle;
    if (const UINT hit = HitTestChildren(x, y, flag, true))
        return hit;
    if (const UINT hit = HitTestChildren(x, y, flag, false))
        return hit;
    return m_handle;
}

bool CBkDialog::RedrawRegion(HDC dc, HRGN region)
{
    if (!CBkWindow::RedrawRegion(dc, region))
        return false;
    // Children that set no colours of their own inherit the dialog's.
    BkDCState saved;
    // Every path from here on must reach RestoreDC, or the dialog's text settings would stay
    // selected in the caller's DC.
    PrepareDC(dc, saved);
    for (size_t i = 0; i < m_children.size(); ++i) {
        CBkWindow* child = m_children[i].get();
        if (!(child->GetState() & kBkStateHidden))
            child->RedrawRegion(dc, region);
    }
    RestoreDC(dc, saved);
    return true;
}

bool CBkDialog::ProcessMessage(UINT reserved, UINT msg, WPARAM wParam, LPARAM lParam,
                               LRESULT& result)
{
    switch (msg) {
    case WM_WINDOWPOSCHANGED:
        // The dialog takes its own new rectangle first, since the children are placed against
        // m_rect.
        OnWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
        RepositionChildren();
        break;
    case WM_DESTROY:
        DestroyChildren();
        break;
    case WM_PAINT:
        // Children are painted by RedrawRegion; a dialog draws no text.
        break;
    case WM_SHOWWINDOW:
        // The dialog's own state has to change first, because ShowRealWindows asks IsVisibleDeep
        // before it shows anything.
        SetVisible(wParam != 0);
        ShowRealWindows(wParam != 0);
        break;
    case WM_MOUSEMOVE: {
        const POINT point = BkPointFromLParam(lParam);
        // Each visible child under the point gets the move, not just the topmost one: where two
        // overlap, both are told.
        for (size_t i = 0; i < m_children.size(); ++i) {
            CBkWindow* child = m_children[i].get();
            if (!(child->GetState() & kBkStateHidden) && ::PtInRect(&child->GetRect(), point))
                SendElementMessage(child, WM_MOUSEMOVE, wParam, lParam);
        }
        break;
    }
    default:
        return CBkWindow::ProcessMessage(reserved, msg, wParam, lParam, result);
    }
    result = 0;
    SetMsgHandled(true);
    return true;
}

DWORD CBkDialog::GetAccessibleRole()
{
    if (!m_href.empty())
        return ROLE_SYSTEM_LINK;
    return m_id != 0 || !m_tip.empty() || !m_text.empty() ? ROLE_SYSTEM_GROUPING : 0;
}

CBkWindow* CBkDialog::FindChildById(int id)
{
    for (const auto& child : m_children) {
        if (child->GetCmdID() == id)
            return child.get();
    }
    // The second pass starts only when no direct child matched, so a match in the last direct
    // child wins over one nested in the first.
    for (const auto& child : m_children) {
        if (!child->IsContainer())
            continue;
        if (auto* container = dynamic_cast<CBkContainerWnd*>(child.get())) {
            if (CBkWindow* found = container->FindChildById(id))
                return found;
        }
    }
    return nullptr;
}

void CBkDialog::RepositionChildren()
{
    for (size_t i = 0; i < m_children.size(); ++i)
        RepositionChild(m_children[i].get());
}

void CBkDialog::RepositionChild(CBkWindow* child)
{
    if (!child)
        return;
    const BkStyle& style = GetStyle();
    // Negative amounts shrink the rectangle on both sides: a dialog of (0, 0, 200, 100) with
    // margins 10 and 5 gives an inner rectangle of (10, 5, 190, 95).
    RECT inner = m_rect;
    ::InflateRect(&inner, -style.xMargin, -style.yMargin);
    PlaceChildIn(child, inner);
}

void CBkDialog::PlaceChildIn(CBkWindow* child, const RECT& inner)
{
    // With fewer than two coordinates the child sits at the top left corner of `inner`. The
    // offered size does not depend on the anchor: with `inner` running from x 10 to 190, a child
    // anchored at 50 is still offered 180, not 140.
    int x = inner.left;
    int y = inner.top;
    const BkPosList& pos = child->GetPosList();
    if (pos.count >= 2) {
        x = BkResolvePosItem(pos.items[0], inner.left, inner.right);
        y = BkResolvePosItem(pos.items[1], inner.top, inner.bottom);
    }
    WINDOWPOS record = {};
    record.x = x;
    record.y = y;
    record.cx = inner.right - inner.left;
    record.cy = inner.bottom - inner.top;
    record.flags = 0;
    SendElementMessage(child, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&record));
}

void CBkDialog::OnChildAttributeChanged(CBkWindow*, const char*) {}

bool CBkDialog::LoadChildren(const TiXmlElement* first)
{
    // Reaches the WM_DESTROY case of ProcessMessage, which empties the list. It comes before the
    // depth check, so the old children go even when no new ones may be built.
    SendElementMessage(this, WM_DESTROY);
    if (GetDepth() >= kBkMaxElementDepth)
        return true;
    for (const TiXmlElement* xml = first; xml; xml = xml->NextSiblingElement()) {
        std::unique_ptr<CBkWindow> child = CreateChild(xml->Value());
        if (!child)
            continue;
        // The parent must be set before Load: a nested dialog calls GetDepth while loading, and
        // without the link it would count as a root and escape the nesting limit.
        child->SetParent(m_handle);
        child->SetHostWindow(m_hostWnd);
        child->Load(xml);
        m_children.push_back(std::move(child));
    }
    return true;
}

void CBkDialog::ShowRealWindows(bool show)
{
    const bool visible = show && IsVisibleDeep();
    for (size_t i = 0; i < m_children.size(); ++i) {
        CBkWindow* child = m_children[i].get();
        const bool childShown = visible && !(child->GetState() & kBkStateHidden);
        if (child->IsContainer()) {
            if (auto* container = dynamic_cast<CBkContainerWnd*>(child))
                container->ShowRealWindows(childShown);
        } else {
            // Native-window hosts of every kind find their own window, which
            // may belong to the real host rather than to this one.
            child->OnBroadcast(kBkNoticeShow, childShown ? 1 : 0, 0);
        }
    }
}

std::unique_ptr<CBkWindow> CBkDialog::CreateChild(const char* tag)
{
    if (!tag)
        return nullptr;
    // A built-in row settles the matter even when its create function is null; the creator is
    // asked only about tags without a row. Rows that take the creator hand it on, so nested
    // containers can build extension tags too.
    if (const BkTagRow* row = BkFindTagRow(BkTagTableId::kBuiltin, tag))
        return row->create ? row->create(row->takesCreator ? m_creator : nullptr) : nullptr;
    if (m_creator)
        return m_creator->CreateControl(tag);
    return nullptr;
}

CBkWindow* CBkDialog::GetChild(size_t index) const
{
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

CBkWindow* CBkDialog::AppendChild(std::unique_ptr<CBkWindow> child)
{
    if (!child)
        return nullptr;
    child->SetParent(m_handle);
    child->SetHostWindow(m_hostWnd);
    // The move empties `child`, so the result is read back from the list. The list keeps
    // ownership, and placing the new child is left to the caller.
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void CBkDialog::DestroyChildren()
{
    // Taken out first, so a child's WM_DESTROY never sees a half-emptied list.
    std::vector<std::unique_ptr<CBkWindow>> children;
    children.swap(m_children);
    // Children go one at a time in list order: when the second gets its WM_DESTROY, the first no
    // longer exists.
    for (auto& child : children) {
        SendElementMessage(child.get(), WM_DESTROY);
        child.reset();
    }
}

int CBkDialog::GetDepth() const
{
    int depth = 0;
    // Counting stops at kBkMaxElementDepth + 1, that is 257, which is enough for the limit check
    // and also ends the walk if the parent links ever formed a loop.
    for (const CBkWindow* parent = GetParent(); parent && depth <= kBkMaxElementDepth;
         parent = parent->GetParent())
        ++depth;
    return depth;
}

}  // namespace BkWin
