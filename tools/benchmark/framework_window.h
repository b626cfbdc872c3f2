// The framework's side of the benchmark: a host window with the tool box's
// layout, shadow and rounded region, whose clicks do nothing (so that ten
// thousand presses start no tools and send no reports).
#pragma once

#include <windows.h>

#include "ui/host/bkdialogview.h"
#include "ui/host/bkshadowhelper.h"

namespace Bench {

class FrameworkWindow : public BkWin::BkDialogViewExtend<FrameworkWindow>,
                        public BkWin::WndShadowHelper<FrameworkWindow>,
                        public BkWin::CWHRoundRectFrameHelper<FrameworkWindow> {
    using Host = BkWin::BkDialogViewExtend<FrameworkWindow>;

public:
    FrameworkWindow();
    ~FrameworkWindow() override;

    BK_BEGIN_MSG_MAP()
        BK_MSG_WM_NOTIFY(OnNotify)
        BK_MSG_WM_INITDIALOG(OnInitDialog)
        BK_MSG_WM_DESTROY(OnDestroy)
        BK_CHAIN_MSG_MAP(Host)
        BK_MSG_WM_SIZE(OnSize)
    BK_END_MSG_MAP()

    // How many command notifications arrived (each press cycle makes one).
    [[nodiscard]] int GetCommandCount() const noexcept { return m_commands; }

private:
    LRESULT OnNotify(int controlId, NMHDR* header);
    LRESULT OnInitDialog(HWND focus, LPARAM initParam);
    void OnDestroy();
    void OnSize(UINT type, SIZE size);

    int m_commands = 0;
};

}  // namespace Bench
