// Reports that could not be sent before the program ended, kept for the next
// start in a small file of the user's local application data
// ("viru\reports.spool"). Only the records are kept (table name, fields, the
// request id, the time they were queued and the common fields of their first
// body), never the endpoint or the key: the next start signs them with its own
// settings. The file is UTF-8 JSON:
//     {"dropped":0,"format":"viru-report-spool","records":[{"common":{"clienttime":"..",...},
//      "fields":[["k","v"],...],"id":"<32 hex digits>","queued":1700000000,"table":"t"}],"version":2}
// ("common" only for a record that was sent at least once). Version 1 files,
// whose records have only "fields" and "table", are still read. A file that
// is too big, does not parse or is not of this format is ignored and removed.
// The spool is never followed through a link: a link to a file in its place
// (a symbolic link or other reparse point) is removed, never what it points
// to; a directory, or a link to one, is left as it is.
#pragma once

#include "services/report/reportsender.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The spool's size limit in bytes, and how many records it holds at most.
constexpr size_t kReportSpoolMaxBytes = 64 * 1024;
constexpr size_t kReportSpoolMaxRecords = 64;

struct ReportSpool {
    // Oldest first.
    std::vector<QueuedReport> records;
    // How many records were dropped, oldest first, to keep the file within
    // its bounds, summed over every write since the count was last taken.
    uint64_t dropped = 0;
};

// "<local application data>\viru\reports.spool"; empty when the folder is
// unknown.
std::wstring ReportSpoolPath();

// Adds the records after those the file already holds (and the count to its
// count), keeping the newest kReportSpoolMaxRecords that fit
// kReportSpoolMaxBytes; the file is replaced whole. A file that is locked by
// another process or is a directory takes nothing, and says so in one
// debugger-output line, as does a write that drops records. Nothing is
// written without records. False when the records could not be written.
bool AddToReportSpool(const std::wstring& path, ReportSpool spool);

// Reads the file and removes it, in one exclusive open, so two starts never
// both take the same records. Nothing when there is no file; no records when
// the file was not a spool of ours.
ReportSpool TakeReportSpool(const std::wstring& path);

namespace ReportSpoolDetail {

// The newest records that fit the bounds (the count grows by what is left
// out), as the file's text.
std::string Format(ReportSpool& spool);
// Nothing when the text is not a spool of this format and version.
std::optional<ReportSpool> Parse(const std::string& text);

}  // namespace ReportSpoolDetail
