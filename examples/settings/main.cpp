// settings.exe: a settings window on BkWin. The layout (settings.xml) holds a
// check box, a radio group, a slider, a progress bar, a paragraph of rich text
// with a link and a tab control over two pages; the second page's list gets
// its 200 rows from code, from one item template. Each of them changes the
// status line.
#include <windows.h>

#include <string>

#include "ui/elements/bkelementtags.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/list/bklist.h"
#include "ui/host/bkdialogview.h"
#include "ui/host/bkwinmodule.h"
#include "ui/resources/bkres.h"

namespace {

// Element ids of settings.xml.
constexpr int kCloseId = 101;
constexpr int kHintsId = 210;
constexpr int kExplainId = 211;
constexpr int kSmallId = 221;
constexpr int kLargeId = 223;
constexpr int kVolumeId = 230;
constexpr int kVolumeBarId = 240;
constexpr int kManualLinkId = 251;
constexpr int kRowListId = 300;
constexpr int kStatusId = 900;

// One row of the list; every row is a copy, its text set by id.
constexpr int kRowTextId = 1;
constexpr int kRowButtonId = 2;
constexpr int kRowCount = 200;
constexpr char kRowTemplate[] =
    "<listitem height=\"28\" class=\"row\">"
    "<text id=\"1\" pos=\"10,0,-100,-0\" class=\"row_text\"/>"
    "<roundrectdlgbtn id=\"2\" pos=\"-90,4,-12,-4\" class=\"row_btn\" rndwidth=\"4\" rndheight=\"4\">"
    "<text pos=\"0,0,-0,-0\" class=\"row_btn_text\">Open</text></roundrectdlgbtn>"
    "</listitem>";

const wchar_t* const kPageNames[] = {L"General", L"Rows"};
const wchar_t* const kSizeNames[] = {L"Small", L"Medium", L"Large"};

class CSettingsDlg : public BkWin::BkDialogViewExtend<CSettingsDlg> {
public:
    BK_BEGIN_MSG_MAP()
        BK_MSG_WM_INITDIALOG(OnInitDialog)
        BK_MSG_WM_NOTIFY(OnNotify)
        BK_MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        BK_CHAIN_MSG_MAP(BkWin::BkDialogViewExtend<CSettingsDlg>)
    BK_END_MSG_MAP()

private:
    // The window exists, its elements are loaded: fill the list.
    LRESULT OnInitDialog(HWND, LPARAM)
    {
        BkWin::CBkListItemTemplate row;
        row.Parse(kRowTemplate);
        AddListItems(kRowListId, row, kRowCount, [](BkWin::CBkListItem& item, size_t index) {
            item.FindChildById(kRowTextId)->SetText(L"Row " + std::to_wstring(index + 1));
        });
        EnableItem(kExplainId, IsItemChecked(kHintsId));
        return 1;
    }

    // Every notification of the window comes here; what is not ours (repaint
    // requests among them) goes on to the host.
    LRESULT OnNotify(int, NMHDR* header)
    {
        switch (header->code) {
        case BkWin::BKNM_COMMAND:
            OnCommand(reinterpret_cast<const BkWin::BKNMCOMMAND*>(header)->uItemID);
            return 0;
        case BkWin::BKNM_TAB_SELCHANGING: {
            const int page = BkWin::BkValueChangeOf(reinterpret_cast<LPARAM>(header))->nNewValue;
            if (page < 0 || page > 1)
                return 0;
            SetStatus(std::wstring(L"Page: ") + kPageNames[page]);
            return 0;
        }
        case BkWin::BKNM_SLIDER_POSCHANGING: {
            const int volume = BkWin::BkValueChangeOf(reinterpret_cast<LPARAM>(header))->nNewValue;
            SetItemValue(kVolumeBarId, volume);
            SetStatus(L"Volume: " + std::to_wstring(volume));
            return 0;
        }
        case BkWin::BKNM_LIST_EVENT: {
            const auto* event = reinterpret_cast<const BkWin::BKNMLISTITEM*>(header);
            if (event->list.event == BkWin::kBkListChildClick && event->childId == kRowButtonId)
                SetStatus(L"Row " + std::to_wstring(event->list.itemIndex + 1) + L": Open");
            return 0;
        }
        default:
            SetMsgHandled(false);
            return 0;
        }
    }

    // The host takes every key for itself; Escape closes the window.
    LRESULT OnKeyDown(UINT, WPARAM key, LPARAM)
    {
        if (key == VK_ESCAPE)
            EndDialog(IDCANCEL);
        else
            SetMsgHandled(false);
        return 0;
    }

    void OnCommand(int id)
    {
        if (id == kHintsId) {
            const bool on = IsItemChecked(kHintsId);
            EnableItem(kExplainId, on);
            SetStatus(on ? L"Hints: on" : L"Hints: off");
        } else if (id == kExplainId) {
            SetStatus(IsItemChecked(kExplainId) ? L"Explain: on" : L"Explain: off");
        } else if (id >= kSmallId && id <= kLargeId) {
            SetStatus(std::wstring(L"Text size: ") + kSizeNames[id - kSmallId]);
        } else if (id == kManualLinkId) {
            SetStatus(L"Link: manual");
        } else if (id == kCloseId) {
            EndDialog(IDCANCEL);
        }
    }

    void SetStatus(const std::wstring& text) { SetItemText(kStatusId, text); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const BkWin::CBkUiProcessScope ui(instance);
    BkWin::BkInstallElementTags();
    BkWin::BkUiBootstrap();
    CSettingsDlg dialog;
    dialog.DoModal();
    return 0;
}
