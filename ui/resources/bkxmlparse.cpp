#include "ui/resources/bkxmlparse.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

namespace BkWin {

namespace {

// Whitespace inside inline markup goes through the parser as noncharacters
// (U+FDD0 + the index in kWhitespace, three bytes of UTF-8), which it keeps,
// and is put back in the parsed texts.
constexpr char kWhitespace[] = " \t\n\r";
constexpr char kMarkerLead0 = '\xEF';
constexpr char kMarkerLead1 = '\xB7';
constexpr unsigned char kMarkerBase = 0x90;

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

// What a '<' turned out to open.
enum class MarkupKind { kOther, kEndTag, kStartTag, kSelfClosingTag };

// Just past the markup that starts at `p` (a '<'). Comments, CDATA sections,
// processing instructions and declarations (<!DOCTYPE ...> and the like) are
// kOther; anything else that is no end tag counts as a start tag, as far as
// the parser may be concerned.
const char* SkipMarkup(const char* p, MarkupKind& kind)
{
    kind = MarkupKind::kOther;
    if (StartsWith(p, "<!--"))
        return SkipPast(p + 4, "-->");
    if (StartsWith(p, "<![CDATA["))
        return SkipPast(p + 9, "]]>");
    if (p[1] == '?')
        return SkipPast(p + 2, "?>");
    if (p[1] == '!')
        return SkipPast(p + 2, ">");
    if (p[1] == '/') {
        kind = MarkupKind::kEndTag;
        return SkipPast(p + 2, ">");
    }
    bool selfClosing = false;
    const char* next = SkipStartTag(p + 1, selfClosing);
    kind = selfClosing ? MarkupKind::kSelfClosingTag : MarkupKind::kStartTag;
    return next;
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

// `text` with the whitespace of inline markup content replaced by markers, in
// `out`; false (and `out` untouched) when there is none. Tags, comments,
// CDATA sections and the like stay as written.
bool MarkInlineWhitespace(const char* text, std::string& out)
{
    int inlineDepth = 0;
    bool marked = false;
    const char* copied = text;  // start of what is not yet in `out`
    const char* p = text;
    while (*p) {
        if (*p != '<') {
            const char* space = inlineDepth > 0 ? std::strchr(kWhitespace, *p) : nullptr;
            if (space) {
                if (!marked) {
                    out.clear();
                    marked = true;
                }
                out.append(copied, p);
                out += kMarkerLead0;
                out += kMarkerLead1;
                out += static_cast<char>(kMarkerBase + (space - kWhitespace));
                copied = p + 1;
            }
            ++p;
            continue;
        }
        const char* name = p + 1;
        MarkupKind kind;
        p = SkipMarkup(p, kind);
        if (kind == MarkupKind::kEndTag) {
            if (inlineDepth > 0)
                --inlineDepth;
        } else if (kind == MarkupKind::kStartTag) {
            if (inlineDepth > 0)
                ++inlineDepth;
            else if (BkXmlIsInlineMarkupTag(name))
                inlineDepth = 1;
        }
    }
    if (marked)
        out.append(copied, p);
    return marked;
}

// Puts the marked whitespace back into every text below `node`.
void RestoreInlineWhitespace(TiXmlNode& node)
{
    for (TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (child->Type() != TiXmlNode::TINYXML_TEXT) {
            RestoreInlineWhitespace(*child);
            continue;
        }
        const std::string& value = child->ValueStr();
        if (value.find(kMarkerLead0) == std::string::npos)
            continue;
        std::string restored;
        restored.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            const unsigned char last = i + 2 < value.size() ? static_cast<unsigned char>(value[i + 2]) : 0;
            if (value[i] == kMarkerLead0 && i + 2 < value.size() && value[i + 1] == kMarkerLead1 &&
                last >= kMarkerBase && last < kMarkerBase + sizeof(kWhitespace) - 1) {
                restored += kWhitespace[last - kMarkerBase];
                i += 2;
            } else {
                restored += value[i];
            }
        }
        child->SetValue(restored);
    }
}

}  // namespace

bool BkXmlIsInlineMarkupTag(const char* name)
{
    static const char* const kTags[] = {"richtext", "richtextex", "richtext2"};
    if (!name)
        return false;
    for (const char* tag : kTags) {
        const size_t length = std::strlen(tag);
        if (std::strncmp(name, tag, length) != 0)
            continue;
        const char next = name[length];
        if (next == '\0' || next == '>' || next == '/' || std::strchr(kWhitespace, next))
            return true;
    }
    return false;
}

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
        const char* tag = p;
        MarkupKind kind;
        p = SkipMarkup(p, kind);
        if (kind == MarkupKind::kEndTag) {
            if (depth > 0)
                --depth;
        } else if (kind == MarkupKind::kStartTag) {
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
    std::string marked;
    const bool hasMarks = MarkInlineWhitespace(text, marked);
    document.Parse(hasMarks ? marked.c_str() : text, nullptr, TIXML_ENCODING_UTF8);
    if (document.Error() && hasMarks) {
        // The markers moved rows and columns: the error where it was written.
        document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
        if (!document.Error())
            return true;
    }
    if (document.Error()) {
        if (error)
            *error = {document.ErrorDesc(), document.ErrorId(), document.ErrorRow(), document.ErrorCol()};
        return false;
    }
    if (hasMarks)
        RestoreInlineWhitespace(document);
    return true;
}

}  // namespace BkWin
