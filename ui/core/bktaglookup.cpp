/*
 * Holds the two tag tables as static vectors behind Rows, which the functions for adding, listing
 * and finding rows share.
 */
#include "ui/core/bktagtable.h"

#include <cstring>

#include "ui/core/bkdialog.h"

namespace BkWin {
namespace {

std::vector<BkTagRow>& Rows(BkTagTableId table)
{
    // Built on first use, so rows can be added even during static initialization.
    static std::vector<BkTagRow> builtin = {{"dlg", &BkCreateElement<CBkDialog>, true}};
    static std::vector<BkTagRow> extension;
    return table == BkTagTableId::kBuiltin ? builtin : extension;
}

}  // namespace

void BkAddTagRows(BkTagTableId table, std::initializer_list<BkTagRow> rows)
{
    Rows(table).insert(Rows(table).end(), rows);
}

const std::vector<BkTagRow>& BkGetTagRows(BkTagTableId table)
{
    return Rows(table);
}

const BkTagRow* BkFindTagRow(BkTagTableId table, const char* tag)
{
    if (!tag)
        return nullptr;
    // The result points into the vector, and adding rows later may invalidate it.
    for (const BkTagRow& row : Rows(table)) {
        if (std::strcmp(row.tag, tag) == 0)
            return &row;
    }
    return nullptr;
}

}  // namespace BkWin
