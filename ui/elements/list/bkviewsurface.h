// The off-screen picture of an element that paints its children in a space
// of its own (the list window, the scroll window): a bitmap of the element's
// size that starts as a copy of what lies under the element, so that its
// translucent parts show it, a memory DC clipped to the update region moved
// into the element's space, and the copy back to the target.
#pragma once

#include <windows.h>

#include <optional>

#include "base/bkhandle.h"
#include "ui/resources/bkbitmap.h"
#include "ui/resources/bkgdiscope.h"

namespace BkWin {

class CBkViewSurface {
public:
    // `bitmap` is the element's own, kept between paints and resized here;
    // `rect` is the element's rectangle in the target's space and `region`
    // the target's update region (null for all of it).
    CBkViewSurface(CBkBitmap& bitmap, HDC target, const RECT& rect, HRGN region);
    CBkViewSurface(const CBkViewSurface&) = delete;
    CBkViewSurface& operator=(const CBkViewSurface&) = delete;

    // False when no picture could be made (an empty element, no memory):
    // then nothing is drawn or copied.
    bool IsReady() const noexcept { return m_ready; }
    HDC GetDC() const noexcept { return m_dc.get(); }
    // The update region in the element's space ((0, 0) at its corner).
    HRGN GetClip() const noexcept { return m_clip.get(); }
    // Draws with the DC's origin moved so that `draw(dc)` works in the
    // target's space: the element's own background and text.
    template <typename Draw>
    void DrawInTargetSpace(Draw&& draw)
    {
        CBkSaveDC saved(m_dc.get());
        ::SetViewportOrgEx(m_dc.get(), -m_rect.left, -m_rect.top, nullptr);
        draw(m_dc.get());
    }
    // Copies the picture back to the target at the element's place; the
    // target is clipped to its own update region already.
    void Present();

private:
    HDC m_target;
    RECT m_rect;
    bool m_ready = false;
    // Declared so that the font and the bitmap go back before the DC goes.
    CBkMemDC m_dc;
    CBkRgn m_clip;
    std::optional<CBkSelectObject> m_bitmap;
    std::optional<CBkSelectObject> m_font;
};

}  // namespace BkWin
