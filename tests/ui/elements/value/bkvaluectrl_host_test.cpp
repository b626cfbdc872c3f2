// Value controls and the tab control in a real host window under real pointer
// events (SendInput, delivered by the X server), with an owner that refuses
// what it is told to; and native windows of realwnd over many host windows.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/support/testhost.h"
#include "ui/core/bkelementregistry.h"
#include "ui/elements/bkelementtags.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/composite/bkcomposite.h"
#include "ui/elements/tab/bktabctrl.h"
#include "ui/elements/value/bkvaluectrl.h"

namespace BkWin {
namespace {

// Page B is hidden but still counts as index 1, so page C is index 2 while its head takes the
// second place in the row. Each page is filled with its own colour, which lets a single pixel tell
// which page is painted.
const char* const kDocument = R"(<layer width="320" height="220">
  <body>
    <check id="1" pos="10,10,110,30">Check</check>
    <radio id="2" pos="10,40,110,60" group="host_radio">A</radio>
    <radio id="3" pos="120,40,220,60" group="host_radio">B</radio>
    <slider id="4" pos="10,70,120,90"/>
    <tabctrl id="5" pos="10,100,310,210" tabwidth="60" tabheight="20">
      <tab title="A"><dlg id="51" pos="0,0,-0,-0" crbg="FF0000"/></tab>
      <tab title="B" hide="1"><dlg id="52" pos="0,0,-0,-0" crbg="00FF00"/></tab>
      <tab title="C"><dlg id="53" pos="0,0,-0,-0" crbg="0000FF"/></tab>
    </tabctrl>
  </body>
</layer>)";

// An owner that logs every notification by code and element id, notes the
// check box's state when its command arrives, and refuses chosen codes.
class ValueHost : public BkDialogViewExtend<ValueHost> {
public:
    // OnNotify stands before the chained map and the handler marks the message as not handled, so
    // it sees a notification first and the base class still gets it.
    BK_BEGIN_MSG_MAP()
        BK_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
        BK_CHAIN_MSG_MAP(BkDialogViewExtend<ValueHost>)
    BK_END_MSG_MAP()

    std::vector<std::pair<UINT, int>> events;
    // Codes that OnNotify answers with a refusal. While the set is empty nothing is refused; tests
    // fill and clear it between steps.
    std::set<UINT> refuse;
    // The start value has all bits set, the checked bit included, so a test must first see
    // BKNM_COMMAND of element 1 in the log before the value means anything.
    DWORD checkStateAtCommand = 0xFFFFFFFF;

    bool Has(UINT code, int id) const
    {
        return std::find(events.begin(), events.end(), std::make_pair(code, id)) != events.end();
    }

private:
    // Runs inside the sender's notification call, so both the logged state and the refusal belong
    // to the moment at which the element asks, not to a later one.
    LRESULT OnNotify(UINT, WPARAM, LPARAM lParam)
    {
        SetMsgHandled(false);
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Repaint requests leave before the record is read as a BKNMITEM, so they neither fill the
        // log nor get compared with the refused codes.
        if (header->code == kBkNotifyRepaintRequest)
            return 0;
        const int id = reinterpret_cast<const BKNMITEM*>(lParam)->uItemID;
        // Logged before the refusal below, so a refused offer is found in the log as well.
        events.push_back({header->code, id});
        // The state is sampled while the command is being delivered. If the box were toggled only
        // afterwards, the first click would show it unchecked here.
        if (header->code == BKNM_COMMAND && id == 1)
            checkStateAtCommand = FindElementByCmdId(1)->GetState();
        if (refuse.count(header->code))
            BkRefuseValueChange(lParam);
        return 0;
    }
};

class ValueControlsInHost : public ::testing::Test {
protected:
    // The element tags are installed before the document that uses them is loaded. The log is
    // emptied last, so what creating and showing the window reports cannot satisfy a later wait.
    void SetUp() override
    {
        BkInstallElementTags();
        ASSERT_TRUE(host.LoadLayout(kDocument));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ShowForRealPointer(window);
        host.events.clear();
    }
    void TearDown() override
    {
        // These are screen coordinates, not client ones as in the helpers below. The pointer is
        // shared by the whole desktop and stays where a test leaves it, so it is parked near the
        // corner of the screen before the window closes.
        SendPointer({5, 5});
        CloseTestWindow(window);
    }
    POINT Screen(POINT client) { return ScreenOf(window, client); }
    // Real moves, press and release, each given time to arrive.
    void MoveTo(POINT client)
    {
        SendPointer(Screen(client));
        PumpFor(60);
    }
    void Press(POINT client)
    {
        // The pointer arrives and is given time to hover before the button goes down, as with a
        // real hand.
        MoveTo(client);
        SendPointer(Screen(client), MOUSEEVENTF_LEFTDOWN);
        PumpFor(60);
    }
    void Release(POINT client)
    {
        // The point travels with the button event, so a release can lie outside the element that
        // was pressed, as at the end of a slider drag.
        SendPointer(Screen(client), MOUSEEVENTF_LEFTUP);
        PumpFor(60);
    }
    // Clicks further apart than the double-click time: a second one close
    // behind would arrive as a double click.
    void Click(POINT client)
    {
        // The pause comes before the press, so it also separates this click from one made by an
        // earlier call. With a double-click time of 500 ms it lasts 550 ms.
        PumpFor(::GetDoubleClickTime() + 50);
        Press(client);
        Release(client);
        // The result is dropped on purpose of the flow: after 2 seconds the click returns anyway,
        // and the checks that follow in the test decide.
        PumpUntil([&] { return host.GetPushedElement() == nullptr; }, 2000);
    }
    // Looks at the whole log, so an event that came earlier makes it return true at once. Clear
    // the events before waiting for a second one of the same code and id.
    bool WaitFor(UINT code, int id)
    {
        return PumpUntil([&] { return host.Has(code, id); }, 3000);
    }
    // Gives the masked bit, not 0 or 1, so use it as a truth value. The id must exist in the
    // document, since the element is used without a check.
    DWORD Checked(int id) { return host.FindElementByCmdId(id)->GetState() & kBkStateChecked; }
    // The colour is written as red, green, blue like crbg in the document, not in the byte order
    // of a COLORREF: the page with crbg="FF0000" is expected as 0xFF0000.
    bool PaintedBecomes(int x, int y, DWORD rgb)
    {
        // Pending painting is forced on each try, so the pixel is not compared with a state that
        // merely waits for WM_PAINT.
        return PumpUntil([&] {
            ::UpdateWindow(window);
            return OffscreenRgb(host, x, y) == rgb;
        }, 2000);
    }

    // As a fixture member the host is destroyed after TearDown has run, so it outlives the window
    // that is closed there.
    ValueHost host;
    HWND window = nullptr;
};

TEST_F(ValueControlsInHost, CheckBoxTogglesBeforeTheCommandNotification)
{
    Click({60, 20});
    ASSERT_TRUE(WaitFor(BKNM_COMMAND, 1));
    EXPECT_TRUE(host.checkStateAtCommand & kBkStateChecked);
    // Without this the next wait would be met by the first click's command, and the state could be
    // read too early.
    host.events.clear();
    Click({60, 20});
    ASSERT_TRUE(WaitFor(BKNM_COMMAND, 1));
    EXPECT_FALSE(host.checkStateAtCommand & kBkStateChecked);
}

TEST_F(ValueControlsInHost, RadioClickKeepsItCheckedAndUnchecksTheGroup)
{
    Click({60, 50});
    ASSERT_TRUE(WaitFor(BKNM_COMMAND, 2));
    EXPECT_TRUE(Checked(2));
    Click({170, 50});
    ASSERT_TRUE(WaitFor(BKNM_COMMAND, 3));
    EXPECT_TRUE(Checked(3));
    EXPECT_FALSE(Checked(2));
    // The third click hits a radio button that is already checked. It still sends its command but
    // does not toggle, unlike the check box.
    host.events.clear();
    Click({170, 50});
    ASSERT_TRUE(WaitFor(BKNM_COMMAND, 3));
    EXPECT_TRUE(Checked(3));
}

TEST_F(ValueControlsInHost, RefusedSliderPressKeepsTheThumbAndADragStopsAtTheEnd)
{
    auto* slider = dynamic_cast<BkSlider*>(host.FindElementByCmdId(4));
    ASSERT_NE(slider, nullptr);
    // Kept as a copy, because the later comparison asks the slider again and needs the rectangle
    // from before the press.
    const RECT before = slider->GetThumbRect();
    host.refuse = {BKNM_SLIDER_POSCHANGING};
    Click({80, 80});
    // For a pointer press the closing code arrives even though the change was refused. Waiting for
    // it means the press has been dealt with before the position is checked.
    ASSERT_TRUE(WaitFor(BKNM_SLIDER_POSCHANGED, 4));
    EXPECT_TRUE(host.Has(BKNM_SLIDER_POSCHANGING, 4));
    EXPECT_TRUE(::EqualRect(&before, &slider->GetThumbRect()));
    EXPECT_EQ(slider->GetPosition(), 0);

    host.refuse.clear();
    Press({15, 80});  // on the thumb
    // The moves run from 30 to 300 while the slider ends at 120, so most of the drag happens
    // outside it. The thumb must keep following and then stay at the end.
    for (int x = 30; x <= 300; x += 30)
        MoveTo({x, 80});
    Release({300, 80});
    ASSERT_TRUE(PumpUntil([&] { return !slider->IsDragging(); }, 3000));
    EXPECT_EQ(slider->GetPosition(), 100);
    // 120 is the right edge of the slider itself, so the thumb's far side, not its middle, stops
    // at the end.
    EXPECT_EQ(slider->GetThumbRect().right, 120) << "stopped at the end";
}

TEST_F(ValueControlsInHost, RefusedTabSelectionKeepsTheOldPageAndTheFrameReachesOnlyThePage)
{
    auto* tabs = dynamic_cast<CBkTabCtrl*>(host.FindElementByCmdId(5));
    ASSERT_NE(tabs, nullptr);
    RECT head;
    ASSERT_TRUE(tabs->GetHeadRect(2, head));
    // The row starts at 10 and one visible head of 60 comes before this one: 10 + 60 = 70. If the
    // hidden page kept its place, the result would be 130.
    EXPECT_EQ(head.left, 70) << "the hidden page has no head";
    const POINT onHead = {head.left + 20, head.top + 10};
    host.refuse = {BKNM_TAB_SELCHANGING};
    Click(onHead);
    ASSERT_TRUE(WaitFor(BKNM_TAB_SELCHANGING, 5));
    EXPECT_EQ(tabs->GetCurSel(), 0);
    // The point lies in the page area below the heads, where both pages would paint, so its colour
    // shows which page is really drawn.
    EXPECT_TRUE(PaintedBecomes(150, 170, 0xFF0000));
    EXPECT_TRUE(host.Has(BKNM_TAB_HOVERCHANGED, 5));

    host.refuse.clear();
    Click(onHead);
    EXPECT_TRUE(PumpUntil([&] { return tabs->GetCurSel() == 2; }, 3000));
    EXPECT_TRUE(PaintedBecomes(150, 170, 0x0000FF));
    host.events.clear();
    MoveTo({150, 170});
    EXPECT_TRUE(WaitFor(BKNM_MOUSEHOVER, 53)) << "the frame reaches the selected page's element";
    // Elements 51 and 53 fill the same page area, so position alone cannot tell them apart; only
    // the selected page may receive the hover.
    EXPECT_FALSE(host.Has(BKNM_MOUSEHOVER, 51));
}

// The window is created tiny and without WS_VISIBLE, so its later place and visibility must come
// from the element. The command id becomes the control id, by which GetDlgItem finds it again.
HWND CreateEdit(HWND host, CBkWindow& element, void*)
{
    return ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_BORDER, 0, 0, 1, 1, host,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(element.GetCmdID())), nullptr, nullptr);
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    // Returning TRUE keeps the enumeration going; FALSE would end it after the first window and
    // spoil the count.
    return TRUE;
}
// EnumThreadWindows reports non-child windows only. The edit controls are therefore not in this
// number and are checked separately with IsWindow.
int ThreadWindows()
{
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The same controls under the keyboard: Enter and Space go the way of a
// click (the box is toggled before its command arrives), and a reader sees
// the checked state and the selected tab head through the window's
// accessible object.
const char* const kKeyboardDocument = R"(<layer width="320" height="220" keyboard="1">
  <body>
    <check id="1" pos="10,10,110,30">Check</check>
    <tabctrl id="5" pos="10,100,310,210" tabwidth="60" tabheight="20">
      <tab title="A"><dlg id="51" pos="0,0,-0,-0" crbg="FF0000"/></tab>
      <tab title="C"><dlg id="53" pos="0,0,-0,-0" crbg="0000FF"/></tab>
    </tabctrl>
  </body>
</layer>)";

class ValueControlsByKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The client object travels through COM marshalling, even in-process.
        ASSERT_HRESULT_SUCCEEDED(::CoInitialize(nullptr));
        BkInstallElementTags();
        ASSERT_TRUE(host.LoadLayout(kKeyboardDocument));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        // The returned interface carries a reference that the fixture owns until TearDown.
        ASSERT_HRESULT_SUCCEEDED(::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                              reinterpret_cast<void**>(&client)));
        host.events.clear();
    }
    // The order matters: the accessible object is released while its window and COM still exist,
    // and COM is closed last.
    void TearDown() override
    {
        if (client)
            client->Release();
        CloseTestWindow(window);
        ::CoUninitialize();
    }
    // The message is sent, not posted, so the key has been handled when this returns. That is why
    // these tests check the log directly instead of waiting.
    void Key(WPARAM key) { ::SendMessageW(window, WM_KEYDOWN, key, 1); }
    LONG State(CBkWindow* element)
    {
        VARIANT child;
        child.vt = VT_I4;
        // An element is addressed by its negated handle: handle 7 becomes child id -7. The tests
        // must use this same form in each call on the accessible object.
        child.lVal = -static_cast<LONG>(element->GetHandle());
        VARIANT state;
        ::VariantInit(&state);
        EXPECT_HRESULT_SUCCEEDED(client->get_accState(child, &state));
        return state.vt == VT_I4 ? state.lVal : 0;
    }

    ValueHost host;
    HWND window = nullptr;
    IAccessible* client = nullptr;
};

TEST_F(ValueControlsByKeyboard, EnterAndSpaceToggleTheCheckBoxAsAClickAndTheReaderSeesIt)
{
    CBkWindow* box = host.FindElementByCmdId(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(State(box) & STATE_SYSTEM_CHECKED, 0);
    Key(VK_TAB);
    ASSERT_EQ(host.GetKeyboardFocus(), box);
    EXPECT_TRUE(State(box) & STATE_SYSTEM_FOCUSED);

    Key(VK_RETURN);
    ASSERT_TRUE(host.Has(BKNM_COMMAND, 1));
    EXPECT_TRUE(host.checkStateAtCommand & kBkStateChecked);
    EXPECT_TRUE(State(box) & STATE_SYSTEM_CHECKED);
    host.events.clear();
    Key(VK_SPACE);
    ASSERT_TRUE(host.Has(BKNM_COMMAND, 1));
    EXPECT_FALSE(host.checkStateAtCommand & kBkStateChecked);
    EXPECT_EQ(State(box) & STATE_SYSTEM_CHECKED, 0);
}

TEST_F(ValueControlsByKeyboard, ATabHeadIsReachedAndSelectedByTheKeyboard)
{
    auto* tabs = static_cast<CBkTabCtrl*>(host.FindElementByCmdId(5));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetCurSel(), 0);
    // Document order: the box, then the heads A and C.
    Key(VK_TAB);
    Key(VK_TAB);
    Key(VK_TAB);
    // The third Tab lands here because each head is a stop of its own, not the tab control as a
    // whole.
    CBkWindow* head = host.GetKeyboardFocus();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetAccessibleRole(), static_cast<DWORD>(ROLE_SYSTEM_PAGETAB));
    EXPECT_EQ(head->GetAccessibleName(), L"C");
    EXPECT_EQ(State(head) & STATE_SYSTEM_SELECTED, 0);
    Key(VK_SPACE);
    // This document has no hidden page, so C is index 1 here, not 2 as in the pointer tests.
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_TRUE(State(head) & STATE_SYSTEM_SELECTED);
    // The reader now reaches the second page's content and not the first's.
    EXPECT_TRUE(BkIsInAccessibleTree(host.FindElementByCmdId(53)));
    EXPECT_FALSE(BkIsInAccessibleTree(host.FindElementByCmdId(51)));
}

TEST_F(ValueControlsByKeyboard, ActivatingTheSelectedHeadOffersNothing)
{
    auto* tabs = static_cast<CBkTabCtrl*>(host.FindElementByCmdId(5));
    ASSERT_NE(tabs, nullptr);
    Key(VK_TAB);
    Key(VK_TAB);
    CBkWindow* head = host.GetKeyboardFocus();
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->GetAccessibleName(), L"A");
    ASSERT_TRUE(State(head) & STATE_SYSTEM_SELECTED);
    // Space, Enter and the reader's default action are tried in turn on the head that is already
    // selected; a single offer from one of them would fail the check below.
    Key(VK_SPACE);
    Key(VK_RETURN);
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = -static_cast<LONG>(head->GetHandle());
    EXPECT_HRESULT_SUCCEEDED(client->accDoDefaultAction(child));
    EXPECT_FALSE(host.Has(BKNM_TAB_SELCHANGING, 5)) << "as a press on the selected head";
    EXPECT_EQ(tabs->GetCurSel(), 0);
}

// Sliders from the keyboard and a reader: every change goes the way a drag's
// does, so an owner refuses it the same way.
const char* const kSliderDocument = R"(<layer width="320" height="200" keyboard="1">
  <body>
    <slider id="4" pos="10,10,210,30" sliderpos="40"/>
    <sliderviewex id="20" pos="10,50,230,130" max_value="1000" step_value="7" current_value="500">
      <dlg id="3" pos="10,10,210,30" crbg="808080"/>
      <dlg id="4" pos="10,15,10,25" crbg="0000FF"/>
      <dlg id="5" pos="10,5,20,35" crbg="FF0000"/>
    </sliderviewex>
  </body>
</layer>)";

// The view is given a plain pointer to this object, so the test must take it back before the
// recorder goes out of scope.
struct ValueRecorder : CBkSliderViewEx::IValueObserver {
    std::vector<std::pair<int, int>> changes;  // value, reason
    void OnValueChanged(CBkSliderViewEx*, int value, int reason) override { changes.push_back({value, reason}); }
};

class SlidersByKeyboard : public ValueControlsByKeyboard {
protected:
    // Replaces the base version and does not call it, since that would load the other document and
    // initialize COM a second time. The inherited TearDown matches this single initialization.
    void SetUp() override
    {
        ASSERT_HRESULT_SUCCEEDED(::CoInitialize(nullptr));
        BkInstallElementTags();
        ASSERT_TRUE(host.LoadLayout(kSliderDocument));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        ASSERT_HRESULT_SUCCEEDED(::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                              reinterpret_cast<void**>(&client)));
        // Id 4 occurs twice in the document, also on a part inside the sliderviewex. The cast and
        // the check after it make sure that the lookup gave the slider.
        slider = dynamic_cast<BkSlider*>(host.FindElementByCmdId(4));
        ASSERT_NE(slider, nullptr);
        host.events.clear();
    }
    // Keeps the order of arrival and drops other codes, such as those of focus. It does not look
    // at the element id.
    std::vector<int> Offered()
    {
        std::vector<int> codes;
        for (const auto& event : host.events) {
            if (event.first == BKNM_SLIDER_POSCHANGING || event.first == BKNM_SLIDER_POSCHANGED)
                codes.push_back(static_cast<int>(event.first));
        }
        return codes;
    }
    // The result says whether the text was accepted as a value, not whether the owner agreed: a
    // refused change still reports success, so check the position too.
    HRESULT PutValue(CBkWindow* element, const wchar_t* text)
    {
        VARIANT child;
        child.vt = VT_I4;
        child.lVal = -static_cast<LONG>(element->GetHandle());
        BSTR value = ::SysAllocString(text);
        const HRESULT hr = client->put_accValue(child, value);
        ::SysFreeString(value);
        PumpFor(50);  // the value waits for the window's own loop
        return hr;
    }
    BkSlider* slider = nullptr;
};

TEST_F(SlidersByKeyboard, SliderKeysAreOfferedLikeADragAndARefusalKeepsThePosition)
{
    Key(VK_TAB);
    ASSERT_EQ(host.GetKeyboardFocus(), slider);
    EXPECT_TRUE(State(slider) & STATE_SYSTEM_FOCUSABLE);
    const struct {
        WPARAM key;
        int position;
    } steps[] = {
        {VK_RIGHT, 41}, {VK_UP, 42}, {VK_LEFT, 41}, {VK_DOWN, 40}, {VK_PRIOR, 50},
        {VK_NEXT, 40}, {VK_END, 100}, {VK_RIGHT, 100}, {VK_HOME, 0}, {VK_LEFT, 0},
    };
    // The first step starts from sliderpos 40. Arrows move by 1 and page keys by 10. Right at 100
    // and Left at 0 change nothing, so for them an empty list is expected.
    for (const auto& step : steps) {
        const int before = slider->GetPosition();
        host.events.clear();
        Key(step.key);
        EXPECT_EQ(slider->GetPosition(), step.position) << step.key;
        // A change is offered (11) and ended (12); no change sends nothing.
        const std::vector<int> expected = before == step.position ? std::vector<int>{} : std::vector<int>{11, 12};
        EXPECT_EQ(Offered(), expected) << step.key;
    }
    host.refuse = {BKNM_SLIDER_POSCHANGING};
    host.events.clear();
    Key(VK_END);
    EXPECT_EQ(slider->GetPosition(), 0);
    // A refused key ends with the offer alone, whereas a refused pointer press also sends the
    // closing code.
    EXPECT_EQ(Offered(), std::vector<int>{11});
    // Enter and Space press nothing on a slider.
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_EQ(slider->GetPosition(), 0);
}

TEST_F(SlidersByKeyboard, ReadersSetTheValueThroughTheSameOffer)
{
    EXPECT_HRESULT_SUCCEEDED(PutValue(slider, L"30"));
    EXPECT_EQ(slider->GetPosition(), 30);
    EXPECT_EQ(Offered(), (std::vector<int>{11, 12}));
    // Two values just outside the range, an empty text, letters, a blank between digits and a
    // number too large for 32 bits; none may move the slider from 30.
    for (const wchar_t* bad : {L"101", L"-1", L"", L"abc", L"3 0", L"99999999999"}) {
        EXPECT_EQ(PutValue(slider, bad), E_INVALIDARG) << bad;
        EXPECT_EQ(slider->GetPosition(), 30) << bad;
    }
    // Blanks around the number and a percent sign are accepted, so this gives 75.
    EXPECT_HRESULT_SUCCEEDED(PutValue(slider, L" 75% "));
    EXPECT_EQ(slider->GetPosition(), 75);
    host.refuse = {BKNM_SLIDER_POSCHANGING};
    // Clears the offers of the change to 75, so the list below holds only the refused one.
    host.events.clear();
    EXPECT_HRESULT_SUCCEEDED(PutValue(slider, L"10"));
    EXPECT_EQ(slider->GetPosition(), 75);
    EXPECT_EQ(Offered(), std::vector<int>{11});
}

TEST_F(SlidersByKeyboard, SliderViewExStepsPagesAndEndsReachItsObserver)
{
    auto* view = dynamic_cast<CBkSliderViewEx*>(host.FindElementByCmdId(20));
    ASSERT_NE(view, nullptr);
    ValueRecorder recorder;
    view->SetValueObserver(&recorder);
    Key(VK_TAB);
    Key(VK_TAB);
    ASSERT_EQ(host.GetKeyboardFocus(), view);
    EXPECT_EQ(view->GetAccessibleRole(), static_cast<DWORD>(ROLE_SYSTEM_SLIDER));
    EXPECT_EQ(view->GetAccessibleValue(), L"500");
    // One object: its parts are not objects of their own.
    EXPECT_EQ(BkAccessibleOwner(view->FindChildById(5)), view);
    for (WPARAM key : {VK_RIGHT, VK_DOWN, VK_PRIOR, VK_NEXT, VK_END, VK_HOME})
        Key(key);
    const int key = CBkSliderViewEx::kReasonKey;
    // From 500, Right adds the step of 7 and Down takes it away; the page keys move by 100. End
    // goes to exactly 1000 although steps of 7 from 500 would meet 997 and then 1004.
    EXPECT_EQ(recorder.changes, (std::vector<std::pair<int, int>>{
                                    {507, key}, {500, key}, {600, key}, {500, key}, {1000, key}, {0, key}}));
    EXPECT_HRESULT_SUCCEEDED(PutValue(view, L"250"));
    // 250 is not a whole number of steps away from 500, so a value set by a reader is not rounded
    // to the step.
    EXPECT_EQ(view->GetValue(), 250);
    EXPECT_EQ(PutValue(view, L"1001"), E_INVALIDARG);
    // The recorder ends with this function while the view lives until TearDown, so the pointer is
    // withdrawn first.
    view->SetValueObserver(nullptr);
}

TEST(RealWindowHosts, AThousandHostWindowsLeaveNoWindowAndNoElementBehind)
{
    BkInstallElementTags();
    const char* const document = R"(<layer width="200" height="100"><body>
      <dlg pos="0,0,-0,-0"><realwnd id="301" pos="10,10,90,30"/><realwnd2 id="302" pos="10,40,90,60" show="0"/></dlg>
    </body></layer>)";
    // One round first: whatever the first window creates once (tooltip class,
    // shadow resources) is not a leak.
    const auto round = [&](bool check) {
        CTestHost host;
        ASSERT_TRUE(host.LoadLayout(document));
        HWND window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        // Two windows for two elements with ids; the container around them has no id and gets
        // none.
        ASSERT_EQ(BkCreateRealWindows(window, host.GetBody(), &CreateEdit, nullptr), 2);
        HWND first = ::GetDlgItem(window, 301);
        HWND second = ::GetDlgItem(window, 302);
        if (check) {
            RECT rect;
            ::GetWindowRect(first, &rect);
            ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
            EXPECT_EQ(rect.left, 10);
            EXPECT_EQ(rect.right, 90);
            // The style bit is read because IsWindowVisible also depends on the host window, which
            // this test does not show itself.
            EXPECT_TRUE(::GetWindowLongW(first, GWL_STYLE) & WS_VISIBLE);
            EXPECT_FALSE(::GetWindowLongW(second, GWL_STYLE) & WS_VISIBLE);
        }
        ::DestroyWindow(window);
        // Lets messages left in the queue by the destruction be handled before the windows are
        // checked and counted.
        PumpMessages();
        EXPECT_FALSE(::IsWindow(first));
        EXPECT_FALSE(::IsWindow(second));
    };
    round(true);
    const int windows = ThreadWindows();
    const size_t elements = BkElementRegistry::Count();
    // A failed ASSERT inside the lambda leaves only that round, so the loop itself must look for
    // failures. The placement is checked in rounds 0, 100 and so on up to 900.
    for (int i = 0; i < 1000 && !::testing::Test::HasFailure(); ++i)
        round(i % 100 == 0);
    // Both counts were taken after the first round, so even one window or element left per round
    // would show up as 1000 extra.
    EXPECT_EQ(ThreadWindows(), windows);
    EXPECT_EQ(BkElementRegistry::Count(), elements);
}

}  // namespace
}  // namespace BkWin
