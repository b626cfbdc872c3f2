// System probes. Entry points that older systems lack are looked up at run
// time, once each, so the program still starts where they are missing.
#include "services/sysinfo.h"

#include <atomic>
#include <ctime>
#include <vector>

namespace {

using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
using Wow64DisableFn = BOOL(WINAPI*)(PVOID*);
using Wow64RevertFn = BOOL(WINAPI*)(PVOID);
using GetNativeSystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
using RtlGetNtVersionNumbersFn = void(WINAPI*)(DWORD*, DWORD*, DWORD*);

// GetProcAddress hands back a generic FARPROC; the cast to the real signature
// goes through void* to keep the compiler's function-cast warning quiet.
template <typename Fn>
Fn LookUp(const wchar_t* module, const char* name)
{
    // GetModuleHandleW neither loads the module nor adds a reference, so there is nothing to free
    // here. It finds a module only if the process already has it loaded, which holds for kernel32
    // and ntdll.
    HMODULE handle = ::GetModuleHandleW(module);
    if (!handle)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(handle, name)));
}

template <typename Fn>
Fn Kernel32(const char* name)
{
    return LookUp<Fn>(L"kernel32.dll", name);
}

// The probes run on the UI thread and on the report worker; computing a value
// twice gives the same answer, so a relaxed atomic is all the caches need.
std::atomic<int> g_versionClass{0};
// In both caches 0 means "not known yet". GetOsBits stores only 1 or 2, so its first completed
// call settles the value.
std::atomic<int> g_bits{0};

// The C runtime's 64-bit time functions end at 32535244799 (3001-01-01
// 07:59:59 UTC); later clocks, and that second itself, count as broken.
constexpr int64_t kLastValidSecond = 32535244799 - 1;

}  // namespace

namespace SysInfoDetail {

NtVersion ReadKernelFileVersion()
{
    NtVersion version;
    wchar_t path[MAX_PATH] = {};
    UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
    // The 14 covers the 13 characters of "\ntoskrnl.exe" and the terminator, so the append cannot
    // overrun the buffer. If the buffer had been too small, GetSystemDirectoryW would have
    // returned the size it needs, and this test rejects that as well.
    if (length == 0 || length + 14 >= MAX_PATH)
        return version;
    ::lstrcatW(path, L"\\ntoskrnl.exe");

    DWORD unused = 0;
    DWORD size = ::GetFileVersionInfoSizeW(path, &unused);
    if (size == 0)
        return version;
    std::vector<BYTE> data(size);
    if (!::GetFileVersionInfoW(path, 0, size, data.data()))
        return version;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    // The block returned for "\" lies inside data: it is not freed on its own and is valid only as
    // long as the vector lives.
    if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || !info ||
        infoSize < sizeof(VS_FIXEDFILEINFO))
        return version;
    // The high word holds the major number and the low word the minor, so 0x000A0000 reads as
    // 10.0. The build is not read and stays 0.
    version.major = HIWORD(info->dwFileVersionMS);
    version.minor = LOWORD(info->dwFileVersionMS);
    return version;
}

NtVersion ReadNtVersion()
{
    const auto entry = LookUp<RtlGetNtVersionNumbersFn>(L"ntdll.dll", "RtlGetNtVersionNumbers");
    // Without the ntdll entry the kernel's file version stands in. If that fails too, the zeros it
    // returns end up as class 10 in ClassifyNtVersion.
    if (!entry)
        return ReadKernelFileVersion();
    NtVersion version;
    DWORD build = 0;
    entry(&version.major, &version.minor, &build);
    // The top bits of the build carry checked/free-build flags.
    version.build = build & 0xFFFF;
    return version;
}

int ClassifyNtVersion(const NtVersion& real)
{
    if (real.major == 6 && real.minor == 3)
        return 11;
    if (real.major == 6 && real.minor == 4)
        return 12;
    // The two releases that share 10.0 differ only by build: 19045 gives 12 and 22000 gives 13.
    if (real.major == 10 && real.minor == 0)
        return real.build > 21995 ? 13 : 12;
    // Besides 6.2 this takes in whatever matched nothing above, including the all-zero version of
    // a failed read.
    return 10;
}

// Sorts by platform first, then by major and minor. The record's own numbers decide everything up
// to 6.1; from 6.2 on they only show that the system is at least that new, and a workstation's
// class comes from readNtVersion.
int ClassifyOsVersion(const OSVERSIONINFOEXW& record, bool extended, NtVersion (*readNtVersion)())
{
    const DWORD major = record.dwMajorVersion;
    const DWORD minor = record.dwMinorVersion;
    switch (record.dwPlatformId) {
    // The high word is major * 256 + minor. Windows 98 is 4.10, or 0x040A, and gives 1; Windows ME
    // is 4.90, or 0x045A, and gives 2.
    case VER_PLATFORM_WIN32_WINDOWS:
        // The 9x family keeps major and minor in the high word of the build.
        return HIWORD(record.dwBuildNumber) < 0x045A ? 1 : 2;
    case VER_PLATFORM_WIN32_NT:
        break;
    default:
        return 0;
    }

    if (major <= 4)
        return 4;
    if (major == 5) {
        switch (minor) {
        case 0: return 3;
        case 1: return 6;
        case 2: return 5;
        default: return 0;
        }
    }
    // A record read with the short layout has no product type, so it is handled like a server: 6.0
    // and 6.1 give 9, later versions give 0.
    const bool workstation = extended && record.wProductType == VER_NT_WORKSTATION;
    if (major == 6 && minor <= 1) {
        if (!workstation)
            return 9;
        return minor == 0 ? 7 : 8;
    }
    if (!workstation)
        return 0;
    // A null readNtVersion is allowed and counts as version 0.0, which gives class 10.
    return ClassifyNtVersion(readNtVersion ? readNtVersion() : NtVersion{});
}

int BitsForArchitecture(WORD processorArchitecture)
{
    switch (processorArchitecture) {
    case PROCESSOR_ARCHITECTURE_IA64:
    case PROCESSOR_ARCHITECTURE_ALPHA64:
    case PROCESSOR_ARCHITECTURE_AMD64:
        return 2;
    default:
        return 1;
    }
}

// Class 8 has base 5, so it gives 5 on 32-bit and 6 on 64-bit. Classes without a case, 1 to 5 and
// 0, share base 0 and give 0 or 1. A bits value other than 1 or 2 gives 0 whatever the class.
int OsCodeFor(int versionClass, int bits)
{
    int base = 0;
    switch (versionClass) {
    case 6: base = 1; break;
    case 7: base = 3; break;
    case 8: base = 5; break;
    case 9: base = 7; break;
    case 10: base = 9; break;
    case 11: base = 11; break;
    case 12: base = 13; break;
    case 13: base = 15; break;
    default: break;
    }
    if (bits == 1)
        return base;
    if (bits == 2)
        return base + 1;
    return 0;
}

}  // namespace SysInfoDetail

int GetOsVersionClass()
{
    const int cached = g_versionClass.load(std::memory_order_relaxed);
    if (cached != 0)
        return cached;

    OSVERSIONINFOEXW record = {};
    // GetVersionExW tells the two record layouts apart by this size, so it must be set before each
    // call.
    record.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
    bool extended = true;
    if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&record))) {
        // A system that does not know the extended layout refuses its size. The record is cleared
        // and asked for again in the short layout, and extended tells the classifier not to rely
        // on the product type.
        record = {};
        record.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
        extended = false;
        if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&record)))
            return 0;
    }
    const int versionClass = SysInfoDetail::ClassifyOsVersion(record, extended, &SysInfoDetail::ReadNtVersion);
    // An unknown answer is asked again next time rather than remembered.
    if (versionClass != 0)
        g_versionClass.store(versionClass, std::memory_order_relaxed);
    return versionClass;
}

int GetOsBits()
{
    const int cached = g_bits.load(std::memory_order_relaxed);
    if (cached != 0)
        return cached;
    int bits = 1;
    // GetNativeSystemInfo reports the real processor even to a 32-bit process under WOW64, where
    // GetSystemInfo would describe the emulated one. A system without this entry is taken as
    // 32-bit.
    static const auto entry = Kernel32<GetNativeSystemInfoFn>("GetNativeSystemInfo");
    if (entry) {
        SYSTEM_INFO info = {};
        entry(&info);
        bits = SysInfoDetail::BitsForArchitecture(info.wProcessorArchitecture);
    }
    g_bits.store(bits, std::memory_order_relaxed);
    return bits;
}

int GetOsCode()
{
    return SysInfoDetail::OsCodeFor(GetOsVersionClass(), GetOsBits());
}

bool IsWow64(HANDLE process, BOOL* isWow64)
{
    // The static is initialised once, even with several threads calling. A null result is kept
    // too, so a missing entry is not looked up again.
    static const auto entry = Kernel32<IsWow64ProcessFn>("IsWow64Process");
    if (!entry)
        return false;
    return entry(process, isWow64) != FALSE;
}

// The value written to oldValue has to go to RevertFsRedirection on the same thread, since
// redirection is a per-thread setting. After a false result there is nothing to revert.
bool DisableFsRedirection(PVOID* oldValue)
{
    static const auto entry = Kernel32<Wow64DisableFn>("Wow64DisableWow64FsRedirection");
    if (!entry)
        return false;
    return entry(oldValue) != FALSE;
}

bool RevertFsRedirection(PVOID oldValue)
{
    static const auto entry = Kernel32<Wow64RevertFn>("Wow64RevertWow64FsRedirection");
    if (!entry)
        return false;
    return entry(oldValue) != FALSE;
}

// The clock goes through the same range check as a given time, so the -1 that _time64 returns on
// failure becomes the fallback date.
KTime::KTime() : KTime(static_cast<int64_t>(_time64(nullptr))) {}

KTime::KTime(int64_t secondsSince1970)
{
    if (secondsSince1970 >= 0 && secondsSince1970 <= kLastValidSecond)
        m_seconds = secondsSince1970;
    else
        m_seconds = LocalToSeconds(2000, 1, 1, 0, 0, 0);
}

// Each field is checked on its own, not the date as a whole. _mktime64 carries a surplus day over,
// so 31 February 2001 becomes 3 March. It returns -1 for times before 1970.
int64_t KTime::LocalToSeconds(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 1900 || year > 2999)
        year = 2000;
    if (month < 1 || month > 12)
        month = 1;
    if (day < 1 || day > 31)
        day = 1;
    if (hour < 0 || hour > 23)
        hour = 0;
    if (minute < 0 || minute >= 60)
        minute = 0;
    if (second < 0 || second >= 60)
        second = 0;

    struct tm local = {};
    // struct tm counts years from 1900 and months from 0, so January 2000 is stored as 100 and 0.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Zero makes _mktime64 read the fields as standard time even in summer: noon on 1 July in a
    // UTC+1 zone becomes 11:00 UTC. A negative value would let the runtime decide about daylight
    // saving.
    local.tm_isdst = 0;
    return static_cast<int64_t>(_mktime64(&local));
}
