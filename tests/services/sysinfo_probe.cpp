// Prints what the system probes answer, for sysinfo_versions.sh to compare
// under several Windows versions: "class=N bits=N code=N fallback=N".
#include "services/sysinfo.h"

#include <cstdio>

int main()
{
    std::printf("class=%d bits=%d code=%d fallback=%lld\n", GetOsVersionClass(), GetOsBits(), GetOsCode(),
                static_cast<long long>(KTime(-1).Seconds()));
    return 0;
}
