/*
 * Holds the process-wide UI state and ties its setup and teardown to the lifetime of one scope
 * object. The scope starts COM and the common controls before Init, and calls Term before it
 * leaves COM.
 */
#include "ui/host/bkwinmodule.h"

#include <commctrl.h>
#include <objbase.h>

#include "base/bklock.h"
#include "ui/core/bkwindow.h"

namespace BkWin {

CBkWinModule& CBkWinModule::Get() noexcept
{
    static CBkWinModule module;
    return module;
}

HRESULT CBkWinModule::Init(HINSTANCE instance) noexcept
{
    CBkAutoLock lock(m_lock);
    m_instance = instance ? instance : ::GetModuleHandleW(nullptr);
    // The calling thread is recorded as the UI thread, so Init must run on that thread.
    m_uiThreadId = ::GetCurrentThreadId();
    m_initialised = true;
    // At program start, before any element or window could need them.
    BkRegisterElementMessages();
    return S_OK;
}

void CBkWinModule::Term() noexcept
{
    CBkAutoLock lock(m_lock);
    m_initialised = false;
    m_uiThreadId = 0;
}

CBkUiProcessScope::CBkUiProcessScope(HINSTANCE instance) noexcept
    : m_comInitialised(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_BAR_CLASSES;
    ::InitCommonControlsEx(&controls);
    CBkWinModule::Get().Init(instance);
}

CBkUiProcessScope::~CBkUiProcessScope()
{
    CBkWinModule::Get().Term();
    // Only a successful CoInitializeEx may be balanced; S_FALSE, for COM already initialised on
    // this thread, counts as success.
    if (m_comInitialised)
        ::CoUninitialize();
}

}  // namespace BkWin
