// Bitmap files that are small on disk and large when decoded: one colour,
// run-length encoded at 8 bits a pixel (BI_RLE8), about 8 bytes per 1,000
// pixels. Decoded they cost four bytes a pixel like any other picture. And
// the writing of such a file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/bkhandle.h"

namespace BkWin {
namespace test {

// A width by height BMP file of one colour (0xRRGGBB), rows bottom-up.
inline std::string RunLengthBitmap(int width, int height, DWORD rgb)
{
    std::string data;
    for (int y = 0; y < height; ++y) {
        for (int left = width; left > 0; left -= 255) {
            data += static_cast<char>(left < 255 ? left : 255);
            data += '\x01';  // palette index 1: the colour
        }
        data += std::string("\0\0", 2);  // end of line
    }
    data += std::string("\0\x01", 2);  // end of bitmap
    const uint32_t offset = 14 + 40 + 2 * 4;
    std::string file;
    const auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file += "BM";
    put(offset + static_cast<uint32_t>(data.size()), 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(8, 2);
    put(BI_RLE8, 4);
    put(static_cast<uint32_t>(data.size()), 4);
    put(0, 4);
    put(0, 4);
    put(2, 4);
    put(0, 4);
    put(0, 4);  // index 0: black
    put(rgb & 0xFFFFFF, 4);  // blue, green, red, 0 in memory
    return file + data;
}

// Writes bytes to a new file (replacing one that is there); true when all were written.
inline bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    CBkFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace test
}  // namespace BkWin
