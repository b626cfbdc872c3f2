// The HTTP request object against a real server on 127.0.0.1: results for
// each kind of answer, the four modes, the sink and the upload source.
#include "services/http/httprequest.h"
#include "tests/services/loopback_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace {

class HttpRequestTest : public testing::Test {
protected:
    void SetUp() override
    {
        server.On("/ok", CannedResponse{200, "hello", {}, false});
        server.On("/empty", CannedResponse{200, "", {}, false});
        server.On("/nocontent", CannedResponse{204, "", {}, true});
        server.On("/fail", CannedResponse{500, "server says no", {}, false});
        server.On("/redirect", CannedResponse{302, "moved", {"Location: /ok"}, false});
        server.On("/echo", [](const RecordedRequest& r) { return CannedResponse{200, r.body, {}, false}; });
        server.On("/big", CannedResponse{200, std::string(200000, 'z'), {}, false});
    }

    // Sets only these five fields. A sink, a body or a response limit from an earlier use of the
    // same request stays as it was.
    void Configure(CHttpRequest& request, int mode, const std::string& path)
    {
        request.mode = mode;
        request.url = server.Url(path);
        request.connectTimeout = 10;
        request.totalTimeout = 30;
        request.skipTlsSettings = true;
    }

    // Sets `request` up to download `path` into `sink` and runs it; what
    // Perform returned.
    int Download(CHttpRequest& request, const std::string& path, IHttpSink& sink)
    {
        Configure(request, CHttpRequest::kModeDownload, path);
        request.sink = &sink;
        return request.Perform();
    }

    LoopbackServer server;
};

// Records what the transfer hands to it; can refuse data or abort.
class RecordingSink : public IHttpSink {
public:
    void Begin() override { ++begins; }
    // Keeps the data even when it then refuses it; the -1 is what makes the transfer fail with a
    // write error.
    int Write(const char* data, size_t length) override
    {
        received.append(data, length);
        return refuseWrites ? -1 : 0;
    }
    void End() override { ++ends; }
    // A result other than 0 aborts the transfer. With abortAbove below 0 the sink lets it run to
    // the end.
    int Progress(double ratio) override
    {
        lastRatio = ratio;
        return abortAbove >= 0 && ratio > abortAbove ? 1 : 0;
    }

    // Counters rather than flags, so that a second Begin or End in one transfer would show.
    int begins = 0;
    int ends = 0;
    std::string received;
    // Lies outside the range of real ratios, so it means that no progress was reported.
    double lastRatio = -1;
    bool refuseWrites = false;
    double abortAbove = -1;
};

// Hands out its body in order and returns 0 once it is used up. The offset stays within the body's
// size, so the subtraction in Read cannot wrap.
class ChunkedSource : public IHttpUploadSource {
public:
    explicit ChunkedSource(std::string body) : m_body(std::move(body)) {}
    size_t Read(char* buffer, size_t length) override
    {
        // Small pieces, so that the body takes several calls.
        const size_t n = std::min({length, m_body.size() - m_offset, size_t{7}});
        m_body.copy(buffer, n, m_offset);
        m_offset += n;
        ++calls;
        return n;
    }
    int calls = 0;

private:
    std::string m_body;
    size_t m_offset = 0;
};

// One row of the table below: what to ask for, and the result, the kept response and the number of
// requests the server must have seen.
struct ResultCase {
    const char* name;
    int mode;
    const char* path;
    int result;
    const char* response;
    size_t requests;
};

// gtest finds this overload by the argument's type and shows the row's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << c.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class HttpResult : public HttpRequestTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(HttpResult, GivesTheResultAndKeepsOnlyA200Body)
{
    const ResultCase c = GetParam();
    CHttpRequest request;
    Configure(request, c.mode, c.path);
    request.bodyText = "payload";
    // Left over on purpose: Perform has to clear it even when the answer is an error or nothing is
    // sent.
    request.response = "stale";
    EXPECT_EQ(request.Perform(), c.result);
    EXPECT_EQ(request.response, c.response);
    EXPECT_EQ(server.Requests().size(), c.requests);
}

// The redirect row counts two requests, /redirect and then /ok. In the last row mode 7 returns 0
// although nothing went out, so 0 alone does not prove that a request was sent.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpResult,
    testing::Values(ResultCase{"GetWithBody", CHttpRequest::kModeGet, "/ok", 0, "hello", 1},
                    ResultCase{"PostWithBody", CHttpRequest::kModePost, "/echo", 0, "payload", 1},
                    ResultCase{"EmptyBody", CHttpRequest::kModePost, "/empty", 0, "", 1},
                    ResultCase{"NoContentIsNotSuccess", CHttpRequest::kModePost, "/nocontent", 204, "", 1},
                    ResultCase{"ServerError", CHttpRequest::kModePost, "/fail", 500, "", 1},
                    ResultCase{"NotFound", CHttpRequest::kModeGet, "/nowhere", 404, "", 1},
                    ResultCase{"RedirectIsFollowed", CHttpRequest::kModeGet, "/redirect", 0, "hello", 2},
                    ResultCase{"UnknownModeSendsNothing", 7, "/ok", 0, "", 0}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST_F(HttpRequestTest, PostSendsTheRawBodyAndTheHeadersInOrder)
{
    // The zero byte would cut the body short if it were handled as a C string, and 0xff and the
    // line break would show a text conversion.
    const unsigned char raw[] = {'a', 0, 0xff, '\r', '\n', 'z'};
    CHttpRequest request;
    Configure(request, CHttpRequest::kModePost, "/echo");
    request.bodyText = "ignored when a raw body is given";
    request.rawBody = raw;
    request.rawBodyLength = sizeof(raw);
    request.AddHeader("X-First: 1");
    request.AddHeader("X-Second:2");
    request.AddHeader("Content-Type: application/json");
    ASSERT_EQ(request.Perform(), 0);
    EXPECT_EQ(request.response, std::string(reinterpret_cast<const char*>(raw), sizeof(raw)));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& seen = requests[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.Header("Content-Length"), "6");
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
    // Gives the line's index, or the number of lines when it is missing.
    auto position = [&](const std::string& line) {
        return std::find(seen.headerLines.begin(), seen.headerLines.end(), line) - seen.headerLines.begin();
    };
    EXPECT_LT(position("X-First: 1"), position("X-Second:2"));
    // Proves that the second header was found; as the first one's index is smaller still, it was
    // found too.
    EXPECT_LT(position("X-Second:2"), static_cast<long long>(seen.headerLines.size()));
}

// A line break in a header would start a header of its own: such a line is
// refused and the request is not sent at all.
TEST_F(HttpRequestTest, HeaderLinesWithControlCharactersAreRefusedAndNothingIsSent)
{
    const char* const unsafe[] = {"X-Index:t\r\nX-Injected: 1", "X-Index:t\nX-Injected: 1", "X-Index:t\rx",
                                  "X-Index:\x1b[2J", "X-Index:\x7f"};
    for (const char* line : unsafe) {
        CHttpRequest request;
        Configure(request, CHttpRequest::kModePost, "/echo");
        request.bodyText = "x";
        EXPECT_TRUE(request.AddHeader("X-Safe:1"));
        EXPECT_FALSE(request.AddHeader(line)) << line;
        EXPECT_EQ(request.Perform(), CURLE_BAD_FUNCTION_ARGUMENT) << line;
    }
    EXPECT_TRUE(server.Requests().empty());

    // A tab belongs to a header value; clearing the headers forgets a refusal.
    CHttpRequest request;
    Configure(request, CHttpRequest::kModePost, "/echo");
    request.bodyText = "x";
    EXPECT_FALSE(request.AddHeader("X-Bad:\n"));
    request.ClearHeaders();
    EXPECT_TRUE(request.AddHeader("X-Tab:a\tb"));
    ASSERT_EQ(request.Perform(), 0);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("X-Tab"), "a\tb");
}

TEST_F(HttpRequestTest, ARequestCanBePerformedAgain)
{
    CHttpRequest request;
    Configure(request, CHttpRequest::kModePost, "/echo");
    request.bodyText = "once";
    ASSERT_EQ(request.Perform(), 0);
    request.bodyText = "twice";
    ASSERT_EQ(request.Perform(), 0);
    // The second body replaces the first; appending would give "oncetwice".
    EXPECT_EQ(request.response, "twice");
}

TEST_F(HttpRequestTest, UnreachablePortGivesTheConnectErrorWithinTheConnectTimeOut)
{
    CHttpRequest request;
    Configure(request, CHttpRequest::kModePost, "/");
    request.url = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/u/v0";
    request.connectTimeout = 5;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(request.Perform(), CURLE_COULDNT_CONNECT);
    // Ending before the 5 seconds are up shows that the refusal itself was reported and not the
    // time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(request.response, "");
}

long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Holds a route's answer back until the time is up or the test lets it go,
// so that the server thread does not keep the test waiting at its end.
class HeldAnswer {
public:
    void WaitAtMost(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The predicate makes a Release that came before the wait count, and sends a spurious
        // wake-up back to waiting.
        m_released.wait_for(lock, limit, [this] { return m_release; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_release = true;
        m_released.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_release = false;
};

TEST_F(HttpRequestTest, TotalTimeOutEndsAnAnswerThatComesTooLate)
{
    // Shared with the route, because the server outlives this test's locals and its thread may
    // still be inside WaitAtMost when they go.
    auto held = std::make_shared<HeldAnswer>();
    server.On("/late", [held](const RecordedRequest&) {
        // Longer than the 2 seconds allowed below, so a request that waited for the answer would
        // fail the time check.
        held->WaitAtMost(std::chrono::seconds(3));
        return CannedResponse{200, "late", {}, false};
    });
    CHttpRequest request;
    Configure(request, CHttpRequest::kModePost, "/late");
    request.totalTimeout = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(request.Perform(), CURLE_OPERATION_TIMEDOUT);
    // Taken before the release, so that only the request's own time is measured.
    const long long elapsed = MillisecondsSince(start);
    held->Release();
    EXPECT_LT(elapsed, 2000);
    EXPECT_EQ(request.response, "");
}

TEST_F(HttpRequestTest, ConnectTimeOutEndsAConnectNobodyAnswers)
{
    UnansweredPort port;
    ASSERT_NE(port.Port(), 0) << "the listener's backlog could not be filled";
    CHttpRequest request;
    Configure(request, CHttpRequest::kModePost, "/");
    request.url = "http://127.0.0.1:" + std::to_string(port.Port()) + "/u/v0";
    request.connectTimeout = 1;
    // Only bounds the test: the connect time-out has to end the call first.
    request.totalTimeout = 5;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(request.Perform(), CURLE_OPERATION_TIMEDOUT);
    // Both time-outs give the same curl code; only the time tells the connect limit of 1 second
    // from the total limit of 5.
    EXPECT_LT(MillisecondsSince(start), 2000);
}

TEST_F(HttpRequestTest, DownloadHandsTheBodyAndTheProgressToTheSink)
{
    RecordingSink sink;
    CHttpRequest request;
    ASSERT_EQ(Download(request, "/big", sink), 0);
    EXPECT_EQ(sink.begins, 1);
    EXPECT_EQ(sink.ends, 1);
    EXPECT_EQ(sink.received, std::string(200000, 'z'));
    EXPECT_DOUBLE_EQ(sink.lastRatio, 1.0);
    // The body went to the sink, not to the response.
    EXPECT_EQ(request.response, "");
}

// A body beyond the bound is read to its end and dropped as it comes: a 1 GB
// answer leaves the request's memory small, the result is still the status.
TEST_F(HttpRequestTest, AHugeBodyIsDroppedNotCollected)
{
    CannedResponse huge{200, std::string(1024 * 1024, 'h'), {}, false};
    // Sends the 1 MB body 1024 times, so the 1 GB answer need not exist as one string in this
    // process, whose memory is measured below.
    huge.bodyRepeat = 1024;
    server.On("/huge", huge);
    CHttpRequest request;
    Configure(request, CHttpRequest::kModePost, "/huge");
    request.totalTimeout = 120;
    EXPECT_EQ(request.Perform(), 0);
    // A body over the bound leaves an empty response, not its first part.
    EXPECT_EQ(request.response.size(), 0u);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    ASSERT_TRUE(::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof(memory)));
    // The peak covers the process since its start, so memory used by earlier tests in the same run
    // counts towards the 100 MB too.
    EXPECT_LT(memory.PeakPagefileUsage, 100u * 1024 * 1024);

    // Up to the bound the body is kept; a limit of 0 keeps nothing.
    Configure(request, CHttpRequest::kModeGet, "/big");
    ASSERT_EQ(request.Perform(), 0);
    EXPECT_EQ(request.response.size(), 200000u);
    request.responseLimit = 0;
    ASSERT_EQ(request.Perform(), 0);
    EXPECT_EQ(request.response.size(), 0u);
}

// Redirects lead to http and https only: a Location naming ftp:// is not
// contacted, and the request fails.
TEST_F(HttpRequestTest, RedirectsToOtherProtocolsAreNotFollowed)
{
    const SOCKET ftp = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(ftp, INVALID_SOCKET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0, so the system picks a free one; getsockname reads it back for the
    // redirect's target.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    ASSERT_EQ(::bind(ftp, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(ftp, 4), 0);
    ASSERT_EQ(::getsockname(ftp, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string target = "ftp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
    server.On("/toftp", CannedResponse{302, "moved", {"Location: " + target}, false});

    for (int mode : {CHttpRequest::kModePost, CHttpRequest::kModeDownload}) {
        RecordingSink sink;
        CHttpRequest request;
        Configure(request, mode, "/toftp");
        request.sink = &sink;
        // Nothing accepts or answers on the ftp socket, so this bounds the test if the redirect is
        // followed after all.
        request.totalTimeout = 3;
        EXPECT_NE(request.Perform(), 0);
    }
    fd_set pending;
    FD_ZERO(&pending);
    FD_SET(ftp, &pending);
    timeval none{0, 0};
    // A listening socket turns readable when a connection waits in its backlog, even one that was
    // already closed by the client. The zero time-out makes this a plain look without waiting.
    EXPECT_EQ(::select(0, &pending, nullptr, nullptr, &none), 0) << "the ftp:// target was contacted";
    ::closesocket(ftp);
}

TEST_F(HttpRequestTest, DownloadFollowsRedirects)
{
    RecordingSink sink;
    CHttpRequest request;
    ASSERT_EQ(Download(request, "/redirect", sink), 0);
    EXPECT_EQ(sink.received, "hello");
}

TEST_F(HttpRequestTest, SinkStopsTheTransfer)
{
    RecordingSink refusing;
    refusing.refuseWrites = true;
    CHttpRequest request;
    EXPECT_EQ(Download(request, "/big", refusing), CURLE_WRITE_ERROR);
    EXPECT_EQ(refusing.ends, 1);

    RecordingSink aborting;
    aborting.abortAbove = 0.0;
    request.sink = &aborting;
    EXPECT_EQ(request.Perform(), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(aborting.ends, 1);
}

TEST_F(HttpRequestTest, SinkEndsAlsoWhenNothingIsSent)
{
    RecordingSink sink;
    CHttpRequest request;
    Configure(request, 9, "/ok");
    request.sink = &sink;
    EXPECT_EQ(request.Perform(), 0);
    // End arrives without a Begin here, so a sink must not rely on Begin having run.
    EXPECT_EQ(sink.begins, 0);
    EXPECT_EQ(sink.ends, 1);
}

TEST_F(HttpRequestTest, UploadStreamsTheBodyFromTheSource)
{
    const std::string body = "{\"streamed\":\"body of forty-odd bytes\"}";
    ChunkedSource source(body);
    CHttpRequest request;
    Configure(request, CHttpRequest::kModeUpload, "/echo");
    request.bodyText = body;  // gives the length
    request.uploadSource = &source;
    ASSERT_EQ(request.Perform(), 0);
    EXPECT_EQ(request.response, body);
    // Pieces of at most 7 bytes mean that this body of 38 bytes takes at least six reads.
    EXPECT_GT(source.calls, 1);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Length"), std::to_string(body.size()));
}

}  // namespace
