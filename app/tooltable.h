// The tools behind the tiles of the tool box: which element id starts which
// Windows program, how, and whether a click is reported as a usage event.
#pragma once

#include <windows.h>

namespace ToolTable {

enum class LaunchKind {
    Shell,              // ShellExecuteW with the entry's verb, file, parameters and show command
    CommandInterpreter, // the file as a command line for the system's command interpreter; waits for it
    ShellNativeSystem,  // like Shell, with WOW64 file-system redirection switched off around it
};

struct ToolEntry {
    int elementId;           // the tile's id in the layout
    const wchar_t* name;     // the tile's name, also the usage event's function name
    bool reported;           // whether a click reports a usage event before the launch
    LaunchKind kind;
    const wchar_t* verb;
    const wchar_t* file;
    const wchar_t* parameters;
    int show;
};

constexpr int kFirstToolId = 322;
constexpr int kLastToolId = 331;
constexpr int kToolCount = kLastToolId - kFirstToolId + 1;

// The entry of a tile id, or nullptr when the id is no tool tile.
const ToolEntry* FindToolEntry(int elementId);

// Starts the entry's tool. Shell results are not checked: a missing tool or a
// cancelled elevation prompt is silent.
void LaunchTool(const ToolEntry& entry);

}  // namespace ToolTable
