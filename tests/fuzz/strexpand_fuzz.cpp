// The "%str" expansion of texts against a small string table.
#include "tests/fuzz/fuzz_input.h"
#include "ui/core/bkstrexpand.h"
#include "ui/resources/bkstring.h"

#include <cstdlib>

namespace BkWin {

// The table: a few ids, one of them expanding to another reference.
const std::wstring* BkString::Get(UINT id)
{
    static const std::wstring one = L"one";
    static const std::wstring nested = L"%str1%";
    static const std::wstring empty;
    switch (id) {
    case 1: return &one;
    case 2: return &nested;
    case 3: return &empty;
    default: return nullptr;
    }
}

}  // namespace BkWin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring text = WideFromBytes(data, size);
    // Every replacement is at most as long as "%str1%", so the result never
    // grows beyond the text.
    if (BkWin::BkExpandStringRefs(text).size() > text.size())
        std::abort();
    return 0;
}
