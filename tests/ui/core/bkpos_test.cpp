// The position grammar and coordinate resolution, as tables of cases.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "ui/core/bkpos.h"

namespace BkWin {
namespace {

struct ParseCase {
    const char* text;
    int count;
    // center, farEdge, value for each of the first `count` items
    BkPosItem items[4];
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class PosParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PosParseTest, ReadsItems)
{
    const ParseCase& c = GetParam();
    const BkPosList list = BkParsePos(c.text);
    ASSERT_EQ(list.count, c.count) << c.text;
    for (int i = 0; i < c.count; ++i) {
        EXPECT_EQ(list.items[i].center, c.items[i].center) << c.text << " item " << i;
        EXPECT_EQ(list.items[i].farEdge, c.items[i].farEdge) << c.text << " item " << i;
        EXPECT_EQ(list.items[i].value, c.items[i].value) << c.text << " item " << i;
    }
}

constexpr BkPosItem N(int v) { return {false, false, v}; }
constexpr BkPosItem F(int v) { return {false, true, v}; }
constexpr BkPosItem C(int v) { return {true, false, v}; }
constexpr BkPosItem CF(int v) { return {true, true, v}; }

INSTANTIATE_TEST_SUITE_P(
    Grammar, PosParseTest,
    ::testing::Values(
        ParseCase{"0,0,-0,-0", 4, {N(0), N(0), F(0), F(0)}},
        ParseCase{"10,|-10,30,|10", 4, {N(10), CF(10), N(30), C(10)}},
        ParseCase{"-150,7,-80,33", 4, {F(150), N(7), F(80), N(33)}},
        // "w" adds the first number to the third, "h" the second to the fourth.
        ParseCase{"10,10,w100,h20", 4, {N(10), N(10), N(110), N(30)}},
        ParseCase{"|-5,-3,-w20,|h4", 4, {CF(5), F(3), F(25), C(7)}},
        // The letters count only in their own items.
        ParseCase{"w7,h8,30,40", 4, {N(7), N(8), N(30), N(40)}},
        ParseCase{"1,2,h30,w40", 4, {N(1), N(2), N(30), N(40)}},
        ParseCase{"5,5", 2, {N(5), N(5)}},
        ParseCase{"|0,-0", 2, {C(0), F(0)}},
        // Items after the fourth are ignored.
        ParseCase{"1,2,3,4,5,6", 4, {N(1), N(2), N(3), N(4)}},
        // The number ends at the first non-digit; no digits read 0.
        ParseCase{"12px,3.5,abc,", 4, {N(12), N(3), N(0), N(0)}},
        // One or three items count as no position at all.
        ParseCase{"5", 0, {}}, ParseCase{"5,5,9", 0, {}}, ParseCase{"", 0, {}},
        ParseCase{"1,2,3,", 4, {N(1), N(2), N(3), N(0)}},
        ParseCase{"1,2,", 0, {}},
        // Absurd magnitudes are clamped, never overflowed.
        ParseCase{"99999999999999999999,-99999999999999999999,w99999999999,h99999999999",
                  4,
                  {N(kBkPosValueLimit), F(kBkPosValueLimit), N(kBkPosValueLimit),
                   N(kBkPosValueLimit)}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "case" + std::to_string(info.index); });

TEST(PosParse, NullTextIsNoPosition)
{
    EXPECT_EQ(BkParsePos(nullptr).count, 0);
}

struct ResolveCase {
    BkPosItem item;
    int nearEdge;
    int farEdge;
    int expected;
};

void PrintTo(const ResolveCase& c, std::ostream* os)
{
    *os << (c.item.center ? "|" : "") << (c.item.farEdge ? "-" : "") << c.item.value << " in ["
        << c.nearEdge << ", " << c.farEdge << "]";
}

class PosResolveTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(PosResolveTest, Resolves)
{
    const ResolveCase& c = GetParam();
    EXPECT_EQ(BkResolvePosItem(c.item, c.nearEdge, c.farEdge), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PosResolveTest,
    ::testing::Values(ResolveCase{N(10), 100, 300, 110},   // near edge + v
                      ResolveCase{F(10), 100, 300, 290},   // far edge - v
                      ResolveCase{C(10), 100, 300, 210},   // middle + v
                      ResolveCase{CF(10), 100, 300, 190},  // middle - v
                      ResolveCase{F(0), 0, 200, 200},
                      // Half of an odd span is truncated toward zero.
                      ResolveCase{CF(10), 0, 21, 0}, ResolveCase{CF(10), 0, 41, 10},
                      ResolveCase{C(10), 0, 41, 30},
                      // A reversed span (a container narrower than its margins).
                      ResolveCase{C(0), 10, -11, 0},
                      // Extremes saturate instead of wrapping.
                      ResolveCase{N(kBkPosValueLimit), INT_MAX - 5, INT_MAX, INT_MAX},
                      ResolveCase{F(kBkPosValueLimit), INT_MIN, INT_MIN + 5, INT_MIN}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) {
        return "case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace BkWin
