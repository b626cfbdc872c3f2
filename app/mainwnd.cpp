// The tool box window's reactions: start-up, the title-bar buttons, the tiles,
// closing, and the rounded window region.
#include "app/mainwnd.h"

#include "app/tooltable.h"
#include "services/report/reportqueue.h"
#include "services/sysinfo.h"
#include "ui/host/bkhostnotify.h"

namespace {

constexpr int kIconId = 128;
// The two tiles shown only from Windows 10 on.
constexpr int kWindows10Class = 12;
constexpr int kNewerToolIds[] = {330, 331};

// Operation types of the usage events.
constexpr int kUsageWindowOpened = 1;
constexpr int kUsageToolStarted = 2;
constexpr const wchar_t* kMainWindowName = L"工具箱主界面";

}  // namespace

CMainDlg::CMainDlg() : CWHRoundRectFrameHelper(13, 12)
{
    // The rounded region and the drop shadow stand in for a frame.
    SetDrawBorder(false);
    SetShadowEnabled(true);
}

CMainDlg::~CMainDlg()
{
    ReleaseShadow();
}

LRESULT CMainDlg::OnInitDialog(HWND, LPARAM)
{
    SetWindowIcons();
    WndShadowHelper::Init();
    if (GetOsVersionClass() < kWindows10Class) {
        for (int id : kNewerToolIds)
            HideItem(id);
    }
    Report(kUsageWindowOpened, kMainWindowName);
    // As a dialog answers: 1 leaves the focus to the default handling.
    return 1;
}

void CMainDlg::SetWindowIcons()
{
    HINSTANCE module = ::GetModuleHandleW(nullptr);
    // Shared icons at the sizes the system draws, so the small one is the
    // 16-pixel image rather than a shrunken large one.
    auto load = [module](int metricX, int metricY) {
        return static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                               ::GetSystemMetrics(metricX), ::GetSystemMetrics(metricY), LR_SHARED));
    };
    ::SendMessageW(GetHwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(load(SM_CXICON, SM_CYICON)));
    ::SendMessageW(GetHwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(load(SM_CXSMICON, SM_CYSMICON)));
}

LRESULT CMainDlg::OnNotify(int, NMHDR* header)
{
    if (!header || header->idFrom != BkWin::kBkHostNotifyId || header->code != BkWin::BKNM_COMMAND) {
        SetMsgHandled(false);
        return 0;
    }
    const auto* command = reinterpret_cast<const BkWin::BKNMCOMMAND*>(header);
    const int id = command->uItemID;
    if (id != kCloseButtonId && id != kMinimiseButtonId && !ToolTable::FindToolEntry(id)) {
        SetMsgHandled(false);
        return 0;
    }
    OnCommand(id);
    return 0;
}

void CMainDlg::OnCommand(int elementId)
{
    if (elementId == kCloseButtonId) {
        ::ShowWindow(GetHwnd(), SW_HIDE);
        EndDialog(kCloseResult);
        return;
    }
    if (elementId == kMinimiseButtonId) {
        ::ShowWindow(GetHwnd(), SW_MINIMIZE);
        return;
    }
    const ToolTable::ToolEntry* entry = ToolTable::FindToolEntry(elementId);
    if (!entry)
        return;
    if (entry->reported)
        Report(kUsageToolStarted, entry->name);
    ToolTable::LaunchTool(*entry);
}

void CMainDlg::OnSysCommand(UINT command, POINT)
{
    // The low four bits of the command are the system's own.
    if ((command & 0xFFF0) != SC_CLOSE) {
        SetMsgHandled(false);
        return;
    }
    // Alt+F4 and the taskbar's close always end here, never in DestroyWindow.
    if (::IsWindowEnabled(GetHwnd()))
        EndDialog(kCloseResult);
}

void CMainDlg::OnSize(UINT type, SIZE size)
{
    CWHRoundRectFrameHelper::OnSize(type, size.cx, size.cy);
}

void CMainDlg::OnDestroy()
{
    // The host keeps WM_DESTROY for itself, so this runs before it and passes
    // the message on: a window created again gets its region at its first size.
    ResetLastSize();
    SetMsgHandled(false);
}
