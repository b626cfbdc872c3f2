// Runs the resource probe program from a temporary program directory of its
// own (under a chosen executable name, with chosen files beside it) and
// collects what it printed.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace BkWin {
namespace test {

class ProgramDir {
public:
    // Copies the probe program into a fresh directory as `<exeName>.exe`.
    explicit ProgramDir(const std::wstring& exeName);
    ~ProgramDir();
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    const std::wstring& Path() const { return m_dir; }
    const std::wstring& ExeName() const { return m_exeName; }
    // Writes a file below the directory, creating the directories on the way.
    bool Write(const std::wstring& relative, const std::string& bytes) const;
    // Runs the probe with the arguments; "key=value" lines become the map.
    std::map<std::string, std::string> Run(const std::wstring& arguments) const;

private:
    std::wstring m_dir;
    std::wstring m_exeName;
};

// A name no other test process uses, so hidden probe windows never meet.
std::wstring UniqueName(const wchar_t* prefix);
// The monitor DPI this process sees (96 normally, 144 under a --dpi 144 prefix).
int MonitorDpi();
// The bytes of an embedded test image.
std::string ResourceBytes(WORD id);

}  // namespace test
}  // namespace BkWin
