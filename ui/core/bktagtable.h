// The tag tables that turn a tag of a layout document into an element: the
// built-in table of every dialog and the extension table of
// CBkControlCreator, each tested in its order, the first match wins.
//
// ui/core knows no concrete element besides the dialog: the element library
// appends its rows at start-up (BkInstallElementTags), in each table's fixed
// order, before the first document is loaded. The tables are read-only after.
#pragma once

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/core/bkwindow.h"

namespace BkWin {

class IBkControlCreator;
class CBkDialog;

// Creates an unloaded element; `creator` is the extension factory the new
// element takes as its own (null when its row does not pass one).
using BkElementFactory = std::unique_ptr<CBkWindow> (*)(IBkControlCreator* creator);

struct BkTagRow {
    const char* tag;           // exact, case-sensitive
    BkElementFactory create;
    bool takesCreator;         // the new element gets the creating side's creator
};

enum class BkTagTableId {
    kBuiltin,    // every dialog's own table; starts with the dialog's "dlg" row
    kExtension,  // CBkControlCreator's table
};

// Appends rows after those already in `table`, keeping their order.
void BkAddTagRows(BkTagTableId table, std::initializer_list<BkTagRow> rows);
// The rows of `table` in lookup order.
const std::vector<BkTagRow>& BkGetTagRows(BkTagTableId table);
// The first row of `tag` in `table`, or null.
const BkTagRow* BkFindTagRow(BkTagTableId table, const char* tag);

// Whether T keeps a creator of its own (dialogs, and containers that make
// dialogs, such as the tab control for its pages).
template <typename T, typename = void>
struct BkKeepsCreator : std::false_type {};
template <typename T>
struct BkKeepsCreator<T, std::void_t<decltype(std::declval<T&>().SetCreator(nullptr))>> : std::true_type {};

// The factory of a row: a new T; a class that keeps a creator also takes it.
template <typename T>
std::unique_ptr<CBkWindow> BkCreateElement(IBkControlCreator* creator)
{
    auto element = std::make_unique<T>();
    if constexpr (BkKeepsCreator<T>::value)
        element->SetCreator(creator);
    else
        (void)creator;
    return element;
}

}  // namespace BkWin
