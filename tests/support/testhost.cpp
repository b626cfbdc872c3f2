/*
 * Turns what happens in a real host window into data a test can compare. Elements built from the
 * tag "rec" add the mouse messages they get to one log shared by the whole process, while the host
 * adds the notifications sent under its own id to its event list. The creator goes to header, body
 * and footer in the constructor, so it is in place before a document is loaded.
 */
#include "tests/support/testhost.h"

#include <ostream>

namespace BkWin {

std::ostream& operator<<(std::ostream& out, const HostEvent& event)
{
    return out << "{code " << event.code << ", id " << event.id << ", tag \"" << event.tag << "\"}";
}

std::ostream& operator<<(std::ostream& out, const ElementEvent& event)
{
    return out << "{id " << event.id << ", msg 0x" << std::hex << event.message << std::dec << "}";
}

std::vector<ElementEvent>& CTestRecElement::Log()
{
    // Entries outlive the elements and the test that made them, so a test comparing the whole log
    // must clear it first.
    static std::vector<ElementEvent> log;
    return log;
}

bool CTestRecElement::ProcessMessage(UINT reserved, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
        Log().push_back({GetCmdID(), msg});
        break;
    default:
        // The registered element mouse-tracking messages.
        if (msg >= 0xC000)
            Log().push_back({GetCmdID(), msg});
        break;
    }
    return CBkDialog::ProcessMessage(reserved, msg, wParam, lParam, result);
}

std::unique_ptr<CBkWindow> CTestCreator::CreateControl(const char* tag)
{
    if (std::string(tag) == "rec") {
        auto element = std::make_unique<CTestRecElement>();
        // Handing itself on lets a "rec" nested inside another "rec" be created too.
        element->SetCreator(this);
        return element;
    }
    return m_fallback.CreateControl(tag);
}

CTestHost::CTestHost()
{
    GetHeader().SetCreator(&m_creator);
    GetBody().SetCreator(&m_creator);
    GetFooter().SetCreator(&m_creator);
}

LRESULT CTestHost::OnNotify(UINT, WPARAM wParam, LPARAM lParam)
{
    SetMsgHandled(false);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (static_cast<UINT_PTR>(wParam) != kBkHostNotifyId || header->idFrom != kBkHostNotifyId)
        return 0;
    HostEvent event = {header->code, reinterpret_cast<const BKNMITEM*>(lParam)->uItemID, ""};
    // Only for these two codes is the structure read as BKNMCOMMAND; for others the tag stays
    // empty.
    if (header->code == BKNM_COMMAND || header->code == BKNM_LBUTTONDBLCLK)
        event.tag = reinterpret_cast<const BKNMCOMMAND*>(lParam)->szItemClass;
    events.push_back(event);
    return 0;
}

LRESULT CTestHost::OnApp(UINT, WPARAM, LPARAM)
{
    if (onApp)
        onApp();
    return 0;
}

DWORD OffscreenRgb(const CBkDialogViewCore& host, int x, int y)
{
    const SIZE size = host.GetOffscreenSize();
    // The failure value has its top byte set, which no masked pixel can have.
    if (!host.GetOffscreenBits() || x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        return 0xFFFFFFFF;
    // Bottom-up rows.
    return host.GetOffscreenBits()[(size.cy - 1 - y) * size.cx + x] & 0x00FFFFFF;
}

}  // namespace BkWin
