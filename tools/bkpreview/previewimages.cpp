#include "tools/bkpreview/previewimages.h"

#include <algorithm>

#include "tools/bkpreview/previewdocs.h"
#include "ui/resources/bkimagefile.h"

namespace BkPreview {

namespace {

bool EqualsIgnoringCase(const std::wstring& a, const wchar_t* b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

// Resource type strings match without regard to case, as the module's do.
std::string LowerType(const char* type)
{
    std::string lower(type ? type : "");
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

bool ParseImageFileName(const std::wstring& name, WORD& id, std::string& type)
{
    const size_t dot = name.find(L'.');
    if (dot == 0 || dot == std::wstring::npos || dot > 5)
        return false;
    const std::wstring extension = name.substr(dot + 1);
    if (EqualsIgnoringCase(extension, L"png"))
        type = "png";
    else if (EqualsIgnoringCase(extension, L"jpg"))
        type = "jpg";
    else
        return false;
    unsigned long value = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (name[i] < L'0' || name[i] > L'9')
            return false;
        value = value * 10 + static_cast<unsigned long>(name[i] - L'0');
    }
    // Id 0 is no resource: skins without `src` name it.
    if (value == 0 || value > 0xFFFF)
        return false;
    id = static_cast<WORD>(value);
    return true;
}

bool CPreviewImages::Entry::operator==(const Entry& other) const
{
    return name == other.name && size == other.size && ::CompareFileTime(&written, &other.written) == 0;
}

CPreviewImages::CPreviewImages(std::wstring directory) : m_directory(std::move(directory))
{
    while (m_directory.size() > 1 && (m_directory.back() == L'\\' || m_directory.back() == L'/'))
        m_directory.pop_back();
}

bool CPreviewImages::List(std::vector<Entry>& entries, DWORD& error) const
{
    entries.clear();
    const DWORD attributes = ::GetFileAttributesW(m_directory.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY;
        return false;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((m_directory + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND;  // an empty directory
    }
    do {
        WORD id = 0;
        std::string type;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !ParseImageFileName(found.cFileName, id, type))
            continue;
        Entry entry;
        entry.name = found.cFileName;
        entry.written = found.ftLastWriteTime;
        entry.size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    // The order of a listing is the file system's; comparisons need one of their own.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

bool CPreviewImages::Read(std::wstring& error)
{
    std::vector<Entry> entries;
    DWORD code = 0;
    if (!List(entries, code)) {
        error = m_directory + L": cannot list the images: " + DescribeSystemError(code);
        return false;
    }
    std::map<Key, BkWin::BkResBuffer> images;
    for (const Entry& entry : entries) {
        Key key;
        ParseImageFileName(entry.name, key.first, key.second);
        const std::wstring path = m_directory + L"\\" + entry.name;
        BkWin::BkResBuffer bytes;
        if (!ReadWholeFile(path, bytes, code)) {
            error = path + L": cannot read: " + DescribeSystemError(code);
            return false;
        }
        // The same bounds as every image the framework reads from a file: a
        // small file may name a picture that costs gigabytes to decode.
        BkWin::BkImageFileInfo info;
        if (!bytes.empty() &&
            (!BkWin::BkReadImageFileInfo(bytes, info) || !BkWin::BkIsDrawableImageSize(info.width, info.height))) {
            error = path + L": not a PNG or JPEG picture of a size that can be drawn";
            return false;
        }
        // Two names for one image ("7.png", "007.png"): the first in name order.
        images.emplace(std::move(key), std::move(bytes));
    }
    m_images.swap(images);
    m_seen = std::move(entries);
    return true;
}

bool CPreviewImages::PollChanged()
{
    std::vector<Entry> now;
    DWORD code = 0;
    // A directory that cannot be listed reads as empty, so that it counts
    // as a change and the next Read says why.
    if (!List(now, code))
        now.clear();
    if (now == m_seen)
        return false;
    m_seen = std::move(now);
    return true;
}

bool CPreviewImages::LoadData(WORD id, const char* type, BkWin::BkResBuffer& buffer)
{
    const auto found = m_images.find(Key(id, LowerType(type)));
    if (found == m_images.end() || found->second.empty())
        return false;
    buffer = found->second;
    return true;
}

bool CPreviewImages::Holds(WORD id, const char* type)
{
    const auto found = m_images.find(Key(id, LowerType(type)));
    return found != m_images.end() && !found->second.empty();
}

}  // namespace BkPreview
