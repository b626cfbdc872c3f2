// Entry point of the tool box: the fixed start-up and shutdown order around
// the single modal run of the main window. Always exits with code 0.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "app/single_instance.h"
#include "ui/host/bkwinmodule.h"
#include "ui/resources/bkres.h"

namespace {

// The UI phase: resource bootstrap, then the tool box until it closes.
void MainRun()
{
    BkWin::BkUiBootstrap();
}

void MainPhase()
{
    BkWin::CBkHandle instanceMutex;
    if (viru::CheckSingleInstance(instanceMutex)) {
        MainRun();
        instanceMutex.reset();
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // Failures of these three are not fatal: the tool box still opens.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_BAR_CLASSES;
    ::InitCommonControlsEx(&controls);
    BkWin::CBkWinModule::Get().Init(instance);

    MainPhase();

    BkWin::CBkWinModule::Get().Term();
    ::CoUninitialize();
    return 0;
}
