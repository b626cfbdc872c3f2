// The writer: each value type's Write, compact or pretty.
#include "services/json/bkjson.h"

#include <algorithm>
#include <charconv>
#include <cwchar>
#include <system_error>
#include <vector>

namespace BkJsonEx {

namespace {

void AppendIndent(std::wstring& out, int count)
{
    if (count > 0)
        out.append(static_cast<size_t>(count), L' ');
}

// Widened on the stack: appending a range of narrow characters would build
// a temporary wide string first.
void AppendNarrow(std::wstring& out, const char* begin, const char* end)
{
    wchar_t wide[400];
    size_t length = 0;
    for (const char* p = begin; p < end && length < sizeof(wide) / sizeof(wide[0]); ++p)
        wide[length++] = static_cast<unsigned char>(*p);
    out.append(wide, length);
}

// Decimal digits through to_chars: to_wstring goes through the runtime's
// vswprintf and a temporary string per number.
template <typename Int>
void AppendInteger(std::wstring& out, Int value)
{
    char text[24];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
    AppendNarrow(out, text, written.ptr);
}

bool IsContainer(const Value* value)
{
    return value->Type() == kTypeObject || value->Type() == kTypeArray;
}

}  // namespace

bool ValueNull::Write(std::wstring& out, bool, int, int) const
{
    out += L"null";
    return true;
}

bool ValueBool::Write(std::wstring& out, bool, int, int) const
{
    out += m_value ? L"true" : L"false";
    return true;
}

bool ValueLong::Write(std::wstring& out, bool, int, int) const
{
    AppendInteger(out, m_value);
    return true;
}

bool ValueLongLong::Write(std::wstring& out, bool, int, int) const
{
    AppendInteger(out, m_value);
    return true;
}

bool ValueDOUBLE::Write(std::wstring& out, bool, int, int) const
{
    // Fixed notation with a full stop, whatever the runtime's locale says (its
    // printf would write a decimal comma under German): six decimals when they
    // read back to the same value, else the shortest fixed text that does, so
    // the reader always gets back what was written. The smallest subnormal
    // needs 327 characters.
    char text[400];
    std::to_chars_result written = std::to_chars(text, text + sizeof(text), m_value, std::chars_format::fixed, 6);
    if (written.ec != std::errc())
        return false;
    double readBack = 0.0;
    const std::from_chars_result read = std::from_chars(text, written.ptr, readBack);
    if (read.ec != std::errc() || readBack != m_value) {
        written = std::to_chars(text, text + sizeof(text) - 2, m_value, std::chars_format::fixed);
        if (written.ec != std::errc())
            return false;
        // The reader takes a number without a full stop for an integer.
        if (std::find(text, written.ptr, '.') == written.ptr) {
            *written.ptr++ = '.';
            *written.ptr++ = '0';
        }
    }
    AppendNarrow(out, text, written.ptr);
    return true;
}

namespace {

// Code units the writer copies as they are.
bool IsPlain(wchar_t c)
{
    return c >= 32 && c != L'"' && c != L'/' && c != L'\\' && (c < 127 || c > 255);
}

}  // namespace

void ValueString::WriteText(std::wstring& out, const std::wstring& text)
{
    out += L'"';
    const wchar_t* p = text.data();
    const wchar_t* const end = p + text.size();
    while (p < end) {
        // Plain runs are appended whole, not a call per character.
        const wchar_t* run = p;
        while (p < end && IsPlain(*p))
            ++p;
        out.append(run, static_cast<size_t>(p - run));
        if (p == end)
            break;
        const wchar_t c = *p++;
        if (c == L'\0')
            break;
        switch (c) {
        case L'\b': out += L"\\b"; continue;
        case L'\t': out += L"\\t"; continue;
        case L'\n': out += L"\\n"; continue;
        case L'\f': out += L"\\f"; continue;
        case L'\r': out += L"\\r"; continue;
        case L'"': out += L"\\\""; continue;
        case L'/': out += L"\\/"; continue;
        case L'\\': out += L"\\\\"; continue;
        default: break;
        }
        static const wchar_t kHex[] = L"0123456789abcdef";
        const wchar_t escape[6] = {L'\\', L'u', kHex[(c >> 12) & 15], kHex[(c >> 8) & 15],
                                   kHex[(c >> 4) & 15], kHex[c & 15]};
        out.append(escape, 6);
    }
    out += L'"';
}

bool ValueString::Write(std::wstring& out, bool, int, int) const
{
    WriteText(out, m_value);
    return true;
}

namespace {

// A container being written: which child comes next, at which indent.
struct WriteFrame {
    const Value* container;
    size_t next;
    int indent;
    bool ownLines;  // pretty arrays: every element on a line of its own
};

// Writes `value` and everything below it from a work list of open
// containers rather than by recursion, so the depth of a tree built through
// handles never meets the stack's. Scalars write themselves.
void WriteTree(const Value& value, std::wstring& out, bool pretty, int indent, int step)
{
    std::vector<WriteFrame> open;
    // Writes a scalar whole, or the opening of a container and puts it on the list.
    const auto begin = [&](const Value& item, int itemIndent) {
        if (item.Type() == kTypeObject) {
            out += L'{';
            if (pretty)
                out += L"\r\n";
            open.push_back({&item, 0, itemIndent, false});
        } else if (item.Type() == kTypeArray) {
            const auto& array = static_cast<const ValueArray&>(item);
            bool ownLines = false;
            if (pretty) {
                ownLines = array.Size() > 1;
                for (size_t i = 0; i < array.Size() && !ownLines; ++i)
                    ownLines = IsContainer(array.At(i));
            }
            out += L'[';
            open.push_back({&item, 0, itemIndent, ownLines});
        } else {
            item.Write(out, pretty, itemIndent, step);
        }
    };

    begin(value, indent);
    while (!open.empty()) {
        WriteFrame& frame = open.back();
        const int childIndent = frame.indent + step;
        if (frame.container->Type() == kTypeObject) {
            const auto& members = static_cast<const ValueObject*>(frame.container)->Members();
            // The member before this one is written whole by now.
            if (frame.next > 0) {
                if (frame.next < members.size())
                    out += L',';
                if (pretty)
                    out += L"\r\n";
            }
            if (frame.next == members.size()) {
                if (pretty)
                    AppendIndent(out, frame.indent);
                out += L'}';
                open.pop_back();
                continue;
            }
            const Value& member = *members[frame.next++];
            if (pretty)
                AppendIndent(out, childIndent);
            ValueString::WriteText(out, member.Key());
            out += pretty ? L" : " : L":";
            begin(member, childIndent);  // may grow the list: `frame` is not used after
        } else {
            const auto& array = static_cast<const ValueArray&>(*frame.container);
            if (frame.next == array.Size()) {
                if (frame.ownLines) {
                    out += L"\r\n";
                    AppendIndent(out, frame.indent);
                }
                out += L']';
                open.pop_back();
                continue;
            }
            if (frame.next > 0)
                out += pretty ? L", " : L",";
            if (frame.ownLines) {
                out += L"\r\n";
                AppendIndent(out, childIndent);
            }
            begin(*array.At(frame.next++), childIndent);
        }
    }
}

}  // namespace

bool ValueObject::Write(std::wstring& out, bool pretty, int indent, int step) const
{
    WriteTree(*this, out, pretty, indent, step);
    return true;
}

bool ValueArray::Write(std::wstring& out, bool pretty, int indent, int step) const
{
    WriteTree(*this, out, pretty, indent, step);
    return true;
}

}  // namespace BkJsonEx
