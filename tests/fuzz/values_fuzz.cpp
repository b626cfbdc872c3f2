// The value syntaxes of the XML documents: colours, hex numbers, decimals.
#include "tests/fuzz/fuzz_input.h"
#include "ui/resources/bkvalue.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = NarrowFromBytes(data, size);
    const COLORREF colour = BkWin::BkParseHexColor(text.c_str());
    // A parsed colour has no bits above the blue byte: never "not set".
    if (colour > 0xFFFFFF)
        std::abort();
    (void)BkWin::BkParseHexNumber(text.c_str());
    (void)BkWin::BkParseDecimal(text.c_str());
    return 0;
}
