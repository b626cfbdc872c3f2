// The benchmark's targets: each figure beside what it should reach and
// whether it does, as a table line or (with --json) as one JSON object per
// line, so that runs can be compared and checked by a script.
#pragma once

#include <string>
#include <utility>

namespace Bench {

enum class Outcome { kMet, kNotMet, kNotMeasured };

struct Figure {
    Figure() = default;
    Figure(std::string name_, double value_, std::string unit_, std::string target_)
        : name(std::move(name_)), value(value_), unit(std::move(unit_)), target(std::move(target_))
    {
    }

    std::string name;
    double value = 0.0;
    std::string unit;
    std::string target;  // as a person reads it: "<= 1.3x bare"
    Outcome outcome = Outcome::kNotMeasured;
    std::string note;    // what the value is measured against, if anything
};

class FigureSheet {
public:
    explicit FigureSheet(bool json) : m_json(json) {}

    // Prints the heading of a group of figures (text form only).
    void Heading(const char* text) const;
    void Print(const Figure& figure) const;
    [[nodiscard]] bool Json() const noexcept { return m_json; }

private:
    bool m_json;
};

// The outcome of `value <= limit`.
inline Outcome AtMost(double value, double limit)
{
    return value <= limit ? Outcome::kMet : Outcome::kNotMet;
}

}  // namespace Bench
