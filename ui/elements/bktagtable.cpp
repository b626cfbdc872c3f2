// The tag tables of layout documents, in their lookup order (declared in
// ui/core/bktagtable.h). Add the row of a new element class at its place in
// the order; each table ends with the null row.
#include "ui/core/bktagtable.h"

#include "ui/core/bkdialog.h"

namespace BkWin {

const BkTagRow* BkGetBuiltinTagTable()
{
    static const BkTagRow kRows[] = {
        {"dlg", &BkCreateElement<CBkDialog>, true},
        {nullptr, nullptr, false},
    };
    return kRows;
}

const BkTagRow* BkGetExtensionTagTable()
{
    static const BkTagRow kRows[] = {
        {nullptr, nullptr, false},
    };
    return kRows;
}

}  // namespace BkWin
