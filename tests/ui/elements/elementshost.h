// A real host window for the element tests: it records the notifications the
// owner code sees, and pumps and posts through the real message queue.
#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/core/bkcontrolcreator.h"
#include "ui/host/bkdialogview.h"

namespace BkWin {

struct BkTestHostEvent {
    UINT code;
    int id;
    std::string tag;  // codes 1 and 8
    bool operator==(const BkTestHostEvent& other) const
    {
        return code == other.code && id == other.id && tag == other.tag;
    }
};
std::ostream& operator<<(std::ostream& out, const BkTestHostEvent& event);

class CBkElementsTestHost : public BkDialogViewExtend<CBkElementsTestHost> {
public:
    CBkElementsTestHost();

    BK_BEGIN_MSG_MAP()
        BK_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
        BK_CHAIN_MSG_MAP(BkDialogViewExtend<CBkElementsTestHost>)
    BK_END_MSG_MAP()

    // Host notifications in the order they were sent.
    std::vector<BkTestHostEvent> events;

private:
    LRESULT OnNotify(UINT, WPARAM wParam, LPARAM lParam);
    CBkControlCreator m_creator;
};

void BkTestPumpMessages();
// Pumps until `done` holds or `timeoutMs` passed; returns `done()`.
bool BkTestPumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Posts a mouse message with a client point and dispatches the queue.
void BkTestPostMouse(HWND window, UINT message, int x, int y, WPARAM keys = 0);
// The RGB (0xRRGGBB) of the host's off-screen bitmap at a client point.
DWORD BkTestOffscreenRgb(const CBkDialogViewCore& host, int x, int y);

}  // namespace BkWin
