// The element rows of the tag tables, in their lookup order. Add the row of a
// new element class at its place in the order.
#include "ui/elements/bkelementtags.h"

#include "ui/core/bkdialog.h"
#include "ui/core/bklinearlayout.h"
#include "ui/core/bktagtable.h"
#include "ui/elements/basic/bkbasic.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/elements/dlgbtn/bkdlgbtn.h"
#include "ui/elements/drawing/bkdrawing.h"
#include "ui/elements/list/bklist.h"
#include "ui/elements/richtext/bkrichtext.h"
#include "ui/elements/richtext/bkrichtext2.h"
#include "ui/elements/tab/bktabctrl.h"
#include "ui/elements/value/bkvaluectrl.h"

namespace BkWin {

void BkInstallElementTags()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The builtin table already starts with the core's "dlg" row.
    BkAddTagRows(BkTagTableId::kBuiltin, {
        {"text", &BkCreateElement<CBkStatic>, false},
        {"button", &BkCreateElement<CBkButton>, false},
        {"img", &BkCreateElement<CBkImageWnd>, false},
        {"imgbg", &BkCreateElement<CBkImageBg>, false},
        {"scrollimg", &BkCreateElement<CBkImageScroll>, false},
        {"progress", &BkCreateElement<CBkProgress>, false},
        {"progressex", &BkCreateElement<CBkProgressEx>, false},
        {"imgbtn", &BkCreateElement<CBkImageBtnWnd>, false},
        {"skinbtn", &BkCreateElement<CBkSkinBtnWnd>, false},
        {"realwnd", &BkCreateElement<CBkRealWnd>, false},
        {"realwnd2", &BkCreateElement<CBkRealWnd2>, false},
        {"hr", &BkCreateElement<CBkLine>, false},
        {"check", &BkCreateElement<CBkCheckBox>, false},
        {"icon", &BkCreateElement<CBkIconWnd>, false},
        {"tabctrl", &BkCreateElement<CBkTabCtrl>, true},
        {"radio", &BkCreateElement<CBkRadioBox>, false},
        {"customradio", &BkCreateElement<CBkSelfDefineRadioBox>, false},
        {"richtext", &BkCreateElement<CBkRichText>, false},
        {"link", &BkCreateElement<CBkLink>, false},
        {"memimage", &BkCreateElement<CBkMemoryImage>, false},
        {"storageimage", &BkCreateElement<CBkStorageImage>, false},
        {"storageimageex", &BkCreateElement<CBkStorageImageEx>, false},
        {"imgbtnsized", &BkCreateElement<CBkImgbtnsized>, false},
        {"imggray", &BkCreateElement<CBkImgGray>, false},
        {"imgex", &BkCreateElement<CBkImageEx>, false},
        {"imgrotale", &BkCreateElement<CBkImageRotale>, false},
        {"slider", &BkCreateElement<BkSlider>, false},
        {"dlgbtn", &BkCreateElement<CBkDialogButton>, true},
        {"hicon", &BkCreateElement<CBkHIcon>, false},
    });
    BkAddTagRows(BkTagTableId::kExtension, {
        {"listwnd", &BkCreateElement<CBkListWnd>, true},
        {"listitem", &BkCreateElement<CBkListItem>, true},
        {"rundrect", &BkCreateElement<CBkRoundRect>, false},
        {"rundrectpath", &BkCreateElement<CBkRoundRectPath>, false},
        {"expendimg", &BkCreateElement<CBkExpendImg>, false},
        {"realwndex", &BkCreateElement<CBkRealWndEx>, false},
        {"shadowtext", &BkCreateElement<CBKShadowText>, false},
        {"richtextex", &BkCreateElement<CBkRichTextEx>, false},
        {"imgex2", &BkCreateElement<CBkImageEx2>, false},
        {"hrex", &BkCreateElement<CBkLineEx>, false},
        {"listscrollbar", &BkCreateElement<CBkWindowScollBar>, false},
        {"dlgbtnEx2", &BkCreateElement<CBkDlgBtnEx2>, false},
        {"richtext2", &BkCreateElement<CBkRichText2Wnd>, false},
        {"lineviewex", &BkCreateElement<CBkLineViewEx>, false},
        {"drawableview", &BkCreateElement<BkDrawableView>, false},
        {"ownereventdlg", &BkCreateElement<CBkOwnerEventDlg>, true},
        {"syncstatusbtn", &BkCreateElement<CBkSyncStatusDlgBtn>, true},
        {"sliderviewex", &BkCreateElement<CBkSliderViewEx>, true},
        {"linearlayout", &BkCreateElement<BkLinearLayout>, true},
        {"scrollwnd", &BkCreateElement<CBkScrollWindow>, true},
        {"composeprogress", &BkCreateElement<BkComposeProgress>, true},
        {"roundrectdlgbtn", &BkCreateElement<BkRoundRectDlgBtn>, true},
        {"lineargradient", &BkCreateElement<LinearGradientCtrl>, false},
        {"rotateimg", &BkCreateElement<RotateImg>, false},
        {"rotatescaleimg", &BkCreateElement<RotateScaleImg>, false},
    });
}

}  // namespace BkWin
