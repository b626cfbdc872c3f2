#include "tools/benchmark/list_benchmark.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "tools/benchmark/object_counts.h"
#include "tools/benchmark/stopwatch.h"
#include "ui/core/bkcontrolcreator.h"
#include "base/bkhandle.h"
#include "ui/elements/bklist.h"
#include "ui/resources/bkbitmap.h"
#include "ui/host/bkdialogview.h"

namespace Bench {
namespace {

constexpr int kItems = 10000;

// A side list of 260 x 400 (a fifth of the window's area) beside a panel of
// tiles, so that a full repaint draws a typical window.
const char* const kLayout = R"(<layer width="850" height="580">
  <body crbg="ECF3FA">
    <listwnd id="100" pos="20,20,280,420" crbg="FFFFFF"/>
    <dlg pos="300,20,830,560" crbg="FFFFFF">
      <text pos="10,10,-10,40" class="text_item">Lorem ipsum dolor sit amet</text>
      <text pos="10,50,-10,80" class="text_item">consectetur adipiscing elit</text>
      <roundrectdlgbtn id="2" pos="10,100,260,200" class="roundrect_btn_nor" rndwidth="5" rndheight="5"><text pos="60,|-12,-5,|12" class="text_item">one</text></roundrectdlgbtn>
      <roundrectdlgbtn id="3" pos="270,100,-10,200" class="roundrect_btn_nor" rndwidth="5" rndheight="5"><text pos="60,|-12,-5,|12" class="text_item">two</text></roundrectdlgbtn>
      <roundrectdlgbtn id="4" pos="10,220,260,320" class="roundrect_btn_nor" rndwidth="5" rndheight="5"><text pos="60,|-12,-5,|12" class="text_item">three</text></roundrectdlgbtn>
      <roundrectdlgbtn id="5" pos="270,220,-10,320" class="roundrect_btn_nor" rndwidth="5" rndheight="5"><text pos="60,|-12,-5,|12" class="text_item">four</text></roundrectdlgbtn>
      <roundrectdlgbtn id="6" pos="10,340,260,440" class="roundrect_btn_nor" rndwidth="5" rndheight="5"><text pos="60,|-12,-5,|12" class="text_item">five</text></roundrectdlgbtn>
      <roundrectdlgbtn id="7" pos="270,340,-10,440" class="roundrect_btn_nor" rndwidth="5" rndheight="5"><text pos="60,|-12,-5,|12" class="text_item">six</text></roundrectdlgbtn>
    </dlg>
    <dlg pos="20,440,280,560" crbg="FFFFFF"><text pos="10,10,-10,40" class="text_item">status</text></dlg>
  </body>
</layer>)";

const char* const kItem =
    R"(<listitem height="22" crbg="FFFFFF"><text id="1" pos="8,0,-60,-0" class="text_item"/>)"
    R"(<dlg id="2" pos="-50,4,-8,-4" crbg="DAE4ED"/></listitem>)";

// A host that remembers the union of the repaint requests it got.
class ListWindow : public BkWin::BkDialogViewExtend<ListWindow> {
    using Host = BkWin::BkDialogViewExtend<ListWindow>;

public:
    ListWindow()
    {
        GetHeader().SetCreator(&m_creator);
        GetBody().SetCreator(&m_creator);
        GetFooter().SetCreator(&m_creator);
    }

    BK_BEGIN_MSG_MAP()
        BK_MSG_WM_NOTIFY(OnNotify)
        BK_CHAIN_MSG_MAP(Host)
    BK_END_MSG_MAP()

    RECT requested = {0, 0, 0, 0};

private:
    LRESULT OnNotify(int, NMHDR* header)
    {
        SetMsgHandled(false);
        if (header && header->code == BkWin::kBkNotifyRepaintRequest) {
            const RECT& rect = reinterpret_cast<const BkWin::BKNMREPAINT*>(header)->rect;
            ::UnionRect(&requested, &requested, &rect);
        }
        return 0;
    }

    BkWin::CBkControlCreator m_creator;
};

}  // namespace

bool RunListBenchmark(int runs)
{
    ListWindow window;
    if (!window.LoadLayout(kLayout) || !window.Create(nullptr))
        return false;
    HWND hwnd = window.GetHwnd();
    ::SetWindowPos(hwnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::UpdateWindow(hwnd);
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
    const double built = NowMs() - begin;
    const ObjectCounts after = CountObjects();
    ::UpdateWindow(hwnd);
    PumpMessages();

    std::vector<double> full;
    for (int i = 0; i < runs * 10 + 5; ++i) {
        const double start = NowMs();
        window.RedrawAll();
        ::UpdateWindow(hwnd);
        ::GdiFlush();
        if (i >= 5)
            full.push_back(NowMs() - start);
    }
    // The pointer over the list makes it the element the wheel goes to.
    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(150, 200));
    ::UpdateWindow(hwnd);
    PumpMessages();
    std::vector<double> wheel;
    std::vector<double> layout;
    RECT area = {0, 0, 0, 0};
    for (int i = 0; i < runs * 10 + 5; ++i) {
        window.requested = {0, 0, 0, 0};
        const double start = NowMs();
        ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(250, 250));
        const double placed = NowMs();
        ::UpdateWindow(hwnd);
        ::GdiFlush();
        if (i >= 5) {
            wheel.push_back(NowMs() - start);
            layout.push_back(placed - start);
        }
        ::UnionRect(&area, &area, &window.requested);
    }
    // The list's own part of a notch: painting itself through its bitmap
    // into a window-sized surface (the host's render and present excluded).
    std::vector<double> listPaint;
    {
        BkWin::CBkBitmap surface;
        BkWin::CBkMemDC dc(::CreateCompatibleDC(nullptr));
        if (surface.Create(850, 580) && dc) {
            const HGDIOBJ old = ::SelectObject(dc.get(), surface.GetHandle());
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
    const double fullMs = Median(full);
    const double wheelMs = Median(wheel);
    const RECT& listRect = list->GetRect();

    std::printf("\nlist of %d items                framework\n", kItems);
    std::printf("  %-26s %10.2f\n", "build from template", built);
    if (before.privateKiB >= 0 && after.privateKiB >= 0)
        std::printf("  %-26s %10.0f\n", "bytes per item",
                    static_cast<double>(after.privateKiB - before.privateKiB) * 1024.0 / kItems);
    std::printf("  %-26s %10.2f\n", "full-window repaint", fullMs);
    std::printf("  %-26s %10.2f\n", "one wheel notch", wheelMs);
    std::printf("  %-26s %10.2f\n", "  of which item layout", Median(layout));
    if (!listPaint.empty())
        std::printf("  %-26s %10.2f\n", "  of which list painting", Median(listPaint));
    std::printf("  %-26s %10.2f\n", "repaint of the same area", Median(sameArea));
    std::printf("  %-26s %10.2f\n", "notch / full", fullMs > 0 ? wheelMs / fullMs : 0.0);
    std::printf("  (the rest of a notch is the host's render and present of the list's rectangle, %.0f%% of the window)\n",
                100.0 * (listRect.right - listRect.left) * (listRect.bottom - listRect.top) / (850.0 * 580.0));
    std::printf("  repainted by the notches: (%ld,%ld,%ld,%ld); the list: (%ld,%ld,%ld,%ld); scrolled to %d\n",
                area.left, area.top, area.right, area.bottom, listRect.left, listRect.top, listRect.right,
                listRect.bottom, list->GetScrollPos());
    window.DestroyWindow();
    return true;
}

}  // namespace Bench
