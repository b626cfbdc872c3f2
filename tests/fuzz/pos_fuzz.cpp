// The `pos` grammar: parsing any text and resolving every item against a span
// from the input never overflows and stays within the value limits.
#include "tests/fuzz/fuzz_input.h"
#include "ui/core/bkpos.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int32_t edges[2] = {0, 0};
    if (size >= sizeof(edges)) {
        std::memcpy(edges, data, sizeof(edges));
        data += sizeof(edges);
        size -= sizeof(edges);
    }
    const std::string text = NarrowFromBytes(data, size);
    const BkWin::BkPosList list = BkWin::BkParsePos(text.c_str());
    if (list.count != 0 && list.count != 2 && list.count != 4)
        std::abort();
    for (int i = 0; i < list.count; ++i) {
        const BkWin::BkPosItem& item = list.items[i];
        if (item.value > BkWin::kBkPosValueLimit * 2 || item.value < -BkWin::kBkPosValueLimit * 2)
            std::abort();
        (void)BkWin::BkResolvePosItem(item, edges[0], edges[1]);
    }
    return 0;
}
