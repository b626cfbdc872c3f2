// Entry point of the tool box: the fixed start-up and shutdown order around
// the single modal run of the main window. Always exits with code 0.
#include <windows.h>

#include "app/mainwnd.h"
#include "app/single_instance.h"
#include "services/report/reportqueue.h"
#include "ui/elements/bkelementtags.h"
#include "ui/host/bkwinmodule.h"
#include "ui/resources/bkres.h"

namespace {

// The UI phase: resource bootstrap, then the tool box until it closes.
void MainRun()
{
    BkWin::BkInstallElementTags();
    BkWin::BkUiBootstrap();
    CMainDlg toolBox;
    toolBox.DoModal();  // the result (8 when closed) is of no use here
}

void MainPhase()
{
    // Without its two events the queue refuses records: reporting is off.
    CReportQueue::Get().CreateEvents();

    BkWin::CBkKernelHandle instanceMutex;
    if (viru::CheckSingleInstance(instanceMutex)) {
        // Only the instance that goes on takes what earlier runs left; a
        // second one (which sends nothing) leaves it where it is.
        CReportQueue::Get().ResumeSpooled();
        MainRun();
        instanceMutex.reset();
    }

    // Gives the worker a few seconds for what is queued; what is left is
    // spooled for the next start, so a silent endpoint never keeps a hidden
    // process alive beside a new instance.
    CReportQueue::Get().Stop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    {
        const BkWin::CBkUiProcessScope ui(instance);
        MainPhase();
    }
    return 0;
}
