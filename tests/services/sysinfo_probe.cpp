// Prints what the system probes answer, for sysinfo_versions.sh to compare
// under several Windows versions: "class=N bits=N code=N fallback=N", or with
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
    std::printf("class=%d bits=%d code=%d fallback=%lld\n", GetOsVersionClass(), GetOsBits(), GetOsCode(),
                static_cast<long long>(KTime(-1).Seconds()));
    return 0;
}
