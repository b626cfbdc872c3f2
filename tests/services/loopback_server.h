// A small HTTP/1.1 server on 127.0.0.1 inside the test program: it answers
// each path from a table, one connection at a time, and records every request
// it receives.
#pragma once

#include <winsock2.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct RecordedRequest {
    std::string method;
    std::string path;
    std::vector<std::string> headerLines;  // as received, without the line break
    std::string body;

    [[nodiscard]] std::string Header(const std::string& name) const;
};

struct CannedResponse {
    int status = 200;
    std::string body;
    std::vector<std::string> headerLines;  // extra lines, e.g. "Location: /ok"
    bool noBody = false;                    // 204 and the like: no length, no body
    size_t bodyRepeat = 1;                  // the body is sent this many times (huge answers)
};

// A loopback port whose listener never accepts and whose backlog is full:
// a further connect gets no answer at all and hangs until its time-out.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    // 0 when the backlog could not be filled.
    [[nodiscard]] int Port() const { return m_full ? m_port : 0; }

private:
    SOCKET m_listener = INVALID_SOCKET;
    std::vector<SOCKET> m_clients;  // the connections that fill the backlog
    int m_port = 0;
    bool m_full = false;
};

class LoopbackServer {
public:
    using Route = std::function<CannedResponse(const RecordedRequest&)>;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void On(const std::string& path, Route route);
    void On(const std::string& path, CannedResponse response);

    [[nodiscard]] int Port() const { return m_port; }
    [[nodiscard]] std::string Url(const std::string& path) const;
    [[nodiscard]] std::vector<RecordedRequest> Requests();

    // A loopback port nobody listens on (bound once, then released).
    static int ClosedPort();

private:
    void Serve();
    void Answer(SOCKET client);

    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::mutex m_lock;
    std::map<std::string, Route> m_routes;
    std::vector<RecordedRequest> m_requests;
    std::thread m_thread;
};
