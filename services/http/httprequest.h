// One synchronous HTTP request over libcurl's easy interface: GET, POST of a
// body in memory, download into a sink with progress, or streamed upload.
// The caller fills the record, then Perform runs the transfer on the calling
// thread and collects the response body in memory, up to a bound. Redirects
// are followed to http and https only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct curl_slist;

// Receives the body and the progress of a download (mode 3).
class IHttpSink {
public:
    virtual ~IHttpSink() = default;
    virtual void Begin() = 0;
    // A negative answer stops the transfer.
    virtual int Write(const char* data, size_t length) = 0;
    virtual void End() = 0;
    // Received share of the expected size (0 while the size is unknown); a
    // non-zero answer aborts the transfer.
    virtual int Progress(double ratio) = 0;
};

// Supplies the body of a streamed upload (mode 4).
class IHttpUploadSource {
public:
    virtual ~IHttpUploadSource() = default;
    // Fills up to `length` bytes; 0 at the end of the body.
    virtual size_t Read(char* buffer, size_t length) = 0;
};

class CHttpRequest {
public:
    enum Mode {
        kModeGet = 1,
        kModePost = 2,      // body from rawBody/rawBodyLength, else bodyText
        kModeDownload = 3,  // body to the sink, redirects followed, progress reported
        kModeUpload = 4,    // body from the upload source, bodyText.size() bytes
    };

    CHttpRequest() = default;
    ~CHttpRequest();
    CHttpRequest(const CHttpRequest&) = delete;
    CHttpRequest& operator=(const CHttpRequest&) = delete;

    // Appends one request header line ("Name: value"). A line holding a
    // control character other than the tab (a line break would add a header
    // of its own) is refused: false, and Perform then sends nothing and
    // returns CURLE_BAD_FUNCTION_ARGUMENT.
    bool AddHeader(const std::string& line);
    // Also forgets a refused line.
    void ClearHeaders();

    // 0 on success (status 200); libcurl's error code when the transfer
    // failed (2 when no easy handle could be made); otherwise the HTTP status,
    // and the body is dropped. libcurl codes stay below 100.
    int Perform();

    long connectTimeout = 0;       // seconds; 0 is libcurl's default
    long totalTimeout = 0;         // seconds; 0 is no limit
    bool skipTlsSettings = false;  // leave every TLS option at libcurl's default
    int mode = kModeGet;
    bool verify = true;            // verify the peer and host; off only when a caller asks
    std::string url;               // UTF-8
    std::string bodyText;
    std::string caFile;
    std::string response;          // the body of a 200 answer, as received
    // The most bytes of a body that are kept. A longer body is still read to
    // its end (the status counts, not the body) but dropped as it comes, so
    // `response` stays empty and memory stays bounded whatever the server
    // sends. 0 keeps nothing.
    size_t responseLimit = kDefaultResponseLimit;
    static constexpr size_t kDefaultResponseLimit = 1024 * 1024;
    IHttpSink* sink = nullptr;
    IHttpUploadSource* uploadSource = nullptr;
    int rawBodyLength = 0;
    const unsigned char* rawBody = nullptr;
    // Asked about once a second and on every block while the transfer runs
    // (not in mode 3, which asks its sink); true ends it with libcurl's
    // aborted-by-callback code.
    std::function<bool()> shouldAbort;

private:
    curl_slist* m_headers = nullptr;  // owned; freed with the request
    bool m_headerRefused = false;     // a header line was refused: nothing is sent
};
