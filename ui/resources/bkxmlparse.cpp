#include "ui/resources/bkxmlparse.h"

#include <tinyxml.h>

#include <cstring>

namespace BkWin {

namespace {

// Just past the first `end` at or after `p`, or the terminating NUL.
const char* SkipPast(const char* p, const char* end)
{
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : p + std::strlen(p);
}

bool StartsWith(const char* p, const char* prefix)
{
    return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

// From just after the '<' of a start tag to just past its '>'; quoted values
// may hold '>'. `selfClosing` tells whether the tag ended with "/>".
const char* SkipStartTag(const char* p, bool& selfClosing)
{
    char previous = 0;
    while (*p && *p != '>') {
        if (*p == '"' || *p == '\'') {
            const char quote = *p++;
            while (*p && *p != quote)
                ++p;
            if (!*p)
                break;
        }
        previous = *p++;
    }
    selfClosing = *p == '>' && previous == '/';
    return *p ? p + 1 : p;
}

void PlaceOf(const char* text, const char* at, int* row, int* column)
{
    int line = 1;
    const char* lineStart = text;
    for (const char* p = text; p < at; ++p) {
        if (*p == '\n') {
            ++line;
            lineStart = p + 1;
        }
    }
    if (row)
        *row = line;
    if (column)
        *column = static_cast<int>(at - lineStart) + 1;
}

}  // namespace

int BkXmlNestingDepth(const char* text, int limit, int* row, int* column)
{
    if (!text)
        return 0;
    int depth = 0;
    int deepest = 0;
    const char* p = text;
    while (*p) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (StartsWith(p, "<!--")) {
            p = SkipPast(p + 4, "-->");
        } else if (StartsWith(p, "<![CDATA[")) {
            p = SkipPast(p + 9, "]]>");
        } else if (p[1] == '?') {
            p = SkipPast(p + 2, "?>");
        } else if (p[1] == '!') {
            p = SkipPast(p + 2, ">");  // <!DOCTYPE ...> and the like
        } else if (p[1] == '/') {
            if (depth > 0)
                --depth;
            p = SkipPast(p + 2, ">");
        } else {
            // Anything else opens an element as far as the parser may be
            // concerned: counting too much is safe, too little is not.
            const char* tag = p;
            bool selfClosing = false;
            p = SkipStartTag(p + 1, selfClosing);
            if (selfClosing)
                continue;
            if (++depth > deepest)
                deepest = depth;
            if (depth > limit) {
                PlaceOf(text, tag, row, column);
                return depth;
            }
        }
    }
    return deepest;
}

bool BkXmlParse(TiXmlDocument& document, const char* text, BkXmlError* error)
{
    if (!text)
        text = "";
    int row = 0;
    int column = 0;
    if (BkXmlNestingDepth(text, kBkMaxXmlDepth, &row, &column) > kBkMaxXmlDepth) {
        document.Clear();
        if (error)
            *error = {"Elements nested too deeply", TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, row, column};
        return false;
    }
    document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        if (error)
            *error = {document.ErrorDesc(), document.ErrorId(), document.ErrorRow(), document.ErrorCol()};
        return false;
    }
    return true;
}

}  // namespace BkWin
