// Value controls, lines, native-window hosts and the tab control rendered into
// a 32-bit surface and driven by element messages; notifications go to a
// hidden window that can refuse them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/elementtree.h"
#include "tests/ui/elements/elementstest.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/elements/bkelementtags.h"
#include "ui/elements/common/bkelementnotify.h"
#include "ui/elements/tab/bktabctrl.h"
#include "ui/elements/value/bkvaluectrl.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

// Red sits in the high byte here, the order the surface's Rgb values are compared in. It is not a
// COLORREF: the RGB macro would give 0x906142 for the same colour.
constexpr DWORD kBarRgb = 0x426190;  // RGB(66, 97, 144)

// Records the value notifications and refuses the codes it is told to.
class RefusingHost : public BkTestHostWindow {
public:
    // A plain copy of what matters in a notification, so a test can compare whole sequences after
    // the messages have returned. The expected lists fill it in this order: code, id, new value,
    // old value.
    struct Value {
        UINT code;
        int id;
        int newValue;
        int oldValue;
        bool operator==(const Value& o) const
        {
            return code == o.code && id == o.id && newValue == o.newValue && oldValue == o.oldValue;
        }
    };
    // Looked up as each notification arrives, so a test can fill or clear it between two messages
    // and the same control then meets a different answer.
    std::set<UINT> refuse;
    std::vector<Value> values;

protected:
    // Runs inside the control's own send, so a refusal is set before the control looks at the
    // answer. Every message, recorded or refused, still goes on to the base class.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The code is checked before the record is read, because lParam points to a value
            // change record only for these four codes. Other notifications have their own layouts
            // behind the common header.
            if (header->code == BKNM_TAB_SELCHANGING || header->code == BKNM_TAB_HOVERCHANGED ||
                header->code == BKNM_SLIDER_POSCHANGING || header->code == BKNM_SLIDER_POSCHANGED) {
                const BKNMVALUECHANGE* record = BkValueChangeOf(lParam);
                // The sender has to hand the record over as not refused. A leftover flag would
                // look like a refusal by a host that never objected.
                EXPECT_EQ(record->bRefuse, 0);
                EXPECT_EQ(header->hwndFrom, Get());
                // Stored before the refusal is decided, so refused offers appear in the list too.
                // Tests rely on this to see that an offer was made at all.
                values.push_back({header->code, record->uItemID, record->nNewValue, record->nOldValue});
                if (refuse.count(header->code))
                    BkRefuseValueChange(lParam);
            }
        }
        return BkTestHostWindow::OnMessage(message, wParam, lParam, result);
    }
};
using Values = std::vector<RefusingHost::Value>;
// Lets the test framework print a mismatch as readable values instead of raw bytes. It is found
// through the namespace of its argument, so it has to stay in the same one as the host class.
std::ostream& operator<<(std::ostream& out, const RefusingHost::Value& v)
{
    return out << "{" << v.code << ", id " << v.id << ", " << v.newValue << ", " << v.oldValue << "}";
}

// The framework builds a new fixture for each test, so the refusal set and the recorded values
// start out empty every time.
class ValueControls : public ::testing::Test, public BkTestScene {
protected:
    // GDI+, skins and element tags are set up before any test body calls Load or Render, since the
    // documents name tags such as tabctrl and skins such as t_icon.
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkTestLoadSkins();
        BkInstallElementTags();
        SetSceneHost(m_host.Get());
    }
    // Packs x into the low and y into the high 16 bits, as mouse messages carry them. The
    // coordinates are those of the whole surface, not of the element: a box at 60,20 is clicked at
    // 70,30.
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    RefusingHost m_host;
};

// --- progress -----------------------------------------------------------------

TEST_F(ValueControls, ProgressRatioClampsSwapsAndSurvivesAbsurdValues)
{
    struct Case {
        const char* attributes;
        int percent;
    };
    // 2147483648 is one above the largest int and has to end at the lower bound, not at 100. Equal
    // bounds leave nothing to divide by. Bounds 100 and 0 are swapped, so 25 stays 25 percent. The
    // full int range spans 4294967295, more than an int holds, and 0 lies just past its middle:
    // 50. With bounds 100 and 200, 129 is 29 steps above the lower one.
    const Case cases[] = {
        {"min=\"0\" max=\"100\" value=\"150\"", 100},
        {"min=\"0\" max=\"100\" value=\"-1\"", 0},
        {"min=\"0\" max=\"100\" value=\"2147483648\"", 0},
        {"min=\"5\" max=\"5\" value=\"5\"", 0},
        {"min=\"100\" max=\"0\" value=\"25\"", 25},
        {"min=\"-2147483648\" max=\"2147483647\" value=\"0\"", 50},
        // Exact in integers, where a floating-point ratio truncates to one less.
        {"min=\"0\" max=\"100\" value=\"29\"", 29},
        {"min=\"0\" max=\"100\" value=\"57\"", 57},
        {"min=\"100\" max=\"200\" value=\"129\"", 29},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(std::string("<progress id=\"1\" pos=\"0,0,100,20\" showpercent=\"1\" ") + c.attributes +
                         "/>"));
        auto* bar = Get<CBkProgress>(1);
        ASSERT_NE(bar, nullptr);
        Render();
        // The percentage is computed afresh and formatted by the control itself. The accessible
        // value below must give the same text, so what is drawn and what is read aloud can't drift
        // apart.
        EXPECT_EQ(bar->FormatPercent(bar->UpdatePercent()), std::to_wstring(c.percent) + L"%") << c.attributes;
        EXPECT_EQ(bar->GetAccessibleValue(), std::to_wstring(c.percent) + L"%") << c.attributes;
        // Checked on the getters as well, because the reversed bounds must be stored in order and
        // the value moved into them. Correcting only the percentage would not pass.
        EXPECT_LE(bar->GetMin(), bar->GetMax()) << c.attributes;
        EXPECT_TRUE(bar->GetValue() >= bar->GetMin() && bar->GetValue() <= bar->GetMax()) << c.attributes;
    }
}

TEST_F(ValueControls, ProgressFillsItsRatioAndWritesThePercentTwice)
{
    // Each bar is 104 wide so that the inset leaves 100 pixels and one percent is one pixel. That
    // makes the pixel positions below readable as percentages.
    ASSERT_TRUE(Load("<progress id=\"1\" pos=\"0,0,104,24\" min=\"0\" max=\"100\" value=\"50\"/>"
                     "<progress id=\"2\" pos=\"0,30,104,54\" min=\"0\" max=\"100\" value=\"150\"/>"
                     "<progress id=\"3\" pos=\"0,60,104,84\" min=\"7\" max=\"7\"/>"
                     "<progress id=\"4\" pos=\"0,90,104,114\" min=\"0\" max=\"100\" value=\"29\"/>",
                     200, 120));
    auto surface = Render(200, 120);
    // Bar inset by 2: 100 pixels wide, half of it filled.
    EXPECT_EQ(surface->Rgb(20, 12), kBarRgb);
    // Half of the bar covers x from 2 up to 52, so 48 is still inside the fill and 60 is clearly
    // past it.
    EXPECT_EQ(surface->Rgb(48, 12), kBarRgb);
    EXPECT_EQ(surface->Rgb(60, 12), kWhite);
    EXPECT_EQ(surface->Rgb(100, 42), kBarRgb) << "150 of 100 fills the whole bar";
    EXPECT_EQ(surface->CountRgb(RECT{0, 60, 104, 84}, kBarRgb), 0) << "an empty range fills nothing";
    // 29 of 100 pixels: the frame of the filled part at 30, its inside up to 29.
    EXPECT_EQ(surface->Rgb(29, 102), kBarRgb) << "29 % fills 29 pixels, not 28";

    // The percentage: dark over the white part, white over the bar.
    ASSERT_TRUE(Load("<progress id=\"1\" pos=\"0,0,200,40\" min=\"0\" max=\"100\" value=\"50\" "
                     "showpercent=\"1\" crtext=\"000000\" font=\"0A00\"/>"));
    surface = Render();
    // The inside runs from 2 to 198, which is 196 pixels. Half of that is 98, so the fill ends at
    // x = 100 and the text changes colour there.
    EXPECT_GT(surface->CountRgb(RECT{100, 2, 198, 38}, kBlack), 0) << "text right of the bar";
    // The rectangle leaves out the 2-pixel margin around the bar. That margin is white too and
    // would otherwise count as text.
    EXPECT_GT(surface->CountRgb(RECT{2, 2, 100, 38}, kWhite), 0) << "text over the bar in the contrast colour";
    // The text is written once per part and clipped to it. Any black here would mean the dark copy
    // had run over the filled half.
    EXPECT_EQ(surface->CountRgb(RECT{2, 2, 100, 38}, kBlack), 0);
}

TEST_F(ValueControls, ProgressExAppendsItsTextAndInsetsItsBar)
{
    ASSERT_TRUE(Load("<progressex id=\"1\" pos=\"0,0,100,20\" max=\"10\" value=\"10\" extendtext=\" left\" "
                     "posimg_left=\"10\"/>"));
    auto* bar = Get<CBkProgressEx>(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->FormatPercent(bar->UpdatePercent()), L"100% left");
    auto surface = Render();
    // At 5 the point lies before the left inset of 10, at 12 just behind it. The point at 95 is
    // white although the bar stands at 100 percent, so the fill ends short of the element's right
    // edge.
    EXPECT_EQ(surface->Rgb(5, 10), kWhite);
    EXPECT_EQ(surface->Rgb(12, 10), kBarRgb);
    EXPECT_EQ(surface->Rgb(95, 10), kWhite);
}

TEST_F(ValueControls, MarqueeGrowsSlidesShrinksAndRestarts)
{
    ASSERT_TRUE(Load("<progress id=\"1\" pos=\"0,0,100,20\" progressbar=\"1\"/>"));
    // The block moves on by one step of 10 pixels per paint, so entry i of the list below is the
    // block as the paint number i + 1 left it. No timer is involved in this test.
    auto* bar = Get<CBkProgress>(1);
    std::vector<std::pair<LONG, LONG>> blocks;
    for (int i = 0; i < 20; ++i) {
        Render();
        blocks.push_back({bar->GetMarqueeBlock().left, bar->GetMarqueeBlock().right});
    }
    // Grows from the left edge (2) to just over 30 pixels, then slides.
    EXPECT_EQ(blocks[0], std::make_pair(2L, 12L));
    // Growth goes 12, 22, 32, 42 on the right edge while the left one stays at 2. At 42 the block
    // is 40 wide, the first width above 30, and from the next paint on both edges move.
    EXPECT_EQ(blocks[3], std::make_pair(2L, 42L));
    EXPECT_EQ(blocks[4], std::make_pair(12L, 52L));
    // At the right edge the block is pinned and shrinks, then restarts empty.
    EXPECT_EQ(blocks[10], std::make_pair(72L, 100L));
    // Left keeps moving by 10 while right stays at 100, so the width falls from 28 at entry 10 to
    // 8 here.
    EXPECT_EQ(blocks[12], std::make_pair(92L, 100L));
    // For one paint the left edge is beyond the bar and the block reads 102 to 110.
    // GetMarqueeBlock reports this position as it is; what is painted is tested separately below.
    EXPECT_EQ(blocks[13], std::make_pair(102L, 110L));
    EXPECT_EQ(blocks[14], std::make_pair(2L, 2L));
    // Equal to entry 0, so a full cycle takes 15 paints.
    EXPECT_EQ(blocks[15], std::make_pair(2L, 12L));
    // Past the edge the block is kept inside the bar.
    for (int i = 0; i < 14; ++i) {
        // The 20 paints above end at step 4 of the second cycle. These 14 go through steps 5 to 14
        // and 0 to 3, which includes those whose block reaches 100 or 110. The bar's inside ends
        // at 98.
        auto surface = Render();
        EXPECT_EQ(surface->CountRgb(RECT{98, 0, 200, 100}, kBarRgb), 0) << "paint " << i;
    }
}

TEST_F(ValueControls, MarqueeBlockStepsTheSameWhereverItsElementIsAndMovesWithIt)
{
    struct Case {
        int left;
        int movedTo;  // the left edge from the sixth paint on
    };
    // A container places a child left of its own edge when it scrolls.
    const Case cases[] = {{-50, -50}, {150, 150}, {0, 300}};
    // The first two cases keep the bar in one place, left of the surface's edge and well inside
    // it. The third moves it from 0 to 300 in the middle of the animation.
    for (const Case& c : cases) {
        // Bar 1 at the left edge steps as a reference for bar 2.
        ASSERT_TRUE(Load("<progress id=\"1\" pos=\"0,0,100,20\" progressbar=\"1\"/>"
                         "<progress id=\"2\" pos=\"0,30,100,50\" progressbar=\"1\"/>",
                         500, 60));
        auto* reference = Get<CBkProgress>(1);
        auto* bar = Get<CBkProgress>(2);
        // Moves the bar by message, the way a container places its child. The size stays at 100 by
        // 20, the same as bar 1, so the two blocks remain comparable step by step.
        const auto place = [bar](int left) {
            WINDOWPOS pos = {};
            pos.x = left;
            pos.y = 30;
            pos.cx = 100;
            pos.cy = 20;
            pos.flags = kBkWindowPosExact;
            SendElementMessage(bar, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        };
        place(c.left);
        for (int i = 0; i < 20; ++i) {
            // By the sixth paint the block has left its starting edge and is sliding. A position
            // remembered in surface coordinates would be left behind by the move.
            if (i == 5)
                place(c.movedTo);
            // One pass paints both bars, so they advance together and stay at the same step.
            auto surface = Render(500, 60);
            const RECT& rect = bar->GetRect();
            const RECT block = bar->GetMarqueeBlock();
            const RECT expected = reference->GetMarqueeBlock();
            // The reference starts at x = 0, so its coordinates are already offsets. For the other
            // bar the element's left edge is taken off first.
            EXPECT_EQ(block.left - rect.left, expected.left) << c.left << " paint " << i;
            EXPECT_EQ(block.right - rect.left, expected.right) << c.left << " paint " << i;
            // The strip left of the bar, below the reference bar's rows. For a bar at -50 the
            // maximum makes it empty; after the move to 300 it covers the old place, where nothing
            // may be painted any more.
            RECT outside = {0, 30, std::max<LONG>(0, rect.left), 60};
            EXPECT_EQ(surface->CountRgb(outside, kBarRgb), 0) << c.left << " paint " << i;
        }
    }
}

// --- hr ---------------------------------------------------------------------

TEST_F(ValueControls, LineDrawsItsStyleAndRefusesUnknownOnes)
{
    ASSERT_TRUE(Load("<hr id=\"1\" pos=\"0,10,200,10\" crbg=\"FF0000\" style=\"dashdot\"/>"
                     "<hr id=\"2\" pos=\"0,20,200,20\" crbg=\"0000FF\" size=\"1\"/>"));
    auto* line = Get<CBkLine>(1);
    EXPECT_EQ(line->GetPenStyle(), PS_DASHDOT);
    // A negative result means the attribute was refused. The style read afterwards shows that the
    // refused word has not replaced the earlier one with a default.
    EXPECT_LT(line->SetAttribute("style", "wavy", false), 0);
    EXPECT_EQ(line->GetPenStyle(), PS_DASHDOT);
    auto surface = Render();
    const int dashed = surface->CountRgb(RECT{0, 10, 200, 11}, kRed);
    // The bounds are wide on purpose, so the test depends on there being both dashes and gaps and
    // not on the exact pattern the pen produces.
    EXPECT_GT(dashed, 40);
    EXPECT_LT(dashed, 190) << "a dash-dot line has gaps";
    EXPECT_EQ(surface->CountRgb(RECT{0, 20, 200, 21}, kBlue), 200) << "solid, end point excluded";
}

// --- check, radio -------------------------------------------------------------

TEST_F(ValueControls, CheckToggleOnlyInsideAndMeasureMakesRoomForTheGlyph)
{
    ASSERT_TRUE(Load("<check id=\"1\" pos=\"10,10,110,30\">On</check><check id=\"2\" pos=\"10,40\">Measured</check>"
                     "<check id=\"3\" pos=\"10,70\" checkbox_size=\"30\"/>"));
    auto* check = Get<CBkCheckBox>(1);
    EXPECT_TRUE(check->NeedRedrawOnStateChange());
    // No press is sent first: the release alone toggles the box, provided it lies inside the
    // rectangle.
    SendElementMessage(check, WM_LBUTTONUP, 0, At(50, 20));
    EXPECT_TRUE(check->GetState() & kBkStateChecked);
    // x = 150 is past the right edge at 110, while y is still within the box, so the horizontal
    // test alone must stop the toggle.
    SendElementMessage(check, WM_LBUTTONUP, 0, At(150, 20));
    EXPECT_TRUE(check->GetState() & kBkStateChecked) << "released outside keeps its state";
    SendElementMessage(check, WM_LBUTTONUP, 0, At(50, 20));
    EXPECT_FALSE(check->GetState() & kBkStateChecked);
    EXPECT_EQ(check->GetRect().right, 110) << "four coordinates are the rectangle";
    // Content size: text plus 4 + 13; at least as high as the glyph.
    const RECT& measured = Layout().Find(2)->GetRect();
    // 17 is the width of the glyph and its gap alone, so anything above it is the text's own
    // width.
    EXPECT_GT(measured.right - measured.left, 17);
    const RECT& empty = Layout().Find(3)->GetRect();
    // No text and a glyph of 30: the width is 30 + 4 and the height is the glyph's.
    EXPECT_EQ(empty.right - empty.left, 34);
    EXPECT_EQ(empty.bottom - empty.top, 30);
}

TEST_F(ValueControls, RadioGroupsKeepOneCheckedAndGrouplessBoxesShareOneGroup)
{
    // The third member uses another tag but the same group name, so exclusivity has to work by
    // name across both kinds of radio element.
    ASSERT_TRUE(Load("<radio id=\"1\" pos=\"0,0,50,20\" group=\"t_g\"/><radio id=\"2\" pos=\"0,20,50,40\" group=\"t_g\"/>"
                     "<customradio id=\"3\" pos=\"0,40,50,60\" group=\"t_g\"/>"
                     "<radio id=\"4\" pos=\"60,0,100,20\"/><radio id=\"5\" pos=\"60,20,100,40\"/>"));
    const auto checked = [&](int id) { return (Layout().Find(id)->GetState() & kBkStateChecked) != 0; };
    SendElementMessage(Layout().Find(1), WM_LBUTTONUP, 0, At(10, 10));
    EXPECT_TRUE(checked(1));
    SendElementMessage(Layout().Find(1), WM_LBUTTONUP, 0, At(10, 10));
    EXPECT_TRUE(checked(1)) << "a click on the checked member keeps it";
    // Drops the requests made by the earlier clicks, so the count below belongs to the next click
    // alone.
    m_host.Records().clear();
    // The point is far outside the box. Unlike the check box, a radio element accepts the release
    // wherever it happens.
    SendElementMessage(Layout().Find(3), WM_LBUTTONUP, 0, At(500, 500));
    EXPECT_TRUE(checked(3)) << "no point test";
    EXPECT_FALSE(checked(1));
    EXPECT_FALSE(checked(2));
    // Box 1 loses its check and asks for a repaint. Box 2 was unchecked already, so it must not
    // add a request of its own.
    ASSERT_EQ(m_host.Records().size(), 1u) << "the unchecked member asks for a repaint";
    EXPECT_EQ(m_host.Records()[0].element, Layout().Find(1)->GetHandle());
    EXPECT_FALSE(checked(4));

    SendElementMessage(Layout().Find(4), WM_LBUTTONUP, 0, At(70, 10));
    SendElementMessage(Layout().Find(5), WM_LBUTTONUP, 0, At(70, 30));
    EXPECT_FALSE(checked(4)) << "group-less boxes share the empty group";
    EXPECT_TRUE(checked(5));
    // The empty group is a group apart: checking boxes 4 and 5 has not touched the choice made in
    // t_g.
    EXPECT_TRUE(checked(3));
}

TEST_F(ValueControls, GlyphsRenderThemedWhenTheLibraryIsLoaded)
{
    // The visual-styles library is loaded by this process's controls library;
    // it must draw something in the glyph square, checked or not.
    ASSERT_NE(::LoadLibraryW(L"uxtheme.dll"), nullptr);
    ASSERT_TRUE(Load("<check id=\"1\" pos=\"0,0,20,20\"/><radio id=\"2\" pos=\"30,0,50,20\" group=\"t_theme\"/>"
                     "<check id=\"3\" pos=\"60,0,80,20\"/>"));
    // Set directly instead of by a click, so the glyph comparison does not depend on mouse
    // handling.
    Layout().Find(3)->ModifyState(kBkStateChecked, 0);
    auto surface = Render();
    // The square holds 13 by 14 = 182 pixels, and fewer white ones than that means that something
    // was drawn. The same holds for the radio's 144.
    EXPECT_LT(surface->CountRgb(RECT{0, 3, 13, 17}, kWhite), 14 * 13) << "check glyph";
    EXPECT_LT(surface->CountRgb(RECT{30, 4, 42, 16}, kWhite), 12 * 12) << "radio glyph";
    const bool themed = Get<CBkCheckBox>(1)->IsThemed();
    // Only noted in the test report. Whether visual styles are active depends on the machine, so
    // neither answer is a failure.
    RecordProperty("themed", themed ? 1 : 0);
    // Checked and unchecked differ.
    int differing = 0;
    // Box 3 has the size of box 1 and stands 60 pixels to its right, so x and 60 + x are the same
    // point of the two glyphs.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 13; ++x)
            differing += surface->Rgb(x, y) != surface->Rgb(60 + x, y);
    EXPECT_GT(differing, 4);
}

// --- slider -----------------------------------------------------------------

TEST_F(ValueControls, SliderLaysOutItsThumbAndReportsPressesAndTheEndOfADrag)
{
    // 110 wide less a thumb of 10 leaves 100 pixels of room, so thumb position and percentage are
    // the same number here.
    ASSERT_TRUE(Load("<slider id=\"7\" pos=\"0,0,110,20\" sliderpos=\"50\"/>"));
    auto* slider = Get<BkSlider>(7);
    EXPECT_EQ(slider->GetThumbRect().left, 50);
    EXPECT_EQ(slider->GetThumbWidth(), 10);
    // A press on the track centres the thumb under the pointer: left 75, 75 %.
    SendElementMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(80, 10));
    // Half the thumb's width is taken off the pointer: 80 - 5 = 75.
    EXPECT_EQ(slider->GetThumbRect().left, 75);
    EXPECT_EQ(slider->GetPosition(), 75);
    // Dragging past the end stops at the end.
    SendElementMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, At(400, 10));
    // The pointer would put the thumb at 395; the room ends at 100.
    EXPECT_EQ(slider->GetThumbRect().left, 100);
    EXPECT_EQ(slider->GetPosition(), 100);
    // The second argument names the states to remove. Losing the pushed state is what ends the
    // drag, and no button-up message is needed for it.
    slider->ModifyState(0, kBkStatePushed);
    EXPECT_FALSE(slider->IsDragging());
    // While dragging, each offer carries the new and the old position. The closing notification
    // carries the final position in both fields.
    EXPECT_EQ(m_host.values, (Values{{BKNM_SLIDER_POSCHANGING, 7, 75, 50},
                                     {BKNM_SLIDER_POSCHANGING, 7, 100, 75},
                                     {BKNM_SLIDER_POSCHANGED, 7, 100, 100}}));
}

TEST_F(ValueControls, RefusedSliderChangePutsTheThumbBack)
{
    ASSERT_TRUE(Load("<slider id=\"7\" pos=\"0,0,110,20\" sliderpos=\"20\"/>"));
    auto* slider = Get<BkSlider>(7);
    m_host.refuse = {BKNM_SLIDER_POSCHANGING};
    // The press would centre the thumb at 85. The host refuses, so both the thumb and the position
    // have to return to 20, although the drag itself has begun.
    SendElementMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(90, 10));
    EXPECT_EQ(slider->GetThumbRect().left, 20);
    EXPECT_EQ(slider->GetPosition(), 20);
    // The pointer is 70 ahead of the thumb, so 60 asks for -10, which stops at 0. That still
    // differs from 20, so it is offered and refused again.
    SendElementMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, At(60, 10));
    EXPECT_EQ(slider->GetThumbRect().left, 20);
    m_host.refuse.clear();
    // The press grabbed the thumb 70 pixels left of the pointer.
    SendElementMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, At(100, 10));
    // 100 - 70 = 30, which is 30 percent of the 100 pixels of room.
    EXPECT_EQ(slider->GetPosition(), 30) << "the drag goes on once the owner agrees";
}

TEST_F(ValueControls, SliderOffersChangesFromItsStoredPosition)
{
    // 33 % of 290 pixels of room puts the thumb at 95, which reads back as 32.
    ASSERT_TRUE(Load("<slider id=\"7\" pos=\"0,0,300,20\" sliderpos=\"33\"/>", 300, 20));
    auto* slider = Get<BkSlider>(7);
    // 33 * 290 / 100 is 95.7, cut to 95, and 95 * 100 / 290 is 32.7, cut to 32. If old values were
    // read back from the thumb, the first small move would be reported as a change from 32 to 33.
    ASSERT_EQ(slider->GetThumbRect().left, 95);
    SendElementMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 10));  // on the thumb
    // The press at 100 grabbed the thumb 5 pixels from its left edge, so the thumb goes to 96.
    // 9600 / 290 is 33.1, which equals the stored 33.
    SendElementMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, At(101, 10));
    EXPECT_EQ(slider->GetPosition(), 33);
    EXPECT_EQ(m_host.values, Values{}) << "one pixel right is still 33: nothing changes";
    SendElementMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, At(106, 10));  // thumb at 101: 34
    SendElementMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, At(98, 10));   // thumb at 93: 32
    slider->ModifyState(0, kBkStatePushed);
    EXPECT_EQ(m_host.values, (Values{{BKNM_SLIDER_POSCHANGING, 7, 34, 33},
                                     {BKNM_SLIDER_POSCHANGING, 7, 32, 34},
                                     {BKNM_SLIDER_POSCHANGED, 7, 32, 32}}));
}

TEST_F(ValueControls, SliderWithoutRoomReportsZeroAndSliderPosIsClamped)
{
    // Slider 1 is exactly as wide as its thumb, slider 2 is narrower, slider 3 has no size at all,
    // and slider 4 asks for a position above 100.
    ASSERT_TRUE(Load("<slider id=\"1\" pos=\"0,0,10,20\"/><slider id=\"2\" pos=\"0,30,5,50\" sliderpos=\"70\"/>"
                     "<slider id=\"3\" pos=\"0,60,0,60\"/><slider id=\"4\" pos=\"0,0,100,20\" sliderpos=\"250\"/>"));
    auto* exact = Get<BkSlider>(1);
    // With no room left the percentage would be a division by zero, so the answer has to be 0 for
    // each x, also for those beyond the track.
    for (int x : {0, 5, 9, 40})
        EXPECT_EQ(exact->PercentOf(x), 0);
    auto* narrow = Get<BkSlider>(2);
    SendElementMessage(narrow, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 40));
    SendElementMessage(narrow, WM_MOUSEMOVE, MK_LBUTTON, At(90, 40));
    EXPECT_EQ(narrow->GetThumbRect().left, 0) << "a track narrower than the thumb keeps it at the left";
    // There is nothing to expect here beyond getting through the press on a slider of zero width
    // and height.
    SendElementMessage(Get<BkSlider>(3), WM_LBUTTONDOWN, MK_LBUTTON, At(0, 60));
    EXPECT_EQ(Get<BkSlider>(4)->GetPosition(), 100);
    EXPECT_LT(Get<BkSlider>(4)->SetAttribute("sliderpos", "-5", false), 2);
    EXPECT_EQ(Get<BkSlider>(4)->GetPosition(), 0);
    // Paints the sliders without room once as well, since drawing works from the same thumb
    // rectangle.
    Render();
}

// --- tabctrl ----------------------------------------------------------------

// The pixels that are not white, row by row, in an area: each row's leftmost
// and rightmost one relative to the area's left (left > right for none).
struct InkRows {
    // Indexed by the surface's own y, like the counts, even if the area starts lower down. Left
    // and right, in contrast, are counted from the area's left edge.
    std::vector<RECT> rows;  // only left and right are used
    // Non-white pixels per row. A zero means that the left and right stored for that row are just
    // the empty marker.
    std::vector<int> counts;

    // Takes the rows from top up to but not including bottom, and cuts the range to the rows that
    // exist, so callers may pass limits beyond the area.
    int Count(int top, int bottom) const
    {
        int total = 0;
        for (int y = std::max(0, top); y < bottom && y < static_cast<int>(counts.size()); ++y)
            total += counts[y];
        return total;
    }
    int FirstRow() const
    {
        for (size_t y = 0; y < counts.size(); ++y)
            if (counts[y])
                return static_cast<int>(y);
        // No ink anywhere. Callers have to test for this before they use the result as an index.
        return -1;
    }
    int LastRow() const
    {
        // The index is compared before it is lowered, so the loop stops after row 0 without
        // wrapping round, and an empty list never enters it.
        for (size_t y = counts.size(); y-- > 0;)
            if (counts[y])
                return static_cast<int>(y);
        return -1;
    }
    int WidestRow() const
    {
        LONG widest = 0;
        // Measures from the first to the last ink pixel, gaps included. An empty row is stored as
        // left 1, right 0 and gives 0 - 1 + 1 = 0, so it never widens the result.
        for (const RECT& row : rows)
            widest = std::max(widest, row.right - row.left + 1);
        return static_cast<int>(widest);
    }
};

InkRows InkOf(const BkTestSurface& surface, const RECT& area)
{
    InkRows ink;
    // Sized by the bottom edge and not by the height, so that y can be used as the index directly.
    // Rows above the area stay empty.
    ink.rows.assign(area.bottom, RECT{1, 0, 0, 0});
    ink.counts.assign(area.bottom, 0);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (surface.Rgb(x, y) == kWhite)
                continue;
            RECT& row = ink.rows[y];
            // The count is read before it is raised, so this holds for the first ink pixel of a
            // row only, which sets both ends. Later pixels move the right end alone, as x grows.
            if (ink.counts[y]++ == 0)
                row.left = row.right = x - area.left;
            row.right = x - area.left;
        }
    }
    return ink;
}

// The page colours red, green and blue tell from one pixel which page is painted. The middle page
// has no head, and the last dialog is not inside a tab, so the control must drop it.
const char* const kThreeTabs =
    "<tabctrl id=\"50\" pos=\"0,0,300,200\" tabwidth=\"60\" tabheight=\"20\" tabspacing=\"10\" tabpos=\"5\" "
    "framepos=\"4\" splitterskin=\"t_icon\">"
    "<tab id=\"51\" title=\"One\"><dlg id=\"61\" pos=\"0,0,-0,-0\" crbg=\"FF0000\"/></tab>"
    "<tab id=\"52\" title=\"Two\" hide=\"1\"><dlg id=\"62\" pos=\"0,0,-0,-0\" crbg=\"00FF00\"/></tab>"
    "<tab id=\"53\" title=\"Three\"><dlg id=\"63\" pos=\"0,0,-0,-0\" crbg=\"0000FF\"/></tab>"
    "<dlg id=\"99\"/>"
    "</tabctrl>";

TEST_F(ValueControls, HiddenPageTakesNoHeadAndOneSplitterSitsBetweenTheOthers)
{
    ASSERT_TRUE(Load(kThreeTabs, 300, 200));
    auto* tabs = Get<CBkTabCtrl>(50);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetPageCount(), 3u) << "only tab children become pages";
    EXPECT_EQ(tabs->FindChildById(99), nullptr);
    RECT first, hidden, third;
    ASSERT_TRUE(tabs->GetHeadRect(0, first));
    ASSERT_TRUE(tabs->GetHeadRect(1, hidden));
    ASSERT_TRUE(tabs->GetHeadRect(2, third));
    EXPECT_EQ(first.left, 5);
    // First head at 5, width 60, spacing 10: the next visible head starts at 75. A place kept for
    // the hidden page would have pushed it to 145.
    EXPECT_EQ(third.left, 75) << "the hidden page takes no place";
    // The head height of 20 plus the frame offset of 4.
    EXPECT_EQ(tabs->GetFrameRect().top, 24);
    EXPECT_EQ(Layout().Find(61)->GetRect().top, 24) << "the page fills the frame";

    auto surface = Render(300, 200);
    // t_icon is 8 pixels wide: one splitter centred in the gap 65-75, as high as the heads.
    EXPECT_EQ(surface->CountRgb(RECT{0, 0, 300, 24}, kCyan), 8 * 20);
    // 10 - 8 leaves one free pixel on each side of the splitter, so it starts at 66.
    EXPECT_EQ(surface->Rgb(66, 8), kCyan);
    EXPECT_EQ(surface->Rgb(150, 100), kRed) << "only the selected page is painted";
    EXPECT_EQ(surface->CountRgb(RECT{0, 24, 300, 200}, kBlue), 0);
}

TEST_F(ValueControls, SelectionIsOfferedFirstAndRefusalKeepsTheOldPage)
{
    ASSERT_TRUE(Load(kThreeTabs, 300, 200));
    auto* tabs = Get<CBkTabCtrl>(50);
    m_host.refuse = {BKNM_TAB_SELCHANGING};
    // x = 80 is on the head that starts at 75. Its index is 2, as the hidden page still counts in
    // the numbering.
    SendElementMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, At(80, 10));
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_EQ(Render(300, 200)->Rgb(150, 100), kRed);
    m_host.refuse.clear();
    // Clicking the head that is selected already must not send an offer. The list below therefore
    // holds just two entries, the refused one and the accepted one.
    SendElementMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 10));  // the selected head
    SendElementMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, At(80, 10));
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_EQ(Render(300, 200)->Rgb(150, 100), kBlue);
    EXPECT_EQ(m_host.values, (Values{{BKNM_TAB_SELCHANGING, 50, 2, 0}, {BKNM_TAB_SELCHANGING, 50, 2, 0}}));
    EXPECT_FALSE(tabs->SetCurSel(7)) << "out of range is refused after the notification";
    EXPECT_EQ(tabs->GetCurSel(), 2);
}

TEST_F(ValueControls, HoverNotificationsFollowTheHeadsAndHitTestsReachOnlyTheSelectedPage)
{
    ASSERT_TRUE(Load(kThreeTabs, 300, 200));
    auto* tabs = Get<CBkTabCtrl>(50);
    SendElementMessage(tabs, WM_MOUSEMOVE, 0, At(80, 10));
    // Moving onto the selected head still ends the hover of head 2, which is why the list has a
    // change from 2 to -1 at this point.
    SendElementMessage(tabs, WM_MOUSEMOVE, 0, At(20, 10));  // the selected head is never hovered
    SendElementMessage(tabs, WM_MOUSEMOVE, 0, At(85, 10));
    SendElementMessage(tabs, WM_MOUSELEAVE);
    // The new index comes before the old one, and -1 stands for no head.
    EXPECT_EQ(m_host.values, (Values{{BKNM_TAB_HOVERCHANGED, 50, 2, -1},
                                     {BKNM_TAB_HOVERCHANGED, 50, -1, 2},
                                     {BKNM_TAB_HOVERCHANGED, 50, 2, -1},
                                     {BKNM_TAB_HOVERCHANGED, 50, -1, 2}}));
    EXPECT_EQ(Layout().HitId(80, 10), 50) << "a head answers the control";
    EXPECT_EQ(Layout().HitId(150, 100), 61);
    // Selecting the hovered head ends its hover, and the owner hears of it.
    m_host.values.clear();
    SendElementMessage(tabs, WM_MOUSEMOVE, 0, At(80, 10));
    SendElementMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, At(80, 10));
    EXPECT_EQ(tabs->GetHoverIndex(), -1);
    // The order matters to the owner: the change of page is offered while the head is still
    // hovered, and the end of the hover follows once the page has changed.
    EXPECT_EQ(m_host.values, (Values{{BKNM_TAB_HOVERCHANGED, 50, 2, -1},
                                     {BKNM_TAB_SELCHANGING, 50, 2, 0},
                                     {BKNM_TAB_HOVERCHANGED, 50, -1, 2}}));
    EXPECT_EQ(Layout().HitId(150, 100), 63);
    // A search by id goes through pages whatever their visibility, while the hit test above
    // reaches the selected one alone.
    EXPECT_EQ(tabs->FindChildById(62)->GetCmdID(), 62) << "hidden pages are still searched";
}

TEST_F(ValueControls, PagesHoldElementsOfBothTagTables)
{
    struct Child {
        int id;
        const char* tag;
    };
    // 78 lies in a dialog on the second page, and 81 in a tab control nested on that page, so
    // creation has to work at those depths and not just for direct children of a page.
    const Child children[] = {
        {71, "listwnd"}, {72, "sliderviewex"}, {73, "scrollwnd"}, {74, "linearlayout"},
        {75, "richtext2"}, {76, "roundrectdlgbtn"}, {78, "listwnd"}, {80, "tabctrl"}, {81, "listwnd"},
    };
    ASSERT_TRUE(Load("<tabctrl id=\"50\" pos=\"0,0,300,200\" tabwidth=\"60\" tabheight=\"20\">"
                     "<tab title=\"A\">"
                     "<listwnd id=\"71\" pos=\"0,0,100,50\"/><sliderviewex id=\"72\" pos=\"0,60,100,80\"/>"
                     "<scrollwnd id=\"73\" pos=\"110,0,200,50\"><dlg pos=\"0,0,80,200\"/></scrollwnd>"
                     "<linearlayout id=\"74\" pos=\"110,60,200,80\"/>"
                     "<richtext2 id=\"75\" pos=\"0,90,100,110\">x</richtext2>"
                     "<roundrectdlgbtn id=\"76\" pos=\"110,90,200,110\"/></tab>"
                     // Below a dialog of a page, and in a tab control on a page.
                     "<tab title=\"B\"><dlg id=\"77\" pos=\"0,0,-0,-0\"><listwnd id=\"78\" pos=\"0,0,50,50\"/></dlg>"
                     "<tabctrl id=\"80\" pos=\"60,0,-0,-0\" tabwidth=\"20\" tabheight=\"10\">"
                     "<tab><listwnd id=\"81\" pos=\"0,0,50,50\"/></tab></tabctrl></tab>"
                     "</tabctrl>",
                     300, 200));
    auto* tabs = Get<CBkTabCtrl>(50);
    ASSERT_NE(tabs, nullptr);
    // The control has to hold the scene's creator, because its pages are built from it and these
    // tags don't all come from one table.
    EXPECT_EQ(tabs->GetCreator(), &m_creator);
    for (const Child& child : children) {
        // Searched from the outer tab control, which makes the search pass through the unselected
        // page and the inner tab control.
        CBkWindow* element = tabs->FindChildById(child.id);
        ASSERT_NE(element, nullptr) << child.tag << " " << child.id;
        EXPECT_STREQ(element->GetObjectClass(), child.tag) << child.id;
    }
    // The list begins below the 20-pixel heads and is 50 high, so y = 40 falls inside it.
    EXPECT_EQ(Layout().HitId(50, 40), 71) << "the list on the shown page takes the pointer";
}

TEST_F(ValueControls, TabControlBadInputGivesASensiblePicture)
{
    struct Case {
        const char* document;
        int selected;
    };
    // In order: no pages, hidden pages only, an index too high, a negative index, a hidden first
    // page, and a valid index for comparison. The first two still report 0, so that result does
    // not prove that a page is shown.
    const Case cases[] = {
        {"<tabctrl id=\"50\" pos=\"0,0,100,100\" tabwidth=\"20\" tabheight=\"10\"/>", 0},
        {"<tabctrl id=\"50\" pos=\"0,0,100,100\" tabwidth=\"20\" tabheight=\"10\"><tab hide=\"1\"/><tab hide=\"1\"/></tabctrl>", 0},
        {"<tabctrl id=\"50\" pos=\"0,0,100,100\" cursel=\"9\" tabwidth=\"20\" tabheight=\"10\"><tab/><tab/></tabctrl>", 0},
        {"<tabctrl id=\"50\" pos=\"0,0,100,100\" cursel=\"-3\" tabwidth=\"20\" tabheight=\"10\"><tab/><tab/></tabctrl>", 0},
        {"<tabctrl id=\"50\" pos=\"0,0,100,100\" tabwidth=\"20\" tabheight=\"10\"><tab hide=\"1\"/><tab/></tabctrl>", 1},
        {"<tabctrl id=\"50\" pos=\"0,0,100,100\" cursel=\"1\" tabwidth=\"20\" tabheight=\"10\"><tab/><tab/></tabctrl>", 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(c.document, 100, 100)) << c.document;
        auto* tabs = Get<CBkTabCtrl>(50);
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->GetCurSel(), c.selected) << c.document;
        Render(100, 100);
        // Even without a page the control itself has to answer for a point inside it.
        EXPECT_NE(Layout().HitId(50, 50), -1) << c.document;
        // Clicks into the first head's place and moves over the second's, also where there are no
        // heads. The loop below then checks that the pages are still consistent.
        SendElementMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        SendElementMessage(tabs, WM_MOUSEMOVE, 0, At(25, 5));
        for (size_t i = 0; i < tabs->GetPageCount(); ++i) {
            const bool shown = !(tabs->GetPage(i)->GetState() & kBkStateHidden);
            // A page is visible exactly when it is selected and has a head. The second part
            // matters for the control with hidden pages only: its selection is 0, yet page 0 must
            // stay hidden.
            EXPECT_EQ(shown, static_cast<int>(i) == tabs->GetCurSel() && !tabs->GetPage(i)->IsHeadHidden())
                << c.document << " page " << i;
        }
    }
    // An unknown alignment does not stop the document from loading; the refusal shows only in the
    // result of setting the attribute directly.
    ASSERT_TRUE(Load("<tabctrl id=\"50\" tabalign=\"middle\"/>"));
    EXPECT_LT(Get<CBkTabCtrl>(50)->SetAttribute("tabalign", "right", false), 0);
}

TEST_F(ValueControls, LeftAlignedHeadsStackAndVerticalTitlesDraw)
{
    ASSERT_TRUE(Load("<tabctrl id=\"50\" pos=\"0,0,200,200\" tabalign=\"left\" tabwidth=\"30\" tabheight=\"40\" "
                     "tabspacing=\"2\" vertfont=\"1\" tabtext=\"000000\">"
                     "<tab title=\"ABCDEFGHIJKL\"/><tab title=\"XY\"/></tabctrl>",
                     200, 200));
    auto* tabs = Get<CBkTabCtrl>(50);
    RECT second;
    ASSERT_TRUE(tabs->GetHeadRect(1, second));
    // Heads are stacked from top to bottom here: the first one's height of 40 plus the spacing of
    // 2.
    EXPECT_EQ(second.top, 42);
    // With heads on the left, the frame starts after their width of 30 and not below their height.
    EXPECT_EQ(tabs->GetFrameRect().left, 30);
    auto surface = Render(200, 200);
    // The long title runs as a column, one character wide, through the first
    // head and far beyond both of its edges; the heads stay left of the frame.
    const InkRows ink = InkOf(*surface, RECT{0, 0, 30, 200});
    // The first head spans 0 to 40 with its middle at 20. A title drawn as one line there would
    // leave these top rows empty.
    EXPECT_GT(ink.Count(0, 12), 0) << "above the head's middle, from its top edge";
    // The second head ends at 42 + 40 = 82, so ink from 90 on can only come from the long column
    // running out of the first head.
    EXPECT_GT(ink.Count(90, 200), 0) << "below the second head";
    EXPECT_LT(ink.WidestRow(), 20) << "one character per row";
    EXPECT_EQ(surface->CountRgb(RECT{30, 0, 200, 200}, kBlack), 0);
}

TEST_F(ValueControls, VerticalTitlesAreAsWideAsTheirWidestCharacterAndKeepSurrogatePairsWhole)
{
    // Four heads of 60 by 150: "WWWW", "iWWW", "III" and "I", U+20000, "I".
    ASSERT_TRUE(Load("<tabctrl id=\"50\" pos=\"0,0,240,200\" tabwidth=\"60\" tabheight=\"150\" vertfont=\"1\" "
                     "tabtext=\"000000\" font=\"0C00\">"
                     "<tab title=\"WWWW\"/><tab title=\"iWWW\"/><tab title=\"III\"/>"
                     "<tab title=\"I\xF0\xA0\x80\x80I\"/></tabctrl>",
                     240, 200));
    auto surface = Render(240, 200);
    // The heads stand side by side without spacing, each 60 wide, so head i starts at 60 * i.
    const auto head = [](int i) { return RECT{60 * i, 0, 60 * i + 60, 150}; };
    // Below the middle both columns hold the same two Ws, drawn whole.
    const InkRows all = InkOf(*surface, head(0));
    const InkRows narrowFirst = InkOf(*surface, head(1));
    // The middle is at 75, and with four characters two lie below it. Requiring some ink first
    // keeps the comparison from passing on two empty areas.
    ASSERT_GT(all.Count(76, 150), 0);
    EXPECT_EQ(narrowFirst.Count(76, 150), all.Count(76, 150)) << "Ws cut to the width of the first character";
    // The narrow first character sits in the middle of the column.
    const int dotRow = narrowFirst.FirstRow();
    // The topmost ink of the column is the dot of the i, a narrow mark that shows where the
    // character is centred.
    ASSERT_GE(dotRow, 0);
    // The middle of a 60-pixel head is 30; the tolerance allows for rounding and the shape of the
    // glyph.
    EXPECT_NEAR((narrowFirst.rows[dotRow].left + narrowFirst.rows[dotRow].right) / 2.0, 30.0, 2.5);
    // A surrogate pair is one character: the Is stand where they do in "III".
    const InkRows three = InkOf(*surface, head(2));
    const InkRows pair = InkOf(*surface, head(3));
    // Both titles have three characters, so their columns are equally tall. Counted as two, the
    // pair would make a column of four and push both outer letters away from the middle.
    EXPECT_EQ(pair.FirstRow(), three.FirstRow());
    EXPECT_EQ(pair.LastRow(), three.LastRow());
}

// --- realwnd ----------------------------------------------------------------

TEST_F(ValueControls, RealWindowsFollowTheirElementAndReportMoves)
{
    // For a child window the menu argument carries its control id. It equals the id of the element
    // below, which is how the two find each other, so the window has to exist before the document
    // is loaded.
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 5, 5, m_host.Get(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(77)), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // Element 78 has no native window at all, and loading and layout have to cope with that.
    ASSERT_TRUE(Load("<dlg id=\"1\" pos=\"0,0,-0,-0\"><realwnd id=\"77\" pos=\"10,20,110,40\"/>"
                     "<realwnd2 id=\"78\" pos=\"0,0,5,5\"/></dlg>"));
    auto* real = Get<CBkRealWnd>(77);
    EXPECT_EQ(real->GetRealWindow(), edit);
    EXPECT_FALSE(real->NeedRedrawOnStateChange());
    // GetWindowRect answers in screen coordinates, so the rectangle is mapped into the host's
    // client area before it is compared with the element's position.
    RECT placed;
    ::GetWindowRect(edit, &placed);
    ::MapWindowPoints(nullptr, m_host.Get(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.right - placed.left, 100);

    SendElementMessage(real, WM_SHOWWINDOW, TRUE);
    EXPECT_TRUE(::IsWindowVisible(edit) || !::IsWindowVisible(m_host.Get()));
    // IsWindowVisible also needs visible parents, and the host is hidden. The window's own style
    // bit shows what the element has asked for.
    EXPECT_TRUE(::GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE);
    SendElementMessage(Layout().Find(1), WM_SHOWWINDOW, FALSE);
    EXPECT_FALSE(::GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE);
    // The element is told to show while its container is hidden. The window may appear only when
    // both agree, which happens with the container's message further down.
    SendElementMessage(real, WM_SHOWWINDOW, TRUE);
    EXPECT_FALSE(::GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE) << "the hidden container wins";
    SendElementMessage(Layout().Find(1), WM_SHOWWINDOW, TRUE);
    EXPECT_TRUE(::GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE);

    // Empties the list so that the second layout can be seen to send no notification of a move.
    m_host.Records().clear();
    Layout().Layout(300, 200);
    EXPECT_TRUE(m_host.Records().empty()) << "an unchanged rectangle moves nothing";
    // A new position set as an attribute has to reach the native window at once, without a further
    // layout call by the test.
    real->SetAttribute("pos", "30,40,80,60", false);
    ::GetWindowRect(edit, &placed);
    ::MapWindowPoints(nullptr, m_host.Get(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 30);
    EXPECT_EQ(placed.top, 40);
    ASSERT_FALSE(m_host.Records().empty());
    EXPECT_EQ(m_host.Records().back().code, static_cast<UINT>(BKNM_REALWND_MOVED));

    SendElementMessage(&Layout().Root(), WM_DESTROY);
    EXPECT_FALSE(::GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE) << "hidden with its element";
    // The window belongs to whoever created it, here the test, which therefore destroys it itself
    // afterwards.
    EXPECT_TRUE(::IsWindow(edit)) << "never destroyed by the element";
    ::DestroyWindow(edit);
}

// The native windows of tab pages follow every container above the tab
// control, not only the pages themselves.
TEST_F(ValueControls, RealWindowsInTabPagesFollowAHiddenOuterContainer)
{
    ASSERT_TRUE(Load("<dlg id=\"1\" pos=\"0,0,-0,-0\"><tabctrl id=\"50\" pos=\"0,0,-0,-0\" tabwidth=\"40\" "
                     "tabheight=\"20\"><tab title=\"A\"><realwnd id=\"81\" pos=\"0,0,50,20\"/></tab>"
                     "<tab title=\"B\"><realwnd id=\"82\" pos=\"0,0,50,20\"/></tab></tabctrl></dlg>"));
    // The control id is taken from the element, so each window can be fetched by that id later.
    // The last parameter receives the pointer given to BkCreateRealWindows, null in this test.
    const auto makeEdit = [](HWND host, CBkWindow& element, void*) {
        return ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 5, 5, host,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(element.GetCmdID())), nullptr,
                                 nullptr);
    };
    // The result is the number of windows created. It includes the one on the page that is not
    // selected.
    ASSERT_EQ(BkCreateRealWindows(m_host.Get(), Layout().Root(), makeEdit, nullptr), 2);
    HWND first = ::GetDlgItem(m_host.Get(), 81);
    HWND second = ::GetDlgItem(m_host.Get(), 82);
    // One digit per window, first page then second, read from the style bit because the hidden
    // host would make IsWindowVisible answer no for both.
    const auto shown = [&] {
        return std::string(::GetWindowLongW(first, GWL_STYLE) & WS_VISIBLE ? "1" : "0") +
               (::GetWindowLongW(second, GWL_STYLE) & WS_VISIBLE ? "1" : "0");
    };
    EXPECT_EQ(shown(), "10") << "the selected page only";

    auto* tabs = Get<CBkTabCtrl>(50);
    const struct {
        const char* step;
        // Returns nothing because the fatal assertions used in some steps need a void function.
        // When one fails it leaves that step alone, and the loop still compares the windows.
        std::function<void()> act;
        const char* expected;
    } steps[] = {
        {"outer hidden", [&] { SendElementMessage(Layout().Find(1), WM_SHOWWINDOW, FALSE); }, "00"},
        {"outer shown", [&] { SendElementMessage(Layout().Find(1), WM_SHOWWINDOW, TRUE); }, "10"},
        {"second page", [&] { ASSERT_TRUE(tabs->SetCurSel(1)); }, "01"},
        {"outer hidden again", [&] { SendElementMessage(Layout().Find(1), WM_SHOWWINDOW, FALSE); }, "00"},
        {"page changed while hidden", [&] { ASSERT_TRUE(tabs->SetCurSel(0)); }, "00"},
        {"outer shown again", [&] { SendElementMessage(Layout().Find(1), WM_SHOWWINDOW, TRUE); }, "10"},
        {"root told to hide", [&] { Layout().Root().ShowRealWindows(false); }, "00"},
        {"root told to show", [&] { Layout().Root().ShowRealWindows(true); }, "10"},
    };
    // The steps build on each other and can't be reordered: each starts from the state the one
    // before has left. The page change made under a hidden container shows its effect only in the
    // step after it.
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(shown(), s.expected) << s.step;
    }
    SendElementMessage(&Layout().Root(), WM_DESTROY);
    ::DestroyWindow(first);
    ::DestroyWindow(second);
}

}  // namespace
}  // namespace BkWin
