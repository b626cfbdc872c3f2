// The window-framework module: the process-wide record of the windowing layer
// (module instance, UI thread). Initialised by the entry point before any
// window exists and terminated after the last window is gone.
#pragma once

#include <windows.h>

#include "base/bkhandle.h"
#include "base/bklock.h"

namespace BkWin {

class CBkWinModule {
public:
    // The one module of the process.
    static CBkWinModule& Get() noexcept;

    // Records the module instance and the calling thread as the UI thread.
    HRESULT Init(HINSTANCE instance) noexcept;
    void Term() noexcept;

    [[nodiscard]] HINSTANCE GetInstance() const noexcept { return m_instance; }
    [[nodiscard]] DWORD GetUiThreadId() const noexcept { return m_uiThreadId; }
    [[nodiscard]] bool IsInitialised() const noexcept { return m_initialised; }

private:
    CBkWinModule() = default;

    HINSTANCE m_instance = nullptr;
    DWORD m_uiThreadId = 0;
    bool m_initialised = false;
    // Guards the fields against a late reader on another thread during Term.
    CBkCriticalSection m_lock;
};

// The start-up and shutdown of a framework program's UI, in their fixed order:
// COM (image decoding), the common controls (tooltips), then the module; undone
// in reverse order when the scope ends. Failures are not fatal: a program
// still opens its windows without them.
class CBkUiProcessScope {
public:
    explicit CBkUiProcessScope(HINSTANCE instance) noexcept;
    ~CBkUiProcessScope();
    CBkUiProcessScope(const CBkUiProcessScope&) = delete;
    CBkUiProcessScope& operator=(const CBkUiProcessScope&) = delete;

private:
    bool m_comInitialised;
};

}  // namespace BkWin
