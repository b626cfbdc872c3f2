// The tool table and the launches it describes.
#include "app/tooltable.h"

#include <shellapi.h>

#include <cstdlib>

#include "services/sysinfo.h"

namespace ToolTable {
namespace {

constexpr ToolEntry kTools[kToolCount] = {
    {322, L"软件卸载", true, LaunchKind::Shell, L"OPEN", L"rundll32.exe",
     L"shell32.dll Control_RunDLL appwiz.cpl", SW_SHOW},
    {323, L"磁盘清理", true, LaunchKind::Shell, L"open", L"cleanmgr", L"", SW_SHOWNORMAL},
    {324, L"远程桌面", true, LaunchKind::Shell, L"open", L"mstsc.exe", L"", SW_SHOWNORMAL},
    {325, L"桌面图标设置", true, LaunchKind::Shell, L"OPEN", L"rundll32.exe",
     L"shell32.dll,Control_RunDLL desk.cpl,,0", SW_SHOW},
    {326, L"控制面板", false, LaunchKind::Shell, L"open", L"control", L"", SW_SHOWNORMAL},
    {327, L"计算器", false, LaunchKind::Shell, L"open", L"calc", L"", SW_SHOWNORMAL},
    {328, L"磁盘检测", true, LaunchKind::CommandInterpreter, nullptr, L"chkdsk", nullptr, SW_SHOWNORMAL},
    {329, L"磁盘管理", true, LaunchKind::Shell, L"open", L"diskmgmt.msc", L"", SW_SHOWNORMAL},
    {330, L"流氓软件清理", true, LaunchKind::ShellNativeSystem, L"open", L"mrt.exe", L"", SW_SHOWNORMAL},
    {331, L"设置文件关联", true, LaunchKind::Shell, L"open", L"control.exe",
     L"/name Microsoft.DefaultPrograms /page pageDefaultProgram", SW_SHOW},
};

void ShellOpen(const ToolEntry& entry)
{
    ::ShellExecuteW(nullptr, entry.verb, entry.file, entry.parameters, nullptr, entry.show);
}

// Asked once: does this 32-bit process run on 64-bit Windows? -1 when the
// system cannot tell.
int RunsUnderWow64()
{
    static const int answer = [] {
        BOOL wow64 = FALSE;
        if (!IsWow64(::GetCurrentProcess(), &wow64))
            return -1;
        return wow64 ? 1 : 0;
    }();
    return answer;
}

// A 32-bit process would find the tool in the 32-bit system directory, where
// it does not exist; with redirection off the shell looks in the native one.
void ShellOpenNative(const ToolEntry& entry)
{
    if (RunsUnderWow64() != 1) {
        ShellOpen(entry);
        return;
    }
    PVOID old = nullptr;
    const bool disabled = DisableFsRedirection(&old);
    ShellOpen(entry);
    if (disabled)
        RevertFsRedirection(old);
}

}  // namespace

const ToolEntry* FindToolEntry(int elementId)
{
    if (elementId < kFirstToolId || elementId > kLastToolId)
        return nullptr;
    return &kTools[elementId - kFirstToolId];
}

void LaunchTool(const ToolEntry& entry)
{
    switch (entry.kind) {
    case LaunchKind::Shell:
        ShellOpen(entry);
        break;
    case LaunchKind::CommandInterpreter:
        // The runtime starts %COMSPEC% (else cmd.exe) and waits for it.
        _wsystem(entry.file);
        break;
    case LaunchKind::ShellNativeSystem:
        ShellOpenNative(entry);
        break;
    }
}

}  // namespace ToolTable
