// CBkWindowScollBar: the list's scroll bar, in the list's coordinate space.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "ui/elements/list/bklist.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

// a * b / c rounded away from zero; 0 when c is 0.
int MulDivAway(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const int64_t product = int64_t{a} * b;
    int64_t quotient = product / c;
    if (product % c != 0)
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(std::clamp<int64_t>(quotient, INT_MIN, INT_MAX));
}

Gdiplus::Color Argb(DWORD argb)
{
    return Gdiplus::Color(static_cast<BYTE>(argb >> 24), static_cast<BYTE>(argb >> 16),
                          static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

}  // namespace

bool BkIsElementMouseMessage(UINT msg)
{
    const BkElementMessages& messages = BkRegisterElementMessages();
    return msg == messages.mouseMove || msg == messages.mouseLeave || msg == messages.mouseHoverEnd;
}

int CBkWindowScollBar::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkWindowScollBar> kRows[] = {
        {"color_bar", &CBkWindowScollBar::m_colorBar, BkReadHexNumber, 0, BkInvalidate::kRepaint,
         "thumb colour (ARGB)"},
        {"color_bar_hv", &CBkWindowScollBar::m_colorBarHover, BkReadHexNumber, 0, BkInvalidate::kRepaint,
         "thumb colour (ARGB) while hovered"},
        {"color_bar_border", &CBkWindowScollBar::m_colorBarBorder, BkReadHexNumber, 0, BkInvalidate::kRepaint,
         "thumb outline colour (ARGB)"},
        {"rectanglebar", &CBkWindowScollBar::m_rectangleBar, BkReadDecimal, 0, BkInvalidate::kRepaint,
         "non-zero: square thumb ends instead of round ones"},
        {"barwidth", &CBkWindowScollBar::m_barWidth, BkReadDecimal, 0, BkInvalidate::kRelayout,
         "width of the vertical bar's thumb"},
        {"barheight", &CBkWindowScollBar::m_barHeight, BkReadDecimal, 0, BkInvalidate::kRelayout,
         "height of the horizontal bar's thumb"},
        {"permanent_hide", &CBkWindowScollBar::m_permanentHide, BkReadDecimal, 0, BkInvalidate::kRepaint,
         "non-zero: the bar neither paints nor takes the mouse"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

UINT CBkWindowScollBar::HitTest(int x, int y, DWORD)
{
    const POINT point = {x, y};
    return !m_permanentHide && ::PtInRect(&m_track, point) ? m_handle : 0;
}

RECT CBkWindowScollBar::GetAccessibleRect()
{
    auto* list = dynamic_cast<CBkListWnd*>(GetParent());
    return list ? list->ToHost(m_rect) : CBkWindow::GetAccessibleRect();
}

bool CBkWindowScollBar::RedrawRegion(HDC dc, HRGN region)
{
    if (m_permanentHide || (region && !::RectInRegion(region, &m_rect)))
        return false;
    Paint(dc);
    return true;
}

LRESULT CBkWindowScollBar::OnMeasure(bool, SIZE* size)
{
    if (size)
        *size = {m_barWidth, m_barHeight};
    return 0;
}

void CBkWindowScollBar::OnLButtonUp(UINT, POINT)
{
    m_dragState = 0;
    TellList(WM_BK_LIST_BARBUTTON, WM_LBUTTONUP);
}

void CBkWindowScollBar::OnMouseLeave()
{
    m_dragState = 0;
}

void CBkWindowScollBar::Place(WINDOWPOS* pos)
{
    if (!pos)
        return;
    m_rect = {pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy};
    m_track = m_rect;
    m_thumb = m_rect;
    if (m_horizontal) {
        ::InflateRect(&m_track, 0, 2);
        ::InflateRect(&m_thumb, 0, -2);
    } else {
        ::InflateRect(&m_track, 2, 0);
        ::InflateRect(&m_thumb, -2, 0);
    }
}

int CBkWindowScollBar::BarLength() const
{
    return m_horizontal ? m_rect.right - m_rect.left : m_rect.bottom - m_rect.top;
}

void CBkWindowScollBar::SetScrollInfo(int page, int total)
{
    m_page = page;
    m_total = total;
    m_maximum = std::max(0, total - page);
    m_position = std::clamp(m_position, 0, m_maximum);
    if (m_maximum > 0) {
        SetVisible(true);
        RecalcThumb();
    } else {
        SetVisible(false);
    }
}

bool CBkWindowScollBar::SetScrollPos(int pos)
{
    if (pos < 0 || pos > m_maximum)
        return false;
    m_position = pos;
    RecalcThumb();
    return true;
}

void CBkWindowScollBar::RecalcThumb()
{
    if ((m_state & kBkStateHidden) || m_total == 0)
        return;
    const int bar = std::max(0, BarLength());
    // A bar no longer than the minimum thumb gets a thumb half its length:
    // the thumb stays inside the bar and keeps room to travel, so drags
    // move the content in proportion.
    const int minimum = bar > kMinThumb ? kMinThumb : bar / 2;
    const int proportional = static_cast<int>(int64_t{bar} * m_page / m_total);
    m_thumbLength = std::min(bar, std::max(minimum, proportional));
    ThumbStart() = PosToPixels(m_position);
    ThumbEnd() = ThumbStart() + m_thumbLength;
}

int CBkWindowScollBar::PosToPixels(int pos) const
{
    return m_maximum == 0 ? 0 : MulDivAway(BarLength() - m_thumbLength, pos, m_maximum);
}

int CBkWindowScollBar::PixelsToPos(int pixels) const
{
    return MulDivAway(pixels, m_maximum, BarLength() - m_thumbLength);
}

void CBkWindowScollBar::ScrollByPixels(int pixels)
{
    if (pixels == 0)
        return;
    const LONG nearEdge = m_horizontal ? m_rect.left : m_rect.top;
    const LONG farEdge = m_horizontal ? m_rect.right : m_rect.bottom;
    if (ThumbStart() + pixels < nearEdge)
        pixels = nearEdge - ThumbStart();
    if (ThumbEnd() + pixels > farEdge)
        pixels = farEdge - ThumbEnd();
    const int old = m_position;
    m_position = std::clamp(m_position + PixelsToPos(pixels), 0, m_maximum);
    const LONG start = PosToPixels(m_position);
    ThumbEnd() += start - ThumbStart();
    ThumbStart() = start;
    if (m_position != old)
        TellList(WM_BK_LIST_SCROLLCHANGED, static_cast<WPARAM>(m_position - old));
}

void CBkWindowScollBar::OnLButtonDown(UINT, POINT point)
{
    RECT grip = m_thumb;
    if (m_horizontal)
        ::InflateRect(&grip, 0, 2);
    else
        ::InflateRect(&grip, 2, 0);
    if (::PtInRect(&grip, point)) {
        m_dragState = 1;
        m_lastPoint = point;
    } else {
        m_dragState = 2;
        const int along = Along(point);
        if (along > ThumbEnd())
            ScrollByPixels(along - ThumbEnd());
        else if (along < ThumbStart())
            ScrollByPixels(along - ThumbStart());
    }
    TellList(WM_BK_LIST_BARBUTTON, WM_LBUTTONDOWN);
}

void CBkWindowScollBar::OnMouseMove(UINT, POINT point)
{
    if (m_dragState != 1)
        return;
    const int delta = Along(point) - Along(m_lastPoint);
    m_lastPoint = point;
    ScrollByPixels(delta);
}

void CBkWindowScollBar::TellList(UINT msg, WPARAM wParam)
{
    SendElementMessage(GetParent(), msg, wParam, 0);
}

void CBkWindowScollBar::Paint(HDC dc)
{
    if ((m_state & kBkStateHidden) || !BkGdiPlusStartup())
        return;
    RECT thumb = m_thumb;
    LONG& start = m_horizontal ? thumb.left : thumb.top;
    LONG& end = m_horizontal ? thumb.right : thumb.bottom;
    const LONG trackStart = m_horizontal ? m_track.left : m_track.top;
    const LONG trackEnd = m_horizontal ? m_track.right : m_track.bottom;
    if (start <= trackStart + 2) {
        start = trackStart + 2;
        end += 2;
    }
    if (end >= trackEnd - 2)
        end = trackEnd - 2;
    const int thickness = m_horizontal ? thumb.bottom - thumb.top : thumb.right - thumb.left;
    if (thickness <= 0 || end <= start)
        return;

    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const bool active = (m_state & (kBkStateHover | kBkStatePushed)) != 0 || m_dragState == 1;
    Gdiplus::Pen pen(Argb(active ? m_colorBarHover : m_colorBar), static_cast<Gdiplus::REAL>(thickness));
    if (!m_rectangleBar) {
        pen.SetStartCap(Gdiplus::LineCapRound);
        pen.SetEndCap(Gdiplus::LineCapRound);
    }
    const float half = thickness / 2.0f;
    if (m_horizontal) {
        const float y = thumb.top + half;
        graphics.DrawLine(&pen, start + half, y, end - half - 1, y);
    } else {
        const float x = thumb.left + half;
        graphics.DrawLine(&pen, x, start + half, x, end - half - 1);
    }
    if ((m_colorBarBorder >> 24) == 0)
        return;
    Gdiplus::Pen outline(Argb(m_colorBarBorder), 1.0f);
    const Gdiplus::REAL width = static_cast<Gdiplus::REAL>(thumb.right - thumb.left - 1);
    const Gdiplus::REAL height = static_cast<Gdiplus::REAL>(thumb.bottom - thumb.top - 1);
    if (m_rectangleBar) {
        graphics.DrawRectangle(&outline, static_cast<Gdiplus::REAL>(thumb.left),
                               static_cast<Gdiplus::REAL>(thumb.top), width, height);
        return;
    }
    const int diameter = std::max(2, thickness & ~1);
    const Gdiplus::REAL d = static_cast<Gdiplus::REAL>(diameter);
    const Gdiplus::REAL left = static_cast<Gdiplus::REAL>(thumb.left);
    const Gdiplus::REAL top = static_cast<Gdiplus::REAL>(thumb.top);
    Gdiplus::GraphicsPath path;
    path.AddArc(left, top, d, d, 180, 90);
    path.AddArc(left + width - d, top, d, d, 270, 90);
    path.AddArc(left + width - d, top + height - d, d, d, 0, 90);
    path.AddArc(left, top + height - d, d, d, 90, 90);
    path.CloseFigure();
    graphics.DrawPath(&outline, &path);
}

}  // namespace BkWin
