// The one way UI documents (layouts, skins, styles, strings) are parsed. The
// XML parser recurses once per level of nesting and overflows the stack of
// the UI thread at a few thousand levels, so over-deep documents are refused
// by a linear scan before the parser sees them.
#pragma once

#include <string>

class TiXmlDocument;

namespace BkWin {

// Deeper element nesting than this is refused. Well above what any layout can
// use (the element tree is cut at 256 levels) and far below the depth at
// which the parser runs out of stack.
constexpr int kBkMaxXmlDepth = 1024;

// Why a document was refused, in the parser's terms (row and column 1-based).
struct BkXmlError {
    std::string desc;
    int id = 0;
    int row = 0;
    int column = 0;
};

// Parses NUL-terminated UTF-8 text into `document`. False when the text is
// nested too deeply or does not parse; `error` (when given) then says why.
// Texts are trimmed and their runs of whitespace collapsed, and texts of
// whitespace only are dropped, except inside the elements whose content is
// inline markup (BkXmlIsInlineMarkupTag): there every text keeps its
// whitespace as written, since those elements apply their own inline rule.
bool BkXmlParse(TiXmlDocument& document, const char* text, BkXmlError* error = nullptr);

// The deepest element nesting of the text, counting only as far as `limit`
// + 1. Comments, CDATA sections, processing instructions, declarations and
// quoted attribute values (which may hold '<' and '>') open no level; `row`
// and `column` receive the place of the first element beyond `limit`.
int BkXmlNestingDepth(const char* text, int limit, int* row = nullptr, int* column = nullptr);

// The rich text family: richtext, richtextex, richtext2. `name` may run on
// past the tag name (the rest of a start tag).
bool BkXmlIsInlineMarkupTag(const char* name);

}  // namespace BkWin
