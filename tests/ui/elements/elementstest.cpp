#include "tests/ui/elements/elementstest.h"

#include <tinyxml.h>

#include <cstdlib>

#include "base/bkhandle.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

void BkTestLoadSkins()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the work, so the load is tried once and not repeated whatever its outcome.
    loaded = true;
    TiXmlDocument document;
    document.Parse(
        "<skins>"
        "<png name=\"t_states\" src=\"951\" subwidth=\"20\"/>"
        "<png name=\"t_icon\" src=\"952\"/>"
        "<png name=\"t_mask\" src=\"953\"/>"
        "<png name=\"t_quad\" src=\"954\"/>"
        "<png name=\"t_frames\" src=\"955\" subwidth=\"10\"/>"
        "<png name=\"t_block\" src=\"956\"/>"
        "</skins>");
    BkSkinTable::Load(document.RootElement());
}

bool BkRgbNear(DWORD a, DWORD b, int tolerance)
{
    // Compares blue, green, then red. 0xFF0000 against 0xFA0300 differs by 0, 3 and 5, so
    // tolerance 5 accepts and 4 rejects.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

std::wstring BkTestWriteTempFile(const std::wstring& name, const std::string& bytes)
{
    wchar_t directory[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, directory);
    // The process id keeps parallel test processes apart; within one process the same name
    // replaces the earlier file.
    const std::wstring path = std::wstring(directory) + L"viru_elements_" +
                              std::to_wstring(::GetCurrentProcessId()) + L"_" + name;
    CBkFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file)
        ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return path;
}

std::string BkTestPngBytes(WORD id)
{
    BkResBuffer buffer;
    BkResLoadData(id, "png", buffer);
    return buffer;
}

}  // namespace BkWin
