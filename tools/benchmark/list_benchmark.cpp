/*
 * Opens a window per list size, times building, changing, scrolling and painting the list, and
 * prints the results as details or as targets. MeasureLists is the entry point: MeasureList fills
 * one ListFigures per size, and if both succeed, InterleaveNotches replaces their notch medians
 * with ones taken in turns. Both windows stay open until then, because the second step needs the
 * lists still filled. The print functions work from the stored figures alone and check `measured`
 * first, so a size that failed can still be printed.
 */
#include "tools/benchmark/list_benchmark.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "tools/benchmark/object_counts.h"
#include "tools/benchmark/stopwatch.h"
#include "base/bkhandle.h"
#include "ui/elements/list/bklist.h"
#include "ui/resources/bkbitmap.h"

namespace Bench {
namespace {

// FillItem looks up the text by id 1, and the height of 22 is the value the height-change
// measurement restores, so these must change together.
const char* const kItem =
    R"(<listitem height="22" crbg="FFFFFF"><text id="1" pos="8,0,-60,-0" class="text_item"/>)"
    R"(<dlg id="2" pos="-50,4,-8,-4" crbg="DAE4ED"/></listitem>)";

// Adding one item at a time stops once it has taken this many times the
// batch: a list that adds in quadratic time would run for minutes.
constexpr double kOneByOneLimit = 20.0;

// Both ways of building call this, so their times include the same work per item. An item without
// a child 1 is left as it is.
void FillItem(BkWin::CBkListItem& item, size_t index)
{
    if (BkWin::CBkWindow* text = item.FindChildById(1))
        text->SetText(L"item " + std::to_wstring(index));
}

// Removed items are destroyed from the message loop.
void Clear(BkWin::CBkListWnd& list)
{
    list.ClearItems();
    // Pumping here keeps the destruction of the old items out of the next timed build.
    PumpMessages();
}

// Median milliseconds of `change(i)` alone; the repaint it asks for runs
// untimed after each call.
template <typename Change>
double MedianChange(HWND hwnd, int samples, Change change)
{
    std::vector<double> times;
    // `change` also gets the five warm-up indexes, so `i` runs from 0 to samples + 4 and callers
    // can rely on its parity from the first call.
    for (int i = 0; i < samples + 5; ++i) {
        const double start = NowMs();
        change(i);
        const double elapsed = NowMs() - start;
        ::UpdateWindow(hwnd);
        if (i >= 5)
            times.push_back(elapsed);
    }
    return Median(times);
}

// A host with one list, kept open while the other size is measured.
struct ListWindow {
    RecordingWindow window;
    // Null until MeasureList has found the element in the window; it is not deleted through this
    // pointer.
    BkWin::CBkListWnd* list = nullptr;
};

// Builds the list of `items` in a window at `left` on the screen and takes
// every figure but the interleaved notches.
bool MeasureList(ListWindow& host, int left, int items, int runs, ListFigures& figures)
{
    // Starting from fresh figures with `items` set lets an early return leave `measured` false
    // while the printout can still name the size.
    figures = ListFigures{};
    figures.items = items;
    RecordingWindow& window = host.window;
    if (!window.Open(SidePanelLayout(R"(<listwnd id="100" pos="20,20,280,420" crbg="FFFFFF"/>)")))
        return false;
    HWND hwnd = window.GetHwnd();
    ::SetWindowPos(hwnd, HWND_TOP, left, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    auto* list = dynamic_cast<BkWin::CBkListWnd*>(window.FindElementByCmdId(100));
    BkWin::CBkListItemTemplate tpl;
    if (!list || !tpl.Parse(kItem))
        return false;
    host.list = list;

    // The first batch also gives the memory per item; the timed batch is a
    // second one, built like the one-at-a-time list below on a list that
    // held as many items before.
    const ObjectCounts before = CountObjects();
    list->AddItems(tpl, static_cast<size_t>(items), FillItem);
    const ObjectCounts after = CountObjects();
    // A negative count means there is no memory figure; bytesPerItem then stays -1 and is not
    // printed. For example, growth of 9,766 KiB over 10,000 items gives about 1,000 bytes per
    // item.
    if (before.privateKiB >= 0 && after.privateKiB >= 0)
        figures.bytesPerItem = static_cast<double>(after.privateKiB - before.privateKiB) * 1024.0 / items;
    Clear(*list);
    double begin = NowMs();
    list->AddItems(tpl, static_cast<size_t>(items), FillItem);
    figures.batch = NowMs() - begin;
    Clear(*list);
    begin = NowMs();
    for (size_t i = 0; i < static_cast<size_t>(items); ++i) {
        BkWin::CBkListItem* item = list->AddItem(tpl);
        if (!item)
            break;
        FillItem(*item, i);
        ++figures.oneByOneAdded;
        // The clock is read after items 0, 256, 512 and so on, which keeps its cost out of the
        // figure. With a batch of 30 ms the loop ends at the first such check past 600 ms.
        if ((i & 255) == 0 && NowMs() - begin > kOneByOneLimit * figures.batch)
            break;
    }
    // Taken before the list is completed below, so the time covers just the oneByOneAdded items.
    figures.oneByOne = NowMs() - begin;
    if (figures.oneByOneAdded < static_cast<size_t>(items)) {
        // Finish the list for the figures below.
        list->AddItems(tpl, static_cast<size_t>(items) - figures.oneByOneAdded, [&](BkWin::CBkListItem& item, size_t index) {
            FillItem(item, index);
        });
    }
    ::UpdateWindow(hwnd);
    PumpMessages();

    // The `full` and `area` figures from here are final, while `notch` and `dispatch` are replaced
    // by InterleaveNotches when both lists were measured.
    figures.notches = MeasureNotches(window, runs, [hwnd] { TurnWheel(hwnd, true); });

    // An item in view and one in the middle of the list, alternately; each
    // changes and changes back.
    const auto target = [&](int i) {
        // Even arguments pick the item after the first visible one, odd ones the middle item, for
        // example 5,000 of 10,000. The first visible item is asked for anew on each call.
        const size_t index = i % 2 ? static_cast<size_t>(items / 2) : static_cast<size_t>(list->GetFirstVisible() + 1);
        return list->GetItem(index);
    };
    // Halving `i` gives two successive calls the same target: calls 0 and 1 set the item in view
    // to 40 and back to 22, calls 2 and 3 do so with the middle item. The show-or-hide run below
    // pairs its calls the same way, hiding on even ones.
    figures.heightChange = MedianChange(hwnd, runs * 20, [&](int i) {
        if (BkWin::CBkListItem* item = target(i / 2))
            item->SetAttribute("height", i % 2 ? "22" : "40", false);
    });
    figures.showHide = MedianChange(hwnd, runs * 20, [&](int i) {
        if (BkWin::CBkListItem* item = target(i / 2))
            item->SetVisible(i % 2 != 0);
    });

    // The list's own part of a notch: painting itself through its bitmap
    // into a window-sized surface (the host's render and present excluded).
    std::vector<double> listPaint;
    {
        BkWin::CBkBitmap surface;
        BkWin::CBkMemDC dc(::CreateCompatibleDC(nullptr));
        if (surface.Create(850, 580) && dc) {
            // The previous bitmap is selected back after the loop, since GDI does not delete a
            // bitmap that is still selected into a DC.
            const HGDIOBJ old = ::SelectObject(dc.get(), surface.GetHandle());
            for (int i = 0; i < runs * 10 + 5; ++i) {
                // GDI may queue drawing calls, so the flush has to come before the clock is read
                // again for the sample to include the drawing.
                const double start = NowMs();
                list->RedrawRegion(dc.get(), nullptr);
                ::GdiFlush();
                if (i >= 5)
                    listPaint.push_back(NowMs() - start);
            }
            ::SelectObject(dc.get(), old);
        }
    }
    figures.listPaint = Median(listPaint);
    // The host alone repainting the list's rectangle, for comparison.
    std::vector<double> sameArea;
    for (int i = 0; i < runs * 10 + 5; ++i) {
        const double start = NowMs();
        window.RedrawRect(list->GetRect());
        ::UpdateWindow(hwnd);
        ::GdiFlush();
        if (i >= 5)
            sameArea.push_back(NowMs() - start);
    }
    figures.sameArea = Median(sameArea);
    figures.listRect = list->GetRect();
    // Set last, so that `measured` means every step above was reached.
    figures.measured = true;
    return true;
}

// Notches over both lists in alternating blocks, so that what else the
// machine does falls on both alike; each block starts with the pointer
// moved over its list and one untimed notch.
void InterleaveNotches(ListWindow* const (&hosts)[2], int runs, ListFigures* const (&figures)[2])
{
    std::vector<double> notch[2];
    std::vector<double> dispatch[2];
    for (int block = 0; block < runs * 2; ++block) {
        for (int k = 0; k < 2; ++k) {
            HWND hwnd = hosts[k]->window.GetHwnd();
            HoverSidePoint(hwnd);
            // The first of the six notches is dropped, so 15 runs make 30 blocks and 150 samples
            // per list.
            for (int i = 0; i < 6; ++i) {
                const double start = NowMs();
                TurnWheel(hwnd, true);
                // `dispatch` ends here, once the wheel message has been handled; `notch` goes on
                // through the repaint and the flush.
                const double sent = NowMs();
                ::UpdateWindow(hwnd);
                ::GdiFlush();
                if (i > 0) {
                    notch[k].push_back(NowMs() - start);
                    dispatch[k].push_back(sent - start);
                }
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        figures[k]->notches.notch = Median(notch[k]);
        figures[k]->notches.dispatch = Median(dispatch[k]);
        figures[k]->scrolledTo = hosts[k]->list->GetScrollPos();
    }
}

void PrintDetails(const ListFigures& f)
{
    if (!f.measured) {
        std::printf("\nlist of %d items: the list window could not be created\n", f.items);
        return;
    }
    std::printf("\nlist of %d items                framework\n", f.items);
    std::printf("  %-26s %10.2f\n", "build from template", f.batch);
    std::printf("  %-26s %10.2f  (%zu items)\n", "AddItem one at a time", f.oneByOne, f.oneByOneAdded);
    if (f.bytesPerItem >= 0)
        std::printf("  %-26s %10.0f\n", "bytes per item", f.bytesPerItem);
    std::printf("  %-26s %10.2f\n", "full-window repaint", f.notches.full);
    std::printf("  %-26s %10.2f\n", "one wheel notch", f.notches.notch);
    std::printf("  %-26s %10.2f\n", "  of which item layout", f.notches.dispatch);
    std::printf("  %-26s %10.2f\n", "  of which list painting", f.listPaint);
    std::printf("  %-26s %10.2f\n", "repaint of the same area", f.sameArea);
    std::printf("  %-26s %10.2f\n", "notch / full", f.notches.full > 0 ? f.notches.notch / f.notches.full : 0.0);
    std::printf("  %-26s %10.4f\n", "height change of one item", f.heightChange);
    std::printf("  %-26s %10.4f\n", "show or hide one item", f.showHide);
    const RECT& area = f.notches.area;
    const RECT& listRect = f.listRect;
    // A 260 x 400 list covers 104,000 of the 493,000 pixels, printed as 21%. The constants must
    // follow the host's size.
    std::printf("  (the rest of a notch is the host's render and present of the list's rectangle, %.0f%% of the window)\n",
                100.0 * (listRect.right - listRect.left) * (listRect.bottom - listRect.top) / (850.0 * 580.0));
    std::printf("  repainted by the notches: (%ld,%ld,%ld,%ld); the list: (%ld,%ld,%ld,%ld); scrolled to %d\n",
                area.left, area.top, area.right, area.bottom, listRect.left, listRect.top, listRect.right,
                listRect.bottom, f.scrolledTo);
    std::fflush(stdout);
}

std::string Count(int items)
{
    // The labels fit the two sizes MeasureLists uses; a new size of 10,000 or more needs its own
    // branch.
    return items >= 100000 ? "100,000" : items >= 10000 ? "10,000" : std::to_string(items);
}

// All five rows are printed even without measurements; such a row keeps the value 0 and the
// outcome a new Figure starts with.
void PrintSizeTargets(const FigureSheet& sheet, const ListFigures& f)
{
    const std::string at = " (" + Count(f.items) + " items)";
    Figure notch{"list notch / full repaint" + at, 0.0, "ratio", "<= 0.25"};
    Figure height{"list height change of one item" + at, 0.0, "ms", "<= 0.2 ms"};
    Figure show{"list show or hide of one item" + at, 0.0, "ms", "<= 0.2 ms"};
    Figure adding{"list AddItem one at a time / batch" + at, 0.0, "ratio", "<= 2x"};
    Figure bytes{"list bytes per item" + at, 0.0, "bytes", "printed"};
    if (f.measured) {
        char note[120];
        if (f.notches.full > 0) {
            notch.value = f.notches.notch / f.notches.full;
            notch.outcome = AtMost(notch.value, 0.25);
            std::snprintf(note, sizeof(note), "notch %.3f ms, full %.2f ms", f.notches.notch, f.notches.full);
            notch.note = note;
        }
        height.value = f.heightChange;
        height.outcome = AtMost(height.value, 0.2);
        show.value = f.showHide;
        show.outcome = AtMost(show.value, 0.2);
        if (f.batch > 0) {
            adding.value = f.oneByOne / f.batch;
            // A build cut short is not met whatever its ratio: had AddItem returned null early,
            // the time would cover few items and the ratio could look good.
            adding.outcome = f.oneByOneAdded == static_cast<size_t>(f.items) ? AtMost(adding.value, 2.0) : Outcome::kNotMet;
            if (f.oneByOneAdded == static_cast<size_t>(f.items))
                std::snprintf(note, sizeof(note), "one at a time %.1f ms, batch %.1f ms", f.oneByOne, f.batch);
            else
                std::snprintf(note, sizeof(note), "stopped after %zu items in %.0f ms, batch %.1f ms", f.oneByOneAdded,
                              f.oneByOne, f.batch);
            adding.note = note;
        }
        if (f.bytesPerItem >= 0) {
            bytes.value = f.bytesPerItem;
            // There is no limit for this figure, so having a value is enough.
            bytes.outcome = Outcome::kMet;
            bytes.note = "private bytes grown by the batch";
        }
    }
    sheet.Print(notch);
    sheet.Print(height);
    sheet.Print(show);
    sheet.Print(adding);
    sheet.Print(bytes);
}

}  // namespace

void MeasureLists(int runs, ListSizes& lists)
{
    // Side by side: the first list stays uncovered by the second window.
    auto small = std::make_unique<ListWindow>();
    auto large = std::make_unique<ListWindow>();
    // The windows start 400 pixels apart and the list ends 280 pixels into its own, which keeps
    // the first list clear of the second window. If the first measurement fails, the second is not
    // tried.
    const bool both = MeasureList(*small, 20, 10000, runs, lists.small) &&
                      MeasureList(*large, 420, 100000, runs, lists.large);
    if (both)
        InterleaveNotches({small.get(), large.get()}, runs, {&lists.small, &lists.large});
    for (ListWindow* host : {small.get(), large.get()}) {
        if (host->window.IsWindow())
            host->window.DestroyWindow();
    }
    // Runs while both hosts still exist, so messages left over from closing the windows are
    // handled before the hosts are freed.
    PumpMessages();
}

void PrintListDetails(const ListSizes& lists)
{
    PrintDetails(lists.small);
    PrintDetails(lists.large);
}

void PrintListTargets(const FigureSheet& sheet, const ListSizes& lists)
{
    sheet.Heading("lists (a 260 x 400 list beside the panel, items 22 pixels high)");
    Figure ratio{"list notch at 100,000 / at 10,000 items", 0.0, "ratio", "<= 1.2"};
    // The small list's notch is the divisor, so it must be above zero. For example, 1.8 ms against
    // 1.6 ms gives 1.125, within the limit of 1.2.
    if (lists.small.measured && lists.large.measured && lists.small.notches.notch > 0) {
        ratio.value = lists.large.notches.notch / lists.small.notches.notch;
        ratio.outcome = AtMost(ratio.value, 1.2);
        char note[96];
        std::snprintf(note, sizeof(note), "notch %.3f ms at 100,000, %.3f ms at 10,000", lists.large.notches.notch,
                      lists.small.notches.notch);
        ratio.note = note;
    }
    sheet.Print(ratio);
    PrintSizeTargets(sheet, lists.small);
    PrintSizeTargets(sheet, lists.large);
}

}  // namespace Bench
