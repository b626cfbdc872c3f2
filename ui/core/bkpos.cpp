/*
 * Turns position text into coordinates in two stages. BkParsePos reads the items one by one with
 * ParseItem and applies the "w" and "h" sums once all four are known; BkResolvePosItem later
 * measures a single item against a span. Sums are made in 64 bits and narrowed by clamping.
 */
#include "ui/core/bkpos.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace BkWin {
namespace {

int Saturate(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

int ClampValue(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, -kBkPosValueLimit, kBkPosValueLimit));
}

// Reads one item up to the next comma; `text` is left on the comma or the end.
BkPosItem ParseItem(const char*& text, bool& hasW, bool& hasH)
{
    BkPosItem item;
    hasW = hasH = false;
    if (*text == '|')
        item.center = true, ++text;
    if (*text == '-')
        item.farEdge = true, ++text;
    if (*text == 'w')
        hasW = true, ++text;
    if (*text == 'h')
        hasH = true, ++text;
    // A signed decimal up to the first non-digit.
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text == '-', ++text;
    int64_t number = 0;
    while (*text >= '0' && *text <= '9') {
        // The cap of 2^40 leaves room for another multiplication by ten in 64 bits, however many
        // digits follow; ClampValue then brings the number down to the limit.
        number = std::min<int64_t>(number * 10 + (*text - '0'), int64_t{1} << 40);
        ++text;
    }
    item.value = ClampValue(negative ? -number : number);
    while (*text && *text != ',')
        ++text;
    return item;
}

}  // namespace

BkPosList BkParsePos(const char* text)
{
    BkPosList list;
    if (!text || !*text)
        return list;
    int read = 0;
    bool wFlags[4] = {};
    bool hFlags[4] = {};
    const char* cursor = text;
    while (read < 4) {
        list.items[read] = ParseItem(cursor, wFlags[read], hFlags[read]);
        ++read;
        if (*cursor != ',')
            break;
        ++cursor;
    }
    // A trailing comma counts as one more item: "10,20," reads a third, empty item of value 0 and
    // so yields no position at all.
    if (read != 2 && read != 4) {
        list = BkPosList{};
        return list;
    }
    if (read == 4) {
        // "10,20,w100,h50" becomes 10, 20, 110, 70.
        if (wFlags[2])
            list.items[2].value = ClampValue(int64_t{list.items[2].value} + list.items[0].value);
        if (hFlags[3])
            list.items[3].value = ClampValue(int64_t{list.items[3].value} + list.items[1].value);
    }
    list.count = read;
    return list;
}

int BkResolvePosItem(const BkPosItem& item, int nearEdge, int farEdge)
{
    const int64_t a = nearEdge;
    const int64_t b = farEdge;
    const int64_t v = item.value;
    if (!item.center)
        return Saturate(item.farEdge ? b - v : a + v);
    // For the span 0 to 101 the middle is 50, so "|-10" resolves to 40.
    const int64_t middle = a + (b - a) / 2;
    return Saturate(item.farEdge ? middle - v : middle + v);
}

}  // namespace BkWin
