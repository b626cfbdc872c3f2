// Reports that could not be sent before the program ended, kept for the next
// start in a small file of the user's local application data
// ("viru\reports.spool"). Only the records are kept (table name and fields),
// never the endpoint or the key: the next start signs them with its own
// settings. The file is UTF-8 JSON:
//     {"format":"viru-report-spool","records":[{"fields":[["k","v"],...],"table":"t"}],"version":1}
// A file that is too big, does not parse or is not of this format and version
// is ignored and removed.
#pragma once

#include "services/report/infocdata.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using ReportRecords = std::vector<std::unique_ptr<CInfocData>>;

// The spool's size limit in bytes, and how many records it holds at most.
constexpr size_t kReportSpoolMaxBytes = 64 * 1024;
constexpr size_t kReportSpoolMaxRecords = 64;

// "<local application data>\viru\reports.spool"; empty when the folder is
// unknown.
std::wstring ReportSpoolPath();

// Writes the records (the first kReportSpoolMaxRecords of them, as long as
// they fit kReportSpoolMaxBytes) to the file, replacing it whole. With no
// records the file is removed. False when nothing could be written.
bool WriteReportSpool(const std::wstring& path, const ReportRecords& records);

// Reads the file and removes it, in one exclusive open, so two starts never
// both take the same records. Nothing when there is no file; an empty list
// when the file was not a spool of ours.
ReportRecords TakeReportSpool(const std::wstring& path);

namespace ReportSpoolDetail {

std::string Format(const ReportRecords& records);
// Nothing when the text is not a spool of this format and version.
std::optional<ReportRecords> Parse(const std::string& text);

}  // namespace ReportSpoolDetail
