// Runs a program (by default this one) with arguments and reads the
// "name=value" lines it prints: how the benchmark measures in fresh processes.
#pragma once

#include <map>
#include <string>

namespace Bench {

using Figures = std::map<std::string, double>;

// The full path of this program.
std::wstring SelfPath();
// True when the program ran, exited with 0 and printed at least one figure.
bool RunChild(const std::wstring& program, const std::wstring& arguments, Figures& figures);
// Prints the figures as "name=value" lines, for the parent to read.
void PrintChildFigures(const Figures& figures);

}  // namespace Bench
