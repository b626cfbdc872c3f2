// The usage reporter: a process-wide queue of records that a worker thread
// sends, one HTTP POST each, to the statistics endpoint named in the settings
// file "data\report.ini" of the program directory. Sending never blocks the
// caller and its failures are invisible.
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
    // Returns whether reporting is on.
    bool CreateEvents();

    // Shutdown; does nothing when the events were never created. Signals the
    // worker, waits for it without time-out (its last pass sends everything
    // queued), destroys whatever is still queued and closes both events.
    // From then on Push refuses.
    void Stop();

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
    std::atomic<int> m_firstIdOverride{0};
    std::atomic<int> m_secondIdOverride{0};
};

// Queues a "tool_funcuse" record with the fields funcname, opertype (the
// operation type in decimal) and ver ("1"). Always returns true.
bool Report(int operationType, const wchar_t* functionName);
