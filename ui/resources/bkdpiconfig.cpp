/*
 * Works out the scale factor of the user interface from an ini file and the DPI of a hidden probe
 * window. Instance() builds the object, which picks the ini path, and then runs Initialize, which
 * declares process awareness in mode 1 and creates the probe before anything is measured. The
 * getters read their settings on demand and keep what they read. GetScale maps the DPI to one of
 * the listed rates, and the scaling calls apply that rate only while scaling is on.
 */
#include "ui/resources/bkdpiconfig.h"

#include <cmath>
#include <cwchar>

#include "base/bkhandle.h"
#include "base/bkpath.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkres.h"

namespace BkWin {

namespace {

constexpr wchar_t kSection[] = L"basesetting";
// The largest supported rate taken from the settings: 384 DPI, the densest
// displays sold, and already a 3400 by 2320 tool box.
constexpr double kMaxRate = 4.0;

using SetProcessDpiAwarenessContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
using SetProcessDPIAwareFn = BOOL(WINAPI*)();
using SetThreadDpiAwarenessContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// The display-scaling entry points are looked up at each use, so the program
// runs on systems that lack them.
class User32Entry {
public:
    explicit User32Entry(const char* name) : m_library(::LoadLibraryW(L"user32.dll"))
    {
        if (m_library)
            m_proc = ::GetProcAddress(m_library.get(), name);
    }
    explicit operator bool() const noexcept { return m_proc != nullptr; }
    template <typename Fn>
    Fn As() const noexcept
    {
        // Nothing checks that Fn matches the real signature of the export, so the alias passed
        // here has to agree with the name given to the constructor.
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(m_proc));
    }

private:
    CBkLibrary m_library;
    FARPROC m_proc = nullptr;
};

// Set by UseSettingsFile before the settings object exists.
std::wstring& SettingsFileOverride()
{
    // A function-local static is built on first use, so the path can be set at any point of
    // start-up.
    static std::wstring path;
    return path;
}

}  // namespace

void BkDpiConfig::UseSettingsFile(const std::wstring& path)
{
    SettingsFileOverride() = path;
}

BkDpiConfig& BkDpiConfig::Instance()
{
    static BkDpiConfig config;
    config.Initialize();
    return config;
}

BkDpiConfig::BkDpiConfig()
{
    if (!SettingsFileOverride().empty()) {
        m_configPath = SettingsFileOverride();
        return;
    }
    // With no program directory the path stays empty, and ReadInt and ReadText then return their
    // defaults without calling the profile functions.
    const std::wstring dir = BkGetProgramDir();
    if (!dir.empty()) {
        const std::wstring preferred = dir + L"\\data\\dpiconfig.ini";
        // The second file is used without a test: a missing file gives the defaults.
        m_configPath = BkIsExistingFile(preferred) ? preferred : dir + L"\\ressrc\\chs\\dpisetting.ini";
    }
}

int BkDpiConfig::ReadInt(const wchar_t* key, int defaultValue) const
{
    if (m_configPath.empty())
        return defaultValue;
    return static_cast<int>(::GetPrivateProfileIntW(kSection, key, defaultValue, m_configPath.c_str()));
}

int BkDpiConfig::ReadIntOnce(std::optional<int>& cache, const wchar_t* key, int defaultValue) const
{
    if (!cache)
        cache = ReadInt(key, defaultValue);
    return *cache;
}

std::wstring BkDpiConfig::ReadText(const wchar_t* key, const wchar_t* defaultValue) const
{
    if (m_configPath.empty())
        return defaultValue;
    // A longer value is cut to 259 characters plus the terminator.
    wchar_t text[260] = {};
    ::GetPrivateProfileStringW(kSection, key, defaultValue, text, 260, m_configPath.c_str());
    return text;
}

void BkDpiConfig::Initialize()
{
    // exchange sets the flag and returns its old value in one step, so a single caller gets past
    // this line.
    if (m_initialized.exchange(true))
        return;
    if (!IsSupportedProcess())
        return;  // no awareness and no probe window: the measured DPI stays 96
    // Process awareness has to be declared before the probe exists, because a window takes the
    // awareness in force when it is created. Mode 2 leaves the process alone and switches the
    // creating thread instead.
    if (IsScalingOn() && GetMode() == 1) {
        User32Entry setContext("SetProcessDpiAwarenessContext");
        if (setContext) {
            // Fails on systems without per-monitor v2; that is not fatal.
            setContext.As<SetProcessDpiAwarenessContextFn>()(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        } else {
            // Reached when the context function is not exported; the older call makes the process
            // system-DPI aware.
            User32Entry setAware("SetProcessDPIAware");
            if (setAware)
                setAware.As<SetProcessDPIAwareFn>()();
        }
    }
    CreateProbeWindow();
}

std::wstring BkDpiConfig::ProbeClassName() const
{
    // FindWindowW searches the top-level windows of the whole desktop, so the executable's name
    // keeps the probes of different programs apart.
    return BkGetExeBaseName() + L"_hiddenDpiAwarenessWindow";
}

void BkDpiConfig::CreateProbeWindow()
{
    const std::wstring className = ProbeClassName();
    // A window of this class that is already there serves as the probe, even one made by another
    // running instance of the same executable.
    if (::FindWindowW(className.c_str(), nullptr))
        return;
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className.c_str();
    ::RegisterClassExW(&wc);

    // In mode 2 the thread is per-monitor aware just while the window is created, and the window
    // keeps that awareness afterwards. In mode 1 this call and the one that restores the context
    // do nothing.
    const DPI_AWARENESS_CONTEXT previous = SetThreadAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // Never shown and never destroyed: it lives as long as the process and
    // answers the DPI of the display it would be on.
    ::CreateWindowExW(0, className.c_str(), L"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                      ::GetDesktopWindow(), nullptr, instance, nullptr);
    SetThreadAwareness(previous);
}

int BkDpiConfig::GetDebug()
{
    return ReadIntOnce(m_debug, L"debug", 0);
}

int BkDpiConfig::GetDebugDpi()
{
    return ReadIntOnce(m_debugDpi, L"debugdpi", 96);
}

int BkDpiConfig::GetMode()
{
    return ReadIntOnce(m_mode, L"mode", 2);
}

bool BkDpiConfig::IsSupportedProcess()
{
    // find would locate an empty name at position 0, so an unknown executable name is refused
    // below. The test is for a substring: with the default list, a program called palm matches as
    // well as palmhost.
    if (!m_supportProcess)
        m_supportProcess = ReadText(L"supportprocess", L"palmhost");
    const std::wstring name = BkGetExeBaseName();
    return !name.empty() && m_supportProcess->find(name) != std::wstring::npos;
}

bool BkDpiConfig::AwarenessApiExists()
{
    // Mode 1 works on the process and mode 2 on the thread. Another value counts as having no API,
    // which leaves the debug setting as the one way to turn scaling on.
    switch (GetMode()) {
    case 1:
        return static_cast<bool>(User32Entry("SetProcessDpiAwarenessContext")) ||
               static_cast<bool>(User32Entry("SetProcessDPIAware"));
    case 2:
        return static_cast<bool>(User32Entry("SetThreadDpiAwarenessContext"));
    default:
        return false;
    }
}

bool BkDpiConfig::IsScalingOn()
{
    if (!m_scalingOn)
        m_scalingOn = (ReadInt(L"switch", 0) != 0 && AwarenessApiExists()) || GetDebug() != 0;
    return *m_scalingOn;
}

UINT BkDpiConfig::GetMeasuredDpi()
{
    // Zero means not measured yet, so a failed measurement is tried again at the next call, while
    // the 96 of a missing probe is kept.
    if (m_measuredDpi != 0)
        return m_measuredDpi;
    UINT dpi = 96;
    HWND probe = ::FindWindowW(ProbeClassName().c_str(), nullptr);
    if (probe) {
        User32Entry getDpi("GetDpiForWindow");
        if (getDpi) {
            dpi = getDpi.As<GetDpiForWindowFn>()(probe);
        } else if (GetMode() == 1) {
            // A system-aware process reads the system DPI from its device contexts. In mode 2
            // without GetDpiForWindow the result stays 96.
            CBkClientDC dc(probe);
            dpi = dc.get() ? static_cast<UINT>(::GetDeviceCaps(dc.get(), LOGPIXELSX)) : 0;
        }
    }
    m_measuredDpi = dpi;
    return dpi;
}

const std::vector<double>& BkDpiConfig::GetRates()
{
    if (m_rates.empty()) {
        const std::wstring text = ReadText(L"supportrate", L"1.0|1.2|1.5");
        size_t start = 0;
        // The last piece has no separator: end becomes the text length and start moves one past
        // it, which ends the loop. Empty pieces, as in 1.0||1.5, are skipped, and text without a
        // number parses as 0 and is dropped by the range test.
        while (start <= text.size()) {
            size_t end = text.find(L'|', start);
            if (end == std::wstring::npos)
                end = text.size();
            if (end > start) {
                const std::wstring piece = text.substr(start, end - start);
                const double rate = std::wcstod(piece.c_str(), nullptr);
                // A scale beyond the artwork's makes windows the size of the
                // whole coordinate space (or overflows the integer
                // conversions of every length): such rates are left out.
                if (std::isfinite(rate) && rate > 0.0 && rate <= kMaxRate)
                    m_rates.push_back(rate);
            }
            start = end + 1;
        }
    }
    return m_rates;
}

float BkDpiConfig::GetScale()
{
    UINT dpi;
    // Debug replaces the measured DPI with the configured one, so a scale can be tried on an
    // ordinary display.
    if (GetDebug() != 0)
        dpi = IsSupportedProcess() ? static_cast<UINT>(GetDebugDpi()) : 96;
    else
        dpi = GetMeasuredDpi();
    const double ratio = static_cast<double>(dpi) / 96.0;
    const std::vector<double>& rates = GetRates();
    // Walks from the back and takes the first rate not above the ratio, which is the largest such
    // rate when the list ascends. With the default rates, 120 DPI gives 1.25, which fails against
    // 1.5 and passes 1.2; a DPI of 0 passes none and ends at 1.0.
    for (auto it = rates.rbegin(); it != rates.rend(); ++it) {
        if (ratio >= *it)
            return *it < 1.0 ? 1.0f : static_cast<float>(*it);
    }
    return 1.0f;
}

DPI_AWARENESS_CONTEXT BkDpiConfig::SetThreadAwareness(DPI_AWARENESS_CONTEXT context)
{
    if (!IsScalingOn() || GetMode() != 2)
        return nullptr;
    User32Entry setContext("SetThreadDpiAwarenessContext");
    if (!setContext)
        return nullptr;
    return setContext.As<SetThreadDpiAwarenessContextFn>()(context);
}

int BkDpiConfig::ScaleValue(int v)
{
    if (!IsScalingOn())
        return v;
    return static_cast<int>(static_cast<double>(v) * static_cast<double>(GetScale()));
}

int BkDpiConfig::ScaleValue(int v, bool dpiAware)
{
    return dpiAware ? ScaleValue(v) : v;
}

int BkDpiConfig::UnscaleValue(int v, bool dpiAware)
{
    if (!dpiAware || !IsScalingOn())
        return v;
    // Truncation keeps this from being an exact inverse of ScaleValue: at 1.5, 15 scales to 22
    // (from 22.5), and 22 comes back as 14 (from 14.67).
    return static_cast<int>(static_cast<double>(v) / static_cast<double>(GetScale()));
}

std::wstring BkDpiConfig::GetDpiImageDir()
{
    const std::wstring dir = BkGetProgramDir();
    if (dir.empty())
        return std::wstring();
    const std::wstring preferred = dir + L"\\data\\dpiimg";
    // The second folder is returned without a test that it exists.
    return BkIsExistingDirectory(preferred) ? preferred : dir + L"\\ressrc\\chs\\dpiimg";
}

}  // namespace BkWin
