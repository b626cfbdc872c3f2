// Finds where an element that is never closed was opened: the XML parser
// notices a missing end tag only where the text runs out or a wrong end tag
// comes, which may be far below the element a writer has to fix.
#pragma once

#include <string>

namespace BkPreview {

struct UnclosedTag {
    std::string tag;  // empty when every element is closed
    int line = 0;     // 1-based, as the parser counts
    int column = 0;
};

// The innermost element whose end tag is missing (the one a wrong end tag or
// the end of the text interrupts). Comments, CDATA sections, processing
// instructions, declarations and quoted attribute values are skipped.
UnclosedTag FindUnclosedTag(const char* text);

}  // namespace BkPreview
