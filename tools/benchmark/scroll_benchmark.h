// The scroll window's figure: one wheel notch over a scroll window whose
// content is ten times its height, against a full-window repaint of the same
// 850 x 580 host.
#pragma once

#include <windows.h>

#include "tools/benchmark/figures.h"
#include "tools/benchmark/side_panel_scene.h"

namespace Bench {

struct ScrollFigures {
    bool measured = false;
    NotchFigures notches;
    RECT window = {0, 0, 0, 0};  // the scroll window in the host
};

// Needs the framework started; false when the window cannot be created.
bool MeasureScrollNotch(int runs, ScrollFigures& out);
// The section of the interactive figures.
void PrintScrollDetails(const ScrollFigures& figures);
// Notch / full repaint beside its target ("not measured" without figures).
void PrintScrollTarget(const FigureSheet& sheet, const ScrollFigures& figures);

}  // namespace Bench
