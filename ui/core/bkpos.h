// The position grammar of the `pos` attribute: up to four comma-separated
// coordinates, each "[|][-][w][h]<number>", and their resolution against a
// span of the parent. "|" measures from the middle, "-" from the far edge.
#pragma once

namespace BkWin {

struct BkPosItem {
    bool center = false;   // "|": from the middle of the span
    bool farEdge = false;  // "-": toward the near edge, from the far edge (or middle)
    int value = 0;
};

struct BkPosList {
    // 0, 2 or 4: a list of one or three items (or none) counts as no position.
    int count = 0;
    BkPosItem items[4];
};

// Numbers beyond this magnitude are clamped while parsing, so resolution
// arithmetic and GDI coordinates never overflow.
constexpr int kBkPosValueLimit = 1 << 26;

// Parses the list (unscaled). Items after the fourth are ignored; "w" in the
// third item adds the first number, "h" in the fourth adds the second.
BkPosList BkParsePos(const char* text);
// The coordinate resolved against [nearEdge, farEdge]; the half span is
// truncated toward zero. Saturates instead of overflowing.
int BkResolvePosItem(const BkPosItem& item, int nearEdge, int farEdge);

}  // namespace BkWin
