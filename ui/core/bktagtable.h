// The tag tables that turn a tag of a layout document into an element: the
// built-in table of every dialog and the extension table of
// CBkControlCreator, each tested in its order, the first match wins.
//
// ui/core knows no concrete element, so the rows live with the element
// classes: ui/elements/bktagtable.cpp defines both tables (each row names its
// class through BkCreateElement<T>) and ends each with a null row. Add a row
// there, in the table's fixed order, when an element class arrives.
#pragma once

#include <memory>
#include <type_traits>

#include "ui/core/bkwindow.h"

namespace BkWin {

class IBkControlCreator;
class CBkDialog;

// Creates an unloaded element; `creator` is the extension factory the new
// element takes as its own (null when its row does not pass one).
using BkElementFactory = std::unique_ptr<CBkWindow> (*)(IBkControlCreator* creator);

struct BkTagRow {
    const char* tag;           // exact, case-sensitive; null ends the table
    BkElementFactory create;
    bool takesCreator;         // the new element gets the creating side's creator
};

// Rows of the built-in table of every dialog (ends with a null row).
const BkTagRow* BkGetBuiltinTagTable();
// Rows of CBkControlCreator's extension table (ends with a null row).
const BkTagRow* BkGetExtensionTagTable();

// The row of `tag` in `table`, or null.
const BkTagRow* BkFindTagRow(const BkTagRow* table, const char* tag);

// The factory of a row: a new T; a dialog class also takes the creator.
template <typename T>
std::unique_ptr<CBkWindow> BkCreateElement(IBkControlCreator* creator)
{
    auto element = std::make_unique<T>();
    if constexpr (std::is_base_of_v<CBkDialog, T>)
        element->SetCreator(creator);
    else
        (void)creator;
    return element;
}

}  // namespace BkWin
