// hello.exe: the smallest program on BkWin. One window (hello.xml), one
// button, one handler: a click greets back. Alt+F4 closes the window.
#include <windows.h>

#include "ui/elements/bkelementtags.h"
#include "ui/host/bkdialogview.h"
#include "ui/host/bkwinmodule.h"
#include "ui/resources/bkres.h"

namespace {

constexpr int kButtonId = 7;
constexpr int kButtonTextId = 8;

class CHelloDlg : public BkWin::BkDialogViewExtend<CHelloDlg> {
public:
    BK_BEGIN_MSG_MAP()
        BK_NOTIFY_CODE_HANDLER(BkWin::BKNM_COMMAND, OnCommand)
        BK_CHAIN_MSG_MAP(BkWin::BkDialogViewExtend<CHelloDlg>)
    BK_END_MSG_MAP()

private:
    // A click on an element with an id.
    LRESULT OnCommand(int, NMHDR* header)
    {
        if (reinterpret_cast<const BkWin::BKNMCOMMAND*>(header)->uItemID == kButtonId)
            SetItemText(kButtonTextId, L"Hello to you");
        return 0;
    }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const BkWin::CBkUiProcessScope ui(instance);
    BkWin::BkInstallElementTags();
    BkWin::BkUiBootstrap();  // the embedded styles; no strings: the system's font
    CHelloDlg dialog;        // opens the document with id 10000
    dialog.DoModal();
    return 0;
}
