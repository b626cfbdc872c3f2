// The usage reporter: a process-wide queue of records that a worker thread
// sends, one HTTP POST each, to the statistics endpoint named in the settings
// file "data\report.ini" of the program directory. Sending never blocks the
// caller and its failures are invisible. Shutdown gives the sends a short
// budget; what it cuts off is kept in the spool (reportspool.h) and sent by
// the next start.
//
// Start-up and shutdown (UI thread):
//     CReportQueue::Get().CreateEvents();   // before the UI; without it nothing is queued
//     CReportQueue::Get().ResumeSpooled();  // only in the instance that goes on
//     ... Report(2, L"...") / CReportQueue::Get().Push(...) ...
//     CReportQueue::Get().Stop();           // after the UI; waits until the queue is sent
#pragma once

#include "services/report/infocdata.h"
#include "services/report/reportsender.h"
#include "base/bkhandle.h"
#include "base/bklock.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CReportQueue {
public:
    // Created on first use, alive until the process ends.
    static CReportQueue& Get();

    // Creates the stop event and then the wake event (both auto-reset). When
    // either fails neither is kept and the queue refuses every record.
    // Returns whether reporting is on.
    bool CreateEvents();

    // Has the worker take the records that earlier runs spooled and send
    // them, as they were, before anything else (it starts for them). Only with
    // the events and valid report settings: otherwise the spool stays for a
    // later start. Returns whether the spool is to be taken.
    bool ResumeSpooled();

    // Shutdown; does nothing when the events were never created. Signals the
    // worker and gives it kExitBudgetMs for what is queued or in flight:
    // whatever that cuts off (and anything the worker never took) goes to the
    // spool, the rest is destroyed, both events are closed. From then on Push
    // refuses.
    void Stop();

    // How long the sends that run at exit may take in all.
    static constexpr unsigned kExitBudgetMs = 5000;

    // Takes the record. False (and the record is destroyed) when reporting is
    // off; otherwise queues it with the time of now (the worker gives it its
    // request id before the first send), starts the worker when none runs,
    // wakes it.
    bool Push(std::unique_ptr<CInfocData> record);

    // Replace the common fields "eid1" and "eid2" when non-zero.
    void SetIdOverrides(int first, int second);

    CReportQueue(const CReportQueue&) = delete;
    CReportQueue& operator=(const CReportQueue&) = delete;

private:
    CReportQueue();
    ~CReportQueue();

    static unsigned __stdcall WorkerMain(void* queue);
    void Work();
    bool Enqueue(QueuedReport report);
    // Starts the worker unless one runs.
    void StartWorker();
    // The spool's records, on the worker (see ResumeSpooled).
    std::vector<QueuedReport> TakeSpooled();
    // Takes the whole pending list and sends each record in order.
    void ProcessPending();
    [[nodiscard]] bool WorkerRunning() const;

    BkWin::CBkKernelHandle m_wakeEvent;
    BkWin::CBkKernelHandle m_stopEvent;
    BkWin::CBkKernelHandle m_worker;
    // Guards m_pending only; held for an append or for taking the whole list.
    BkWin::CBkCriticalSection m_lock;
    std::vector<QueuedReport> m_pending;
    // Records whose send the exit budget cut off; the worker's alone until it
    // has ended.
    std::vector<QueuedReport> m_cut;
    // The spool's count of dropped records, taken with its records (worker)
    // and given back with the next write (Stop).
    std::atomic<uint64_t> m_spoolDropped{0};
    // Set by ResumeSpooled until the worker has taken the spool.
    std::atomic<bool> m_resumePending{false};
    // GetTickCount64 value by which the worker must be done; 0 until Stop.
    std::atomic<unsigned long long> m_exitDeadline{0};
    std::atomic<int> m_firstIdOverride{0};
    std::atomic<int> m_secondIdOverride{0};
};

// Queues a "tool_funcuse" record with the fields funcname, opertype (the
// operation type in decimal) and ver ("1"). Always returns true.
bool Report(int operationType, const wchar_t* functionName);
