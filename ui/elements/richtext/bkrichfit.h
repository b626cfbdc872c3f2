// The longest prefix of a text that fits a line, found with few measurements
// of short prefixes: measuring every prefix from the whole remaining text
// down would make wrapping a long text quadratic in its length. Lines break
// between characters, never inside a UTF-16 surrogate pair. Also where an
// offset that runs past the line's end leaves the pen.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace BkWin {

// The largest n in [0, count] with fits(n), for a `fits` that holds for 0 and
// stops holding from some n on (wider prefixes never fit better). Starts at
// `guess` (the count of the previous line is a good one), gallops away from
// it and bisects, so the measured prefixes stay near the answer's length.
template <class Fits>
size_t BkLongestFittingPrefix(size_t count, size_t guess, Fits&& fits)
{
    if (count == 0)
        return 0;
    guess = std::clamp<size_t>(guess, 1, count);
    size_t good = 0;      // fits
    size_t bad = count + 1;  // does not fit (count + 1: none known)
    if (fits(guess)) {
        good = guess;
        size_t step = 1;
        while (good < count) {
            const size_t probe = std::min(count, good + step);
            if (!fits(probe)) {
                bad = probe;
                break;
            }
            good = probe;
            step *= 2;
        }
        if (good == count)
            return count;
    } else {
        bad = guess;
        size_t step = 1;
        while (true) {
            if (bad <= step) {
                good = 0;
                break;
            }
            const size_t probe = bad - step;
            if (fits(probe)) {
                good = probe;
                break;
            }
            bad = probe;
            step *= 2;
        }
    }
    while (bad - good > 1) {
        const size_t middle = good + (bad - good) / 2;
        if (fits(middle))
            good = middle;
        else
            bad = middle;
    }
    return good;
}

// Lines an overflow of `overflow` (> 0) takes, and where it ends on the last
// of them, for lines `width` (> 0) wide: in whole pixels, and in fractional
// ones.
inline int64_t BkLinesTaken(int64_t overflow, int64_t width)
{
    return (overflow + width - 1) / width;
}

inline double BkLinesTaken(double overflow, double width)
{
    return std::ceil(overflow / width);
}

inline int64_t BkRestOnLastLine(int64_t overflow, int64_t width)
{
    return overflow % width;
}

inline double BkRestOnLastLine(double overflow, double width)
{
    return std::fmod(overflow, width);
}

// A pen that an offset moved to `x`, past `limit`, continues on the lines
// below, each from `left`; a line with no width takes the pen down one line
// to its start. False (and nothing changed) when `x` is within the line.
template <class Number>
bool BkWrapOffset(Number& x, Number& y, Number left, Number limit, Number lineSpacing)
{
    if (x <= limit)
        return false;
    const Number width = limit - left;
    if (width > 0) {
        const Number overflow = x - limit;
        y += BkLinesTaken(overflow, width) * lineSpacing;
        x = BkRestOnLastLine(overflow, width) + left;
    } else {
        y += lineSpacing;
        x = left;
    }
    return true;
}

inline bool BkIsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

inline bool BkIsLowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// `fit` of the `count` units at `text`, one less when it would end between
// the two halves of a surrogate pair.
inline size_t BkWholeCharacters(const wchar_t* text, size_t count, size_t fit)
{
    if (fit > 0 && fit < count && BkIsHighSurrogate(text[fit - 1]) && BkIsLowSurrogate(text[fit]))
        return fit - 1;
    return fit;
}

// The units of the first character of the `count` at `text`: 2 for a pair.
inline size_t BkFirstCharacterLength(const wchar_t* text, size_t count)
{
    if (count == 0)
        return 0;
    return count >= 2 && BkIsHighSurrogate(text[0]) && BkIsLowSurrogate(text[1]) ? 2 : 1;
}

}  // namespace BkWin
