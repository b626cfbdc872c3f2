// The notification log of `--events`: every record the host window sends its
// owner becomes one JSON line, written through at once so that another
// program can follow the file while the window runs.
#pragma once

#include <windows.h>

#include <string>

#include "base/bkhandle.h"

namespace BkPreview {

// How one field of a notification record is written.
enum class FieldType { Int, Utf8Text };

struct NotifyField {
    const char* name;  // the JSON name
    FieldType type;
    size_t offset;     // from the start of the record (its NMHDR)
};

// One row per notification code the host sends: the constant's name in lower
// case without its prefix, and the fields after the header, in record order.
// A code whose records come in a short and a long form (list events: items
// add their child's fields) names the test for the long form and its extra
// fields, which follow the others.
struct NotifyCodeRow {
    UINT code;
    const char* name;
    const NotifyField* fields;
    size_t fieldCount;
    bool (*isLong)(const NMHDR& header) = nullptr;
    const NotifyField* longFields = nullptr;
    size_t longFieldCount = 0;
};

// The row of a code, or null for a code no row describes.
const NotifyCodeRow* FindNotifyCodeRow(UINT code);
// Every row, in code order (for the generated reference).
const NotifyCodeRow* GetNotifyCodeRows(size_t& count);

// The JSON line (without line end) of one host record; `extra` (JSON
// members, each with its leading comma) goes after the record's fields.
std::string FormatNotifyLine(const NMHDR& header, const std::string& extra = std::string());

class CPreviewEventLog {
public:
    // Creates (or empties) the file; false when it cannot be opened.
    bool Open(const std::wstring& path, DWORD& error);
    [[nodiscard]] bool IsOpen() const noexcept { return static_cast<bool>(m_file); }
    // Appends the record's line; nothing when the log is not open.
    void Write(const NMHDR& header, const std::string& extra = std::string());

private:
    BkWin::CBkFileHandle m_file;
};

}  // namespace BkPreview
