#include "tools/bkpreview/previewwnd.h"

#include <algorithm>

#include "ui/elements/bkelementnotify.h"
#include "ui/elements/bkvaluectrl.h"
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

namespace {

bool IsRefusable(UINT code)
{
    return code == BkWin::BKNM_TAB_SELCHANGING || code == BkWin::BKNM_SLIDER_POSCHANGING ||
           code == BkWin::BKNM_SLIDER_POSCHANGED;
}

HWND CreateEditFor(HWND host, BkWin::CBkWindow& element, void* context)
{
    const RECT& rect = element.GetRect();
    HWND edit = ::CreateWindowExW(0, L"EDIT", element.GetText().c_str(),
                                  WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, host,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(element.GetCmdID())),
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (edit)
        static_cast<std::vector<HWND>*>(context)->push_back(edit);
    return edit;
}

}  // namespace

std::string CPreviewWnd::CheckedField(const NMHDR& header)
{
    // What the owner sees of a check or radio box when its command arrives:
    // the box has already toggled.
    if (header.code != BkWin::BKNM_COMMAND)
        return std::string();
    const int id = reinterpret_cast<const BkWin::BKNMCOMMAND&>(header).uItemID;
    const auto* box = dynamic_cast<const BkWin::CBkGlyphBox*>(id ? FindElementByCmdId(id) : nullptr);
    if (!box)
        return std::string();
    return (box->GetState() & BkWin::kBkStateChecked) ? ",\"checked\":1" : ",\"checked\":0";
}

void CPreviewWnd::CreateRealWindows()
{
    DestroyRealWindows();
    BkWin::BkCreateRealWindows(GetHwnd(), GetHeader(), &CreateEditFor, &m_realWindows);
    BkWin::BkCreateRealWindows(GetHwnd(), GetBody(), &CreateEditFor, &m_realWindows);
    BkWin::BkCreateRealWindows(GetHwnd(), GetFooter(), &CreateEditFor, &m_realWindows);
}

void CPreviewWnd::DestroyRealWindows()
{
    for (HWND window : m_realWindows) {
        if (::IsWindow(window))
            ::DestroyWindow(window);
    }
    m_realWindows.clear();
}

LRESULT CPreviewWnd::OnNotify(int controlId, NMHDR* header)
{
    // What the host tells its owner: records with the host's sender id.
    // Value, tab and native-window records and the link clicks of
    // richtextex come from elements with the host's control id; they are
    // logged after the refusal they may get.
    // Elements' requests to the host (repaint) go on unlogged.
    if (!header) {
        SetMsgHandled(false);
        return 0;
    }
    const bool fromHost = static_cast<UINT_PTR>(controlId) == BkWin::kBkHostNotifyId &&
                          header->idFrom == BkWin::kBkHostNotifyId;
    const bool fromElement = !fromHost && header->hwndFrom == GetHwnd() &&
                             header->code != BkWin::kBkNotifyRepaintRequest && FindNotifyCodeRow(header->code) != nullptr;
    if (fromElement && IsRefusable(header->code) &&
        std::find(m_refused.begin(), m_refused.end(), header->code) != m_refused.end())
        BkWin::BkRefuseValueChange(reinterpret_cast<LPARAM>(header));
    if (fromHost || fromElement)
        m_events.Write(*header, fromHost ? CheckedField(*header) : std::string());
    SetMsgHandled(false);
    return 0;
}

LRESULT CPreviewWnd::OnInitDialog(HWND, LPARAM)
{
    WndShadowHelper::Init();
    CreateRealWindows();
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
    CreateRealWindows();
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
