// Counts of the process's GDI and USER objects and its private memory.
#pragma once

#include <windows.h>

namespace Bench {

struct ObjectCounts {
    long gdi = -1;            // -1: the system does not tell
    long user = -1;
    long long privateKiB = -1;
    // The system reports no private usage; committed memory stands in.
    bool privateFromCommit = false;
};

ObjectCounts CountObjects();

}  // namespace Bench
