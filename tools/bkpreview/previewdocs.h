// The documents bkpreview shows: one layout and any number of skins, styles
// and strings documents that are added to the embedded ones. Each is read and
// checked before anything is replaced, so a broken edit never empties the
// tables or the window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace BkPreview {

enum class DocumentKind { Layout, Skins, Styles, Strings };

class CPreviewDocuments {
public:
    void Add(DocumentKind kind, const std::wstring& path);

    // Reads every file and checks that it parses and has the right root
    // element. On failure the texts of the last successful Read stay, and
    // `error` says which file and where (one line).
    bool Read(std::wstring& error);
    // Runs the UI bootstrap (the embedded documents) and adds the skins,
    // styles and strings documents of the last successful Read, in order.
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
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes, DWORD& error);

}  // namespace BkPreview
