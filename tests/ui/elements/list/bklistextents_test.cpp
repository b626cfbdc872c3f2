// The list's extents against a plain walk over the same lengths: starts,
// totals and the items that meet a range, with zero-length items, negative
// lengths (counted as 0) and changes of single lengths.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ui/elements/list/bklistextents.h"

namespace BkWin {
namespace {

// What a walk from the first item gives.
struct Walk {
    std::vector<int> lengths;
    // Adds up the lengths before index, so index may equal the item count and then gives the
    // total.
    int64_t Start(size_t index) const
    {
        int64_t sum = 0;
        for (size_t i = 0; i < index; ++i)
            sum += lengths[i];
        return sum;
    }
    // An item that ends exactly at the offset counts. Lengths 2, 0, 3 end at 2, 2, 5: offset 2
    // gives item 0, offset 3 gives item 2, and offset 6 meets none and gives the count, 3.
    size_t FirstEndingAtOrAfter(int64_t offset) const
    {
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (Start(i + 1) >= offset)
                return i;
        }
        return lengths.size();
    }
    // Strictly after: with lengths 2, 0, 3 the starts are 0, 2, 2, so offset 0 gives item 1 and
    // offset 2 gives the count, 3.
    size_t FirstStartingAfter(int64_t offset) const
    {
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (Start(i) > offset)
                return i;
        }
        return lengths.size();
    }
};

void ExpectAgrees(const CBkListExtents& extents, const Walk& walk)
{
    ASSERT_EQ(extents.Size(), walk.lengths.size());
    EXPECT_EQ(extents.MainTotal(), walk.Start(walk.lengths.size()));
    for (size_t i = 0; i <= walk.lengths.size(); ++i)
        ASSERT_EQ(extents.Start(i), walk.Start(i)) << "start of " << i;
    const int64_t total = walk.Start(walk.lengths.size());
    for (int64_t offset = -3; offset <= total + 3; ++offset) {
        ASSERT_EQ(extents.FirstEndingAtOrAfter(offset), walk.FirstEndingAtOrAfter(offset)) << "offset " << offset;
        ASSERT_EQ(extents.FirstStartingAfter(offset), walk.FirstStartingAfter(offset)) << "offset " << offset;
    }
}

TEST(ListExtents, AgreeWithAWalkWhileBuiltAndChanged)
{
    std::mt19937 random(29);
    for (const size_t count : {0u, 1u, 2u, 7u, 8u, 9u, 33u, 100u}) {
        SCOPED_TRACE(count);
        CBkListExtents extents;
        Walk walk;
        for (size_t i = 0; i < count; ++i) {
            // Zero lengths in runs, and now and then a negative one.
            const int length = static_cast<int>(random() % 6) - 1;
            // The length goes in as drawn, -1 to 4, while the walk stores 0 for a negative one;
            // comparing the two tests the clamping.
            extents.Append(length, 3);
            walk.lengths.push_back(length < 0 ? 0 : length);
        }
        ExpectAgrees(extents, walk);
        EXPECT_EQ(extents.CrossTotal(), static_cast<int64_t>(3 * count));
        // With no items the loop is skipped, as random() % count would divide by zero.
        for (int change = 0; change < 20 && count; ++change) {
            const size_t index = random() % count;
            const int length = static_cast<int>(random() % 9);
            extents.Set(index, length, 5);
            walk.lengths[index] = length;
            ExpectAgrees(extents, walk);
        }
        extents.Set(count, 4, 4);  // past the end: nothing changes
        ExpectAgrees(extents, walk);
    }
}

TEST(ListExtents, TotalsBeyondThirtyTwoBits)
{
    CBkListExtents extents;
    // Each length fits an int, whose largest value is 2147483647, but the sum of two does not.
    for (int i = 0; i < 3; ++i)
        extents.Append(2000000000, 2000000000);
    EXPECT_EQ(extents.MainTotal(), 6000000000LL);
    EXPECT_EQ(extents.CrossTotal(), 6000000000LL);
    EXPECT_EQ(extents.Start(2), 4000000000LL);
    // The items end at 2000000000, 4000000000 and 6000000000, so an offset one past the second end
    // belongs to item 2.
    EXPECT_EQ(extents.FirstEndingAtOrAfter(4000000001LL), 2u);
    EXPECT_EQ(extents.FirstStartingAfter(3999999999LL), 2u);
    extents.Clear();
    EXPECT_EQ(extents.Size(), 0u);
    EXPECT_EQ(extents.MainTotal(), 0);
    EXPECT_EQ(extents.FirstEndingAtOrAfter(0), 0u);
}

}  // namespace
}  // namespace BkWin
