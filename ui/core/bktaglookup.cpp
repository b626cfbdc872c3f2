#include "ui/core/bktagtable.h"

#include <cstring>

namespace BkWin {

const BkTagRow* BkFindTagRow(const BkTagRow* table, const char* tag)
{
    if (!table || !tag)
        return nullptr;
    for (const BkTagRow* row = table; row->tag; ++row) {
        if (std::strcmp(row->tag, tag) == 0)
            return row;
    }
    return nullptr;
}

}  // namespace BkWin
