// The usage reporter: a process-wide queue of records that a worker thread
// sends, one HTTP POST each, to the statistics endpoint named in the settings
// file "data\report.ini" of the program directory. Sending never blocks the
// caller and its failures are invisible. Shutdown gives the sends a short
// budget; what it cuts off is kept in the spool (reportspool.h) and sent by
// the next start.
//
// Start-up and shutdown (UI thread):
//     CReportQueue::Get().CreateEvents();   // before the UI; without it nothing is queued
//     ... Report(2, L"...") / CReportQueue::Get().Push(...) ...
//     CReportQueue::Get().Stop();           // after the UI; waits until the queue is sent
#pragma once

#include "services/report/infocdata.h"
#include "base/bkhandle.h"
#include "base/bklock.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <vector>

class CReportQueue {
public:
    // Created on first use, alive until the process ends.
    static CReportQueue& Get();

    // Creates the stop event and then the wake event (both auto-reset). When
    // either fails neither is kept and the queue refuses every record.
    // With reporting on, the records a previous run spooled are taken from
    // the spool and queued first. Returns whether reporting is on.
    bool CreateEvents();

    // Shutdown; does nothing when the events were never created. Signals the
    // worker and gives it kExitBudgetMs for what is queued or in flight:
    // whatever that cuts off (and anything the worker never took) goes to the
    // spool, the rest is destroyed, both events are closed. From then on Push
    // refuses.
    void Stop();

    // How long the sends that run at exit may take in all.
    static constexpr unsigned kExitBudgetMs = 5000;

    // Takes the record. False (and the record is destroyed) when reporting is
    // off; otherwise queues it, starts the worker when none runs, wakes it.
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
    // Takes the whole pending list and sends each record in order.
    void ProcessPending();
    [[nodiscard]] bool WorkerRunning() const;

    BkWin::CBkKernelHandle m_wakeEvent;
    BkWin::CBkKernelHandle m_stopEvent;
    BkWin::CBkKernelHandle m_worker;
    // Guards m_pending only; held for an append or for taking the whole list.
    BkWin::CBkCriticalSection m_lock;
    std::vector<std::unique_ptr<CInfocData>> m_pending;
    // Records whose send the exit budget cut off; the worker's alone until it
    // has ended.
    std::vector<std::unique_ptr<CInfocData>> m_cut;
    // GetTickCount64 value by which the worker must be done; 0 until Stop.
    std::atomic<unsigned long long> m_exitDeadline{0};
    std::atomic<int> m_firstIdOverride{0};
    std::atomic<int> m_secondIdOverride{0};
};

// Queues a "tool_funcuse" record with the fields funcname, opertype (the
// operation type in decimal) and ver ("1"). Always returns true.
bool Report(int operationType, const wchar_t* functionName);
