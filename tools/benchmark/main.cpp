// Prints how the framework compares with plain Win32/GDI+ code doing the same
// job: start-up, full and hover repaints, object and memory growth over many
// hover-and-press cycles, and whether timers run while the pointer rests.
//   viru-benchmark.exe [--runs N] [--cycles N]
// All figures are medians in milliseconds unless stated otherwise.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "tools/benchmark/bare_window.h"
#include "tools/benchmark/framework_window.h"
#include "tools/benchmark/list_benchmark.h"
#include "tools/benchmark/object_counts.h"
#include "tools/benchmark/reference_scene.h"
#include "tools/benchmark/scene_layout.h"
#include "tools/benchmark/scroll_benchmark.h"
#include "tools/benchmark/stopwatch.h"
#include "ui/host/bkwinmodule.h"
#include "ui/resources/bkgdiplus.h"
#include "ui/elements/bkelementtags.h"
#include "ui/resources/bkres.h"

namespace {

using Bench::Median;
using Bench::NowMs;

using Figures = std::map<std::string, double>;

void PrintFigures(const Figures& figures)
{
    for (const auto& [name, value] : figures)
        std::printf("%s=%.3f\n", name.c_str(), value);
    std::fflush(stdout);
}

// One start-up of the framework window in a fresh process: the phases up to
// the first presented frame.
int StartupFramework()
{
    Figures figures;
    const double begin = NowMs();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BkWin::CBkWinModule::Get().Init(::GetModuleHandleW(nullptr));
    BkWin::BkInstallElementTags();
    BkWin::BkUiBootstrap();
    const double bootstrapped = NowMs();
    {
        Bench::FrameworkWindow window;
        window.LoadLayoutResource(10000);
        const double loaded = NowMs();
        if (!window.Create(nullptr))
            return 1;
        const double created = NowMs();
        ::ShowWindow(window.GetHwnd(), SW_SHOWNOACTIVATE);
        ::UpdateWindow(window.GetHwnd());
        ::GdiFlush();
        const double painted = NowMs();
        figures["bootstrap"] = bootstrapped - begin;
        figures["load"] = loaded - bootstrapped;
        figures["create"] = created - loaded;
        figures["first_frame"] = painted - created;
        figures["total"] = painted - begin;
        figures["process_to_frame"] = Bench::MsSinceProcessStart();
        window.DestroyWindow();
    }
    PrintFigures(figures);
    BkWin::CBkWinModule::Get().Term();
    ::CoUninitialize();
    return 0;
}

int StartupBare()
{
    Figures figures;
    const double begin = NowMs();
    Bench::BareWindow window;
    if (!window.Create(Bench::kSceneWidth, Bench::kSceneHeight))
        return 1;
    const double created = NowMs();
    window.ShowAndPaint();
    const double painted = NowMs();
    figures["bootstrap"] = 0;
    figures["load"] = 0;
    figures["create"] = created - begin;
    figures["first_frame"] = painted - created;
    figures["total"] = painted - begin;
    figures["process_to_frame"] = Bench::MsSinceProcessStart();
    PrintFigures(figures);
    return 0;
}

// Runs this program again with the given arguments and reads its figures.
bool RunChild(const std::wstring& arguments, Figures& figures)
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" " + arguments;

    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = nullptr;
    PROCESS_INFORMATION process = {};
    const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(writeEnd);
    if (!started) {
        ::CloseHandle(readEnd);
        return false;
    }
    std::string output;
    char buffer[512];
    DWORD read = 0;
    while (::ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        output.append(buffer, read);
    ::CloseHandle(readEnd);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);

    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            figures[line.substr(0, equals)] = std::atof(line.c_str() + equals + 1);
        start = end + 1;
    }
    return exitCode == 0 && !figures.empty();
}

std::map<std::string, double> MedianStartup(const wchar_t* mode, int runs)
{
    std::map<std::string, std::vector<double>> samples;
    for (int i = 0; i < runs; ++i) {
        Figures figures;
        if (!RunChild(std::wstring(L"--startup ") + mode, figures))
            continue;
        for (const auto& [name, value] : figures)
            samples[name].push_back(value);
    }
    std::map<std::string, double> medians;
    for (const auto& [name, values] : samples)
        medians[name] = Median(values);
    return medians;
}

// Moves the real pointer to a client point of the window and tells the
// window, as the system would; then lets every resulting message run.
void PointAt(HWND window, POINT client)
{
    POINT screen = client;
    ::ClientToScreen(window, &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    Bench::PumpMessages();
}

void Press(HWND window, POINT client)
{
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    ::UpdateWindow(window);
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    Bench::PumpMessages();
}

void PrintGrowth(const char* what, long long before, long long after)
{
    if (before < 0 || after < 0)
        std::printf("  %-26s %10s %10s %10s\n", what, "n/a", "n/a", "n/a");
    else
        std::printf("  %-26s %10lld %10lld %10lld\n", what, before, after, after - before);
}

// Runs the message loop for a while, counting the timer messages it sees by
// the class of the window they are for.
std::map<std::wstring, int> CountTimersWhileResting(double milliseconds)
{
    std::map<std::wstring, int> timers;
    const double end = NowMs() + milliseconds;
    while (NowMs() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER) {
                wchar_t className[128] = L"(thread)";
                if (msg.hwnd)
                    ::GetClassNameW(msg.hwnd, className, 128);
                ++timers[className];
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return timers;
}

template <typename Repaint>
double MedianOf(int runs, Repaint repaint)
{
    std::vector<double> samples;
    for (int i = 0; i < runs + 5; ++i) {
        const double begin = NowMs();
        repaint();
        const double elapsed = NowMs() - begin;
        if (i >= 5)  // the first few warm caches up
            samples.push_back(elapsed);
    }
    return Median(samples);
}

int RunAll(int runs, int cycles)
{
    std::printf("viru benchmark (medians of %d runs, milliseconds)\n\n", runs);

    // Start-up, each run in a fresh process.
    const auto framework = MedianStartup(L"framework", runs);
    const auto bare = MedianStartup(L"bare", runs);
    std::printf("start-up                      framework       bare window\n");
    for (const char* phase : {"bootstrap", "load", "create", "first_frame", "total", "process_to_frame"}) {
        const auto f = framework.find(phase);
        const auto b = bare.find(phase);
        std::printf("  %-26s %10.2f %17.2f\n", phase, f == framework.end() ? -1.0 : f->second,
                    b == bare.end() ? -1.0 : b->second);
    }

    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BkWin::CBkWinModule::Get().Init(::GetModuleHandleW(nullptr));
    BkWin::BkGdiPlusStartup();
    BkWin::BkInstallElementTags();
    BkWin::BkUiBootstrap();
    {
        Bench::FrameworkWindow window;
        if (!window.LoadLayoutResource(10000) || !window.Create(nullptr)) {
            std::printf("the framework window could not be created\n");
            return 1;
        }
        HWND hwnd = window.GetHwnd();
        ::SetWindowPos(hwnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        ::UpdateWindow(hwnd);
        Bench::ReferenceScene reference;
        if (!reference.Create()) {
            std::printf("the reference window could not be created\n");
            return 1;
        }
        reference.Show();

        const double fullFramework = MedianOf(runs * 10, [&] {
            window.RedrawAll();
            ::UpdateWindow(hwnd);
            ::GdiFlush();
        });
        const double fullReference = MedianOf(runs * 10, [&] { reference.Repaint(); });
        // Hover: the pointer enters one tile from an empty spot; only that tile
        // changes state and repaints. The real cursor rests on the empty spot
        // so no pointer motion of the system interferes, and only the entering
        // move and its repaint are timed.
        const POINT tile = Bench::CentreOf(Bench::kSceneTiles[0].rect);
        const POINT rest = {Bench::kPanelRect.left + 5, Bench::kPanelRect.bottom - 5};
        PointAt(hwnd, rest);
        std::vector<double> hoverSamples;
        for (int i = 0; i < runs * 10 + 5; ++i) {
            ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(rest.x, rest.y));
            ::UpdateWindow(hwnd);
            Bench::PumpMessages();
            const double begin = NowMs();
            ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(tile.x, tile.y));
            ::UpdateWindow(hwnd);
            ::GdiFlush();
            if (i >= 5)
                hoverSamples.push_back(NowMs() - begin);
            Bench::PumpMessages();
        }
        const double hover = Median(hoverSamples);
        const POINT first = tile;
        std::printf("\nrepaint                       framework     hand-written GDI+\n");
        std::printf("  %-26s %10.2f %17.2f\n", "full repaint", fullFramework, fullReference);
        std::printf("  %-26s %10.2f %17s\n", "hover repaint", hover, "-");
        std::printf("  %-26s %10.2f\n", "hover / full (framework)", fullFramework > 0 ? hover / fullFramework : 0.0);

        // Object and memory growth over many hover-and-press cycles.
        const POINT empty = {Bench::kPanelRect.left + 5, Bench::kPanelRect.bottom - 5};
        for (int i = 0; i < 100; ++i) {  // reach steady state first
            PointAt(hwnd, first);
            Press(hwnd, first);
            PointAt(hwnd, empty);
        }
        const Bench::ObjectCounts before = Bench::CountObjects();
        const int commandsBefore = window.GetCommandCount();
        const double cyclesBegin = NowMs();
        for (int i = 0; i < cycles; ++i) {
            const POINT tile = Bench::CentreOf(Bench::kSceneTiles[i % Bench::kSceneTileCount].rect);
            PointAt(hwnd, tile);
            ::UpdateWindow(hwnd);
            Press(hwnd, tile);
            ::UpdateWindow(hwnd);
            PointAt(hwnd, empty);
            ::UpdateWindow(hwnd);
        }
        const double cyclesElapsed = NowMs() - cyclesBegin;
        const Bench::ObjectCounts after = Bench::CountObjects();
        std::printf("\n%d hover-and-press cycles (%.0f ms, %d clicks reported)\n", cycles, cyclesElapsed,
                    window.GetCommandCount() - commandsBefore);
        std::printf("  %-26s %10s %10s %10s\n", "", "before", "after", "growth");
        PrintGrowth("GDI objects", before.gdi, after.gdi);
        PrintGrowth("USER objects", before.user, after.user);
        PrintGrowth("private bytes (KiB)", before.privateKiB, after.privateKiB);
        if (after.privateFromCommit)
            std::printf("  (no private-usage figure here: committed memory is shown instead)\n");

        // With the pointer resting on a tile nothing should tick.
        PointAt(hwnd, first);
        ::UpdateWindow(hwnd);
        const auto timers = CountTimersWhileResting(2000);
        int total = 0;
        for (const auto& [className, count] : timers)
            total += count;
        std::printf("\ntimers fired while the pointer rested 2 s on a tile: %d\n", total);
        for (const auto& [className, count] : timers)
            std::printf("  %ls: %d\n", className.c_str(), count);
        window.DestroyWindow();
    }
    if (!Bench::RunListBenchmark(runs))
        std::printf("\nthe list window could not be created\n");
    if (!Bench::RunScrollBenchmark(runs))
        std::printf("\nthe scroll window could not be created\n");
    BkWin::CBkWinModule::Get().Term();
    ::CoUninitialize();
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    int runs = 15;
    int cycles = 10000;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--startup" && i + 1 < argc) {
            const std::wstring mode = argv[++i];
            return mode == L"framework" ? StartupFramework() : StartupBare();
        }
        if (arg == L"--runs" && i + 1 < argc)
            runs = std::max(1, static_cast<int>(std::wcstol(argv[++i], nullptr, 10)));
        else if (arg == L"--cycles" && i + 1 < argc)
            cycles = std::max(1, static_cast<int>(std::wcstol(argv[++i], nullptr, 10)));
    }
    return RunAll(runs, cycles);
}
