#include "services/report/reportspool.h"

#include "base/bkhandle.h"
#include "base/bkstrconv.h"
#include "services/json/bkjson.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr wchar_t kFormat[] = L"viru-report-spool";
constexpr int kVersion = 2;
// Files of the first version (records without id, time or common fields) are
// still read; their records go out as new ones.
constexpr int kFirstVersion = 1;

struct CommonMember {
    const wchar_t* key;
    std::wstring CommonFields::*field;
};

constexpr CommonMember kCommonMembers[] = {
    {L"clienttime", &CommonFields::clienttime}, {L"eid1", &CommonFields::eid1},
    {L"eid2", &CommonFields::eid2},             {L"iid", &CommonFields::iid},
    {L"installtime", &CommonFields::installtime}, {L"osver", &CommonFields::osver},
    {L"productid", &CommonFields::productid},   {L"userid", &CommonFields::userid},
};

std::unique_ptr<BkJsonEx::Value> Text(const std::wstring& text)
{
    return std::make_unique<BkJsonEx::ValueString>(text);
}

std::unique_ptr<BkJsonEx::Value> RecordValue(const QueuedReport& report)
{
    auto fields = std::make_unique<BkJsonEx::ValueArray>();
    for (const CInfocData::Field& field : report.record->Fields()) {
        auto pair = std::make_unique<BkJsonEx::ValueArray>();
        pair->Append(Text(field.first));
        pair->Append(Text(field.second));
        fields->Append(std::move(pair));
    }
    auto object = std::make_unique<BkJsonEx::ValueObject>();
    object->Set(L"table", Text(report.record->TableName()));
    object->Set(L"fields", std::move(fields));
    object->Set(L"id", Text(BkWin::BkUtf8ToWide(report.id)));
    object->Set(L"queued", std::make_unique<BkJsonEx::ValueLongLong>(report.queuedAt));
    if (report.common) {
        auto common = std::make_unique<BkJsonEx::ValueObject>();
        for (const CommonMember& member : kCommonMembers)
            common->Set(member.key, Text((*report.common).*member.field));
        object->Set(L"common", std::move(common));
    }
    return object;
}

std::string Document(const ReportSpool& spool, size_t first)
{
    auto records = std::make_unique<BkJsonEx::ValueArray>();
    for (size_t i = first; i < spool.records.size(); ++i)
        records->Append(RecordValue(spool.records[i]));
    BkJsonEx::ValueObject root;
    root.Set(L"format", Text(kFormat));
    root.Set(L"version", std::make_unique<BkJsonEx::ValueLong>(kVersion));
    root.Set(L"dropped", std::make_unique<BkJsonEx::ValueLongLong>(static_cast<int64_t>(spool.dropped + first)));
    root.Set(L"records", std::move(records));
    std::wstring text;
    root.Write(text, false, 0, 4);
    return BkWin::BkWideToUtf8(text);
}

const BkJsonEx::Value* Member(const BkJsonEx::Value* object, const wchar_t* key)
{
    if (!object || object->Type() != BkJsonEx::kTypeObject)
        return nullptr;
    return static_cast<const BkJsonEx::ValueObject*>(object)->Find(key);
}

const BkJsonEx::Value* Member(const BkJsonEx::Value* object, const wchar_t* key, int type)
{
    const BkJsonEx::Value* value = Member(object, key);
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

std::optional<int64_t> Integer(const BkJsonEx::Value* value)
{
    if (!value || (value->Type() != BkJsonEx::kTypeLong && value->Type() != BkJsonEx::kTypeLongLong))
        return std::nullopt;
    return value->GetInt64();
}

std::optional<CommonFields> ParseCommon(const BkJsonEx::Value* value)
{
    CommonFields common;
    for (const CommonMember& member : kCommonMembers) {
        const std::wstring* text = String(Member(value, member.key));
        if (!text)
            return std::nullopt;
        common.*member.field = *text;
    }
    return common;
}

std::optional<QueuedReport> ParseRecord(const BkJsonEx::Value* value, int version)
{
    const std::wstring* table = String(Member(value, L"table"));
    const auto* fields = static_cast<const BkJsonEx::ValueArray*>(Member(value, L"fields", BkJsonEx::kTypeArray));
    if (!table || !fields)
        return std::nullopt;
    QueuedReport report;
    report.record = std::make_unique<CInfocData>(*table);
    for (size_t i = 0; i < fields->Size(); ++i) {
        const BkJsonEx::Value* pair = fields->At(i);
        if (pair->Type() != BkJsonEx::kTypeArray || static_cast<const BkJsonEx::ValueArray*>(pair)->Size() != 2)
            return std::nullopt;
        const std::wstring* key = String(static_cast<const BkJsonEx::ValueArray*>(pair)->At(0));
        const std::wstring* text = String(static_cast<const BkJsonEx::ValueArray*>(pair)->At(1));
        if (!key || !text)
            return std::nullopt;
        report.record->AddField(*key, *text);
    }
    if (version == kFirstVersion)
        return report;
    const std::wstring* id = String(Member(value, L"id"));
    const std::optional<int64_t> queued = Integer(Member(value, L"queued"));
    if (!id || !queued)
        return std::nullopt;
    report.queuedAt = *queued;
    // An id goes into a header: anything but our own form is dropped, and
    // the worker draws a new one before the record is sent.
    report.id = BkWin::BkWideToUtf8(*id);
    if (!IsValidReportId(report.id))
        report.id.clear();
    if (const BkJsonEx::Value* common = Member(value, L"common")) {
        report.common = ParseCommon(common);
        if (!report.common)
            return std::nullopt;
    }
    return report;
}

// The one line that a spool in the way earns: nothing else would ever tell.
void SayInDebugger(const char* what, size_t lost)
{
    char line[160];
    if (lost == 0)
        std::snprintf(line, sizeof(line), "viru: the report spool %s; it is left as it is\n", what);
    else
        std::snprintf(line, sizeof(line), "viru: the report spool %s; %zu report%s of this run not kept\n", what,
                      lost, lost == 1 ? "" : "s");
    ::OutputDebugStringA(line);
}

// Whether the open file is not the file its path names: a reparse point, or
// a file of another name (where a link does not show as a reparse point, as
// in Wine, the handle names what the link points to).
bool IsLink(HANDLE file, const std::wstring& path)
{
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof(tag)) &&
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    std::vector<unsigned char> buffer(sizeof(FILE_NAME_INFO) + 1024 * sizeof(wchar_t));
    auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!::GetFileInformationByHandleEx(file, FileNameInfo, name, static_cast<DWORD>(buffer.size())))
        return false;
    const std::wstring opened(name->FileName, name->FileNameLength / sizeof(wchar_t));
    const std::wstring openedLeaf = opened.substr(opened.find_last_of(L'\\') + 1);
    const std::wstring leaf = path.substr(path.find_last_of(L'\\') + 1);
    return ::CompareStringOrdinal(openedLeaf.c_str(), static_cast<int>(openedLeaf.size()), leaf.c_str(),
                                  static_cast<int>(leaf.size()), TRUE) != CSTR_EQUAL;
}

// A name beside the spool that nothing else uses.
std::wstring TemporaryBeside(const std::wstring& path)
{
    return path + L"." + BkWin::BkUtf8ToWide(NewReportId().substr(0, 12)) + L".new";
}

// Removes a link to a file, never what it points to. Deleting a link can
// delete its target (Wine deletes through links), but a file moved over a
// link replaces the link itself; that file is then deleted.
void RemoveFileLink(const std::wstring& path)
{
    const std::wstring temporary = TemporaryBeside(path);
    BkWin::CBkFileHandle created(
        ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!created)
        return;
    created.reset();
    if (!::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(temporary.c_str());
        return;
    }
    BkWin::CBkFileHandle replaced(::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_DISPOSITION_INFO remove{TRUE};
    if (replaced && !IsLink(replaced.get(), path))
        ::SetFileInformationByHandle(replaced.get(), FileDispositionInfo, &remove, sizeof(remove));
}

// The whole file, when it is within the size limit.
std::optional<std::string> ReadSmallFile(HANDLE file)
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size) || size.QuadPart > static_cast<LONGLONG>(kReportSpoolMaxBytes))
        return std::nullopt;
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!text.empty() &&
        (!::ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &read, nullptr) || read != text.size()))
        return std::nullopt;
    return text;
}

// Opens the spool itself, exclusively, without following a link; nothing
// (and ERROR_SHARING_VIOLATION) when another process holds it. `isLink` tells
// whether the path is a link: the handle is then no use.
BkWin::CBkFileHandle OpenSpool(const std::wstring& path, DWORD access, bool& isLink)
{
    BkWin::CBkFileHandle file(
        ::CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    isLink = file && IsLink(file.get(), path);
    return file;
}

}  // namespace

namespace ReportSpoolDetail {

std::string Format(ReportSpool& spool)
{
    size_t first = spool.records.size() > kReportSpoolMaxRecords ? spool.records.size() - kReportSpoolMaxRecords : 0;
    // Drops the oldest records until the text fits (a record's fields are
    // free text of any length).
    std::string text = Document(spool, first);
    while (text.size() > kReportSpoolMaxBytes && first < spool.records.size())
        text = Document(spool, ++first);
    spool.records.erase(spool.records.begin(), spool.records.begin() + static_cast<std::ptrdiff_t>(first));
    spool.dropped += first;
    return text;
}

std::optional<ReportSpool> Parse(const std::string& text)
{
    if (text.size() > kReportSpoolMaxBytes)
        return std::nullopt;
    BkJsonEx::Document doc;
    if (!doc.Parse(BkWin::BkUtf8ToWide(text)))
        return std::nullopt;
    const BkJsonEx::Value* root = doc.Root();
    const std::wstring* format = String(Member(root, L"format"));
    const std::optional<int64_t> version = Integer(Member(root, L"version"));
    const auto* list = static_cast<const BkJsonEx::ValueArray*>(Member(root, L"records", BkJsonEx::kTypeArray));
    if (!format || *format != kFormat || !version || (*version != kVersion && *version != kFirstVersion) || !list ||
        list->Size() > kReportSpoolMaxRecords)
        return std::nullopt;
    ReportSpool spool;
    if (*version == kVersion) {
        const std::optional<int64_t> dropped = Integer(Member(root, L"dropped"));
        if (!dropped || *dropped < 0)
            return std::nullopt;
        spool.dropped = static_cast<uint64_t>(*dropped);
    }
    for (size_t i = 0; i < list->Size(); ++i) {
        std::optional<QueuedReport> report = ParseRecord(list->At(i), static_cast<int>(*version));
        if (!report)
            return std::nullopt;
        spool.records.push_back(std::move(*report));
    }
    return spool;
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

bool AddToReportSpool(const std::wstring& path, ReportSpool spool)
{
    // The count travels with records only: alone it would keep a file alive.
    if (spool.records.empty())
        return true;
    if (path.empty())
        return false;
    const size_t ours = spool.records.size();
    const size_t slash = path.find_last_of(L'\\');
    if (slash != std::wstring::npos)
        ::CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);

    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SayInDebugger("is a directory", ours);
        return false;
    }
    // What the file holds goes first; it stays locked until it is replaced.
    bool isLink = false;
    BkWin::CBkFileHandle existing = OpenSpool(path, GENERIC_READ, isLink);
    if (!existing && ::GetLastError() == ERROR_SHARING_VIOLATION) {
        SayInDebugger("is locked by another process", ours);
        return false;
    }
    ReportSpool merged;
    // A link is not read; the move below replaces it.
    if (existing && !isLink) {
        if (std::optional<std::string> text = ReadSmallFile(existing.get())) {
            if (std::optional<ReportSpool> held = ReportSpoolDetail::Parse(*text))
                merged = std::move(*held);
        }
    }
    merged.dropped += spool.dropped;
    std::move(spool.records.begin(), spool.records.end(), std::back_inserter(merged.records));
    const uint64_t droppedBefore = merged.dropped;
    const std::string text = ReportSpoolDetail::Format(merged);
    if (merged.dropped > droppedBefore) {
        char line[120];
        std::snprintf(line, sizeof(line), "viru: the report spool is full; its %llu oldest report%s dropped\n",
                      static_cast<unsigned long long>(merged.dropped - droppedBefore),
                      merged.dropped - droppedBefore == 1 ? "" : "s");
        ::OutputDebugStringA(line);
    }

    // Written beside it and then moved over it: a reader never sees half a
    // file. A new name, made new: nothing in its way is written through.
    const std::wstring temporary = TemporaryBeside(path);
    {
        BkWin::CBkFileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file || !::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written != text.size()) {
            if (file) {
                file.reset();
                ::DeleteFileW(temporary.c_str());
            }
            return false;
        }
    }
    existing.reset();
    if (::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    if (::GetLastError() == ERROR_SHARING_VIOLATION || ::GetLastError() == ERROR_ACCESS_DENIED)
        SayInDebugger("is locked by another process", ours);
    ::DeleteFileW(temporary.c_str());
    return false;
}

ReportSpool TakeReportSpool(const std::wstring& path)
{
    ReportSpool spool;
    if (path.empty())
        return spool;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return spool;
    // A link to a directory included: removing one can remove its target.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        SayInDebugger("is a directory", 0);
        return spool;
    }
    // No sharing: whatever is in it is taken once. Deleted only once it is
    // known to be the spool itself (a handle opened to delete on close would
    // delete what a link points to).
    bool isLink = false;
    BkWin::CBkFileHandle file = OpenSpool(path, GENERIC_READ | DELETE, isLink);
    if (!file) {
        if (::GetLastError() == ERROR_SHARING_VIOLATION)
            SayInDebugger("is locked by another process", 0);
        return spool;
    }
    if (isLink) {
        file.reset();
        RemoveFileLink(path);
        return spool;
    }
    // A file beyond the limit is not read at all.
    if (std::optional<std::string> text = ReadSmallFile(file.get())) {
        if (std::optional<ReportSpool> parsed = ReportSpoolDetail::Parse(*text))
            spool = std::move(*parsed);
    }
    FILE_DISPOSITION_INFO remove{TRUE};
    ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof(remove));
    return spool;
}
