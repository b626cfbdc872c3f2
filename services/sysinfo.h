// Probes of the running system: which Windows release it is, whether it is
// 64-bit, the combined code that usage reports carry, the WOW64 helpers for
// starting native system tools, and the current time in seconds.
#pragma once

#include <windows.h>

#include <cstdint>

// Windows release class: 1 Windows 95/98, 2 Windows ME, 3 Windows 2000,
// 4 NT 4 or older, 5 XP x64/Server 2003, 6 XP, 7 Vista, 8 Windows 7,
// 9 Server 2008 (R2), 10 Windows 8, 11 Windows 8.1, 12 Windows 10,
// 13 Windows 11; 0 for anything else (servers from 6.2 on, unknown).
// Cached after the first non-zero answer.
int GetOsVersionClass();

// 2 on a 64-bit operating system, otherwise 1. Cached.
int GetOsBits();

// The "osver" code of usage reports: an odd base per release class, plus one
// on 64-bit systems (so 1 for an unknown release on a 64-bit system).
int GetOsCode();

// IsWow64Process when kernel32 has it; false (flag untouched) when it has not.
bool IsWow64(HANDLE process, BOOL* isWow64);
// Switch the calling thread's file-system redirection off and back on; false
// when the system has no WOW64 layer.
bool DisableFsRedirection(PVOID* oldValue);
bool RevertFsRedirection(PVOID oldValue);

// The current time as seconds since 1970-01-01 00:00 UTC. A clock outside the
// range 1970 to 3000 gives 2000-01-01 00:00 local time instead.
class KTime {
public:
    KTime();
    // Takes a candidate time instead of the clock (the same range check).
    explicit KTime(int64_t secondsSince1970);
    virtual ~KTime() = default;

    [[nodiscard]] int64_t Seconds() const { return m_seconds; }

    // Local standard time (no daylight saving) to seconds since 1970; each
    // field out of range is replaced by its default (year 2000, January,
    // day 1, 0 for the clock fields).
    static int64_t LocalToSeconds(int year, int month, int day, int hour, int minute, int second);

private:
    int64_t m_seconds = 0;
};

// The pieces of the probes above, exposed so that each rule can be checked
// against version records of systems this machine is not.
namespace SysInfoDetail {

struct NtVersion {
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;  // low 16 bits only
};

// The real version numbers (the version record may claim 6.2 on newer
// systems): ntdll's RtlGetNtVersionNumbers, else ntoskrnl.exe's file version.
NtVersion ReadNtVersion();
// The file version of ntoskrnl.exe in the system directory (build 0); zeros
// when it cannot be read.
NtVersion ReadKernelFileVersion();

// Classifies a version record. `extended` says whether the record was read
// with the extended layout (only then is the product type known).
// `readNtVersion` is called only for 6.2 and later workstations.
int ClassifyOsVersion(const OSVERSIONINFOEXW& record, bool extended, NtVersion (*readNtVersion)());
// The class of a 6.2-or-later workstation from its real version numbers.
int ClassifyNtVersion(const NtVersion& real);
// 2 for the 64-bit processor architectures (IA64, Alpha64, AMD64), else 1.
int BitsForArchitecture(WORD processorArchitecture);
int OsCodeFor(int versionClass, int bits);

}  // namespace SysInfoDetail
