// The documents bkpreview shows: one layout and any number of skins, styles
// and strings documents that are added to the embedded ones. Each is read and
// checked before anything is replaced, so a broken edit never empties the
// tables or the window.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/bkpreview/previewimages.h"

namespace BkPreview {

enum class DocumentKind { Layout, Skins, Styles, Strings };

class CPreviewDocuments {
public:
    CPreviewDocuments();
    ~CPreviewDocuments();
    CPreviewDocuments(const CPreviewDocuments&) = delete;
    CPreviewDocuments& operator=(const CPreviewDocuments&) = delete;

    void Add(DocumentKind kind, const std::wstring& path);
    // The directory whose <id>.png and <id>.jpg files replace embedded
    // images; read and watched with the documents. Empty for none.
    void SetImageDirectory(const std::wstring& directory);

    // Reads every file and checks that it parses and has the right root
    // element. On failure the texts of the last successful Read stay, and
    // `error` says which file and where (one line).
    bool Read(std::wstring& error);
    // Runs the UI bootstrap (the embedded documents) and adds the skins,
    // styles and strings documents of the last successful Read, in order;
    // the images of that Read replace embedded ones from then on.
    void ApplyResources() const;
    // The layout text of the last successful Read.
    [[nodiscard]] const std::string& GetLayoutText() const noexcept { return m_layoutText; }

    // True once when some file's write time or size differs from what the
    // previous call (or Read) saw; a file that vanished counts as changed.
    bool PollChanged();

private:
    struct Stamp {
        FILETIME written{};
        ULONGLONG size = 0;
        bool exists = false;
        bool operator!=(const Stamp& other) const;
    };
    struct Document {
        DocumentKind kind;
        std::wstring path;
        std::string text;  // the last text that passed the checks
        Stamp seen;
    };
    static Stamp StampOf(const std::wstring& path);

    std::vector<Document> m_documents;
    std::string m_layoutText;
    std::unique_ptr<CPreviewImages> m_images;
};

// The system's text for an error code, without the line break.
std::wstring DescribeSystemError(DWORD error);
// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes, DWORD& error);

}  // namespace BkPreview
