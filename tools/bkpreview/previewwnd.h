// The previewer's host window: shows one layout document, logs the
// notifications it sends, reloads its documents when their files change and
// renders itself to a PNG without being shown.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tools/bkpreview/previewargs.h"
#include "tools/bkpreview/previewdocs.h"
#include "tools/bkpreview/previewevents.h"
#include "ui/host/bkdialogview.h"
#include "ui/host/bkshadowhelper.h"

namespace BkPreview {

class CPreviewWnd : public BkWin::BkDialogViewExtend<CPreviewWnd>, public BkWin::WndShadowHelper<CPreviewWnd> {
    using Host = BkWin::BkDialogViewExtend<CPreviewWnd>;

public:
    // How often the files are looked at while the window is open.
    static constexpr UINT kPollMilliseconds = 200;

    CPreviewWnd(CPreviewDocuments& documents, CPreviewEventLog& events);
    ~CPreviewWnd() override;

    BK_BEGIN_MSG_MAP()
        BK_MSG_WM_NOTIFY(OnNotify)
        BK_MSG_WM_INITDIALOG(OnInitDialog)
        BK_MSG_WM_TIMER(OnTimer)
        BK_MSG_WM_SYSCOMMAND(OnSysCommand)
        BK_CHAIN_MSG_MAP(Host)
    BK_END_MSG_MAP()

    // Notification codes to refuse (the refusable ones: 5, 11, 12).
    void SetRefusedCodes(std::vector<UINT> codes) { m_refused = std::move(codes); }

    // Polls the files while the window runs modally.
    void EnableWatching(bool watch) noexcept { m_watch = watch; }

    // Pointer input at a client point, through the host's own routing, in
    // the order the system delivers it: hit test, move, and for a press the
    // left button going down.
    void SendPointer(POINT client, bool press);
    // A left click at a client point: the move there, the press and the release.
    void SendClick(POINT client);
    // One key as the message loop would hand it over: down, its character
    // (for keys that give one), up; modifiers are held around it.
    void SendKey(const KeyStroke& key);
    // Renders the off-screen bitmap as the next paint would, without showing
    // the window.
    void RenderOffscreen();

    // CBkDialogViewCore:
    void OnPrePresent(HBITMAP bitmap, int width, int height) override;

private:
    LRESULT OnNotify(int controlId, NMHDR* header);
    // ",\"checked\":N" for the command of a check or radio box, else empty.
    std::string CheckedField(const NMHDR& header);
    LRESULT OnInitDialog(HWND focus, LPARAM initParam);
    void OnTimer(UINT_PTR timerId);
    void OnSysCommand(UINT command, POINT screenPoint);

    // Rereads every file; on success replaces the tables and the layout in
    // this window, else keeps them and shows the error on standard error,
    // in the title bar and on a banner until a reload succeeds.
    void Reload();
    // Title, styles and size of a newly loaded document; the position stays.
    void ApplyDocumentToWindow();
    // A plain edit control for every native-window host of the layout; the
    // ones made for the previous document go first.
    void CreateRealWindows();
    void DestroyRealWindows();

    CPreviewDocuments& m_documents;
    CPreviewEventLog& m_events;
    bool m_watch = false;
    std::vector<UINT> m_refused;
    std::vector<HWND> m_realWindows;
    // The reload error on the banner; empty while the documents parse.
    std::wstring m_banner;
};

}  // namespace BkPreview
