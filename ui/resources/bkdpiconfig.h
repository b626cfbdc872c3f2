// Display-scaling settings: whether scaling is on, the supported scale factor
// for the measured DPI, and how DPI awareness is declared. Read once per
// process from "data\dpiconfig.ini" (or "ressrc\chs\dpisetting.ini").
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace BkWin {

class BkDpiConfig {
public:
    // The process-wide settings; the first call declares awareness and creates
    // the hidden DPI probe window for a supported process.
    static BkDpiConfig& Instance();
    // Reads this settings file in place of the one next to the program. Only
    // a call before the first Instance() has an effect; tools use it to run at
    // a chosen scale without changing the system's DPI.
    static void UseSettingsFile(const std::wstring& path);

    // (`switch` and the awareness API of `mode` exists) or `debug`; cached.
    bool IsScalingOn();
    // The supported rate at or below the display ratio, at least 1.0. Does not
    // look at IsScalingOn: callers decide.
    float GetScale();
    int GetMode();
    // The rates of "supportrate" in their order, without those that are not
    // finite, not positive or above 4.0.
    const std::vector<double>& GetRates();
    // The executable base name occurs (case-sensitive) in `supportprocess`.
    bool IsSupportedProcess();
    // With scaling on and mode 2: SetThreadDpiAwarenessContext(context), its
    // result returned; otherwise nothing happens and 0 is returned.
    DPI_AWARENESS_CONTEXT SetThreadAwareness(DPI_AWARENESS_CONTEXT context);
    // v unchanged when scaling is off, else v * GetScale() truncated toward zero.
    int ScaleValue(int v);
    // Element-level scaling: only when the element is DPI-aware and scaling is on.
    int ScaleValue(int v, bool dpiAware);
    int UnscaleValue(int v, bool dpiAware);
    // "<program dir>\data\dpiimg" when it is a directory, else
    // "<program dir>\ressrc\chs\dpiimg"; empty without a program directory.
    std::wstring GetDpiImageDir();
    // The probe window's DPI (96 without a probe window); cached once non-zero.
    UINT GetMeasuredDpi();

    int GetDebug();
    int GetDebugDpi();
    // Settings file path used (empty when the program directory is unknown).
    const std::wstring& GetConfigPath() const noexcept { return m_configPath; }

private:
    BkDpiConfig();
    void Initialize();
    int ReadInt(const wchar_t* key, int defaultValue) const;
    // `cache`, read from the file on its first use.
    int ReadIntOnce(std::optional<int>& cache, const wchar_t* key, int defaultValue) const;
    std::wstring ReadText(const wchar_t* key, const wchar_t* defaultValue) const;
    bool AwarenessApiExists();
    std::wstring ProbeClassName() const;
    void CreateProbeWindow();

    std::atomic<bool> m_initialized{false};
    std::wstring m_configPath;
    // Each setting is read from the file on first need; empty until then.
    std::optional<int> m_debug;
    std::optional<int> m_debugDpi;
    std::optional<int> m_mode;
    std::optional<std::wstring> m_supportProcess;
    std::optional<bool> m_scalingOn;
    UINT m_measuredDpi = 0;
    std::vector<double> m_rates;
};

}  // namespace BkWin
