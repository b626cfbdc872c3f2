/*
 * Takes a copy of the target under the element, lets the element paint over it in a memory DC, and
 * copies the result back. The constructor does all the setup and sets m_ready last, so an early
 * return there turns Present() into a no-op. Callers check IsReady(), draw through GetDC() or
 * DrawInTargetSpace(), then call Present().
 */
#include "ui/elements/list/bkviewsurface.h"

namespace BkWin {

CBkViewSurface::CBkViewSurface(CBkBitmap& bitmap, HDC target, const RECT& rect, HRGN region)
    : m_target(target), m_rect(rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    // Same-sized pictures reuse the bitmap of the last paint; Create() runs only on a size change.
    if ((bitmap.GetWidth() != width || bitmap.GetHeight() != height) && !bitmap.Create(width, height))
        return;
    m_dc.reset(::CreateCompatibleDC(target));
    m_clip.reset(::CreateRectRgn(0, 0, width, height));
    if (!m_dc || !m_clip)
        return;
    m_bitmap.emplace(m_dc.get(), bitmap.GetHandle());
    ::BitBlt(m_dc.get(), 0, 0, width, height, target, rect.left, rect.top, SRCCOPY);
    ::SetBkMode(m_dc.get(), TRANSPARENT);
    m_font.emplace(m_dc.get(), ::GetCurrentObject(target, OBJ_FONT));
    if (region) {
        CBkRgn shifted(::CreateRectRgn(0, 0, 0, 0));
        if (shifted) {
            ::CombineRgn(shifted.get(), region, nullptr, RGN_COPY);
            ::OffsetRgn(shifted.get(), -rect.left, -rect.top);
            ::CombineRgn(m_clip.get(), m_clip.get(), shifted.get(), RGN_AND);
        }
    }
    ::SelectClipRgn(m_dc.get(), m_clip.get());
    m_ready = true;
}

void CBkViewSurface::Present()
{
    if (!m_ready)
        return;
    ::SelectClipRgn(m_dc.get(), nullptr);
    ::BitBlt(m_target, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, m_dc.get(), 0,
             0, SRCCOPY);
}

}  // namespace BkWin
