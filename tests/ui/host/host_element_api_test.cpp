// The window's operations on its elements by id, in a real host window: each
// changes the element, repaints where it was and where it is, and refuses
// elements of another kind; list rows from an item template; typed lookup.
// Also the layout attributes that set an element's state at load.
#include <gtest/gtest.h>

#include "tests/support/testhost.h"
#include "ui/elements/list/bklist.h"
#include "ui/elements/tab/bktabctrl.h"
#include "ui/elements/value/bkvaluectrl.h"

namespace BkWin {
namespace {

const char kDocument[] =
    "<layer width=\"400\" height=\"300\"><body crbg=\"FFFFFF\">"
    "<text id=\"1\" pos=\"10,10,100,30\">text</text>"
    "<text id=\"2\" pos=\"10,40,100,60\" show=\"0\">hidden</text>"
    "<dlg id=\"3\" pos=\"200,10,-10,60\" disabled=\"1\"><text id=\"4\" pos=\"0,0,50,20\">inner</text></dlg>"
    "<check id=\"10\" pos=\"10,70,100,90\">a</check>"
    "<check id=\"11\" pos=\"110,70,200,90\" checked=\"1\">b</check>"
    "<check id=\"12\" pos=\"210,70,300,90\" check=\"1\">c</check>"
    "<radio id=\"20\" pos=\"10,100,100,120\" group=\"api\" checked=\"1\">r1</radio>"
    "<radio id=\"21\" pos=\"110,100,200,120\" group=\"api\">r2</radio>"
    "<customradio id=\"22\" pos=\"210,100,300,120\" group=\"api\" checked=\"1\">r3</customradio>"
    "<slider id=\"30\" pos=\"10,130,210,150\" sliderpos=\"10\"/>"
    "<progress id=\"31\" pos=\"10,160,210,180\" min=\"0\" max=\"200\" value=\"20\"/>"
    "<tabctrl id=\"40\" pos=\"10,190,-10,-10\" tabwidth=\"60\" tabheight=\"20\">"
    "<tab title=\"one\"><dlg pos=\"0,0,-0,-0\"/></tab>"
    "<tab title=\"two\"><dlg pos=\"0,0,-0,-0\"/></tab>"
    "</tabctrl>"
    "<listwnd id=\"50\" pos=\"310,10,-10,180\" show=\"0\"/>"
    "</body></layer>";

class HostElementApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.LoadLayout(kDocument));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        ::UpdateWindow(window);
        PumpMessages();
        ASSERT_FALSE(host.IsDirty());
    }
    CBkWindow& Element(int id) { return *host.FindElementByCmdId(id); }
    bool Checked(int id) { return (Element(id).GetState() & kBkStateChecked) != 0; }
    // Whether the pending region covers the element's rectangle.
    bool Pending(int id)
    {
        HRGN region = host.GetPendingRegion();
        return region && ::RectInRegion(region, &Element(id).GetRect());
    }
    void Paint()
    {
        ::UpdateWindow(window);
        PumpMessages();
    }

    CTestHost host;
    HWND window = nullptr;
};

TEST_F(HostElementApi, LayoutAttributesSetTheStateAtLoad)
{
    EXPECT_TRUE(Element(3).GetState() & kBkStateDisabled);
    EXPECT_TRUE(Element(4).IsDisabledDeep());
    EXPECT_FALSE(Element(1).IsDisabledDeep());
    EXPECT_FALSE(Checked(10));
    EXPECT_TRUE(Checked(11));
    EXPECT_FALSE(Checked(12));  // `check` is stored without effect
    // Two members of a group loaded checked: the later one keeps it.
    EXPECT_FALSE(Checked(20));
    EXPECT_FALSE(Checked(21));
    EXPECT_TRUE(Checked(22));
}

TEST_F(HostElementApi, ShowHideAndEnableRepaintTheElement)
{
    EXPECT_FALSE(Element(2).IsVisibleDeep());
    EXPECT_TRUE(host.ShowItem(2));
    EXPECT_TRUE(Element(2).IsVisibleDeep());
    EXPECT_TRUE(Pending(2));
    Paint();

    EXPECT_TRUE(host.ShowItem(2, false));
    EXPECT_FALSE(Element(2).IsVisibleDeep());
    EXPECT_TRUE(Pending(2));  // where it was
    Paint();

    EXPECT_TRUE(host.EnableItem(3));
    EXPECT_FALSE(Element(4).IsDisabledDeep());
    EXPECT_TRUE(Pending(3));
    Paint();
    EXPECT_TRUE(host.EnableItem(1, false));
    EXPECT_TRUE(Element(1).IsDisabledDeep());
    EXPECT_TRUE(Pending(1));

    EXPECT_FALSE(host.ShowItem(999));
    EXPECT_FALSE(host.EnableItem(999));
}

TEST_F(HostElementApi, ChecksFollowTheRadioGroupAndReadBack)
{
    EXPECT_TRUE(host.SetItemCheck(10, true));
    EXPECT_TRUE(host.IsItemChecked(10));
    EXPECT_TRUE(Pending(10));
    EXPECT_TRUE(host.SetItemCheck(11, false));
    EXPECT_FALSE(host.IsItemChecked(11));
    Paint();

    EXPECT_TRUE(host.SetItemCheck(21, true));
    EXPECT_TRUE(host.IsItemChecked(21));
    EXPECT_FALSE(host.IsItemChecked(22));
    EXPECT_TRUE(Pending(21));
    EXPECT_TRUE(Pending(22));  // the member that lost the check
    EXPECT_TRUE(host.SetItemCheck(21, false));
    EXPECT_FALSE(host.IsItemChecked(21));

    // Not a check or radio box; no such element.
    EXPECT_FALSE(host.SetItemCheck(1, true));
    EXPECT_FALSE(host.IsItemChecked(1));
    EXPECT_FALSE(host.SetItemCheck(999, true));
    EXPECT_FALSE(host.IsItemChecked(999));
}

TEST_F(HostElementApi, ValuesOfSliderAndProgressBar)
{
    EXPECT_TRUE(host.SetItemValue(30, 75));
    EXPECT_EQ(host.FindItem<BkSlider>(30)->GetPosition(), 75);
    EXPECT_TRUE(Pending(30));
    EXPECT_TRUE(host.SetItemValue(30, 250));
    EXPECT_EQ(host.FindItem<BkSlider>(30)->GetPosition(), 100);

    EXPECT_TRUE(host.SetItemValue(31, 150));
    EXPECT_EQ(host.FindItem<CBkProgress>(31)->GetValue(), 150);
    EXPECT_TRUE(Pending(31));

    EXPECT_FALSE(host.SetItemValue(1, 5));
    EXPECT_FALSE(host.SetItemValue(999, 5));
}

TEST_F(HostElementApi, TypedLookupRefusesAnotherClass)
{
    EXPECT_NE(host.FindItem<CBkCheckBox>(10), nullptr);
    EXPECT_NE(host.FindItem<CBkRadioBox>(22), nullptr);  // a customradio is a radio box
    EXPECT_NE(host.FindItem<CBkTabCtrl>(40), nullptr);
    EXPECT_EQ(host.FindItem<CBkCheckBox>(20), nullptr);
    EXPECT_EQ(host.FindItem<BkSlider>(1), nullptr);
    EXPECT_EQ(host.FindItem<CBkListWnd>(999), nullptr);
}

TEST_F(HostElementApi, ListRowsFromATemplate)
{
    CBkListItemTemplate row;
    ASSERT_TRUE(row.Parse("<listitem height=\"20\"><text id=\"1\" pos=\"0,0,-0,-0\"/></listitem>"));
    EXPECT_EQ(host.AddListItems(50, row, 200,
                                [](CBkListItem& item, size_t index) {
                                    item.FindChildById(1)->SetText(std::to_wstring(index));
                                }),
              200u);
    CBkListWnd* list = host.FindItem<CBkListWnd>(50);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 200u);
    EXPECT_EQ(list->GetItem(199)->FindChildById(1)->GetText(), L"199");

    CBkListItem* first = host.InsertListItem(50, 0, row);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list->GetItem(0), first);
    EXPECT_NE(host.AddListItem(50, row), nullptr);
    EXPECT_EQ(list->GetItemCount(), 202u);
    EXPECT_TRUE(host.RemoveListItem(50, 0));
    EXPECT_FALSE(host.RemoveListItem(50, 500));
    EXPECT_EQ(list->GetItemCount(), 201u);

    // Filled while hidden, laid out once shown.
    EXPECT_TRUE(host.ShowItem(50));
    Paint();
    EXPECT_TRUE(list->IsVisibleDeep());
    EXPECT_GT(list->GetRect().bottom - list->GetRect().top, 0);
    EXPECT_EQ(list->GetFirstVisible(), 0);
    EXPECT_GT(list->GetLastVisible(), 0);

    // Not a list: nothing is added.
    EXPECT_EQ(host.AddListItem(1, row), nullptr);
    EXPECT_EQ(host.AddListItems(1, row, 3, [](CBkListItem&, size_t) {}), 0u);
    EXPECT_FALSE(host.RemoveListItem(1, 0));
}

}  // namespace
}  // namespace BkWin
