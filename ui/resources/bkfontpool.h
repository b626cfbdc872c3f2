// All UI fonts, derived from one base font by a 16-bit font code (bit 0
// italic, bit 1 underline, bit 2 bold, high byte a signed size step). Each
// (code, DPI flag) pair is created once and kept until the process ends.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/bkhandle.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {

class BkFontPool {
public:
    // The first call picks the base face from the installed fonts.
    static BkFontPool& Instance();

    // Rebuilds the base font (key 0); fonts derived earlier are kept.
    void SetBaseFont(const std::wstring& face, int height);
    // Base face is "微软雅黑" or "Microsoft YaHei" (exact).
    bool IsYaHei() const;
    // The font for a code; the DPI flag asks for the scaled height (for a
    // DPI-aware element while scaling is on). Null when creation fails.
    HFONT GetFont(WORD code, bool dpi);
    // (Base height, scaled when `dpi`) minus the font's height: how many
    // pixels the font is taller than the base font.
    int GetHeightStep(HFONT font, bool dpi);
    // A GDI+ font from the handle's LOGFONT for the device context.
    std::unique_ptr<Gdiplus::Font> CreateGdiPlusFont(HDC dc, HFONT font);

    const std::wstring& GetBaseFace() const noexcept { return m_baseFace; }
    int GetBaseHeight() const noexcept { return m_baseHeight; }
    const LOGFONTW& GetBaseLogFont() const noexcept { return m_baseLogFont; }

private:
    BkFontPool();
    static std::wstring ChooseInstalledFace();
    static DWORD MakeKey(WORD code, bool dpi) { return (dpi ? 0x80000000u : 0u) | code; }

    std::wstring m_baseFace;
    int m_baseHeight;
    LOGFONTW m_baseLogFont;
    std::unordered_map<DWORD, CBkFont> m_fonts;

    // A LOGFONT with its unused name characters cleared, and the resolution
    // of the device context the GDI+ font was made for.
    struct GdiPlusFontKey {
        LOGFONTW logFont;
        int pixelsPerInch;
        bool operator<(const GdiPlusFontKey& other) const noexcept;
    };
    std::map<GdiPlusFontKey, std::unique_ptr<Gdiplus::Font>> m_gdiPlusFonts;
};

}  // namespace BkWin
