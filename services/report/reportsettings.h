// Where usage reports go and how they are protected: section "report" of the
// settings file "data\report.ini" in the program directory, with the keys
// "url" (the full endpoint URL), "mask" (the scrambling byte, 0..255 in
// decimal or with a 0x prefix) and "key" (the 32-character signing key).
// There is no built-in endpoint or key: without a complete, well-formed file
// nothing is sent.
#pragma once

#include <optional>
#include <string>

struct ReportSettings {
    std::string url;  // UTF-8
    unsigned char mask = 0;
    std::string key;  // exactly 32 printable ASCII characters
    bool valid = false;

    ReportSettings() = default;
    ReportSettings(const ReportSettings&) = default;
    ReportSettings& operator=(const ReportSettings&) = default;
    // The key does not linger in freed memory.
    ~ReportSettings();
};

// Reads and checks the settings file at `path`; `valid` is false when the
// file is missing or any of the three values is missing or malformed.
ReportSettings LoadReportSettings(const std::wstring& path);
// The settings file of this program.
ReportSettings LoadReportSettings();

namespace ReportSettingsDetail {

// Reads one value of section "report" of the file through `buffer` (`count`
// characters), which holds nothing of it afterwards: the key passes through.
// Nothing when the value does not fit the buffer with room to spare.
std::optional<std::wstring> ReadValue(const std::wstring& path, const wchar_t* name, wchar_t* buffer, size_t count);

// The checks behind LoadReportSettings, one per value.
bool ParseMask(const std::wstring& text, unsigned char& mask);
bool IsValidKey(const std::wstring& text);
bool IsValidUrl(const std::wstring& text);

}  // namespace ReportSettingsDetail
