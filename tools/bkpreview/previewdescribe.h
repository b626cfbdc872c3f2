// bkpreview --reference / --schema: the layout reference (Markdown) and the
// XML schema of layout, skins, styles and strings documents, written from the
// tag tables, the attribute rows and the notification table the program runs
// on. docs/layout-reference.md and docs/bkwin.xsd are their output.
#pragma once

#include <string>

namespace BkPreview {

// The element tags must be installed.
std::string DescribeReference();
std::string DescribeSchema();

}  // namespace BkPreview
