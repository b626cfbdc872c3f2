// The transfer itself. libcurl calls back into C++ here: nothing may throw
// through it, so every callback turns a failure into libcurl's abort answer.
#include "services/http/httprequest.h"

#include <algorithm>

#include <curl/curl.h>

#include <memory>

namespace {

// libcurl's global state must be set up once before any thread uses it;
// a function-local static is initialised exactly once, thread-safely.
void EnsureCurlGlobal()
{
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;
}

struct HeaderListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListFree>;

// The caller's headers plus one more line, leaving the caller's list as it is.
HeaderList CopyWithLine(const curl_slist* headers, const char* line)
{
    curl_slist* copy = nullptr;
    for (const curl_slist* item = headers; item; item = item->next) {
        if (curl_slist* grown = curl_slist_append(copy, item->data))
            copy = grown;
    }
    if (curl_slist* grown = curl_slist_append(copy, line))
        copy = grown;
    return HeaderList(copy);
}

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// Calls the sink's End on every way out once Begin may have run.
class SinkEnd {
public:
    explicit SinkEnd(IHttpSink* sink) : m_sink(sink) {}
    ~SinkEnd()
    {
        if (m_sink)
            m_sink->End();
    }
    SinkEnd(const SinkEnd&) = delete;
    SinkEnd& operator=(const SinkEnd&) = delete;

private:
    IHttpSink* m_sink;
};

// The body in memory up to a limit; past it the bytes are only counted.
struct BodyCollector {
    std::string body;
    size_t limit = 0;
    unsigned long long received = 0;
};

size_t CollectBody(char* data, size_t size, size_t count, void* user)
{
    const size_t length = size * count;
    auto* collector = static_cast<BodyCollector*>(user);
    collector->received += length;
    if (collector->received > collector->limit) {
        // Freed, not just cleared: the memory goes back at once.
        std::string().swap(collector->body);
        return length;
    }
    try {
        collector->body.append(data, length);
    } catch (...) {
        return 0;  // out of memory: libcurl ends the transfer with a write error
    }
    return length;
}

// Redirects go to web servers only: never hand the signed body to ftp://,
// file:// or whatever else a Location header names.
CURLcode RestrictRedirects(CURL* curl)
{
#if LIBCURL_VERSION_NUM >= 0x075500
    return curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    return curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
}

size_t WriteToSink(char* data, size_t size, size_t count, void* user)
{
    const size_t length = size * count;
    auto* sink = static_cast<IHttpSink*>(user);
    if (!sink)
        return length;
    try {
        return sink->Write(data, length) < 0 ? 0 : length;
    } catch (...) {
        return 0;
    }
}

int ReportProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t)
{
    auto* sink = static_cast<IHttpSink*>(user);
    if (!sink)
        return 0;
    const double total = static_cast<double>(downloadTotal);
    const double ratio = total <= 0.000001 ? 0.0 : static_cast<double>(downloaded) / total;
    try {
        return sink->Progress(ratio) != 0 ? 1 : 0;
    } catch (...) {
        return 1;
    }
}

int CheckAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* shouldAbort = static_cast<const std::function<bool()>*>(user);
    try {
        return (*shouldAbort)() ? 1 : 0;
    } catch (...) {
        return 1;
    }
}

size_t ReadFromSource(char* buffer, size_t size, size_t count, void* user)
{
    auto* source = static_cast<IHttpUploadSource*>(user);
    if (!source)
        return CURL_READFUNC_ABORT;
    try {
        return source->Read(buffer, size * count);
    } catch (...) {
        return CURL_READFUNC_ABORT;
    }
}

// Runs the option calls in order and stops at the first failure.
class Options {
public:
    explicit Options(CURL* handle) : m_handle(handle) {}
    template <typename T>
    Options& Set(CURLoption option, T value)
    {
        if (m_result == CURLE_OK)
            m_result = curl_easy_setopt(m_handle, option, value);
        return *this;
    }
    [[nodiscard]] CURLcode Result() const { return m_result; }

private:
    CURL* m_handle;
    CURLcode m_result = CURLE_OK;
};

}  // namespace

CHttpRequest::~CHttpRequest()
{
    ClearHeaders();
}

bool CHttpRequest::AddHeader(const std::string& line)
{
    // libcurl sends header lines as they are: a line break would end this
    // header and start another (a tab is part of a header value).
    const bool safe = std::none_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
    if (!safe) {
        m_headerRefused = true;
        return false;
    }
    if (curl_slist* list = curl_slist_append(m_headers, line.c_str()))
        m_headers = list;
    return true;
}

void CHttpRequest::ClearHeaders()
{
    curl_slist_free_all(m_headers);
    m_headers = nullptr;
    m_headerRefused = false;
}

int CHttpRequest::Perform()
{
    response.clear();
    EnsureCurlGlobal();
    EasyHandle handle(curl_easy_init());
    SinkEnd sinkEnd(sink);  // declared after the handle: End runs before the clean-up
    if (!handle)
        return CURLE_FAILED_INIT;
    // Sent without a header it was meant to carry, a request would be another.
    if (m_headerRefused)
        return CURLE_BAD_FUNCTION_ARGUMENT;
    CURL* curl = handle.get();

    Options options(curl);
    if (!skipTlsSettings) {
        options.Set(CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L).Set(CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L);
        // Without a CA file of its own the TLS back end's store is used.
        if (verify && !caFile.empty())
            options.Set(CURLOPT_CAINFO, caFile.c_str());
    }

    BodyCollector body;
    body.limit = responseLimit;
    HeaderList uploadHeaders;
    curl_slist* headers = m_headers;
    if (mode == kModeDownload) {
        options.Set(CURLOPT_WRITEFUNCTION, &WriteToSink).Set(CURLOPT_WRITEDATA, static_cast<void*>(sink));
    } else {
        options.Set(CURLOPT_WRITEFUNCTION, &CollectBody).Set(CURLOPT_WRITEDATA, static_cast<void*>(&body));
    }

    switch (mode) {
    case kModeGet:
        options.Set(CURLOPT_HTTPGET, 1L);
        break;
    case kModePost:
        options.Set(CURLOPT_POST, 1L);
        if (rawBody) {
            options.Set(CURLOPT_POSTFIELDSIZE, static_cast<long>(rawBodyLength))
                .Set(CURLOPT_POSTFIELDS, static_cast<const void*>(rawBody));
        } else {
            options.Set(CURLOPT_POSTFIELDSIZE, static_cast<long>(bodyText.size()))
                .Set(CURLOPT_POSTFIELDS, bodyText.c_str());
        }
        break;
    case kModeDownload:
        options.Set(CURLOPT_HTTPGET, 1L)
            .Set(CURLOPT_NOPROGRESS, 0L)
            .Set(CURLOPT_XFERINFOFUNCTION, &ReportProgress)
            .Set(CURLOPT_XFERINFODATA, static_cast<void*>(sink))
            .Set(CURLOPT_FOLLOWLOCATION, 1L);
        break;
    case kModeUpload:
        // Appended for this transfer only, so a request performed again
        // does not collect one more line each time.
        uploadHeaders = CopyWithLine(m_headers, "boundary=---------------------------7db29f20205d0\r\n");
        headers = uploadHeaders.get();
        options.Set(CURLOPT_POST, 1L)
            .Set(CURLOPT_POSTFIELDSIZE, static_cast<long>(bodyText.size()))
            .Set(CURLOPT_READFUNCTION, &ReadFromSource)
            .Set(CURLOPT_READDATA, static_cast<void*>(uploadSource));
        break;
    default:
        return 0;
    }

    options.Set(CURLOPT_URL, url.c_str())
        .Set(CURLOPT_FOLLOWLOCATION, 1L)
        .Set(CURLOPT_TIMEOUT, totalTimeout)
        .Set(CURLOPT_CONNECTTIMEOUT, connectTimeout)
        .Set(CURLOPT_HTTPHEADER, headers);
    if (options.Result() != CURLE_OK)
        return options.Result();
    if (const CURLcode restricted = RestrictRedirects(curl); restricted != CURLE_OK)
        return restricted;
    if (shouldAbort && mode != kModeDownload) {
        options.Set(CURLOPT_NOPROGRESS, 0L)
            .Set(CURLOPT_XFERINFOFUNCTION, &CheckAbort)
            .Set(CURLOPT_XFERINFODATA, static_cast<void*>(&shouldAbort));
        if (options.Result() != CURLE_OK)
            return options.Result();
    }

    if (sink)
        sink->Begin();
    const CURLcode performed = curl_easy_perform(curl);
    if (performed != CURLE_OK)
        return performed;

    long status = 0;
    const CURLcode info = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (info != CURLE_OK || status == 200) {
        response = std::move(body.body);
        return info;
    }
    return static_cast<int>(status);
}
