// Reads back what an installer made, for installer.sh:
//   install_probe --link FILE.lnk   prints "target|arguments|icon|icon index"
//   install_probe --version FILE    prints "fixed version|FileVersion|ProductVersion"
//   install_probe --hold FILE WHILE opens FILE shared with no one, prints "held"
//                                   and keeps it so while WHILE exists (60 s at most)
// Exit code 1 when the file cannot be read.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/bkhandle.h"
#include "base/bkstrconv.h"

namespace {

// Turns one shortcut or one version resource into a single line of fields split by '|', written as
// UTF-8. wmain picks PrintLink or PrintVersion by the first argument, and their return value
// becomes the exit code. Both print only after the reads they depend on have succeeded, so a
// failed run leaves no partial line.
void PrintLine(const std::wstring& line)
{
    std::printf("%s\n", BkWin::BkWideToUtf8(line).c_str());
}

int PrintLink(const wchar_t* path)
{
    if (FAILED(::CoInitialize(nullptr)))
        return 1;
    // Stays 1 until the line is printed, so a failure at any step below still passes through the
    // Release calls and CoUninitialize.
    int result = 1;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t target[MAX_PATH] = {}, args[MAX_PATH] = {}, icon[MAX_PATH] = {};
            int iconIndex = -1;
            // The raw path keeps environment variables such as %ProgramFiles% unexpanded, so the
            // output shows what is stored in the link.
            if (SUCCEEDED(file->Load(path, STGM_READ)) &&
                SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
                SUCCEEDED(link->GetArguments(args, MAX_PATH)) &&
                SUCCEEDED(link->GetIconLocation(icon, MAX_PATH, &iconIndex))) {
                PrintLine(std::wstring(target) + L"|" + args + L"|" + icon + L"|" + std::to_wstring(iconIndex));
                result = 0;
            }
            file->Release();
        }
        link->Release();
    }
    ::CoUninitialize();
    return result;
}

// Looks a name up under the first language listed in the block and gives an empty string if it is
// missing, so the printed line keeps its three fields. The result is a copy, as the queried
// pointers lead into the block.
std::wstring QueryString(const std::vector<BYTE>& block, const wchar_t* name)
{
    struct Translation { WORD language; WORD codePage; }* translations = nullptr;
    UINT size = 0;
    if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &size) ||
        size < sizeof(Translation))
        return L"";
    wchar_t key[80];
    // Language 0x0409 with code page 0x04b0 gives \StringFileInfo\040904b0\FileVersion; the
    // four-digit padding is part of the key.
    std::swprintf(key, 80, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language, translations[0].codePage, name);
    wchar_t* value = nullptr;
    if (!::VerQueryValueW(block.data(), key, reinterpret_cast<void**>(&value), &size) || !value)
        return L"";
    return value;
}

int PrintVersion(const wchar_t* path)
{
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return 1;
    std::vector<BYTE> block(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!::GetFileVersionInfoW(path, 0, size, block.data()) ||
        !::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed)
        return 1;
    wchar_t numbers[64];
    // Each 32-bit half holds two numbers, the high word first: 0x00010002 and 0x00030004 print as
    // 1.2.3.4.
    std::swprintf(numbers, 64, L"%u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                  HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    PrintLine(std::wstring(numbers) + L"|" + QueryString(block, L"FileVersion") + L"|" +
              QueryString(block, L"ProductVersion"));
    return 0;
}

int HoldFile(const wchar_t* path, const wchar_t* whileExists)
{
    BkWin::CBkFileHandle file(::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    for (int i = 0; i < 600 && ::GetFileAttributesW(whileExists) != INVALID_FILE_ATTRIBUTES; ++i)
        ::Sleep(100);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"--link") == 0)
        return PrintLink(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"--version") == 0)
        return PrintVersion(argv[2]);
    if (argc == 4 && std::wcscmp(argv[1], L"--hold") == 0)
        return HoldFile(argv[2], argv[3]);
    std::fprintf(stderr, "usage: install_probe --link FILE.lnk | --version FILE | --hold FILE WHILE\n");
    return 2;
}
