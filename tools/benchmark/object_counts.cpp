#include "tools/benchmark/object_counts.h"

#include <psapi.h>
#include <winternl.h>

#include <cstdint>

namespace Bench {
namespace {

// One entry of the process-shared GDI handle table that the system maps into
// every process (the layout 64-bit Windows and Wine share).
struct GdiHandleEntry {
    uint64_t kernelObject;
    uint16_t processId;
    uint16_t count;
    uint16_t upper;
    uint16_t type;
    uint64_t userObject;
};
constexpr size_t kGdiHandleCount = 0x10000;
// Offset of GdiSharedHandleTable in the 64-bit process environment block.
constexpr size_t kPebGdiTableOffset = 0xF8;

const GdiHandleEntry* GdiHandleTable()
{
    PROCESS_BASIC_INFORMATION info = {};
    if (::NtQueryInformationProcess(::GetCurrentProcess(), ProcessBasicInformation, &info, sizeof(info),
                                    nullptr) != 0 ||
        !info.PebBaseAddress)
        return nullptr;
    const auto* peb = reinterpret_cast<const BYTE*>(info.PebBaseAddress);
    return *reinterpret_cast<const GdiHandleEntry* const*>(peb + kPebGdiTableOffset);
}

// Live entries owned by this process or by nobody recorded (stock objects;
// Wine keeps a table per process and records no owner).
long CountGdiTableEntries()
{
    const GdiHandleEntry* table = GdiHandleTable();
    if (!table)
        return -1;
    const auto pid = static_cast<uint16_t>(::GetCurrentProcessId());
    long live = 0;
    for (size_t i = 0; i < kGdiHandleCount; ++i) {
        if ((table[i].type & 0x7F) != 0 && (table[i].processId == pid || table[i].processId == 0))
            ++live;
    }
    return live;
}

long GdiCountFromTable()
{
    // Trust the table only when it sees objects made on purpose.
    const long before = CountGdiTableEntries();
    if (before < 0)
        return -1;
    HBRUSH probes[8];
    for (HBRUSH& probe : probes)
        probe = ::CreateSolidBrush(RGB(1, 2, 3));
    const long during = CountGdiTableEntries();
    for (HBRUSH probe : probes)
        ::DeleteObject(probe);
    return during - before == 8 ? before : -1;
}

}  // namespace

ObjectCounts CountObjects()
{
    ObjectCounts counts;
    const DWORD gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    counts.gdi = gdi ? static_cast<long>(gdi) : GdiCountFromTable();
    counts.user = user ? static_cast<long>(user) : -1;
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    if (::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                               sizeof(memory))) {
        counts.privateFromCommit = memory.PrivateUsage == 0;
        const SIZE_T privateBytes = counts.privateFromCommit ? memory.PagefileUsage : memory.PrivateUsage;
        if (privateBytes)
            counts.privateKiB = static_cast<long long>(privateBytes / 1024);
    }
    return counts;
}

}  // namespace Bench
