// A replacement source for resources of given ids, consulted before the
// program's module. The product sets none; a previewer sets one to show
// artwork from files in place of the embedded images.
#pragma once

#include <windows.h>

#include "ui/resources/bkres.h"

namespace BkWin {

class IBkResOverride {
public:
    virtual ~IBkResOverride() = default;
    // True when this source holds (id, type); `buffer` then receives the bytes.
    virtual bool LoadData(WORD id, const char* type, BkResBuffer& buffer) = 0;
    // True when LoadData would answer for (id, type).
    virtual bool Holds(WORD id, const char* type) = 0;
};

// The source that BkResLoadData asks first; null (the default) for none. The
// caller keeps ownership and clears it before the source goes away. Images
// already pooled stay until the pools are reset (BkResetImagePools).
void BkResSetOverride(IBkResOverride* source) noexcept;
[[nodiscard]] IBkResOverride* BkResGetOverride() noexcept;

}  // namespace BkWin
