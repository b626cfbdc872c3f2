// The scene of the scrolling benchmarks: an 850 x 580 host whose body holds
// one scrolling element at the side beside a panel of tiles, a host that
// remembers what it was asked to repaint, and the timing of a full-window
// repaint against one wheel notch over the scrolling element.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/core/bkcontrolcreator.h"
#include "ui/host/bkdialogview.h"

namespace Bench {

// The document with `side` (an element placed at 20,20-280,420, a fifth of
// the window's area) beside the panel, so that a full repaint draws a
// typical window.
std::string SidePanelLayout(const std::string& side);

// Where the wheel is turned: over the side element.
constexpr POINT kSidePoint = {150, 200};

// A host that remembers the union of the repaint requests it got.
class RecordingWindow : public BkWin::BkDialogViewExtend<RecordingWindow> {
    using Host = BkWin::BkDialogViewExtend<RecordingWindow>;

public:
    RecordingWindow();

    BK_BEGIN_MSG_MAP()
        BK_MSG_WM_NOTIFY(OnNotify)
        BK_CHAIN_MSG_MAP(Host)
    BK_END_MSG_MAP()

    // Creates the window from the document, shown at (100, 100) and painted.
    bool Open(const std::string& layout);

    RECT requested = {0, 0, 0, 0};

private:
    LRESULT OnNotify(int, NMHDR* header);

    BkWin::CBkControlCreator m_creator;
};

struct NotchFigures {
    double full = 0;      // median full-window repaint, ms
    double notch = 0;     // median notch: the wheel message, then render and present
    double dispatch = 0;  // median time the wheel message itself took
    RECT area = {0, 0, 0, 0};  // the union of what the notches asked to repaint
};

// `runs` × 10 full repaints and as many notches (after 5 of each to warm up);
// `turn` sends one notch's wheel message to the window.
NotchFigures MeasureNotches(RecordingWindow& window, int runs, const std::function<void()>& turn);

// One wheel notch over the side element, toward the user when `down`.
void TurnWheel(HWND window, bool down);

// Puts the real pointer over the side element and sends the move there, so
// that the wheel goes to it; the host's mouse tracking would end a hover the
// real pointer does not share. Paints and pumps what the move asked for.
void HoverSidePoint(HWND window);

}  // namespace Bench
