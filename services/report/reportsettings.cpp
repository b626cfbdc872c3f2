/*
 * Loads the endpoint, the mask and the signing key from an ini file and accepts them only as a
 * set. LoadReportSettings reads the three values as wide text, runs each through its own check and
 * sets valid once all have passed. The buffer each value is read through, the wide key and the key
 * in the result are overwritten when they are done with.
 */
#include "services/report/reportsettings.h"

#include "services/report/reportfields.h"
#include "services/report/reportsender.h"

#include "base/bkpath.h"
#include "base/bkstrconv.h"

#include <windows.h>

#include <cwctype>
#include <optional>

namespace {

constexpr size_t kKeyLength = 32;

std::optional<std::wstring> ReadValue(const std::wstring& path, const wchar_t* name)
{
    wchar_t buffer[2048];
    return ReportSettingsDetail::ReadValue(path, name, buffer, ARRAYSIZE(buffer));
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const size_t length = wcslen(prefix);
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

}  // namespace

namespace ReportSettingsDetail {

std::optional<std::wstring> ReadValue(const std::wstring& path, const wchar_t* name, wchar_t* buffer, size_t count)
{
    // A single character leaves no room for a value, and with a count of 0 the later count - 1
    // would wrap around.
    if (count < 2)
        return std::nullopt;
    buffer[0] = L'\0';
    // A missing name or section yields the empty default, so the caller gets an empty string and
    // leaves its refusal to the checks.
    const DWORD length =
        ::GetPrivateProfileStringW(L"report", name, L"", buffer, static_cast<DWORD>(count), path.c_str());
    // A value that fills the buffer has been cut, and a cut value can still
    // pass its check (a URL cut to another URL, a mask of many leading zeros
    // cut to 0): it does not count at all.
    std::optional<std::wstring> value;
    // With 2048 characters the longest accepted value has 2046, because a return of 2047 is also
    // what a cut value gives.
    if (length < count - 1)
        value.emplace(buffer, length);
    // Stack memory is reused, not freed: nothing else would ever clear it.
    ::SecureZeroMemory(buffer, count * sizeof(wchar_t));
    return value;
}

bool ParseMask(const std::wstring& text, unsigned char& mask)
{
    unsigned value = 0;
    size_t start = 0;
    unsigned base = 10;
    if (StartsWithNoCase(text, L"0x")) {
        start = 2;
        base = 16;
    }
    // Refuses an empty value and a bare "0x".
    if (text.size() <= start)
        return false;
    for (size_t i = start; i < text.size(); ++i) {
        const wchar_t c = text[i];
        unsigned digit = 0;
        if (c >= L'0' && c <= L'9')
            digit = static_cast<unsigned>(c - L'0');
        else if (base == 16 && c >= L'a' && c <= L'f')
            digit = static_cast<unsigned>(c - L'a' + 10);
        else if (base == 16 && c >= L'A' && c <= L'F')
            digit = static_cast<unsigned>(c - L'A' + 10);
        else
            return false;
        value = value * base + digit;
        // Tested after each digit, so the number cannot overflow however long the text is: "300"
        // goes 3, 30, 300 and stops there. Leading zeros are allowed.
        if (value > 255)
            return false;
    }
    mask = static_cast<unsigned char>(value);
    return true;
}

bool IsValidKey(const std::wstring& text)
{
    if (text.size() != kKeyLength)
        return false;
    for (wchar_t c : text) {
        // Leaves only ASCII, so the 32 characters are still 32 bytes after the conversion to
        // UTF-8.
        if (c <= L' ' || c > L'~')
            return false;
    }
    return true;
}

bool IsValidUrl(const std::wstring& text)
{
    size_t hostStart = 0;
    if (StartsWithNoCase(text, L"http://"))
        hostStart = 7;
    else if (StartsWithNoCase(text, L"https://"))
        hostStart = 8;
    else
        return false;
    if (text.size() <= hostStart || text[hostStart] == L'/')
        return false;
    for (wchar_t c : text) {
        if (c <= L' ' || c == 0x7f)
            return false;
    }
    return true;
}

}  // namespace ReportSettingsDetail

ReportSettings::~ReportSettings()
{
    // SecureZeroMemory is not optimised away, as a plain memset before the memory is freed could
    // be.
    if (!key.empty())
        ::SecureZeroMemory(&key[0], key.size());
}

ReportSettings LoadReportSettings(const std::wstring& path)
{
    using namespace ReportSettingsDetail;
    ReportSettings settings;
    if (!BkWin::BkIsExistingFile(path))
        return settings;
    const std::optional<std::wstring> url = ReadValue(path, L"url");
    const std::optional<std::wstring> mask = ReadValue(path, L"mask");
    std::optional<std::wstring> key = ReadValue(path, L"key");
    // Evaluated left to right, so nothing missing is dereferenced. A good mask followed by a bad
    // key leaves mask filled in, which is why callers must go by valid alone.
    if (url && mask && key && IsValidUrl(*url) && ParseMask(*mask, settings.mask) && IsValidKey(*key)) {
        settings.url = BkWin::BkWideToUtf8(*url);
        settings.key = BkWin::BkWideToUtf8(*key);
        settings.valid = true;
    }
    // Runs for a refused key as well, and is the reason key is not const like the other two.
    if (key && !key->empty())
        ::SecureZeroMemory(&(*key)[0], key->size() * sizeof(wchar_t));
    return settings;
}

ReportSettings LoadReportSettings()
{
    return LoadReportSettings(BkWin::BkGetProgramDir() + L"\\data\\report.ini");
}
