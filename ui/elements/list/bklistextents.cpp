/*
 * Sums item lengths by index and turns offsets back into indices. Append and Set keep the two
 * plain vectors, the tree and the totals in step; Start adds up tree nodes, and LowerBound
 * descends through the same nodes, which both range searches build on. Items are added at the end
 * or changed in place, so an insertion elsewhere takes Clear and a new run of Append.
 */
#include "ui/elements/list/bklistextents.h"

#include <algorithm>

namespace BkWin {
namespace {

// The lowest set bit: 12 (binary 1100) gives 4, and 0 gives 0.
constexpr size_t LowBit(size_t i) noexcept
{
    return i & (~i + 1);
}

}  // namespace

void CBkListExtents::Clear() noexcept
{
    m_main.clear();
    m_cross.clear();
    m_tree.clear();
    m_mainTotal = 0;
    m_crossTotal = 0;
}

void CBkListExtents::Reserve(size_t count)
{
    m_main.reserve(count);
    m_cross.reserve(count);
    m_tree.reserve(count + 1);
}

void CBkListExtents::Append(int main, int cross)
{
    main = std::max(0, main);
    cross = std::max(0, cross);
    if (m_tree.empty())
        m_tree.push_back(0);
    m_main.push_back(main);
    m_cross.push_back(cross);
    // Node k covers the lengths (k - LowBit(k), k]: the new one plus the
    // ones before it that the node spans.
    const size_t k = m_main.size();
    m_tree.push_back(main + Start(k - 1) - Start(k - LowBit(k)));
    m_mainTotal += main;
    m_crossTotal += cross;
}

void CBkListExtents::Set(size_t index, int main, int cross)
{
    if (index >= m_main.size())
        return;
    main = std::max(0, main);
    cross = std::max(0, cross);
    const int64_t change = int64_t{main} - m_main[index];
    m_crossTotal += int64_t{cross} - m_cross[index];
    m_main[index] = main;
    m_cross[index] = cross;
    if (change == 0)
        return;
    m_mainTotal += change;
    for (size_t k = index + 1; k < m_tree.size(); k += LowBit(k))
        m_tree[k] += change;
}

int64_t CBkListExtents::Start(size_t index) const noexcept
{
    int64_t sum = 0;
    for (size_t k = std::min(index, m_main.size()); k > 0; k -= LowBit(k))
        sum += m_tree[k];
    return sum;
}

size_t CBkListExtents::LowerBound(int64_t target) const noexcept
{
    const size_t n = m_main.size();
    if (n == 0)
        return 0;
    size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    size_t pos = 0;
    int64_t rest = target;
    for (; step > 0; step /= 2) {
        // A node is stepped over while its sum is below what is left. Lengths 10, 20, 30 and
        // target 30: node 2 (30) is not below 30, node 1 (10) is, so pos ends at 1.
        if (pos + step <= n && m_tree[pos + step] < rest) {
            pos += step;
            rest -= m_tree[pos];
        }
    }
    return pos;  // Start(pos) < target <= Start(pos + 1), or n
}

size_t CBkListExtents::FirstEndingAtOrAfter(int64_t offset) const noexcept
{
    return LowerBound(offset);
}

size_t CBkListExtents::FirstStartingAfter(int64_t offset) const noexcept
{
    if (offset < 0)
        return 0;
    // Offset 10 with lengths 10, 20, 30: LowerBound(11) is 1, so the answer is 2, which starts at
    // 30.
    const size_t index = LowerBound(offset + 1);
    return std::min(index + 1, m_main.size());
}

}  // namespace BkWin
