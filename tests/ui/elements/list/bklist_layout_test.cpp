// A list changed step by step (heights, show and hide, appends, inserts and
// removals, suspended bulk edits, scrolling) ends where a list built with the
// final items at once and laid out in full is: every item's place, whether it
// is in view, its child's place, the content and the scroll position. Items
// out of view take their places when they are reached, so every item is
// read through GetItem.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/elements/list/listhost.h"
#include "ui/elements/list/bklist.h"

namespace BkWin {

namespace {

// The child keeps 10/2 pixels from the item's left/top and 4/2 from its
// right/bottom edge, so its place follows the item's size.
const char* const kTemplate = "<listitem height=\"20\"><dlg id=\"8\" pos=\"10,2,-4,-2\"/></listitem>";

bool operator==(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != 0;
}

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// What a layout leaves behind. Items out of the layout (hidden, with
// poschild_while_hide 0) keep whatever they had and are not compared.
struct ListState {
    std::vector<RECT> items;
    std::vector<int> inView;
    std::vector<RECT> children;  // only for items in view; their children are laid out
    int first = -1;
    int last = -1;
    int pos = 0;
    RECT content = {0, 0, 0, 0};
    SIZE extent = {0, 0};
};

ListState Snapshot(CBkListWnd& list, bool hiddenOutOfLayout)
{
    ListState state;
    for (size_t i = 0; i < list.GetItemCount(); ++i) {
        CBkListItem* item = list.GetItem(i);
        const bool skipped = hiddenOutOfLayout && (item->GetState() & kBkStateHidden);
        state.items.push_back(skipped ? RECT{-1, -1, -1, -1} : item->GetRect());
        state.inView.push_back(skipped ? -1 : item->IsViewVisible() ? 1 : 0);
        const bool laidOut = !skipped && item->IsViewVisible();
        state.children.push_back(laidOut ? item->FindChildById(8)->GetRect() : RECT{-1, -1, -1, -1});
    }
    state.first = list.GetFirstVisible();
    state.last = list.GetLastVisible();
    state.pos = list.GetScrollPos();
    state.content = list.GetContentRect();
    state.extent = list.GetContentExtent();
    return state;
}

void ExpectSame(const ListState& got, const ListState& full)
{
    ASSERT_EQ(got.items.size(), full.items.size());
    EXPECT_EQ(got.pos, full.pos);
    EXPECT_EQ(got.first, full.first);
    EXPECT_EQ(got.last, full.last);
    EXPECT_TRUE(got.content == full.content) << Text(got.content) << " against " << Text(full.content);
    EXPECT_EQ(got.extent.cx, full.extent.cx);
    EXPECT_EQ(got.extent.cy, full.extent.cy);
    int reported = 0;
    for (size_t i = 0; i < got.items.size() && reported < 10; ++i) {
        const bool same = got.items[i] == full.items[i] && got.inView[i] == full.inView[i] &&
                          got.children[i] == full.children[i];
        if (!same) {
            ++reported;
            ADD_FAILURE() << "item " << i << ": " << Text(got.items[i]) << " in view " << got.inView[i] << " child "
                          << Text(got.children[i]) << ", a full layout gives " << Text(full.items[i]) << " in view "
                          << full.inView[i] << " child " << Text(full.children[i]);
        }
    }
}

class ListLayout : public ::testing::Test {
public:
    // Two 200 x 100 lists with the same attributes: 100 is changed step by
    // step, 101 is built from its final items in one go.
    void Open(size_t count, const std::string& attributes)
    {
        m_attributes = attributes;
        const std::string document = "<layer width=\"500\" height=\"200\"><body crbg=\"FFFFFF\">"
                                     "<listwnd id=\"100\" pos=\"10,10,210,110\" " + attributes + "/>"
                                     "<listwnd id=\"101\" pos=\"250,10,450,110\" " + attributes + "/>"
                                     "</body></layer>";
        ASSERT_TRUE(host.LoadLayout(document));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ShowForPostedInput(window);
        list = dynamic_cast<CBkListWnd*>(host.FindElementByCmdId(100));
        reference = dynamic_cast<CBkListWnd*>(host.FindElementByCmdId(101));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(reference, nullptr);
        ASSERT_TRUE(tpl.Parse(kTemplate));
        list->AddItems(tpl, count, [](CBkListItem& item, size_t index) { item.SetCmdID(1000 + static_cast<int>(index)); });
        PumpMessages();
    }
    void TearDown() override { CloseTestWindow(window); }

    // The reference list with the changed list's items, heights and
    // visibility, scrolled to the same position.
    ListState FullLayout()
    {
        struct Item {
            int id, height, width;
            bool hidden;
        };
        std::vector<Item> items;
        for (size_t i = 0; i < list->GetItemCount(); ++i) {
            CBkListItem* item = list->GetItem(i);
            items.push_back({item->GetCmdID(), item->GetItemHeight(), item->GetItemWidth(),
                             (item->GetState() & kBkStateHidden) != 0});
        }
        reference->ClearItems();
        PumpMessages();
        reference->AddItems(tpl, items.size(), [&](CBkListItem& item, size_t index) {
            item.SetCmdID(items[index].id);
            item.SetAttribute("height", std::to_string(items[index].height), false);
            item.SetAttribute("width", std::to_string(items[index].width), false);
            item.SetVisible(!items[index].hidden);
        });
        reference->SetScrollPos(list->GetScrollPos(), true);
        return Snapshot(*reference, HiddenOutOfLayout());
    }
    bool HiddenOutOfLayout() const { return m_attributes.find("poschild_while_hide=\"0\"") != std::string::npos; }
    void Wheel(int delta)
    {
        SendElementMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
    }
    void Height(size_t index, int height) { list->GetItem(index)->SetAttribute("height", std::to_string(height), false); }

    CListTestHost host;
    HWND window = nullptr;
    CBkListWnd* list = nullptr;
    CBkListWnd* reference = nullptr;
    CBkListItemTemplate tpl;
    std::string m_attributes;
};

struct Scenario {
    const char* what;
    size_t items;
    const char* attributes;
    std::function<void(ListLayout&)> steps;
};

class ListLayoutScenario : public ListLayout, public ::testing::WithParamInterface<Scenario> {};

TEST_P(ListLayoutScenario, EndsWhereAFullLayoutDoes)
{
    const Scenario& scenario = GetParam();
    Open(scenario.items, scenario.attributes);
    scenario.steps(*this);
    const ListState got = Snapshot(*list, HiddenOutOfLayout());
    ExpectSame(got, FullLayout());
    // The full layout of the changed list itself agrees too.
    list->RelayoutItems(false);
    ExpectSame(Snapshot(*list, HiddenOutOfLayout()), got);
}

const Scenario kScenarios[] = {
    {"height changes in view, above it and below it", 300, "", [](ListLayout& t) {
         t.list->SetScrollPos(1000, true);  // items 50 to 55 in view
         t.Height(52, 35);
         t.Height(3, 5);
         t.Height(200, 0);
         t.Wheel(-120);
         t.Height(10, 90);
         t.Wheel(120);
         t.Wheel(120);
         t.Height(53, 20);
     }},
    {"an item grows across the view and shrinks back", 300, "", [](ListLayout& t) {
         t.list->SetScrollPos(400, true);
         t.Height(21, 300);
         t.Wheel(-120);
         t.Height(21, 20);
     }},
    {"showing and hiding items left out of the layout", 300, "poschild_while_hide=\"0\"", [](ListLayout& t) {
         t.list->SetScrollPos(1000, true);
         t.list->GetItem(52)->SetVisible(false);
         t.list->GetItem(10)->SetVisible(false);
         t.list->GetItem(250)->SetVisible(false);
         t.Wheel(-120);
         t.list->GetItem(10)->SetVisible(true);
         t.list->GetItem(53)->SetVisible(false);
         t.Wheel(120);
     }},
    {"showing and hiding items that keep their places", 300, "", [](ListLayout& t) {
         t.list->SetScrollPos(1000, true);
         t.list->GetItem(52)->SetVisible(false);
         t.list->GetItem(10)->SetVisible(false);
         t.Wheel(-120);
         t.list->GetItem(10)->SetVisible(true);
     }},
    {"appends one at a time while the bar appears and narrows the content", 2, "externline=\"0\"",
     [](ListLayout& t) {
         for (int i = 0; i < 30; ++i) {
             CBkListItem* item = t.list->AddItem(t.tpl);
             item->SetCmdID(2000 + i);
             if (i % 7 == 3)
                 item->SetAttribute("height", "33", false);
             if (i == 8)
                 t.Wheel(-120);
         }
     }},
    {"appends while scrolled to the end", 40, "", [](ListLayout& t) {
         t.list->ScrollTo(INT_MAX, true);
         for (int i = 0; i < 5; ++i)
             t.list->AddItem(t.tpl)->SetCmdID(3000 + i);
         t.Wheel(-120);
     }},
    {"inserting, removing and reordering in the middle", 60, "", [](ListLayout& t) {
         t.list->SetScrollPos(300, true);
         t.list->InsertItem(16, t.tpl)->SetCmdID(4000);
         t.Height(17, 44);
         t.list->RemoveItem(2);
         t.list->RemoveItem(40);
         std::vector<int> reversed;
         for (size_t i = t.list->GetItemCount(); i-- > 0;)
             reversed.push_back(static_cast<int>(i));
         t.list->ReorderItems(reversed);
         t.Wheel(-120);
     }},
    {"a horizontal list", 100, "layout=\"1\"", [](ListLayout& t) {
         for (size_t i = 0; i < t.list->GetItemCount(); ++i)
             t.list->GetItem(i)->SetAttribute("width", std::to_string(30 + i % 5), false);
         t.list->SetScrollPos(500, true);
         t.Wheel(-120);
         t.list->GetItem(3)->SetAttribute("width", "70", false);
         t.list->AddItem(t.tpl)->SetCmdID(5000);
     }},
};

INSTANTIATE_TEST_SUITE_P(Steps, ListLayoutScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             }
                             return name;
                         });

TEST_F(ListLayout, ASuspendedBulkEditLaysOutOnceWhenResumed)
{
    Open(200, "");
    list->SetScrollPos(600, true);  // items 30 to 35 in view
    const RECT inView = list->GetItem(31)->GetRect();
    host.listEvents.clear();
    list->SuspendLayout();
    list->SuspendLayout();  // calls nest
    Height(31, 50);
    Height(2, 7);
    list->GetItem(33)->SetVisible(false);
    for (int i = 0; i < 5; ++i)
        list->AddItem(tpl)->SetCmdID(6000 + i);
    list->InsertItem(0, tpl)->SetCmdID(6100);
    list->RemoveItem(100);
    Wheel(-120);
    // Nothing moved yet: item 31 (now 32) is where it was.
    EXPECT_TRUE(list->GetItem(32)->GetRect() == inView);
    EXPECT_EQ(list->GetItem(32)->GetRect().bottom - list->GetItem(32)->GetRect().top, 20);
    list->ResumeLayout();
    EXPECT_TRUE(list->IsLayoutSuspended());
    EXPECT_TRUE(list->GetItem(32)->GetRect() == inView);
    list->ResumeLayout();
    EXPECT_FALSE(list->IsLayoutSuspended());
    EXPECT_EQ(list->GetItem(32)->GetRect().bottom - list->GetItem(32)->GetRect().top, 50);
    ExpectSame(Snapshot(*list, false), FullLayout());
    // A resume with nothing asked for lays nothing out; an extra one is ignored.
    list->SuspendLayout();
    list->ResumeLayout();
    list->ResumeLayout();
    EXPECT_FALSE(list->IsLayoutSuspended());
    ExpectSame(Snapshot(*list, false), FullLayout());
}

TEST_F(ListLayout, ItemsOutOfViewAreAtTheirPlacesWhenReachedByIndexOrByThePointer)
{
    Open(1000, "");
    list->ScrollTo(INT_MAX, true);
    const int pos = list->GetScrollPos();
    EXPECT_EQ(list->GetItem(0)->GetRect().top, -pos);
    EXPECT_FALSE(list->GetItem(0)->IsViewVisible());
    EXPECT_EQ(list->GetItemIndex(list->GetItem(500)->GetHandle()), 500);
    EXPECT_EQ(list->GetItemIndex(list->GetScrollBar()->GetHandle()), -1);
    // A press that leaves the view hit-tests items outside it: the item
    // under the point is the one whose place it is, not a stale one.
    const int x = 10 + 100;
    PostMouse(window, WM_MOUSEMOVE, x, 10 + 50);
    PostMouse(window, WM_LBUTTONDOWN, x, 10 + 50, MK_LBUTTON);
    PostMouse(window, WM_MOUSEMOVE, x, 10 + 150, MK_LBUTTON);
    PostMouse(window, WM_LBUTTONUP, x, 10 + 150);
    EXPECT_EQ(list->HitTestLocal(100, -30, 1), list->GetItem(993)->GetHandle());
    EXPECT_EQ(list->HitTestLocal(100, -pos + 5, 1), list->GetItem(0)->GetHandle());
}

}  // namespace
}  // namespace BkWin
