// Rich text and rich text objects: where runs, links and pieces land (read
// back from the link list and the pieces, measured against GDI), the pixels of
// aligned runs, markup that is broken or huge, and hover and click inside a
// real host window.
#include <windows.h>

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/bkstrconv.h"
#include "tests/support/elementtree.h"
#include "tests/support/rlebitmap.h"
#include "tests/support/testhost.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/elements/richtext/bkrichtext.h"
#include "ui/elements/richtext/bkrichtext2.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkxmlparse.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdiplus.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {
namespace {

// The expected places below are worked out from these values: rt_t puts 3 pixels after each run
// and 20 between lines, and rt_margin keeps 10 pixels free at both sides. The colours of rt_link
// and rt_obj are the ones the pixel searches look for, so a change here has to be carried into the
// tests.
const char* const kStyles = R"(
  <class name="rt_t" spacing="3" linespacing="20"/>
  <class name="rt_center" spacing="0" linespacing="20" textmode="21"/>
  <class name="rt_link" crtext="0000FF" crhover="FF0000"/>
  <class name="rt_obj" crtext="008000" crhover="FF0000" linespacing="20"/>
  <class name="rt_plain" linespacing="20"/>
  <class name="rt_margin" x-margin="10" spacing="0" linespacing="20"/>
  <class name="rt_gdiplus" gdiplus="1" linespacing="20"/>
  <class name="rt_gdiplus1" gdiplus="1" font="0100" linespacing="20"/>
  <class name="rt_gdiplus2" gdiplus="1" font="0200" linespacing="20"/>
)";

// Width of a text in a font code of the pool, as GDI measures it.
int Width(const std::wstring& text, WORD code = 0)
{
    // The screen's device context serves for measuring only. The old font goes back in before the
    // context is released. The result is the bare text width; callers add the style's spacing
    // themselves.
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, BkFontPool::Instance().GetFont(code, false));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size.cx;
}

// Show loads a body into the one layout and paints it, and the accessors then read links and
// pieces back from the elements. Tests call Show before they read, and look elements up again
// after each further Show.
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
        // A failed assertion leaves Show but not the test that called it, so the checks after the
        // call still run.
        ASSERT_TRUE(m_layout.LoadAndLayout(BkTestDlg(body), 320, 240, &m_creator));
        m_surface.Render(m_layout.Root());
    }
    // T may be a base class of the element: a richtextex is also found as CBkRichText, which lets
    // tests treat both tags alike.
    template <class T>
    T& Get(int id)
    {
        T* element = dynamic_cast<T*>(m_layout.Find(id));
        EXPECT_NE(element, nullptr) << id;
        return *element;
    }
    // The link rectangle of a richtext or richtextex, whole pixels (left, top).
    POINT LinkAt(int id, size_t index = 0)
    {
        // The derived class has to be asked for first, because a richtextex also passes as a
        // CBkRichText. Its links are kept in floating point in a list of their own and are rounded
        // to the nearest pixel here.
        if (auto* ex = dynamic_cast<CBkRichTextEx*>(m_layout.Find(id))) {
            const auto& links = ex->GetLinksF();
            EXPECT_GT(links.size(), index) << id;
            // A missing link gives a point far outside the surface, so the caller's comparison
            // fails too instead of reading past the list.
            if (index >= links.size())
                return POINT{-1000, -1000};
            return POINT{static_cast<LONG>(std::lround(links[index].rect.X)),
                         static_cast<LONG>(std::lround(links[index].rect.Y))};
        }
        const RECT rect = Link(id, index);
        return POINT{rect.left, rect.top};
    }
    RECT Link(int id, size_t index = 0)
    {
        const auto& links = Get<CBkRichText>(id).GetLinks();
        EXPECT_GT(links.size(), index);
        return index < links.size() ? links[index].rect : RECT{-1, -1, -1, -1};
    }
    // The pieces of text object `index` of a richtext2.
    const std::vector<std::unique_ptr<CBkRichTextSubTextObj>>& Pieces(int id, size_t index)
    {
        const auto& objects = Get<CBkRichText2Wnd>(id).GetObjects();
        // Static, so the reference returned for a missing object or one that is no text stays
        // valid after the call.
        static const std::vector<std::unique_ptr<CBkRichTextSubTextObj>> kNone;
        if (index >= objects.size())
            return kNone;
        // The index counts objects of every kind, offsets and breaks included: in a body of two
        // offsets and a text, the text is object 2.
        auto* text = dynamic_cast<CBkRichtextObj*>(objects[index].get());
        return text ? text->GetPieces() : kNone;
    }
    // The first row from the top with a non-white pixel in the rectangle, -1 for none.
    int FirstInkRow(const RECT& rect)
    {
        // Relies on a white background. Rows are scanned from the top, so the result is the top
        // edge of the highest glyph, not the top of its line.
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (m_surface.Rgb(x, y) != 0xFFFFFF)
                    return y;
        return -1;
    }

    CBkControlCreator m_creator;
    BkTestLayout m_layout;
    BkTestSurface m_surface{320, 240};
};

TEST_F(RichTextLayout, BoldRunsAdvanceThePenByTheirOwnWidthsPlusSpacing)
{
    Show(R"(<richtext id="1" pos="10,10,310,110" class="rt_t"><b>AB</b>CD<a id="7">L</a></richtext>)");
    const RECT link = Link(1);
    // Spacing follows each run, the last one before the link included. If the bold AB were 20 wide
    // and CD 18, the link would start at 10 + 20 + 3 + 18 + 3 = 54.
    EXPECT_EQ(link.left, 10 + Width(L"AB", 0x04) + 3 + Width(L"CD") + 3);
    EXPECT_EQ(link.top, 10);
    EXPECT_NE(Width(L"AB", 0x04), Width(L"AB")) << "bold must measure differently for this test to mean anything";
    EXPECT_EQ(Get<CBkRichText>(1).GetLinks()[0].id, 7);
}

TEST_F(RichTextLayout, RunsBreakAtTheLastFittingCharacterAndLinksMoveWhole)
{
    // A run of about one and a half lines of 100 pixels.
    std::wstring run;
    // A character is added as long as the run so far is at most 150 wide, so the run ends just
    // above 150 whatever font is in use.
    for (const wchar_t* c = L"0123456789abcdefghijklmnopqrstuvwxyz"; *c && Width(run) <= 150; ++c)
        run += *c;
    // Ends as the number of characters in the longest prefix that is at most 100 wide, the width
    // of the element. It is the place where the line is expected to break.
    size_t fit = 0;
    while (fit < run.size() && Width(run.substr(0, fit + 1)) <= 100)
        ++fit;
    ASSERT_LT(fit, run.size());
    ASSERT_GT(Width(run.substr(fit)), 0);
    ASSERT_LE(Width(run.substr(fit)), 100) << "the rest must fit the second line";
    const std::string narrow(run.begin(), run.end());
    Show(R"(<richtext id="1" pos="10,10,110,110" class="rt_t">)" + narrow + R"(<a id="1">L</a></richtext>)"
         R"(<richtext id="2" pos="10,120,110,220" class="rt_t">WW<a id="2">a long link text</a></richtext>)");
    // The rest of the run starts the second line at the left; the link follows it.
    const RECT afterRun = Link(1);
    // Where the pen stands after the second line's text. With a rest 52 wide it is 10 + 52 + 3 =
    // 65; a link 6 wide would end at 71, within 110, and so stay on that line at y 30. Had it not
    // fitted, it would open the third line at x 10, y 50. The font decides which case applies, so
    // both are covered.
    const int restEnd = 10 + Width(run.substr(fit)) + 3;
    if (restEnd + Width(L"L") <= 110) {
        EXPECT_EQ(afterRun.left, restEnd);
        EXPECT_EQ(afterRun.top, 30);
    } else {
        EXPECT_EQ(afterRun.left, 10);
        EXPECT_EQ(afterRun.top, 50);
    }
    // WW plus the link does not fit: the link starts the next line whole.
    ASSERT_GT(Width(L"WW") + 3 + Width(L"a long link text"), 100);
    // The top is one line below the element's own, 120 + 20 = 140. The full text width shows that
    // no part of the link was left on the first line.
    const RECT moved = Link(2);
    EXPECT_EQ(moved.left, 10);
    EXPECT_EQ(moved.top, 140);
    EXPECT_EQ(moved.right - moved.left, Width(L"a long link text"));
}

TEST_F(RichTextLayout, CentredFormatCentresAOneLineText)
{
    Show(R"(<richtext id="1" pos="10,10,210,50" class="rt_center"><a id="1">ABC</a></richtext>)");
    // Half of the free room goes to the left. With a text 30 wide, 210 - 40 = 170 pixels are free
    // and the link starts at 10 + 85 = 95.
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
    // The first element has no group and serves as the reference. All four draw the same H at the
    // same size, so a difference in the first inked row can only come from the lift or from the
    // element's own top.
    const int top = FirstInkRow({0, 0, 60, 60});
    // No ink gives -1, which would make the comparisons below meaningless.
    ASSERT_GT(top, 0);
    EXPECT_EQ(FirstInkRow({60, 0, 120, 60}), top - 2);
    EXPECT_EQ(FirstInkRow({120, 0, 180, 60}), top - 4);
    // A group without align keeps the alignment (top).
    EXPECT_EQ(FirstInkRow({180, 20, 240, 80}), top + 20);
}

TEST_F(RichTextLayout, ElementsNarrowerThanOneCharacterStillEndTheirLayout)
{
    // Three elements are 3 pixels wide and the fourth has no width at all. A line has to take at
    // least one character even if it does not fit, or wrapping would never move forward. The
    // richtextex has no check of its own: it passes when Show returns.
    Show(R"(<richtext id="1" pos="10,10,13,200" class="rt_t">ABC<a id="1">L</a></richtext>)"
         R"(<richtextex id="2" pos="20,10,23,200" class="rt_t">ABC</richtextex>)"
         R"(<richtext2 id="3" pos="30,10,33,200" class="rt_plain"><text>ABC</text></richtext2>)"
         R"(<richtext2 id="4" pos="40,10,40,200" class="rt_plain"><text>AB</text></richtext2>)");
    // One character a line, the link on the fourth line.
    EXPECT_EQ(Link(1).top, 10 + 3 * 20);
    ASSERT_EQ(Pieces(3, 0).size(), 3u);
    // The first and the third character are two lines of 20 apart.
    EXPECT_FLOAT_EQ(Pieces(3, 0)[2]->GetRect().top - Pieces(3, 0)[0]->GetRect().top, 40.0f);
    // The character is wider than the element, yet its rectangle ends at the element's right edge,
    // 30 + 3.
    EXPECT_LE(Pieces(3, 0)[0]->GetRect().right, 33.0f);
    EXPECT_EQ(Pieces(4, 0).size(), 2u);
}

// An image file whose header names a picture larger than anything drawn is
// never decoded (12000 x 12000 would cost 576 MB): the image is left out.
TEST_F(RichTextLayout, ImageFilesOfHugeSizesAreLeftOut)
{
    wchar_t directory[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, directory);
    // The process id keeps test runs that go on at the same time from using each other's files.
    const std::wstring base = std::wstring(directory) + L"viru_rt_" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring small = base + L"_small.bmp", huge = base + L"_huge.bmp";
    // The small image is the control: it shows that a file of this kind is found and drawn, so a
    // blank second element can only be due to the size.
    ASSERT_TRUE(test::WriteFileBytes(small, test::RunLengthBitmap(10, 10, 0x0000FF)));
    ASSERT_TRUE(test::WriteFileBytes(huge, test::RunLengthBitmap(12000, 12000, 0x0000FF)));
    const std::string narrowSmall(small.begin(), small.end()), narrowHuge(huge.begin(), huge.end());
    Show(R"(<richtextex id="1" pos="10,10,110,60" class="rt_t"><img src=")" + narrowSmall + R"("/></richtextex>)"
         R"(<richtextex id="2" pos="10,110,110,160" class="rt_t"><img src=")" + narrowHuge + R"("/></richtextex>)");
    ::DeleteFileW(small.c_str());
    ::DeleteFileW(huge.c_str());
    // The image covers 10 to 20 in both directions, so this pixel lies in its middle.
    EXPECT_EQ(m_surface.Rgb(15, 15), 0x0000FFu) << "the small image";
    EXPECT_TRUE(m_surface.AllRgb(RECT{10, 110, 110, 160}, 0xFFFFFF)) << "the huge image was drawn";
}

TEST_F(RichTextLayout, TextObjectsFillLinesExactlyWrapOffsetsAndAdjust)
{
    // The first element is made exactly as wide as ABCD. A text that ends on the right edge still
    // fits, so it must stay in one piece and only EF goes to the next line.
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
    // The third element has the same top and its text on the first line, so it tells how far down
    // the second one has moved without knowing where a piece sits within its line.
    EXPECT_FLOAT_EQ(Pieces(2, 2)[0]->GetRect().top - Pieces(3, 0)[0]->GetRect().top, 20.0f);

    EXPECT_FLOAT_EQ(Pieces(4, 0)[0]->GetRect().top - Pieces(3, 0)[0]->GetRect().top, 3.0f);
    const int plainInk = FirstInkRow({150, 110, 250, 200});
    ASSERT_GT(plainInk, 0);
    // The fourth element reaches to 350 but the surface ends at 320, so the search stops there.
    EXPECT_EQ(FirstInkRow({250, 110, 320, 200}), plainInk + 3);
}

TEST_F(RichTextLayout, BrokenAndHugeMarkupEndsItsLayout)
{
    // Markup that breaks the rules next to markup that says the same plainly
    // (comments only split the runs alike): each pair draws the same pixels
    // and puts the probe link in the same place.
    const struct {
        const char* what;
        std::string markup;
        std::string same;
    } alike[] = {
        {"unknown tags draw their children unchanged", "<zz><q>unknown</q> tags</zz>", "unknown<!----> tags"},
        {"c, s, o, g without their attribute and img without src change nothing",
         "<c>x</c><s>y</s><o>z</o><g>v</g><img/><b><i><u>deep</u></i></b>", "x<!---->y<!---->z<!---->v<b><i><u>deep</u></i></b>"},
        {"an offset that is no hex number moves nothing", "a<o offset=\"zz\">x</o>", "a<!---->x"},
        {"an image that does not decode is skipped", "a<img src=\"no such file.png\"/>x", "a<!---->x"},
    };
    for (const auto& c : alike) {
        for (const char* tag : {"richtext", "richtextex"}) {
            BkTestSurface brokenSurface(320, 120);
            BkTestSurface plainSurface(320, 120);
            // Show paints on the fixture's surface; the second paint puts the same layout on the
            // surface that is compared. The probe link stands last, so any advance of the pen that
            // the markup causes shows up in its position. With a spacing of 3 after each run, a
            // different number of runs would show as well.
            const auto show = [&](const std::string& markup, BkTestSurface& surface) {
                Show(std::string("<") + tag + R"( id="1" pos="10,10,310,110" class="rt_t">)" + markup +
                     R"(<a id="9">L</a></)" + tag + ">");
                surface.Render(m_layout.Root());
                return LinkAt(1, 0);
            };
            const POINT broken = show(c.markup, brokenSurface);
            const POINT plain = show(c.same, plainSurface);
            EXPECT_EQ(broken.x, plain.x) << tag << ": " << c.what;
            EXPECT_EQ(broken.y, plain.y) << tag << ": " << c.what;
            // Differing pixels are counted and checked once, so a mismatch gives one message
            // rather than thousands.
            int differ = 0;
            for (int y = 10; y < 110; ++y)
                for (int x = 10; x < 310; ++x)
                    differ += brokenSurface.Rgb(x, y) != plainSurface.Rgb(x, y) ? 1 : 0;
            EXPECT_EQ(differ, 0) << tag << ": " << c.what;
        }
    }

    // 1048576 characters without a space, so there is no word boundary to break at.
    const std::string megabyte(1 << 20, 'x');
    std::string breaks;
    for (int i = 0; i < 5000; ++i)
        breaks += "<br/>";
    for (const char* tag : {"richtext", "richtextex"}) {
        const auto show = [&](const std::string& markup) {
            Show(std::string("<") + tag + R"( id="1" pos="10,10,310,110" class="rt_t">)" + markup + "</" + tag + ">");
        };
        // A link without id reports 0.
        show("<a>w</a>");
        auto& element = Get<CBkRichText>(1);
        auto* ex = dynamic_cast<CBkRichTextEx*>(&element);
        // The links are read from the list that belongs to the class. No link at all gives -1,
        // which keeps that case apart from a link whose id is 0.
        const int linkId = ex ? (ex->GetLinksF().empty() ? -1 : ex->GetLinksF()[0].id)
                              : (element.GetLinks().empty() ? -1 : element.GetLinks()[0].id);
        EXPECT_EQ(linkId, 0) << tag;
        // A link wider than the line starts it and stays whole.
        show("<a id=\"1\">" + std::string(5000, 'L') + "</a>");
        EXPECT_EQ(LinkAt(1).x, 10) << tag;
        // Far offsets and many breaks end, the pen where they put it.
        show("<o offset=\"FFFFFFFF\">far</o><o offset=\"7FFFFFFF\"/>after<a id=\"2\">L</a>");
        // Checks only that the pen has left the first line; the exact place after such offsets is
        // not laid down here.
        EXPECT_GT(LinkAt(1).y, 10) << tag;
        show(breaks + "<a id=\"3\">L</a>");
        // Each break moves down one line even when the line is empty: 10 + 5000 * 20 = 100010, far
        // below the element's bottom. Layout does not stop at the bottom edge.
        EXPECT_EQ(LinkAt(1).y, 10 + 5000 * 20) << tag;
        if (std::string(tag) == "richtext") {
            // GDI+ measuring under Wine is slow; the linear wrapping is shared.
            show(megabyte + "<a id=\"4\">L</a>");
            // A loose lower bound that holds for any font: even at one pixel a character a line of
            // 300 takes 300 of them, so the text needs more than 3400 lines.
            EXPECT_GT(LinkAt(1).y, 10 + 1000 * 20) << tag;
        }
    }

    // richtext2: unknown objects are skipped, an unknown class is the
    // default style, an empty text has no pieces, far gaps and a long text end.
    Show(R"(<richtext2 id="1" pos="0,0,300,200" class="rt_plain"><offset length="2147483647"/><offset length="-2147483647"/>)"
         R"(<text bogus="1">x</text><unknown/><text class="nosuchclass"></text><break/><text class="nosuchclass">)" +
         megabyte + R"(</text></richtext2>)");
    const auto& objects = Get<CBkRichText2Wnd>(1).GetObjects();
    // Seven tags are written and the unknown one leaves no object, not even an empty place. The
    // order is two offsets, the text x, the empty text, the break and the long text, so the
    // indices after the unknown tag move down by one.
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_TRUE(objects[4]->IsClass(CBkRichBreakObj::kTagName));
    // Compares addresses: a class that does not exist has to give the default style object itself,
    // not a copy with equal values.
    EXPECT_EQ(&objects[3]->GetObjStyle(), &BkStyle::GetStyle(""));
    EXPECT_EQ(Pieces(1, 2).size(), 1u);
    EXPECT_EQ(Pieces(1, 3).size(), 0u);
    EXPECT_GT(Pieces(1, 5).size(), 1000u);
    // A markup that does not parse leaves nothing to show.
    EXPECT_FALSE(m_layout.Load(BkTestDlg("<richtext id=\"1\">open <b>bold</richtext>"), &m_creator));
}

TEST_F(RichTextLayout, WhitespaceFollowsTheInlineRuleInsideRichTextOnly)
{
    // The cases together give the rule. A run of spaces becomes one space, and a space is dropped
    // at either end, next to a break or after another space, even across tags. A gap between two
    // tags is kept as one space, unless it holds a line break, in which case it vanishes. A line
    // break inside a text counts as a space.
    const struct {
        const char* markup;
        const wchar_t* read;
    } cases[] = {
        {R"(Plain <b>bold</b> text, <a id="5">a link</a> here.)", L"Plain bold text, a link here."},
        {"  lead and \t  trail  ", L"lead and trail"},
        {"<b>a</b> <i>b</i>", L"a b"},
        {"\n  <b>a</b>\n  <i>b</i>\n", L"ab"},
        {"x <b> y</b> <u> z </u>", L"x y z"},
        {"a\n  b", L"a b"},
        {"one <br/> two ", L"one\ntwo"},
        {"a<img src=\"nowhere.png\"/> b", L"a b"},
    };
    for (const auto& c : cases) {
        for (const char* tag : {"richtext", "richtextex"}) {
            Show(std::string("<") + tag + R"( id="1" pos="0,0,300,200" class="rt_t">)" + c.markup + "</" + tag + ">");
            // The accessible name gives the text as a whole, with a newline for each break, which
            // makes it the simplest way to read back what is left of the spaces.
            EXPECT_EQ(Get<CBkWindow>(1).GetAccessibleName(), c.read) << tag << ": " << c.markup;
        }
    }
    // The same rule has to hold across objects: the space that ends one text and the one that
    // starts the next become one, and a text of nothing but a line break and spaces adds nothing.
    Show(R"(<richtext2 id="1" pos="0,0,300,200" class="rt_plain">
           <text>Plain </text><text class="rt_obj">bold</text>
           <text> text, </text><text id="5" notifymsg="1"> a link</text>
           <text>  here. </text><break/>
           <text>  next</text><text>
           </text>
         </richtext2>)");
    EXPECT_EQ(Get<CBkWindow>(1).GetAccessibleName(), L"Plain bold text, a link here.\nnext");

    // Spaces take their room on screen.
    Show(R"(<richtext id="1" pos="10,10,310,110" class="rt_t">Plain <a id="7">x</a></richtext>)");
    // The space is part of the run and so of its measured width; the 3 pixels of spacing come on
    // top.
    EXPECT_EQ(Link(1).left, 10 + Width(L"Plain ") + 3);
    // Other elements keep their text as the parser gives it.
    Show(R"(<text id="2" pos="0,0,100,20">  two   words  </text>)");
    EXPECT_EQ(Get<CBkWindow>(2).GetText(), L"two words");
}

TEST_F(RichTextLayout, LayoutIsKeptUntilTheTextSizeFontsOrScaleChange)
{
    // Sends the position message straight to the element, with the left, top and height that its
    // pos gives. A width of 100 therefore repeats the present rectangle and 90 is a real change of
    // size.
    const auto place = [](CBkWindow& element, int width) {
        WINDOWPOS pos = {};
        pos.x = 10;
        pos.y = 10;
        pos.cx = width;
        pos.cy = 100;
        pos.flags = kBkWindowPosExact;
        SendElementMessage(&element, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    };
    for (const char* tag : {"richtext", "richtextex"}) {
        const std::string element = std::string("<") + tag +
                                    R"( id="1" pos="10,10,110,110" class="rt_t" linkclass="rt_link">Some )"
                                    R"(<c color="FF0000">red</c> text and a <a id="2">link</a></)" + tag + ">";
        Show(element);
        BkTestSurface first(320, 240);
        first.Render(m_layout.Root());
        auto& rich = Get<CBkRichText>(1);
        // Two paints have happened by now, one in Show and one above, and only the first laid the
        // text out.
        EXPECT_EQ(rich.GetLayoutCount(), 1u) << tag;

        // Paints, hovering the link and placing it where it is keep the
        // layout, and what it draws.
        const POINT link = LinkAt(1);
        // A few pixels in from the link's corner, so that the pointer is surely on it. The hover
        // value is the link's index in the list, 0, and not its id, which is 2.
        SendElementMessage(&rich, WM_MOUSEMOVE, 0, MAKELPARAM(link.x + 2, link.y + 4));
        EXPECT_EQ(rich.GetHoverLink(), 0) << tag;
        for (int i = 0; i < 3; ++i)
            m_surface.Render(m_layout.Root());
        // The pointer has to leave before the next picture is taken: a hovered link has another
        // colour and the comparison of the two surfaces would fail.
        SendElementMessage(&rich, WM_MOUSELEAVE);
        place(rich, 100);
        BkTestSurface again(320, 240);
        again.Render(m_layout.Root());
        EXPECT_EQ(rich.GetLayoutCount(), 1u) << tag;
        // GDI+ text is blended: colours within a few steps.
        const auto closeTo = [&](DWORD rgb) {
            int count = 0;
            for (int y = 10; y < 110; ++y)
                for (int x = 10; x < 110; ++x) {
                    const DWORD p = again.Rgb(x, y);
                    bool close = true;
                    for (int shift : {0, 8, 16})
                        close = close && std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) <= 8;
                    count += close ? 1 : 0;
                }
            return count;
        };
        // Red comes from the c tag and blue from the link style. Finding both shows that a kept
        // layout still paints each run in its own colour.
        EXPECT_GT(closeTo(0xFF0000), 0) << tag;
        EXPECT_GT(closeTo(0x0000FF), 0) << tag;
        for (int y = 10; y < 110; ++y)
            for (int x = 10; x < 110; ++x)
                ASSERT_EQ(again.Rgb(x, y), first.Rgb(x, y)) << tag << " at " << x << "," << y;

        // A new size, font, scale or text lays it out again.
        const auto laysOutAgain = [&](const char* change) {
            const size_t before = rich.GetLayoutCount();
            m_surface.Render(m_layout.Root());
            EXPECT_EQ(rich.GetLayoutCount(), before + 1) << tag << ": " << change;
        };
        place(rich, 90);
        laysOutAgain("size");
        rich.SetAttribute("defaultfont", "0004", false);
        laysOutAgain("font");
        // Flips the flag, whatever it was, so that the scale setting surely differs from the one
        // the layout was made with.
        rich.SetDpiAware(rich.IsDpiAware() ? 0 : 1);
        laysOutAgain("scale");
        // Loads new content into the same element, which keeps its layout count. The element is
        // then placed at the width it had before, so that the text is what differs at the next
        // paint.
        TiXmlDocument other;
        ASSERT_TRUE(BkXmlParse(other, (std::string("<") + tag + R"( pos="10,10,110,110">other</)" + tag + ">").c_str()));
        rich.Load(other.RootElement());
        place(rich, 90);
        laysOutAgain("text");
        EXPECT_EQ(rich.GetAccessibleName(), L"other");
    }
}

TEST_F(RichTextLayout, OffsetsOverflowingAMarginedLineContinueOnTheNextLine)
{
    // The offset ends 5 pixels past right - x-margin (190): 5 into the next line.
    const int offset = 190 - (10 + Width(L"Start")) + 5;
    char hex[16];
    // The offset attribute is read as hexadecimal, so 155 has to be written as 9B.
    std::snprintf(hex, sizeof(hex), "%X", offset);
    for (const char* tag : {"richtext", "richtextex"}) {
        Show(std::string("<") + tag + R"( id="1" pos="0,0,200,100" class="rt_margin">Start<o offset=")" + hex +
             R"("/><a id="2">END</a></)" + tag + ">");
        const POINT end = LinkAt(1);
        EXPECT_EQ(end.y, 20) << tag;
        // A range around the expected 15, because the offset is computed from the GDI width while
        // richtextex measures with GDI+, whose width for the same word can differ a little.
        EXPECT_GE(end.x, 10) << tag;
        EXPECT_LE(end.x, 20) << tag;
    }
}

TEST_F(RichTextLayout, SurrogatePairsStayWholeWhenLinesBreak)
{
    // Two emoji (U+1F600) in an element narrower than one of them: two lines.
    const std::string emoji = "\xF0\x9F\x98\x80";
    Show(R"(<richtext id="1" pos="10,10,13,200" class="rt_t">)" + emoji + emoji + R"(<a id="1">L</a></richtext>)"
         R"(<richtextex id="2" pos="20,10,23,200" class="rt_t">)" + emoji + emoji + R"(<a id="1">L</a></richtextex>)"
         R"(<richtext2 id="3" pos="30,10,33,200" class="rt_plain"><text>)" + emoji + emoji + R"(</text></richtext2>)"
         R"(<richtext2 id="4" pos="40,10,40,200" class="rt_plain"><text>)" + emoji + emoji + R"(</text></richtext2>)");
    // Two emoji take two lines and the link the third, at 50. Were the pairs split, each unit
    // would take a line and the link would land at 90.
    EXPECT_EQ(LinkAt(1).y, 10 + 2 * 20);
    EXPECT_EQ(LinkAt(2).y, 10 + 2 * 20);
    for (const int id : {3, 4}) {
        // Two pieces rather than four, also in the element without any width.
        ASSERT_EQ(Pieces(id, 0).size(), 2u) << id;
        for (const auto& piece : Pieces(id, 0))
            EXPECT_EQ(piece->GetText(), L"\U0001F600") << id;
    }
    // A pair that does not fit after "AB" moves to the next line whole.
    const std::string right = std::to_string(50 + Width(L"AB") + 1);
    Show(R"(<richtext2 id="5" pos="50,10,)" + right + R"(,200" class="rt_plain"><text>AB)" + emoji + R"(</text></richtext2>)");
    for (const auto& piece : Pieces(5, 0)) {
        const std::wstring& text = piece->GetText();
        ASSERT_FALSE(text.empty());
        // High surrogates run from D800 to DBFF and low ones from DC00 to DFFF. A piece that ends
        // in the first or starts with the second has cut a pair in two.
        EXPECT_FALSE(text.back() >= 0xD800 && text.back() < 0xDC00) << "a piece ends in a high surrogate";
        EXPECT_FALSE(text.front() >= 0xDC00 && text.front() < 0xE000) << "a piece starts with a low surrogate";
    }
}

TEST_F(RichTextLayout, GdiTextWhosePenRoundsToTheRightEdgeStartsTheNextLine)
{
    // A GDI+ run of a fractional width, then a gap up to less than a pixel
    // before the edge: the GDI run after it rounds the pen onto the edge.
    // GDI+ widths of some sizes are whole pixels: take a size that is not.
    std::string gdiPlusClass;
    float width = 0;
    for (const char* name : {"rt_gdiplus1", "rt_gdiplus2", "rt_gdiplus"}) {
        Show(std::string(R"(<richtext2 id="1" pos="0,0,100,100" class="rt_plain"><text class=")") + name +
             R"(">A</text></richtext2>)");
        ASSERT_EQ(Pieces(1, 0).size(), 1u);
        width = Pieces(1, 0)[0]->GetRect().Width();
        // Only a width with a fraction can leave the pen between two pixels. The first style that
        // has one is taken; if none does, the assertion below stops the test.
        if (width != std::floor(width)) {
            gdiPlusClass = name;
            break;
        }
    }
    ASSERT_FALSE(gdiPlusClass.empty()) << "no GDI+ run of a fractional width here";
    // Rounded down, so the pen stops short of the edge. With a width of 10.6 the gap is 89 and the
    // pen stands at 99.6, which rounds to 100, the right edge.
    const int gap = static_cast<int>(std::floor(100.0f - width));
    Show(R"(<richtext2 id="1" pos="0,0,100,100" class="rt_plain"><text class=")" + gdiPlusClass +
         R"(">A</text><offset length=")" + std::to_string(gap) + R"("/><text>B</text></richtext2>)");
    ASSERT_EQ(Pieces(1, 2).size(), 1u);
    const BkRectF& first = Pieces(1, 0)[0]->GetRect();
    const BkRectF& after = Pieces(1, 2)[0]->GetRect();
    // B has to open the second line at the left edge, and below the first piece. Wrapping the pen
    // without moving down would give the right x but paint over A.
    EXPECT_FLOAT_EQ(after.left, 0.0f);
    EXPECT_GE(after.top, first.bottom) << "drawn over the start of the first line";
}

TEST_F(RichTextLayout, AdjustposMarksTheYaHeiCorrectionDoneAcrossRepositions)
{
    BkFontPool& fonts = BkFontPool::Instance();
    // The font pool is shared by the whole program, so face and height are kept and put back at
    // the end; the other tests measure with the base font.
    const std::wstring face = fonts.GetBaseFace();
    const int height = fonts.GetBaseHeight();
    fonts.SetBaseFont(L"\u5fae\u8f6f\u96c5\u9ed1", height);
    ASSERT_TRUE(fonts.IsYaHei());
    Show(R"(<richtext id="1" pos="10,40,110,80" class="rt_t">A</richtext>)"
         R"(<richtext id="2" pos="120,40,220,80" class="rt_t" adjustpos="1">A</richtext>)");
    // Loading positions every element; the corrected one moves at its paint.
    const int correctedTop = Get<CBkRichText>(1).GetRect().top;
    EXPECT_LT(correctedTop, 40);
    EXPECT_EQ(Get<CBkRichText>(2).GetRect().top, 40);
    // Places and paints everything a second time. The first element must end where it was before:
    // neither corrected twice nor back at 40.
    m_layout.Layout(320, 240);
    m_surface.Render(m_layout.Root());
    EXPECT_EQ(Get<CBkRichText>(1).GetRect().top, correctedTop);
    EXPECT_EQ(Get<CBkRichText>(2).GetRect().top, 40);
    fonts.SetBaseFont(face, height);
}

TEST_F(RichTextLayout, ImageNamesAreTriedAsUtf8ThenInTheAnsiCodePage)
{
    // An 8 x 8 red image under names that differ in the two code pages.
    wchar_t directory[MAX_PATH] = {};
    ASSERT_GT(::GetTempPathW(MAX_PATH, directory), 0u);
    const std::wstring chinese = std::wstring(directory) + L"rt_\u56fe.bmp";
    const std::wstring latin = std::wstring(directory) + L"rt_\u00e9.bmp";
    for (const std::wstring& path : {chinese, latin}) {
        Gdiplus::Bitmap image(8, 8, PixelFormat24bppRGB);
        // The Graphics object is a temporary and is gone at the end of the statement, before the
        // image is saved.
        Gdiplus::Graphics(&image).Clear(Gdiplus::Color(255, 255, 0, 0));
        const CLSID bmpEncoder = {0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
        ASSERT_EQ(image.Save(path.c_str(), &bmpEncoder, nullptr), Gdiplus::Ok);
    }
    // The name as the system's own code page writes it. Put into the markup as it is, it forms the
    // case that is not valid UTF-8.
    char ansi[MAX_PATH] = {};
    ::WideCharToMultiByte(CP_ACP, 0, latin.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr);
    const struct {
        std::string src;
        const char* what;
    } cases[] = {
        {BkWideToUtf8(chinese), "UTF-8"},
        {ansi, "ANSI"},
    };
    const int plain = 10;
    for (const auto& c : cases) {
        // If both encodings give the same bytes the case would only repeat the first one, so it is
        // left out.
        if (std::string(c.what) == "ANSI" && c.src == BkWideToUtf8(latin))
            continue;  // the ANSI code page is UTF-8: nothing to fall back to
        Show(R"(<richtextex id="1" pos="10,10,310,110" class="rt_t"><a id="1">L</a></richtextex>)"
             R"(<richtextex id="2" pos="10,110,310,210" class="rt_t"><img src=")" + c.src +
             R"("/><a id="1">L</a></richtextex>)");
        EXPECT_EQ(LinkAt(1).x, plain);
        // The link moves by the image's 8 pixels alone; no spacing is added after an image.
        EXPECT_EQ(LinkAt(2).x, plain + 8) << c.what;
        // The image covers 10 to 18 across and 110 to 118 down, so this pixel is inside it.
        EXPECT_EQ(m_surface.Rgb(13, 113), 0xFF0000u) << c.what;
    }
    ::DeleteFileW(chinese.c_str());
    ::DeleteFileW(latin.c_str());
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

// Runs the document above in a real window: Mouse sends the input, host.events collects the
// records sent to the host, and Object and CentreOf find the targets. Element ids are 30 and up
// and object ids stay below 10, which is what ObjectEvents uses to tell the two apart.
class RichTextInHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        BkGdiPlusStartup();
        // The styles have to be there before the layout that names them is loaded, and the layout
        // before the window is created.
        BkTestAddStyles(kStyles);
        ASSERT_TRUE(host.LoadLayout(kHostDocument));
        window = host.Create(parent.Get());
        ASSERT_NE(window, nullptr);
        ShowForPostedInput(window);
        // Drops what was recorded while the window was created and shown, so a test starts with an
        // empty list.
        host.events.clear();
    }
    void TearDown() override
    {
        CloseTestWindow(window);
    }
    void Mouse(UINT message, POINT at, WPARAM keys = 0) { PostMouse(window, message, at.x, at.y, keys); }
    CBkRichText2Wnd& Objects(int id) { return *dynamic_cast<CBkRichText2Wnd*>(host.FindElementByCmdId(id)); }
    IBkRichtextObj& Object(int element, size_t index) { return *Objects(element).GetObjects()[index]; }
    // The centre of an object's first piece, in client pixels.
    POINT CentreOf(int element, size_t index)
    {
        // The cast to a reference throws if the object at the index is no text, so a wrong index
        // shows up at once.
        auto& text = dynamic_cast<CBkRichtextObj&>(Object(element, index));
        EXPECT_FALSE(text.GetPieces().empty());
        const BkRectF& rect = text.GetPieces()[0]->GetRect();
        return POINT{static_cast<LONG>((rect.left + rect.right) / 2), static_cast<LONG>((rect.top + rect.bottom) / 2)};
    }
    // The host's records about objects (ids below 10), without the elements' own.
    std::vector<HostEvent> ObjectEvents()
    {
        std::vector<HostEvent> out;
        for (const HostEvent& event : host.events)
            if (event.id > 0 && event.id < 10)
                out.push_back(event);
        return out;
    }
    bool PaintedSomewhere(const RECT& rect, DWORD rgb)
    {
        // The repaint may come some time after the input, so the picture is checked again and
        // again until the colour appears or the time runs out. Only an exact match counts, which
        // suits text that has some pixels in its full colour.
        return PumpUntil([&] {
            ::UpdateWindow(window);
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    if (OffscreenRgb(host, x, y) == rgb)
                        return true;
            return false;
        }, 2000);
    }

    // Declared before the host and so destroyed after it: the parent outlasts the host created
    // inside it.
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
    // The records are code, id and an empty text. Code 3 is sent for every move over the object,
    // not just for entering it, so two moves give two records.
    EXPECT_EQ(ObjectEvents(), (Events{{3, 5, ""}, {3, 5, ""}}));
    EXPECT_EQ(Object(30, 0).GetState() & kBkRichStateHover, kBkRichStateHover);
    host.events.clear();
    Mouse(WM_MOUSEMOVE, second);
    // The leave of the old object, code 4, comes before the hover of the new one.
    EXPECT_EQ(ObjectEvents(), (Events{{4, 5, ""}, {3, 6, ""}}));
    EXPECT_EQ(Object(30, 0).GetState() & kBkRichStateHover, 0u);
    host.events.clear();

    Mouse(WM_MOUSEMOVE, first);
    Mouse(WM_LBUTTONDOWN, first, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, first);
    // Pressing the button adds no record; the click, code 1, is sent on release and only if it is
    // over the object that was pressed.
    EXPECT_EQ(ObjectEvents(), (Events{{4, 6, ""}, {3, 5, ""}, {1, 5, ""}}));
    host.events.clear();

    // Pressed on the first, released over the second or off every object:
    // nothing is sent, and the release lets go of the first.
    for (const POINT away : {second, POINT{300, 20}}) {
        Mouse(WM_MOUSEMOVE, first);
        Mouse(WM_LBUTTONDOWN, first, MK_LBUTTON);
        EXPECT_EQ(Object(30, 0).GetState() & kBkRichStatePushed, kBkRichStatePushed);
        // Moving away sends leave and hover records of its own. They are cleared next, so that the
        // check sees just what the release sends.
        Mouse(WM_MOUSEMOVE, away, MK_LBUTTON);
        host.events.clear();
        Mouse(WM_LBUTTONUP, away);
        EXPECT_EQ(ObjectEvents(), Events{});
        EXPECT_EQ(Object(30, 0).GetState() & kBkRichStatePushed, 0u);
        EXPECT_EQ(Objects(30).GetPressedObject(), nullptr);
    }
}

TEST_F(RichTextInHost, HoverStylesMakeTargetsWithoutIdsAndBroadcastHoversEveryObject)
{
    // Offsets count as objects, so the texts of element 30 are at 0, 2, 4 and 6.
    const POINT hoverOnly = CentreOf(30, 4);
    const POINT inert = CentreOf(30, 6);
    Mouse(WM_MOUSEMOVE, inert);
    // A text with neither an id nor a hover colour is no target, so the pointer over it leaves the
    // hover object null.
    EXPECT_EQ(Objects(30).GetHoverObject(), nullptr);
    Mouse(WM_MOUSEMOVE, hoverOnly);
    EXPECT_EQ(Objects(30).GetHoverObject(), &Object(30, 4));
    const RECT area = dynamic_cast<CBkRichtextObj&>(Object(30, 4)).GetBoundingRect();
    EXPECT_TRUE(PaintedSomewhere(area, 0xFF0000));
    // The object reacts on screen but has no id and no notifymsg, so the host hears nothing of it.
    EXPECT_EQ(ObjectEvents(), Events{});

    Mouse(WM_MOUSEMOVE, CentreOf(31, 0));
    // The pointer is over the first text only, yet all three objects take the state, the offset in
    // the middle included.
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
    // On the same line as the link but 15 pixels to the left of it, so the hover has to be decided
    // by the link's rectangle and not by the line.
    const POINT off = {link.left - 15, on.y};
    EXPECT_TRUE(PaintedSomewhere(link, 0x0000FF));

    Mouse(WM_MOUSEMOVE, on);
    // An index into the link list; -1 stands for no link.
    EXPECT_EQ(rich.GetHoverLink(), 0);
    // Called directly, so the cursor follows from the element's hover state and does not depend on
    // where the real pointer is.
    rich.SetCursor();
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
    EXPECT_TRUE(PaintedSomewhere(link, 0xFF0000));
    Mouse(WM_MOUSEMOVE, off);
    EXPECT_EQ(rich.GetHoverLink(), -1);
    rich.SetCursor();
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));

    const auto clicks = [&] {
        // Counts link clicks among all the records the parent has received.
        return std::count_if(parent.Records().begin(), parent.Records().end(),
                             [](const BkTestHostWindow::Record& r) { return r.code == 1; });
    };
    parent.Records().clear();
    Mouse(WM_MOUSEMOVE, on);
    Mouse(WM_LBUTTONDOWN, on, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, off, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, off);
    // Pressed on the link and released beside it: no click.
    EXPECT_EQ(clicks(), 0);

    Mouse(WM_MOUSEMOVE, on);
    Mouse(WM_LBUTTONDOWN, on, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, on);
    ASSERT_EQ(clicks(), 1);
    const auto& record = *std::find_if(parent.Records().begin(), parent.Records().end(),
                                       [](const BkTestHostWindow::Record& r) { return r.code == 1; });
    EXPECT_EQ(record.hwndFrom, window);
    // The id of the link, not that of the element, which is 40.
    EXPECT_EQ(record.id, 77);
}

// The WM_NOTIFY records with code 1 that reach a window, kept by a window
// procedure put in front of the window's own.
struct NotifySpy {
    struct Click {
        HWND from;
        int id;
        std::string tag;
    };
    // A window procedure is a plain function without an object, so what it needs is kept in static
    // variables inside functions. There is one set of them, so only one window can be watched at a
    // time.
    static std::vector<Click>& Clicks()
    {
        static std::vector<Click> clicks;
        return clicks;
    }
    static WNDPROC& Original()
    {
        static WNDPROC original = nullptr;
        return original;
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NOTIFY) {
            // Just the header is read before the code and the sender's id are checked, as other
            // notifications may carry a different record behind it.
            const auto* record = reinterpret_cast<const BKNMRICHTEXTLINK*>(lParam);
            // Link records carry the host's control id; the host's own
            // command records about the element carry -1.
            if (record->hdr.code == 1 && record->hdr.idFrom != kBkHostNotifyId)
                Clicks().push_back({record->hdr.hwndFrom, record->uItemID, record->szItemClass});
        }
        // Every message goes on to the window's own procedure, the counted ones too, so the host
        // behaves as it would without the spy.
        return ::CallWindowProcW(Original(), window, message, wParam, lParam);
    }
    // Empties the list left by an earlier use, then swaps the procedure and keeps the old one for
    // Proc to call. The swap lasts as long as the window, as nothing puts the old procedure back.
    explicit NotifySpy(HWND window)
    {
        Clicks().clear();
        Original() = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotifySpy::Proc)));
    }
};

TEST(RichTextTopLevel, LinkClicksOfAHostWithoutParentReachTheHostItself)
{
    BkGdiPlusStartup();
    BkTestAddStyles(kStyles);
    CTestHost host;
    ASSERT_TRUE(host.LoadLayout(R"(<layer width="320" height="100"><body>
      <richtext id="40" pos="10,10,310,40" class="rt_t">go <a id="77">there</a></richtext>
      <richtextex id="41" pos="10,50,310,80" class="rt_t">go <a id="78">there</a></richtextex>
    </body></layer>)"));
    HWND window = host.Create(nullptr);
    ASSERT_NE(window, nullptr);
    // Makes sure that there really is no parent that could take the records instead.
    ASSERT_EQ(::GetParent(window), nullptr);
    ShowForPostedInput(window);
    NotifySpy spy(window);
    const auto& plain = dynamic_cast<CBkRichText&>(*host.FindElementByCmdId(40)).GetLinks();
    const auto& ex = dynamic_cast<CBkRichTextEx&>(*host.FindElementByCmdId(41)).GetLinksF();
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(ex.size(), 1u);
    // The centres of both links are worked out and copied before the first click, so nothing that
    // happens during the clicks can move them.
    const POINT points[] = {
        {(plain[0].rect.left + plain[0].rect.right) / 2, (plain[0].rect.top + plain[0].rect.bottom) / 2},
        {static_cast<LONG>(ex[0].rect.X + ex[0].rect.Width / 2), static_cast<LONG>(ex[0].rect.Y + ex[0].rect.Height / 2)},
    };
    for (const POINT& at : points) {
        PostMouse(window, WM_MOUSEMOVE, at.x, at.y);
        PostMouse(window, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
        PostMouse(window, WM_LBUTTONUP, at.x, at.y);
    }
    const auto& clicks = NotifySpy::Clicks();
    // One record for each link: a click must neither get lost for want of a parent nor arrive
    // twice.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].from, window);
    EXPECT_EQ(clicks[0].id, 77);
    // The record names the tag of the element, which tells the two kinds of rich text apart.
    EXPECT_EQ(clicks[0].tag, "richtext");
    EXPECT_EQ(clicks[1].id, 78);
    EXPECT_EQ(clicks[1].tag, "richtextex");
    CloseTestWindow(window);
}

}  // namespace
}  // namespace BkWin
