// Turning one record into a signed, scrambled request and sending it.
#pragma once

#include "services/report/infocdata.h"
#include "services/report/reportfields.h"
#include "services/report/reportsettings.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Ids that replace the common "eid1" and "eid2" when non-zero.
struct ReportIdOverrides {
    int first = 0;
    int second = 0;
};

// A record on its way to the endpoint, in this run or, through the spool, a
// later one.
struct QueuedReport {
    std::unique_ptr<CInfocData> record;
    // Sent as "X-Request-Id" by every attempt in every run, so that the
    // endpoint can store the record once however often it arrives; empty
    // sends no id.
    std::string id;
    // When the record was queued (seconds since 1970): its "clienttime".
    int64_t queuedAt = 0;
    // The common fields of its first body (the id overrides applied), sent
    // unchanged by every later attempt; nothing before the first.
    std::optional<CommonFields> common;
};

// A fresh request id: 32 lower-case hexadecimal digits of a random 128-bit
// number; empty when no random bytes can be had.
std::string NewReportId();
// What NewReportId makes, and so all that a spooled id may be.
bool IsValidReportId(const std::string& id);

// Whether the text may go into a request header: no control characters (a
// line break would start a header of its own).
bool IsHeaderSafe(const std::string& text);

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
    kDropped,  // three attempts failed, the settings are not valid, or the
               // record cannot be put in a request
    kCut,      // the deadline came first: worth keeping for a later run
};

// Sends the record: collects the common fields (only the first time: they
// stay in `report`), builds, scrambles and signs the body once, then makes up
// to three attempts. Nothing is sent when the settings are not valid or the
// table name holds a control character. `deadline`, when given and non-zero,
// is the GetTickCount64 value by which sending must end; it is read on every
// check, so shutdown can set it while a send runs.
SendOutcome SendReport(QueuedReport& report, const ReportSettings& settings, const ReportIdOverrides& overrides,
                       const std::atomic<unsigned long long>* deadline = nullptr);
