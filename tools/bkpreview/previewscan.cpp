#include "tools/bkpreview/previewscan.h"

#include <cstring>
#include <vector>

namespace BkPreview {

namespace {

bool IsNameChar(char c)
{
    return c && !std::strchr(" \t\r\n/>", c);
}

// Walks the text keeping line and column as the parser does: a line end
// starts a new line, and a UTF-8 character counts once.
class CCursor {
public:
    explicit CCursor(const char* text) : m_at(text) {}

    bool AtEnd() const { return !*m_at; }
    bool StartsWith(const char* prefix) const { return std::strncmp(m_at, prefix, std::strlen(prefix)) == 0; }
    char Peek() const { return *m_at; }
    int Line() const { return m_line; }
    int Column() const { return m_column; }

    void Advance()
    {
        if (!*m_at)
            return;
        const unsigned char c = static_cast<unsigned char>(*m_at++);
        if (c == '\n') {
            ++m_line;
            m_column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++m_column;
        }
    }
    void Advance(size_t count)
    {
        while (count-- > 0)
            Advance();
    }
    // Moves past `end`; to the end of the text when it never comes.
    void SkipPast(const char* end)
    {
        while (*m_at && !StartsWith(end))
            Advance();
        Advance(std::strlen(end));
    }
    std::string ReadName()
    {
        std::string name;
        while (IsNameChar(*m_at)) {
            name += *m_at;
            Advance();
        }
        return name;
    }

private:
    const char* m_at;
    int m_line = 1;
    int m_column = 1;
};

}  // namespace

UnclosedTag FindUnclosedTag(const char* text)
{
    std::vector<UnclosedTag> open;
    CCursor cursor(text ? text : "");
    while (!cursor.AtEnd()) {
        if (cursor.Peek() != '<') {
            cursor.Advance();
            continue;
        }
        if (cursor.StartsWith("<!--")) {
            cursor.SkipPast("-->");
            continue;
        }
        if (cursor.StartsWith("<![CDATA[")) {
            cursor.SkipPast("]]>");
            continue;
        }
        if (cursor.StartsWith("<?")) {
            cursor.SkipPast("?>");
            continue;
        }
        if (cursor.StartsWith("<!")) {
            cursor.SkipPast(">");
            continue;
        }
        UnclosedTag tag;
        tag.line = cursor.Line();
        tag.column = cursor.Column();
        cursor.Advance();
        if (cursor.Peek() == '/') {
            cursor.Advance();
            const std::string name = cursor.ReadName();
            cursor.SkipPast(">");
            if (!open.empty() && open.back().tag == name) {
                open.pop_back();
                continue;
            }
            // A wrong end tag: the element it interrupts is the unclosed one.
            return open.empty() ? UnclosedTag() : open.back();
        }
        tag.tag = cursor.ReadName();
        bool empty = false;
        char quote = 0;
        while (!cursor.AtEnd()) {
            const char c = cursor.Peek();
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            } else if (c == '<') {
                // A start tag cut short: the next tag begins.
                return tag;
            }
            empty = c == '/';
            cursor.Advance();
        }
        if (cursor.AtEnd())
            return tag;
        cursor.Advance();
        if (!empty && !tag.tag.empty())
            open.push_back(tag);
    }
    return open.empty() ? UnclosedTag() : open.back();
}

}  // namespace BkPreview
