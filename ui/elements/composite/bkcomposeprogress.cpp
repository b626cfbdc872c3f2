// composeprogress: a progress bar of children with fixed ids, drawn clipped
// to its rectangle.
#include <algorithm>

#include "base/bkhandle.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/elements/composite/bkcompositeparts.h"
#include "ui/resources/bkgdiscope.h"

namespace BkWin {

namespace {

// The filled part starts at the track's left.
constexpr BkTrackParts kProgressParts = {BkComposeProgress::kTrackId, BkComposeProgress::kFilledId,
                                         BkComposeProgress::kIndicatorId, true};

}  // namespace

// A negative value fills the bar: -5 is 4294967291 as an unsigned number, above a maximum of 100,
// so 100 is stored.
bool BkComposeProgress::SetValueAttribute(BkComposeProgress& self, const std::string& value, bool loading)
{
    int parsed = BkReadDecimal(value);
    // Compared as unsigned numbers, so a negative value counts as huge.
    if (static_cast<unsigned>(parsed) > static_cast<unsigned>(self.m_maxValue))
        parsed = self.m_maxValue;
    if (parsed == self.m_value)
        return true;
    self.m_value = parsed;
    if (!loading)
        self.PlaceParts();
    return true;
}

// The stored value is not cut when the maximum falls below it. GetRatio limits the fraction
// instead, so a value of 80 with a new maximum of 50 shows a full bar.
bool BkComposeProgress::SetMaxAttribute(BkComposeProgress& self, const std::string& value, bool loading)
{
    const int parsed = BkReadDecimal(value);
    if (parsed == self.m_maxValue)
        return true;
    self.m_maxValue = parsed;
    if (!loading)
        self.PlaceParts();
    return true;
}

int BkComposeProgress::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<BkComposeProgress> kRows[] = {
        {"value", &BkComposeProgress::SetValueAttribute, 1, "the progress bar's current value"},
        {"max_value", &BkComposeProgress::SetMaxAttribute, 1, "the value that fills the progress bar"},
        {"clip_region", &BkComposeProgress::m_clipRegion, BkReadDecimal, 1, BkInvalidate::kRepaint,
         "non-zero: the filled part is clipped rather than squeezed"},
    };
    // The base class is asked first; the table is searched only when its answer is negative.
    const int result = CBkDialog::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

std::wstring BkComposeProgress::GetAccessibleValue()
{
    // The cast drops the fraction: 2 of 3 reads as 66%.
    return std::to_wstring(static_cast<int>(GetRatio() * 100.0)) + L'%';
}

double BkComposeProgress::GetRatio() const noexcept
{
    // A maximum of 0 or below has no fraction to show.
    if (m_maxValue <= 0)
        return 0.0;
    return std::clamp(static_cast<double>(m_value) / m_maxValue, 0.0, 1.0);
}

// The base layout must come first, because the parts are measured against the track's rectangle,
// which that layout may move.
void BkComposeProgress::RepositionChildren()
{
    CBkDialog::RepositionChildren();
    BkPlaceTrackParts(*this, kProgressParts, GetRatio());
}

// Positioning a single child can take it off its place along the track, so it is put back after
// the base call.
void BkComposeProgress::RepositionChild(CBkWindow* child)
{
    CBkDialog::RepositionChild(child);
    if (child)
        BkPlaceTrackPart(*this, kProgressParts, GetRatio(), *child);
}

void BkComposeProgress::PlaceParts()
{
    BkPlaceTrackParts(*this, kProgressParts, GetRatio());
    NotifyInvalidate();
}

bool BkComposeProgress::RedrawRegion(HDC dc, HRGN region)
{
    if (!m_clipRegion)
        return CBkDialog::RedrawRegion(dc, region);
    // When the region cannot be created, the bar is still drawn, just without the extra clip.
    CBkRgn clip(::CreateRectRgnIndirect(&m_rect));
    if (!clip)
        return CBkDialog::RedrawRegion(dc, region);
    // A null region adds no limit; the control's rectangle alone is then the clip.
    if (region != nullptr)
        ::CombineRgn(clip.get(), clip.get(), region, RGN_AND);
    // Taken before the clip is narrowed, so that the limit holds for this control's drawing and
    // not for what is drawn on the DC later.
    CBkSaveDC saved(dc);
    // Clip regions are in device units; the elements draw in logical ones.
    POINT origin = {0, 0};
    ::GetViewportOrgEx(dc, &origin);
    ::OffsetRgn(clip.get(), origin.x, origin.y);
    ::ExtSelectClipRgn(dc, clip.get(), RGN_AND);
    return CBkDialog::RedrawRegion(dc, region);
}

}  // namespace BkWin
