// Process-wide image pools: each image id is decoded once and kept until the
// process ends. The pools own everything they hand out.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "base/bkhandle.h"
#include "ui/resources/bkbitmap.h"
#include "ui/resources/bkgdiplus.h"
#include "ui/resources/bkres.h"

namespace BkWin {

// Decodes bytes through a memory stream; the image does not depend on the
// bytes afterwards. Null when GDI+ rejects them.
std::unique_ptr<Gdiplus::Image> BkDecodeImage(const BkResBuffer& bytes);
// True for a decoded image of non-zero size (pools store empty images for
// bytes that did not decode: they draw nothing and measure 0 x 0).
bool BkIsImageUsable(Gdiplus::Image* image);

// Empties the PNG, JPG and skin pools so that the next request fetches again,
// after the resource override changed. The skin table must have been emptied
// first: its skins point into the pools.
void BkResetImagePools() noexcept;

class BkPngPool {
public:
    static BkPngPool& Instance();
    // The embedded PNG; null when its bytes cannot be fetched (retried later).
    Gdiplus::Image* GetPng(UINT id);
    // The variant made for the current display scale; `rate` receives the scale
    // it was drawn for. Null at scale 1.0 or when no file fits (retried later).
    Gdiplus::Image* GetDpiPng(UINT id, double* rate = nullptr);
    // Drops every pooled image; only while no skin holds one.
    void Reset() noexcept;

private:
    BkPngPool();
    std::unordered_map<UINT, std::unique_ptr<Gdiplus::Image>> m_images;
    // Null for a variant refused once the pools' total of file images was
    // reached: the total never shrinks, so it is not read again.
    std::unordered_map<UINT, std::unique_ptr<Gdiplus::Image>> m_dpiImages;
    std::unordered_map<UINT, double> m_dpiRates;
};

class BkJpgPool {
public:
    static BkJpgPool& Instance();
    // Never null once GDI+ runs: a missing or undecodable JPG is an empty image.
    Gdiplus::Image* GetJpg(UINT id);
    // Drops every pooled image; only while no skin holds one.
    void Reset() noexcept;

private:
    BkJpgPool();
    std::unordered_map<UINT, std::unique_ptr<Gdiplus::Image>> m_images;
};

class BkBmpPool {
public:
    static BkBmpPool& Instance();
    HBITMAP GetBmp(UINT id);

private:
    BkBmpPool() = default;
    std::unordered_map<UINT, CBkHBitmap> m_bitmaps;
};

// Image files named by full path (storage images), each decoded once.
class BkFileImagePool {
public:
    static BkFileImagePool& Instance();
    // The file's image; an empty image for a file that does not decode, is
    // out of bounds or past the pools' total (kept: the file is not read
    // again). Null while the file does not exist (looked for again).
    Gdiplus::Image* GetImage(const std::wstring& path);

private:
    BkFileImagePool();
    std::unordered_map<std::wstring, std::unique_ptr<Gdiplus::Image>> m_images;
};

class BkSkinPool {
public:
    static BkSkinPool& Instance();
    // A copy of the pooled premultiplied bitmap of `file` (relative to the
    // program directory) or, failing that, of resource (id, type).
    bool GetSkinBitmap(UINT id, const std::wstring& file, const char* type, CBkBitmap& output);
    const std::wstring& GetBaseDir() const noexcept { return m_baseDir; }
    // Drops every pooled bitmap (callers hold copies).
    void Reset() noexcept;

private:
    // Skins name an image by all three: two files with the same (or the
    // default) id, or a png and a jpg resource of one id, are different images.
    struct Key {
        std::string type;
        std::wstring file;
        UINT id = 0;
        bool operator==(const Key& other) const
        {
            return id == other.id && type == other.type && file == other.file;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };

    BkSkinPool();
    std::unordered_map<Key, CBkBitmap, KeyHash> m_bitmaps;
    // Program directory with a trailing backslash.
    std::wstring m_baseDir;
};

}  // namespace BkWin
