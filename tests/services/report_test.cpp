// The pieces of a usage report in process: the request body, scrambling, the
// signature and the checks of the settings file. report_queue_test.py sends
// real reports to the real collector.
#include "services/report/reportqueue.h"
#include "services/report/reportsender.h"
#include "services/report/reportsettings.h"
#include "services/report/reportspool.h"
#include "base/bkhandle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/debugoutput.h"

namespace {

// Sets three fields to fixed values; the rest keep their defaults, which is where installtime "0"
// and productid "2" in the expected body come from.
CommonFields FixedCommonFields()
{
    CommonFields common;
    common.userid = L"u1";
    common.clienttime = L"-5";
    common.osver = L"14";
    return common;
}

TEST(ReportBody, IsAOneElementArrayOfStringsInKeyOrder)
{
    CInfocData record(L"tool_funcuse");
    AddField(record, L"funcname", L"\u78c1\u76d8\u6e05\u7406");
    AddField(record, L"opertype", L"2");
    AddField(record, L"ver", L"1");
    // The comparison is exact, so it pins the sorted keys, the quoting of numbers as strings and
    // the lack of whitespace. The Chinese text stays raw UTF-8, and the table name does not appear
    // in the body.
    EXPECT_EQ(BuildReportBody(FixedCommonFields(), {}, record),
              u8"[{\"clienttime\":\"-5\",\"eid1\":\"200\",\"eid2\":\"1\",\"funcname\":\"\u78c1\u76d8\u6e05\u7406\","
              u8"\"iid\":\"200\",\"installtime\":\"0\",\"opertype\":\"2\",\"osver\":\"14\",\"productid\":\"2\","
              u8"\"userid\":\"u1\",\"ver\":\"1\"}]");
}

TEST(ReportBody, RecordFieldsAndIdOverridesReplaceCommonFields)
{
    CInfocData record(L"t");
    AddField(record, L"userid", L"mine");
    AddField(record, L"note", L"caf\u00e9/1");
    // An override of 5 replaces eid1, while 0 means "no override", so eid2 keeps its common value
    // 1.
    const std::string body = BuildReportBody(FixedCommonFields(), ReportIdOverrides{5, 0}, record);
    EXPECT_NE(body.find("\"userid\":\"mine\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"eid1\":\"5\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"eid2\":\"1\""), std::string::npos) << body;
    // Latin-1 letters travel as escapes, the solidus is escaped too.
    EXPECT_NE(body.find("\"note\":\"caf\\u00e9\\/1\""), std::string::npos) << body;
}

TEST(ReportBody, ScramblingIsAByteWiseExclusiveOr)
{
    // The two bytes above 0x7F check that the operation works on raw bytes and not on characters.
    const std::string plain = "[{\"a\":\"\xc3\xa9\"}]";
    const std::string scrambled = ScrambleBody(plain, 0x5A);
    ASSERT_EQ(scrambled.size(), plain.size());
    // Both sides are cast to unsigned char, since a signed char would be sign-extended before the
    // exclusive or. With the mask 0x5A, byte 0xC3 becomes 0x99. The size assertion above keeps the
    // index in range.
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(scrambled[i]), static_cast<unsigned char>(plain[i]) ^ 0x5A);
    // Applying the same mask twice restores the text, so one function serves both directions; mask
    // 0 changes nothing.
    EXPECT_EQ(ScrambleBody(scrambled, 0x5A), plain);
    EXPECT_EQ(ScrambleBody(plain, 0), plain);
}

struct SignatureCase {
    std::string key;
    std::string data;
    const char* signature;
};

TEST(ReportBody, SignatureIsLowerCaseHexHmacMd5)
{
    std::string counting;
    for (char byte = 1; byte <= 25; ++byte)
        counting += byte;
    const std::string withZero("a\0b", 3);
    // RFC 2202's HMAC-MD5 vectors (keys shorter than, and longer than, the
    // 64-byte block), then empty input and keys at the block's edge, as
    // Python's hmac computes them.
    const SignatureCase cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {counting, std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},
        {std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "6f630fad67cda0ee1fb1f562db3aa53e"},
        {"", "", "74e6f7298a9c2d168935f58c001bad88"},
        {std::string(32, 'k'), withZero, "cce6aed1fddf767849f6b49e3a2085a1"},
        {std::string(64, 'k'), withZero, "62d55b967c7d315e11f3e9346b58cec5"},
        {std::string(65, 'k'), withZero, "36ce99e14a37928f431d35c9da5a5013"},
    };
    for (const SignatureCase& c : cases)
        EXPECT_EQ(SignBody(c.data, c.key), c.signature) << testing::PrintToString(c.data);
    EXPECT_NE(SignBody(withZero, std::string(32, 'k')), SignBody("a", std::string(32, 'k')));
}

// One row of the mask table. The mask is compared only when valid is true, so the 0 in refused
// rows is a filler.
struct MaskCase {
    const wchar_t* text;
    bool valid;
    int mask;
};

TEST(ReportSettings, MaskIsOneByteInDecimalOrHex)
{
    // The rows cover both edges: 255 and 0xff pass while 256 and 0x100 fail. Hex digits need the
    // 0x prefix, so "5A" is refused, and the 11-digit number checks that a value beyond 32 bits is
    // not wrapped into range.
    const MaskCase cases[] = {
        {L"0", true, 0},       {L"90", true, 90},     {L"255", true, 255},    {L"0x5A", true, 0x5A},
        {L"0X5a", true, 0x5A}, {L"0xff", true, 255},  {L"0x0", true, 0},      {L"256", false, 0},
        {L"0x100", false, 0},  {L"-1", false, 0},     {L"", false, 0},        {L"0x", false, 0},
        {L"5A", false, 0},     {L"1 2", false, 0},    {L"0x5G", false, 0},    {L"99999999999", false, 0},
    };
    for (const MaskCase& c : cases) {
        unsigned char mask = 0;
        EXPECT_EQ(ReportSettingsDetail::ParseMask(c.text, mask), c.valid) << testing::PrintToString(std::wstring(c.text));
        if (c.valid) {
            EXPECT_EQ(mask, c.mask);
        }
    }
}

TEST(ReportSettings, KeyIsThirtyTwoPrintableCharacters)
{
    EXPECT_TRUE(ReportSettingsDetail::IsValidKey(L"0123456789abcdef0123456789ABCDEF"));
    // These are the 32 ASCII punctuation characters, so one key of the right length covers them
    // all.
    EXPECT_TRUE(ReportSettingsDetail::IsValidKey(L"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"));
    // This key has 31 characters and the next 33. The two after them are 32 long, so only the
    // space or the accented letter can be the reason for refusal.
    EXPECT_FALSE(ReportSettingsDetail::IsValidKey(L"0123456789abcdef0123456789ABCDE"));
    EXPECT_FALSE(ReportSettingsDetail::IsValidKey(L"0123456789abcdef0123456789ABCDEF0"));
    EXPECT_FALSE(ReportSettingsDetail::IsValidKey(L"0123456789abcdef 123456789ABCDEF"));
    EXPECT_FALSE(ReportSettingsDetail::IsValidKey(L"0123456789abcdef\u00e9123456789ABCDEF"));
    EXPECT_FALSE(ReportSettingsDetail::IsValidKey(L""));
}

TEST(ReportSettings, UrlIsHttpWithAHost)
{
    EXPECT_TRUE(ReportSettingsDetail::IsValidUrl(L"http://127.0.0.1:8080/u/v0"));
    // The scheme is matched without regard to case, and https is accepted as well as http.
    EXPECT_TRUE(ReportSettingsDetail::IsValidUrl(L"HTTPS://stats.example/u/v0"));
    EXPECT_FALSE(ReportSettingsDetail::IsValidUrl(L"ftp://127.0.0.1/u/v0"));
    EXPECT_FALSE(ReportSettingsDetail::IsValidUrl(L"127.0.0.1/u/v0"));
    EXPECT_FALSE(ReportSettingsDetail::IsValidUrl(L"http://"));
    // Three slashes leave the host empty even though a path follows.
    EXPECT_FALSE(ReportSettingsDetail::IsValidUrl(L"http:///u/v0"));
    EXPECT_FALSE(ReportSettingsDetail::IsValidUrl(L"http://host/u v0"));
    EXPECT_FALSE(ReportSettingsDetail::IsValidUrl(L""));
}

// Gives each test its own temporary file, whose path is passed to the settings reader or the spool
// functions.
class ReportSettingsFile : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t directory[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, directory);
        // With 0 as its number argument, GetTempFileNameW picks a unique name and also creates the
        // empty file, so path exists before a test writes to it.
        wchar_t file[MAX_PATH] = {};
        ::GetTempFileNameW(directory, L"rpt", 0, file);
        path = file;
    }
    // The spool test leaves no file behind; the delete then simply fails, and its result is
    // ignored.
    void TearDown() override { ::DeleteFileW(path.c_str()); }
    // Replaces the whole content, so a test can call it repeatedly. Binary mode keeps the \r\n
    // pairs as given, and the stream closes on return, before the code under test opens the file.
    void Write(const std::string& text)
    {
        std::ofstream out(path.c_str(), std::ios::binary);
        out << text;
    }
    std::wstring path;
};

TEST_F(ReportSettingsFile, CompleteFileIsRead)
{
    // The url under [other] comes first and must be ignored, and the spaces around the equals sign
    // must not become part of the value.
    Write("[other]\r\nurl=http://wrong/\r\n[report]\r\nurl = http://127.0.0.1:9/u/v0\r\nmask=0x5A\r\n"
          "key=0123456789abcdef0123456789abcdef\r\n");
    const ReportSettings settings = LoadReportSettings(path);
    EXPECT_TRUE(settings.valid);
    EXPECT_EQ(settings.url, "http://127.0.0.1:9/u/v0");
    EXPECT_EQ(settings.mask, 0x5A);
    EXPECT_EQ(settings.key, "0123456789abcdef0123456789abcdef");
}

TEST_F(ReportSettingsFile, TheKeyIsWipedFromTheReadBuffer)
{
    const std::string key = "0123456789abcdef0123456789abcdef";
    Write("[report]\r\nkey=" + key + "\r\n");
    wchar_t buffer[2048];
    // Filling the buffer with 'x' makes any element left untouched visible. The count must reach
    // all 2048, so clearing just the 32 characters of the key would fail, while the returned
    // string still has to hold the key.
    std::fill(std::begin(buffer), std::end(buffer), L'x');
    EXPECT_EQ(ReportSettingsDetail::ReadValue(path, L"key", buffer, 2048), std::wstring(key.begin(), key.end()));
    EXPECT_EQ(std::count(std::begin(buffer), std::end(buffer), L'\0'), 2048);
}

TEST_F(ReportSettingsFile, AnythingMissingTurnsReportingOff)
{
    // This file lacks the key and the next lacks the url; the third path does not exist.
    Write("[report]\r\nurl=http://127.0.0.1:9/u/v0\r\nmask=0x5A\r\n");
    EXPECT_FALSE(LoadReportSettings(path).valid);
    Write("[report]\r\nmask=1\r\nkey=0123456789abcdef0123456789abcdef\r\n");
    EXPECT_FALSE(LoadReportSettings(path).valid);
    EXPECT_FALSE(LoadReportSettings(path + L".missing").valid);
    // The file still holds a well-formed key at this point, yet the key must come back empty:
    // invalid settings carry no partial values.
    const ReportSettings off = LoadReportSettings(path);
    EXPECT_TRUE(off.key.empty());
    EXPECT_TRUE(off.url.empty());
}

// Values longer than the reader's buffer are not cut down to something that
// passes its check: the file is invalid. Up to 2046 characters still fit.
TEST_F(ReportSettingsFile, ValuesTooLongForTheReaderTurnReportingOff)
{
    const std::string key = "key=0123456789abcdef0123456789abcdef\r\n";
    const std::string url = "url=http://127.0.0.1:9/u/v0\r\n";
    // The value is 2 + 2042 + 2 = 2046 characters, the longest that fits. The leading zeros leave
    // the number at 0x5A.
    const std::string maskFits = "mask=0x" + std::string(2042, '0') + "5A\r\n";
    Write("[report]\r\n" + url + maskFits + key);
    const ReportSettings fits = LoadReportSettings(path);
    EXPECT_TRUE(fits.valid);
    EXPECT_EQ(fits.mask, 0x5A);

    // Both values would still look valid if cut: the mask would read as a row of zeros, and the
    // url would merely have a shorter path. The reader therefore has to notice the cut itself.
    const std::string tooLong[] = {
        url + "mask=0x" + std::string(2100, '0') + "5A\r\n" + key,
        "url=http://127.0.0.1:9/u/v0" + std::string(10 * 1024 * 1024, 'a') + "\r\nmask=0x5A\r\n" + key,
    };
    for (const std::string& values : tooLong) {
        Write("[report]\r\n" + values);
        // Only the first 40 characters are printed on failure, because one of the values is over
        // 10 MB.
        EXPECT_FALSE(LoadReportSettings(path).valid) << values.substr(0, 40);
    }
}

QueuedReport Queued(const std::wstring& table, std::initializer_list<CInfocData::Field> fields = {})
{
    QueuedReport report;
    report.record = std::make_unique<CInfocData>(table);
    for (const CInfocData::Field& field : fields)
        AddField(*report.record, field.first, field.second);
    report.id = NewReportId();
    report.queuedAt = 1700000000;
    return report;
}

ReportSpool SpoolOf(std::vector<QueuedReport> reports)
{
    ReportSpool spool;
    spool.records = std::move(reports);
    return spool;
}

// The spool keeps records whole, is taken once, and anything in its place that
// is not a spool of ours is dropped without a crash and removed.
TEST_F(ReportSettingsFile, TheSpoolKeepsRecordsAndIsTakenOnce)
{
    ::DeleteFileW(path.c_str());
    std::vector<QueuedReport> reports;
    reports.push_back(Queued(L"tool_funcuse", {{L"funcname", L"\u78c1\u76d8\u6e05\u7406 \"\\/\n\t"}, {L"funcname", L"twice"}}));
    reports.push_back(Queued(L"t2"));
    CommonFields common;
    common.clienttime = L"-12";
    common.userid = L"u\u00e9";
    common.osver = L"14";
    reports[1].common = common;
    const std::string firstId = reports[0].id;
    ASSERT_TRUE(AddToReportSpool(path, SpoolOf(std::move(reports))));

    const ReportSpool taken = TakeReportSpool(path);
    ASSERT_EQ(taken.records.size(), 2u);
    EXPECT_EQ(taken.records[0].record->TableName(), L"tool_funcuse");
    ASSERT_EQ(taken.records[0].record->Fields().size(), 2u);
    EXPECT_EQ(taken.records[0].record->Fields()[0].second, L"\u78c1\u76d8\u6e05\u7406 \"\\/\n\t");
    EXPECT_EQ(taken.records[0].id, firstId);
    EXPECT_EQ(taken.records[0].queuedAt, 1700000000);
    EXPECT_FALSE(taken.records[0].common);
    EXPECT_EQ(taken.records[1].record->TableName(), L"t2");
    EXPECT_TRUE(taken.records[1].record->Fields().empty());
    ASSERT_TRUE(taken.records[1].common);
    EXPECT_EQ(taken.records[1].common->clienttime, L"-12");
    EXPECT_EQ(taken.records[1].common->userid, L"u\u00e9");
    EXPECT_EQ(taken.records[1].common->eid1, L"200");
    EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(TakeReportSpool(path).records.empty());

    ReportSpool sample;
    sample.records.push_back(Queued(L"t", {{L"k", L"v"}}));
    const std::string valid = ReportSpoolDetail::Format(sample);
    const std::string notOurs[] = {
        "",
        "\xff\xfe garbage",
        valid.substr(0, valid.size() / 2),
        std::string(kReportSpoolMaxBytes + 1, ' ') + valid,
        "{\"format\":\"other\",\"records\":[],\"version\":1}",
        "{\"format\":\"viru-report-spool\",\"records\":[],\"version\":3}",
        "{\"format\":\"viru-report-spool\",\"records\":[{\"table\":\"t\",\"fields\":[[\"k\"]]}],\"version\":1}",
        "{\"dropped\":0,\"format\":\"viru-report-spool\",\"records\":[{\"table\":\"t\",\"fields\":[]}],\"version\":2}",
        "{\"format\":\"viru-report-spool\",\"records\":" + std::string(50000, '[') + ",\"version\":1}",
    };
    for (const std::string& text : notOurs) {
        Write(text);
        EXPECT_TRUE(TakeReportSpool(path).records.empty()) << text.substr(0, 60);
        EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// A spool written by the first version is still taken; its records get ids.
TEST_F(ReportSettingsFile, AFirstVersionSpoolIsStillTaken)
{
    Write("{\"format\":\"viru-report-spool\",\"records\":[{\"fields\":[[\"k\",\"v\"]],\"table\":\"t\"}],"
          "\"version\":1}");
    const ReportSpool taken = TakeReportSpool(path);
    ASSERT_EQ(taken.records.size(), 1u);
    EXPECT_EQ(taken.records[0].record->TableName(), L"t");
    EXPECT_EQ(taken.records[0].record->Fields().size(), 1u);
    EXPECT_EQ(taken.records[0].queuedAt, 0);
    EXPECT_FALSE(taken.records[0].common);
}

using BkWin::test::DebugOutputCapture;

std::vector<std::wstring> Tables(const ReportSpool& spool)
{
    std::vector<std::wstring> tables;
    for (const QueuedReport& report : spool.records)
        tables.push_back(report.record->TableName());
    return tables;
}

// A full spool makes room by dropping its oldest records, across runs, and
// counts them; so does a record too large for the bytes left.
TEST_F(ReportSettingsFile, AFullSpoolDropsTheOldestAndCountsThem)
{
    ::DeleteFileW(path.c_str());
    std::vector<QueuedReport> first;
    for (int i = 0; i < 60; ++i)
        first.push_back(Queued(L"a" + std::to_wstring(i)));
    ASSERT_TRUE(AddToReportSpool(path, SpoolOf(std::move(first))));
    std::vector<QueuedReport> second;
    for (int i = 0; i < 10; ++i)
        second.push_back(Queued(L"b" + std::to_wstring(i)));
    DebugOutputCapture debug;
    ASSERT_TRUE(AddToReportSpool(path, SpoolOf(std::move(second))));
    ASSERT_EQ(debug.Lines().size(), 1u);
    EXPECT_EQ(debug.Lines()[0], "viru: the report spool is full; its 6 oldest reports dropped\n");

    ReportSpool taken = TakeReportSpool(path);
    ASSERT_EQ(taken.records.size(), kReportSpoolMaxRecords);
    EXPECT_EQ(Tables(taken).front(), L"a6");
    EXPECT_EQ(Tables(taken).back(), L"b9");
    EXPECT_EQ(taken.dropped, 6u);

    // Bounded in bytes too: large records push the oldest out.
    taken.records.push_back(Queued(L"big", {{L"v", std::wstring(kReportSpoolMaxBytes / 2, L'x')}}));
    taken.records.push_back(Queued(L"bigger", {{L"v", std::wstring(kReportSpoolMaxBytes / 2, L'y')}}));
    ASSERT_TRUE(AddToReportSpool(path, std::move(taken)));
    const ReportSpool bounded = TakeReportSpool(path);
    ASSERT_FALSE(bounded.records.empty());
    EXPECT_EQ(Tables(bounded).back(), L"bigger");
    EXPECT_EQ(bounded.dropped, 6u + 66u - bounded.records.size());
}

// A spool that another process holds, or a directory in its place, loses
// this run's records: one debugger line says so, and what it holds stays.
TEST_F(ReportSettingsFile, ALockedSpoolOrADirectoryIsSaidInOneDebuggerLine)
{
    ::DeleteFileW(path.c_str());
    std::vector<QueuedReport> held;
    held.push_back(Queued(L"held"));
    ASSERT_TRUE(AddToReportSpool(path, SpoolOf(std::move(held))));
    {
        BkWin::CBkFileHandle lock(
            ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(lock);
        DebugOutputCapture debug;
        std::vector<QueuedReport> lost;
        lost.push_back(Queued(L"lost"));
        EXPECT_FALSE(AddToReportSpool(path, SpoolOf(std::move(lost))));
        EXPECT_TRUE(TakeReportSpool(path).records.empty());
        ASSERT_EQ(debug.Lines().size(), 2u);
        EXPECT_EQ(debug.Lines()[0], "viru: the report spool is locked by another process; 1 report of this run not kept\n");
        EXPECT_EQ(debug.Lines()[1], "viru: the report spool is locked by another process; it is left as it is\n");
    }
    EXPECT_EQ(Tables(TakeReportSpool(path)), std::vector<std::wstring>{L"held"});

    ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr));
    DebugOutputCapture debug;
    std::vector<QueuedReport> lost;
    lost.push_back(Queued(L"lost"));
    lost.push_back(Queued(L"lost2"));
    EXPECT_FALSE(AddToReportSpool(path, SpoolOf(std::move(lost))));
    EXPECT_TRUE(TakeReportSpool(path).records.empty());
    EXPECT_TRUE(::RemoveDirectoryW(path.c_str()));
    ASSERT_EQ(debug.Lines().size(), 2u);
    EXPECT_EQ(debug.Lines()[0], "viru: the report spool is a directory; 2 reports of this run not kept\n");
    EXPECT_EQ(debug.Lines()[1], "viru: the report spool is a directory; it is left as it is\n");
}

TEST(ReportSettingsSend, InvalidSettingsSendNothing)
{
    QueuedReport report = Queued(L"t");
    EXPECT_EQ(SendReport(report, ReportSettings(), {}), SendOutcome::kDropped);
    EXPECT_FALSE(report.common);
}

TEST(ReportRequestId, IsThirtyTwoHexDigitsAndNewEachTime)
{
    const std::string id = NewReportId();
    EXPECT_TRUE(IsValidReportId(id)) << id;
    EXPECT_NE(NewReportId(), id);
    EXPECT_FALSE(IsValidReportId(""));
    EXPECT_FALSE(IsValidReportId(id.substr(1)));
    EXPECT_FALSE(IsValidReportId(id.substr(1) + "G"));
    EXPECT_FALSE(IsValidReportId(id.substr(2) + "\r\n"));
}

TEST(ReportRecord, WithoutEventsRecordsAreRefused)
{
    // Without the events the queue refuses, but Report still answers true.
    EXPECT_TRUE(Report(2, L"x"));
    // The queue is one object shared by the whole process, so this holds only as long as no test
    // here calls CreateEvents on it.
    EXPECT_FALSE(CReportQueue::Get().Push(std::make_unique<CInfocData>(L"t")));
    CInfocData record(L"t");
    AddField(record, L"a", L"1");
    AddField(record, L"a", L"2");
    // Adding a name again appends a second entry instead of replacing the first. The size is
    // asserted first because the next line indexes element 1.
    ASSERT_EQ(record.Fields().size(), 2u);
    EXPECT_EQ(record.Fields()[1].second, L"2");
}

}  // namespace
