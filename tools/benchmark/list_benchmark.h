// The list's figures at 10,000 and 100,000 items: building from a template
// in one batch and one item at a time, memory per item, one wheel notch
// against a full-window repaint of an 850 x 580 host whose body holds the
// list beside other elements, and the layout cost of one item's height
// change and of showing or hiding one item.
#pragma once

#include <cstddef>

#include "tools/benchmark/figures.h"
#include "tools/benchmark/side_panel_scene.h"

namespace Bench {

struct ListFigures {
    bool measured = false;
    int items = 0;
    double batch = 0;           // AddItems of all items, ms
    double oneByOne = 0;        // AddItem per item for as many, ms
    size_t oneByOneAdded = 0;   // fewer than `items` when stopped early
    double bytesPerItem = -1;   // private bytes grown by the batch, per item
    NotchFigures notches;
    double listPaint = 0;       // the list painting itself through its bitmap
    double sameArea = 0;        // the host repainting the list's rectangle
    double heightChange = 0;    // median of one item's height change, ms
    double showHide = 0;        // median of showing or hiding one item, ms
    RECT listRect = {0, 0, 0, 0};
    int scrolledTo = 0;
};

// The lists of both sizes; the framework must be started.
struct ListSizes {
    ListFigures small;  // 10,000 items
    ListFigures large;  // 100,000 items
};

void MeasureLists(int runs, ListSizes& lists);
void PrintListDetails(const ListSizes& lists);
void PrintListTargets(const FigureSheet& sheet, const ListSizes& lists);

}  // namespace Bench
