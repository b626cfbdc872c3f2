// Turning the fuzzer's bytes into the texts the parsers take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Pairs of bytes as UTF-16 code units (little endian), as the program's wide
// strings hold them on Windows; an odd last byte is dropped.
inline std::wstring WideFromBytes(const uint8_t* data, size_t size)
{
    std::wstring text;
    text.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    return text;
}

// The bytes up to the first NUL, as the narrow attribute values arrive.
inline std::string NarrowFromBytes(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    return text.substr(0, text.find('\0'));
}
