// The shadow image, drawn as a nine-part grid around whatever rectangle the
// shadow window has.
#pragma once

#include <windows.h>

#include <string>

#include "ui/host/bkrefimpl.h"
#include "ui/resources/bkbitmap.h"

namespace BkWin {

class BkShadowDrawable : public BkRefImpl {
public:
    BkShadowDrawable() noexcept = default;

    // Draws the skin's state-0 image into the drawable's own bitmap and sets the
    // margins to the image's middle; a missing skin leaves no bitmap (false).
    // Scaled: the image at the display scale (its variant for that scale when
    // one exists), so the margins are the scaled image's middle.
    bool LoadSkin(const std::string& skinName, bool scaled = false);
    // Nine-grid from the whole image into dest with per-pixel alpha; nothing
    // without a bitmap.
    virtual void Draw(HDC dc, const RECT& dest);

    void SetMargins(int left, int top, int right, int bottom) noexcept;
    [[nodiscard]] const CBkBitmap& GetBitmap() const noexcept { return m_bitmap; }
    [[nodiscard]] RECT GetMargins() const noexcept { return m_margins; }

private:
    CBkBitmap m_bitmap;
    SIZE m_size = {0, 0};
    // Left, top, right and bottom widths of the nine-grid's fixed border.
    RECT m_margins = {0, 0, 0, 0};
};

}  // namespace BkWin
