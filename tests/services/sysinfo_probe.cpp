// Prints what the system probes answer, for sysinfo_versions.sh to compare
// under several Windows versions: "class=N bits=N code=N fallback=N wow64=N"
// (wow64: 1 for a 32-bit process on a 64-bit system), or with
// --kernel the file version of the system's kernel image: "kernel=M.N".
#include "services/sysinfo.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--kernel") == 0) {
        const SysInfoDetail::NtVersion version = SysInfoDetail::ReadKernelFileVersion();
        std::printf("kernel=%lu.%lu.%lu\n", version.major, version.minor, version.build);
        return 0;
    }
    BOOL wow64 = FALSE;
    IsWow64(GetCurrentProcess(), &wow64);
    std::printf("class=%d bits=%d code=%d fallback=%lld wow64=%d\n", GetOsVersionClass(), GetOsBits(), GetOsCode(),
                static_cast<long long>(KTime(-1).Seconds()), wow64 ? 1 : 0);
    return 0;
}
