// The checks of the report settings: any text is accepted or refused, and
// what is accepted has the promised form.
#include "services/report/reportsettings.h"
#include "tests/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ReportSettingsDetail;
    const std::wstring text = WideFromBytes(data, size);
    unsigned char mask = 0;
    if (ParseMask(text, mask) && text.empty())
        std::abort();
    if (IsValidKey(text) && text.size() != 32)
        std::abort();
    if (IsValidUrl(text) && text.find(L' ') != std::wstring::npos)
        std::abort();
    return 0;
}
