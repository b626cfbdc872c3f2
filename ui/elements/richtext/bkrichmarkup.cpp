// The markup helpers of the rich text family and its inline whitespace rule.
#include "ui/elements/richtext/bkrichmarkup.h"

#include <tinyxml.h>

#include "base/bkstrconv.h"

namespace BkWin {

namespace {

// ASCII whitespace only: a no-break space arrives as UTF-8 bytes that match none of these, so it
// survives collapsing.
bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whitespace only, with a line break in it: indentation of the document.
bool IsIndentation(const std::string& text)
{
    // A lone " " between two inline elements has no break and stays; "\n  " counts as indentation.
    // Empty text gives false.
    bool lineBreak = false;
    for (char c : text) {
        if (!IsXmlSpace(c))
            return false;
        lineBreak = lineBreak || c == '\n' || c == '\r';
    }
    return lineBreak;
}

// Depth first and with one shared rule, so spaces collapse across tags: "a " followed by " b"
// inside a child becomes "a " and "b".
void ApplyToChildren(TiXmlNode& node, BkInlineWhitespace& rule)
{
    for (TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (TiXmlText* text = child->ToText()) {
            rule.Text(*text);
        } else if (TiXmlElement* element = child->ToElement()) {
            const std::string tag = BkMarkupTag(*element);
            if (tag == "br")
                rule.LineBreak();
            else if (tag == "img")
                rule.Content();
            ApplyToChildren(*element, rule);
        }
    }
}

void RemoveEmptyTexts(TiXmlNode& node)
{
    TiXmlNode* child = node.FirstChild();
    while (child) {
        // Taken before the removal, because RemoveChild deletes the node and its sibling link with
        // it.
        TiXmlNode* next = child->NextSibling();
        if (child->Type() == TiXmlNode::TINYXML_TEXT && child->ValueStr().empty())
            node.RemoveChild(child);
        else if (child->Type() == TiXmlNode::TINYXML_ELEMENT)
            RemoveEmptyTexts(*child);
        child = next;
    }
}

}  // namespace

std::string BkMarkupTag(const TiXmlElement& element)
{
    std::string tag = element.Value() ? element.Value() : "";
    // Only A to Z are folded, so the result does not depend on the locale.
    for (char& c : tag)
        c = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    return tag;
}

unsigned BkMarkupStyleBits(const std::string& tag)
{
    if (tag == "b")
        return 0x04;
    if (tag == "i")
        return 0x01;
    if (tag == "u")
        return 0x02;
    return 0;
}

void BkAppendMarkupText(const TiXmlNode& node, std::wstring& out, bool breaks)
{
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (child->Type() == TiXmlNode::TINYXML_TEXT) {
            out += BkUtf8ToWide(child->Value() ? child->Value() : "");
        } else if (const TiXmlElement* element = child->ToElement()) {
            if (breaks && BkMarkupTag(*element) == "br")
                out += L'\n';
            BkAppendMarkupText(*element, out, breaks);
        }
    }
}

void BkApplyMarkupWhitespace(TiXmlElement& markup)
{
    BkInlineWhitespace rule;
    ApplyToChildren(markup, rule);
    // Must come before the removal: the rule may still point at a text node, and dropping its last
    // space can leave that text empty.
    rule.End();
    RemoveEmptyTexts(markup);
}

void BkInlineWhitespace::Text(TiXmlText& text)
{
    const std::string& value = text.ValueStr();
    // Returns without touching the state, so indentation neither counts as a space nor ends the
    // line: "a", "\n  ", "b" reads "ab".
    if (IsIndentation(value)) {
        text.SetValue("");
        return;
    }
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (!IsXmlSpace(c)) {
            out += c;
            m_afterSpace = false;
        } else if (!m_afterSpace) {
            out += ' ';
            m_afterSpace = true;
        }
    }
    // A text that collapsed to nothing leaves m_trailing alone, since the line's last space still
    // sits in the earlier text.
    if (!out.empty())
        m_trailing = out.back() == ' ' ? &text : nullptr;
    text.SetValue(out);
}

void BkInlineWhitespace::LineBreak()
{
    if (m_trailing) {
        std::string value = m_trailing->ValueStr();
        if (!value.empty() && value.back() == ' ') {
            value.pop_back();
            m_trailing->SetValue(value);
        }
    }
    m_trailing = nullptr;
    // Spaces that open the next line are dropped as if one had just been given out.
    m_afterSpace = true;
}

void BkInlineWhitespace::Content()
{
    m_trailing = nullptr;
    m_afterSpace = false;
}

}  // namespace BkWin
