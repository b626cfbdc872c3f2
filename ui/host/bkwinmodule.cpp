#include "ui/host/bkwinmodule.h"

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

}  // namespace BkWin
