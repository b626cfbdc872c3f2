// Test fixtures of ui/elements: the skins over the known-colour test images,
// colour comparison with a tolerance, and temporary image files.
#pragma once

#include <windows.h>

#include <string>

namespace BkWin {

// RGB values (0xRRGGBB) the test images are made of.
constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kGreen = 0x00FF00;
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kYellow = 0xFFFF00;
constexpr DWORD kCyan = 0x00FFFF;
constexpr DWORD kMagenta = 0xFF00FF;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kBlack = 0x000000;

// Loads, once per process, the skins of the test images:
//   t_states  four 20 x 20 states: red, green, blue, yellow
//   t_icon    8 x 6 cyan;  t_mask  4 x 4 magenta
//   t_quad    100 x 100 quadrants: red, green / blue, yellow
//   t_frames  three 10 x 10 frames: red, green, blue (subwidth 10)
//   t_block   40 x 30 green
void BkTestLoadSkins();

// Each channel within `tolerance` of the other's.
bool BkRgbNear(DWORD a, DWORD b, int tolerance);
// 0xRRGGBB for a COLORREF-style triple.
constexpr DWORD BkRgb(int r, int g, int b) { return (DWORD(r) << 16) | (DWORD(g) << 8) | DWORD(b); }

// Writes bytes to a new file in the temporary directory; returns its path.
std::wstring BkTestWriteTempFile(const std::wstring& name, const std::string& bytes);
// The bytes of an embedded test PNG.
std::string BkTestPngBytes(WORD id);

}  // namespace BkWin
