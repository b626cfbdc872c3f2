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
    [[nodiscard]] RECT GetMargins() const noexcept { return {m_left, m_top, m_right, m_bottom}; }

private:
    CBkBitmap m_bitmap;
    int m_width = 0;
    int m_height = 0;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
};

}  // namespace BkWin
