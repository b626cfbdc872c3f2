#include "tools/benchmark/json_benchmark.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/bkstrconv.h"
#include "services/json/bkjson.h"
#include "services/report/infocdata.h"
#include "services/report/reportfields.h"
#include "services/report/reportsender.h"
#include "tools/benchmark/stopwatch.h"

#ifdef VIRU_HAVE_RAPIDJSON
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#endif

namespace Bench {
namespace {

// The body of a tile click's report, as the reporting service builds it,
// in the UTF-16 form both libraries read.
std::wstring ReportDocument()
{
    CommonFields common;
    common.userid = L"{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    common.clienttime = L"1767225600";
    common.installtime = L"1767139200";
    common.osver = L"12";
    CInfocData record(L"tool_funcuse");
    AddField(record, L"funcname", L"磁盘清理");
    AddField(record, L"opertype", L"2");
    AddField(record, L"ver", L"1");
    return BkWin::BkUtf8ToWide(BuildReportBody(common, ReportIdOverrides{}, record));
}

// About a million characters of objects with strings (escapes and Chinese
// text among them), integers of both widths, doubles, booleans, nulls and
// nested arrays; the same every run.
std::wstring MixedDocument()
{
    std::wstring text = L"{\"items\":[";
    // The size is tested before each item, so the text ends with the first item that carries it
    // past 1,000,000 characters, never in the middle of one.
    for (int i = 0; text.size() < 1000000; ++i) {
        if (i)
            text += L',';
        // Everything derives from i, which makes the text repeatable. Item 100, for example, has
        // size 4295759196 (too large for 32 bits), ratio 100.3 and on true.
        text += L"{\"id\":" + std::to_wstring(i) + L",\"name\":\"item " + std::to_wstring(i) +
                L" \\\"quoted\\\" \\\\ tab\\t\",\"title\":\"磁盘清理 工具箱主界面\",\"size\":" +
                std::to_wstring(4294967296LL + i * 7919LL) + L",\"ratio\":" + std::to_wstring(i % 1000) + L"." +
                std::to_wstring(i % 97) + L",\"on\":" + (i % 3 ? L"true" : L"false") +
                L",\"none\":null,\"tags\":[\"a\",\"bc\",\"def\"],\"pos\":[" + std::to_wstring(i % 640) + L"," +
                std::to_wstring(-(i % 480)) + L",-0.5],\"inner\":{\"k\":\"v\",\"n\":" + std::to_wstring(i * 31 % 1000) +
                L"}}";
    }
    return text + L"]}";
}

// Milliseconds of one call, from `runs` samples of `repeat` calls.
struct Samples {
    std::vector<double> ms;
    [[nodiscard]] bool Empty() const { return ms.empty(); }
    [[nodiscard]] double MedianMs() const { return ms.empty() ? -1.0 : Median(ms); }
    [[nodiscard]] double Min() const { return ms.empty() ? -1.0 : *std::min_element(ms.begin(), ms.end()); }
    [[nodiscard]] double Max() const { return ms.empty() ? -1.0 : *std::max_element(ms.begin(), ms.end()); }
};

template <typename Work>
double TimeOnce(int repeat, Work& work)
{
    const double begin = NowMs();
    for (int r = 0; r < repeat; ++r)
        work();
    return (NowMs() - begin) / repeat;
}

// Both libraries' samples taken in turn, run by run, so that whatever else
// the machine does falls on both alike; an empty `theirs` is not timed.
template <typename Ours, typename Theirs>
void TimePair(int runs, int repeat, Ours ours, Theirs theirs, bool withTheirs, Samples& ourSamples,
              Samples& theirSamples)
{
    ours();  // warms caches and allocators
    if (withTheirs)
        theirs();
    for (int i = 0; i < runs; ++i) {
        ourSamples.ms.push_back(TimeOnce(repeat, ours));
        if (withTheirs)
            theirSamples.ms.push_back(TimeOnce(repeat, theirs));
    }
}

struct Timings {
    Samples parse;
    Samples write;
};

#ifdef VIRU_HAVE_RAPIDJSON
using WideDocument = rapidjson::GenericDocument<rapidjson::UTF16<wchar_t>>;
using WideBuffer = rapidjson::GenericStringBuffer<rapidjson::UTF16<wchar_t>>;
using WideWriter = rapidjson::Writer<WideBuffer, rapidjson::UTF16<wchar_t>, rapidjson::UTF16<wchar_t>>;
#endif

// Parse and write of both libraries on one text; ours empty when the JSON
// library does not read it, theirs empty without RapidJSON.
void TimeBoth(const std::wstring& text, int runs, int repeat, Timings& ours, Timings& theirs)
{
    BkJsonEx::Document probe;
    if (!probe.Parse(text))
        return;
    bool withTheirs = false;
    size_t written = 0;
    auto parseOurs = [&] {
        BkJsonEx::Document doc;
        doc.Parse(text);
    };
    auto writeOurs = [&] { written += probe.ToString().size(); };
#ifdef VIRU_HAVE_RAPIDJSON
    WideDocument theirProbe;
    withTheirs = !theirProbe.Parse(text.c_str()).HasParseError();
    auto parseTheirs = [&] {
        WideDocument doc;
        doc.Parse(text.c_str());
    };
    auto writeTheirs = [&] {
        WideBuffer buffer;
        WideWriter writer(buffer);
        theirProbe.Accept(writer);
        written += buffer.GetSize();
    };
#else
    auto parseTheirs = [] {};
    auto writeTheirs = [] {};
#endif
    TimePair(runs, repeat, parseOurs, parseTheirs, withTheirs, ours.parse, theirs.parse);
    TimePair(runs, repeat, writeOurs, writeTheirs, withTheirs, ours.write, theirs.write);
    if (!written) {
        ours = Timings{};
        theirs = Timings{};
    }
}

void PrintPair(const FigureSheet& sheet, const std::string& name, const Samples& ours, const Samples& theirs)
{
    Figure figure;
    figure.name = name;
    figure.unit = "ms";
    figure.target = "<= 2x RapidJSON";
    if (ours.Empty()) {
        figure.note = "the JSON library did not read the document";
    } else if (theirs.Empty()) {
        figure.value = ours.MedianMs();
        figure.note = "RapidJSON not built in";
    } else {
        const double value = ours.MedianMs();
        const double base = theirs.MedianMs();
        figure.value = value;
        figure.outcome = AtMost(value, 2.0 * base);
        char note[200];
        std::snprintf(note, sizeof(note), "RapidJSON %.4f ms, %.2fx; %zu runs %.4f..%.4f ms, RapidJSON %.4f..%.4f ms",
                      base, base > 0 ? value / base : 0.0, ours.ms.size(), ours.Min(), ours.Max(), theirs.Min(),
                      theirs.Max());
        figure.note = note;
    }
    sheet.Print(figure);
}

}  // namespace

void RunJsonBenchmark(const FigureSheet& sheet, int runs)
{
    struct Case {
        const char* name;
        std::wstring text;
        int repeat;
    };
    const Case cases[] = {{"report", ReportDocument(), 2000}, {"1 MB mixed", MixedDocument(), 1}};
    char heading[160];
    std::snprintf(heading, sizeof(heading), "JSON (medians of %d runs; report %zu characters, mixed %zu characters)",
                  runs, cases[0].text.size(), cases[1].text.size());
    sheet.Heading(heading);
    for (const Case& c : cases) {
        Timings ours;
        Timings theirs;
        TimeBoth(c.text, runs, c.repeat, ours, theirs);
        PrintPair(sheet, std::string("json ") + c.name + " parse", ours.parse, theirs.parse);
        PrintPair(sheet, std::string("json ") + c.name + " write", ours.write, theirs.write);
    }
}

}  // namespace Bench
