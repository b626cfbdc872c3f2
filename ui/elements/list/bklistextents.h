// The extents of a list's items along its axis and across it, by index: the
// start of any item, the totals and the items that meet a range in
// logarithmic time (a Fenwick tree over the lengths), so that a list of
// 100,000 items finds what is in view without walking them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BkWin {

class CBkListExtents {
public:
    size_t Size() const noexcept { return m_main.size(); }
    void Clear() noexcept;
    void Reserve(size_t count);
    // Negative lengths count as 0: starts never go backwards.
    void Append(int main, int cross);
    void Set(size_t index, int main, int cross);
    int Main(size_t index) const noexcept { return m_main[index]; }
    int Cross(size_t index) const noexcept { return m_cross[index]; }
    // The sum of the lengths before `index` (any index up to Size()).
    int64_t Start(size_t index) const noexcept;
    int64_t MainTotal() const noexcept { return m_mainTotal; }
    int64_t CrossTotal() const noexcept { return m_crossTotal; }
    // The first index whose end (start + length) is at least `offset`;
    // Size() when there is none.
    size_t FirstEndingAtOrAfter(int64_t offset) const noexcept;
    // The first index whose start is beyond `offset`; Size() when none.
    size_t FirstStartingAfter(int64_t offset) const noexcept;

private:
    // The first index i whose Start(i + 1) is at least `target`, else Size().
    size_t LowerBound(int64_t target) const noexcept;

    std::vector<int> m_main;
    std::vector<int> m_cross;
    std::vector<int64_t> m_tree;  // 1-based Fenwick tree of m_main
    int64_t m_mainTotal = 0;
    int64_t m_crossTotal = 0;
};

}  // namespace BkWin
