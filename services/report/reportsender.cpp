#include "services/report/reportsender.h"

#include "base/bkstrconv.h"

#include "services/http/httprequest.h"
#include "services/json/bkjson.h"

// The signature needs one digest: libcrypto's MD5 calls, which OpenSSL 3
// marks as superseded by its EVP layer. Through EVP (HMAC, RAND_bytes) every
// algorithm the library's default provider can offer is linked in, over a
// megabyte for an HMAC of a short body; the MD5 calls alone are a few
// kilobytes.
#define OPENSSL_API_COMPAT 10100
#include <openssl/md5.h>
#include <windows.h>
#include <ntsecapi.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kAttempts = 3;
constexpr long kTimeOutSeconds = 100;

// Milliseconds left before the deadline; -1 without one.
long long Remaining(const std::atomic<unsigned long long>* deadline)
{
    // A null pointer and a stored 0 both mean no deadline. The value is loaded once, so the zero
    // test and the subtraction agree even when another thread sets it in between.
    const unsigned long long end = deadline ? deadline->load() : 0;
    if (end == 0)
        return -1;
    const unsigned long long now = ::GetTickCount64();
    // Compared before subtracting because both values are unsigned and a passed deadline would
    // wrap to a huge remainder. With end 5000, now 4200 gives 800 and now 5000 or later gives 0.
    return now >= end ? 0 : static_cast<long long>(end - now);
}

constexpr size_t kIdBytes = 16;

std::string Hex(const unsigned char* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0xf];
    }
    return hex;
}

}  // namespace

std::string NewReportId()
{
    unsigned char bytes[kIdBytes] = {};
    // The system generator (the one behind the C runtime's rand_s): advapi32
    // is loaded anyway, so the UI thread that pushes a record loads no
    // library for it.
    if (!::RtlGenRandom(bytes, static_cast<ULONG>(sizeof(bytes))))
        return std::string();
    return Hex(bytes, sizeof(bytes));
}

bool IsValidReportId(const std::string& id)
{
    return id.size() == 2 * kIdBytes &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsHeaderSafe(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

std::string BuildReportBody(const CommonFields& common, const ReportIdOverrides& overrides, const CInfocData& record)
{
    BkJsonEx::Document doc;
    BkJsonEx::Handle report = doc.First();
    report[L"eid1"].SetString(overrides.first ? std::to_wstring(overrides.first) : common.eid1);
    report[L"eid2"].SetString(overrides.second ? std::to_wstring(overrides.second) : common.eid2);
    report[L"userid"].SetString(common.userid);
    report[L"iid"].SetString(common.iid);
    report[L"productid"].SetString(common.productid);
    report[L"clienttime"].SetString(common.clienttime);
    report[L"installtime"].SetString(common.installtime);
    report[L"osver"].SetString(common.osver);
    // Has to come after the common fields, since the later assignment is the one that stays.
    for (const CInfocData::Field& field : record.Fields())
        report[field.first].SetString(field.second);
    return BkWin::BkWideToUtf8(doc.ToString());
}

std::string ScrambleBody(const std::string& body, unsigned char mask)
{
    std::string scrambled = body;
    // With mask 0x5A the byte 0x7B becomes 0x21, and a second pass turns it back into 0x7B.
    for (char& byte : scrambled)
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ mask);
    return scrambled;
}

// HMAC (RFC 2104) over MD5: MD5((key ^ opad) || MD5((key ^ ipad) || data)),
// the key padded with zeros to the 64-byte block, or first hashed when longer.
std::string SignBody(const std::string& data, const std::string& key)
{
    unsigned char block[MD5_CBLOCK] = {};
    if (key.size() > sizeof(block)) {
        if (!MD5(reinterpret_cast<const unsigned char*>(key.data()), key.size(), block))
            return std::string();
    } else {
        std::memcpy(block, key.data(), key.size());
    }
    unsigned char inner[MD5_CBLOCK];
    unsigned char outer[MD5_CBLOCK];
    for (size_t i = 0; i < sizeof(block); ++i) {
        inner[i] = static_cast<unsigned char>(block[i] ^ 0x36);
        outer[i] = static_cast<unsigned char>(block[i] ^ 0x5c);
    }
    unsigned char digest[MD5_DIGEST_LENGTH] = {};
    MD5_CTX context;
    const bool done = MD5_Init(&context) && MD5_Update(&context, inner, sizeof(inner)) &&
                      MD5_Update(&context, data.data(), data.size()) && MD5_Final(digest, &context) &&
                      MD5_Init(&context) && MD5_Update(&context, outer, sizeof(outer)) &&
                      MD5_Update(&context, digest, sizeof(digest)) && MD5_Final(digest, &context);
    // The key's traces do not stay on the stack.
    ::SecureZeroMemory(block, sizeof(block));
    ::SecureZeroMemory(inner, sizeof(inner));
    ::SecureZeroMemory(outer, sizeof(outer));
    ::SecureZeroMemory(&context, sizeof(context));
    return done ? Hex(digest, sizeof(digest)) : std::string();
}

SendOutcome SendReport(QueuedReport& report, const ReportSettings& settings, const ReportIdOverrides& overrides,
                       const std::atomic<unsigned long long>* deadline)
{
    if (!settings.valid || !report.record)
        return SendOutcome::kDropped;
    const std::string indexCode = BkWin::BkWideToUtf8(report.record->TableName());
    // The table name goes into a header: a line break in it (a spool is a
    // file anyone with the user's rights can write) would add headers.
    if (!IsHeaderSafe(indexCode) || !IsHeaderSafe(report.id))
        return SendOutcome::kDropped;
    if (Remaining(deadline) == 0)
        return SendOutcome::kCut;
    if (!report.common) {
        CommonFields common = CollectCommonFields();
        if (report.queuedAt != 0)
            common.clienttime = ClientTimeText(report.queuedAt);
        if (overrides.first)
            common.eid1 = std::to_wstring(overrides.first);
        if (overrides.second)
            common.eid2 = std::to_wstring(overrides.second);
        report.common = std::move(common);
    }
    // Made once: every attempt sends the same bytes with the same signature.
    const std::string body = ScrambleBody(BuildReportBody(*report.common, {}, *report.record), settings.mask);
    const std::string signature = SignBody(body, settings.key);
    if (signature.empty())
        return SendOutcome::kDropped;

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const long long remaining = Remaining(deadline);
        if (remaining == 0)
            return SendOutcome::kCut;
        // Within a deadline no attempt may outlast it; rounded up, as
        // libcurl counts whole seconds here.
        const long timeOut = remaining < 0 ? kTimeOutSeconds
                                           : std::min(kTimeOutSeconds, static_cast<long>((remaining + 999) / 1000));
        CHttpRequest request;
        request.mode = CHttpRequest::kModePost;
        request.skipTlsSettings = true;
        request.connectTimeout = timeOut;
        request.totalTimeout = timeOut;
        request.url = settings.url;
        // Nothing reads the answer's body.
        request.responseLimit = 0;
        // A deadline set while this attempt runs ends it within a second.
        if (deadline)
            request.shouldAbort = [deadline] { return Remaining(deadline) == 0; };
        request.rawBody = reinterpret_cast<const unsigned char*>(body.data());
        request.rawBodyLength = static_cast<int>(body.size());
        request.AddHeader("User-Agent: Mozilla/4.0");
        request.AddHeader("Accept: */*");
        request.AddHeader("Content-Type: application/json");
        request.AddHeader("X-FC-Pid:1");
        request.AddHeader("X-FC-IndexCode:" + indexCode);
        request.AddHeader("X-FC-Authorization:" + signature);
        if (!report.id.empty())
            request.AddHeader("X-Request-Id:" + report.id);
        if (request.Perform() == 0)
            return SendOutcome::kSent;
    }
    return Remaining(deadline) == 0 ? SendOutcome::kCut : SendOutcome::kDropped;
}
