// The element: common attributes, loading (text, string references, size
// modes), content sizing, the element registry and groups, the
// notifications to the host window, and text painting.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>

#include "tests/support/elementtree.h"
#include "ui/core/bkelementregistry.h"
#include "ui/core/bkstrexpand.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {
namespace {

// One attribute with the exact result SetAttribute must give. Negative results are compared by
// sign alone, so -1 in the table stands for any rejection.
struct AttributeCase {
    const char* name;
    const char* value;
    int result;  // < 0: rejected
};

// googletest finds this overload through the argument's namespace, so it has to stay beside the
// struct; otherwise a failing case is shown as raw bytes.
void PrintTo(const AttributeCase& c, std::ostream* os)
{
    *os << c.name << "=\"" << c.value << '"';
}

class AttributeTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeTest, Result)
{
    const AttributeCase& c = GetParam();
    CBkWindow element;
    const int result = element.SetAttribute(c.name, c.value, true);
    if (c.result < 0)
        EXPECT_LT(result, 0) << c.name << "=" << c.value;
    else
        EXPECT_EQ(result, c.result) << c.name << "=" << c.value;
}

// Near misses sit beside accepted values: "centre" and "Right" show that alignment words must
// match exactly, case included, and "layout_" with nothing or an unknown name after it is refused.
INSTANTIATE_TEST_SUITE_P(
    Common, AttributeTest,
    ::testing::Values(
        AttributeCase{"class", "x", 0}, AttributeCase{"id", "12", 1},
        AttributeCase{"alphatxt", "100", 0}, AttributeCase{"crbg", "FF0000", 1},
        AttributeCase{"crtext", "00FF00", 1}, AttributeCase{"font", "0204", 1},
        AttributeCase{"href", "http://a", 1}, AttributeCase{"tip", "t", 1},
        AttributeCase{"valign", "middle", 0}, AttributeCase{"valign", "centre", -1},
        AttributeCase{"align", "right", 0}, AttributeCase{"align", "Right", -1},
        AttributeCase{"pos", "1,2", 1}, AttributeCase{"transparent", "1", 1},
        AttributeCase{"headacceptlbtndownmsg", "1", 1}, AttributeCase{"userdata", "5", 1},
        AttributeCase{"notify", "3", 1}, AttributeCase{"forceupdatestyle", "1", 0},
        AttributeCase{"autofixtextrect", "0", 0}, AttributeCase{"border", "1", 0},
        AttributeCase{"correctdrawbg", "0", 0}, AttributeCase{"layout_margin_left", "4", 0},
        AttributeCase{"layout_width", "-2", 0}, AttributeCase{"layout_float", "1", 0},
        AttributeCase{"layout_", "1", -1}, AttributeCase{"layout_nothing", "1", -1},
        // Read by Load itself, never by SetAttribute.
        AttributeCase{"text", "x", -1}, AttributeCase{"show", "0", -1},
        AttributeCase{"width", "10", -1}, AttributeCase{"height", "10", -1},
        AttributeCase{"float", "1", -1}, AttributeCase{"onlydrawchild", "1", -1},
        AttributeCase{"", "", -1}),
    [](const ::testing::TestParamInfo<AttributeCase>& info) {
        // The index keeps the test names unique, as googletest requires, since valign and align
        // occur more than once.
        return std::to_string(info.index) + "_" + (info.param.name[0] ? info.param.name : "empty");
    });

TEST(ElementAttributes, StoredValues)
{
    CBkWindow element;
    // Reading stops at the first character after the sign that is not a digit, so this gives -42.
    element.SetAttribute("id", "-42abc", true);
    element.SetAttribute("crbg", "FF0000", true);
    element.SetAttribute("crtext", "347AEB", true);
    element.SetAttribute("font", "0204", true);
    element.SetAttribute("href", "\xE4\xB8\xAD", true);  // UTF-8 of one CJK character
    element.SetAttribute("valign", "bottom", true);
    element.SetAttribute("align", "center", true);
    element.SetAttribute("valign", "nonsense", true);  // rejected, keeps the old value
    element.SetAttribute("layout_margin_top", "7", true);
    element.SetAttribute("layout_width", "-9", true);
    EXPECT_EQ(element.GetCmdID(), -42);
    EXPECT_EQ(element.GetBgColor(), RGB(0xFF, 0, 0));  // red in the low byte
    EXPECT_EQ(element.GetTextColor(), RGB(0x34, 0x7A, 0xEB));
    EXPECT_EQ(element.GetFontCode(), 0x0204);
    EXPECT_EQ(element.GetHref(), std::wstring(L"\u4E2D"));
    EXPECT_EQ(element.GetVAlign(), kBkAlignBottom);
    EXPECT_EQ(element.GetAlign(), kBkAlignCenter);
    EXPECT_EQ(element.GetLayoutParam().GetMarginTop(), 7);
    EXPECT_EQ(element.GetLayoutParam().GetWidth(), 0);  // negative sizes other than -1, -2 read 0
    // One bad digit spoils the whole code: it reads 0 and replaces the 0204 stored above, unlike a
    // bad valign, which leaves the old value.
    element.SetAttribute("font", "02x4", true);
    EXPECT_EQ(element.GetFontCode(), 0);
}

TEST(ElementLoad, SizeModesFloatAndShow)
{
    // The flags are compared as a whole, so a surplus bit fails a case too. A positive number
    // gives a fixed size, "full" the full one, and "-5", "abc" or nothing the content size. The
    // three coordinates in "1,1,5" count as no position, so the width of 30 still applies there.
    struct Case {
        const char* attributes;
        DWORD flags;
        int hidden;
    } const cases[] = {
        {"", kBkPosWidthContent | kBkPosHeightContent | kBkPosNotFloat, 0},
        {"width=\"30\" height=\"full\"", kBkPosWidthFixed | kBkPosHeightFull | kBkPosNotFloat, 0},
        {"width=\"-5\" height=\"abc\" float=\"1\"",
         kBkPosWidthContent | kBkPosHeightContent | kBkPosFloat, 0},
        {"width=\"full\" height=\"20\" float=\"0\" show=\"0\"",
         kBkPosWidthFull | kBkPosHeightFixed | kBkPosNotFloat, 1},
        // A position replaces the modes: content size, not floating.
        {"pos=\"1,1\" width=\"30\" float=\"1\"", kBkPosWidthContent | kBkPosHeightContent, 0},
        {"pos=\"1,1,5\" width=\"30\"", kBkPosWidthFixed | kBkPosHeightContent | kBkPosNotFloat, 0},
        {"show=\"\"", kBkPosWidthContent | kBkPosHeightContent | kBkPosNotFloat, 0},
    };
    for (const Case& c : cases) {
        TiXmlDocument document;
        document.Parse((std::string("<x ") + c.attributes + "/>").c_str());
        CBkWindow element;
        ASSERT_TRUE(element.Load(document.RootElement()));
        EXPECT_EQ(element.GetPositionFlags(), c.flags) << c.attributes;
        EXPECT_EQ((element.GetState() & kBkStateHidden) != 0, c.hidden != 0) << c.attributes;
    }
}

TEST(ElementText, StringReferencesExpand)
{
    BkTestAddStrings("<s id=\"9001\">A</s><s id=\"9002\">B</s>");
    // The digits after "%str" choose the string and the rest up to the closing "%" is dropped, as
    // the second case shows. A number too large to hold behaves like a missing id and leaves
    // nothing behind.
    struct {
        const wchar_t* text;
        const wchar_t* expected;
    } const cases[] = {
        {L"%str9001%%str9002%", L"AB"},
        {L"x %str9001 with any words% y", L"x A y"},
        {L"%str0% %str9001%", L"%str0% %str9001%"},  // a number below 1 stops expanding
        {L"%str-3%", L"%str-3%"},
        {L"%str9001", L"%str9001"},                  // no closing "%"
        {L"a%str9999999%b", L"ab"},                  // a missing id inserts nothing
        {L"%str99999999999999999999%", L""},
        {L"plain", L"plain"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BkExpandStringRefs(c.text), c.expected) << c.text;

    TiXmlDocument document;
    // Load does both steps: it turns the UTF-8 into wide text and expands the reference, giving
    // the CJK character followed by A.
    document.Parse("<text>\xE4\xB8\xAD%str9001%</text>", nullptr, TIXML_ENCODING_UTF8);
    CBkWindow element;
    ASSERT_TRUE(element.Load(document.RootElement()));
    EXPECT_EQ(element.GetText(), std::wstring(L"\u4E2DA"));
}

TEST(ElementSize, LayoutSizesAndMeasuredText)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" pos=\"5,5\" layout_width=\"-2\" layout_height=\"20\">x</dlg>"
                  "<dlg id=\"2\" pos=\"5,30\">Wide text</dlg>"
                  "<dlg id=\"3\" pos=\"5,60\" layout_max_width=\"10\">Wide text</dlg>"
                  "<dlg id=\"4\" pos=\"5,80\" layout_min_height=\"40\"/>"),
        200, 150));
    CBkWindow* offered = layout.Find(1);
    // -2 keeps the offered width; 20 is taken as the height.
    EXPECT_EQ(offered->GetRect().right - offered->GetRect().left, 200);
    EXPECT_EQ(offered->GetRect().bottom - offered->GetRect().top, 20);
    const RECT measured = layout.Find(2)->GetRect();
    EXPECT_GT(measured.right - measured.left, 20);
    EXPECT_GT(measured.bottom - measured.top, 5);
    // A size measured from content is held within the limits: the text is wider than 10, and the
    // empty element 4 is raised to 40.
    EXPECT_EQ(layout.Find(3)->GetRect().right - layout.Find(3)->GetRect().left, 10);
    EXPECT_EQ(layout.Find(4)->GetRect().bottom - layout.Find(4)->GetRect().top, 40);
}

// Records the notices a container hears from its children.
class RecordingDialog : public CBkDialog {
public:
    void OnChildAttributeChanged(CBkWindow* child, const char* name) override
    {
        // The base class version is not called, so the growth the test sees does not depend on
        // what a container does with the notice.
        changes.push_back(std::to_string(child->GetCmdID()) + ":" + name);
    }
    std::vector<std::string> changes;
};

TEST(ElementText, SetTextResizesContentAndTellsTheParent)
{
    TiXmlDocument document;
    document.Parse("<dlg><dlg id=\"1\" pos=\"10,10\">a</dlg><dlg id=\"2\" pos=\"0,0,50,20\">b</dlg></dlg>");
    RecordingDialog parent;
    ASSERT_TRUE(parent.Load(document.RootElement()));
    parent.SetAttribute("pos", "0,0,-0,-0", true);
    // Position 0, 0 and size 300 by 100; sending the record by hand lays out the tree without a
    // window.
    WINDOWPOS record = {0, 0, 0, 0, 300, 100, 0};
    SendElementMessage(&parent, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&record));

    CBkWindow* content = parent.FindChildById(1);
    const LONG narrow = content->GetRect().right - content->GetRect().left;
    content->SetText(L"a much longer text than before");
    EXPECT_GT(content->GetRect().right - content->GetRect().left, narrow);
    EXPECT_EQ(content->GetRect().left, 10);

    CBkWindow* fixed = parent.FindChildById(2);
    fixed->SetText(L"a much longer text than before");
    EXPECT_EQ(fixed->GetRect().right, 50);  // four coordinates keep the rectangle

    fixed->SetVisible(false);
    fixed->SetVisible(false);  // no change, no notice
    fixed->SetVisible(true);
    // The second SetVisible(false) leaves no entry: the two "2:show" are the hiding and the
    // showing. Element 2 reports its text although its rectangle did not change.
    const std::vector<std::string> expected = {"1:text", "2:text", "2:show", "2:show"};
    EXPECT_EQ(parent.changes, expected);
}

TEST(ElementState, ModifyStateAndDeepState)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.Load(BkTestDlg("<dlg id=\"1\"><dlg id=\"2\"/></dlg>")));
    CBkWindow* outer = layout.Find(1);
    CBkWindow* inner = layout.Find(2);
    // Adds the first set of bits, removes the second and returns the state from before the call,
    // hence 0 here and hover with pushed on the next call.
    EXPECT_EQ(inner->ModifyState(kBkStateHover | kBkStatePushed, 0), 0u);
    EXPECT_EQ(inner->ModifyState(kBkStateChecked, kBkStateHover), kBkStateHover | kBkStatePushed);
    EXPECT_EQ(inner->GetState(), kBkStatePushed | kBkStateChecked);
    // Pushed gives 2, and the checked bit does not alter that. Further down disabled gives 3 with
    // pushed still set, so disabled wins.
    EXPECT_EQ(inner->GetStateIndex(), 2);
    // Both bits go on the outer element; the deep queries on the inner one must find them by
    // walking up its parents.
    outer->ModifyState(kBkStateDisabled | kBkStateHidden, 0);
    EXPECT_TRUE(inner->IsDisabledDeep());
    EXPECT_FALSE(inner->IsVisibleDeep());
    EXPECT_EQ(inner->GetStateIndex(), 2);  // own bits only
    inner->ModifyState(kBkStateDisabled, 0);
    EXPECT_EQ(inner->GetStateIndex(), 3);
}

TEST(ElementStyle, RedrawOnStateChangeCursorAndMissingSkin)
{
    BkTestAddStyles(
        "<class name=\"core_hover_text\" crhover=\"FF0000\" cursor=\"hand\"/>"
        "<class name=\"core_push_font\" pushfont=\"0004\"/>"
        "<class name=\"core_missing_skin\" skin=\"core_no_such_skin\" crbg=\"FF0000\" "
        "crbghover=\"00FF00\"/>");
    struct {
        const char* style;
        bool redraw;
    } const cases[] = {
        {"", false}, {"core_hover_text", true}, {"core_push_font", true},
        {"core_missing_skin", true},  // the colour settings still ask for it
    };
    for (const auto& c : cases) {
        CBkWindow element;
        element.SetAttribute("class", c.style, true);
        EXPECT_EQ(element.NeedRedrawOnStateChange(), c.redraw) << c.style;
    }

    CBkWindow hand;
    hand.SetAttribute("class", "core_hover_text", true);
    hand.SetCursor();
    // For a predefined cursor LoadCursorW returns the same shared handle on each call, so handles
    // can be compared.
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
    CBkWindow arrow;
    // The hand is still set at this point, so an element without a cursor style must put the arrow
    // back itself.
    arrow.SetCursor();
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));

    // A skin the table does not know draws nothing, not even the colour.
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg class=\"core_missing_skin\" pos=\"0,0,-0,-0\"/>"), 10, 10));
    BkTestSurface surface(10, 10);
    surface.Render(layout.Root());
    EXPECT_TRUE(surface.AllRgb(RECT{0, 0, 10, 10}, 0xFFFFFF));
}

TEST(ElementLayoutParam, ChangesOutsideLoadingRelayout)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" pos=\"10,10\" layout_width=\"20\" layout_height=\"5\"/>"), 100, 100));
    CBkWindow* element = layout.Find(1);
    EXPECT_EQ(element->GetRect().right, 30);
    EXPECT_EQ(element->SetAttribute("layout_width", "40", false), 0);
    EXPECT_EQ(element->GetRect().right, 50);
    // Loading stores without relayout; unparsable numbers read 0.
    EXPECT_EQ(element->SetAttribute("layout_width", "abc", true), 0);
    // The stored width is now 0 while the rectangle still shows the old 40; the next change made
    // outside loading brings them together.
    EXPECT_EQ(element->GetLayoutParam().GetWidth(), 0);
    EXPECT_EQ(element->GetRect().right, 50);
    element->SetAttribute("layout_max_height", "3", false);
    // Changing the height limit lays out the whole element again, which picks up the width of 0,
    // so right equals left.
    EXPECT_EQ(element->GetRect().right, 10);
    EXPECT_EQ(element->GetRect().bottom, 15);  // layout sizes are not clamped
}

TEST(ElementRegistry, HandlesAreUniqueAndStaleLinksResolveToNull)
{
    auto first = std::make_unique<CBkWindow>();
    auto second = std::make_unique<CBkWindow>();
    EXPECT_NE(first->GetHandle(), 0u);
    // Handles count upwards, and 0 stands for no element; the threaded lookup test relies on the
    // order.
    EXPECT_GT(second->GetHandle(), first->GetHandle());
    EXPECT_EQ(FindElement(first->GetHandle()), first.get());
    EXPECT_EQ(FindElement(0), nullptr);

    // The link is made with a handle, not a pointer, so it is resolved on use and a destroyed
    // parent turns into null.
    second->SetParent(first->GetHandle());
    EXPECT_EQ(second->GetParent(), first.get());
    first->ModifyState(kBkStateHidden, 0);
    EXPECT_FALSE(second->IsVisibleDeep());
    const UINT stale = first->GetHandle();
    first.reset();
    EXPECT_EQ(FindElement(stale), nullptr);
    EXPECT_EQ(second->GetParent(), nullptr);
    // The hidden parent no longer counts: the walk ends at the link that resolves to null.
    EXPECT_TRUE(second->IsVisibleDeep());
    second->RequestRelayout();  // no parent: nothing happens
}

TEST(ElementRegistry, LookupsFromAnotherThreadWhileElementsComeAndGo)
{
    // Shared by both threads, hence atomic. found is counted but not checked, because how many
    // lookups hit depends on timing.
    std::atomic<bool> stop{false};
    std::atomic<long> found{0};
    // The handle of a temporary that dies at once; elements made later get higher ones, so probing
    // starts here.
    const UINT base = CBkWindow().GetHandle();
    std::thread reader([&] {
        UINT probe = base;
        while (!stop.load()) {
            // The result is compared with null and not dereferenced: the main thread may destroy
            // the element right after the lookup.
            if (FindElement(probe))
                found.fetch_add(1);
            // Stepping by 7, which shares no factor with 4096, visits all 4096 offsets before one
            // repeats.
            probe = base + (probe - base + 7) % 4096;
        }
    });
    // Keep ASSERT out of this loop: leaving early would destroy a thread that is still joinable,
    // which ends the program.
    for (int round = 0; round < 200; ++round) {
        // Freed at the end of each round, so elements appear and vanish while the reader is
        // looking.
        std::vector<std::unique_ptr<CBkWindow>> elements;
        for (int i = 0; i < 50; ++i)
            elements.push_back(std::make_unique<CBkWindow>());
        BkElementRegistry::JoinGroup("core_threads", elements.front().get());
        // This element is checked without having joined, so it does not count for the group; the
        // one member stays unchecked and is destroyed with the round, which leaves false at the
        // end.
        BkElementRegistry::CheckExclusively("core_threads", elements.back().get());
    }
    stop = true;
    // Joined before stop and found go out of scope, as the reader uses them by reference.
    reader.join();
    EXPECT_FALSE(BkElementRegistry::IsAnyChecked("core_threads"));
}

TEST(ElementRegistry, ParentCycleDoesNotHang)
{
    CBkWindow a;
    CBkWindow b;
    // Each is the other's parent, so a walk up the links has no natural end and must stop on its
    // own. Neither has a state bit set, so the answers are visible and not disabled.
    a.SetParent(b.GetHandle());
    b.SetParent(a.GetHandle());
    EXPECT_TRUE(a.IsVisibleDeep());
    EXPECT_FALSE(a.IsDisabledDeep());
}

TEST(ElementGroups, CheckExclusivelyRepaintsTheOthers)
{
    BkTestHostWindow host;
    CBkWindow a, b, c, outsider;
    // The outsider gets the same host and position but is left out of the group below.
    for (CBkWindow* e : {&a, &b, &c, &outsider}) {
        e->SetHostWindow(host.Get());
        e->SetAttribute("pos", "0,0,5,5", true);
    }
    a.SetCmdID(1);
    b.SetCmdID(2);
    c.SetCmdID(3);
    const std::string group = "core_group";
    EXPECT_FALSE(BkElementRegistry::IsAnyChecked(group));
    for (CBkWindow* e : {&a, &b, &c})
        BkElementRegistry::JoinGroup(group, e);
    outsider.ModifyState(kBkStateChecked, 0);
    EXPECT_FALSE(BkElementRegistry::IsAnyChecked(group));

    BkElementRegistry::CheckExclusively(group, &a);
    EXPECT_TRUE(a.GetState() & kBkStateChecked);
    EXPECT_TRUE(host.Records().empty());  // nobody else was checked

    // Sets the bit directly, so a and c are checked at once, and adds no repaint request.
    c.ModifyState(kBkStateChecked, 0);
    BkElementRegistry::CheckExclusively(group, &b);
    EXPECT_EQ(a.GetState() & kBkStateChecked, 0u);
    EXPECT_EQ(c.GetState() & kBkStateChecked, 0u);
    EXPECT_TRUE(b.GetState() & kBkStateChecked);
    EXPECT_TRUE(outsider.GetState() & kBkStateChecked);
    // One request for each member that lost its check, a and then c. None comes for b, so
    // repainting the newly checked element is left to the caller.
    ASSERT_EQ(host.Records().size(), 2u);
    EXPECT_EQ(host.Records()[0].element, a.GetHandle());
    EXPECT_EQ(host.Records()[1].element, c.GetHandle());

    // b keeps its checked bit, but the group no longer looks at it.
    BkElementRegistry::LeaveGroup(group, &b);
    EXPECT_FALSE(BkElementRegistry::IsAnyChecked(group));
    {
        CBkWindow gone;
        BkElementRegistry::JoinGroup(group, &gone);
        // Still checked when the scope ends, so a leftover entry would keep the group checked.
        gone.ModifyState(kBkStateChecked, 0);
        EXPECT_TRUE(BkElementRegistry::IsAnyChecked(group));
    }
    // A member destroyed without leaving is dropped from the group.
    EXPECT_FALSE(BkElementRegistry::IsAnyChecked(group));
    // No expectation follows: the call has to get through a group whose member was destroyed.
    BkElementRegistry::CheckExclusively(group, &c);
}

TEST(ElementNotify, RepaintRequestOnlyWhileVisibleWithHost)
{
    BkTestHostWindow host;
    BkTestLayout layout;
    // Set on the root before loading; element 7 reports to this host without a call of its own.
    layout.Root().SetHostWindow(host.Get());
    ASSERT_TRUE(layout.LoadAndLayout(BkTestDlg("<dlg id=\"1\"><dlg id=\"7\" pos=\"3,4,10,12\"/></dlg>"),
                                     50, 50));
    CBkWindow* element = layout.Find(7);
    element->NotifyInvalidate();
    // Loading and layout themselves sent nothing, or there would be more than one.
    ASSERT_EQ(host.Records().size(), 1u);
    const auto& record = host.Records()[0];
    EXPECT_EQ(record.code, kBkNotifyRepaintRequest);
    EXPECT_EQ(record.wParam, 7u);
    EXPECT_EQ(record.idFrom, 7u);
    EXPECT_EQ(record.hwndFrom, nullptr);
    EXPECT_EQ(record.element, element->GetHandle());
    EXPECT_EQ(record.rect.left, 3);
    EXPECT_EQ(record.rect.bottom, 12);

    layout.Find(1)->SetVisible(false);
    element->NotifyInvalidate();
    // A hidden ancestor silences the request, and SetVisible itself sends none to the host.
    EXPECT_EQ(host.Records().size(), 1u);
    layout.Find(1)->SetVisible(true);
    element->SetHostWindow(nullptr);
    element->NotifyInvalidate();
    EXPECT_EQ(host.Records().size(), 1u);
}

TEST(ElementNotify, MouseReportsFollowTheNotifyBits)
{
    BkTestHostWindow host;
    // A notify value of 1 asks for moves, 2 for leaves and 3 for both.
    struct Case {
        const char* notify;
        UINT msg;
        int event;  // 0: no report
    } const cases[] = {
        {"1", WM_MOUSEMOVE, kBkMouseReportMove}, {"1", WM_MOUSELEAVE, 0},
        {"2", WM_MOUSELEAVE, kBkMouseReportLeave}, {"2", WM_MOUSEMOVE, 0},
        {"3", WM_MOUSEMOVE, kBkMouseReportMove}, {"0", WM_MOUSEMOVE, 0},
    };
    for (const Case& c : cases) {
        // The host is shared by the cases, so the last case's records go first.
        host.Records().clear();
        CBkWindow element;
        element.SetHostWindow(host.Get());
        element.SetCmdID(55);
        element.SetAttribute("notify", c.notify, true);
        SendElementMessage(&element, c.msg, 0, MAKELPARAM(1, 1));
        if (!c.event) {
            EXPECT_TRUE(host.Records().empty()) << c.notify << " " << c.msg;
            continue;
        }
        ASSERT_EQ(host.Records().size(), 1u) << c.notify << " " << c.msg;
        const auto& record = host.Records()[0];
        EXPECT_EQ(record.code, kBkNotifyMouseReport);
        EXPECT_EQ(record.hwndFrom, host.Get());
        EXPECT_EQ(record.id, 55);
        EXPECT_EQ(record.source, "wnd");
        EXPECT_EQ(record.event, c.event);
    }
}

TEST(ElementMessages, BaseResultsAndRegisteredNames)
{
    CBkWindow element;
    EXPECT_EQ(SendElementMessage(&element, WM_CREATE), 1);
    EXPECT_EQ(SendElementMessage(&element, WM_DESTROY), 0);
    SendElementMessage(&element, WM_SHOWWINDOW, FALSE);
    EXPECT_TRUE(element.GetState() & kBkStateHidden);
    LRESULT result = 0;
    EXPECT_FALSE(element.ProcessMessage(0, WM_USER + 1, 0, 0, result));
    EXPECT_EQ(SendElementMessage(nullptr, WM_CREATE), 0);

    // RegisterWindowMessageW gives the same number for the same text throughout a session, so
    // registering the texts again shows that they are unchanged. Any program that registers these
    // texts gets these numbers; changing a letter would cut the link.
    const BkElementMessages& messages = BkRegisterElementMessages();
    EXPECT_EQ(messages.mouseMove, ::RegisterWindowMessageW(L"{24F8405F-BB3A-455e-B5B3-87220CD2E244}"));
    EXPECT_EQ(messages.mouseLeave, ::RegisterWindowMessageW(L"{AC6822FA-05D6-473b-BAE6-A5C2E0084549}"));
    EXPECT_EQ(messages.mouseHoverEnd,
              ::RegisterWindowMessageW(L"{826C229B-7EF0-4d33-AA49-D02117D188CA}"));
    EXPECT_GE(messages.mouseMove, 0xC000u);
}

TEST(ElementPaint, TextColoursFollowStateAndInheritance)
{
    BkTestAddStyles(
        "<class name=\"core_text\" textmode=\"25\" crtext=\"0000FF\" crhover=\"00FF00\" "
        "crpush=\"FF0000\" crdisabled=\"FF00FF\"/>"
        "<class name=\"core_parent_text\" crtext=\"00FFFF\"/>");
    BkTestCreator creator;
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<testleaf id=\"1\" class=\"core_text\" font=\"1404\" pos=\"0,0,100,60\">WWW</testleaf>"
                  "<dlg class=\"core_parent_text\" pos=\"100,0,200,60\">"
                  "<testleaf id=\"2\" font=\"1404\" pos=\"0,0,-0,-0\">WWW</testleaf></dlg>"
                  "<dlg id=\"3\" class=\"core_text\" pos=\"200,0,300,60\">WWW</dlg>"),
        300, 60, &creator));
    CBkWindow* text = layout.Find(1);
    const RECT own = {0, 0, 100, 60};
    struct {
        DWORD state;
        DWORD rgb;
    } const cases[] = {
        {0, 0x0000FF},
        {kBkStateHover, 0x00FF00},
        {kBkStateHover | kBkStatePushed, 0xFF0000},
        {kBkStateDisabled, 0xFF00FF},
    };
    for (const auto& c : cases) {
        // Sets exactly this state: the complement clears whatever the previous case left.
        text->ModifyState(c.state, ~c.state);
        BkTestSurface surface(300, 60);
        surface.Render(layout.Root());
        // A minimum count, because the exact number of pure-coloured pixels depends on the font.
        // Pushed wins over hover when both are set.
        EXPECT_GT(surface.CountRgb(own, c.rgb), 20) << "state " << c.state;
    }
    // A child without colours draws in its container's text colour.
    BkTestSurface surface(300, 60);
    surface.Render(layout.Root());
    EXPECT_GT(surface.CountRgb(RECT{100, 0, 200, 60}, 0x00FFFF), 20);
    // A dialog never draws its own text.
    EXPECT_TRUE(surface.AllRgb(RECT{200, 0, 300, 60}, 0xFFFFFF));
    // The device context is left as the container found it.
    EXPECT_EQ(::GetTextColor(surface.GetDC()), RGB(0, 0, 0));
}

TEST(ElementPaint, ShadowAndGdiPlusTextDrawSomething)
{
    BkTestAddStyles(
        "<class name=\"core_shadow\" textmode=\"25\" shadow=\"1\" crshadow=\"FF0000\" crtext=\"0000FF\"/>"
        "<class name=\"core_gdiplus_text\" textmode=\"25\" gdiplus=\"1\" gdipluscalctxt=\"1\" "
        "crtext=\"0000FF\"/>");
    BkTestCreator creator;
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<testleaf class=\"core_shadow\" font=\"1404\" pos=\"0,0,100,60\">WWW</testleaf>"
                  "<testleaf id=\"2\" class=\"core_gdiplus_text\" font=\"1404\" pos=\"100,0\">WWW</testleaf>"),
        200, 60, &creator));
    BkTestSurface surface(200, 60);
    surface.Render(layout.Root());
    EXPECT_GT(surface.CountRgb(RECT{0, 0, 100, 60}, 0x0000FF), 20);
    EXPECT_GT(surface.CountRgb(RECT{0, 0, 100, 60}, 0xFF0000), 20);  // the shadow
    // Two coordinates leave the size to the content, so a width above 20 shows that the text was
    // measured.
    const RECT measured = layout.Find(2)->GetRect();
    EXPECT_GT(measured.right - measured.left, 20);
    int bluish = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 100; x < 200; ++x) {
            const DWORD rgb = surface.Rgb(x, y);
            // Smoothed edges give fewer pure pixels, so near-blue counts: blue above 0xC0 and red
            // below 0x40. The red limit keeps white out, as its blue is 0xFF too.
            bluish += ((rgb & 0xFF) > 0xC0 && ((rgb >> 16) & 0xFF) < 0x40) ? 1 : 0;
        }
    EXPECT_GT(bluish, 20);
}

// The first row of the rectangle that holds a non-white pixel; -1 for none.
int FirstInkRow(const BkTestSurface& surface, const RECT& rect)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (surface.Rgb(x, y) != 0xFFFFFF)
                return y;
    return -1;
}

// k is the base font's height minus the element font's (negative heights),
// so a font 4 pixels larger than the base gives k = 4 and a smaller one a
// negative k: top-aligned text moves up by 3k + 3, bottom-aligned by 2k + 2.
TEST(ElementPaint, YaHeiCorrectionLiftsTopAndBottomAlignedTextByTheFontStep)
{
    BkFontPool& fonts = BkFontPool::Instance();
    // Copied before the change: the pool is a single shared instance, so both values go back at
    // the end.
    const std::wstring face = fonts.GetBaseFace();
    const int height = fonts.GetBaseHeight();
    fonts.SetBaseFont(L"\u5FAE\u8F6F\u96C5\u9ED1", height);
    ASSERT_TRUE(fonts.IsYaHei());
    // The styles form pairs that differ in yhresizedisable alone, one corrected and one plain.
    BkTestAddStyles(
        "<class name=\"core_yh_top\" textmode=\"20\"/>"
        "<class name=\"core_yh_top_off\" textmode=\"20\" yhresizedisable=\"1\"/>"
        "<class name=\"core_yh_bottom\" textmode=\"28\"/>"
        "<class name=\"core_yh_bottom_off\" textmode=\"28\" yhresizedisable=\"1\"/>"
        "<class name=\"core_yh_center\" textmode=\"24\"/>"
        "<class name=\"core_yh_center_off\" textmode=\"24\" yhresizedisable=\"1\"/>");
    struct {
        const char* corrected;
        const char* plain;
        const char* font;  // size step in the high byte
        // Rows by which the corrected text sits above the plain one; negative means below. k = 4
        // gives 3 * 4 + 3 = 15 at the top and 2 * 4 + 2 = 10 at the bottom; FE is the signed byte
        // -2, giving -3 and -2. Centred text does not move.
        int lift;
    } const cases[] = {
        {"core_yh_top", "core_yh_top_off", "0000", 3},        // the base font: k = 0
        {"core_yh_top", "core_yh_top_off", "0400", 15},       // k = 4
        {"core_yh_top", "core_yh_top_off", "FE00", -3},       // k = -2
        {"core_yh_bottom", "core_yh_bottom_off", "0000", 2},
        {"core_yh_bottom", "core_yh_bottom_off", "0400", 10},
        {"core_yh_bottom", "core_yh_bottom_off", "FE00", -2},
        {"core_yh_center", "core_yh_center_off", "0400", 0},
    };
    BkTestCreator creator;
    for (const auto& c : cases) {
        // Begins with the quote that closes the class attribute, so it has to follow the class
        // name directly.
        const std::string font = std::string("\" font=\"") + c.font + "\"";
        BkTestLayout layout;
        ASSERT_TRUE(layout.LoadAndLayout(
            BkTestDlg(std::string("<testleaf class=\"") + c.corrected + font + " pos=\"0,20,60,70\">WWW</testleaf>" +
                      "<testleaf class=\"" + c.plain + font + " pos=\"60,20,120,70\">WWW</testleaf>"),
            120, 80, &creator));
        BkTestSurface surface(120, 80);
        surface.Render(layout.Root());
        // The search starts at row 0, not at the box's top of 20, since the correction lifts text
        // by up to 15 rows, above the box.
        const int corrected = FirstInkRow(surface, RECT{0, 0, 60, 80});
        const int plain = FirstInkRow(surface, RECT{60, 0, 120, 80});
        ASSERT_GE(plain, 0) << c.plain;
        // Both texts use the same font in boxes of the same height, so the font's own spacing
        // cancels out.
        EXPECT_EQ(plain - corrected, c.lift) << c.corrected << " font " << c.font;
    }
    fonts.SetBaseFont(face, height);
}

TEST(ElementPaint, BorderOutlinesTheRectangle)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(BkTestDlg("<dlg border=\"1\" pos=\"2,2,12,12\"/>"), 20, 20));
    BkTestSurface surface(20, 20, 0x808080);
    surface.Render(layout.Root());
    EXPECT_EQ(surface.Rgb(2, 2), 0x000000u);
    // The right edge 12 is exclusive, so the last column is 11.
    EXPECT_EQ(surface.Rgb(11, 6), 0x000000u);
    EXPECT_EQ(surface.Rgb(1, 1), 0x808080u);
}

}  // namespace
}  // namespace BkWin
