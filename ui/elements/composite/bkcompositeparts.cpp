#include "ui/elements/composite/bkcompositeparts.h"

#include <algorithm>

#include "ui/core/bkcontainer.h"

namespace BkWin {

void BkPlaceExactly(CBkWindow& element, const RECT& rect)
{
    WINDOWPOS record = {};
    record.x = rect.left;
    record.y = rect.top;
    record.cx = std::max(0L, rect.right - rect.left);
    record.cy = std::max(0L, rect.bottom - rect.top);
    record.flags = kBkWindowPosExact;
    SendElementMessage(&element, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&record));
}

void BkPlaceTrackPart(CBkContainerWnd& control, const BkTrackParts& parts, double ratio, CBkWindow& child)
{
    const int id = child.GetCmdID();
    if (id != parts.markerId && id != parts.filledId)
        return;
    const CBkWindow* track = control.FindChildById(parts.trackId);
    const bool hidden = track == nullptr;
    if (hidden != ((child.GetState() & kBkStateHidden) != 0))
        child.ModifyState(hidden ? kBkStateHidden : 0, hidden ? 0 : kBkStateHidden);
    if (hidden)
        return;
    const RECT& trackRect = track->GetRect();
    const int x = static_cast<int>(ratio * (trackRect.right - trackRect.left));
    RECT rect = child.GetRect();
    if (id == parts.markerId) {
        const int width = rect.right - rect.left;
        rect.left = static_cast<int>(trackRect.left + x - width / 2.0);
        rect.right = rect.left + width;
    } else {
        if (parts.fillFromTrackLeft)
            rect.left = trackRect.left;
        rect.right = rect.left + x;
    }
    BkPlaceExactly(child, rect);
}

void BkPlaceTrackParts(CBkContainerWnd& control, const BkTrackParts& parts, double ratio)
{
    for (const int id : {parts.markerId, parts.filledId}) {
        if (CBkWindow* child = control.FindChildById(id))
            BkPlaceTrackPart(control, parts, ratio, *child);
    }
}

}  // namespace BkWin
