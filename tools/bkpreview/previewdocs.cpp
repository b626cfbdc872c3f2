/*
 * Turns source files on disk into the tables the UI framework draws from, in separate stages so
 * that a bad file stops before it does damage. Read loads and checks each document into temporary
 * strings, reads the image directory, and only then replaces the kept texts. ApplyResources later
 * rebuilds the framework's tables from those texts without touching the document files again.
 * PollChanged compares write times and sizes with the stamps kept in each document, which Read
 * also refreshes, and so tells the caller when another Read is due.
 */
#include "tools/bkpreview/previewdocs.h"

#include <tinyxml.h>

#include <cstring>

#include "base/bkhandle.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstring.h"
#include "ui/resources/bkstyle.h"
#include "base/bkstrconv.h"

namespace BkPreview {

namespace {

const char* RootTagOf(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Layout:
        return "layer";
    case DocumentKind::Skins:
        return "skins";
    case DocumentKind::Styles:
        return "style";
    case DocumentKind::Strings:
        return "string";
    }
    return "";
}

// The file name alone keeps the title bar short.
std::wstring FileName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The system allocates the text, which is why the address of the pointer is passed and LocalFree
// follows. Inserts are ignored because no arguments are supplied for them. A code without a system
// text gives "error 1234" instead, so the result is not empty in that case.
std::wstring DescribeSystemError(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    if (text)
        ::LocalFree(text);
    // System messages usually end in a line break: "Access is denied.\r\n" becomes "Access is
    // denied.", which can stand inside a one-line message.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

namespace {

// Parses as the framework's loaders do (UTF-8); empty when the text is usable.
std::wstring CheckDocument(const std::string& text, DocumentKind kind, const std::wstring& path)
{
    TiXmlDocument xml;
    xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (xml.Error()) {
        return FileName(path) + L": line " + std::to_wstring(xml.ErrorRow()) + L", column " +
               std::to_wstring(xml.ErrorCol()) + L": " + BkWin::BkUtf8ToWide(xml.ErrorDesc());
    }
    const TiXmlElement* root = xml.RootElement();
    const char* wanted = RootTagOf(kind);
    if (!root || std::strcmp(root->Value(), wanted) != 0) {
        const int row = root ? root->Row() : 1;
        const int column = root ? root->Column() : 1;
        return FileName(path) + L": line " + std::to_wstring(row) + L", column " + std::to_wstring(column) +
               L": the root element must be <" + BkWin::BkUtf8ToWide(wanted) + L">";
    }
    return std::wstring();
}

}  // namespace

bool ReadWholeFile(const std::wstring& path, std::string& bytes, DWORD& error)
{
    // Editors rewrite files in place: share everything so neither side fails.
    BkWin::CBkFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = ::GetLastError();
        return false;
    }
    LARGE_INTEGER size = {};
    // Exactly 64 MiB (67108864 bytes) still passes. The limit also keeps the size within the DWORD
    // that ReadFile takes.
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 64 * 1024 * 1024) {
        error = ERROR_FILE_TOO_LARGE;
        return false;
    }
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file succeeds with empty bytes and skips ReadFile. A short read counts as a
    // failure, since the file may have shrunk after its size was taken; bytes then holds
    // incomplete data that callers must not use.
    if (!bytes.empty() && (!::ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size())) {
        error = ::GetLastError() ? ::GetLastError() : ERROR_READ_FAULT;
        return false;
    }
    return true;
}

bool CPreviewDocuments::Stamp::operator!=(const Stamp& other) const
{
    return exists != other.exists || size != other.size ||
           ::CompareFileTime(&written, &other.written) != 0;
}

// A missing path, or one that names a directory, gives the default stamp with exists false. A file
// that vanishes therefore differs from its earlier stamp, and differs again when it returns.
CPreviewDocuments::Stamp CPreviewDocuments::StampOf(const std::wstring& path)
{
    Stamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        stamp.exists = true;
        stamp.written = data.ftLastWriteTime;
        stamp.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    return stamp;
}

CPreviewDocuments::CPreviewDocuments() = default;

// The framework's override refers to the object m_images owns, so it must be withdrawn before that
// object is destroyed. An override set by someone else is left alone.
CPreviewDocuments::~CPreviewDocuments()
{
    if (m_images && BkWin::BkResGetOverride() == m_images.get())
        BkWin::BkResSetOverride(nullptr);
}

void CPreviewDocuments::SetImageDirectory(const std::wstring& directory)
{
    m_images = directory.empty() ? nullptr : std::make_unique<CPreviewImages>(directory);
}

void CPreviewDocuments::Add(DocumentKind kind, const std::wstring& path)
{
    // The stamp starts as "does not exist", so a poll before the first Read reports a change for a
    // file that is there.
    m_documents.push_back(Document{kind, path, std::string(), Stamp()});
}

bool CPreviewDocuments::Read(std::wstring& error)
{
    std::vector<std::string> texts(m_documents.size());
    for (size_t i = 0; i < m_documents.size(); ++i) {
        Document& document = m_documents[i];
        // The stamp is taken before the bytes are read. A write that lands in between then differs
        // from the stamp and is picked up by the next poll; the other order would miss it.
        document.seen = StampOf(document.path);
        DWORD code = 0;
        if (!ReadWholeFile(document.path, texts[i], code)) {
            error = document.path + L": cannot read: " + DescribeSystemError(code);
            return false;
        }
        const std::wstring problem = CheckDocument(texts[i], document.kind, document.path);
        if (!problem.empty()) {
            error = problem;
            return false;
        }
    }
    // The images come last among the steps that can fail. Their Read replaces its own data on
    // success, so a document failing after it would leave new images beside old texts.
    if (m_images && !m_images->Read(error))
        return false;
    // Nothing can be refused from here on. If several layouts were added, the last one supplies
    // m_layoutText.
    for (size_t i = 0; i < m_documents.size(); ++i) {
        m_documents[i].text = std::move(texts[i]);
        if (m_documents[i].kind == DocumentKind::Layout)
            m_layoutText = m_documents[i].text;
    }
    return true;
}

void CPreviewDocuments::ApplyResources() const
{
    // This has to run first: it empties the skin table, so skins loaded before it would be lost.
    BkWin::BkUiBootstrap();
    if (m_images) {
        // The bootstrap emptied the skin table, so no skin points into the
        // pools now: the next lookups decode the images just read.
        BkWin::BkResSetOverride(m_images.get());
        BkWin::BkResetImagePools();
    }
    // Documents are applied in the order they were added. The layout is skipped here because
    // callers fetch it through GetLayoutText.
    for (const Document& document : m_documents) {
        switch (document.kind) {
        case DocumentKind::Skins: {
            // The root element belongs to this document object, which therefore has to outlive the
            // Load call.
            TiXmlDocument xml;
            if (const TiXmlElement* root = BkWin::BkResParseXml(xml, document.text, "skins"))
                BkWin::BkSkinTable::Load(root);
            break;
        }
        case DocumentKind::Styles:
            BkWin::BkStyle::ReadDocument(document.text);
            break;
        case DocumentKind::Strings:
            BkWin::BkString::ReadDocument(document.text);
            break;
        case DocumentKind::Layout:
            break;
        }
    }
}

bool CPreviewDocuments::PollChanged()
{
    bool changed = false;
    for (Document& document : m_documents) {
        const Stamp now = StampOf(document.path);
        if (now != document.seen) {
            // Storing the new stamp makes a change count once: an edit answers true on this call
            // and false on the next, unless the file changes again.
            document.seen = now;
            changed = true;
        }
    }
    // Every source is looked at, so that one change is seen once.
    if (m_images && m_images->PollChanged())
        changed = true;
    return changed;
}

}  // namespace BkPreview
