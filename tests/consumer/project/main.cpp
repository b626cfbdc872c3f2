// Opens the embedded window, changes it through the window's element
// operations, reads the rendered bitmap and prints what it saw; exit code 0
// when everything was as expected.
#include <windows.h>

#include <cstdio>

#include "services/sysinfo.h"
#include "ui/elements/bkelementtags.h"
#include "ui/elements/value/bkvaluectrl.h"
#include "ui/host/bkdialogview.h"
#include "ui/host/bkwinmodule.h"
#include "ui/resources/bkres.h"

class CConsumerDlg : public BkWin::BkDialogViewExtend<CConsumerDlg> {
public:
    BK_BEGIN_MSG_MAP()
        BK_CHAIN_MSG_MAP(BkWin::BkDialogViewExtend<CConsumerDlg>)
    BK_END_MSG_MAP()
};

int main()
{
    const BkWin::CBkUiProcessScope ui(::GetModuleHandleW(nullptr));
    BkWin::BkInstallElementTags();
    BkWin::BkUiBootstrap();
    CConsumerDlg dialog;
    HWND window = dialog.Create(nullptr);
    if (!window) {
        std::printf("consumer: no window\n");
        return 1;
    }
    const bool checkedAtLoad = dialog.IsItemChecked(2);
    const bool disabledAtLoad = dialog.FindElementByCmdId(3)->IsDisabledDeep();
    dialog.SetItemCheck(2, false);
    const bool typed = dialog.FindItem<BkWin::CBkCheckBox>(2) != nullptr;
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(window);
    const SIZE size = dialog.GetOffscreenSize();
    // Bottom-up rows: the pixel at (200, 100) of the body's colour 3366CC.
    const DWORD pixel = dialog.GetOffscreenBits()[(size.cy - 1 - 100) * size.cx + 200] & 0xFFFFFF;

    const int osClass = GetOsVersionClass();
    std::printf("consumer: %ldx%ld checked=%d disabled=%d unchecked=%d typed=%d pixel=%06lX os=%d\n", size.cx,
                size.cy, checkedAtLoad, disabledAtLoad, !dialog.IsItemChecked(2), typed,
                static_cast<unsigned long>(pixel), osClass);
    return size.cx == 240 && size.cy == 120 && checkedAtLoad && disabledAtLoad && !dialog.IsItemChecked(2) && typed &&
                   pixel == 0x3366CC && osClass > 0
               ? 0
               : 1;
}
