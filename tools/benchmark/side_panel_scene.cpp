/*
 * Supplies the window, the input and the timing loop with which a scrolling element is measured.
 * SidePanelLayout wraps the element in a document, RecordingWindow::Open shows it, and
 * MeasureNotches times full repaints first and the caller's notches after them. The window's
 * requested rectangle links the two halves: OnNotify grows it while a notch runs, and the loop
 * clears it before each notch and collects it afterwards.
 */
#include "tools/benchmark/side_panel_scene.h"

#include <vector>

#include "tools/benchmark/stopwatch.h"

namespace Bench {

// The element's markup goes in unescaped, so it must be well-formed. The panel's buttons take ids
// 2 to 7; an element that is looked up by id needs another one.
std::string SidePanelLayout(const std::string& side)
{
    return R"(<layer width="850" height="580">
  <body crbg="ECF3FA">
    )" + side + R"(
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
}

RecordingWindow::RecordingWindow()
{
    // All three parts get the creator before Open loads a layout into them.
    GetHeader().SetCreator(&m_creator);
    GetBody().SetCreator(&m_creator);
    GetFooter().SetCreator(&m_creator);
}

bool RecordingWindow::Open(const std::string& layout)
{
    if (!LoadLayout(layout) || !Create(nullptr))
        return false;
    ::SetWindowPos(GetHwnd(), HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::UpdateWindow(GetHwnd());
    return true;
}

LRESULT RecordingWindow::OnNotify(int, NMHDR* header)
{
    // Marks the notification as unhandled so that the map goes on to Host; this class only
    // listens.
    SetMsgHandled(false);
    // The code is checked before the cast, because only this notification carries a BKNMREPAINT.
    // UnionRect ignores an empty rectangle, so the first request after a reset is taken as it is.
    if (header && header->code == BkWin::kBkNotifyRepaintRequest) {
        const RECT& rect = reinterpret_cast<const BkWin::BKNMREPAINT*>(header)->rect;
        ::UnionRect(&requested, &requested, &rect);
    }
    return 0;
}

void TurnWheel(HWND window, bool down)
{
    // A negative delta turns the wheel toward the user. The WORD cast keeps its bit pattern: -120
    // travels as 0xFF88 in the high word. The position goes in screen coordinates, unlike that of
    // WM_MOUSEMOVE.
    const int delta = down ? -WHEEL_DELTA : WHEEL_DELTA;
    POINT screen = kSidePoint;
    ::ClientToScreen(window, &screen);
    ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(screen.x, screen.y));
}

void HoverSidePoint(HWND window)
{
    POINT screen = kSidePoint;
    ::ClientToScreen(window, &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(kSidePoint.x, kSidePoint.y));
    ::UpdateWindow(window);
    PumpMessages();
}

NotchFigures MeasureNotches(RecordingWindow& window, int runs, const std::function<void()>& turn)
{
    HWND hwnd = window.GetHwnd();
    NotchFigures figures;
    std::vector<double> full;
    // With runs = 3 this makes 35 passes and keeps 30. GdiFlush empties the thread's batch of GDI
    // calls, so that drawing still queued counts in the pass that caused it.
    for (int i = 0; i < runs * 10 + 5; ++i) {
        const double start = NowMs();
        window.RedrawAll();
        ::UpdateWindow(hwnd);
        ::GdiFlush();
        if (i >= 5)
            full.push_back(NowMs() - start);
    }
    // Comes before the first notch, so that painting caused by the hover itself stays out of the
    // notch times.
    HoverSidePoint(hwnd);
    std::vector<double> notch;
    std::vector<double> dispatch;
    for (int i = 0; i < runs * 10 + 5; ++i) {
        // Cleared for each notch, so requests from the full repaints and the hover stay out of the
        // area.
        window.requested = {0, 0, 0, 0};
        const double start = NowMs();
        turn();
        // Splits the pass: dispatch ends here, while notch also includes the painting that
        // follows. Warm-up passes add no times, but their repaint requests still count in the
        // area.
        const double sent = NowMs();
        ::UpdateWindow(hwnd);
        ::GdiFlush();
        if (i >= 5) {
            notch.push_back(NowMs() - start);
            dispatch.push_back(sent - start);
        }
        ::UnionRect(&figures.area, &figures.area, &window.requested);
    }
    figures.full = Median(full);
    figures.notch = Median(notch);
    figures.dispatch = Median(dispatch);
    return figures;
}

}  // namespace Bench
