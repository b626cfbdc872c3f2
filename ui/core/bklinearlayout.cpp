#include "ui/core/bklinearlayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "base/bkhandle.h"
#include "ui/core/bkelementregistry.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkattributes.h"

namespace BkWin {
namespace {

int Add(int a, int b)
{
    // Widening to 64 bits before adding avoids signed overflow, and the result saturates: INT_MAX
    // plus 1 stays INT_MAX. Margins and gaps come from documents and may be that large.
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

// One axis of the layout: `along` is x for a row and y for a column, so the
// row code places columns too with the rectangle's fields exchanged.
struct Axis {
    LONG RECT::*nearEdge;
    LONG RECT::*farEdge;
    LONG RECT::*crossNear;
    int (BkLayoutParam::*marginNear)() const noexcept;
    int (BkLayoutParam::*marginFar)() const noexcept;
    int (BkLayoutParam::*marginCross)() const noexcept;
    LONG SIZE::*extent;
};

// Near and far mean left and right for a row, top and bottom for a column; the cross edge and
// margin belong to the other direction.
constexpr Axis kRowAxis = {&RECT::left, &RECT::right, &RECT::top, &BkLayoutParam::GetMarginLeft,
                           &BkLayoutParam::GetMarginRight, &BkLayoutParam::GetMarginTop, &SIZE::cx};
constexpr Axis kColumnAxis = {&RECT::top, &RECT::bottom, &RECT::left, &BkLayoutParam::GetMarginTop,
                              &BkLayoutParam::GetMarginBottom, &BkLayoutParam::GetMarginLeft, &SIZE::cy};

}  // namespace

int BkLinearLayout::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    // A changed direction or gap moves the children, not this layout: the
    // relayout rows lay out the children here instead of asking the parent.
    static const BkAttributeRow<BkLinearLayout> kRows[] = {
        {"layout_orientation", &BkLinearLayout::m_orientation, BkReadDecimal, 0, BkInvalidate::kRelayout,
         "0: a row, left to right; 1: a column, top to bottom"},
        {"layout_reverse", &BkLinearLayout::m_reverse, BkReadDecimal, 0, BkInvalidate::kRelayout,
         "non-zero: starts at the far edge with the last child"},
        {"layout_space", &BkLinearLayout::m_space, BkReadDecimal, 0, BkInvalidate::kRelayout,
         "gap between neighbouring children"},
        {"clip_region", &BkLinearLayout::m_clipRegion, BkReadDecimal, 1,
         "non-zero: children are clipped to the layout's rectangle"},
        {"wrap_content", &BkLinearLayout::m_wrapContent, BkReadDecimal, 1,
         "non-zero: the layout's extent along its axis follows its children"},
    };
    const int result = CBkDialog::SetAttribute(name, value, loading);
    if (result >= 0)
        return result;
    const BkAttributeOutcome outcome = BkApplyAttributeRow(kRows, *this, name, value, loading);
    if (outcome.invalidate == BkInvalidate::kRelayout)
        RepositionChildren();
    return outcome.result;
}

bool BkLinearLayout::RedrawRegion(HDC dc, HRGN region)
{
    // A null region means no restriction, so just the empty-rectangle test applies then.
    if (::IsRectEmpty(&m_rect) || (region && !::RectInRegion(region, &m_rect)))
        return false;
    if (!m_clipRegion)
        return CBkDialog::RedrawRegion(dc, region);
    // The saved state has to outlive the base call at the end, so that the children are painted
    // under the narrowed clip and the caller gets its own clip back afterwards.
    CBkSaveDC saved(dc);
    CBkRgn clip(::CreateRectRgnIndirect(&m_rect));
    if (clip && region)
        ::CombineRgn(clip.get(), clip.get(), region, RGN_AND);
    if (clip) {
        // Clip regions are in device units; the rectangle is in logical ones.
        POINT origin = {0, 0};
        ::GetViewportOrgEx(dc, &origin);
        ::OffsetRgn(clip.get(), origin.x, origin.y);
        ::ExtSelectClipRgn(dc, clip.get(), RGN_AND);
    }
    return CBkDialog::RedrawRegion(dc, region);
}

LRESULT BkLinearLayout::OnMeasure(bool calcValidRects, SIZE* size)
{
    // Without four coordinates, only positive sizes replace the offered ones: a width of 120 with
    // a height of -1 sets cx to 120 and leaves cy alone.
    if (m_pos.count == 4) {
        OnNcCalcSize(calcValidRects, size);
    } else if (size) {
        if (m_layoutParam.GetWidth() > 0)
            size->cx = m_layoutParam.GetWidth();
        if (m_layoutParam.GetHeight() > 0)
            size->cy = m_layoutParam.GetHeight();
    }
    return 0;
}

void BkLinearLayout::OnPositioned(WINDOWPOS* pos)
{
    // The new rectangle must be in m_rect before the children are laid out from its edges.
    OnWindowPosChanged(pos);
    LayoutChildren();
}

void BkLinearLayout::RepositionChildren()
{
    // Requested before the layout runs, while m_rect still covers the old area; the second request
    // covers the new one.
    NotifyInvalidate();
    LayoutChildren();
    // Wrapping may have changed the layout's own extent.
    NotifyInvalidate();
}

void BkLinearLayout::RepositionChild(CBkWindow* child)
{
    // Each position depends on the child before it, so moving one child means laying out the whole
    // chain again.
    if (child)
        RepositionChildren();
}

void BkLinearLayout::OnChildAttributeChanged(CBkWindow* child, const char*)
{
    if (child)
        RepositionChildren();
}

void BkLinearLayout::LayoutChildren()
{
    if (m_orientation != kRow && m_orientation != kColumn)
        return;
    const Axis& axis = m_orientation == kRow ? kRowAxis : kColumnAxis;
    const bool reverse = m_reverse != 0;

    // Placing a child may call back into this layout (a child that changes
    // its text while it is positioned); walk a snapshot of handles.
    std::vector<UINT> handles;
    handles.reserve(m_children.size());
    for (const auto& child : m_children)
        handles.push_back(child->GetHandle());
    if (reverse)
        std::reverse(handles.begin(), handles.end());

    UINT previousHandle = 0;
    bool placed = false;
    int total = 0;
    for (const UINT handle : handles) {
        CBkWindow* child = FindElement(handle);
        if (!child)
            continue;
        const BkLayoutParam& param = child->GetLayoutParam();
        if (param.GetFloat() == 1) {
            CBkDialog::RepositionChild(child);
            continue;
        }
        if ((child->GetState() & kBkStateHidden) && param.GetPlaceHolder() != 1)
            continue;

        SIZE size = {m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
        SendElementMessage(child, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&size));
        const int extent = size.*axis.extent;
        const int nearMargin = (param.*axis.marginNear)();
        const int farMargin = (param.*axis.marginFar)();
        if (m_wrapContent) {
            total = Add(total, Add(Add(m_space, nearMargin), Add(farMargin, extent)));
            if (reverse)
                m_rect.*axis.nearEdge = Add(m_rect.*axis.farEdge, -total);
            else
                m_rect.*axis.farEdge = Add(m_rect.*axis.nearEdge, total);
        }

        const CBkWindow* previous = FindElement(previousHandle);
        int position = 0;
        if (!reverse) {
            const int start = previous ? Add(Add(previous->GetRect().*axis.farEdge, m_space),
                                             (previous->GetLayoutParam().*axis.marginFar)())
                                       : static_cast<int>(m_rect.*axis.nearEdge);
            position = Add(start, nearMargin);
        } else {
            const int base = previous ? Add(Add(previous->GetRect().*axis.nearEdge, -m_space),
                                            -(previous->GetLayoutParam().*axis.marginNear)())
                                      : static_cast<int>(m_rect.*axis.farEdge);
            position = Add(base, -Add(extent, farMargin));
        }
        const int cross = Add(m_rect.*axis.crossNear, (param.*axis.marginCross)());

        WINDOWPOS record = {};
        record.x = m_orientation == kRow ? position : cross;
        record.y = m_orientation == kRow ? cross : position;
        record.cx = size.cx;
        record.cy = size.cy;
        record.flags = kBkWindowPosExact;
        SendElementMessage(child, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&record));
        previousHandle = handle;
        placed = true;
    }
    // Nothing placed wraps nothing: the extent along the axis shrinks to 0
    // instead of keeping what the last layout left.
    if (m_wrapContent && !placed) {
        if (reverse)
            m_rect.*axis.nearEdge = m_rect.*axis.farEdge;
        else
            m_rect.*axis.farEdge = m_rect.*axis.nearEdge;
    }
}

}  // namespace BkWin
