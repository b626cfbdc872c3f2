// Prints how the framework compares with plain Win32/GDI+ code doing the same
// job: start-up, full and hover repaints, object and memory growth over many
// hover-and-press cycles, and whether timers run while the pointer rests;
// then the targets: start-up against the bare window and the GDI+ reference, memory, the JSON
// library against RapidJSON, and the latency of usage reports.
//   viru-benchmark.exe [--runs N] [--cycles N] [--json] [--only json|lists]
// --json prints only the targets, one JSON object per line; --only json runs
// only the JSON library's figures, --only lists only the lists'.
// All figures are medians in milliseconds unless stated otherwise.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "tools/benchmark/bare_window.h"
#include "tools/benchmark/child_process.h"
#include "tools/benchmark/figures.h"
#include "tools/benchmark/framework_window.h"
#include "tools/benchmark/json_benchmark.h"
#include "tools/benchmark/list_benchmark.h"
#include "tools/benchmark/object_counts.h"
#include "tools/benchmark/reference_scene.h"
#include "tools/benchmark/reference_shadow.h"
#include "tools/benchmark/report_latency.h"
#include "tools/benchmark/scene_layout.h"
#include "tools/benchmark/scroll_benchmark.h"
#include "tools/benchmark/stopwatch.h"
#include "ui/host/bkwinmodule.h"
#include "ui/resources/bkgdiplus.h"
#include "ui/elements/bkelementtags.h"
#include "ui/resources/bkres.h"

namespace {

using Bench::Figures;
using Bench::Median;
using Bench::NowMs;

void PrintFigures(const Figures& figures)
{
    Bench::PrintChildFigures(figures);
}

// The process's memory once the first frame is up.
void AddMemory(Figures& figures)
{
    const Bench::ObjectCounts counts = Bench::CountObjects();
    figures["memory_kib"] = static_cast<double>(counts.privateKiB);
    // Figures holds only numbers, so the flag travels as 1 or 0 and PrintStartupTargets reads it
    // back with a test for greater than zero.
    figures["memory_from_commit"] = counts.privateFromCommit ? 1 : 0;
}

// One start-up of the framework window in a fresh process: the phases up to
// the first presented frame.
int StartupFramework()
{
    Figures figures;
    // Taken ahead of CoInitializeEx so that starting COM counts in the bootstrap phase. Each later
    // phase begins at the mark where the one before ended, so the four phases add up to the total.
    const double begin = NowMs();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BkWin::CBkWinModule::Get().Init(::GetModuleHandleW(nullptr));
    BkWin::BkInstallElementTags();
    BkWin::BkUiBootstrap();
    const double bootstrapped = NowMs();
    {
        // The inner scope destroys the window object before the module is terminated and COM is
        // closed below.
        Bench::FrameworkWindow window;
        window.LoadLayoutResource(10000);
        const double loaded = NowMs();
        if (!window.Create(nullptr))
            return 1;
        const double created = NowMs();
        ::ShowWindow(window.GetHwnd(), SW_SHOWNOACTIVATE);
        ::UpdateWindow(window.GetHwnd());
        ::GdiFlush();
        // UpdateWindow paints before it returns and GdiFlush sends out the drawing calls GDI has
        // batched, so this mark comes after the frame's drawing and not merely after its request.
        const double painted = NowMs();
        figures["bootstrap"] = bootstrapped - begin;
        figures["load"] = loaded - bootstrapped;
        figures["create"] = created - loaded;
        figures["first_frame"] = painted - created;
        figures["total"] = painted - begin;
        // Counts from the start of the process, so it also holds the time before this function
        // ran, which the total leaves out.
        figures["process_to_frame"] = Bench::MsSinceProcessStart();
        AddMemory(figures);
        window.DestroyWindow();
    }
    PrintFigures(figures);
    BkWin::CBkWinModule::Get().Term();
    ::CoUninitialize();
    return 0;
}

// Reports under the same names as StartupFramework, with 0 for the phases a bare window does not
// have, so that both columns of the table find their keys.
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
    AddMemory(figures);
    PrintFigures(figures);
    return 0;
}

// The fair peer of the framework's first frame: the hand-written GDI+ scene
// with the same shadow, from a fresh process, its first frame included.
int StartupReference()
{
    Figures figures;
    const double begin = NowMs();
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    {
        Bench::ReferenceScene scene;
        Bench::ReferenceShadow shadow;
        if (!scene.Create() || !shadow.Create(scene.GetHwnd()))
            return 1;
        const double created = NowMs();
        scene.Show();
        shadow.Present();
        ::GdiFlush();
        const double painted = NowMs();
        figures["create"] = created - begin;
        figures["first_frame"] = painted - created;
        figures["total"] = painted - begin;
        figures["process_to_frame"] = Bench::MsSinceProcessStart();
    }
    Gdiplus::GdiplusShutdown(token);
    PrintFigures(figures);
    return 0;
}

// Start-up of the framework, the bare window and the GDI+ reference,
// alternating, each run in a fresh process, so that all see the same state
// of the machine. `ratios` gets the framework's process-to-frame time over
// the bare window's of each run.
void MedianStartup(int runs, Figures& framework, Figures& bare, Figures& reference, std::vector<double>& ratios)
{
    static const wchar_t* const kModes[] = {L"--startup framework", L"--startup bare", L"--startup reference"};
    std::map<std::string, std::vector<double>> samples[3];
    for (int i = 0; i < runs; ++i) {
        Figures run[3];
        for (int kind = 0; kind < 3; ++kind) {
            if (!Bench::RunChild(Bench::SelfPath(), kModes[kind], run[kind]))
                continue;
            for (const auto& [name, value] : run[kind])
                samples[kind][name].push_back(value);
        }
        const auto ours = run[0].find("process_to_frame");
        const auto base = run[1].find("process_to_frame");
        if (ours != run[0].end() && base != run[1].end() && base->second > 0)
            ratios.push_back(ours->second / base->second);
    }
    Figures* medians[3] = {&framework, &bare, &reference};
    for (int kind = 0; kind < 3; ++kind) {
        for (const auto& [name, values] : samples[kind])
            (*medians[kind])[name] = Median(values);
    }
}

// Returns -1 for a name that is not there; callers test the sign before they judge or divide.
double Get(const Figures& figures, const char* name)
{
    const auto found = figures.find(name);
    return found == figures.end() ? -1.0 : found->second;
}

void PrintStartupTargets(const Bench::FigureSheet& sheet, const Figures& framework, const Figures& bare,
                         const Figures& reference, const std::vector<double>& ratios)
{
    using Bench::Figure;
    sheet.Heading("start-up and memory (framework window with the tool box's layout against the bare window)");
    // Every run, not only the median, must stay within the ratio.
    Figure toFrame{"process start to first frame", Get(framework, "process_to_frame"), "ms",
                   "<= 1.2x bare, every run"};
    if (toFrame.value >= 0 && !ratios.empty()) {
        const auto [best, worst] = std::minmax_element(ratios.begin(), ratios.end());
        toFrame.outcome = Bench::AtMost(*worst, 1.2);
        char note[160];
        std::snprintf(note, sizeof(note), "bare %.2f ms, %.2fx; %zu runs %.2f-%.2fx, worst %.2fx",
                      Get(bare, "process_to_frame"), toFrame.value / std::max(0.001, Get(bare, "process_to_frame")),
                      ratios.size(), *best, *worst, *worst);
        toFrame.note = note;
    }
    sheet.Print(toFrame);
    // The bare window draws nothing: its ratio is shown, the target is the
    // hand-written GDI+ program drawing the same scene and shadow.
    Figure first{"first frame (paint, present, shadow)", Get(framework, "first_frame"), "ms", "<= 1.2x GDI+ reference"};
    const double peer = Get(reference, "first_frame");
    const double bareFirst = Get(bare, "first_frame");
    if (first.value >= 0 && peer > 0) {
        first.outcome = Bench::AtMost(first.value, 1.2 * peer);
        char note[120];
        std::snprintf(note, sizeof(note), "reference %.2f ms, %.2fx; bare %.2f ms, %.2fx", peer, first.value / peer,
                      bareFirst, bareFirst > 0 ? first.value / bareFirst : 0.0);
        first.note = note;
    }
    sheet.Print(first);
    Figure bootstrap{"bootstrap", Get(framework, "bootstrap"), "ms", "<= 6 ms"};
    if (bootstrap.value >= 0)
        bootstrap.outcome = Bench::AtMost(bootstrap.value, 6.0);
    sheet.Print(bootstrap);

    const double ours = Get(framework, "memory_kib");
    const double base = Get(bare, "memory_kib");
    Figure memory{"memory after the first frame", ours / 1024.0, "MB", "<= bare + 4 MB"};
    if (ours > 0 && base > 0) {
        memory.outcome = Bench::AtMost(ours, base + 4 * 1024);
        char note[200];
        std::snprintf(note, sizeof(note), "bare %.1f MB, +%.1f MB; %s of one stripped executable",
                      base / 1024.0, (ours - base) / 1024.0,
                      Get(framework, "memory_from_commit") > 0 ? "committed memory (no private figure here)" : "private bytes");
        memory.note = note;
    }
    sheet.Print(memory);
}

// Moves the real pointer to a client point of the window and tells the
// window, as the system would; then lets every resulting message run.
void PointAt(HWND window, POINT client)
{
    // SetCursorPos wants screen coordinates while the mouse message carries client ones, so the
    // conversion works on a copy and the original point goes into the message.
    POINT screen = client;
    ::ClientToScreen(window, &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    Bench::PumpMessages();
}

// Sends a full click without moving the cursor, so PointAt comes first. The update between the two
// messages paints the pressed state; otherwise press and release could merge into one repaint.
void Press(HWND window, POINT client)
{
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    ::UpdateWindow(window);
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    Bench::PumpMessages();
}

void PrintGrowth(const char* what, long long before, long long after)
{
    // Counts below zero stand for a figure that could not be had, and a difference of such values
    // would mean nothing.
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
    // The wait inside ends after 10 ms at the latest, so the end time is checked even when no
    // message arrives.
    while (NowMs() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Timer messages are counted and still dispatched below, so the window goes on
            // behaving as it would in a normal loop.
            if (msg.message == WM_TIMER) {
                // A thread timer's message has no window; the preset text becomes its key in the
                // map.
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
    // Five extra passes are run and dropped, so `runs` is the number of samples kept: 150 asked
    // for means 155 repaints.
    for (int i = 0; i < runs + 5; ++i) {
        const double begin = NowMs();
        repaint();
        const double elapsed = NowMs() - begin;
        if (i >= 5)  // the first few warm caches up
            samples.push_back(elapsed);
    }
    return Median(samples);
}

// Repaints, object growth, resting timers and the list: the comparisons that
// have no target.
// The framework started in this process as a framework program starts it.
class FrameworkScope {
public:
    FrameworkScope()
    {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        BkWin::CBkWinModule::Get().Init(::GetModuleHandleW(nullptr));
        BkWin::BkGdiPlusStartup();
        BkWin::BkInstallElementTags();
        BkWin::BkUiBootstrap();
    }
    // Undoes the start in reverse: the module ends first and COM is closed last.
    ~FrameworkScope()
    {
        BkWin::CBkWinModule::Get().Term();
        ::CoUninitialize();
    }
    // A copy would run the destructor's Term and CoUninitialize a second time for a single start.
    FrameworkScope(const FrameworkScope&) = delete;
    FrameworkScope& operator=(const FrameworkScope&) = delete;
};

int RunInteractive(int runs, int cycles, Bench::ScrollFigures& scroll, Bench::ListSizes& lists)
{
    FrameworkScope framework;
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
    Bench::MeasureLists(runs, lists);
    Bench::PrintListDetails(lists);
    if (Bench::MeasureScrollNotch(runs, scroll))
        Bench::PrintScrollDetails(scroll);
    else
        std::printf("\nthe scroll window could not be created\n");
    return 0;
}

int RunAll(int runs, int cycles, bool json)
{
    const Bench::FigureSheet sheet(json);
    Figures framework, bare, reference;
    std::vector<double> ratios;
    MedianStartup(runs, framework, bare, reference, ratios);
    Bench::ScrollFigures scroll;
    Bench::ListSizes lists;
    if (!json) {
        std::printf("viru benchmark (medians of %d runs, milliseconds)\n\n", runs);
        std::printf("start-up                      framework       bare window    GDI+ reference\n");
        for (const char* phase : {"bootstrap", "load", "create", "first_frame", "total", "process_to_frame"})
            std::printf("  %-26s %10.2f %17.2f %17.2f\n", phase, Get(framework, phase), Get(bare, phase),
                        Get(reference, phase));
        std::printf("  %-26s %10.0f %17.0f\n", "memory (KiB)", Get(framework, "memory_kib"), Get(bare, "memory_kib"));
        std::fflush(stdout);
        if (RunInteractive(runs, cycles, scroll, lists) != 0)
            return 1;
        std::printf("\n\ntargets\n");
    } else {
        FrameworkScope started;
        Bench::MeasureScrollNotch(runs, scroll);
        Bench::MeasureLists(runs, lists);
    }
    PrintStartupTargets(sheet, framework, bare, reference, ratios);
    Bench::PrintScrollTarget(sheet, scroll);
    Bench::PrintListTargets(sheet, lists);
    Bench::RunJsonBenchmark(sheet, runs);
    Bench::RunReportLatency(sheet, runs);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    int runs = 15;
    int cycles = 10000;
    bool json = false;
    bool onlyJson = false;
    bool onlyLists = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--startup" && i + 1 < argc) {
            const std::wstring mode = argv[++i];
            if (mode == L"reference")
                return StartupReference();
            return mode == L"framework" ? StartupFramework() : StartupBare();
        }
        if (arg == L"--report-latency" && i + 1 < argc)
            return Bench::ReportLatencyChild(std::max(1, static_cast<int>(std::wcstol(argv[++i], nullptr, 10))));
        if (arg == L"--json")
            json = true;
        if (arg == L"--only" && i + 1 < argc && std::wstring(argv[i + 1]) == L"json") {
            ++i;
            onlyJson = true;
        }
        if (arg == L"--only" && i + 1 < argc && std::wstring(argv[i + 1]) == L"lists") {
            ++i;
            onlyLists = true;
        }
        if (arg == L"--runs" && i + 1 < argc)
            runs = std::max(1, static_cast<int>(std::wcstol(argv[++i], nullptr, 10)));
        else if (arg == L"--cycles" && i + 1 < argc)
            cycles = std::max(1, static_cast<int>(std::wcstol(argv[++i], nullptr, 10)));
    }
    if (onlyJson) {
        Bench::RunJsonBenchmark(Bench::FigureSheet(json), runs);
        return 0;
    }
    if (onlyLists) {
        const Bench::FigureSheet sheet(json);
        FrameworkScope started;
        Bench::ListSizes lists;
        Bench::MeasureLists(runs, lists);
        if (!json)
            Bench::PrintListDetails(lists);
        Bench::PrintListTargets(sheet, lists);
        return 0;
    }
    return RunAll(runs, cycles, json);
}
