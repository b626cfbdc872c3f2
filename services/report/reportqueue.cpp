#include "services/report/reportqueue.h"

#include "services/report/reportsender.h"
#include "services/report/reportsettings.h"
#include "services/report/reportspool.h"
#include "services/sysinfo.h"

#include <process.h>

#include <utility>

namespace {

// What Stop waits beyond the budget for a worker that is not inside a send
// (collecting the common fields, say) before it leaves it to the process end.
constexpr DWORD kExitGraceMs = 2000;

}  // namespace

CReportQueue& CReportQueue::Get()
{
    // Never destroyed: the C runtime runs static destructors before the
    // process ends its other threads, and a worker left running (Stop not
    // called) must not find its lock and events gone.
    static CReportQueue* const queue = new CReportQueue();
    return *queue;
}

CReportQueue::CReportQueue() = default;

CReportQueue::~CReportQueue() = default;

bool CReportQueue::CreateEvents()
{
    if (m_wakeEvent)
        return true;
    m_stopEvent.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (m_stopEvent) {
        m_wakeEvent.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
        if (!m_wakeEvent)
            m_stopEvent.reset();
    }
    return static_cast<bool>(m_wakeEvent);
}

bool CReportQueue::ResumeSpooled()
{
    // Without the settings its records could only be dropped: they wait.
    if (!m_wakeEvent || !LoadReportSettings().valid)
        return false;
    // The worker takes the spool on its first pass, ahead of whatever is
    // queued by then: finding it loads the shell and reads a file, which the
    // window's first frame has no need to wait for.
    m_resumePending = true;
    StartWorker();
    ::SetEvent(m_wakeEvent.get());
    return true;
}

std::vector<QueuedReport> CReportQueue::TakeSpooled()
{
    ReportSpool spool = TakeReportSpool(ReportSpoolPath());
    m_spoolDropped += spool.dropped;
    std::vector<QueuedReport> taken;
    for (QueuedReport& report : spool.records) {
        if (!report.record)
            continue;
        if (report.queuedAt == 0)
            report.queuedAt = KTime().Seconds();
        taken.push_back(std::move(report));
    }
    return taken;
}

void CReportQueue::SetIdOverrides(int first, int second)
{
    m_firstIdOverride = first;
    m_secondIdOverride = second;
}

bool CReportQueue::WorkerRunning() const
{
    DWORD exitCode = 0;
    return m_worker && ::GetExitCodeThread(m_worker.get(), &exitCode) && exitCode == STILL_ACTIVE;
}

bool CReportQueue::Push(std::unique_ptr<CInfocData> record)
{
    if (!m_wakeEvent || !record)
        return false;
    QueuedReport report;
    report.record = std::move(record);
    // The id is drawn by the worker before the first send (ProcessPending):
    // seeding the random generator here would cost the UI thread milliseconds
    // and load the system's crypto providers before the window is up.
    report.queuedAt = KTime().Seconds();
    return Enqueue(std::move(report));
}

bool CReportQueue::Enqueue(QueuedReport report)
{
    if (!m_wakeEvent || !report.record)
        return false;
    {
        BkWin::CBkAutoLock hold(m_lock);
        m_pending.push_back(std::move(report));
    }
    StartWorker();
    ::SetEvent(m_wakeEvent.get());
    return true;
}

void CReportQueue::StartWorker()
{
    if (WorkerRunning())
        return;
    const uintptr_t thread = _beginthreadex(nullptr, 0, &CReportQueue::WorkerMain, this, 0, nullptr);
    // Without a worker the records wait (and the spool stays); Stop keeps them.
    if (thread)
        m_worker.reset(reinterpret_cast<HANDLE>(thread));
}

void CReportQueue::Stop()
{
    if (!m_wakeEvent)
        return;
    ReportSpool unsent;
    bool workerEnded = true;
    if (WorkerRunning()) {
        m_exitDeadline = ::GetTickCount64() + kExitBudgetMs;
        ::SetEvent(m_stopEvent.get());
        workerEnded = ::WaitForSingleObject(m_worker.get(), kExitBudgetMs + kExitGraceMs) == WAIT_OBJECT_0;
    }
    // A worker still running owns what it cut off; the process end stops it.
    if (workerEnded)
        unsent.records.swap(m_cut);
    {
        BkWin::CBkAutoLock hold(m_lock);
        for (QueuedReport& report : m_pending)
            unsent.records.push_back(std::move(report));
        m_pending.clear();
    }
    unsent.dropped = m_spoolDropped.exchange(0);
    AddToReportSpool(ReportSpoolPath(), std::move(unsent));
    if (workerEnded) {
        m_worker.reset();
        m_stopEvent.reset();
        m_wakeEvent.reset();
    } else {
        // Left open for the worker that may still wait on them; Push refuses
        // all the same.
        (void)m_stopEvent.release();
        (void)m_wakeEvent.release();
    }
}

unsigned __stdcall CReportQueue::WorkerMain(void* queue)
{
    static_cast<CReportQueue*>(queue)->Work();
    return 0;
}

void CReportQueue::Work()
{
    const HANDLE events[] = {m_stopEvent.get(), m_wakeEvent.get()};
    for (;;) {
        const DWORD woken = ::WaitForMultipleObjects(2, events, FALSE, INFINITE);
        ProcessPending();
        // Anything but the wake event (the stop event, a failed wait) ends
        // the worker after this last pass.
        if (woken != WAIT_OBJECT_0 + 1)
            return;
    }
}

void CReportQueue::ProcessPending()
{
    std::vector<QueuedReport> batch;
    if (m_resumePending.exchange(false))
        batch = TakeSpooled();
    {
        BkWin::CBkAutoLock hold(m_lock);
        for (QueuedReport& report : m_pending)
            batch.push_back(std::move(report));
        m_pending.clear();
    }
    if (batch.empty())
        return;
    const ReportSettings settings = LoadReportSettings();
    const ReportIdOverrides overrides{m_firstIdOverride, m_secondIdOverride};
    for (QueuedReport& report : batch) {
        // Kept from here on, also when the record is spooled after a cut
        // send, so that a request sent again is recognised as the same one.
        if (report.id.empty())
            report.id = NewReportId();
        if (SendReport(report, settings, overrides, &m_exitDeadline) == SendOutcome::kCut)
            m_cut.push_back(std::move(report));
        report.record.reset();
    }
}

bool Report(int operationType, const wchar_t* functionName)
{
    auto record = std::make_unique<CInfocData>(L"tool_funcuse");
    AddField(*record, L"funcname", functionName ? functionName : L"");
    AddField(*record, L"opertype", std::to_wstring(operationType));
    AddField(*record, L"ver", L"1");
    CReportQueue::Get().Push(std::move(record));
    return true;
}
