// The artwork directory of bkpreview (--images DIR): every DIR\<id>.png and
// DIR\<id>.jpg stands in for the embedded image of that id and type. The
// files are read into memory at each Read, so that the pools see one
// consistent set, and watched like the documents.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/resources/bkresoverride.h"

namespace BkPreview {

class CPreviewImages : public BkWin::IBkResOverride {
public:
    explicit CPreviewImages(std::wstring directory);

    // Reads every image file of the directory. On failure the images of the
    // last successful Read stay and `error` says which file (one line).
    bool Read(std::wstring& error);
    // True once when a file was added, removed, rewritten or resized since
    // the previous call (or Read).
    bool PollChanged();
    [[nodiscard]] size_t GetCount() const noexcept { return m_images.size(); }

    // IBkResOverride:
    bool LoadData(WORD id, const char* type, BkWin::BkResBuffer& buffer) override;
    bool Holds(WORD id, const char* type) override;

private:
    struct Entry {
        std::wstring name;
        FILETIME written{};
        ULONGLONG size = 0;
        bool operator==(const Entry& other) const;
    };
    // (id, "png" or "jpg")
    using Key = std::pair<WORD, std::string>;

    // The image files of the directory, by name; false when it cannot be listed.
    bool List(std::vector<Entry>& entries, DWORD& error) const;

    std::wstring m_directory;
    std::map<Key, BkWin::BkResBuffer> m_images;
    std::vector<Entry> m_seen;
};

// "201.png" -> (201, "png"); false for any other name (ids 1 to 65535).
bool ParseImageFileName(const std::wstring& name, WORD& id, std::string& type);

}  // namespace BkPreview
