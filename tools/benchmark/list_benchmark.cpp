/*
 * Measures what a long list costs inside a real window and prints the results as a table.
 * RunListBenchmark opens the window, parses the item template, fills the list between two memory
 * counts and then takes three kinds of repaint timing: wheel notches through the window, the list
 * painting alone into a bitmap, and the window repainting the list's rectangle. Set side by side,
 * they show how much of a notch is the list's own work. The list pointer is looked up in the
 * window, so its uses all come before DestroyWindow.
 */
#include "tools/benchmark/list_benchmark.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "tools/benchmark/object_counts.h"
#include "tools/benchmark/side_panel_scene.h"
#include "tools/benchmark/stopwatch.h"
#include "base/bkhandle.h"
#include "ui/elements/bklist.h"
#include "ui/resources/bkbitmap.h"

namespace Bench {
namespace {

constexpr int kItems = 10000;

// The adjacent literals join into one piece of XML. The id 1 is what the callback given to
// AddItems looks up to set each item's text.
const char* const kItem =
    R"(<listitem height="22" crbg="FFFFFF"><text id="1" pos="8,0,-60,-0" class="text_item"/>)"
    R"(<dlg id="2" pos="-50,4,-8,-4" crbg="DAE4ED"/></listitem>)";

}  // namespace

bool RunListBenchmark(int runs)
{
    RecordingWindow window;
    if (!window.Open(SidePanelLayout(R"(<listwnd id="100" pos="20,20,280,420" crbg="FFFFFF"/>)")))
        return false;
    HWND hwnd = window.GetHwnd();
    // The cast gives null for a missing element as well as for one of another type, so the single
    // test below covers both.
    auto* list = dynamic_cast<BkWin::CBkListWnd*>(window.FindElementByCmdId(100));
    BkWin::CBkListItemTemplate tpl;
    if (!list || !tpl.Parse(kItem))
        return false;

    const ObjectCounts before = CountObjects();
    const double begin = NowMs();
    list->AddItems(tpl, kItems, [](BkWin::CBkListItem& item, size_t index) {
        if (BkWin::CBkWindow* text = item.FindChildById(1))
            text->SetText(L"item " + std::to_wstring(index));
    });
    // Read before the second count, so that counting is not timed; both come before the first
    // paint, which keeps painting out of the bytes per item.
    const double built = NowMs() - begin;
    const ObjectCounts after = CountObjects();
    ::UpdateWindow(hwnd);
    PumpMessages();

    const NotchFigures notches = MeasureNotches(window, runs, [hwnd] { TurnWheel(hwnd, true); });
    // The list's own part of a notch: painting itself through its bitmap
    // into a window-sized surface (the host's render and present excluded).
    std::vector<double> listPaint;
    {
        BkWin::CBkBitmap surface;
        BkWin::CBkMemDC dc(::CreateCompatibleDC(nullptr));
        if (surface.Create(850, 580) && dc) {
            // The old bitmap has to go back before the scope ends, because GDI does not delete a
            // bitmap that is still selected into a device context.
            const HGDIOBJ old = ::SelectObject(dc.get(), surface.GetHandle());
            // With 15 runs this makes 155 passes; the first 5 only warm up and 150 are kept.
            for (int i = 0; i < runs * 10 + 5; ++i) {
                const double start = NowMs();
                list->RedrawRegion(dc.get(), nullptr);
                ::GdiFlush();
                if (i >= 5)
                    listPaint.push_back(NowMs() - start);
            }
            ::SelectObject(dc.get(), old);
        }
    }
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
    const double fullMs = notches.full;
    const double wheelMs = notches.notch;
    const RECT& area = notches.area;
    const RECT& listRect = list->GetRect();

    std::printf("\nlist of %d items                framework\n", kItems);
    std::printf("  %-26s %10.2f\n", "build from template", built);
    // A negative count means no figure, and the line is left out. A growth of 10000 KiB would
    // print as 1024 bytes per item.
    if (before.privateKiB >= 0 && after.privateKiB >= 0)
        std::printf("  %-26s %10.0f\n", "bytes per item",
                    static_cast<double>(after.privateKiB - before.privateKiB) * 1024.0 / kItems);
    std::printf("  %-26s %10.2f\n", "full-window repaint", fullMs);
    std::printf("  %-26s %10.2f\n", "one wheel notch", wheelMs);
    std::printf("  %-26s %10.2f\n", "  of which item layout", notches.dispatch);
    if (!listPaint.empty())
        std::printf("  %-26s %10.2f\n", "  of which list painting", Median(listPaint));
    std::printf("  %-26s %10.2f\n", "repaint of the same area", Median(sameArea));
    std::printf("  %-26s %10.2f\n", "notch / full", fullMs > 0 ? wheelMs / fullMs : 0.0);
    // A list of 260 by 400 would cover 104000 of 493000 pixels, about 21%.
    std::printf("  (the rest of a notch is the host's render and present of the list's rectangle, %.0f%% of the window)\n",
                100.0 * (listRect.right - listRect.left) * (listRect.bottom - listRect.top) / (850.0 * 580.0));
    std::printf("  repainted by the notches: (%ld,%ld,%ld,%ld); the list: (%ld,%ld,%ld,%ld); scrolled to %d\n",
                area.left, area.top, area.right, area.bottom, listRect.left, listRect.top, listRect.right,
                listRect.bottom, list->GetScrollPos());
    window.DestroyWindow();
    return true;
}

}  // namespace Bench
