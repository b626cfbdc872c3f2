#include "tools/benchmark/framework_window.h"

#include "ui/host/bkhostnotify.h"

namespace Bench {

FrameworkWindow::FrameworkWindow() : CWHRoundRectFrameHelper(13, 12)
{
    SetDrawBorder(false);
    SetShadowEnabled(true);
}

FrameworkWindow::~FrameworkWindow()
{
    ReleaseShadow();
}

LRESULT FrameworkWindow::OnNotify(UINT, WPARAM, LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == BkWin::kBkHostNotifyId && header->code == BkWin::BKNM_COMMAND)
        ++m_commands;
    SetMsgHandled(false);
    return 0;
}

LRESULT FrameworkWindow::OnInitDialog(UINT, WPARAM, LPARAM)
{
    WndShadowHelper::Init();
    return 1;
}

LRESULT FrameworkWindow::OnDestroy(UINT, WPARAM, LPARAM)
{
    ResetLastSize();
    SetMsgHandled(false);
    return 0;
}

LRESULT FrameworkWindow::OnSize(UINT, WPARAM wParam, LPARAM lParam)
{
    CWHRoundRectFrameHelper::OnSize(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                                    static_cast<short>(HIWORD(lParam)));
    return 0;
}

}  // namespace Bench
