#include "tools/bkpreview/previewwnd.h"

#include <algorithm>
#include <iterator>

#include "tools/bkpreview/previewbanner.h"
#include "tools/bkpreview/previewconsole.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/value/bkvaluectrl.h"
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
        // The last good document stays on screen. An error is told once,
        // not again for each later change that leaves it as it is.
        if (error != m_banner)
            WriteErrorLine(error);
        const std::wstring title = error + L" \u2014 " + GetTitle();
        ::SetWindowTextW(GetHwnd(), title.c_str());
        m_banner = error;
        RedrawAll();
        return;
    }
    m_banner.clear();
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

void CPreviewWnd::SendClick(POINT client)
{
    SendPointer(client, true);
    ::SendMessageW(GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}

namespace {

// The character TranslateMessage makes of a key, for the keys --key knows; 0 for none.
wchar_t CharacterOf(const KeyStroke& key)
{
    const UINT vk = key.virtualKey;
    if (vk >= 'A' && vk <= 'Z') {
        if (key.control)
            return static_cast<wchar_t>(vk - 'A' + 1);
        return static_cast<wchar_t>(key.shift ? vk : vk - 'A' + 'a');
    }
    if (key.control)
        return 0;
    switch (vk) {
    case VK_TAB:
        return L'\t';
    case VK_RETURN:
        return L'\r';
    case VK_SPACE:
        return L' ';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return 0x08;
    default:
        return vk >= '0' && vk <= '9' && !key.shift ? static_cast<wchar_t>(vk) : 0;
    }
}

// The key message's lParam: repeat count 1, scan code, extended flag; for
// a release also the previous-state and transition bits.
LPARAM KeyParam(UINT vk, bool up)
{
    const UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    bool extended = false;
    switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        extended = true;
        break;
    default:
        break;
    }
    DWORD value = 1 | ((scan & 0xFF) << 16) | (extended ? 1u << 24 : 0u);
    if (up)
        value |= (1u << 30) | (1u << 31);
    return static_cast<LPARAM>(value);
}

}  // namespace

void CPreviewWnd::SendKey(const KeyStroke& key)
{
    HWND window = GetHwnd();
    // GetKeyState answers from the thread's keyboard state, which only
    // retrieved input changes: the modifiers are set there for the key's time.
    BYTE saved[256] = {};
    ::GetKeyboardState(saved);
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), std::begin(held));
    std::vector<UINT> modifiers;
    if (key.control)
        modifiers.push_back(VK_CONTROL);
    if (key.shift)
        modifiers.push_back(VK_SHIFT);
    for (UINT modifier : modifiers) {
        held[modifier] = 0x80;
        held[modifier == VK_SHIFT ? VK_LSHIFT : VK_LCONTROL] = 0x80;
        ::SetKeyboardState(held);
        ::SendMessageW(window, WM_KEYDOWN, modifier, KeyParam(modifier, false));
    }
    held[key.virtualKey] = 0x80;
    ::SetKeyboardState(held);
    ::SendMessageW(window, WM_KEYDOWN, key.virtualKey, KeyParam(key.virtualKey, false));
    if (const wchar_t character = CharacterOf(key))
        ::SendMessageW(window, WM_CHAR, character, KeyParam(key.virtualKey, false));
    held[key.virtualKey] = 0;
    ::SetKeyboardState(held);
    ::SendMessageW(window, WM_KEYUP, key.virtualKey, KeyParam(key.virtualKey, true));
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
        held[*modifier] = 0;
        held[*modifier == VK_SHIFT ? VK_LSHIFT : VK_LCONTROL] = 0;
        ::SetKeyboardState(held);
        ::SendMessageW(window, WM_KEYUP, *modifier, KeyParam(*modifier, true));
    }
    ::SetKeyboardState(saved);
}

void CPreviewWnd::OnPrePresent(HBITMAP bitmap, int width, int height)
{
    if (!m_banner.empty())
        DrawErrorBanner(bitmap, width, height, m_banner);
}

void CPreviewWnd::RenderOffscreen()
{
    BkWin::CBkMemDC dc(::CreateCompatibleDC(nullptr));
    // The host renders into its own bitmap first; the copy into this 1x1
    // target is of no use.
    ::SendMessageW(GetHwnd(), WM_PRINT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
}

}  // namespace BkPreview
