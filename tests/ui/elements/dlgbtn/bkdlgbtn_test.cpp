// Dialog buttons and rounded shapes rendered into a 32-bit surface. GDI+
// anti-aliasing does nothing under Wine, so edges are hard: the checks look
// at interior pixels and at pixels well clear of the curves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/elementtree.h"
#include "tests/ui/elements/elementstest.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/elements/basic/bkbasic.h"
#include "ui/elements/dlgbtn/bkdlgbtn.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

// Each test loads markup, fetches elements by id, changes their state and compares pixels of a new
// rendering. An element keeps its state from one Render to the next, so the order of ModifyState
// calls within a test matters.
class ElementsDialogButton : public ::testing::Test {
protected:
    // Runs before each test: GDI+ is started before anything rounded is painted, and the skins and
    // style classes are registered before a test's Load refers to them by name.
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkTestLoadSkins();
        // t_tile has a different background for normal, hover, pushed and disabled, so one
        // interior pixel tells which state was painted. t_ex2_skin supplies a skin only through
        // the class, never as an attribute of the element.
        BkTestAddStyles(
            "<class name=\"t_tile\" crbg=\"102030\" crbghover=\"405060\" crbgpush=\"708090\" crbgdisable=\"CCCCCC\"/>"
            "<class name=\"t_tile_white\" crbg=\"FFFFFF\"/>"
            "<class name=\"t_btn_text\" crtext=\"0000FF\" crhover=\"FF0000\"/>"
            "<class name=\"t_ex2_skin\" skin=\"t_states\"/>");
    }
    // Puts the body into a dialog and lays it out at the given size. The creator is passed along
    // because the extension tags cannot be built without it. Pointers from Get belong to the tree
    // of the last Load and must be fetched again after another one.
    bool Load(const std::string& body, int width = 200, int height = 100)
    {
        return m_layout.LoadAndLayout(BkTestDlg(body), width, height, &m_creator);
    }
    template <typename T>
    T* Get(int id)
    {
        // The cast gives null for an element of another class, so a null check on the result also
        // checks which class the tag created.
        return dynamic_cast<T*>(m_layout.Find(id));
    }
    // Every call paints on a new surface, so nothing from an earlier state can remain. With the
    // default fill, a pixel nobody painted reads kWhite.
    std::unique_ptr<BkTestSurface> Render(int width = 200, int height = 100, DWORD fill = kWhite)
    {
        auto surface = std::make_unique<BkTestSurface>(width, height, fill);
        surface->Render(m_layout.Root());
        return surface;
    }

    // Declared before m_layout and therefore destroyed after it, since the layout is handed its
    // address.
    CBkControlCreator m_creator;
    BkTestLayout m_layout;
};

// A tile at (10, 10, 110, 70) with 12-pixel corners.
const char* const kTile =
    "<roundrectdlgbtn id=\"322\" pos=\"10,10,110,70\" class=\"t_tile\" rndwidth=\"12\" rndheight=\"12\" %s/>";

// Replaces the literal marker by text substitution, not by printf formatting, so a percent sign in
// the attributes has no special meaning. An empty string leaves a tile with only the common
// attributes.
std::string Tile(const std::string& attributes)
{
    std::string xml = kTile;
    xml.replace(xml.find("%s"), 2, attributes);
    return xml;
}

TEST_F(ElementsDialogButton, RoundTileFillsItsStateBackground)
{
    struct Case {
        DWORD state;
        DWORD colour;
    };
    // The last two rows set two bits at once and fix the precedence: pushed wins over hover, and
    // disabled wins over hover.
    const Case cases[] = {
        {0, 0x102030},
        {kBkStateHover, 0x405060},
        {kBkStatePushed | kBkStateHover, 0x708090},
        {kBkStateDisabled | kBkStateHover, 0xCCCCCC},
    };
    ASSERT_TRUE(Load(Tile("")));
    auto* tile = Get<BkRoundRectDlgBtn>(322);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->NeedRedrawOnStateChange());
    for (const Case& c : cases) {
        // The second argument removes bits. Passing the complement clears everything but the
        // wanted state, so no case depends on the one before it.
        tile->ModifyState(c.state, ~c.state);
        auto surface = Render();
        // This rectangle starts 20 pixels in from the sides and 10 from the top and bottom, clear
        // of the curves, so every pixel must be the exact fill colour.
        EXPECT_TRUE(surface->AllRgb(RECT{30, 20, 90, 60}, c.colour)) << "state " << c.state;
        EXPECT_EQ(surface->Rgb(60, 40), c.colour);
        // The corners are rounded off; the rectangle's own corner stays clear.
        EXPECT_EQ(surface->Rgb(11, 11), kWhite) << "state " << c.state;
        EXPECT_EQ(surface->Rgb(108, 68), kWhite) << "state " << c.state;
    }
}

// A negative outline width draws no outline and moves no edge outwards.
TEST_F(ElementsDialogButton, RoundTileNeverFillsOutsideItsRectangle)
{
    // The outline colour is blue, which the tile has nowhere else, so an outline drawn in spite of
    // the negative width would show up in the checks below.
    for (const char* lineSize : {"-20", "-1"}) {
        ASSERT_TRUE(Load(Tile(std::string("linesize=\"") + lineSize + "\" linecolor=\"0000FF\"")));
        auto surface = Render();
        // Right and bottom edges are exclusive: column 110 and row 70 are the first ones outside
        // the tile.
        EXPECT_TRUE(surface->AllRgb(RECT{110, 0, 200, 100}, kWhite)) << lineSize;
        EXPECT_TRUE(surface->AllRgb(RECT{0, 70, 200, 100}, kWhite)) << lineSize;
        EXPECT_EQ(surface->Rgb(60, 40), 0x102030u) << lineSize;
        // One pixel inside the right edge, and in the next check the bottom edge. The negative
        // width must not pull the fill inwards either.
        EXPECT_EQ(surface->Rgb(108, 40), 0x102030u) << lineSize;
        EXPECT_EQ(surface->Rgb(60, 68), 0x102030u) << lineSize;
    }
}

TEST_F(ElementsDialogButton, OutlineColoursAreArgbWithOpaqueShortForms)
{
    struct Case {
        const char* attributes;
        DWORD colour;  // the top edge, over a white fill
    };
    // Six digits mean an opaque colour, eight start with the alpha. 80FF0000 has alpha 128, so
    // over white green and blue become 255 * 127 / 255 = 127. A zero width and a zero alpha both
    // leave the white fill showing.
    const Case cases[] = {
        {"linecolor=\"FF0000\"", 0xFF0000},
        {"linecolor=\"80FF0000\"", BkRgb(255, 127, 127)},
        {"linecolor=\"FF0000\" linesize=\"0\"", kWhite},
        {"linecolor=\"00000000\"", kWhite},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load("<roundrectdlgbtn id=\"1\" pos=\"10,10,110,70\" class=\"t_tile_white\" rndwidth=\"12\""
                         " rndheight=\"12\" " +
                         std::string(c.attributes) + "/>"));
        // The surface is black here while the tile fills itself white. A white pixel at the top
        // edge thus proves that the tile painted it, which a white surface could not show.
        auto surface = Render(200, 100, kBlack);
        EXPECT_TRUE(BkRgbNear(surface->Rgb(60, 10), c.colour, 3)) << c.attributes << std::hex << " "
                                                                   << surface->Rgb(60, 10);
        EXPECT_EQ(surface->Rgb(60, 40), kWhite) << c.attributes;
    }
}

TEST_F(ElementsDialogButton, OutlineColourFollowsTheState)
{
    struct Case {
        DWORD state;
        DWORD colour;
    };
    // Pushed is looked at before hover. The disabled row returns to the normal line colour even
    // with pushed and hover set.
    const Case cases[] = {
        {0, kBlue},
        {kBkStateHover, kGreen},
        {kBkStatePushed | kBkStateHover, kRed},
        {kBkStateDisabled | kBkStatePushed | kBkStateHover, kBlue},
    };
    ASSERT_TRUE(Load("<roundrectdlgbtn id=\"1\" pos=\"10,10,110,70\" class=\"t_tile_white\" rndwidth=\"12\""
                     " rndheight=\"12\" linecolor=\"0000FF\" linecolorhover=\"00FF00\" linecolorpush=\"FF0000\"/>"));
    auto* tile = Get<BkRoundRectDlgBtn>(1);
    for (const Case& c : cases) {
        tile->ModifyState(c.state, ~c.state);
        EXPECT_EQ(Render()->Rgb(60, 10), c.colour) << "state " << c.state;
    }
    // Without a hover or push colour the normal one stands.
    ASSERT_TRUE(Load("<roundrectdlgbtn id=\"1\" pos=\"10,10,110,70\" linecolor=\"0000FF\"/>"));
    Get<BkRoundRectDlgBtn>(1)->ModifyState(kBkStatePushed | kBkStateHover, 0);
    // The colour comes back as ARGB: the six digits 0000FF have been given the alpha FF.
    EXPECT_EQ(Get<BkRoundRectDlgBtn>(1)->GetLineColorForState(), 0xFF0000FFu);
}

TEST_F(ElementsDialogButton, ClipRegionCutsChildrenWithTransposedCornerProportions)
{
    // Corners 20 wide and 5 high as painted; the clip ellipse is transposed
    // (5 across, 20 down), so (17, 10) is inside it and (10, 15) outside; the
    // untransposed ellipse would have it the other way round.
    struct Case {
        const char* attributes;
        DWORD nearTop;   // (17, 10)
        DWORD nearLeft;  // (10, 15)
    };
    // Green means that the child shows, white that it was cut away. Without clipregion both points
    // stay green, and a corner width of 0 turns the clipping off even with clipregion set. The
    // attribute spelled rndwidht has the same effect as rndwidth.
    const Case cases[] = {
        {"rndwidth=\"20\" rndheight=\"5\" clipregion=\"0\"", kGreen, kGreen},
        {"rndwidth=\"20\" rndheight=\"5\" clipregion=\"1\"", kGreen, kWhite},
        {"rndwidht=\"20\" rndheight=\"5\" clipregion=\"1\"", kGreen, kWhite},
        {"rndwidth=\"0\" rndheight=\"5\" clipregion=\"1\"", kGreen, kGreen},
    };
    for (const Case& c : cases) {
        // The child covers the whole button, so only the clip can uncover a corner. The zero line
        // size keeps an outline from colouring the sampled edge pixels.
        ASSERT_TRUE(Load("<roundrectdlgbtn id=\"1\" pos=\"10,10,110,70\" linesize=\"0\" " + std::string(c.attributes) +
                         "><dlg pos=\"0,0,-0,-0\" crbg=\"00FF00\"/></roundrectdlgbtn>"));
        auto surface = Render();
        EXPECT_EQ(surface->Rgb(17, 10), c.nearTop) << c.attributes;
        EXPECT_EQ(surface->Rgb(10, 15), c.nearLeft) << c.attributes;
        EXPECT_EQ(surface->Rgb(60, 40), kGreen) << c.attributes;
        // One column left of the button: the child does not spill over the edge.
        EXPECT_EQ(surface->Rgb(9, 40), kWhite) << c.attributes;
    }
}

// GDI takes a clip region in device coordinates, while drawing goes through the viewport origin.
// The region has to be moved by that origin, or it would cut at the unshifted place.
TEST_F(ElementsDialogButton, ClipRegionFollowsTheViewportOrigin)
{
    ASSERT_TRUE(Load("<roundrectdlgbtn id=\"1\" pos=\"10,10,110,70\" linesize=\"0\" rndwidth=\"20\" rndheight=\"5\""
                     " clipregion=\"1\"><dlg pos=\"0,0,-0,-0\" crbg=\"00FF00\"/></roundrectdlgbtn>"));
    BkTestSurface surface(200, 100);
    ::SetViewportOrgEx(surface.GetDC(), 50, 20, nullptr);
    surface.Render(m_layout.Root());
    ::SetViewportOrgEx(surface.GetDC(), 0, 0, nullptr);
    // Points are the logical ones plus (50, 20): (60, 50) becomes (110, 70), and the two corner
    // points (17, 10) and (10, 15) of the previous test become (67, 30) and (60, 35).
    EXPECT_EQ(surface.Rgb(110, 70), kGreen);
    EXPECT_EQ(surface.Rgb(67, 30), kGreen);
    EXPECT_EQ(surface.Rgb(60, 35), kWhite);
}

TEST_F(ElementsDialogButton, ChildrenWithoutTextColourDrawInTheButtonsStateColour)
{
    for (const char* tag : {"dlgbtn", "roundrectdlgbtn"}) {
        // The first text has no colour of its own and must take the button's blue or red. The
        // second sets green, which must survive every state of the button.
        ASSERT_TRUE(Load(std::string("<") + tag + " id=\"1\" pos=\"0,0,200,60\" class=\"t_btn_text\">"
                         "<text id=\"2\" pos=\"0,0,-0,30\">WWWWWWWW</text>"
                         "<text id=\"3\" pos=\"0,30,-0,-0\" crtext=\"00FF00\">WWWWWWWW</text></" + tag + ">"));
        auto* button = m_layout.Find(1);
        // The two texts fill separate bands that meet at row 30, so each colour count belongs to
        // one child.
        const RECT plain = {0, 0, 200, 30};
        const RECT own = {0, 30, 200, 60};
        {
            auto surface = Render();
            EXPECT_GT(surface->CountRgb(plain, kBlue), 0) << tag;
            EXPECT_EQ(surface->CountRgb(plain, kRed), 0) << tag;
            EXPECT_GT(surface->CountRgb(own, kGreen), 0) << tag;
        }
        button->ModifyState(kBkStateHover, 0);
        auto surface = Render();
        EXPECT_GT(surface->CountRgb(plain, kRed), 0) << tag << ": the button's hover colour";
        EXPECT_EQ(surface->CountRgb(plain, kBlue), 0) << tag;
        EXPECT_GT(surface->CountRgb(own, kGreen), 0) << tag << ": a child's own crtext wins";
        EXPECT_EQ(surface->CountRgb(own, kRed), 0) << tag;
    }
}

TEST_F(ElementsDialogButton, DialogButtonIsOneHitTargetWhateverTheLayoutSays)
{
    // The markup asks for onlydrawchild 0, yet the button must still report 1. Hits on the image
    // or the text return the id of the button around them, 5 and 7 rather than 6 and 8.
    ASSERT_TRUE(Load("<dlgbtn id=\"5\" pos=\"0,0,100,50\" onlydrawchild=\"0\"><img id=\"6\" pos=\"0,0,50,50\"/></dlgbtn>"
                     "<dlgbtnEx2 id=\"7\" pos=\"100,0,200,50\"><text id=\"8\" pos=\"0,0,-0,-0\">x</text></dlgbtnEx2>"));
    EXPECT_EQ(m_layout.HitId(10, 10), 5);
    EXPECT_EQ(m_layout.HitId(150, 10), 7);
    EXPECT_EQ(Get<CBkDialogButton>(5)->GetOnlyDrawChild(), 1);
}

TEST_F(ElementsDialogButton, PressesInTheHeaderAreTakenByTheRoundedAndMirroringButtons)
{
    ASSERT_TRUE(Load("<roundrectdlgbtn id=\"1\" pos=\"0,0,10,10\"/>"
                     "<syncstatusbtn id=\"2\" pos=\"0,0,10,10\"/>"
                     "<dlgbtn id=\"3\" pos=\"0,0,10,10\"/>"
                     "<roundrectdlgbtn id=\"4\" pos=\"0,0,10,10\" headacceptlbtndownmsg=\"0\"/>"));
    // Indexed by id - 1. The first three values are the defaults of the classes, and the fourth
    // shows that the attribute can switch the rounded button's default off.
    const int expected[] = {1, 1, 0, 0};
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(m_layout.Find(id)->GetHeadAcceptLButtonDownMsg(), expected[id - 1]) << id;
}

TEST_F(ElementsDialogButton, MirroringButtonCopiesEveryStateChangeIntoItsChildren)
{
    // The nested button starts at x = 30 and its image is 20 wide, so (40, 10) is the middle of
    // image 4. A state reaches it only by way of button 3.
    ASSERT_TRUE(Load("<syncstatusbtn id=\"1\" pos=\"0,0,100,20\">"
                     "<imgbtn id=\"2\" pos=\"0,0,20,20\" skin=\"t_states\"/>"
                     "<syncstatusbtn id=\"3\" pos=\"30,0,60,20\"><imgbtn id=\"4\" pos=\"0,0,20,20\" skin=\"t_states\"/>"
                     "</syncstatusbtn></syncstatusbtn>"));
    auto* button = Get<CBkSyncStatusDlgBtn>(1);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->NeedRedrawOnStateChange());
    EXPECT_EQ(button->IsChildView(), 1);

    // The result is 0, not the hover bit that the call has just set.
    EXPECT_EQ(button->ModifyState(kBkStateHover, 0), 0u);
    {
        auto surface = Render();
        EXPECT_EQ(surface->Rgb(10, 10), kGreen);
        EXPECT_EQ(surface->Rgb(40, 10), kGreen) << "a nested mirroring button passes it on";
    }
    button->ModifyState(kBkStatePushed, 0);
    // Hover is still set from before, so blue also shows that the pushed frame wins over the hover
    // frame.
    EXPECT_EQ(Render()->Rgb(10, 10), kBlue);

    // Leaving: every child loses hover and pushed at once.
    button->ModifyState(0, kBkStateHover | kBkStatePushed);
    // The list includes the outer button itself. The mask limits the check to the two bits that
    // were removed.
    for (int id : {1, 2, 3, 4})
        EXPECT_EQ(m_layout.Find(id)->GetState() & (kBkStateHover | kBkStatePushed), 0u) << id;
    {
        auto surface = Render();
        EXPECT_EQ(surface->Rgb(10, 10), kRed);
        EXPECT_EQ(surface->Rgb(40, 10), kRed);
    }
    button->ModifyState(kBkStateDisabled, 0);
    EXPECT_EQ(Render()->Rgb(10, 10), kYellow) << "children show their disabled look";
}

TEST_F(ElementsDialogButton, MirroringButtonLeavesTheChildrenTheirOwnHiddenAndDisabledBits)
{
    ASSERT_TRUE(Load("<syncstatusbtn id=\"1\" pos=\"0,0,100,20\">"
                     "<imgbtn id=\"2\" pos=\"0,0,20,20\" skin=\"t_states\" show=\"0\"/>"
                     "<imgbtn id=\"3\" pos=\"30,0,50,20\" skin=\"t_states\"/>"
                     "<imgbtn id=\"4\" pos=\"60,0,80,20\" skin=\"t_states\"/></syncstatusbtn>"));
    auto* button = Get<CBkSyncStatusDlgBtn>(1);
    ASSERT_NE(button, nullptr);
    // Set directly on the child, so this disabled bit is the child's own and not one received from
    // the button.
    m_layout.Find(3)->ModifyState(kBkStateDisabled, 0);

    // Hiding and showing the button leaves the hidden child hidden and the others shown.
    button->ModifyState(kBkStateHidden, 0);
    button->ModifyState(0, kBkStateHidden);
    // Whole states are compared here, not masked ones, so a bit left behind by the round trip
    // would fail too.
    EXPECT_EQ(m_layout.Find(2)->GetState(), kBkStateHidden);
    EXPECT_EQ(m_layout.Find(4)->GetState(), 0u);
    EXPECT_EQ(Render()->Rgb(10, 10), kWhite) << "the hidden child stays unpainted";

    // Disabling and enabling the button: the child disabled on its own stays so.
    button->ModifyState(kBkStateDisabled, 0);
    // While the button is disabled, a child without a disabled bit of its own still paints the
    // disabled frame. It goes back to 0 and red once the button is enabled.
    EXPECT_EQ(Render()->Rgb(70, 10), kYellow);
    button->ModifyState(0, kBkStateDisabled);
    EXPECT_EQ(m_layout.Find(3)->GetState(), kBkStateDisabled);
    EXPECT_EQ(m_layout.Find(4)->GetState(), 0u);
    {
        auto surface = Render();
        EXPECT_EQ(surface->Rgb(40, 10), kYellow);
        EXPECT_EQ(surface->Rgb(70, 10), kRed);
    }

    // Hover, pushed and checked still reach every child.
    button->ModifyState(kBkStateHover | kBkStatePushed | kBkStateChecked, 0);
    EXPECT_EQ(m_layout.Find(4)->GetState(), kBkStateHover | kBkStatePushed | kBkStateChecked);
    // The hidden child receives the three bits as well and keeps its hidden bit beside them, so it
    // already has the right state when it is shown.
    EXPECT_EQ(m_layout.Find(2)->GetState(), kBkStateHidden | kBkStateHover | kBkStatePushed | kBkStateChecked);
}

TEST_F(ElementsDialogButton, SkinnedDialogButtonDrawsItsStyleSkinInItsState)
{
    ASSERT_TRUE(Load("<dlgbtnEx2 id=\"1\" pos=\"0,0,20,20\" class=\"t_ex2_skin\" border=\"1\" correctdrawbg=\"0\"/>"
                     "<dlgbtnEx2 id=\"2\" pos=\"30,0,50,20\" crbg=\"00FF00\"/>"));
    auto* button = Get<CBkDlgBtnEx2>(1);
    // Paired by index with the colours below. The third entry has hover and pushed together and
    // expects the pushed frame.
    const DWORD states[] = {0, kBkStateHover, kBkStatePushed | kBkStateHover, kBkStateDisabled};
    const DWORD colours[] = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
        button->ModifyState(states[i], ~states[i]);
        auto surface = Render();
        // The whole rectangle is checked, edges included, because the skin must cover it with
        // neither a border nor a background left visible.
        EXPECT_TRUE(surface->AllRgb(RECT{0, 0, 20, 20}, colours[i])) << i;
        EXPECT_TRUE(surface->AllRgb(RECT{30, 0, 50, 20}, kGreen)) << "no style skin: the common background";
    }
}

TEST_F(ElementsDialogButton, RoundRectFillsTheShapeInsteadOfTheRectangle)
{
    // The second shape has a corner height but no width. One missing size is enough to make it a
    // plain rectangle, painted right into its corner.
    ASSERT_TRUE(Load("<rundrect id=\"1\" pos=\"10,10,110,70\" class=\"t_tile\" rndwidth=\"12\" rndheight=\"12\"/>"
                     "<rundrect id=\"2\" pos=\"120,10,190,70\" class=\"t_tile\" rndwidth=\"0\" rndheight=\"12\"/>"));
    auto surface = Render();
    EXPECT_EQ(surface->Rgb(60, 40), 0x102030u);
    EXPECT_EQ(surface->Rgb(11, 11), kWhite) << "no rectangular background under the rounding";
    EXPECT_EQ(surface->Rgb(121, 11), 0x102030u) << "without a corner size: a plain rectangle";
    Get<CBkRoundRect>(1)->ModifyState(kBkStateHover, 0);
    EXPECT_EQ(Render()->Rgb(60, 40), 0x405060u);
}

TEST_F(ElementsDialogButton, RoundRectPathDrawsABlackOutlineAndFillsOnlyWithDrawBg)
{
    ASSERT_TRUE(Load("<rundrectpath id=\"1\" pos=\"10,10,110,70\" class=\"t_tile\" rndwidth=\"12\" rndheight=\"12\"/>"
                     "<rundrectpath id=\"2\" pos=\"120,10,190,70\" class=\"t_tile\" rndwidth=\"6\" rndheight=\"6\""
                     " bdrawbg=\"1\" crline=\"FF0000\" crlinealpha=\"128\"/>"));
    auto surface = Render();
    EXPECT_EQ(surface->Rgb(60, 10), kBlack);
    EXPECT_EQ(surface->Rgb(10, 40), kBlack);
    EXPECT_EQ(surface->Rgb(60, 40), kWhite) << "no fill by default";
    EXPECT_EQ(surface->Rgb(11, 11), kWhite);
    EXPECT_EQ(surface->Rgb(155, 40), 0x102030u);
    // The half-transparent red lies over the tile's own fill, not over the white surface: red is
    // (255 * 128 + 16 * 127) / 255, about 0x87, and green and blue are half of 0x20 and 0x30.
    EXPECT_TRUE(BkRgbNear(surface->Rgb(155, 10), BkRgb(0x87, 0x10, 0x18), 4)) << std::hex << surface->Rgb(155, 10);
}

TEST_F(ElementsDialogButton, EveryTagCreatesItsOwnClassWithItsCreator)
{
    CBkDialog dialog;
    dialog.SetCreator(&m_creator);
    struct Case {
        const char* tag;
        bool container;
        bool takesCreator;
    };
    // dlgbtnEx2 is the exception: it is a container but is not given the creator of the dialog
    // that creates it.
    const Case cases[] = {
        {"dlgbtn", true, true},           {"dlgbtnEx2", true, false},      {"roundrectdlgbtn", true, true},
        {"syncstatusbtn", true, true},    {"rundrect", false, false},      {"rundrectpath", false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CBkWindow> element = dialog.CreateChild(c.tag);
        ASSERT_NE(element, nullptr) << c.tag;
        EXPECT_STREQ(element->GetObjectClass(), c.tag);
        EXPECT_EQ(element->IsContainer(), c.container) << c.tag;
        // The cast is null for the two shapes, which are no containers, so the creator is compared
        // only where there is one to ask for.
        if (auto* container = dynamic_cast<CBkDialog*>(element.get())) {
            EXPECT_EQ(container->GetCreator() == &m_creator, c.takesCreator) << c.tag;
        }
    }
    CBkDialog bare;
    EXPECT_EQ(bare.CreateChild("roundrectdlgbtn"), nullptr) << "an extension tag needs a creator";
}

}  // namespace
}  // namespace BkWin
