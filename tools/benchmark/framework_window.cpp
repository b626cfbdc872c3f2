/*
 * Sets up a host window with a shadow and a rounded frame, and counts the command notifications it
 * receives. OnNotify and OnDestroy do their part and then mark the message unhandled, so that it
 * still reaches the chained Host map.
 */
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

LRESULT FrameworkWindow::OnNotify(int, NMHDR* header)
{
    // Other notifications pass through uncounted.
    if (header && header->idFrom == BkWin::kBkHostNotifyId && header->code == BkWin::BKNM_COMMAND)
        ++m_commands;
    SetMsgHandled(false);
    return 0;
}

LRESULT FrameworkWindow::OnInitDialog(HWND, LPARAM)
{
    WndShadowHelper::Init();
    // As a dialog answers: 1 leaves the focus to the default handling.
    return 1;
}

void FrameworkWindow::OnDestroy()
{
    ResetLastSize();
    SetMsgHandled(false);
}

void FrameworkWindow::OnSize(UINT type, SIZE size)
{
    CWHRoundRectFrameHelper::OnSize(type, size.cx, size.cy);
}

}  // namespace Bench
