#include "ui/host/bkshadowwnd.h"

#include <string>

#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkskin.h"

namespace BkWin {

namespace {

// Click-through, never activated, not in the task bar, per-pixel alpha.
constexpr DWORD kShadowExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;
constexpr UINT kQuietFlags = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;

// The default painter's skin; the program's skins define none, so it is a hook
// for skins that want a frame-style shadow.
constexpr const char* kDefaultShadowSkin = "dlg_shadow";

}  // namespace

CShadowWnd::~CShadowWnd()
{
    Destroy();
}

bool CShadowWnd::Create(HWND owner)
{
    if (m_hWnd) {
        if (m_owner == owner)
            return true;
        Destroy();
    }
    if (!owner)
        return false;
    const CBkWndClassInfo info = {kClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                  reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), IDC_ARROW};
    if (!CreateWindowObject(info, owner, RECT{0, 0, 0, 0}, L"", WS_POPUP, kShadowExStyle, nullptr))
        return false;
    m_owner = owner;
    m_firstShowPending = true;
    return true;
}

void CShadowWnd::Destroy()
{
    if (!m_hWnd)
        return;
    HideWindow();
    DestroyWindow();
    m_owner = nullptr;
}

bool CShadowWnd::IsVisible() const noexcept
{
    return m_hWnd && ::IsWindowVisible(m_hWnd);
}

void CShadowWnd::HideWindow()
{
    if (IsVisible())
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kQuietFlags | SWP_HIDEWINDOW);
}

bool CShadowWnd::IsOwnerMessage(UINT message) noexcept
{
    switch (message) {
    case WM_DESTROY:
    case WM_MOVE:
    case WM_SIZE:
    case WM_PAINT:
    case WM_SHOWWINDOW:
    case WM_SETTINGCHANGE:
    case WM_WINDOWPOSCHANGED:
    case WM_SIZING:
    case WM_MOVING:
    case WM_EXITSIZEMOVE:
        return true;
    default:
        return false;
    }
}

void CShadowWnd::OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return;
    switch (message) {
    case WM_DESTROY:
        Destroy();
        break;
    case WM_SHOWWINDOW: {
        // The owner is not visible yet while it handles WM_SHOWWINDOW.
        auto update = BkMakeClassFunc(this, &CShadowWnd::Update);
        m_calls.PostCall(update.get(), 0, 0);
        break;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            break;
        // SetWindowPos hides and shows without WM_SHOWWINDOW; the owner
        // already has its new visibility here. The first show is left to the
        // owner's first paint (OnOwnerPainted): the owner's window reaches the
        // screen without waiting for the shadow's pixels.
        if ((pos->flags & SWP_HIDEWINDOW) || ((pos->flags & SWP_SHOWWINDOW) && !m_firstShowPending))
            Update();
        else if (!(pos->flags & SWP_NOZORDER) && IsVisible())
            Update();
        break;
    }
    case WM_SIZE:
        // Also while hidden: restoring a minimised owner sends no WM_SHOWWINDOW,
        // and this is where the shadow has to come back.
        if (IsVisible() || wParam != SIZE_MINIMIZED)
            Update();
        break;
    case WM_MOVE:
    case WM_SETTINGCHANGE:
    case WM_SIZING:
    case WM_EXITSIZEMOVE:
        if (IsVisible())
            Update();
        break;
    default:  // WM_PAINT, WM_MOVING
        break;
    }
}

void CShadowWnd::OnOwnerPainted()
{
    if (m_hWnd && (m_firstShowPending || IsVisible()))
        Update();
}

void CShadowWnd::Update()
{
    if (!m_hWnd)
        return;
    HWND window = m_hWnd;
    RECT owner = {};
    if (!::IsWindow(m_owner) || !::IsWindowVisible(m_owner) || ::IsIconic(m_owner) ||
        !::GetWindowRect(m_owner, &owner) || ::IsRectEmpty(&owner)) {
        HideWindow();
        return;
    }
    RECT target = owner;
    ::InflateRect(&target, m_size, m_size);
    RECT current = {};
    ::GetWindowRect(window, &current);
    bool moved = false;
    if (!::EqualRect(&current, &target)) {
        ::SetWindowPos(window, nullptr, target.left, target.top, target.right - target.left,
                       target.bottom - target.top, SWP_NOACTIVATE | SWP_NOZORDER);
        moved = true;
    }
    if (!::IsWindowVisible(window)) {
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kQuietFlags | SWP_SHOWWINDOW);
        if (m_firstShowPending) {
            m_firstShowPending = false;
            ::SendMessageW(window, WM_PAINT, 0, 0);
        } else {
            ::PostMessageW(window, WM_PAINT, 0, 0);
        }
    } else if (moved) {
        ::PostMessageW(window, WM_PAINT, 0, 0);
    }
}

void CShadowWnd::OnWindowHandleCreated()
{
    m_calls.Attach(m_hWnd);
}

void CShadowWnd::OnFinalMessage(HWND /*window*/)
{
    // Destroyed with its owner, too: calls still queued never run.
    m_calls.Detach();
    m_owner = nullptr;
}

bool CShadowWnd::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    if (m_calls.HandleMessage(uMsg, wParam, lParam, lResult))
        return true;
    BK_MSG_WM_DESTROY(OnDestroy)
    BK_MSG_WM_PAINT(OnPaint)
    BK_MSG_WM_ERASEBKGND(OnEraseBackground)
    BK_MSG_WM_SIZE(OnSize)
    BK_MSG_WM_NCHITTEST(OnNcHitTest)
    BK_MSG_WM_MOUSEACTIVATE(OnMouseActivate)
    BK_MSG_WM_ACTIVATE(OnActivate)
    return false;
}

void CShadowWnd::OnDestroy()
{
    SetMsgHandled(false);
    m_calls.Detach();
}

LRESULT CShadowWnd::OnEraseBackground(HDC)
{
    // The whole window is redrawn from the bitmap: nothing to erase.
    return 1;
}

void CShadowWnd::OnSize(UINT, SIZE size)
{
    SetMsgHandled(false);
    const bool painted = m_paintedSize.cx > 0 && m_paintedSize.cy > 0;
    if (painted && ::IsWindowVisible(m_hWnd) && (size.cx != m_paintedSize.cx || size.cy != m_paintedSize.cy))
        ::PostMessageW(m_hWnd, WM_PAINT, 0, 0);
}

// Clicks pass through to whatever lies below, and the shadow never becomes active.
int CShadowWnd::OnNcHitTest(POINT)
{
    return HTTRANSPARENT;
}

int CShadowWnd::OnMouseActivate(HWND, UINT, UINT)
{
    return MA_NOACTIVATE;
}

void CShadowWnd::OnActivate(UINT state, bool, HWND)
{
    // Some window managers hand the activation to the next window in the
    // z-order when one goes away, even to a no-activate one: pass it on.
    if (state != WA_INACTIVE && ::IsWindowVisible(m_owner) && ::IsWindowEnabled(m_owner))
        ::SetActiveWindow(m_owner);
}

void CShadowWnd::OnPaint(HDC)
{
    HWND window = m_hWnd;
    PAINTSTRUCT ps;
    ::BeginPaint(window, &ps);
    RECT client = {};
    ::GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // A fresh surface for each paint, fully transparent; it goes at the end of
    // the paint, as the layered window keeps its own copy of the pixels.
    CBkBitmap surface;
    if (width > 0 && height > 0 && surface.Create(width, height)) {
        m_paintedSize = SIZE{width, height};
        CBkBitmapDC dc(surface.GetHandle());
        if (dc.get()) {
            if (!m_hook || m_hook->Paint(dc.get(), client))
                PaintDefault(dc.get(), client);

            RECT placed = {};
            ::GetWindowRect(window, &placed);
            POINT destination = {placed.left, placed.top};
            SIZE size = {width, height};
            POINT source = {0, 0};
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            ::UpdateLayeredWindow(window, nullptr, &destination, &size, dc.get(), &source, 0, &blend, ULW_ALPHA);
        }
    }
    ::EndPaint(window, &ps);
}

// Corners and edges of the skin's image around the client rectangle; the
// centre stays empty so the owner shows through.
void CShadowWnd::PaintDefault(HDC dc, const RECT& client)
{
    CBkSkinBase* skin = BkSkinTable::GetSkin(kDefaultShadowSkin);
    if (!skin)
        return;
    const SIZE image = skin->GetSkinSize();
    // The middle row and column of the image are the ones that stretch.
    const int left = image.cx / 2, right = image.cx - left - 1;
    const int top = image.cy / 2, bottom = image.cy - top - 1;
    if (left <= 0 || top <= 0 || right < 0 || bottom < 0)
        return;
    const int x0 = client.left, x1 = client.left + left, x2 = client.right - right, x3 = client.right;
    const int y0 = client.top, y1 = client.top + top, y2 = client.bottom - bottom, y3 = client.bottom;
    const int sx1 = left, sx2 = image.cx - right, sy1 = top, sy2 = image.cy - bottom;
    struct Piece {
        RECT dest;
        RECT source;
    };
    const Piece pieces[] = {
        {{x0, y0, x1, y1}, {0, 0, sx1, sy1}},               // top left
        {{x1, y0, x2, y1}, {sx1, 0, sx2, sy1}},             // top
        {{x2, y0, x3, y1}, {sx2, 0, image.cx, sy1}},        // top right
        {{x0, y1, x1, y2}, {0, sy1, sx1, sy2}},             // left
        {{x2, y1, x3, y2}, {sx2, sy1, image.cx, sy2}},      // right
        {{x0, y2, x1, y3}, {0, sy2, sx1, image.cy}},        // bottom left
        {{x1, y2, x2, y3}, {sx1, sy2, sx2, image.cy}},      // bottom
        {{x2, y2, x3, y3}, {sx2, sy2, image.cx, image.cy}}, // bottom right
    };
    for (const Piece& piece : pieces) {
        if (piece.dest.right > piece.dest.left && piece.dest.bottom > piece.dest.top)
            skin->DrawPartAlpha(dc, piece.dest, piece.source, 255);
    }
}

}  // namespace BkWin
