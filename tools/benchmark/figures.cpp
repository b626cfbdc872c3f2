/*
 * Prints each figure as an aligned table line or as one JSON object on a line of its own. Print
 * first decides whether there is a value to show, then formats it for the chosen form; headings
 * are dropped in JSON so that every line written here stays parseable.
 */
#include "tools/benchmark/figures.h"

#include <cmath>
#include <cstdio>

namespace Bench {
namespace {

// The text as a JSON string: the figures' texts are ASCII, so quotes,
// backslashes and control characters are all there is to escape.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* OutcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::kMet:
        return "met";
    case Outcome::kNotMet:
        return "not met";
    default:
        return "not measured";
    }
}

}  // namespace

void FigureSheet::Heading(const char* text) const
{
    if (!m_json)
        std::printf("\n%s\n", text);
}

void FigureSheet::Print(const Figure& figure) const
{
    // JSON has no NaN or infinity, so a value that isn't finite is shown like one not measured.
    const bool measured = figure.outcome != Outcome::kNotMeasured && std::isfinite(figure.value);
    if (m_json) {
        char value[64] = "null";
        if (measured)
            std::snprintf(value, sizeof(value), "%.6g", figure.value);
        // Three states: null keeps "not measured" apart from a missed target.
        const char* met = figure.outcome == Outcome::kMet ? "true" : figure.outcome == Outcome::kNotMet ? "false" : "null";
        std::printf("{\"figure\": %s, \"value\": %s, \"unit\": %s, \"target\": %s, \"met\": %s", Quoted(figure.name).c_str(),
                    value, Quoted(figure.unit).c_str(), Quoted(figure.target).c_str(), met);
        if (!figure.note.empty())
            std::printf(", \"note\": %s", Quoted(figure.note).c_str());
        std::printf("}\n");
    } else {
        char value[64] = "-";
        // Values below 1 get four decimals, so 0.01234 shows as 0.0123 instead of 0.01.
        if (measured)
            std::snprintf(value, sizeof(value), figure.value < 1 ? "%.4f %s" : "%.2f %s", figure.value, figure.unit.c_str());
        std::printf("  %-38s %14s   target %-18s %s", figure.name.c_str(), value, figure.target.c_str(),
                    OutcomeText(figure.outcome));
        if (!figure.note.empty())
            std::printf("  (%s)", figure.note.c_str());
        std::printf("\n");
    }
    // Pushes each figure out at once, even when the output is redirected and therefore buffered.
    std::fflush(stdout);
}

}  // namespace Bench
