// What the composite containers do alike with their parts: placing one at an
// exact rectangle, and placing the parts of a control built along a track
// (the slider view, the composed progress bar) for its value.
#pragma once

#include <windows.h>

namespace BkWin {

class CBkContainerWnd;
class CBkWindow;

// Places an element at exactly this rectangle (a negative width or height
// counts as 0); a container lays out its own children in its positioning.
void BkPlaceExactly(CBkWindow& element, const RECT& rect);

// The children of a control built along a track, by id: the track, the part
// filled up to the value and the marker centred on the value (a thumb, an
// indicator).
struct BkTrackParts {
    int trackId;
    int filledId;
    int markerId;
    // The filled part starts at the track's left (else at its own).
    bool fillFromTrackLeft;
};

// Places the marker and then the filled part for `ratio` (0 to 1) of the
// track's width, both keeping their own top and bottom; the marker keeps its
// width. Without a track both are hidden.
void BkPlaceTrackParts(CBkContainerWnd& control, const BkTrackParts& parts, double ratio);
// The same for one child, when it is the marker or the filled part.
void BkPlaceTrackPart(CBkContainerWnd& control, const BkTrackParts& parts, double ratio, CBkWindow& child);

}  // namespace BkWin
