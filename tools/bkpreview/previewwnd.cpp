#include "tools/bkpreview/previewwnd.h"

#include <algorithm>

#include "ui/host/bkhostnotify.h"

namespace BkPreview {

namespace {

constexpr UINT_PTR kPollTimerId = 0x7072;  // clear of the host's own timer ids
// Bits of the window's style that belong to its current state, not the document.
constexpr DWORD kStateStyles = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_DISABLED;

}  // namespace

CPreviewWnd::CPreviewWnd(CPreviewDocuments& documents, CPreviewEventLog& events)
    : m_documents(documents), m_events(events)
{
}

CPreviewWnd::~CPreviewWnd()
{
    ReleaseShadow();
}

LRESULT CPreviewWnd::OnNotify(int controlId, NMHDR* header)
{
    // Only what the host tells its owner: records with the host's sender id.
    // Elements' own requests to the host (repaint) go on unlogged.
    // Link clicks of richtextex come with the window's control id instead.
    const bool hostRecord = header && static_cast<UINT_PTR>(controlId) == BkWin::kBkHostNotifyId &&
                            header->idFrom == BkWin::kBkHostNotifyId;
    const bool linkClick = header && header->hwndFrom == GetHwnd() && header->code == BkWin::BKNM_COMMAND;
    if (hostRecord || linkClick)
        m_events.Write(*header);
    SetMsgHandled(false);
    return 0;
}

LRESULT CPreviewWnd::OnInitDialog(HWND, LPARAM)
{
    WndShadowHelper::Init();
    if (m_watch)
        ::SetTimer(GetHwnd(), kPollTimerId, kPollMilliseconds, nullptr);
    return 1;
}

void CPreviewWnd::OnTimer(UINT_PTR timerId)
{
    if (timerId != kPollTimerId) {
        SetMsgHandled(false);
        return;
    }
    if (m_documents.PollChanged())
        Reload();
}

void CPreviewWnd::OnSysCommand(UINT command, POINT)
{
    // The low four bits of the command are the system's own.
    if ((command & 0xFFF0) != SC_CLOSE) {
        SetMsgHandled(false);
        return;
    }
    EndDialog(0);
}

void CPreviewWnd::Reload()
{
    std::wstring error;
    if (!m_documents.Read(error)) {
        // The last good document stays on screen.
        const std::wstring title = error + L" \u2014 " + GetTitle();
        ::SetWindowTextW(GetHwnd(), title.c_str());
        return;
    }
    m_documents.ApplyResources();
    // The text passed the same parser, so this only fails for reasons the
    // host reports itself (and then shows an empty window).
    LoadLayout(m_documents.GetLayoutText());
    ApplyDocumentToWindow();
    // The shadow image comes from the skins just reloaded.
    WndShadowHelper::Init();
}

void CPreviewWnd::ApplyDocumentToWindow()
{
    HWND window = GetHwnd();
    ::SetWindowTextW(window, GetTitle().c_str());
    const DWORD state = static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)) & kStateStyles;
    ::SetWindowLongW(window, GWL_STYLE, static_cast<LONG>((GetStyle() & ~kStateStyles) | state));
    ::SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(GetExStyle()));
    const int width = std::max(GetWidth(), GetMinWidth());
    const int height = std::max(GetHeight(), GetMinHeight());
    ::SetWindowPos(window, nullptr, 0, 0, width, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawAll();
}

void CPreviewWnd::SendPointer(POINT client, bool press)
{
    HWND window = GetHwnd();
    POINT screen = client;
    ::ClientToScreen(window, &screen);
    ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    const LPARAM at = MAKELPARAM(client.x, client.y);
    ::SendMessageW(window, WM_MOUSEMOVE, 0, at);
    if (press)
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
}

void CPreviewWnd::RenderOffscreen()
{
    BkWin::CBkMemDC dc(::CreateCompatibleDC(nullptr));
    // The host renders into its own bitmap first; the copy into this 1x1
    // target is of no use.
    ::SendMessageW(GetHwnd(), WM_PRINT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
}

}  // namespace BkPreview
