// Turning one record into a signed, scrambled request and sending it.
#pragma once

#include "services/report/infocdata.h"
#include "services/report/reportfields.h"
#include "services/report/reportsettings.h"

#include <atomic>
#include <string>

// Ids that replace the common "eid1" and "eid2" when non-zero.
struct ReportIdOverrides {
    int first = 0;
    int second = 0;
};

// The plain request body: a one-element JSON array whose object holds the
// common fields and then the record's fields (which win over common ones), all
// as strings, written compactly in key order and encoded as UTF-8.
std::string BuildReportBody(const CommonFields& common, const ReportIdOverrides& overrides, const CInfocData& record);

// Every byte combined with the mask by exclusive or (its own inverse).
std::string ScrambleBody(const std::string& body, unsigned char mask);

// HMAC-MD5 of the data with the key, as 32 lower-case hexadecimal digits.
std::string SignBody(const std::string& data, const std::string& key);

enum class SendOutcome {
    kSent,     // an attempt was answered with status 200
    kDropped,  // three attempts failed, or the settings are not valid
    kCut,      // the deadline came first: worth keeping for a later run
};

// Sends the record: collects the common fields, builds, scrambles and signs
// the body once, then makes up to three attempts. Nothing is sent when the
// settings are not valid. `deadline`, when given and non-zero, is the
// GetTickCount64 value by which sending must end; it is read on every check,
// so shutdown can set it while a send runs.
SendOutcome SendReport(const CInfocData& record, const ReportSettings& settings, const ReportIdOverrides& overrides,
                       const std::atomic<unsigned long long>* deadline = nullptr);
