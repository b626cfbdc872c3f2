#include "tools/benchmark/report_latency.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstdio>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "base/bkpath.h"
#include "services/report/reportqueue.h"
#include "tests/services/loopback_server.h"
#include "tools/benchmark/child_process.h"
#include "tools/benchmark/stopwatch.h"
#include "ui/elements/bkelementtags.h"
#include "ui/host/bkwinmodule.h"
#include "ui/resources/bkres.h"

namespace Bench {
namespace {

// The "磁盘清理" tile: reported, and its tool does not exist under Wine, so
// the click returns at once and starts nothing.
constexpr POINT kTileCentre = {422, 120};
constexpr POINT kEmptySpot = {20, 545};
constexpr int kSlowAnswerMs = 2000;
constexpr double kWaitLimitMs = 5000;

// Runs the message loop until `done` holds or the limit passes; false then.
template <typename Done>
bool PumpUntil(Done done, double limitMs)
{
    const double end = NowMs() + limitMs;
    while (!done()) {
        if (NowMs() > end)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        PumpMessages();
    }
    return true;
}

// The longest time between two turns of the message loop over the period.
double LongestLoopGap(double periodMs)
{
    double last = NowMs();
    const double end = last + periodMs;
    double longest = 0;
    while (last < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        PumpMessages();
        const double now = NowMs();
        longest = std::max(longest, now - last);
        last = now;
    }
    return longest;
}

void Move(HWND window, POINT client)
{
    POINT screen = client;
    ::ClientToScreen(window, &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
}

// What the system sends for a click on the tile, through the host's own
// input routing.
void ClickTile(HWND window)
{
    Move(window, kTileCentre);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kTileCentre.x, kTileCentre.y));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(kTileCentre.x, kTileCentre.y));
}

bool WriteSettings(int port)
{
    const std::wstring dir = BkWin::BkGetProgramDir() + L"\\data";
    ::CreateDirectoryW(dir.c_str(), nullptr);
    // Mask 0 keeps the body readable for the collector; the key is the
    // benchmark's own, for this loopback endpoint only.
    char text[256];
    std::snprintf(text, sizeof(text),
                  "[report]\r\nurl=http://127.0.0.1:%d/stat\r\nmask=0\r\nkey=viru-benchmark-loopback-key-0001\r\n", port);
    HANDLE file = ::CreateFileW((dir + L"\\report.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == std::strlen(text);
}

// The collector: the HTTP tests' loopback server answering the report path,
// noting when each report has fully arrived and answering after a delay that
// can be set to play a slow endpoint.
class TimedCollector {
public:
    struct Arrival {
        double atMs;       // NowMs() when the whole request was read
        std::string body;  // as sent (the settings use mask 0)
    };

    TimedCollector()
    {
        m_server.On("/stat", [this](const RecordedRequest& request) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_arrivals.push_back({NowMs(), request.body});
            }
            if (const int delay = m_delayMs.load())
                ::Sleep(static_cast<DWORD>(delay));
            return CannedResponse{};
        });
    }
    // 0 when the server could not listen.
    [[nodiscard]] int Port() const { return m_server.Port(); }
    void SetAnswerDelay(int milliseconds) noexcept { m_delayMs = milliseconds; }
    [[nodiscard]] std::vector<Arrival> Arrivals()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_arrivals;
    }

private:
    std::mutex m_lock;
    std::vector<Arrival> m_arrivals;
    std::atomic<int> m_delayMs{0};
    LoopbackServer m_server;  // last: its thread stops before the rest goes
};

bool IsClickReport(const std::string& body)
{
    return body.find("\"opertype\":\"2\"") != std::string::npos;
}

}  // namespace

int ReportLatencyChild(int runs)
{
    TimedCollector collector;
    if (collector.Port() == 0 || !WriteSettings(collector.Port()))
        return 1;
    Figures figures;
    {
        const BkWin::CBkUiProcessScope ui(::GetModuleHandleW(nullptr));
        CReportQueue::Get().CreateEvents();
        CReportQueue::Get().ResumeSpooled();
        BkWin::BkInstallElementTags();
        BkWin::BkUiBootstrap();
        {
            CMainDlg toolBox;
            if (!toolBox.Create(nullptr))
                return 1;
            HWND window = toolBox.GetHwnd();
            ::SetWindowPos(window, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
            ::UpdateWindow(window);
            // The window's own "opened" report (and any the spool held) first.
            PumpUntil([&] { return !collector.Arrivals().empty(); }, kWaitLimitMs);
            LongestLoopGap(300);

            std::vector<double> latencies;
            for (int i = 0; i < runs; ++i) {
                const size_t before = collector.Arrivals().size();
                const double clicked = NowMs();
                ClickTile(window);
                std::vector<TimedCollector::Arrival> arrivals;
                const bool arrived = PumpUntil(
                    [&] {
                        arrivals = collector.Arrivals();
                        return arrivals.size() > before && IsClickReport(arrivals.back().body);
                    },
                    kWaitLimitMs);
                if (arrived)
                    latencies.push_back(arrivals.back().atMs - clicked);
                Move(window, kEmptySpot);
                LongestLoopGap(50);  // lets the answer go out before the next click
            }
            if (!latencies.empty()) {
                figures["latency_median"] = Median(latencies);
                figures["latency_max"] = *std::max_element(latencies.begin(), latencies.end());
                figures["latency_count"] = static_cast<double>(latencies.size());
            }

            // The slow endpoint: the UI thread's loop keeps turning while the
            // worker waits for the answer.
            figures["gap_idle"] = LongestLoopGap(500);
            collector.SetAnswerDelay(kSlowAnswerMs);
            const size_t before = collector.Arrivals().size();
            ClickTile(window);
            figures["gap_slow"] = LongestLoopGap(kSlowAnswerMs + 500);
            figures["slow_received"] = collector.Arrivals().size() > before ? 1 : 0;
            toolBox.DestroyWindow();
        }
        collector.SetAnswerDelay(0);
        CReportQueue::Get().Stop();
    }
    PrintChildFigures(figures);
    return 0;
}

void RunReportLatency(const FigureSheet& sheet, int runs)
{
    sheet.Heading("usage report (tile click in the tool box -> collector on 127.0.0.1)");
    // A program directory of its own: the settings file lives beside the program.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = std::wstring(temp) + L"viru-benchmark-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring copy = dir + L"\\viru-benchmark.exe";
    Figures figures;
    const bool ran = ::CreateDirectoryW(dir.c_str(), nullptr) && ::CopyFileW(SelfPath().c_str(), copy.c_str(), FALSE) &&
                     RunChild(copy, L"--report-latency " + std::to_wstring(runs), figures);
    ::DeleteFileW((dir + L"\\data\\report.ini").c_str());
    ::RemoveDirectoryW((dir + L"\\data").c_str());
    ::DeleteFileW(copy.c_str());
    ::RemoveDirectoryW(dir.c_str());

    Figure latency{"report latency (median)", 0, "ms", "<= 50 ms"};
    if (ran && figures.count("latency_median")) {
        latency.value = figures["latency_median"];
        latency.outcome = AtMost(latency.value, 50);
        char note[96];
        std::snprintf(note, sizeof(note), "%.0f clicks, longest %.1f ms", figures["latency_count"], figures["latency_max"]);
        latency.note = note;
    } else {
        latency.note = "no report arrived";
    }
    sheet.Print(latency);

    Figure stall{"UI-thread stall, 2 s endpoint", 0, "ms", "<= 50 ms"};
    if (ran && figures["slow_received"] > 0) {
        stall.value = figures["gap_slow"];
        stall.outcome = AtMost(stall.value, 50);
        char note[96];
        std::snprintf(note, sizeof(note), "longest loop gap while idle %.1f ms", figures["gap_idle"]);
        stall.note = note;
    } else {
        stall.note = "the slow endpoint got no report";
    }
    sheet.Print(stall);
}

}  // namespace Bench
