// Reading the markup of the rich text family, and the inline whitespace rule
// its elements share: runs of whitespace collapse to one space, a space at the
// edge of a text next to an inline sibling stays, and whitespace-only texts
// holding a line break (indentation) and whitespace at the start or end of a
// line (the element's start and end, a break) go.
#pragma once

#include <string>

class TiXmlElement;
class TiXmlNode;
class TiXmlText;

namespace BkWin {

// The element's tag in lower case: markup tags are matched without case.
std::string BkMarkupTag(const TiXmlElement& element);
// The font code bits a style tag adds: `b` bold, `i` italic, `u` underline;
// 0 for any other tag.
unsigned BkMarkupStyleBits(const std::string& tag);
// Appends every text below `node`, in document order; with `breaks`, a line
// break (`br`) adds a newline.
void BkAppendMarkupText(const TiXmlNode& node, std::wstring& out, bool breaks = false);
// Applies the inline rule to the markup's texts (the element's own copy):
// `br` ends a line, `img` is inline content; texts left empty are removed.
void BkApplyMarkupWhitespace(TiXmlElement& markup);

// The inline rule over a flow of texts in document order.
class BkInlineWhitespace {
public:
    // Rewrites one text of the flow in place.
    void Text(TiXmlText& text);
    // The line ends here: a space it ended with goes.
    void LineBreak();
    // Inline content that is not text (an image): a space may follow it.
    void Content();
    // The element ends.
    void End() { LineBreak(); }

private:
    TiXmlText* m_trailing = nullptr;  // the text that ends in the last space given out
    bool m_afterSpace = true;         // at a line start or just after a space
};

}  // namespace BkWin
