// Rich text and rich text objects: where runs, links and pieces land (read
// back from the link list and the pieces, measured against GDI), the pixels of
// aligned runs, markup that is broken or huge, and hover and click inside a
// real host window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/elementtree.h"
#include "tests/support/rlebitmap.h"
#include "tests/support/testhost.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/elements/bkrichtext.h"
#include "ui/elements/bkrichtext2.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {
namespace {

// The line spacing of 20 is the unit of the vertical expectations below, and the spacing of 3 in
// rt_t is what the pen adds after a run. FF0000 appears only as a hover colour, so finding it in
// the pixels proves a hover was painted. rt_plain has no hover colour, which leaves a text without
// an id inert.
const char* const kStyles = R"(
  <class name="rt_t" spacing="3" linespacing="20"/>
  <class name="rt_center" spacing="0" linespacing="20" textmode="21"/>
  <class name="rt_link" crtext="0000FF" crhover="FF0000"/>
  <class name="rt_obj" crtext="008000" crhover="FF0000" linespacing="20"/>
  <class name="rt_plain" linespacing="20"/>
)";

// Width of a text in a font code of the pool, as GDI measures it.
int Width(const std::wstring& text, WORD code = 0)
{
    // The screen DC is enough for measuring. The pool's font is selected out again before the DC
    // is released.
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, BkFontPool::Instance().GetFont(code, false));
    // Stays 0 wide if the measuring call fails; the tests then compare against 0.
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size.cx;
}

// Lays markup out without a window. Show must come first: Link and Pieces then read the geometry
// the layout left in the elements, and FirstInkRow reads the pixels of the same pass. Expected
// widths come from Width, so the tests do not depend on the metrics of one particular font.
class RichTextLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkTestAddStyles(kStyles);
    }
    // Loads the body, lays it out in 320 x 240 and paints it once.
    void Show(const std::string& body)
    {
        // A failed load leaves only this helper, before anything is rendered; the calling test
        // continues with its own checks.
        ASSERT_TRUE(m_layout.LoadAndLayout(BkTestDlg(body), 320, 240, &m_creator));
        m_surface.Render(m_layout.Root());
    }
    template <class T>
    T& Get(int id)
    {
        // A missing id and an element of another type both give null here and are reported with
        // the id.
        T* element = dynamic_cast<T*>(m_layout.Find(id));
        EXPECT_NE(element, nullptr) << id;
        return *element;
    }
    RECT Link(int id, size_t index = 0)
    {
        const auto& links = Get<CBkRichText>(id).GetLinks();
        EXPECT_GT(links.size(), index);
        // The rectangle of -1 values matches no expected position, so a missing link shows up as
        // failed comparisons instead of a read past the end of the list.
        return index < links.size() ? links[index].rect : RECT{-1, -1, -1, -1};
    }
    // The pieces of text object `index` of a richtext2.
    const std::vector<std::unique_ptr<CBkRichTextSubTextObj>>& Pieces(int id, size_t index)
    {
        const auto& objects = Get<CBkRichText2Wnd>(id).GetObjects();
        // Static because the function returns a reference, which must outlive the call.
        static const std::vector<std::unique_ptr<CBkRichTextSubTextObj>> kNone;
        if (index >= objects.size())
            return kNone;
        // Objects that are not text, such as an offset or a break, yield the empty list. They
        // still take up an index.
        auto* text = dynamic_cast<CBkRichtextObj*>(objects[index].get());
        return text ? text->GetPieces() : kNone;
    }
    // The first row from the top with a non-white pixel in the rectangle, -1 for none.
    int FirstInkRow(const RECT& rect)
    {
        // Rows are scanned from the top, so the first hit is the topmost ink. This relies on a
        // white background, and the rectangle is in surface coordinates.
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (m_surface.Rgb(x, y) != 0xFFFFFF)
                    return y;
        return -1;
    }

    CBkControlCreator m_creator;
    BkTestLayout m_layout;
    // The same size as the layout in Show, so a surface pixel and a layout coordinate mean the
    // same point.
    BkTestSurface m_surface{320, 240};
};

TEST_F(RichTextLayout, BoldRunsAdvanceThePenByTheirOwnWidthsPlusSpacing)
{
    Show(R"(<richtext id="1" pos="10,10,310,110" class="rt_t"><b>AB</b>CD<a id="7">L</a></richtext>)");
    const RECT link = Link(1);
    // The pen starts at the element's left edge, 10, and each of the two runs before the link adds
    // its own width plus 3. AB is measured with font code 0x04, the bold one.
    EXPECT_EQ(link.left, 10 + Width(L"AB", 0x04) + 3 + Width(L"CD") + 3);
    EXPECT_EQ(link.top, 10);
    EXPECT_NE(Width(L"AB", 0x04), Width(L"AB")) << "bold must measure differently for this test to mean anything";
    EXPECT_EQ(Get<CBkRichText>(1).GetLinks()[0].id, 7);
}

TEST_F(RichTextLayout, RunsBreakAtTheLastFittingCharacterAndLinksMoveWhole)
{
    // A run of about one and a half lines of 100 pixels.
    std::wstring run;
    // The width is tested before a character is added, so the run ends just past 150. If each
    // character were 6 wide, it would stop at 26 characters, 156 pixels.
    for (const wchar_t* c = L"0123456789abcdefghijklmnopqrstuvwxyz"; *c && Width(run) <= 150; ++c)
        run += *c;
    // The longest prefix that fits 100 pixels. With characters 6 wide that is 16 (96 pixels),
    // since 17 would take 102; the remaining 10 characters, 60 pixels, go to the second line.
    size_t fit = 0;
    while (fit < run.size() && Width(run.substr(0, fit + 1)) <= 100)
        ++fit;
    ASSERT_LT(fit, run.size());
    ASSERT_GT(Width(run.substr(fit)), 0);
    ASSERT_LE(Width(run.substr(fit)), 100) << "the rest must fit the second line";
    // The run holds only ASCII letters and digits, so narrowing it character by character loses
    // nothing.
    const std::string narrow(run.begin(), run.end());
    Show(R"(<richtext id="1" pos="10,10,110,110" class="rt_t">)" + narrow + R"(<a id="1">L</a></richtext>)"
         R"(<richtext id="2" pos="10,120,110,220" class="rt_t">WW<a id="2">a long link text</a></richtext>)");
    // The rest of the run starts the second line at the left; the link follows it.
    const RECT afterRun = Link(1);
    // Where the pen stands after the rest of the run, spacing included: 10 + 60 + 3 = 73 in the
    // example of 6 pixel characters.
    const int restEnd = 10 + Width(run.substr(fit)) + 3;
    // The font decides which case applies. A link that still ends by 110 stays on the second line,
    // at 10 + 20; otherwise it moves whole to the third, at 10 + 40.
    if (restEnd + Width(L"L") <= 110) {
        EXPECT_EQ(afterRun.left, restEnd);
        EXPECT_EQ(afterRun.top, 30);
    } else {
        EXPECT_EQ(afterRun.left, 10);
        EXPECT_EQ(afterRun.top, 50);
    }
    // WW plus the link does not fit: the link starts the next line whole.
    ASSERT_GT(Width(L"WW") + 3 + Width(L"a long link text"), 100);
    const RECT moved = Link(2);
    EXPECT_EQ(moved.left, 10);
    EXPECT_EQ(moved.top, 140);
    // The full text width shows the link was moved and not split.
    EXPECT_EQ(moved.right - moved.left, Width(L"a long link text"));
}

TEST_F(RichTextLayout, CentredFormatCentresAOneLineText)
{
    Show(R"(<richtext id="1" pos="10,10,210,50" class="rt_center"><a id="1">ABC</a></richtext>)");
    // Laid out from the left, the text would end at 10 + width; half of what remains up to 210 is
    // the shift. A text 30 wide leaves 170, moves by 85 and starts at 95.
    EXPECT_EQ(Link(1).left, 10 + (210 - (10 + Width(L"ABC"))) / 2);
}

TEST_F(RichTextLayout, AlignmentGroupsLiftRunsInALargerFont)
{
    // A size step of 4: half of it for centre, all of it for bottom. The runs
    // start on the second line, so the lift stays inside the element.
    Show(R"(<richtext id="1" pos="0,0,60,60" class="rt_t"><br/><s size="4">H</s></richtext>)"
         R"(<richtext id="2" pos="60,0,120,60" class="rt_t"><br/><g align="c"><s size="4">H</s></g></richtext>)"
         R"(<richtext id="3" pos="120,0,180,60" class="rt_t"><br/><g align="b"><s size="4">H</s></g></richtext>)"
         R"(<richtext id="4" pos="180,20,240,80" class="rt_t"><br/><g><s size="4">H</s></g></richtext>)");
    // The unaligned run is the reference for the other three. The fourth element sits 20 lower
    // than the rest, so the same alignment there means ink at top + 20.
    const int top = FirstInkRow({0, 0, 60, 60});
    // Rejects -1, nothing painted, as well as 0, where ink may have been cut off at the surface's
    // edge and the differences would say nothing.
    ASSERT_GT(top, 0);
    EXPECT_EQ(FirstInkRow({60, 0, 120, 60}), top - 2);
    EXPECT_EQ(FirstInkRow({120, 0, 180, 60}), top - 4);
    // A group without align keeps the alignment (top).
    EXPECT_EQ(FirstInkRow({180, 20, 240, 80}), top + 20);
}

TEST_F(RichTextLayout, ElementsNarrowerThanOneCharacterStillEndTheirLayout)
{
    // Three boxes are 3 pixels wide and the last has no width at all. A layout that waited for a
    // character to fit would never advance, so each line has to take at least one.
    Show(R"(<richtext id="1" pos="10,10,13,200" class="rt_t">ABC<a id="1">L</a></richtext>)"
         R"(<richtextex id="2" pos="20,10,23,200" class="rt_t">ABC</richtextex>)"
         R"(<richtext2 id="3" pos="30,10,33,200" class="rt_plain"><text>ABC</text></richtext2>)"
         R"(<richtext2 id="4" pos="40,10,40,200" class="rt_plain"><text>AB</text></richtext2>)");
    // One character a line, the link on the fourth line.
    EXPECT_EQ(Link(1).top, 10 + 3 * 20);
    ASSERT_EQ(Pieces(3, 0).size(), 3u);
    // Three pieces on three lines put the last one two line spacings, 2 x 20, below the first.
    EXPECT_FLOAT_EQ(Pieces(3, 0)[2]->GetRect().top - Pieces(3, 0)[0]->GetRect().top, 40.0f);
    // The piece's rectangle ends at the element's right edge, 33, even for a character that is
    // wider than the box.
    EXPECT_LE(Pieces(3, 0)[0]->GetRect().right, 33.0f);
    EXPECT_EQ(Pieces(4, 0).size(), 2u);
}

// An image file whose header names a picture larger than anything drawn is
// never decoded (12000 x 12000 would cost 576 MB): the image is left out.
TEST_F(RichTextLayout, ImageFilesOfHugeSizesAreLeftOut)
{
    wchar_t directory[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, directory);
    // The process id keeps test processes running at the same time from sharing these files.
    const std::wstring base = std::wstring(directory) + L"viru_rt_" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring small = base + L"_small.bmp", huge = base + L"_huge.bmp";
    ASSERT_TRUE(test::WriteFileBytes(small, test::RunLengthBitmap(10, 10, 0x0000FF)));
    ASSERT_TRUE(test::WriteFileBytes(huge, test::RunLengthBitmap(12000, 12000, 0x0000FF)));
    // One char is kept for each wide character, so the markup names the same file as long as the
    // temp path is ASCII.
    const std::string narrowSmall(small.begin(), small.end()), narrowHuge(huge.begin(), huge.end());
    // Show also paints, which is why the files can be deleted before the pixels are checked.
    Show(R"(<richtextex id="1" pos="10,10,110,60" class="rt_t"><img src=")" + narrowSmall + R"("/></richtextex>)"
         R"(<richtextex id="2" pos="10,110,110,160" class="rt_t"><img src=")" + narrowHuge + R"("/></richtextex>)");
    ::DeleteFileW(small.c_str());
    ::DeleteFileW(huge.c_str());
    // The 10 x 10 image starts at 10,10 and so covers this point. It proves that images load from
    // this directory; without it, the white area of the huge one could simply mean a wrong path.
    EXPECT_EQ(m_surface.Rgb(15, 15), 0x0000FFu) << "the small image";
    EXPECT_TRUE(m_surface.AllRgb(RECT{10, 110, 110, 160}, 0xFFFFFF)) << "the huge image was drawn";
}

TEST_F(RichTextLayout, TextObjectsFillLinesExactlyWrapOffsetsAndAdjust)
{
    // The first element is made exactly as wide as ABCD, to test the boundary: a text that ends on
    // the right edge still fits, and the next object starts a new line.
    const int w = Width(L"ABCD");
    const std::string right = std::to_string(10 + w);
    Show(R"(<richtext2 id="1" pos="10,10,)" + right + R"(,100" class="rt_plain"><text>ABCD</text><text>EF</text></richtext2>)"
         R"(<richtext2 id="2" pos="10,110,110,200" class="rt_plain"><offset length="80"/><offset length="30"/><text>A</text></richtext2>)"
         R"(<richtext2 id="3" pos="150,110,250,200" class="rt_plain"><text>A</text></richtext2>)"
         R"(<richtext2 id="4" pos="250,110,350,200" class="rt_plain"><text adjust="3">A</text></richtext2>)");
    ASSERT_EQ(Pieces(1, 0).size(), 1u);
    ASSERT_EQ(Pieces(1, 1).size(), 1u);
    EXPECT_FLOAT_EQ(Pieces(1, 0)[0]->GetRect().right, static_cast<float>(10 + w));
    EXPECT_FLOAT_EQ(Pieces(1, 1)[0]->GetRect().left, 10.0f);
    EXPECT_FLOAT_EQ(Pieces(1, 1)[0]->GetRect().top - Pieces(1, 0)[0]->GetRect().top, 20.0f);

    // 80 leaves the pen 20 before the edge; 30 more continue 10 into the next line.
    ASSERT_EQ(Pieces(2, 2).size(), 1u);
    EXPECT_FLOAT_EQ(Pieces(2, 2)[0]->GetRect().left, 20.0f);
    // Elements 2 and 3 share the same top, so the text of element 3 marks where the first line of
    // element 2 lies.
    EXPECT_FLOAT_EQ(Pieces(2, 2)[0]->GetRect().top - Pieces(3, 0)[0]->GetRect().top, 20.0f);

    // adjust moves the piece down by its value; the ink rows below confirm that the painting
    // follows the rectangle.
    EXPECT_FLOAT_EQ(Pieces(4, 0)[0]->GetRect().top - Pieces(3, 0)[0]->GetRect().top, 3.0f);
    const int plainInk = FirstInkRow({150, 110, 250, 200});
    ASSERT_GT(plainInk, 0);
    // Element 4 reaches to 350, but the surface ends at 320, so the scan stops there.
    EXPECT_EQ(FirstInkRow({250, 110, 320, 200}), plainInk + 3);
}

TEST_F(RichTextLayout, BrokenAndHugeMarkupEndsItsLayout)
{
    const std::string megabyte(1 << 20, 'x');
    std::string breaks;
    for (int i = 0; i < 5000; ++i)
        breaks += "<br/>";
    // In order: unknown tags, known tags without their attributes, offsets at the limits of 32
    // bits or not numeric, a link wider than any line, 5000 line breaks, and a megabyte with no
    // place to break.
    const std::string markups[] = {
        "<zz><q>unknown</q> tags</zz>",
        "<c>x</c><s>y</s><o>z</o><a>w</a><g>v</g><img/><b><i><u>deep</u></i></b>",
        "<o offset=\"FFFFFFFF\">far</o><o offset=\"7FFFFFFF\"/><o offset=\"zz\">x</o>after",
        "<a id=\"1\">" + std::string(5000, 'L') + "</a>",
        breaks,
        megabyte,
    };
    for (const std::string& markup : markups) {
        for (const char* tag : {"richtext", "richtextex"}) {
            // Only the megabyte text exceeds this limit; the 5000 breaks come to 25000 characters
            // and run in both elements.
            if (markup.size() > 100000 && std::string(tag) == "richtextex")
                continue;  // GDI+ measuring under Wine is slow; the linear layout is shared
            Show(std::string("<") + tag + " id=\"1\" pos=\"0,0,300,200\" class=\"rt_t\">" + markup + "</" + tag + ">");
            // What is really tested is that Show returns at all; the lookup only confirms that the
            // element was built.
            EXPECT_NE(m_layout.Find(1), nullptr) << tag << " " << markup.substr(0, 40);
        }
    }
    Show(R"(<richtext2 id="1" pos="0,0,300,200" class="rt_plain"><offset length="2147483647"/><offset length="-2147483647"/>)"
         R"(<text>x</text><unknown/><text class="nosuchclass"></text><break/><text>)" + megabyte + R"(</text></richtext2>)");
    EXPECT_GT(Pieces(1, 2).size(), 0u);
    // The body has seven tags, yet its last text is object 5, so one of the tags before it makes
    // no object. 1,048,576 characters in 1000 pieces would need over 1000 on a line of 300 pixels,
    // so correct wrapping gives more.
    EXPECT_GT(Pieces(1, 5).size(), 1000u);
    // A markup that does not parse leaves nothing to show.
    EXPECT_FALSE(m_layout.Load(BkTestDlg("<richtext id=\"1\">open <b>bold</richtext>"), &m_creator));
}

// ---------------------------------------------------------------------------
// In a real host window

const char* const kHostDocument = R"(<layer width="320" height="200">
  <body>
    <richtext2 id="30" pos="10,10,310,40" class="rt_plain">
      <text id="5" notifymsg="1" class="rt_plain">first</text>
      <offset length="20"/>
      <text id="6" notifymsg="1" class="rt_plain">second</text>
      <offset length="20"/>
      <text class="rt_obj">hover only</text>
      <offset length="20"/>
      <text class="rt_plain">inert</text>
    </richtext2>
    <richtext2 id="31" pos="10,50,310,80" class="rt_plain" broadcaststate="1">
      <text id="7" notifymsg="1" class="rt_plain">one</text>
      <offset length="20"/>
      <text id="8" notifymsg="1" class="rt_plain">two</text>
    </richtext2>
    <richtext id="40" pos="10,100,310,140" class="rt_t" linkclass="rt_link">go <a id="77">there</a></richtext>
  </body>
</layer>)";

// Drives the same elements through window messages. Points are taken from the laid out pieces and
// links and posted as client coordinates. Results are read in four places: object states, the
// host's event list, the off-screen bitmap, and the records of the parent window.
class RichTextInHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        BkGdiPlusStartup();
        BkTestAddStyles(kStyles);
        ASSERT_TRUE(host.LoadLayout(kHostDocument));
        // The parent has to exist first, as it receives the link clicks that the last test reads.
        window = host.Create(parent.Get());
        ASSERT_NE(window, nullptr);
        ShowForPostedInput(window);
        // Cleared last, so that events from creating and showing the window do not count in a
        // test.
        host.events.clear();
    }
    void TearDown() override
    {
        CloseTestWindow(window);
    }
    void Mouse(UINT message, POINT at, WPARAM keys = 0) { PostMouse(window, message, at.x, at.y, keys); }
    CBkRichText2Wnd& Objects(int id) { return *dynamic_cast<CBkRichText2Wnd*>(host.FindElementByCmdId(id)); }
    // The index counts offsets too: the four texts of element 30 are objects 0, 2, 4 and 6.
    IBkRichtextObj& Object(int element, size_t index) { return *Objects(element).GetObjects()[index]; }
    // The centre of an object's first piece, in client pixels.
    POINT CentreOf(int element, size_t index)
    {
        // A cast to a reference throws for an object that is not text, such as the offset at index
        // 1.
        auto& text = dynamic_cast<CBkRichtextObj&>(Object(element, index));
        EXPECT_FALSE(text.GetPieces().empty());
        const BkRectF& rect = text.GetPieces()[0]->GetRect();
        return POINT{static_cast<LONG>((rect.left + rect.right) / 2), static_cast<LONG>((rect.top + rect.bottom) / 2)};
    }
    // The host's records about objects (ids below 10), without the elements' own.
    std::vector<HostEvent> ObjectEvents()
    {
        std::vector<HostEvent> out;
        // The elements have ids 30, 31 and 40, so the range 1 to 9 leaves just the objects.
        for (const HostEvent& event : host.events)
            if (event.id > 0 && event.id < 10)
                out.push_back(event);
        return out;
    }
    bool PaintedSomewhere(const RECT& rect, DWORD rgb)
    {
        // Repaints until the colour turns up or 2000 ms pass, since a state change reaches the
        // bitmap only with a later paint. One pixel of the exact colour is enough, because glyphs
        // cover little of the rectangle.
        return PumpUntil([&] {
            ::UpdateWindow(window);
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    if (OffscreenRgb(host, x, y) == rgb)
                        return true;
            return false;
        }, 2000);
    }

    // Declared before the host, so it is destroyed after it.
    BkTestHostWindow parent;
    CTestHost host;
    HWND window = nullptr;
};

using Events = std::vector<HostEvent>;

TEST_F(RichTextInHost, TextObjectsReportHoverLeaveAndClickByTheirIds)
{
    const POINT first = CentreOf(30, 0);
    const POINT second = CentreOf(30, 2);
    Mouse(WM_MOUSEMOVE, first);
    Mouse(WM_MOUSEMOVE, first);
    // Code 3 reports hover with the object's id, and it comes with every move over the object, not
    // just on entry: two moves, two records.
    EXPECT_EQ(ObjectEvents(), (Events{{3, 5, ""}, {3, 5, ""}}));
    EXPECT_EQ(Object(30, 0).GetState() & kBkRichStateHover, kBkRichStateHover);
    host.events.clear();
    Mouse(WM_MOUSEMOVE, second);
    // The leave (code 4) of the old object comes before the hover of the new one.
    EXPECT_EQ(ObjectEvents(), (Events{{4, 5, ""}, {3, 6, ""}}));
    EXPECT_EQ(Object(30, 0).GetState() & kBkRichStateHover, 0u);
    host.events.clear();

    Mouse(WM_MOUSEMOVE, first);
    Mouse(WM_LBUTTONDOWN, first, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, first);
    // Code 1 is the click, sent on release. The press itself adds no record.
    EXPECT_EQ(ObjectEvents(), (Events{{4, 6, ""}, {3, 5, ""}, {1, 5, ""}}));
    host.events.clear();

    // Pressed on the first, released over the second: nothing, and the first stays pushed.
    Mouse(WM_LBUTTONDOWN, first, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, second, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, second);
    // While the button is held, moving onto the second object reports neither a leave nor a hover.
    EXPECT_EQ(ObjectEvents(), Events{});
    EXPECT_EQ(Object(30, 0).GetState() & kBkRichStatePushed, kBkRichStatePushed);
}

TEST_F(RichTextInHost, HoverStylesMakeTargetsWithoutIdsAndBroadcastHoversEveryObject)
{
    const POINT hoverOnly = CentreOf(30, 4);
    const POINT inert = CentreOf(30, 6);
    Mouse(WM_MOUSEMOVE, inert);
    // Without an id or a hover colour the text is no target, although the pointer is over it.
    EXPECT_EQ(Objects(30).GetHoverObject(), nullptr);
    Mouse(WM_MOUSEMOVE, hoverOnly);
    EXPECT_EQ(Objects(30).GetHoverObject(), &Object(30, 4));
    const RECT area = dynamic_cast<CBkRichtextObj&>(Object(30, 4)).GetBoundingRect();
    EXPECT_TRUE(PaintedSomewhere(area, 0xFF0000));
    // The text with a hover colour changes its look but has no id to report, so the host hears
    // nothing.
    EXPECT_EQ(ObjectEvents(), Events{});

    Mouse(WM_MOUSEMOVE, CentreOf(31, 0));
    // Three objects, because the offset between the two texts takes the broadcast state as well.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Object(31, i).GetState() & kBkRichStateHover, kBkRichStateHover) << i;
    Mouse(WM_MOUSEMOVE, POINT{5, 190});  // off both elements
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Object(31, i).GetState() & kBkRichStateHover, 0u) << i;
}

TEST_F(RichTextInHost, LinksTakeTheHoverColourAndCursorAndReportClicksToTheParent)
{
    auto& rich = dynamic_cast<CBkRichText&>(*host.FindElementByCmdId(40));
    ASSERT_EQ(rich.GetLinks().size(), 1u);
    const RECT link = rich.GetLinks()[0].rect;
    const POINT on = {(link.left + link.right) / 2, (link.top + link.bottom) / 2};
    // Left of the link on the same row, so only the horizontal position decides.
    const POINT off = {link.left - 15, on.y};
    EXPECT_TRUE(PaintedSomewhere(link, 0x0000FF));

    Mouse(WM_MOUSEMOVE, on);
    // The hover link is an index into the link list, with -1 for none; it is not the id 77.
    EXPECT_EQ(rich.GetHoverLink(), 0);
    // Called directly, as a posted move does not make the system send WM_SETCURSOR.
    rich.SetCursor();
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
    EXPECT_TRUE(PaintedSomewhere(link, 0xFF0000));
    Mouse(WM_MOUSEMOVE, off);
    EXPECT_EQ(rich.GetHoverLink(), -1);
    rich.SetCursor();
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));

    // Counts the parent's records anew on each call; code 1 is the click.
    const auto clicks = [&] {
        return std::count_if(parent.Records().begin(), parent.Records().end(),
                             [](const BkTestHostWindow::Record& r) { return r.code == 1; });
    };
    // Drops what the hover checks above may have left with the parent.
    parent.Records().clear();
    Mouse(WM_MOUSEMOVE, on);
    Mouse(WM_LBUTTONDOWN, on, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, off, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, off);
    // A press on the link that is released beside it is no click.
    EXPECT_EQ(clicks(), 0);

    Mouse(WM_MOUSEMOVE, on);
    Mouse(WM_LBUTTONDOWN, on, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, on);
    ASSERT_EQ(clicks(), 1);
    // The search cannot come up empty, since the assertion above found exactly one such record.
    const auto& record = *std::find_if(parent.Records().begin(), parent.Records().end(),
                                       [](const BkTestHostWindow::Record& r) { return r.code == 1; });
    EXPECT_EQ(record.hwndFrom, window);
    // The parent gets the id of the link, not that of the element, which is 40.
    EXPECT_EQ(record.id, 77);
}

}  // namespace
}  // namespace BkWin
