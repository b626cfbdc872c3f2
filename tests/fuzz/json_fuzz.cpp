// JSON read and write. Property: whatever parses is written as text that
// parses again and is written the same way (compact and pretty), so the
// writer's output always reads back to the same tree.
#include "services/json/bkjson.h"
#include "tests/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring text = WideFromBytes(data, size);
    BkJsonEx::Document doc;
    if (!doc.Parse(text)) {
        const BkJsonEx::Error& error = doc.GetError();
        if (error.code == BkJsonEx::kErrorNone || error.line < 1 || error.column < 1)
            std::abort();
        return 0;
    }
    const std::wstring written = doc.ToString();
    BkJsonEx::Document again;
    if (!again.Parse(written) || again.ToString() != written)
        std::abort();
    BkJsonEx::Document pretty;
    if (!pretty.Parse(doc.ToPrettyString(2)) || pretty.ToString() != written)
        std::abort();
    return 0;
}
