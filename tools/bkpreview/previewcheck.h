// bkpreview --check: reads layout, skins, styles and strings documents as the
// framework does and reports what it would silently ignore or misread, one
// "FILE:LINE:COLUMN: error|warning: message" line per finding and a summary.
// What is known about tags and attributes comes from the tag tables and the
// attribute rows the framework runs on.
#pragma once

#include <string>
#include <vector>

#include "tools/bkpreview/previewargs.h"
#include "ui/resources/bkattributes.h"

namespace BkWin {
class CBkWindow;
}

namespace BkPreview {

enum class CheckSeverity { kError, kWarning };

struct CheckFinding {
    std::wstring file;
    int line = 0;
    int column = 0;
    CheckSeverity severity = CheckSeverity::kError;
    std::string message;  // UTF-8
};

// The exit codes of a check run.
constexpr int kCheckClean = 0;
constexpr int kCheckErrors = 1;
constexpr int kCheckUnreadable = 2;

// Checks the document named on the command line (of any of the four kinds)
// with the added skins, styles and strings documents; the element tags must
// be installed. Findings are appended in document order.
int CheckDocuments(const PreviewArgs& args, std::vector<CheckFinding>& findings);

// Every attribute an element takes, the first row of each name (its bases'
// before its own, then the layout parameters), with those the element's Load
// reads itself.
std::vector<BkWin::BkAttributeDescription> ListElementRows(BkWin::CBkWindow& element);

// The finding as printed.
std::wstring FormatFinding(const CheckFinding& finding);
// "N errors, M warnings".
std::wstring FormatCheckSummary(const std::vector<CheckFinding>& findings);

}  // namespace BkPreview
