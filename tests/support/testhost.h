// The host window of the tests that drive elements through a real window: it
// records the notifications the owner code sees, and knows an element kind
// ("rec") that records the messages it gets. With it come the pump and the
// mouse input (included here, as every user of the host wants them).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/pointer.h"
#include "tests/support/pump.h"
#include "tests/support/testwindow.h"
#include "ui/host/bkdialogview.h"

namespace BkWin {

// One host notification as the owner code saw it.
struct HostEvent {
    UINT code;
    int id;
    std::string tag;  // codes 1 and 8
    bool operator==(const HostEvent& other) const
    {
        return code == other.code && id == other.id && tag == other.tag;
    }
};
std::ostream& operator<<(std::ostream& out, const HostEvent& event);

// One element message as the element saw it.
struct ElementEvent {
    int id;
    UINT message;
    bool operator==(const ElementEvent& other) const { return id == other.id && message == other.message; }
};
std::ostream& operator<<(std::ostream& out, const ElementEvent& event);

// A dialog that logs the mouse messages it receives.
class CTestRecElement : public CBkDialog {
    BKOBJ_DECLARE_CLASS_NAME("rec")
public:
    static std::vector<ElementEvent>& Log();
    bool ProcessMessage(UINT reserved, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// Knows "rec", then whatever the host's own creator knows.
class CTestCreator : public IBkControlCreator {
public:
    std::unique_ptr<CBkWindow> CreateControl(const char* tag) override;

private:
    CBkControlCreator m_fallback;
};

class CTestHost : public BkDialogViewExtend<CTestHost> {
public:
    CTestHost();

    BK_BEGIN_MSG_MAP()
        BK_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
        BK_MESSAGE_HANDLER(WM_APP, OnApp)
        BK_CHAIN_MSG_MAP(BkDialogViewExtend<CTestHost>)
    BK_END_MSG_MAP()

    // Host notifications (sender id -1) in the order they were sent.
    std::vector<HostEvent> events;
    // Runs inside the modal loop when WM_APP arrives.
    std::function<void()> onApp;
    // Posts WM_APP to the new window at the end of Create.
    bool postAppWhenCreated = false;

    // CBkDialogViewCore:
    void OnCreatedHook() override
    {
        if (postAppWhenCreated)
            ::PostMessageW(GetHwnd(), WM_APP, 0, 0);
    }

private:
    LRESULT OnNotify(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT OnApp(UINT, WPARAM, LPARAM);
    CTestCreator m_creator;
};

// The RGB (0xRRGGBB) of the host's off-screen bitmap at a client point.
DWORD OffscreenRgb(const CBkDialogViewCore& host, int x, int y);

}  // namespace BkWin
