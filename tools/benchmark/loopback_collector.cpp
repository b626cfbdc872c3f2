/*
 * Runs a small HTTP server on one thread and keeps the time and body of the requests it receives.
 * Start opens the listener and launches the thread; Serve then takes one connection at a time and
 * Answer reads, records and answers it. The list of arrivals is shared with callers under a lock,
 * while the stop flag and the answer delay are atomics that the thread polls. Port has a meaning
 * only after Start has succeeded.
 */
#include "tools/benchmark/loopback_collector.h"

#include <ws2tcpip.h>

#include <process.h>

#include <cstdlib>

#include "tools/benchmark/stopwatch.h"

namespace Bench {
namespace {

// The value of Content-Length in the header block, or 0.
size_t ContentLength(const std::string& headers)
{
    std::string lower = headers;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading line break ties the match to the start of a header line, so a name that merely
    // ends in content-length is not taken.
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    // 17 is the length of the text searched for, line break and colon included; strtoul skips the
    // blank after it and stops at the first character that is no digit.
    return static_cast<size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

LoopbackCollector::~LoopbackCollector()
{
    Stop();
}

bool LoopbackCollector::Start()
{
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return false;
    m_listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listener == INVALID_SOCKET)
        return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    int length = sizeof(address);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::closesocket(m_listener);
        m_listener = INVALID_SOCKET;
        return false;
    }
    m_port = ntohs(address.sin_port);
    // Listener and port are set before the thread exists, so it needs no lock to read them. If it
    // cannot be started the listener stays open until Stop closes it.
    m_thread.reset(reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &LoopbackCollector::ThreadMain, this, 0, nullptr)));
    return static_cast<bool>(m_thread);
}

void LoopbackCollector::Stop()
{
    // Makes a second Stop harmless, such as the destructor's after an explicit call.
    if (m_listener == INVALID_SOCKET)
        return;
    m_stopping = true;
    if (m_thread)
        ::WaitForSingleObject(m_thread.get(), 10000);
    m_thread.reset();
    ::closesocket(m_listener);
    m_listener = INVALID_SOCKET;
    ::WSACleanup();
}

std::vector<LoopbackCollector::Arrival> LoopbackCollector::Arrivals() const
{
    BkWin::CBkAutoLock hold(m_lock);
    return m_arrivals;
}

unsigned __stdcall LoopbackCollector::ThreadMain(void* self)
{
    static_cast<LoopbackCollector*>(self)->Serve();
    return 0;
}

void LoopbackCollector::Serve()
{
    while (!m_stopping) {
        // select overwrites the set with its result, so it is filled again on each pass.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_listener, &readable);
        timeval wait = {0, 50000};  // looks at the stop flag this often
        if (::select(0, &readable, nullptr, nullptr, &wait) <= 0)
            continue;
        SOCKET client = ::accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        Answer(client);
        ::closesocket(client);
    }
}

void LoopbackCollector::Answer(SOCKET client)
{
    // Bounded: a request that does not complete within 5 s is dropped.
    const DWORD timeout = 5000;
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    std::string request;
    size_t headerEnd = std::string::npos;
    size_t wanted = 0;
    char buffer[4096];
    for (;;) {
        // The 4 is the blank line's "\r\n\r\n": with the header ending at 120 and a body of 30,
        // reading goes on until 154 bytes are in.
        if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + wanted)
            break;
        const int got = ::recv(client, buffer, sizeof(buffer), 0);
        // Zero means the peer closed, a negative value an error or a receive that timed out;
        // nothing is recorded then.
        if (got <= 0)
            return;
        request.append(buffer, static_cast<size_t>(got));
        if (headerEnd == std::string::npos) {
            headerEnd = request.find("\r\n\r\n");
            if (headerEnd != std::string::npos)
                wanted = ContentLength(request.substr(0, headerEnd + 2));
        }
        if (request.size() > (1u << 20))
            return;
    }
    {
        BkWin::CBkAutoLock hold(m_lock);
        // Recorded before the delay, so the arrival time does not include it.
        m_arrivals.push_back({NowMs(), request.substr(headerEnd + 4, wanted)});
    }
    // Sleeps in steps of 10 ms so that Stop is noticed early; a delay of 25 takes three steps.
    for (int waited = 0; waited < m_delayMs && !m_stopping; waited += 10)
        ::Sleep(10);
    static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    ::send(client, kAnswer, static_cast<int>(sizeof(kAnswer) - 1), 0);
}

}  // namespace Bench
