// The writer: each value type's Write, compact or pretty.
#include "services/json/bkjson.h"

#include <algorithm>
#include <charconv>
#include <cwchar>
#include <system_error>
#include <vector>

namespace BkJsonEx {

namespace {

// Gathers the text in a buffer of its own and appends it to the string a
// block at a time: each piece is then a plain copy, without the capacity
// check and terminator of an append per piece.
class TextSink {
public:
    explicit TextSink(std::wstring& out) : m_out(out) {}
    ~TextSink() { Flush(); }
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    // Room for `count` (at most kCapacity) more characters at Cursor().
    void Reserve(size_t count)
    {
        if (Room() < count)
            Flush();
    }
    [[nodiscard]] size_t Room() const { return static_cast<size_t>(m_buffer + kCapacity - m_cursor); }
    wchar_t*& Cursor() { return m_cursor; }
    void Flush()
    {
        m_out.append(m_buffer, static_cast<size_t>(m_cursor - m_buffer));
        m_cursor = m_buffer;
    }

    void Put(wchar_t c)
    {
        Reserve(1);
        *m_cursor++ = c;
    }
    void Put(const wchar_t* text, size_t length)
    {
        if (length > kCapacity) {
            Flush();
            m_out.append(text, length);
            return;
        }
        Reserve(length);
        m_cursor = std::copy(text, text + length, m_cursor);
    }
    template <size_t N>
    void Put(const wchar_t (&text)[N])
    {
        Put(text, N - 1);
    }
    void PutSpaces(int count)
    {
        for (size_t left = count > 0 ? static_cast<size_t>(count) : 0; left > 0;) {
            Reserve(1);
            const size_t piece = std::min(left, Room());
            m_cursor = std::fill_n(m_cursor, piece, L' ');
            left -= piece;
        }
    }
    // Widens ASCII text of at most kCapacity characters.
    void PutNarrow(const char* begin, const char* end)
    {
        Reserve(static_cast<size_t>(end - begin));
        for (const char* p = begin; p < end; ++p)
            *m_cursor++ = static_cast<unsigned char>(*p);
    }

    // The string with everything so far, for a writer that appends to it itself.
    std::wstring& Flushed()
    {
        Flush();
        return m_out;
    }

    static constexpr size_t kCapacity = 4096;

private:
    std::wstring& m_out;
    wchar_t m_buffer[kCapacity];
    wchar_t* m_cursor = m_buffer;
};

// Decimal digits through to_chars: to_wstring goes through the runtime's
// vswprintf and a temporary string per number.
template <typename Int>
void PutInteger(TextSink& sink, Int value)
{
    char text[24];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
    sink.PutNarrow(text, written.ptr);
}

bool PutDouble(TextSink& sink, double value)
{
    // Fixed notation with a full stop, whatever the runtime's locale says (its
    // printf would write a decimal comma under German): six decimals when they
    // read back to the same value, else the shortest fixed text that does, so
    // the reader always gets back what was written. The smallest subnormal
    // needs 327 characters.
    char text[400];
    std::to_chars_result written = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
    if (written.ec != std::errc())
        return false;
    double readBack = 0.0;
    const std::from_chars_result read = std::from_chars(text, written.ptr, readBack);
    if (read.ec != std::errc() || readBack != value) {
        written = std::to_chars(text, text + sizeof(text) - 2, value, std::chars_format::fixed);
        if (written.ec != std::errc())
            return false;
        // The reader takes a number without a full stop for an integer.
        if (std::find(text, written.ptr, '.') == written.ptr) {
            *written.ptr++ = '.';
            *written.ptr++ = '0';
        }
    }
    sink.PutNarrow(text, written.ptr);
    return true;
}

// Code units the writer copies as they are: all but controls, the quote,
// the solidus, the backslash and 127..255. A table for the first 256 keeps
// the test of a character to one compare and one load.
struct PlainTable {
    bool plain[256];
    constexpr PlainTable() : plain()
    {
        for (int c = 32; c < 127; ++c)
            plain[c] = c != '"' && c != '/' && c != '\\';
    }
};
constexpr PlainTable kPlain;

bool IsPlain(wchar_t c)
{
    return c > 255 || kPlain.plain[c];
}

// The text quoted and escaped, up to its first NUL.
void PutText(TextSink& sink, std::wstring_view text)
{
    const wchar_t* p = text.data();
    const wchar_t* const end = p + text.size();
    sink.Put(L'"');
    wchar_t*& cursor = sink.Cursor();
    while (p < end) {
        // Plain characters are copied as they are scanned, as many as there is room for.
        const wchar_t* const stop = p + std::min(static_cast<size_t>(end - p), sink.Room());
        while (p < stop && IsPlain(*p))
            *cursor++ = *p++;
        if (p == end)
            break;
        if (IsPlain(*p)) {
            sink.Flush();
            continue;
        }
        const wchar_t c = *p++;
        if (c == L'\0')
            break;
        sink.Reserve(6);
        wchar_t second = 0;
        switch (c) {
        case L'\b': second = L'b'; break;
        case L'\t': second = L't'; break;
        case L'\n': second = L'n'; break;
        case L'\f': second = L'f'; break;
        case L'\r': second = L'r'; break;
        case L'"': second = L'"'; break;
        case L'/': second = L'/'; break;
        case L'\\': second = L'\\'; break;
        default: break;
        }
        *cursor++ = L'\\';
        if (second) {
            *cursor++ = second;
            continue;
        }
        static const wchar_t kHex[] = L"0123456789abcdef";
        cursor[0] = L'u';
        cursor[1] = kHex[(c >> 12) & 15];
        cursor[2] = kHex[(c >> 8) & 15];
        cursor[3] = kHex[(c >> 4) & 15];
        cursor[4] = kHex[c & 15];
        cursor += 5;
    }
    sink.Put(L'"');
}

// A scalar of the known types without a virtual call; false when it was not
// one of them. A double that cannot be written leaves nothing, as its Write.
bool PutScalar(TextSink& sink, const Value& item)
{
    switch (item.Type()) {
    case kTypeNull: sink.Put(L"null"); return true;
    case kTypeBool:
        if (static_cast<const ValueBool&>(item).Get())
            sink.Put(L"true");
        else
            sink.Put(L"false");
        return true;
    case kTypeString: PutText(sink, static_cast<const ValueString&>(item).View()); return true;
    case kTypeLong: PutInteger(sink, static_cast<const ValueLong&>(item).Get()); return true;
    case kTypeLongLong: PutInteger(sink, static_cast<const ValueLongLong&>(item).Get()); return true;
    case kTypeDouble: PutDouble(sink, static_cast<const ValueDOUBLE&>(item).Get()); return true;
    default: return false;
    }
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
    TextSink sink(out);
    PutInteger(sink, m_value);
    return true;
}

bool ValueLongLong::Write(std::wstring& out, bool, int, int) const
{
    TextSink sink(out);
    PutInteger(sink, m_value);
    return true;
}

bool ValueDOUBLE::Write(std::wstring& out, bool, int, int) const
{
    TextSink sink(out);
    return PutDouble(sink, m_value);
}

void ValueString::WriteText(std::wstring& out, const std::wstring& text)
{
    TextSink sink(out);
    PutText(sink, text);
}

bool ValueString::Write(std::wstring& out, bool, int, int) const
{
    TextSink sink(out);
    PutText(sink, m_value.View());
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
// handles never meets the stack's. Scalars of the known types are written
// here; any other value writes itself.
void WriteTree(const Value& value, std::wstring& out, bool pretty, int indent, int step)
{
    TextSink sink(out);
    std::vector<WriteFrame> open;
    // Writes a scalar whole, or the opening of a container and puts it on the list.
    const auto begin = [&](const Value& item, int itemIndent) {
        if (item.Type() == kTypeObject) {
            sink.Put(L'{');
            if (pretty)
                sink.Put(L"\r\n");
            open.push_back({&item, 0, itemIndent, false});
        } else if (item.Type() == kTypeArray) {
            const auto& array = static_cast<const ValueArray&>(item);
            bool ownLines = false;
            if (pretty) {
                ownLines = array.Size() > 1;
                for (size_t i = 0; i < array.Size() && !ownLines; ++i)
                    ownLines = IsContainer(array.At(i));
            }
            sink.Put(L'[');
            open.push_back({&item, 0, itemIndent, ownLines});
        } else {
            if (!PutScalar(sink, item))
                item.Write(sink.Flushed(), pretty, itemIndent, step);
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
                    sink.Put(L',');
                if (pretty)
                    sink.Put(L"\r\n");
            }
            if (frame.next == members.size()) {
                if (pretty)
                    sink.PutSpaces(frame.indent);
                sink.Put(L'}');
                open.pop_back();
                continue;
            }
            const Value& member = *members[frame.next++];
            if (pretty)
                sink.PutSpaces(childIndent);
            PutText(sink, member.Key());
            if (pretty)
                sink.Put(L" : ");
            else
                sink.Put(L':');
            begin(member, childIndent);  // may grow the list: `frame` is not used after
        } else {
            const auto& array = static_cast<const ValueArray&>(*frame.container);
            if (frame.next == array.Size()) {
                if (frame.ownLines) {
                    sink.Put(L"\r\n");
                    sink.PutSpaces(frame.indent);
                }
                sink.Put(L']');
                open.pop_back();
                continue;
            }
            if (frame.next > 0) {
                if (pretty)
                    sink.Put(L", ");
                else
                    sink.Put(L',');
            }
            if (frame.ownLines) {
                sink.Put(L"\r\n");
                sink.PutSpaces(childIndent);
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
