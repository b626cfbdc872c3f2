// Stand-in for the few Windows types, macros and calls that the parsers
// fuzzed here touch, so they build natively with clang and the sanitizers.
// Not a Windows layer: only what these sources name, with the Windows sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

using BYTE = unsigned char;
using WORD = unsigned short;
using DWORD = unsigned long;
using UINT = unsigned int;
using COLORREF = DWORD;

#define CLR_INVALID 0xFFFFFFFF
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define ARRAYSIZE(a) (sizeof(a) / sizeof((a)[0]))

// Reads nothing: the fuzzed code gets its text through the seams.
DWORD GetPrivateProfileStringW(const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                               wchar_t* buffer, DWORD size, const wchar_t* file);
void* SecureZeroMemory(void* memory, size_t length);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);
