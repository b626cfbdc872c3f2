// Owners that change the element tree inside the notifications of the tab
// control and the slider (reload the layout, remove the control): the
// control stops where it is and writes nothing into its freed memory. The
// program watches freed memory (freedwatch.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/elementtree.h"
#include "tests/ui/elements/value/freedwatch.h"
#include "ui/core/bkelementregistry.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/tab/bktabctrl.h"
#include "ui/elements/value/bkvaluectrl.h"

namespace BkWin {
namespace {

// Runs `action` once, inside the first notification of `code`, and keeps
// the codes of every value notification it receives.
class TreeChangingHost : public BkTestHostWindow {
public:
    UINT code = 0;
    std::function<void()> action;
    std::vector<UINT> codes;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_NOTIFY) {
            const UINT notified = reinterpret_cast<const NMHDR*>(lParam)->code;
            if (notified == BKNM_TAB_SELCHANGING || notified == BKNM_TAB_HOVERCHANGED ||
                notified == BKNM_SLIDER_POSCHANGING || notified == BKNM_SLIDER_POSCHANGED)
                codes.push_back(notified);
            if (notified == code && action) {
                const std::function<void()> run = std::move(action);
                action = nullptr;
                run();
            }
        }
        return BkTestHostWindow::OnMessage(message, wParam, lParam, result);
    }
};

// A tab control (heads of 60 by 20 at the top, the second one at 60-120) and
// a slider 110 wide with its thumb at the left, both in container 1.
const char* const kControls =
    "<dlg id=\"1\" pos=\"0,0,-0,-0\">"
    "<slider id=\"7\" pos=\"0,0,110,20\"/>"
    "<tabctrl id=\"50\" pos=\"0,30,300,200\" tabwidth=\"60\" tabheight=\"20\">"
    "<tab title=\"A\"><dlg id=\"61\" pos=\"0,0,-0,-0\" crbg=\"FF0000\"><text pos=\"5,5\">a</text></dlg></tab>"
    "<tab title=\"B\"><dlg id=\"62\" pos=\"0,0,-0,-0\" crbg=\"0000FF\"><text pos=\"5,5\">b</text></dlg></tab>"
    "</tabctrl></dlg>";

class ValueControlsChangingTree : public ::testing::Test, public BkTestScene {
protected:
    void SetUp() override { SetSceneHost(m_host.Get()); }

    TreeChangingHost m_host;
};

// How the owner changes the tree, and how the freed memory is watched.
enum class Change {
    kReloadOther,  // another document; freed blocks kept: writes show
    kRemove,       // the control's container empties; freed blocks kept
    kReloadSame,   // the same document again; freed blocks reused, as a heap
                   // does: the new control takes the old one's place
};

TEST_F(ValueControlsChangingTree, ControlsStopWhenTheOwnerReloadsOrRemovesThemInsideCodes5And11)
{
    struct Case {
        const char* what;
        UINT code;
        int element;
        std::function<void(CBkWindow&)> drive;
    };
    const Case cases[] = {
        {"press on a tab head", BKNM_TAB_SELCHANGING, 50,
         [](CBkWindow& tabs) { SendElementMessage(&tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 40)); }},
        {"cursel at run time", BKNM_TAB_SELCHANGING, 50,
         [](CBkWindow& tabs) { tabs.SetAttribute("cursel", "1", false); }},
        {"press on the slider track", BKNM_SLIDER_POSCHANGING, 7,
         [](CBkWindow& slider) { SendElementMessage(&slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 10)); }},
        {"drag of the slider thumb", BKNM_SLIDER_POSCHANGING, 7,
         [](CBkWindow& slider) {
             SendElementMessage(&slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
             SendElementMessage(&slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 10));
         }},
    };
    const std::pair<Change, const char*> changes[] = {
        {Change::kReloadOther, "layout reloaded"},
        {Change::kRemove, "control removed"},
        {Change::kReloadSame, "same layout reloaded"},
    };
    for (const Case& c : cases) {
        for (const auto& [change, changeName] : changes) {
            const std::string name = std::string(c.what) + ", " + changeName;
            ASSERT_TRUE(Load(kControls, 300, 200)) << name;
            CBkWindow* control = Layout().Find(c.element);
            ASSERT_NE(control, nullptr) << name;
            const UINT handle = control->GetHandle();
            m_host.codes.clear();
            m_host.code = c.code;
            m_host.action = [this, change = change] {
                if (change == Change::kRemove)
                    Get<CBkDialog>(1)->DestroyChildren();
                else if (change == Change::kReloadOther)
                    Load("<text id=\"2\" pos=\"0,0,50,20\">reloaded</text>", 300, 200);
                else
                    Load(kControls, 300, 200);
                m_host.Records().clear();
            };
            BkFreedMemoryWatch watch(change == Change::kReloadSame ? BkFreedBlocks::kReused : BkFreedBlocks::kKept);
            c.drive(*control);
            EXPECT_EQ(FindElement(handle), nullptr) << name << ": the owner's change took place";
            std::string writes;
            for (const std::string& write : watch.Close())
                writes += "\n  " + write;
            EXPECT_TRUE(writes.empty()) << name << ": freed memory written" << writes;
            EXPECT_EQ(m_host.codes, std::vector<UINT>{c.code}) << name << ": nothing after the change";
            for (const BkTestHostWindow::Record& record : m_host.Records())
                EXPECT_NE(record.element, handle) << name << ": a repaint request from the removed control";
            // The new controls are as the document made them.
            if (change == Change::kReloadSame) {
                auto* tabs = Get<CBkTabCtrl>(50);
                auto* slider = Get<BkSlider>(7);
                ASSERT_TRUE(tabs && slider) << name;
                EXPECT_EQ(tabs->GetCurSel(), 0) << name;
                EXPECT_FALSE(tabs->GetPage(0)->GetState() & kBkStateHidden) << name;
                EXPECT_TRUE(tabs->GetPage(1)->GetState() & kBkStateHidden) << name;
                EXPECT_EQ(slider->GetPosition(), 0) << name;
                EXPECT_EQ(slider->GetThumbRect().left, 0) << name;
                EXPECT_FALSE(slider->IsDragging()) << name;
            }
            m_host.action = nullptr;
        }
    }
}

}  // namespace
}  // namespace BkWin
