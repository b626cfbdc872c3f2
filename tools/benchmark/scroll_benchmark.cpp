/*
 * Builds a host with a scroll window over a long list of rows, times wheel notches against full
 * repaints and prints the result. MeasureScrollNotch leaves the timing to MeasureNotches and
 * supplies the callback that picks the wheel's direction. ScrollFigures carries the medians and
 * rectangles on to the two printing functions, which need no window.
 */
#include "tools/benchmark/scroll_benchmark.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "tools/benchmark/side_panel_scene.h"
#include "ui/elements/composite/bkcomposite.h"

namespace Bench {
namespace {

constexpr int kViewHeight = 400;
constexpr int kRowHeight = 25;
// 10 * 400 / 25 = 160 rows, stacked to 4000 pixels. The row height must divide the product evenly,
// or the content falls short of ten view heights.
constexpr int kRows = 10 * kViewHeight / kRowHeight;
// The target the notch must stay within, as a share of a full repaint.
constexpr double kTarget = 0.25;

// Rows like list items (a text and a block) in a content exactly as wide as
// the view beside the vertical bar, so that only that bar shows.
std::string ScrollWindowXml()
{
    std::string xml = R"(<scrollwnd id="100" pos="20,20,280,420" crbg="FFFFFF"><dlg pos="0,0,249,)" +
                      std::to_string(kRows * kRowHeight) + R"(" crbg="FFFFFF">)";
    for (int i = 0; i < kRows; ++i) {
        const std::string top = std::to_string(i * kRowHeight);
        const std::string bottom = std::to_string(i * kRowHeight + kRowHeight);
        // Row 1 has its text from 25 to 50 and its block from 29 to 46, four pixels in at top and
        // bottom.
        xml += "<text pos=\"8," + top + ",-60," + bottom + "\" class=\"text_item\">row " + std::to_string(i) +
               "</text><dlg pos=\"-50," + std::to_string(i * kRowHeight + 4) + ",-8," +
               std::to_string(i * kRowHeight + kRowHeight - 4) + "\" crbg=\"DAE4ED\"/>";
    }
    return xml + "</dlg></scrollwnd>";
}

}  // namespace

bool MeasureScrollNotch(int runs, ScrollFigures& out)
{
    RecordingWindow window;
    if (!window.Open(SidePanelLayout(ScrollWindowXml())))
        return false;
    HWND hwnd = window.GetHwnd();
    auto* scroll = dynamic_cast<BkWin::CBkScrollWindow*>(window.FindElementByCmdId(100));
    // The callback below dereferences the bar on every notch, so a scroll window without one ends
    // the measurement here.
    if (!scroll || !scroll->GetVerticalBar())
        return false;
    // Down to the end, then back up, so that every notch moves the content.
    bool down = true;
    out.notches = MeasureNotches(window, runs, [&] {
        const int pos = scroll->GetScrollPos().y;
        // The direction holds between the ends and flips at them: at the maximum this notch
        // already goes up, at 0 down.
        if (pos >= scroll->GetVerticalBar()->GetMaximum())
            down = false;
        else if (pos <= 0)
            down = true;
        TurnWheel(hwnd, down);
    });
    out.window = scroll->GetRect();
    // Set only after the timing has run, since PrintScrollTarget computes a ratio only when it is
    // true.
    out.measured = true;
    window.DestroyWindow();
    return true;
}

void PrintScrollDetails(const ScrollFigures& figures)
{
    const NotchFigures& notches = figures.notches;
    const RECT& rect = figures.window;
    const RECT& area = notches.area;
    std::printf("\nscroll window over content 10x its height   framework\n");
    std::printf("  %-26s %10.2f\n", "full-window repaint", notches.full);
    std::printf("  %-26s %10.2f\n", "one wheel notch", notches.notch);
    std::printf("  %-26s %10.2f\n", "  of which the wheel", notches.dispatch);
    // A 260 x 400 scroll window covers 104,000 of 493,000 pixels, printed as 21%.
    std::printf("  repainted by the notches: (%ld,%ld,%ld,%ld); the scroll window: (%ld,%ld,%ld,%ld), %.0f%% of the window\n",
                area.left, area.top, area.right, area.bottom, rect.left, rect.top, rect.right, rect.bottom,
                100.0 * (rect.right - rect.left) * (rect.bottom - rect.top) / (850.0 * 580.0));
}

void PrintScrollTarget(const FigureSheet& sheet, const ScrollFigures& figures)
{
    sheet.Heading("scrolling (one wheel notch over a scroll window whose content is 10x its height)");
    Figure figure{"scroll window notch / full repaint", 0.0, "ratio", "<= 0.25"};
    // A notch of 2 ms against a full repaint of 10 ms gives 0.20, within the target. A zero
    // median, as from zero runs, skips the division.
    if (figures.measured && figures.notches.full > 0) {
        figure.value = figures.notches.notch / figures.notches.full;
        figure.outcome = AtMost(figure.value, kTarget);
        char note[80];
        std::snprintf(note, sizeof(note), "notch %.2f ms, full %.2f ms", figures.notches.notch, figures.notches.full);
        figure.note = note;
    }
    sheet.Print(figure);
}

}  // namespace Bench
