// The tag tables of layout documents, in their lookup order (declared in
// ui/core/bktagtable.h). Add the row of a new element class at its place in
// the order; each table ends with the null row.
#include "ui/core/bktagtable.h"

#include "ui/core/bkdialog.h"
#include "ui/elements/bkbasic.h"
#include "ui/elements/bkdlgbtn.h"

namespace BkWin {

// Hands out the first table as a bare pointer with no length, so a caller can find the end only by
// the row whose tag is null. Rows stay in lookup order, and nothing may follow that null row.
const BkTagRow* BkGetBuiltinTagTable()
{
    // Static storage keeps the rows alive after the return. Each row ties a tag to the
    // BkCreateElement instantiation for its class, so a new class needs its header included above.
    // The tag strings are what layouts spell, "imgrotale" included, so respelling one changes
    // which documents match.
    static const BkTagRow kRows[] = {
        {"dlg", &BkCreateElement<CBkDialog>, true},
        {"text", &BkCreateElement<CBkStatic>, false},
        {"button", &BkCreateElement<CBkButton>, false},
        {"img", &BkCreateElement<CBkImageWnd>, false},
        {"imgbg", &BkCreateElement<CBkImageBg>, false},
        {"scrollimg", &BkCreateElement<CBkImageScroll>, false},
        {"imgbtn", &BkCreateElement<CBkImageBtnWnd>, false},
        {"skinbtn", &BkCreateElement<CBkSkinBtnWnd>, false},
        {"icon", &BkCreateElement<CBkIconWnd>, false},
        {"link", &BkCreateElement<CBkLink>, false},
        {"memimage", &BkCreateElement<CBkMemoryImage>, false},
        {"storageimage", &BkCreateElement<CBkStorageImage>, false},
        {"storageimageex", &BkCreateElement<CBkStorageImageEx>, false},
        {"imgbtnsized", &BkCreateElement<CBkImgbtnsized>, false},
        {"imggray", &BkCreateElement<CBkImgGray>, false},
        {"imgex", &BkCreateElement<CBkImageEx>, false},
        {"imgrotale", &BkCreateElement<CBkImageRotale>, false},
        {"dlgbtn", &BkCreateElement<CBkDialogButton>, true},
        {"hicon", &BkCreateElement<CBkHIcon>, false},
        {nullptr, nullptr, false},
    };
    return kRows;
}

// Works as the built-in table does, with its own null row, so the two can be walked by the same
// loop.
const BkTagRow* BkGetExtensionTagTable()
{
    static const BkTagRow kRows[] = {
        {"rundrect", &BkCreateElement<CBkRoundRect>, false},
        {"rundrectpath", &BkCreateElement<CBkRoundRectPath>, false},
        {"dlgbtnEx2", &BkCreateElement<CBkDlgBtnEx2>, false},
        {"syncstatusbtn", &BkCreateElement<CBkSyncStatusDlgBtn>, true},
        {"roundrectdlgbtn", &BkCreateElement<BkRoundRectDlgBtn>, true},
        {nullptr, nullptr, false},
    };
    return kRows;
}

}  // namespace BkWin
