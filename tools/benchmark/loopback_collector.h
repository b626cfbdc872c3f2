// A statistics collector for the benchmark: an HTTP server on 127.0.0.1 in a
// thread of its own that takes POST requests, notes when each one has fully
// arrived and answers 200, after a delay that can be set to play a slow
// endpoint.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/bkhandle.h"
#include "base/bklock.h"

namespace Bench {

class LoopbackCollector {
public:
    struct Arrival {
        double atMs;       // Bench::NowMs() when the whole request was read
        std::string body;  // as sent (the benchmark's settings use mask 0)
    };

    LoopbackCollector() = default;
    ~LoopbackCollector();
    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    // Listens on a free loopback port and starts serving; false when it cannot.
    bool Start();
    void Stop();
    [[nodiscard]] int Port() const noexcept { return m_port; }
    // How long each answer waits once its request is in.
    void SetAnswerDelay(int milliseconds) noexcept { m_delayMs = milliseconds; }
    // The requests that arrived so far, in order.
    [[nodiscard]] std::vector<Arrival> Arrivals() const;

private:
    static unsigned __stdcall ThreadMain(void* self);
    void Serve();
    void Answer(SOCKET client);

    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_stopping{false};
    BkWin::CBkKernelHandle m_thread;
    mutable BkWin::CBkCriticalSection m_lock;
    std::vector<Arrival> m_arrivals;
};

}  // namespace Bench
