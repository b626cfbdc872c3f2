// scrollwnd: loading, layout, scrolling, the mouse inside the view, the
// message window that hosts the content and the bars, and painting the
// shifted content through an off-screen bitmap of the window's size.
#include <windows.h>

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "base/bkhandle.h"
#include "ui/core/bkelementregistry.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/elements/composite/bkcompositeparts.h"
#include "ui/elements/list/bkviewsurface.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkgdiscope.h"

namespace BkWin {
namespace {

void PlaceExactly(CBkWindow& element, int x, int y, int width, int height)
{
    BkPlaceExactly(element, {x, y, x + width, y + height});
}

int ClampedStep(int position, int64_t step, int maximum)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t{position} + step, 0, std::max(0, maximum)));
}

}  // namespace

CBkScrollWindow::CBkScrollWindow()
{
    m_msgWnd.Create(nullptr, this);
}

CBkScrollWindow::~CBkScrollWindow()
{
    m_verticalBar.reset();
    m_horizontalBar.reset();
    DestroyChildren();
    m_msgWnd.Destroy();
}

int CBkScrollWindow::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkScrollWindow> kRows[] = {
        {"scrollclass", &CBkScrollWindow::m_scrollClass, BkReadText, 1, "tag of the scroll bars that are created"},
        {"wheelmove", &CBkScrollWindow::m_wheelMove, BkReadDecimal, 1,
         "pixels one wheel step scrolls (0: automatic)"},
        {"externline", &CBkScrollWindow::m_externLine, BkReadDecimal, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "read for older documents; has no effect"},
    };
    const int result = CBkDialog::SetAttribute(name, value, loading);
    return result >= 0 ? result : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

bool CBkScrollWindow::Load(const TiXmlElement* xml)
{
    if (!CBkDialog::Load(xml))
        return false;
    m_verticalBar = CreateBar(false);
    m_horizontalBar = CreateBar(true);
    return true;
}

std::unique_ptr<CBkWindowScollBar> CBkScrollWindow::CreateBar(bool horizontal)
{
    std::unique_ptr<CBkWindow> element = CreateChild(m_scrollClass.c_str());
    if (!element && m_scrollClass == CBkWindowScollBar::kTagName)
        element = std::make_unique<CBkWindowScollBar>();
    // Anything that is not a scroll bar is dropped.
    auto* bar = dynamic_cast<CBkWindowScollBar*>(element.get());
    if (!bar)
        return nullptr;
    element.release();
    std::unique_ptr<CBkWindowScollBar> owned(bar);
    bar->SetParent(m_handle);
    bar->SetHostWindow(m_msgWnd.GetHwnd());
    bar->SetHorizontal(horizontal);
    return owned;
}

bool CBkScrollWindow::LoadChildren(const TiXmlElement* first)
{
    SendElementMessage(this, WM_DESTROY);
    if (GetDepth() >= kBkMaxElementDepth)
        return true;
    for (const TiXmlElement* xml = first; xml; xml = xml->NextSiblingElement()) {
        std::unique_ptr<CBkWindow> content = CreateChild(xml->Value());
        if (!content)
            continue;
        content->SetParent(m_handle);
        content->SetHostWindow(m_msgWnd.GetHwnd());
        content->Load(xml);
        m_children.push_back(std::move(content));
        break;  // one content; later children are not shown
    }
    return true;
}

void CBkScrollWindow::SetHostWindow(HWND wnd)
{
    CBkWindow::SetHostWindow(wnd);
}

void CBkScrollWindow::OnDestroy()
{
    for (auto* bar : {m_verticalBar.get(), m_horizontalBar.get()}) {
        if (bar)
            m_mouse.Forget(bar->GetHandle());
    }
    m_verticalBar.reset();
    m_horizontalBar.reset();
    if (CBkWindow* content = GetContent())
        m_mouse.Forget(content->GetHandle());
    // The dialog destroys the content.
    SetMsgHandled(false);
}

CBkWindow* CBkScrollWindow::GetHoveredElement() const
{
    return FindElement(m_mouse.GetHovered());
}

CBkWindow* CBkScrollWindow::GetPressedElement() const
{
    return FindElement(m_mouse.GetPressed());
}

POINT CBkScrollWindow::GetScrollPos() const noexcept
{
    return {m_horizontalBar ? m_horizontalBar->GetScrollPos() : 0,
            m_verticalBar ? m_verticalBar->GetScrollPos() : 0};
}

RECT CBkScrollWindow::GetViewRect() const
{
    RECT view = m_rect;
    if (m_verticalBar && !m_verticalBar->IsOff())
        view.right = std::max(view.left, view.right - (m_verticalBar->GetRect().right - m_verticalBar->GetRect().left));
    if (m_horizontalBar && !m_horizontalBar->IsOff())
        view.bottom =
            std::max(view.top, view.bottom - (m_horizontalBar->GetRect().bottom - m_horizontalBar->GetRect().top));
    return view;
}

// ---------------------------------------------------------------------------
// Layout and scrolling

void CBkScrollWindow::OnPositioned(WINDOWPOS* pos)
{
    OnWindowPosChanged(pos);
    Relayout();
}

void CBkScrollWindow::RepositionChild(CBkWindow* child)
{
    if (child && child == GetContent())
        Relayout();
}

void CBkScrollWindow::OnChildAttributeChanged(CBkWindow* child, const char* name)
{
    if (child && child == GetContent() && name && std::string(name) == "show")
        Relayout();
}

void CBkScrollWindow::Relayout()
{
    if (!m_verticalBar || !m_horizontalBar)
        return;
    const int width = std::max<LONG>(0, m_rect.right - m_rect.left);
    const int height = std::max<LONG>(0, m_rect.bottom - m_rect.top);
    CBkWindow* content = GetContent();
    SIZE extent = {0, 0};
    if (content) {
        extent = {width, height};
        SendElementMessage(content, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&extent));
        extent.cx = std::max<LONG>(0, extent.cx);
        extent.cy = std::max<LONG>(0, extent.cy);
    }
    SIZE measured = {width, height};
    SendElementMessage(m_verticalBar.get(), WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&measured));
    const int thickness = std::clamp<int>(measured.cx, 0, std::min(width, height));

    // A bar takes room from the other direction: content that only just fits
    // beside one bar needs the other as well.
    bool vertical = extent.cy > height;
    bool horizontal = extent.cx > width;
    if (horizontal && !vertical)
        vertical = extent.cy > height - thickness;
    if (vertical && !horizontal)
        horizontal = extent.cx > width - thickness;
    const int corner = vertical && horizontal ? thickness : 0;
    PlaceExactly(*m_verticalBar, width - thickness, 0, thickness, height - corner);
    PlaceExactly(*m_horizontalBar, 0, height - thickness, width - corner, thickness);
    // The page is what shows beside the other bar, so that the content's far
    // edge can be scrolled into view rather than under that bar.
    m_verticalBar->SetScrollInfo(height - (horizontal ? thickness : 0), extent.cy);
    m_horizontalBar->SetScrollInfo(width - (vertical ? thickness : 0), extent.cx);

    if (content)
        PlaceExactly(*content, 0, 0, extent.cx, extent.cy);
    NotifyInvalidate();
    BroadcastPosition();
}

bool CBkScrollWindow::ScrollTo(int x, int y)
{
    if (!m_verticalBar || !m_horizontalBar)
        return false;
    const POINT before = GetScrollPos();
    m_horizontalBar->SetScrollPos(ClampedStep(x, 0, m_horizontalBar->GetMaximum()));
    m_verticalBar->SetScrollPos(ClampedStep(y, 0, m_verticalBar->GetMaximum()));
    const POINT after = GetScrollPos();
    if (after.x == before.x && after.y == before.y)
        return false;
    Scrolled();
    return true;
}

void CBkScrollWindow::Scrolled()
{
    NotifyInvalidate();
    BroadcastPosition();
}

void CBkScrollWindow::BroadcastPosition()
{
    CBkWindow* content = GetContent();
    if (!content)
        return;
    const POINT scroll = GetScrollPos();
    // Inside another view this window's rectangle is in that view's content
    // space: its own offset and cut come on top of the outer ones.
    BkPositionNotice notice = {{m_outer.offset.x + m_rect.left - scroll.x, m_outer.offset.y + m_rect.top - scroll.y},
                               GetViewRect()};
    if (m_nested) {
        ::OffsetRect(&notice.clip, m_outer.offset.x, m_outer.offset.y);
        ::IntersectRect(&notice.clip, &notice.clip, &m_outer.clip);
    }
    content->OnBroadcast(kBkNoticePosition, 0, reinterpret_cast<LPARAM>(&notice));
}

void CBkScrollWindow::OnBroadcast(DWORD notice, WPARAM wParam, LPARAM lParam)
{
    // Native windows inside follow this window's own view, within the
    // parent's.
    if (notice == kBkNoticePosition) {
        if (const auto* outer = reinterpret_cast<const BkPositionNotice*>(lParam)) {
            m_outer = *outer;
            m_nested = true;
        }
        BroadcastPosition();
    } else {
        CBkDialog::OnBroadcast(notice, wParam, lParam);
    }
}

LRESULT CBkScrollWindow::OnMouseWheel(UINT, WPARAM wParam, LPARAM)
{
    if (!m_verticalBar || !m_horizontalBar)
        return 0;
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    const int64_t step = m_wheelMove != 0 ? m_wheelMove : std::abs(delta) / WHEEL_DELTA * kPixelsPerNotch;
    const POINT pos = GetScrollPos();
    POINT target = pos;
    // Toward the user: down, or right once the bottom is reached.
    const int64_t move = delta < 0 ? step : -step;
    const int vertical = ClampedStep(pos.y, move, m_verticalBar->GetMaximum());
    if (vertical != pos.y)
        target.y = vertical;
    else
        target.x = ClampedStep(pos.x, move, m_horizontalBar->GetMaximum());
    if (target.x == pos.x && target.y == pos.y)
        return 0;
    m_horizontalBar->SetScrollPos(target.x);
    m_verticalBar->SetScrollPos(target.y);
    Scrolled();
    return 1;
}

LRESULT CBkScrollWindow::OnScrollChanged(UINT, WPARAM, LPARAM)
{
    // A bar moved its own position (dragged or pressed on its track).
    Scrolled();
    return 0;
}

// ---------------------------------------------------------------------------
// The mouse

UINT CBkScrollWindow::HitTest(int x, int y, DWORD)
{
    const POINT point = {x, y};
    return ::PtInRect(&m_rect, point) ? m_handle : 0;
}

bool CBkScrollWindow::IsBar(const CBkWindow* element) const
{
    return element && (element == m_verticalBar.get() || element == m_horizontalBar.get());
}

UINT CBkScrollWindow::MouseHitTest(POINT point)
{
    for (CBkWindowScollBar* bar : {m_verticalBar.get(), m_horizontalBar.get()}) {
        if (!bar || bar->IsOff())
            continue;
        if (const UINT hit = bar->HitTest(point.x, point.y, 1))
            return hit;
    }
    // Content that lies outside the view (a press dragged out) is not under
    // the pointer.
    const RECT view = {0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
    CBkWindow* content = GetContent();
    if (!content || !::PtInRect(&view, point) || (content->GetState() & kBkStateHidden) ||
        content->GetTransparent() != 0)
        return 0;
    const POINT scroll = GetScrollPos();
    return content->HitTest(point.x + scroll.x, point.y + scroll.y, 1);
}

POINT CBkScrollWindow::MouseElementPoint(const CBkWindow& element, POINT point) const
{
    if (IsBar(&element))
        return point;
    const POINT scroll = GetScrollPos();
    return {point.x + scroll.x, point.y + scroll.y};
}

void CBkScrollWindow::MouseStateChanged(CBkWindow& element)
{
    // A bar draws its thumb darker while hovered or pressed.
    if (element.NeedRedrawOnStateChange() || IsBar(&element))
        element.NotifyInvalidate();
}

LRESULT CBkScrollWindow::OnRoutedMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const POINT host = BkPointFromLParam(lParam);
    m_mouse.Dispatch(msg, static_cast<UINT>(wParam), {host.x - m_rect.left, host.y - m_rect.top});
    return 0;
}

void CBkScrollWindow::SetCursor()
{
    CBkWindow* hovered = GetHoveredElement();
    if (hovered && !hovered->IsDisabledDeep())
        hovered->SetCursor();
    else
        CBkDialog::SetCursor();
}

std::wstring CBkScrollWindow::GetToolTipText()
{
    if (CBkWindow* hovered = GetHoveredElement())
        return hovered->GetToolTipText();
    return CBkDialog::GetToolTipText();
}

// ---------------------------------------------------------------------------
// The message window

LRESULT CBkScrollWindow::OnMsgWndMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    LRESULT result = 0;
    handled = ProcessMsgBack(message, wParam, lParam, result);
    return result;
}

RECT CBkScrollWindow::ToHost(const CBkWindow* element, RECT rect) const
{
    if (!IsBar(element)) {
        const POINT scroll = GetScrollPos();
        ::OffsetRect(&rect, -scroll.x, -scroll.y);
    }
    ::OffsetRect(&rect, m_rect.left, m_rect.top);
    ::IntersectRect(&rect, &rect, &m_rect);
    return rect;
}

void CBkScrollWindow::MapChildRect(const CBkWindow& child, RECT& rect) const
{
    rect = ToHost(&child, rect);
    if (!IsBar(&child)) {
        const RECT view = GetViewRect();
        ::IntersectRect(&rect, &rect, &view);
    }
}

namespace {

// The scroll position along one axis that brings [low, high) into the view
// [position, position + page): unchanged when it shows already, the near
// edge first when it is longer than the page.
int64_t RevealSpan(int64_t position, int64_t page, int64_t low, int64_t high)
{
    if (high - low > page || low < position)
        return low;
    if (high > position + page)
        return high - page;
    return position;
}

}  // namespace

void CBkScrollWindow::RevealChildRect(const CBkWindow& child, const RECT& rect)
{
    if (IsBar(&child) || !m_verticalBar || !m_horizontalBar)
        return;
    const POINT scroll = GetScrollPos();
    const RECT view = GetViewRect();
    const int64_t x = RevealSpan(scroll.x, view.right - view.left, rect.left, rect.right);
    const int64_t y = RevealSpan(scroll.y, view.bottom - view.top, rect.top, rect.bottom);
    ScrollTo(static_cast<int>(std::clamp<int64_t>(x, 0, INT_MAX)), static_cast<int>(std::clamp<int64_t>(y, 0, INT_MAX)));
}

CBkWindow* CBkScrollWindow::GetAccessibleChild(size_t index)
{
    if (index < m_children.size())
        return m_children[index].get();
    switch (index - m_children.size()) {
    case 0:
        return m_verticalBar.get();
    case 1:
        return m_horizontalBar.get();
    default:
        return nullptr;
    }
}

bool CBkScrollWindow::ProcessMsgBack(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    if (msg == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == kBkNotifyRepaintRequest) {
            const auto* request = reinterpret_cast<const BKNMREPAINT*>(lParam);
            const RECT rect = ToHost(FindElement(request->element), request->rect);
            if (!::IsRectEmpty(&rect))
                NotifyInvalidate(rect);
            return true;
        }
    }
    if (BkRelayToHost(m_hostWnd, msg, wParam, lParam, result))
        return true;
    // The content's timers would fire on a window that cannot run them.
    return msg == WM_TIMER;
}

// ---------------------------------------------------------------------------
// Painting

bool CBkScrollWindow::RedrawRegion(HDC dc, HRGN region)
{
    if (::IsRectEmpty(&m_rect) || (region && !::RectInRegion(region, &m_rect)))
        return false;
    Paint(dc, region);
    return true;
}

void CBkScrollWindow::Paint(HDC dc, HRGN region)
{
    CBkViewSurface surface(m_surface, dc, m_rect, region);
    if (!surface.IsReady())
        return;
    HDC memory = surface.GetDC();
    surface.DrawInTargetSpace([&](HDC target) { CBkWindow::RedrawRegion(target, region); });
    CBkWindow* content = GetContent();
    if (content && !(content->GetState() & kBkStateHidden)) {
        const POINT scroll = GetScrollPos();
        // The content's elements test themselves against the region in the
        // content's space; the device clip stays the window's.
        CBkRgn contentClip(::CreateRectRgn(0, 0, 0, 0));
        if (contentClip) {
            ::CombineRgn(contentClip.get(), surface.GetClip(), nullptr, RGN_COPY);
            ::OffsetRgn(contentClip.get(), scroll.x, scroll.y);
            CBkSaveDC saved(memory);
            ::SetViewportOrgEx(memory, -scroll.x, -scroll.y, nullptr);
            BkDCState state;
            PrepareDC(memory, state);
            content->RedrawRegion(memory, contentClip.get());
            RestoreDC(memory, state);
        }
    }
    for (CBkWindowScollBar* bar : {m_verticalBar.get(), m_horizontalBar.get()}) {
        if (bar && !bar->IsOff())
            bar->RedrawRegion(memory, surface.GetClip());
    }
    surface.Present();
}

}  // namespace BkWin
