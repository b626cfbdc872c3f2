// Reading the markup of the rich text family.
#pragma once

#include <string>

class TiXmlElement;
class TiXmlNode;

namespace BkWin {

// The element's tag in lower case: markup tags are matched without case.
std::string BkMarkupTag(const TiXmlElement& element);
// Appends every text below `node`, in document order.
void BkAppendMarkupText(const TiXmlNode& node, std::wstring& out);

}  // namespace BkWin
