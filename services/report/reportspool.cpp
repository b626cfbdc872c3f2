/*
 * Carries records from one run to the next in a small JSON file that is written whole and used up
 * by reading it. On the way out, WriteReportSpool lets Format build a text within the record and
 * byte limits and moves a finished temporary file into place. On the way in, TakeReportSpool reads
 * the file through a handle that deletes it on closing, and Parse accepts the entire document or
 * nothing. Format and Parse must agree on the member names, the version and both limits, so a
 * change to one side needs the same change on the other.
 */
#include "services/report/reportspool.h"

#include "base/bkhandle.h"
#include "base/bkstrconv.h"
#include "services/json/bkjson.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace {

constexpr wchar_t kFormat[] = L"viru-report-spool";
// Parse accepts exactly this number, so raising it makes the next start discard a spool written
// with the old one.
constexpr int kVersion = 1;

std::unique_ptr<BkJsonEx::Value> Text(const std::wstring& text)
{
    return std::make_unique<BkJsonEx::ValueString>(text);
}

std::unique_ptr<BkJsonEx::Value> RecordValue(const CInfocData& record)
{
    // A list of pairs, not an object, keeps the fields in the record's order and would keep a
    // repeated name.
    auto fields = std::make_unique<BkJsonEx::ValueArray>();
    for (const CInfocData::Field& field : record.Fields()) {
        auto pair = std::make_unique<BkJsonEx::ValueArray>();
        pair->Append(Text(field.first));
        pair->Append(Text(field.second));
        fields->Append(std::move(pair));
    }
    auto object = std::make_unique<BkJsonEx::ValueObject>();
    object->Set(L"table", Text(record.TableName()));
    object->Set(L"fields", std::move(fields));
    return object;
}

std::string Document(std::unique_ptr<BkJsonEx::ValueArray> records)
{
    BkJsonEx::ValueObject root;
    root.Set(L"format", Text(kFormat));
    root.Set(L"version", std::make_unique<BkJsonEx::ValueLong>(kVersion));
    root.Set(L"records", std::move(records));
    std::wstring text;
    root.Write(text, false, 0, 4);
    return BkWin::BkWideToUtf8(text);
}

// Gives null for a null or non-object parent, a missing key and a value of another type. Callers
// can therefore chain lookups without checks in between and cast a non-null result to the class of
// the type they asked for.
const BkJsonEx::Value* Member(const BkJsonEx::Value* object, const wchar_t* key, int type)
{
    if (!object || object->Type() != BkJsonEx::kTypeObject)
        return nullptr;
    const BkJsonEx::Value* value = static_cast<const BkJsonEx::ValueObject*>(object)->Find(key);
    return value && value->Type() == type ? value : nullptr;
}

// Takes null so that it can wrap Member directly. The result points into the parsed document and
// is good only while that document lives.
const std::wstring* String(const BkJsonEx::Value* value)
{
    if (!value || value->Type() != BkJsonEx::kTypeString)
        return nullptr;
    return &static_cast<const BkJsonEx::ValueString*>(value)->Get();
}

std::unique_ptr<CInfocData> ParseRecord(const BkJsonEx::Value* value)
{
    const std::wstring* table = String(Member(value, L"table", BkJsonEx::kTypeString));
    const auto* fields =
        static_cast<const BkJsonEx::ValueArray*>(Member(value, L"fields", BkJsonEx::kTypeArray));
    if (!table || !fields)
        return nullptr;
    auto record = std::make_unique<CInfocData>(*table);
    for (size_t i = 0; i < fields->Size(); ++i) {
        const BkJsonEx::Value* pair = fields->At(i);
        // One malformed pair refuses the record, and through Parse the whole spool.
        if (pair->Type() != BkJsonEx::kTypeArray || static_cast<const BkJsonEx::ValueArray*>(pair)->Size() != 2)
            return nullptr;
        const std::wstring* key = String(static_cast<const BkJsonEx::ValueArray*>(pair)->At(0));
        const std::wstring* text = String(static_cast<const BkJsonEx::ValueArray*>(pair)->At(1));
        if (!key || !text)
            return nullptr;
        record->AddField(*key, *text);
    }
    return record;
}

}  // namespace

namespace ReportSpoolDetail {

std::string Format(const ReportRecords& records)
{
    auto list = std::make_unique<BkJsonEx::ValueArray>();
    for (const std::unique_ptr<CInfocData>& record : records) {
        // The first records are the ones kept; those past the limit are not written.
        if (list->Size() >= kReportSpoolMaxRecords)
            break;
        list->Append(RecordValue(*record));
    }
    // Drops records from the end until the text fits (a record's fields are
    // free text of any length).
    std::string text = Document(std::move(list));
    // Starts from the number of records already in the text, so the first pass builds one fewer.
    // Three records that are too long become two, then one, then none, and the empty list ends the
    // loop. The list is rebuilt each time because Document takes ownership of the one it is given.
    for (size_t keep = std::min(records.size(), kReportSpoolMaxRecords); text.size() > kReportSpoolMaxBytes && keep > 0;) {
        --keep;
        auto shorter = std::make_unique<BkJsonEx::ValueArray>();
        for (size_t i = 0; i < keep; ++i)
            shorter->Append(RecordValue(*records[i]));
        text = Document(std::move(shorter));
    }
    return text;
}

std::optional<ReportRecords> Parse(const std::string& text)
{
    if (text.size() > kReportSpoolMaxBytes)
        return std::nullopt;
    BkJsonEx::Document doc;
    if (!doc.Parse(BkWin::BkUtf8ToWide(text)))
        return std::nullopt;
    const BkJsonEx::Value* root = doc.Root();
    const std::wstring* format = String(Member(root, L"format", BkJsonEx::kTypeString));
    // Document writes a ValueLong, but the type asked of the parsed text is kTypeLongLong; a
    // version of any other type refuses the spool.
    const BkJsonEx::Value* version = Member(root, L"version", BkJsonEx::kTypeLongLong);
    const auto* list = static_cast<const BkJsonEx::ValueArray*>(Member(root, L"records", BkJsonEx::kTypeArray));
    if (!format || *format != kFormat || !version || version->GetInt64() != kVersion || !list ||
        list->Size() > kReportSpoolMaxRecords)
        return std::nullopt;
    ReportRecords records;
    for (size_t i = 0; i < list->Size(); ++i) {
        std::unique_ptr<CInfocData> record = ParseRecord(list->At(i));
        // The records built so far are destroyed with the list, so a damaged spool is not used in
        // part.
        if (!record)
            return std::nullopt;
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace ReportSpoolDetail

std::wstring ReportSpoolPath()
{
    // Starts as null because it is passed to CoTaskMemFree whether or not the lookup succeeds, and
    // freeing null does nothing.
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder)) && folder)
        path = std::wstring(folder) + L"\\viru\\reports.spool";
    ::CoTaskMemFree(folder);
    return path;
}

bool WriteReportSpool(const std::wstring& path, const ReportRecords& records)
{
    if (path.empty())
        return false;
    // A file that was not there counts as success, since the goal is that none remains.
    if (records.empty())
        return ::DeleteFileW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
    const size_t slash = path.find_last_of(L'\\');
    // Creates the last folder of the path only. The result is ignored because the call also fails
    // when the folder exists; a folder that is really missing shows up when the file is created.
    if (slash != std::wstring::npos)
        ::CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    const std::string text = ReportSpoolDetail::Format(records);
    // Written beside it and then moved over it: a reader never sees half a file.
    const std::wstring temporary = path + L".new";
    {
        // The inner block closes this handle before the move. It shares nothing, so the file could
        // not be renamed while it is open.
        BkWin::CBkFileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file || !::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written != text.size()) {
            // Closed by hand for the same reason: the delete would fail on a file still held open
            // without sharing.
            file.reset();
            ::DeleteFileW(temporary.c_str());
            return false;
        }
    }
    // When the move fails, a spool already at the path stays as it was and only the temporary file
    // goes.
    if (::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    ::DeleteFileW(temporary.c_str());
    return false;
}

ReportRecords TakeReportSpool(const std::wstring& path)
{
    ReportRecords records;
    if (path.empty())
        return records;
    // No sharing, and gone once closed: whatever is in it is taken once.
    BkWin::CBkFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    // No file and a file held open by another process end the same way, with no records.
    if (!file)
        return records;
    // From here on each return closes the handle and so removes the file, whether or not its
    // records were accepted. Afterwards they exist only in memory until they are sent or spooled
    // again.
    LARGE_INTEGER size{};
    // A file beyond the limit is not read at all.
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > static_cast<LONGLONG>(kReportSpoolMaxBytes))
        return records;
    // The size check above keeps this allocation small and the later cast to DWORD exact. An empty
    // file skips the read and is left to Parse.
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!text.empty() && (!::ReadFile(file.get(), &text[0], static_cast<DWORD>(text.size()), &read, nullptr) ||
                          read != text.size()))
        return records;
    if (std::optional<ReportRecords> parsed = ReportSpoolDetail::Parse(text))
        records = std::move(*parsed);
    return records;
}
