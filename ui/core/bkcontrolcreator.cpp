/*
 * Creates elements for extension tags from their table row, answering null when the row or its
 * create function is absent.
 */
#include "ui/core/bkcontrolcreator.h"

#include "ui/core/bktagtable.h"

namespace BkWin {

std::unique_ptr<CBkWindow> CBkControlCreator::CreateControl(const char* tag)
{
    const BkTagRow* row = BkFindTagRow(BkTagTableId::kExtension, tag);
    if (!row || !row->create)
        return nullptr;
    return row->create(row->takesCreator ? this : nullptr);
}

}  // namespace BkWin
