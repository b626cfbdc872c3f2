#include "tools/bkpreview/previewbanner.h"

#include <algorithm>
#include <cstdlib>

#include "base/bkhandle.h"
#include "ui/resources/bkbitmap.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdiscope.h"

namespace BkPreview {

namespace {

constexpr int kPaddingX = 6;
constexpr int kPaddingY = 4;
constexpr UINT kTextFormat = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;

// Height of the banner for this text: the wrapped text, at most a third of
// the window, at least one line.
int BannerHeight(HFONT font, int width, int height, const std::wstring& text)
{
    BkWin::CBkMemDC dc(::CreateCompatibleDC(nullptr));
    if (!dc.get())
        return 0;
    ::SelectObject(dc.get(), font);
    RECT measured = {kPaddingX, kPaddingY, std::max(kPaddingX + 1, width - kPaddingX), kPaddingY};
    ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &measured, kTextFormat | DT_CALCRECT);
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc.get(), &metrics);
    const int oneLine = metrics.tmHeight + 2 * kPaddingY;
    return std::min(height, std::max(oneLine, std::min<int>(measured.bottom + kPaddingY, height / 3)));
}

}  // namespace

void DrawErrorBanner(HBITMAP bitmap, int width, int height, const std::wstring& text)
{
    // The host presents from a DC that holds its bitmap already, and a bitmap
    // is selected into one DC at a time: the banner is drawn on a bitmap of
    // its own and its pixels are copied.
    DIBSECTION section = {};
    if (!bitmap || width <= 0 || height <= 0 || ::GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) ||
        section.dsBm.bmBitsPixel != 32 || !section.dsBm.bmBits)
        return;
    HFONT font = BkWin::BkFontPool::Instance().GetFont(0, false);
    const int bannerHeight = BannerHeight(font, width, height, text);
    BkWin::CBkBitmap banner;
    if (bannerHeight <= 0 || !banner.Create(width, bannerHeight))
        return;
    {
        BkWin::CBkBitmapDC dc(banner.GetHandle());
        if (!dc.get())
            return;
        ::SelectObject(dc.get(), font);
        const RECT all = {0, 0, width, bannerHeight};
        BkWin::CBkBrush fill(::CreateSolidBrush(kBannerColour));
        ::FillRect(dc.get(), &all, fill.get());
        RECT textRect = {kPaddingX, kPaddingY, width - kPaddingX, bannerHeight};
        ::SetBkMode(dc.get(), TRANSPARENT);
        ::SetTextColor(dc.get(), RGB(0xFF, 0xFF, 0xFF));
        ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &textRect, kTextFormat);
    }
    ::GdiFlush();

    // GDI leaves the alpha of what it draws at 0, which a layered window
    // shows as a hole: the banner is opaque, so its colours are also its
    // premultiplied ones.
    const int targetHeight = std::abs(static_cast<int>(section.dsBmih.biHeight));
    const bool bottomUp = section.dsBmih.biHeight > 0;
    const int rows = std::min(bannerHeight, targetHeight);
    const int columns = std::min(width, static_cast<int>(section.dsBm.bmWidth));
    auto* bits = static_cast<BYTE*>(section.dsBm.bmBits);
    for (int y = 0; y < rows; ++y) {
        const int stored = bottomUp ? targetHeight - 1 - y : y;
        auto* row = reinterpret_cast<DWORD*>(bits + static_cast<size_t>(stored) * section.dsBm.bmWidthBytes);
        for (int x = 0; x < columns; ++x)
            row[x] = banner.GetPixel(x, y) | 0xFF000000u;
    }
}

}  // namespace BkPreview
