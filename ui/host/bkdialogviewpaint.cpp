// Host window: the off-screen bitmap, the pending region and presenting the
// rendered bitmap (copied, or blended for layered windows).
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "ui/core/bksystemcolours.h"
#include "ui/host/bkdialogviewcore.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdiplus.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"

namespace BkWin {

namespace {

// The UI manager's lock, when a manager exists, for the time of one render.
class CBkRenderLock {
public:
    // The pointer is read once and kept, so the destructor unlocks the same manager that was
    // locked here, and does nothing when there was none.
    CBkRenderLock() : m_manager(BkWinManager::Get())
    {
        if (m_manager)
            m_manager->GetLock().Lock();
    }
    ~CBkRenderLock()
    {
        if (m_manager)
            m_manager->GetLock().Unlock();
    }
    CBkRenderLock(const CBkRenderLock&) = delete;
    CBkRenderLock& operator=(const CBkRenderLock&) = delete;

private:
    BkWinManager* m_manager;
};

}  // namespace

// A call with the current size keeps the bitmap and its pixels, which later partial repaints draw
// over. Any other size goes to Create, whose success is the answer.
bool CBkDialogViewCore::EnsureBitmap(int width, int height)
{
    if (!m_bitmap.IsEmpty() && m_bitmap.GetWidth() == width && m_bitmap.GetHeight() == height)
        return true;
    return m_bitmap.Create(width, height);
}

void CBkDialogViewCore::FreeBitmap()
{
    m_bitmap.Destroy();
}

// Adds the rectangle to the region that limits the next Render. After RedrawAll this has no
// narrowing effect: m_sizeChanged is still set, so Paint drops the region and draws everything.
void CBkDialogViewCore::RedrawRect(const RECT& rect)
{
    CBkRgn area(::CreateRectRgnIndirect(&rect));
    if (!m_pendingRgn)
        m_pendingRgn = std::move(area);
    else if (area)
        ::CombineRgn(m_pendingRgn.get(), m_pendingRgn.get(), area.get(), RGN_OR);
    m_dirty = true;
    if (IsWindow())
        ::InvalidateRect(m_hWnd, &rect, FALSE);
}

// Uses m_sizeChanged as the "draw everything" flag even when the size is the same. A null region
// alone would not do, because a later RedrawRect would fill it with just its own rectangle.
void CBkDialogViewCore::RedrawAll()
{
    m_sizeChanged = true;
    m_dirty = true;
    m_pendingRgn.reset();
    if (IsWindow())
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CBkDialogViewCore::RedrawElement(CBkWindow* element)
{
    if (element && element->IsVisibleDeep())
        RedrawRect(element->GetRect());
}

// Renders only when something was marked dirty; a repaint for another reason, such as the window
// being uncovered, just presents the existing bitmap. The flags are cleared last because Render
// and RenderArea still read m_sizeChanged.
void CBkDialogViewCore::Paint(HDC target, bool print)
{
    if (m_sizeChanged) {
        m_pendingRgn.reset();
        m_dirty = true;
    }
    if (m_bitmap.IsEmpty() && IsWindow()) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        EnsureBitmap(client.right, client.bottom);
    }
    if (!m_bitmap.IsEmpty()) {
        if (m_dirty)
            Render();
        Present(target, print);
    }
    m_sizeChanged = false;
    m_dirty = false;
}

void CBkDialogViewCore::Render()
{
    CBkRenderLock lock;
    CBkBitmapDC dc(m_bitmap.GetHandle());
    if (!dc.get())
        return;
    const bool perPixelAlpha = !IsChildWindow() && (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    // A per-pixel-alpha window would show everything GDI draws as transparent:
    // the rendered area starts marked and gets its alpha back afterwards.
    std::vector<RECT> alphaArea;
    if (perPixelAlpha) {
        alphaArea = RenderArea();
        for (const RECT& rect : alphaArea)
            m_bitmap.MarkUntouched(rect);
    } else if (m_sizeChanged) {
        m_bitmap.Clear();
    }

    {
        CBkSaveDC saved(dc.get());
        ::SelectObject(dc.get(), BkFontPool::Instance().GetFont(0, false));
        ::SetBkMode(dc.get(), TRANSPARENT);
        if (m_pendingRgn)
            ::SelectClipRgn(dc.get(), m_pendingRgn.get());

        const RECT client = {0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight()};
        // A high-contrast theme: documents that take the keyboard draw with
        // the system colours, on the window colour.
        if (!m_highContrastRead) {
            m_highContrast = BkQueryHighContrast();
            m_highContrastRead = true;
        }
        const CBkSystemColoursScope systemColours(m_keyboard && m_highContrast);
        if (BkUsesSystemColours()) {
            const COLORREF old = ::SetBkColor(dc.get(), ::GetSysColor(COLOR_WINDOW));
            ::ExtTextOutW(dc.get(), 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
            ::SetBkColor(dc.get(), old);
        } else if (!m_frameSkin.empty()) {
            if (CBkSkinBase* skin = BkSkinTable::GetSkin(m_frameSkin))
                skin->Draw(dc.get(), client, 0);
        }
        if (m_headerPresent)
            m_header->RedrawRegion(dc.get(), m_pendingRgn.get());
        if (m_bodyPresent)
            m_body->RedrawRegion(dc.get(), m_pendingRgn.get());
        if (m_footerPresent)
            m_footer->RedrawRegion(dc.get(), m_pendingRgn.get());
        DrawKeyboardFocus(dc.get());
        if (m_drawBorder && !IsChildWindow())
            DrawBorder(dc.get());
    }
    for (const RECT& rect : alphaArea)
        m_bitmap.RestoreGdiAlpha(rect);
    m_pendingRgn.reset();
}

std::vector<RECT> CBkDialogViewCore::RenderArea() const
{
    const RECT all = {0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight()};
    if (m_sizeChanged || !m_pendingRgn)
        return {all};
    // The first call only asks for the byte count, header included, and gives 0 on failure. The
    // check below then falls back to the whole bitmap before the buffer is read.
    const DWORD size = ::GetRegionData(m_pendingRgn.get(), 0, nullptr);
    std::vector<BYTE> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (size < sizeof(RGNDATAHEADER) || ::GetRegionData(m_pendingRgn.get(), size, data) != size)
        return {all};
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    return std::vector<RECT>(rects, rects + data->rdh.nCount);
}

void CBkDialogViewCore::DrawBorder(HDC dc)
{
    if (!BkGdiPlusStartup())
        return;
    const int w = m_bitmap.GetWidth();
    const int h = m_bitmap.GetHeight();
    // The outline cuts each corner by 3 pixels: at 200 x 100 the top edge runs from (3, 0) to
    // (196, 0), then slants to (199, 3). The last point repeats the first because DrawLines does
    // not close the figure.
    const Gdiplus::Point points[] = {{3, 0},         {w - 4, 0},     {w - 1, 3}, {w - 1, h - 4}, {w - 4, h - 1},
                                     {3, h - 1},     {0, h - 4},     {0, 3},     {3, 0}};
    // Wine's GDI+ spends over a millisecond on this translucent line whatever
    // the clip, so a repaint whose region misses the frame's edge bands, where
    // every pixel of the line lies, leaves it out.
    constexpr int kBand = 8;
    CBkRgn clip(::CreateRectRgn(0, 0, 0, 0));
    // GetClipRgn answers 1 only when the DC has a clip; with none, or on an error, the border is
    // drawn. At 200 x 100 a clip of (50, 40)-(120, 60) misses all four bands and returns here.
    if (clip && ::GetClipRgn(dc, clip.get()) == 1) {
        const RECT bands[] = {{0, 0, w, kBand}, {0, h - kBand, w, h}, {0, 0, kBand, h}, {w - kBand, 0, w, h}};
        if (std::none_of(std::begin(bands), std::end(bands),
                         [&](const RECT& band) { return ::RectInRegion(clip.get(), &band); }))
            return;
    }
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Pen pen(Gdiplus::Color(0x6E, 0, 0, 0), 1.0f);
    graphics.DrawLines(&pen, points, static_cast<INT>(std::size(points)));
}

void CBkDialogViewCore::Present(HDC target, bool print)
{
    CBkBitmapDC dc(m_bitmap.GetHandle());
    if (!dc.get())
        return;
    // Printing is a plain copy into the caller's DC: no pre-present hook, no layered update and no
    // shadow call.
    if (print) {
        ::BitBlt(target, 0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight(), dc.get(), 0, 0, SRCCOPY);
        return;
    }
    OnPrePresent(m_bitmap.GetHandle(), m_bitmap.GetWidth(), m_bitmap.GetHeight());
    if (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) {
        // The window's current rectangle is passed back as position and size, so the update
        // changes the pixels without moving the window. The target DC is not used on this path.
        RECT window;
        ::GetWindowRect(m_hWnd, &window);
        POINT position = {window.left, window.top};
        SIZE size = {window.right - window.left, window.bottom - window.top};
        POINT source = {0, 0};
        // The constant alpha scales each pixel's own alpha: with m_layeredAlpha at 128, an opaque
        // pixel shows at about half strength.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, m_layeredAlpha, AC_SRC_ALPHA};
        ::UpdateLayeredWindow(m_hWnd, nullptr, &position, &size, dc.get(), &source, 0, &blend, ULW_ALPHA);
    } else if (target) {
        ::BitBlt(target, 0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight(), dc.get(), 0, 0, SRCCOPY);
    }
    ShadowAfterPresent();
}

void CBkDialogViewCore::OnPaint(HDC)
{
    PAINTSTRUCT paint;
    // BeginPaint also validates the update region, so it is needed even when a layered window
    // ignores the DC; without it WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    Paint(dc, false);
    ::EndPaint(m_hWnd, &paint);
}

void CBkDialogViewCore::OnPrint(HDC dc, UINT)
{
    Paint(dc, true);
}

LRESULT CBkDialogViewCore::OnEraseBackground(HDC)
{
    // Non-zero: the background counts as erased. The off-screen bitmap covers
    // the whole client area, so erasing first would only flicker.
    return 1;
}

}  // namespace BkWin
