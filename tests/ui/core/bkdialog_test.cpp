// Dialog containers: positions resolved against the container, rendered
// colour fills, paint order, hit testing, element creation through the tag
// tables and a creator, real child windows, and documents that are wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/elementtree.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkelementregistry.h"
#include "ui/core/bktagtable.h"
#include "ui/resources/bkxmlparse.h"

namespace BkWin {
namespace {

// Written as 0xRRGGBB, the digit order of the crbg strings, so crbg="FF0000" in a document is
// compared with kRed.
constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kGreen = 0x00FF00;
constexpr DWORD kBlue = 0x0000FF;
// What a test surface shows where no element has painted.
constexpr DWORD kWhite = 0xFFFFFF;

// RECT is a plain Windows struct without an equality operator, so the edges are compared one by
// one.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// One row of the position table: a pos string, the size of the container it is resolved in, and
// the rectangle that must come out.
struct PosCase {
    const char* pos;
    int width;
    int height;
    RECT expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PosCase; without it a failing case would be shown as raw bytes.
void PrintTo(const PosCase& c, std::ostream* os)
{
    *os << '"' << c.pos << "\" in " << c.width << "x" << c.height;
}

class PosLayoutTest : public ::testing::TestWithParam<PosCase> {};

// The child takes the rectangle of its coordinates and the render fills
// exactly that rectangle with its colour.
TEST_P(PosLayoutTest, ChildRectangleAndFill)
{
    const PosCase& c = GetParam();
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg(std::string("<dlg id=\"1\" crbg=\"FF0000\" pos=\"") + c.pos + "\"/>"), c.width,
        c.height));
    CBkWindow* child = layout.Find(1);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(SameRect(child->GetRect(), c.expected))
        << c.pos << " gave " << Describe(child->GetRect()) << ", expected " << Describe(c.expected);

    // Two pixels larger than the container each way, so that a fill running past its right or
    // bottom edge is counted instead of being clipped away.
    BkTestSurface surface(c.width + 2, c.height + 2);
    surface.Render(layout.Root());
    const RECT& r = c.expected;
    const RECT full = {0, 0, c.width + 2, c.height + 2};
    // The count covers the whole surface, so red outside the expected rectangle fails as well as
    // red missing inside it. For "10,|-10,30,|10" in 60x40 the area is 20 * 20 = 400 pixels.
    EXPECT_EQ(surface.CountRgb(full, kRed), BkTestSurface::Area(r)) << c.pos;
    // An empty rectangle, as from "0,0,0,0", has no corner pixels to probe; for it the zero count
    // above is the whole check.
    if (r.right > r.left && r.bottom > r.top) {
        EXPECT_EQ(surface.Rgb(r.left, r.top), kRed) << c.pos;
        EXPECT_EQ(surface.Rgb(r.right - 1, r.bottom - 1), kRed) << c.pos;
    }
}

// A plain number counts from the left or top edge, a leading "-" from the right or bottom, and "|"
// from the centre; w and h give a size instead of an edge. So "-150" in a width of 200 is 50, and
// "-0" is the far edge where "0" is the near one. The odd sizes pin the rounding of the centre: 41
// / 2 gives 20, so "|-10" and "|10" become 10 and 30, the same as for 40. The names use the index
// because test names may not contain the characters of a pos string.
INSTANTIATE_TEST_SUITE_P(
    Positions, PosLayoutTest,
    ::testing::Values(PosCase{"0,0,-0,-0", 200, 100, {0, 0, 200, 100}},
                      PosCase{"0,0,0,0", 200, 100, {0, 0, 0, 0}},
                      PosCase{"10,|-10,30,|10", 60, 40, {10, 10, 30, 30}},
                      PosCase{"10,|-10,30,|10", 60, 41, {10, 10, 30, 30}},
                      PosCase{"-150,7,-80,33", 200, 100, {50, 7, 120, 33}},
                      PosCase{"|-10,0,|10,-0", 21, 10, {0, 0, 20, 10}},
                      PosCase{"10,10,w100,h20", 200, 100, {10, 10, 110, 30}},
                      PosCase{"|-20,|-10,|20,|10", 100, 60, {30, 20, 70, 40}}),
    [](const ::testing::TestParamInfo<PosCase>& info) { return "case" + std::to_string(info.index); });

// Two coordinates give only an anchor, and the size comes from the content or the layout size: 5,5
// with 30 x 12 ends at 35,17. In 200 x 100 the anchor "-40,|0" is 200 - 40 = 160 and 100 / 2 = 50.
TEST(DialogLayout, TwoItemsAnchorAtContentSize)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" pos=\"5,5\" layout_width=\"30\" layout_height=\"12\"/>"
                  "<dlg id=\"2\" pos=\"-40,|0\"/>"),
        200, 100));
    EXPECT_TRUE(SameRect(layout.Find(1)->GetRect(), RECT{5, 5, 35, 17}))
        << Describe(layout.Find(1)->GetRect());
    // No text and no layout size: the content size is empty, at the anchor.
    EXPECT_TRUE(SameRect(layout.Find(2)->GetRect(), RECT{160, 50, 160, 50}))
        << Describe(layout.Find(2)->GetRect());
}

TEST(DialogLayout, OneOrThreeItemsAreIgnored)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" pos=\"5,5,9\" width=\"full\" height=\"full\"/>"
                  "<dlg id=\"2\" pos=\"7\" width=\"20\" height=\"10\"/>"),
        200, 100));
    // The list is dropped as a whole: none of the three numbers is kept, so the 5,5 does not show
    // up in the rectangle below either.
    EXPECT_EQ(layout.Find(1)->GetPosCount(), 0);
    // Unpositioned: anchored at the inner top-left and sized by the modes.
    EXPECT_TRUE(SameRect(layout.Find(1)->GetRect(), RECT{0, 0, 200, 100}))
        << Describe(layout.Find(1)->GetRect());
    // The same holds for a single number: the 7 moves nothing, and only width and height count.
    EXPECT_TRUE(SameRect(layout.Find(2)->GetRect(), RECT{0, 0, 20, 10}))
        << Describe(layout.Find(2)->GetRect());
}

TEST(DialogLayout, StyleMarginsDeflateTheInnerRectangle)
{
    BkTestAddStyles("<class name=\"core_margin_10_5\" x-margin=\"10\" y-margin=\"5\"/>");
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" class=\"core_margin_10_5\" pos=\"0,0,100,50\">"
                  "<dlg id=\"2\" pos=\"0,0,-0,-0\"/><dlg id=\"3\" pos=\"|0,|0\"/></dlg>"),
        300, 200));
    // The container is 100 x 50 at the origin; margins of 10 and 5 on both sides leave 10..90 and
    // 5..45, and "-0" means the edge of that inner rectangle.
    EXPECT_TRUE(SameRect(layout.Find(2)->GetRect(), RECT{10, 5, 90, 45}))
        << Describe(layout.Find(2)->GetRect());
    // Equal margins on opposite sides leave the centre where it was: (10 + 90) / 2 = 50 and (5 +
    // 45) / 2 = 25. Only the corner is compared, since two coordinates leave the size to the
    // content.
    EXPECT_EQ(layout.Find(3)->GetRect().left, 50);
    EXPECT_EQ(layout.Find(3)->GetRect().top, 25);
}

// Each container resolves its children against its own rectangle, but GetRect gives the result in
// the coordinates of the root. The middle dialog starts at 180 - 50 = 130 and 90 - 30 = 60,
// measured from the far corner of the outer one, and the inner one adds 5 to each.
TEST(DialogLayout, PositionsCascadeThroughNestedContainers)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg pos=\"20,10,-20,-10\"><dlg pos=\"-50,-30,-0,-0\">"
                  "<dlg id=\"7\" pos=\"5,5,w10,h10\"/></dlg></dlg>"),
        200, 100));
    // Outer (20,10,180,90); middle (130,60,180,90); inner 10 x 10 at (135,65).
    EXPECT_TRUE(SameRect(layout.Find(7)->GetRect(), RECT{135, 65, 145, 75}))
        << Describe(layout.Find(7)->GetRect());
}

TEST(DialogLayout, RelayoutOnPosChangeAtRunTime)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(BkTestDlg("<dlg id=\"1\" pos=\"0,0,10,10\"/>"), 200, 100));
    CBkWindow* child = layout.Find(1);
    // No layout call follows: setting the attribute must itself move the child. From the far
    // corner of 200 x 100, "-30,-20" gives 170 and 80.
    EXPECT_EQ(child->SetAttribute("pos", "-30,-20,-0,-0", false), 1);
    EXPECT_TRUE(SameRect(child->GetRect(), RECT{170, 80, 200, 100})) << Describe(child->GetRect());
}

// The hidden blue child comes last in the document, so if it were painted it would also cover
// (25,25). The point (35,15) lies in the blue rectangle alone, which makes it the probe for a
// hidden child that paints after all.
TEST(DialogPaint, LaterChildrenPaintOverEarlierOnes)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg crbg=\"FF0000\" pos=\"0,0,30,30\"/>"
                  "<dlg crbg=\"00FF00\" pos=\"20,20,50,50\"/>"
                  "<dlg crbg=\"0000FF\" pos=\"10,10,40,40\" show=\"0\"/>"),
        60, 60));
    BkTestSurface surface(60, 60);
    surface.Render(layout.Root());
    EXPECT_EQ(surface.Rgb(5, 5), kRed);
    EXPECT_EQ(surface.Rgb(25, 25), kGreen);  // the overlap shows the later child
    EXPECT_EQ(surface.Rgb(45, 45), kGreen);
    EXPECT_EQ(surface.Rgb(35, 15), kWhite);  // the hidden child is not painted
    EXPECT_EQ(surface.CountRgb(RECT{0, 0, 60, 60}, kBlue), 0);
}

TEST(DialogPaint, HiddenContainerHidesItsDescendants)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" pos=\"0,0,-0,-0\"><dlg id=\"2\" crbg=\"FF0000\" "
                  "pos=\"0,0,-0,-0\"/></dlg>"),
        20, 20));
    // Only the container is sent the message. The red child must then be missing from painting,
    // from IsVisibleDeep and from hit testing, though nothing was done to it directly.
    SendElementMessage(layout.Find(1), WM_SHOWWINDOW, FALSE);
    BkTestSurface surface(20, 20);
    surface.Render(layout.Root());
    EXPECT_EQ(surface.CountRgb(RECT{0, 0, 20, 20}, kRed), 0);
    EXPECT_FALSE(layout.Find(2)->IsVisibleDeep());
    EXPECT_EQ(layout.HitId(10, 10), 0);  // the root itself
}

TEST(DialogPaint, UpdateRegionSkipsChildrenOutsideIt)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg crbg=\"FF0000\" pos=\"0,0,10,10\"/><dlg crbg=\"00FF00\" pos=\"30,30,40,40\"/>"),
        50, 50));
    // The region spans 25..50 both ways: it contains the green child and misses the red one, whose
    // place must keep the white of the surface.
    CBkRgn region(::CreateRectRgn(25, 25, 50, 50));
    BkTestSurface surface(50, 50);
    surface.Render(layout.Root(), region.get());
    EXPECT_EQ(surface.Rgb(5, 5), kWhite);
    EXPECT_EQ(surface.Rgb(35, 35), kGreen);
}

TEST(DialogPaint, StyleFillsAndStateColours)
{
    // Both classes are added before the document that names them is loaded.
    BkTestAddStyles(
        "<class name=\"core_states\" crbg=\"101010\" crbghover=\"202020\" crbgpush=\"303030\" "
        "crbgdisable=\"404040\"/>"
        "<class name=\"core_gdiplus_bg\" crbg=\"00FF00\" bggdiplus=\"1\"/>");
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" class=\"core_states\" pos=\"0,0,10,10\"/>"
                  "<dlg id=\"2\" class=\"core_states\" crbg=\"FF0000\" pos=\"10,0,20,10\"/>"
                  "<dlg id=\"3\" class=\"core_gdiplus_bg\" pos=\"20,0,30,10\"/>"),
        30, 10));
    CBkWindow* plain = layout.Find(1);
    // The rows with two states fix the precedence: pushed wins over hover, and disabled wins over
    // pushed.
    struct {
        DWORD state;
        DWORD rgb;
    } const cases[] = {
        {0, 0x101010},
        {kBkStateHover, 0x202020},
        {kBkStatePushed | kBkStateHover, 0x303030},
        {kBkStateDisabled | kBkStatePushed, 0x404040},
    };
    for (const auto& c : cases) {
        // The complement as second argument clears whatever the previous round left set, so each
        // round tests exactly the state of its row.
        plain->ModifyState(c.state, ~c.state);
        // A new surface for each round, so that a colour from the round before cannot satisfy the
        // check.
        BkTestSurface surface(30, 10);
        surface.Render(layout.Root());
        EXPECT_EQ(surface.Rgb(5, 5), c.rgb) << "state " << c.state;
    }
    // Element 1 is still in the last state of the loop; the probes below look only at element 2 (x
    // from 10 to 20) and element 3 (x from 20 to 30).
    BkTestSurface surface(30, 10);
    surface.Render(layout.Root());
    EXPECT_EQ(surface.Rgb(15, 5), kRed);  // the element's crbg beats the style's
    // Read with Argb because the alpha byte is the point here: Rgb compares colour alone and would
    // not show whether the fill was opaque.
    EXPECT_EQ(surface.Argb(25, 5), 0xFF00FF00u);  // GDI+ fill, opaque alpha
}

TEST(DialogHitTest, PicksTheRightElement)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" pos=\"0,0,30,30\"/>"
                  "<dlg id=\"2\" pos=\"20,20,50,50\"/>"
                  "<dlg id=\"3\" pos=\"60,0,90,30\"/><dlg id=\"4\" pos=\"60,0,90,30\" transparent=\"1\"/>"
                  "<dlg id=\"5\" float=\"1\" width=\"10\" height=\"10\"/>"
                  "<dlg id=\"6\" pos=\"100,0,130,30\" onlydrawchild=\"1\"><dlg id=\"61\" pos=\"0,0,-0,-0\"/></dlg>"
                  "<dlg id=\"7\" pos=\"140,0,170,30\"><dlg id=\"71\" pos=\"5,5,-5,-5\"/></dlg>"
                  "<dlg id=\"8\" pos=\"180,0,200,30\" show=\"0\"/>"),
        200, 100));
    // The points sit close to edges on purpose. At (10,15) the pointer is just outside the 10 x 10
    // floating child, so child 1 answers, while at (5,5) the floating child wins. Child 71 starts
    // at (145,5), five pixels inside its parent, so (141,1) still belongs to 7 and (150,10) to 71.
    // An id of 0 stands for the root, which carries no id of its own.
    struct {
        int x, y, id;
    } const cases[] = {
        {25, 25, 2},    // overlap: the later child
        {10, 15, 1},
        {70, 10, 3},    // a transparent child on top lets the one below answer
        {5, 5, 5},      // the floating child over child 1
        {110, 10, 6},   // onlydrawchild answers for its children
        {150, 10, 71},  // otherwise the deepest element
        {141, 1, 7},
        {190, 10, 0},   // a hidden child: the root answers
        {100, 90, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.HitId(c.x, c.y), c.id) << c.x << "," << c.y;
    // HitId gives 0 for the root too, so a point outside it (x 300 in a width of 200) is checked
    // on the result of HitTest itself.
    EXPECT_EQ(layout.Root().HitTest(300, 10, 1), 0u);  // outside the root
}

// Both children cover the whole root and the floating one comes first, so document order alone
// would pick element 2.
TEST(DialogHitTest, FloatingChildBeatsLaterPositionedChild)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" float=\"1\" width=\"full\" height=\"full\"/>"
                  "<dlg id=\"2\" pos=\"0,0,-0,-0\"/>"),
        50, 50));
    EXPECT_TRUE(layout.Find(1)->IsFloat());
    EXPECT_EQ(layout.HitId(10, 10), 1);
}

TEST(DialogCreation, UnknownTagsAreSkippedWithTheirSubtree)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\"/><nosuchtag id=\"2\"><dlg id=\"3\"/></nosuchtag><dlg id=\"4\"/>"), 50,
        50));
    // Only elements 1 and 4 count. The "dlg" inside the unknown tag must not be moved up to the
    // root in place of its parent.
    EXPECT_EQ(layout.Root().GetChildCount(), 2u);
    EXPECT_NE(layout.Find(1), nullptr);
    EXPECT_EQ(layout.Find(2), nullptr);
    EXPECT_EQ(layout.Find(3), nullptr);
    EXPECT_NE(layout.Find(4), nullptr);
}

TEST(DialogCreation, CreatorAnswersUnknownTagsAndNestedDialogsInheritIt)
{
    // Declared before the layout so that it is destroyed after it: the dialogs of the tree keep a
    // pointer to the creator.
    BkTestCreator creator;
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<testleaf id=\"1\"/><dlg id=\"2\"><testleaf id=\"3\"/></dlg><other id=\"4\"/>"), 50,
        50, &creator));
    EXPECT_TRUE(layout.Find(1) && layout.Find(1)->IsClass("testleaf"));
    // The nested dialog can only have built this leaf by asking the creator it got from its
    // parent.
    ASSERT_NE(layout.Find(3), nullptr);
    EXPECT_EQ(layout.Find(4), nullptr);
    // One call each for the two "testleaf" elements and one for "other", which the creator
    // refuses; the "dlg" is not among them.
    EXPECT_EQ(creator.calls, 3);
    auto* nested = dynamic_cast<CBkDialog*>(layout.Find(2));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetCreator(), &creator);
    // The built-in table wins over the creator: "dlg" never reaches it.
    EXPECT_TRUE(nested->IsClass("dlg"));
}

TEST(DialogCreation, WithoutCreatorOnlyBuiltInTags)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(BkTestDlg("<testleaf id=\"1\"/><dlg id=\"2\"/>"), 50, 50));
    EXPECT_EQ(layout.Find(1), nullptr);
    EXPECT_NE(layout.Find(2), nullptr);
    // The host's own creator must also answer an unknown tag with null instead of some substitute
    // element.
    CBkControlCreator hostCreator;
    EXPECT_EQ(hostCreator.CreateControl("nosuchtag"), nullptr);
}

// The nested element 5 comes first in the document, so a plain depth-first search would return the
// one with user data 1. The user data tells the two apart.
TEST(DialogCreation, FindChildByIdPrefersDirectChildren)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\"><dlg id=\"5\" userdata=\"1\"/></dlg><dlg id=\"5\" userdata=\"2\"/>"),
        50, 50));
    ASSERT_NE(layout.Find(5), nullptr);
    EXPECT_EQ(layout.Find(5)->GetUserData(), 2);
    EXPECT_EQ(layout.Find(99), nullptr);
}

TEST(DialogCreation, ReloadAndDestroyReleaseEveryChild)
{
    // The registry counts the elements of the whole process, so the checks compare with the count
    // at the start, not with zero.
    const size_t before = BkElementRegistry::Count();
    {
        // The inner scope ends the life of the layout, root included, before the final count is
        // taken.
        BkTestLayout layout;
        ASSERT_TRUE(layout.Load(BkTestDlg("<dlg><dlg/><dlg/></dlg><dlg/>")));
        // Four elements from the document (a dialog with two children, and a sibling) plus the
        // root.
        EXPECT_EQ(BkElementRegistry::Count(), before + 5);
        // Loading again first destroys the previous children.
        ASSERT_TRUE(layout.Load(BkTestDlg("<dlg/>")));
        // The root and its one new child; a higher count would mean that the first tree had
        // survived the second load.
        EXPECT_EQ(BkElementRegistry::Count(), before + 2);
        // WM_DESTROY empties the root but leaves it usable: the load after it must succeed, and it
        // gives the destructor a nested tree to release.
        SendElementMessage(&layout.Root(), WM_DESTROY);
        EXPECT_EQ(layout.Root().GetChildCount(), 0u);
        ASSERT_TRUE(layout.Load(BkTestDlg("<dlg><dlg/></dlg>")));
    }
    // The dialog's destructor destroys children that were never sent WM_DESTROY.
    EXPECT_EQ(BkElementRegistry::Count(), before);
}

TEST(DialogCreation, ChildrenGetParentAndHostWindow)
{
    BkTestHostWindow host;
    BkTestLayout layout;
    // Set before loading, so the elements have to pick up the window while they are being created.
    layout.Root().SetHostWindow(host.Get());
    ASSERT_TRUE(layout.Load(BkTestDlg("<dlg id=\"1\"><dlg id=\"2\"/></dlg>")));
    CBkWindow* inner = layout.Find(2);
    EXPECT_EQ(inner->GetHostWindow(), host.Get());
    EXPECT_EQ(inner->GetParentHandle(), layout.Find(1)->GetHandle());
    BkTestHostWindow other;
    // Now the tree exists already, so the new window has to be passed down, past the direct child
    // to the element inside it.
    layout.Root().SetHostWindow(other.Get());
    EXPECT_EQ(inner->GetHostWindow(), other.Get());
}

// One expected table row: the tag, and whether a creator has to be handed to the element it makes.
struct TagOrder {
    const char* tag;
    bool takesCreator;
};

// `table` holds exactly the rows of `order`, in that order, each with the
// creator rule of its tag and creating an element that answers to the tag.
void ExpectRows(BkTagTableId table, const std::vector<TagOrder>& order)
{
    const std::vector<BkTagRow>& rows = BkGetTagRows(table);
    std::vector<std::string> tags;
    for (const BkTagRow& row : rows)
        tags.emplace_back(row.tag);
    std::vector<std::string> expected;
    for (const TagOrder& tag : order)
        expected.emplace_back(tag.tag);
    // Has to be fatal, since the loop below uses the index of a row to read `order`. A fatal
    // failure in a helper leaves only the helper, so the calling test goes on to its next table.
    ASSERT_EQ(tags, expected);

    BkTestCreator creator;
    for (size_t i = 0; i < rows.size(); ++i) {
        const BkTagRow& row = rows[i];
        EXPECT_EQ(row.takesCreator, order[i].takesCreator) << row.tag;
        ASSERT_NE(row.create, nullptr) << row.tag;
        // The creator is passed here whatever takesCreator says, and a dialog must then hold it.
        // Applying the flag is the job of the code that calls the row.
        std::unique_ptr<CBkWindow> element = row.create(&creator);
        ASSERT_NE(element, nullptr) << row.tag;
        EXPECT_TRUE(element->IsClass(row.tag)) << row.tag;
        EXPECT_STREQ(element->GetObjectClass(), row.tag);
        if (auto* dialog = dynamic_cast<CBkDialog*>(element.get())) {
            EXPECT_EQ(dialog->GetCreator(), &creator) << row.tag;
        }
    }
}

TEST(TagTables, RowsKeepTheLookupOrder)
{
    ExpectRows(BkTagTableId::kBuiltin,
               {{"dlg", true}, {"text", false}, {"button", false}, {"img", false},
                {"imgbg", false}, {"scrollimg", false}, {"progress", false},
                {"progressex", false}, {"imgbtn", false}, {"skinbtn", false},
                {"realwnd", false}, {"realwnd2", false}, {"hr", false}, {"check", false},
                {"icon", false}, {"tabctrl", true}, {"radio", false},
                {"customradio", false}, {"richtext", false}, {"link", false},
                {"memimage", false}, {"storageimage", false}, {"storageimageex", false},
                {"imgbtnsized", false}, {"imggray", false}, {"imgex", false},
                {"imgrotale", false}, {"slider", false}, {"dlgbtn", true}, {"hicon", false}});
    ExpectRows(BkTagTableId::kExtension,
               {{"listwnd", true}, {"listitem", true}, {"rundrect", false},
                {"rundrectpath", false}, {"expendimg", false}, {"realwndex", false},
                {"shadowtext", false}, {"richtextex", false}, {"imgex2", false},
                {"hrex", false}, {"listscrollbar", false}, {"dlgbtnEx2", false},
                {"richtext2", false}, {"lineviewex", false}, {"drawableview", false},
                {"ownereventdlg", true}, {"syncstatusbtn", true}, {"sliderviewex", true},
                {"linearlayout", true}, {"scrollwnd", true}, {"composeprogress", true},
                {"roundrectdlgbtn", true}, {"lineargradient", false}, {"rotateimg", false},
                {"rotatescaleimg", false}});
}

TEST(TagTables, HostCreatorHandsItselfToContainersThatTakeIt)
{
    CBkControlCreator creator;
    for (const BkTagRow& tableRow : BkGetTagRows(BkTagTableId::kExtension)) {
        const BkTagRow* row = &tableRow;
        std::unique_ptr<CBkWindow> element = creator.CreateControl(row->tag);
        ASSERT_NE(element, nullptr) << row->tag;
        if (auto* dialog = dynamic_cast<CBkDialog*>(element.get())) {
            // Here the host creator calls the row and applies the flag itself: it passes its own
            // pointer to rows that take a creator, and a dialog from any other row must hold none.
            EXPECT_EQ(dialog->GetCreator(), row->takesCreator ? &creator : nullptr) << row->tag;
        }
    }
}

TEST(DialogRealWindows, FollowTheVisibilityOfTheirContainers)
{
    BkTestHostWindow host;
    // Created without WS_VISIBLE, so a bit found later was set by the elements. For a child window
    // the menu parameter carries the control id, which is what the id of a realwnd element refers
    // to.
    const auto makeChild = [&host](int id) {
        return ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, host.Get(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    HWND first = makeChild(501);
    HWND second = makeChild(502);
    ASSERT_TRUE(first && second);

    BkTestCreator creator;
    BkTestLayout layout;
    layout.Root().SetHostWindow(host.Get());
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\"><realwnd id=\"501\"/><realwnd id=\"502\" show=\"0\"/></dlg>"), 50, 50,
        &creator));
    layout.Root().ShowRealWindows(true);
    // The style bit is read because IsWindowVisible also depends on the parent windows and would
    // answer for the host as well.
    EXPECT_TRUE(::GetWindowLongW(first, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongW(second, GWL_STYLE) & WS_VISIBLE);

    SendElementMessage(layout.Find(1), WM_SHOWWINDOW, FALSE);
    EXPECT_FALSE(::GetWindowLongW(first, GWL_STYLE) & WS_VISIBLE);
    // Showing the container again must bring back the first window but not the second, whose own
    // element still has show="0".
    SendElementMessage(layout.Find(1), WM_SHOWWINDOW, TRUE);
    EXPECT_TRUE(::GetWindowLongW(first, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongW(second, GWL_STYLE) & WS_VISIBLE);
}

TEST(DialogBadInput, EmptyAndBrokenDocuments)
{
    CBkDialog dialog;
    EXPECT_FALSE(dialog.Load(nullptr));
    BkTestLayout layout;
    EXPECT_FALSE(layout.Load(""));
    // The outer tag is never closed, so the document as a whole is refused.
    EXPECT_FALSE(layout.Load("<dlg><dlg></dlg>"));
    // A root without children is valid; painting and hit testing must then cope with an empty
    // tree.
    ASSERT_TRUE(layout.LoadAndLayout("<dlg/>", 10, 10));
    EXPECT_EQ(layout.Root().GetChildCount(), 0u);
    BkTestSurface surface(10, 10);
    surface.Render(layout.Root());
    EXPECT_EQ(layout.HitId(5, 5), 0);
}

// The numbers go for the limits of 32-bit integers: 99999999999 does not fit at all, and
// -2147483648 has no positive counterpart. No rectangle is compared, because the test asks only
// that each element is created and that layout, painting and hit testing come back.
TEST(DialogBadInput, UnknownAttributesAndAbsurdNumbers)
{
    BkTestLayout layout;
    ASSERT_TRUE(layout.LoadAndLayout(
        BkTestDlg("<dlg id=\"1\" bogus=\"x\" layout_bogus=\"1\" crbg=\"zz\" font=\"xyz\" "
                  "pos=\"99999999999,-99999999999,w99999999999,h-99999999999\"/>"
                  "<dlg id=\"2\" pos=\"-2147483648,|2147483647,|-2147483648,-2147483647\"/>"
                  "<dlg id=\"3\" width=\"2147483647\" height=\"-2147483648\" crbg=\"FF0000\"/>"
                  "<dlg id=\"4\" pos=\",,,\" layout_width=\"99999999999\"/>"),
        200, 100));
    for (int id = 1; id <= 4; ++id)
        ASSERT_NE(layout.Find(id), nullptr) << id;
    BkTestSurface surface(200, 100);
    surface.Render(layout.Root());
    // The result is left unchecked; the call only has to return with these rectangles.
    layout.HitId(10, 10);
    // A negative result reports an attribute the element does not know. While loading, the same
    // attribute is passed over and the element is still made.
    EXPECT_LT(layout.Find(1)->SetAttribute("bogus", "1", false), 0);
}

// Builds <dlg id="1"><dlg id="2">...</dlg></dlg> nested `levels` deep.
std::string Nested(int levels)
{
    std::string xml;
    // Every level is inset by one pixel on each side, so its rectangle is two pixels smaller than
    // its parent's. The ids count from 1 at the outermost tag, which makes the id of an element
    // its depth plus one.
    for (int i = 1; i <= levels; ++i)
        xml += "<dlg id=\"" + std::to_string(i) + "\" pos=\"1,1,-1,-1\">";
    for (int i = 0; i < levels; ++i)
        xml += "</dlg>";
    return xml;
}

TEST(DialogBadInput, DeepNestingIsCutAtTheDepthLimit)
{
    // Far below the depth where the parser's recursion runs out of stack, a
    // million levels are refused before parsing.
    BkTestLayout refused;
    EXPECT_FALSE(refused.Load(Nested(1000000)));

    // The deepest document that parses: its tree stops at the element limit.
    BkTestLayout layout;
    // Levels past the element limit are left out without failing the load. For the checks below to
    // mean anything, kBkMaxXmlDepth has to be greater than kBkMaxElementDepth + 1; otherwise the
    // missing element would simply never have been in the document.
    ASSERT_TRUE(layout.LoadAndLayout(Nested(kBkMaxXmlDepth), 1000, 1000));
    // The root has id 1 at depth 0; children down to the limit exist.
    EXPECT_NE(layout.Find(kBkMaxElementDepth + 1), nullptr);
    // This id would sit at depth kBkMaxElementDepth + 1, the first level that is cut.
    EXPECT_EQ(layout.Find(kBkMaxElementDepth + 2), nullptr);
    BkTestSurface surface(100, 100);
    surface.Render(layout.Root());
    // The centre of 1000 x 1000 stays inside the nested rectangles for hundreds of levels, so one
    // of the descendants has to answer and not the root, whose id is 1.
    EXPECT_GT(layout.HitId(500, 500), 1);
}

}  // namespace
}  // namespace BkWin
