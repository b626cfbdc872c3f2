/*
 * Implements two loopback helpers on blocking Winsock TCP sockets: an HTTP responder driven by a
 * route table, and a port on which connection attempts stall. The responder's constructor binds,
 * listens and then starts a thread that accepts a client, parses its request, records it, looks up
 * the path and writes the reply before taking the next client. The route table and the request log
 * are shared with the calling threads under one mutex. The destructor ends the thread by closing
 * the listener and then joins it.
 */
#include "tests/services/loopback_server.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

struct WinsockUser {
    WinsockUser()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockUser() { ::WSACleanup(); }
};

void EnsureWinsock()
{
    // A function-local static is built once, on the first call, even with several threads, and its
    // destructor balances the startup at process exit.
    static WinsockUser user;
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F may be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A send may accept only part of the data, so the loop resumes at the offset reached: if 4 of 10
// bytes go out, the next call offers the remaining 6. Empty data succeeds without a send.
bool SendAll(SOCKET socket, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const int n = ::send(socket, data.data() + sent, static_cast<int>(data.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

const char* Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Only binds; a caller that wants connections must call listen itself. On failure the socket is
// closed and port keeps its old value.
SOCKET ListenOnLoopback(int& port)
{
    SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET)
        return listener;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back into address.
    address.sin_port = 0;
    int length = sizeof(address);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::closesocket(listener);
        return INVALID_SOCKET;
    }
    port = ntohs(address.sin_port);
    return listener;
}

// True when a non-blocking connect to the port completes within the time.
bool ConnectsWithin(SOCKET client, int port, long milliseconds)
{
    u_long nonBlocking = 1;
    ::ioctlsocket(client, FIONBIO, &nonBlocking);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return true;
    if (::WSAGetLastError() != WSAEWOULDBLOCK)
        return false;
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(client, &writable);
    // The timeout is given in microseconds, so 300 ms becomes 300000. The result of select is 1
    // only if the socket became writable, meaning connected, in that time.
    timeval wait = {0, milliseconds * 1000};
    return ::select(0, nullptr, &writable, nullptr, &wait) == 1;
}

}  // namespace

UnansweredPort::UnansweredPort()
{
    EnsureWinsock();
    m_listener = ListenOnLoopback(m_port);
    if (m_listener == INVALID_SOCKET || ::listen(m_listener, 1) != 0)
        return;
    // The system queues a few connections beyond the backlog it was given;
    // once one stays unanswered, every later one does too.
    for (int i = 0; i < 16 && !m_full; ++i) {
        SOCKET client = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (client == INVALID_SOCKET)
            return;
        // Stored before the connect attempt so that the destructor closes the socket whatever the
        // outcome, and so that it keeps its place in the backlog until then.
        m_clients.push_back(client);
        m_full = !ConnectsWithin(client, m_port, 300);
    }
}

UnansweredPort::~UnansweredPort()
{
    for (SOCKET client : m_clients)
        ::closesocket(client);
    if (m_listener != INVALID_SOCKET)
        ::closesocket(m_listener);
}

std::string RecordedRequest::Header(const std::string& name) const
{
    // The colon is part of the comparison, so asking for "Content" does not match "Content-Length:
    // 5". Case is ignored, the first matching line wins, and a missing header gives the same empty
    // string as an empty one.
    const std::string wanted = Lower(name) + ":";
    for (const std::string& line : headerLines) {
        if (Lower(line.substr(0, wanted.size())) == wanted) {
            std::string value = line.substr(wanted.size());
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return std::string();
}

LoopbackServer::LoopbackServer()
{
    EnsureWinsock();
    m_listener = ListenOnLoopback(m_port);
    if (m_listener == INVALID_SOCKET || ::listen(m_listener, 16) != 0)
        return;
    // Started last, because the thread uses m_listener at once. If the setup failed there is no
    // thread, and the destructor's joinable check skips the join.
    m_thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer()
{
    // Closing the listener makes the blocked accept fail and the thread end.
    if (m_listener != INVALID_SOCKET)
        ::closesocket(m_listener);
    if (m_thread.joinable())
        m_thread.join();
}

void LoopbackServer::On(const std::string& path, Route route)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_routes[path] = std::move(route);
}

void LoopbackServer::On(const std::string& path, CannedResponse response)
{
    // The lambda holds its own copy of the response and selects the Route overload, which takes
    // the lock.
    On(path, [response](const RecordedRequest&) { return response; });
}

std::string LoopbackServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<RecordedRequest> LoopbackServer::Requests()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The copy is made while the lock is held, so the caller can read it while the thread goes on
    // recording.
    return m_requests;
}

int LoopbackServer::ClosedPort()
{
    EnsureWinsock();
    int port = 0;
    SOCKET socket = ListenOnLoopback(port);
    if (socket != INVALID_SOCKET)
        ::closesocket(socket);
    return port;
}

void LoopbackServer::Serve()
{
    for (;;) {
        SOCKET client = ::accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        Answer(client);
        ::closesocket(client);
    }
}

void LoopbackServer::Answer(SOCKET client)
{
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    // The header block may arrive in several pieces, so the search is repeated after each receive.
    // A client that closes before the blank line is neither recorded nor answered.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const int n = ::recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return;
        data.append(buffer, static_cast<size_t>(n));
    }

    RecordedRequest request;
    const std::string head = data.substr(0, headerEnd);
    size_t lineStart = 0;
    bool first = true;
    while (lineStart <= head.size()) {
        size_t lineEnd = head.find("\r\n", lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = head.size();
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        if (first) {
            const size_t space1 = line.find(' ');
            const size_t space2 = line.find(' ', space1 + 1);
            request.method = line.substr(0, space1);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters
            // from index 4.
            request.path = line.substr(space1 + 1, space2 - space1 - 1);
            first = false;
        } else {
            request.headerLines.push_back(line);
        }
        lineStart = lineEnd + 2;
    }

    // A client that sent this header may hold its body back until the interim reply arrives, so it
    // must go out before the body is read.
    if (Lower(request.Header("Expect")) == "100-continue")
        SendAll(client, "HTTP/1.1 100 Continue\r\n\r\n");
    const size_t length = static_cast<size_t>(std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10));
    // The last header read may already have brought the start of the body; it begins after the 4
    // bytes of the blank line. Without a Content-Length, length is 0 and nothing more is read.
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < length) {
        const int n = ::recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        request.body.append(buffer, static_cast<size_t>(n));
    }

    Route route;
    {
        // The request is logged before the reply goes out, so a client that has its answer will
        // find it in Requests(). The route is copied and called after the lock is released,
        // because a handler that calls On or Requests would otherwise block on the same mutex.
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(request);
        auto it = m_routes.find(request.path);
        if (it != m_routes.end())
            route = it->second;
    }
    CannedResponse response;
    if (route) {
        response = route(request);
    } else {
        response.status = 404;
        response.body = "no such path";
    }

    std::string answer = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
    for (const std::string& line : response.headerLines)
        answer += line + "\r\n";
    // The length covers all repeats: body "ab" with bodyRepeat 3 announces 6 bytes. The body is
    // then sent piece by piece, so a huge answer needs no huge string.
    if (!response.noBody)
        answer += "Content-Length: " + std::to_string(response.body.size() * response.bodyRepeat) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    bool sending = SendAll(client, answer);
    for (size_t i = 0; sending && !response.noBody && i < response.bodyRepeat; ++i)
        sending = SendAll(client, response.body);
    ::shutdown(client, SD_SEND);
}
