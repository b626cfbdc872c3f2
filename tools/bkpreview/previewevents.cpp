/*
 * Writes notification records as JSON lines, driven by tables instead of code per notification.
 * Each row of kCodeRows ties a code to a name and to field lists that give a JSON name, a type and
 * a byte offset into the record. FormatNotifyLine looks up the row and walks its fields, and
 * CPreviewEventLog appends the result to a file. A new code needs a row, and a field list if no
 * existing one fits its record.
 */
#include "tools/bkpreview/previewevents.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/list/bklist.h"
#include "ui/host/bkhostnotify.h"

namespace BkPreview {

namespace {

using BkWin::BKNMCOMMAND;
using BkWin::BKNMITEM;

// The records of the host's own codes. A later element code adds its fields
// here and a row below.
const NotifyField kItemFields[] = {
    {"id", FieldType::Int, offsetof(BKNMITEM, uItemID)},
};
const NotifyField kCommandFields[] = {
    {"id", FieldType::Int, offsetof(BKNMCOMMAND, uItemID)},
    {"class", FieldType::Utf8Text, offsetof(BKNMCOMMAND, szItemClass)},
};

// The element records: value changes (slider, tab control) and moves of
// native windows.
using BkWin::BKNMREALWNDMOVE;
using BkWin::BKNMVALUECHANGE;
// The refuse value is the one the record holds when the line is formatted, so a handler's answer
// shows only if it was set before that.
const NotifyField kValueFields[] = {
    {"id", FieldType::Int, offsetof(BKNMVALUECHANGE, uItemID)},
    {"new", FieldType::Int, offsetof(BKNMVALUECHANGE, nNewValue)},
    {"old", FieldType::Int, offsetof(BKNMVALUECHANGE, nOldValue)},
    {"refuse", FieldType::Int, offsetof(BKNMVALUECHANGE, bRefuse)},
};
// The rectangle is flattened into four numbers by taking the offset of each of its members.
const NotifyField kMoveFields[] = {
    {"id", FieldType::Int, offsetof(BKNMREALWNDMOVE, uItemID)},
    {"left", FieldType::Int, offsetof(BKNMREALWNDMOVE, rcWnd.left)},
    {"top", FieldType::Int, offsetof(BKNMREALWNDMOVE, rcWnd.top)},
    {"right", FieldType::Int, offsetof(BKNMREALWNDMOVE, rcWnd.right)},
    {"bottom", FieldType::Int, offsetof(BKNMREALWNDMOVE, rcWnd.bottom)},
};

using BkWin::BKNMLISTITEM;
using BkWin::BKNMLISTWND;

// List events: the list's record; items add the child's fields.
const NotifyField kListFields[] = {
    {"id", FieldType::Int, offsetof(BKNMLISTWND, listId)},
    {"event", FieldType::Int, offsetof(BKNMLISTWND, event)},
    {"index", FieldType::Int, offsetof(BKNMLISTWND, itemIndex)},
    {"class", FieldType::Utf8Text, offsetof(BKNMLISTWND, listClass)},
    {"item", FieldType::Int, offsetof(BKNMLISTWND, itemId)},
    {"itemclass", FieldType::Utf8Text, offsetof(BKNMLISTWND, itemClass)},
};
// These offsets count from the start of BKNMLISTITEM, not from the end of the shorter record. They
// may be read only when IsItemRecord has accepted the record.
const NotifyField kListItemFields[] = {
    {"child", FieldType::Int, offsetof(BKNMLISTITEM, childId)},
    {"childclass", FieldType::Utf8Text, offsetof(BKNMLISTITEM, childClass)},
    {"checked", FieldType::Int, offsetof(BKNMLISTITEM, checked)},
    {"uniqueid", FieldType::Int, offsetof(BKNMLISTITEM, uniqueId)},
};
// The choice rests on numeric order: events up to and including kBkListItemDblClk use the short
// form, those above it the long one. The value given to a new event thus decides which fields are
// read from its record.
bool IsItemRecord(const NMHDR& header)
{
    return reinterpret_cast<const BKNMLISTWND&>(header).event > BkWin::kBkListItemDblClk;
}

// The array's length is deduced, so the field count follows when a list grows or shrinks. The test
// for a long form stays null, and such rows write one list only.
template <size_t N>
constexpr NotifyCodeRow Row(UINT code, const char* name, const NotifyField (&fields)[N])
{
    return NotifyCodeRow{code, name, fields, N};
}
template <size_t N, size_t M>
constexpr NotifyCodeRow Row(UINT code, const char* name, const NotifyField (&fields)[N],
                            bool (*isLong)(const NMHDR&), const NotifyField (&longFields)[M])
{
    return NotifyCodeRow{code, name, fields, N, isLong, longFields, M};
}

// A row must name fields of the record type its code is really sent with, because the offsets are
// applied without any check. The rows keep pointers to the static lists above.
const NotifyCodeRow kCodeRows[] = {
    Row(BkWin::BKNM_COMMAND, "command", kCommandFields),
    Row(BkWin::BKNM_MOUSEHOVER, "mousehover", kItemFields),
    Row(BkWin::BKNM_MOUSELEAVE, "mouseleave", kItemFields),
    Row(BkWin::BKNM_LBUTTONDOWN, "lbuttondown", kItemFields),
    Row(BkWin::BKNM_LBUTTONDBLCLK, "lbuttondblclk", kCommandFields),
    Row(BkWin::BKNM_RBUTTONDOWN, "rbuttondown", kItemFields),
    Row(BkWin::BKNM_RBUTTONUP, "rbuttonup", kItemFields),
    Row(BkWin::BKNM_REALWND_MOVED, "realwnd_moved", kMoveFields),
    Row(BkWin::BKNM_TAB_SELCHANGING, "tab_selchanging", kValueFields),
    Row(BkWin::BKNM_TAB_HOVERCHANGED, "tab_hoverchanged", kValueFields),
    Row(BkWin::BKNM_SLIDER_POSCHANGING, "slider_poschanging", kValueFields),
    Row(BkWin::BKNM_SLIDER_POSCHANGED, "slider_poschanged", kValueFields),
    Row(BkWin::BKNM_LIST_EVENT, "list_event", kListFields, IsItemRecord, kListItemFields),
};

void AppendJsonString(std::string& out, const char* text)
{
    out += '"';
    for (const char* p = text; *p; ++p) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is
        // signed, and would be taken for control characters below 0x20.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);  // UTF-8 passes through
        }
    }
    out += '"';
}

// Offsets are taken from the whole record, whose first member is the NMHDR, so the header's
// address is the base. The leading comma means that a member must already have been written.
void AppendField(std::string& out, const NMHDR& header, const NotifyField& field)
{
    const char* record = reinterpret_cast<const char*>(&header);
    out += ",\"";
    out += field.name;
    out += "\":";
    switch (field.type) {
    case FieldType::Int:
        // Reads exactly one int at the offset, so a field listed as Int must have that size in the
        // record.
        out += std::to_string(*reinterpret_cast<const int*>(record + field.offset));
        break;
    case FieldType::Utf8Text: {
        // The record holds a pointer to the text, not the characters, hence the double
        // indirection. A null pointer is written as a bare null, which a reader can tell from an
        // empty string.
        const char* text = *reinterpret_cast<const char* const*>(record + field.offset);
        if (text)
            AppendJsonString(out, text);
        else
            out += "null";
        break;
    }
    }
}

}  // namespace

const NotifyCodeRow* FindNotifyCodeRow(UINT code)
{
    for (const NotifyCodeRow& row : kCodeRows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// The table is static, so the pointer stays valid for the whole run and must not be freed.
const NotifyCodeRow* GetNotifyCodeRows(size_t& count)
{
    count = sizeof(kCodeRows) / sizeof(kCodeRows[0]);
    return kCodeRows;
}

// A command record with id 7 and class "button" gives
// {"code":N,"name":"command","id":7,"class":"button"}, N being the code as a signed number. A code
// without a row has no name member and gets just its id.
std::string FormatNotifyLine(const NMHDR& header, const std::string& extra)
{
    std::string line = "{\"code\":" + std::to_string(static_cast<int>(header.code));
    if (const NotifyCodeRow* row = FindNotifyCodeRow(header.code)) {
        line += ",\"name\":";
        AppendJsonString(line, row->name);
        for (size_t i = 0; i < row->fieldCount; ++i)
            AppendField(line, header, row->fields[i]);
        // The test runs only for rows that have one, and the extra fields follow the common ones.
        // A short list record thus ends at "itemclass", while a long one goes on with "child".
        if (row->isLong && row->isLong(header)) {
            for (size_t i = 0; i < row->longFieldCount; ++i)
                AppendField(line, header, row->longFields[i]);
        }
    } else {
        // Every host record carries the element id after its header.
        AppendField(line, header, kItemFields[0]);
    }
    // The text is inserted as it is, without escaping, so the caller has to pass finished JSON
    // members.
    line += extra;
    line += '}';
    return line;
}

// An existing file is emptied, so a log covers one run. The error is set only on failure.
bool CPreviewEventLog::Open(const std::wstring& path, DWORD& error)
{
    // Readers may follow the file while it grows.
    m_file.reset(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_file)
        error = ::GetLastError();
    return static_cast<bool>(m_file);
}

void CPreviewEventLog::Write(const NMHDR& header, const std::string& extra)
{
    if (!m_file)
        return;
    // The line and its end go out in a single call, following what this handle wrote before.
    const std::string line = FormatNotifyLine(header, extra) + "\n";
    // Unbuffered: the line is in the file when WriteFile returns.
    DWORD written = 0;
    ::WriteFile(m_file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace BkPreview
