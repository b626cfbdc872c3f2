// The tool box window: a title bar with logo, title, minimise and close
// buttons, and ten tiles that each start a Windows tool. Its layout is the
// embedded document 10000; run it with `CMainDlg dlg; dlg.DoModal();`.
#pragma once

#include <windows.h>

#include "ui/host/bkdialogview.h"
#include "ui/host/bkshadowhelper.h"

class CMainDlg : public BkWin::BkDialogViewExtend<CMainDlg>,
                 public BkWin::WndShadowHelper<CMainDlg>,
                 public BkWin::CWHRoundRectFrameHelper<CMainDlg> {
    using Host = BkWin::BkDialogViewExtend<CMainDlg>;

public:
    // Element ids of the title bar.
    static constexpr int kCloseButtonId = 101;
    static constexpr int kMinimiseButtonId = 102;
    // What DoModal returns when the window is closed.
    static constexpr int kCloseResult = 8;

    CMainDlg();
    ~CMainDlg() override;

    BK_BEGIN_MSG_MAP()
        BK_MSG_WM_NOTIFY(OnNotify)
        BK_MSG_WM_INITDIALOG(OnInitDialog)
        BK_MSG_WM_SYSCOMMAND(OnSysCommand)
        BK_MSG_WM_DESTROY(OnDestroy)
        BK_CHAIN_MSG_MAP(Host)
        BK_MSG_WM_SIZE(OnSize)
    BK_END_MSG_MAP()

    // The window handle, for code that holds only a CMainDlg.
    virtual HWND GetMainHwnd() const { return GetHwnd(); }

private:
    LRESULT OnNotify(int controlId, NMHDR* header);
    LRESULT OnInitDialog(HWND focus, LPARAM initParam);
    void OnSysCommand(UINT command, POINT screenPoint);
    void OnSize(UINT type, SIZE size);
    void OnDestroy();

    void OnCommand(int elementId);
    void SetWindowIcons();
};
