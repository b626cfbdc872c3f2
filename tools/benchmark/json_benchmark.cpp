/*
 * Times how long two documents take to parse and to write with the project's JSON library and,
 * where RapidJSON is compiled in, with RapidJSON. RunJsonBenchmark builds both texts once and
 * passes each to the two timing functions, which share TimePerCall; the resulting Timings go to
 * PrintPair, which prints parse and write separately. A time of -1 means "not measured" all along
 * that path, so PrintPair chooses its wording by the sign of the numbers.
 */
#include "tools/benchmark/json_benchmark.h"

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

// Median milliseconds of one call, from `runs` samples of `repeat` calls.
template <typename Work>
double TimePerCall(int runs, int repeat, Work work)
{
    work();  // warms caches and allocators
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        const double begin = NowMs();
        for (int r = 0; r < repeat; ++r)
            work();
        // A sample is the mean of its repeated calls: 2000 calls that take 50 ms together count as
        // 0.025 ms, which one call could hardly show on the clock.
        samples.push_back((NowMs() - begin) / repeat);
    }
    return Median(samples);
}

// Milliseconds per call; a negative value says the document could not be read or nothing was
// written.
struct Timings {
    double parse = -1;
    double write = -1;
};

Timings TimeBkJson(const std::wstring& text, int runs, int repeat)
{
    Timings timings;
    // Parsed once outside the clock: it proves the text readable and then serves as the tree for
    // the write timing.
    BkJsonEx::Document probe;
    if (!probe.Parse(text))
        return timings;
    timings.parse = TimePerCall(runs, repeat, [&] {
        // A new document for each call puts its construction and destruction inside the parse
        // time.
        BkJsonEx::Document doc;
        doc.Parse(text);
    });
    // Adding up the sizes keeps the written text in use. A total of zero discards the parse time
    // as well, since both fields go back to -1.
    size_t written = 0;
    timings.write = TimePerCall(runs, repeat, [&] { written += probe.ToString().size(); });
    return written ? timings : Timings{};
}

#ifdef VIRU_HAVE_RAPIDJSON
using WideDocument = rapidjson::GenericDocument<rapidjson::UTF16<wchar_t>>;
using WideBuffer = rapidjson::GenericStringBuffer<rapidjson::UTF16<wchar_t>>;
using WideWriter = rapidjson::Writer<WideBuffer, rapidjson::UTF16<wchar_t>, rapidjson::UTF16<wchar_t>>;

Timings TimeRapidJson(const std::wstring& text, int runs, int repeat)
{
    Timings timings;
    WideDocument probe;
    if (probe.Parse(text.c_str()).HasParseError())
        return timings;
    timings.parse = TimePerCall(runs, repeat, [&] {
        WideDocument doc;
        doc.Parse(text.c_str());
    });
    size_t written = 0;
    timings.write = TimePerCall(runs, repeat, [&] {
        // Buffer and writer are made anew in each call, so growing the buffer counts as part of
        // writing.
        WideBuffer buffer;
        WideWriter writer(buffer);
        probe.Accept(writer);
        written += buffer.GetSize();
    });
    return written ? timings : Timings{};
}
#endif

void PrintPair(const FigureSheet& sheet, const std::string& name, double ours, double theirs)
{
    Figure figure;
    figure.name = name;
    figure.unit = "ms";
    figure.target = "<= 2x RapidJSON";
    if (ours < 0) {
        figure.note = "the JSON library did not read the document";
    } else if (theirs < 0) {
        figure.value = ours;
        figure.note = "RapidJSON not built in";
    } else {
        figure.value = ours;
        // With 3 ms here and 2 ms for RapidJSON the limit is 4 ms and the note reads 1.50x.
        figure.outcome = AtMost(ours, 2.0 * theirs);
        char note[96];
        std::snprintf(note, sizeof(note), "RapidJSON %.4f ms, %.2fx", theirs, theirs > 0 ? ours / theirs : 0.0);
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
    // The short report is repeated 2000 times per sample, the long document runs once.
    const Case cases[] = {{"report", ReportDocument(), 2000}, {"1 MB mixed", MixedDocument(), 1}};
    char heading[160];
    std::snprintf(heading, sizeof(heading), "JSON (medians of %d runs; report %zu characters, mixed %zu characters)",
                  runs, cases[0].text.size(), cases[1].text.size());
    sheet.Heading(heading);
    for (const Case& c : cases) {
        const Timings ours = TimeBkJson(c.text, runs, c.repeat);
        // Stays at -1 without RapidJSON, which leads PrintPair to print our time with no outcome.
        Timings theirs;
#ifdef VIRU_HAVE_RAPIDJSON
        theirs = TimeRapidJson(c.text, runs, c.repeat);
#endif
        PrintPair(sheet, std::string("json ") + c.name + " parse", ours.parse, theirs.parse);
        PrintPair(sheet, std::string("json ") + c.name + " write", ours.write, theirs.write);
    }
}

}  // namespace Bench
