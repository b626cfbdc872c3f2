// Linear layouts inside a real host window: where rows and columns place
// their children (gaps, margins, reversed order, wrapping, place holders,
// floating children), how they follow a child that hides or changes, and
// what they paint.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/testhost.h"
#include "ui/core/bklinearlayout.h"

namespace BkWin {
namespace {

// Three coloured blocks 10, 20 and 30 long (ids 1 to 3) in a layout (id 9)
// at (0, 0, 100, 100) of the body.
std::string Document(const std::string& layoutAttributes, const std::string& first = "",
                     const std::string& second = "", const std::string& third = "")
{
    // The extra attributes land inside the tags as raw XML, so a caller supplies them with their
    // own quotes. The three blocks are 60 long together, and the white body makes a pixel that no
    // block covers read FFFFFF.
    return "<layer width=\"200\" height=\"150\"><body crbg=\"FFFFFF\">"
           "<linearlayout id=\"9\" pos=\"0,0,100,100\" " + layoutAttributes + ">"
           "<dlg id=\"1\" crbg=\"FF0000\" layout_width=\"10\" layout_height=\"10\" " + first + "/>"
           "<dlg id=\"2\" crbg=\"00FF00\" layout_width=\"20\" layout_height=\"20\" " + second + "/>"
           "<dlg id=\"3\" crbg=\"0000FF\" layout_width=\"30\" layout_height=\"30\" " + third + "/>"
           "</linearlayout></body></layer>";
}

class LinearLayoutInHost : public ::testing::Test {
protected:
    // A new host window for the document (the previous one is destroyed).
    void Open(const std::string& document)
    {
        // On a test's first call nothing is open yet: window is null and host is empty, and Close
        // has to accept that.
        Close();
        host = std::make_unique<CTestHost>();
        ASSERT_TRUE(host->LoadLayout(document));
        window = host->Create(nullptr);
        ASSERT_NE(window, nullptr);
        ShowForPostedInput(window);
    }
    void Close()
    {
        // The window goes before the host object that created it, so no window is left whose host
        // is already freed.
        CloseTestWindow(window);
        window = nullptr;
        host.reset();
    }
    void TearDown() override { Close(); }
    CBkWindow& Element(int id)
    {
        // Looked up anew on each call, because Open replaces the host and a reference taken
        // earlier would dangle.
        CBkWindow* element = host->FindElementByCmdId(id);
        EXPECT_NE(element, nullptr) << id;
        return *element;
    }
    // Near edges along the axis of the three blocks.
    std::vector<LONG> Starts(bool column = false)
    {
        std::vector<LONG> starts;
        // The list follows the ids, not the order on screen, so index 0 is block 1 in a reversed
        // layout too.
        for (int id = 1; id <= 3; ++id)
            starts.push_back(column ? Element(id).GetRect().top : Element(id).GetRect().left);
        return starts;
    }
    bool PaintedBecomes(int x, int y, DWORD rgb)
    {
        // Painting comes after the layout change, so the check repeats, forcing a pending paint
        // each time, until the pixel matches or the limit of 2000 is used up. The colour is
        // written as in the attributes: crbg 0000FF is 0x0000FF.
        return PumpUntil([&] {
            ::UpdateWindow(window);
            return OffscreenRgb(*host, x, y) == rgb;
        }, 2000);
    }

    std::unique_ptr<CTestHost> host;
    HWND window = nullptr;
};

TEST_F(LinearLayoutInHost, PlacesRowsAndColumnsForwardAndReversed)
{
    struct Case {
        const char* attributes;
        bool column;
        std::vector<LONG> starts;
    };
    // Forward the starts are 0, 10 + 4 = 14 and 14 + 20 + 4 = 38. Reversed, the blocks keep their
    // order but pack against the far edge: 60 of blocks and two gaps make 68, so the first starts
    // at 100 - 68 = 32.
    const Case cases[] = {
        {"layout_space=\"4\"", false, {0, 14, 38}},
        {"layout_space=\"4\" layout_reverse=\"1\"", false, {32, 46, 70}},
        {"layout_space=\"4\" layout_orientation=\"1\"", true, {0, 14, 38}},
        {"layout_space=\"4\" layout_orientation=\"1\" layout_reverse=\"1\"", true, {32, 46, 70}},
        {"layout_space=\"4\" wrap_content=\"1\"", false, {0, 14, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Open(Document(c.attributes));
        EXPECT_EQ(Starts(c.column), c.starts);
        // The cross axis starts at the layout's near edge.
        EXPECT_EQ(c.column ? Element(3).GetRect().left : Element(3).GetRect().top, 0);
    }
}

TEST_F(LinearLayoutInHost, WrapContentMovesTheFarEdgeByEveryGapAndExtent)
{
    Open(Document("layout_space=\"4\" wrap_content=\"1\""));
    // A gap counts after the last block as well: 60 + 3 * 4 = 72, not 68.
    EXPECT_EQ(Element(9).GetRect().right, 72);
    // Reversed, the near edge moves instead: 100 - 72.
    Open(Document("layout_space=\"4\" wrap_content=\"1\" layout_reverse=\"1\""));
    EXPECT_EQ(Element(9).GetRect().left, 28);
    EXPECT_EQ(Element(9).GetRect().right, 100);
    Open(Document("layout_space=\"2\" wrap_content=\"1\" layout_orientation=\"1\""));
    EXPECT_EQ(Element(9).GetRect().bottom, 66);
}

TEST_F(LinearLayoutInHost, WrapContentWithNothingPlacedWrapsToNothing)
{
    struct Case {
        const char* attributes;
        LONG RECT::*kept;
        LONG RECT::*moved;
        LONG keptAt;
    };
    const Case cases[] = {
        {"wrap_content=\"1\" layout_space=\"4\"", &RECT::left, &RECT::right, 0},
        {"wrap_content=\"1\" layout_space=\"4\" layout_reverse=\"1\"", &RECT::right, &RECT::left, 100},
        {"wrap_content=\"1\" layout_space=\"4\" layout_orientation=\"1\"", &RECT::top, &RECT::bottom, 0},
    };
    const char* const hidden = "show=\"0\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Open(Document(c.attributes, hidden, hidden, hidden));
        EXPECT_EQ(Element(9).GetRect().*c.kept, c.keptAt);
        EXPECT_EQ(Element(9).GetRect().*c.moved, c.keptAt);
        // Shown again, the one child is wrapped; hidden, nothing is again.
        Element(2).SetVisible(true);
        EXPECT_EQ(std::abs(Element(9).GetRect().*c.moved - c.keptAt), 24);
        Element(2).SetVisible(false);
        EXPECT_EQ(Element(9).GetRect().*c.moved, c.keptAt);
    }
}

TEST_F(LinearLayoutInHost, MarginsWidenTheGapsAndMoveTheCrossAxis)
{
    // The facing margins of neighbours add up with the gap instead of the larger one winning.
    Open(Document("layout_space=\"4\"", "layout_margin_right=\"3\"",
                  "layout_margin_left=\"5\" layout_margin_top=\"7\"", ""));
    // 0; 10 + 4 + 3 + 5 = 22; 42 + 4 = 46.
    EXPECT_EQ(Starts(), (std::vector<LONG>{0, 22, 46}));
    EXPECT_EQ(Element(2).GetRect().top, 7);
}

TEST_F(LinearLayoutInHost, PlaceHoldersKeepTheirPlaceHiddenChildrenDoNot)
{
    Open(Document("layout_space=\"4\"", "", "show=\"0\" layout_place_holder=\"1\""));
    EXPECT_EQ(Starts(), (std::vector<LONG>{0, 14, 38}));
    // x 20 lies in the slot kept for the second block, 14 to 34, so the white comes from the body.
    EXPECT_TRUE(PaintedBecomes(20, 5, 0xFFFFFF)) << "a place holder is not painted";
    Open(Document("layout_space=\"4\"", "", "show=\"0\""));
    // Without the place holder neither the block nor its gap counts, so the third takes the
    // second's start.
    EXPECT_EQ(Element(3).GetRect().left, 14);
}

TEST_F(LinearLayoutInHost, HidingAChildRemovesItsSpaceAndShowingItRestoresIt)
{
    Open(Document("layout_space=\"4\""));
    EXPECT_TRUE(PaintedBecomes(40, 5, 0x0000FF));
    Element(2).SetVisible(false);
    // No messages are pumped before this check: SetVisible must have laid out the row by the time
    // it returns.
    EXPECT_EQ(Element(3).GetRect().left, 14);
    EXPECT_TRUE(PaintedBecomes(20, 5, 0x0000FF));
    // The third block now covers 14 to 44, so x 50 is bare body; back at 38 it reaches 68 and
    // covers it again.
    EXPECT_TRUE(PaintedBecomes(50, 5, 0xFFFFFF));
    Element(2).SetVisible(true);
    EXPECT_EQ(Starts(), (std::vector<LONG>{0, 14, 38}));
    EXPECT_TRUE(PaintedBecomes(20, 5, 0x00FF00));
    EXPECT_TRUE(PaintedBecomes(50, 5, 0x0000FF));
}

TEST_F(LinearLayoutInHost, ChangedChildAndLayoutAttributesLayOutAgain)
{
    Open(Document("layout_space=\"4\""));
    // The false means not loading; with true the value would be stored without a new layout. The
    // starts become 15 + 4 = 19 and 19 + 20 + 4 = 43.
    Element(1).SetAttribute("layout_width", "15", false);
    EXPECT_EQ(Starts(), (std::vector<LONG>{0, 19, 43}));
    Element(9).SetAttribute("layout_space", "0", false);
    EXPECT_EQ(Starts(), (std::vector<LONG>{0, 15, 35}));
    Element(9).SetAttribute("layout_orientation", "1", false);
    // The column goes by the heights, still 10, 20 and 30, so the changed width of 15 plays no
    // part.
    EXPECT_EQ(Starts(true), (std::vector<LONG>{0, 10, 30}));
    // Any other orientation places nothing: the children stay where they are.
    Element(9).SetAttribute("layout_orientation", "2", false);
    EXPECT_EQ(Starts(true), (std::vector<LONG>{0, 10, 30}));
}

TEST_F(LinearLayoutInHost, FloatingChildKeepsItsPosAndTakesNoPartInTheRow)
{
    Open(Document("layout_space=\"4\"", "", "layout_float=\"1\" pos=\"50,60\""));
    EXPECT_EQ(Element(2).GetRect().left, 50);
    EXPECT_EQ(Element(2).GetRect().top, 60);
    EXPECT_EQ(Element(3).GetRect().left, 14);
}

TEST_F(LinearLayoutInHost, ChildrenBeyondTheLayoutAreCutOffUnlessClippingIsOff)
{
    // The third block reaches x 98 in a layout 80 wide.
    const std::string clipped =
        "<layer width=\"200\" height=\"150\"><body crbg=\"FFFFFF\">"
        "<linearlayout id=\"9\" pos=\"0,0,80,100\" layout_space=\"4\" %s>"
        "<dlg crbg=\"FF0000\" layout_width=\"30\" layout_height=\"10\"/>"
        "<dlg crbg=\"0000FF\" layout_width=\"30\" layout_height=\"10\"/>"
        "<dlg crbg=\"00FF00\" layout_width=\"30\" layout_height=\"10\"/>"
        "</linearlayout></body></layer>";
    const auto with = [&clipped](const char* attributes) {
        std::string text = clipped;
        text.replace(text.find("%s"), 2, attributes);
        return text;
    };
    Open(with(""));
    // The third block spans 68 to 98. x 75 is inside the layout either way; x 85 is past its edge
    // at 80, so clipping alone decides its colour.
    EXPECT_TRUE(PaintedBecomes(75, 5, 0x00FF00));
    EXPECT_TRUE(PaintedBecomes(85, 5, 0xFFFFFF));
    Open(with("clip_region=\"0\""));
    EXPECT_TRUE(PaintedBecomes(85, 5, 0x00FF00));
}

TEST_F(LinearLayoutInHost, OfferedWidthAndFixedHeightOnAText)
{
    Open("<layer width=\"200\" height=\"150\"><body>"
         "<linearlayout id=\"9\" pos=\"0,0,120,100\">"
         "<text id=\"1\" layout_width=\"-2\" layout_height=\"20\">some text</text>"
         "</linearlayout></body></layer>");
    const RECT& rect = Element(1).GetRect();
    // -2 takes the 120 the layout offers, whatever the text itself measures.
    EXPECT_EQ(rect.right - rect.left, 120);
    EXPECT_EQ(rect.bottom - rect.top, 20);
}

TEST_F(LinearLayoutInHost, SizesItselfFromItsLayoutSizeWithoutFourCoordinates)
{
    Open("<layer width=\"200\" height=\"150\"><body>"
         "<linearlayout id=\"9\" pos=\"10,10\" layout_width=\"60\" layout_height=\"40\" layout_space=\"4\">"
         "<dlg id=\"1\" layout_width=\"10\" layout_height=\"10\"/>"
         "<dlg id=\"2\" layout_width=\"20\" layout_height=\"20\"/>"
         "</linearlayout></body></layer>");
    const RECT& rect = Element(9).GetRect();
    EXPECT_EQ(rect.right - rect.left, 60);
    EXPECT_EQ(rect.bottom - rect.top, 40);
    // Rectangles are not relative to the layout: its left 10 + 10 + 4 = 24.
    EXPECT_EQ(Element(2).GetRect().left, 24);
}

}  // namespace
}  // namespace BkWin
