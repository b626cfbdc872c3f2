// Drives the real report queue for report_queue_test.py, as the program's
// start-up and shutdown do: create the events, take the spool, push records,
// stop.
//   report_probe.exe [--no-events] ITEM...
// ITEM: rec:TABLE[:key=value]...   a record with these fields (ASCII)
//       report:OPERTYPE             Report(OPERTYPE, "磁盘清理")
// Prints "resumed N" with the records taken from the spool, "push N
// ok|refused" per item, "stop-ms M" with the time Stop took, and
// "debug: LINE" for every debugger-output line.
#include "services/report/reportqueue.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());  // the items are ASCII
}

std::unique_ptr<CInfocData> ParseRecord(const std::string& item)
{
    // rec:TABLE[:key=value]...
    size_t start = 4;
    size_t colon = item.find(':', start);
    auto record = std::make_unique<CInfocData>(Widen(item.substr(start, colon - start)));
    while (colon != std::string::npos) {
        start = colon + 1;
        colon = item.find(':', start);
        const std::string field = item.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        const size_t equals = field.find('=');
        AddField(*record, Widen(field.substr(0, equals)),
                 equals == std::string::npos ? std::wstring() : Widen(field.substr(equals + 1)));
    }
    return record;
}

// Prints what OutputDebugStringA writes in this process.
LONG CALLBACK PrintDebugOutput(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2) {
        std::printf("debug: %s", reinterpret_cast<const char*>(record->ExceptionInformation[1]));
        std::fflush(stdout);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int main(int argc, char** argv)
{
    ::AddVectoredExceptionHandler(1, &PrintDebugOutput);
    CReportQueue& queue = CReportQueue::Get();
    const bool events = !(argc > 1 && std::strcmp(argv[1], "--no-events") == 0);
    const int first = events ? 1 : 2;
    if (events && queue.CreateEvents())
        std::printf("resumed %d\n", queue.ResumeSpooled() ? 1 : 0);

    for (int i = first; i < argc; ++i) {
        const std::string item = argv[i];
        bool accepted = false;
        if (item.rfind("rec:", 0) == 0) {
            accepted = queue.Push(ParseRecord(item));
        } else if (item.rfind("report:", 0) == 0) {
            accepted = Report(std::atoi(item.c_str() + 7), L"\u78c1\u76d8\u6e05\u7406");
        }
        std::printf("push %d %s\n", i - first + 1, accepted ? "ok" : "refused");
    }
    std::fflush(stdout);

    const ULONGLONG start = ::GetTickCount64();
    queue.Stop();
    std::printf("stop-ms %llu\n", static_cast<unsigned long long>(::GetTickCount64() - start));
    // A push after the stop is refused.
    std::printf("after-stop %s\n", queue.Push(std::make_unique<CInfocData>(L"late")) ? "ok" : "refused");
    return 0;
}
