// Image files read from the disk (scaled images, skin files, storage images):
// their headers are checked against the sizes this program can draw before
// anything is decoded, and the pools' images from files share one total of
// decoded bytes. A small file may name a huge picture; decoding costs four
// bytes a pixel whatever the file's size.
#pragma once

#include <cstdint>
#include <string>

#include "ui/resources/bkres.h"

namespace BkWin {

// The largest image drawn: the 850 by 580 window at the top supported rate
// 4.0 is 3400 by 2320 pixels; strips of states put several of those side by
// side, never on top of each other.
constexpr uint32_t kBkMaxImageFileWidth = 16384;
constexpr uint32_t kBkMaxImageFileHeight = 4096;
constexpr uint64_t kBkMaxImageFilePixels = 3400ull * 2320ull * 2ull;
// What the pools may hold, in total, of images decoded from files: as much as
// one image of the largest size (63 MB). The program's own artwork needs 2 MB
// at rate 4.0; what skins make of a pooled image comes on top.
constexpr uint64_t kBkMaxPooledFileImageBytes = kBkMaxImageFilePixels * 4;

// What a file's header says about the picture in it.
struct BkImageFileInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    // What decoding it costs: four bytes a pixel (GIF frames add their own).
    uint64_t decodedBytes = 0;
};

// Reads the size from the header of a PNG, JPEG, GIF or BMP; false for any
// other format and for a header that is cut or names no size. For a GIF every
// frame is walked, since each is decoded in full.
bool BkReadImageFileInfo(const BkResBuffer& bytes, BkImageFileInfo& info);
// True when a picture of that size is one this program could draw.
bool BkIsDrawableImageSize(uint32_t width, uint32_t height);
// Reads an image file whose header names a drawable picture; false when it
// is missing, larger than any such picture's file, of an unknown format or
// of a size out of bounds.
bool BkReadImageFile(const std::wstring& path, BkResBuffer& bytes, BkImageFileInfo& info);

// The shared total of the pools' images from files. Pools never free
// images, so what is taken stays taken.
class BkImageFileBudget {
public:
    // True, and counted, when `bytes` more stay within the total.
    static bool Take(uint64_t bytes);
    // Gives back what a decode that failed had taken.
    static void GiveBack(uint64_t bytes);
    static uint64_t Used();
};

}  // namespace BkWin
