// The 3 x 3 cells of a nine-grid: a rectangle cut by four margins into
// corners that keep their size, edges that stretch along one axis and a
// centre that stretches along both. The png skin, its high-quality path and
// CBkBitmap all cut their destination and source rectangles this way.
#pragma once

#include <windows.h>

namespace BkWin {

// A rectangle as the blend and GDI+ calls take it.
struct BkCellRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline BkCellRect BkCellRectOf(const RECT& rect) noexcept
{
    return BkCellRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

struct BkGridMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Calls draw(destCell, sourceCell) for each cell whose destination and
// source both have an area. The columns go from the left, each from the top:
// where a rectangle smaller than its margins makes cells overlap, the right
// and bottom ones are drawn last.
template <typename DrawCell>
void BkForEachGridCell(const BkCellRect& dest, const BkGridMargins& destMargins, const BkCellRect& source,
                       const BkGridMargins& sourceMargins, DrawCell draw)
{
    struct Axis {
        int start[3];
        int length[3];
    };
    auto split = [](int start, int length, int nearMargin, int farMargin) {
        return Axis{{start, start + nearMargin, start + length - farMargin},
                    {nearMargin, length - nearMargin - farMargin, farMargin}};
    };
    const Axis destColumns = split(dest.x, dest.width, destMargins.left, destMargins.right);
    const Axis destRows = split(dest.y, dest.height, destMargins.top, destMargins.bottom);
    const Axis sourceColumns = split(source.x, source.width, sourceMargins.left, sourceMargins.right);
    const Axis sourceRows = split(source.y, source.height, sourceMargins.top, sourceMargins.bottom);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            const BkCellRect destCell{destColumns.start[column], destRows.start[row], destColumns.length[column],
                                      destRows.length[row]};
            const BkCellRect sourceCell{sourceColumns.start[column], sourceRows.start[row],
                                        sourceColumns.length[column], sourceRows.length[row]};
            if (destCell.width > 0 && destCell.height > 0 && sourceCell.width > 0 && sourceCell.height > 0)
                draw(destCell, sourceCell);
        }
    }
}

// The same margins for the destination and the source.
template <typename DrawCell>
void BkForEachGridCell(const BkCellRect& dest, const BkCellRect& source, const BkGridMargins& margins,
                       DrawCell draw)
{
    BkForEachGridCell(dest, margins, source, margins, draw);
}

}  // namespace BkWin
