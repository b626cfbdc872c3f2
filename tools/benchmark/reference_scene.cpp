#include "tools/benchmark/reference_scene.h"

#include "tools/benchmark/popup_window.h"
#include "tools/benchmark/scene_layout.h"
#include "ui/resources/bkgdihelpers.h"

namespace Bench {
namespace {

constexpr const wchar_t* kClassName = L"viru.benchmark.reference";

// Uses an empty opaque text call, so no brush has to be created or freed. The DC keeps the new
// background colour until Draw restores it.
void FillRect(HDC dc, const RECT& rect, COLORREF colour)
{
    ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// The negated height asks for character height, not cell height. The caller owns the returned
// handle.
HFONT MakeFont(int height, bool bold)
{
    return ::CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                         L"微软雅黑");
}

// Leaves the font and text colour selected in the DC, so the caller must restore it before the
// font can be deleted.
void DrawText(HDC dc, HFONT font, COLORREF colour, const wchar_t* text, RECT rect, UINT format)
{
    ::SelectObject(dc, font);
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text, -1, &rect, format);
}

}  // namespace

// GDI+ must already be running. Stream and decoding failures also give null, so callers test the
// pointer before drawing.
std::unique_ptr<Gdiplus::Bitmap> LoadPngResource(int id)
{
    HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), L"PNG");
    if (!found)
        return nullptr;
    const DWORD size = ::SizeofResource(nullptr, found);
    const void* data = ::LockResource(::LoadResource(nullptr, found));
    // A stream on global memory needs a movable block of its own, which resource data is not.
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    memcpy(::GlobalLock(copy), data, size);
    ::GlobalUnlock(copy);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, whose last Release frees it. Only this failure path has
    // to free it by hand.
    if (FAILED(::CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        ::GlobalFree(copy);
        return nullptr;
    }
    // Decoded into a bitmap of its own so the stream can go at once.
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    if (decoded && decoded->GetLastStatus() == Gdiplus::Ok)
        bitmap.reset(decoded->Clone(0, 0, decoded->GetWidth(), decoded->GetHeight(), PixelFormat32bppPARGB));
    // GDI+ may read from the stream as long as the bitmap made from it exists, so that bitmap goes
    // before the stream is released.
    decoded.reset();
    stream->Release();
    return bitmap;
}

// The body runs before the members are destroyed, so messages sent during DestroyWindow still find
// a complete object.
ReferenceScene::~ReferenceScene()
{
    if (m_window)
        ::DestroyWindow(m_window);
}

bool ReferenceScene::Create()
{
    m_logo = LoadPngResource(104);
    m_close = LoadPngResource(100);
    m_minimise = LoadPngResource(101);
    for (const SceneTile& tile : kSceneTiles)
        m_tiles.push_back(LoadPngResource(tile.pictureId));
    m_titleFont.reset(MakeFont(14, true));
    m_nameFont.reset(MakeFont(14, false));
    m_descriptionFont.reset(MakeFont(12, false));

    if (!m_surface.Create(kSceneWidth, kSceneHeight))
        return false;

    RegisterPopupClass(kClassName, &ReferenceScene::WindowProc);
    m_window = ::CreateWindowExW(WS_EX_APPWINDOW, kClassName, L"viru-reference", WS_POPUP, 120, 120, kSceneWidth,
                                 kSceneHeight, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    return m_window != nullptr;
}

void ReferenceScene::Show()
{
    ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(m_window);
}

// UpdateWindow sends WM_PAINT directly instead of queueing it, and GdiFlush pushes out batched GDI
// calls, so a caller's timing includes them.
void ReferenceScene::Repaint()
{
    ::InvalidateRect(m_window, nullptr, FALSE);
    ::UpdateWindow(m_window);
    ::GdiFlush();
}

void ReferenceScene::Draw()
{
    HDC dc = m_surface.GetDC();
    // Restoring this state at the end also deselects the fonts. They are destroyed before the
    // surface, and a font still selected in a DC cannot be deleted.
    const int saved = ::SaveDC(dc);
    ::SetBkMode(dc, TRANSPARENT);
    FillRect(dc, {0, 0, kSceneWidth, kSceneHeight}, RGB(0xFA, 0xFA, 0xFA));
    FillRect(dc, kContentRect, RGB(0xEC, 0xF3, 0xFA));
    FillRect(dc, kPanelRect, RGB(0xFF, 0xFF, 0xFF));
    DrawText(dc, m_titleFont.get(), RGB(0x00, 0x00, 0x3F), L"viru", kTitleTextRect, DT_SINGLELINE | DT_VCENTER);

    {
        // The block ends the Graphics object, and so flushes its output, before plain GDI draws on
        // the same DC again.
        Gdiplus::Graphics graphics(dc);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        if (m_logo)
            graphics.DrawImage(m_logo.get(), static_cast<INT>(kLogoRect.left), static_cast<INT>(kLogoRect.top));
        // State 0 of each button strip.
        if (m_close)
            graphics.DrawImage(m_close.get(), Gdiplus::Rect(kCloseRect.left, kCloseRect.top, 20, 20), 0, 0, 20, 20,
                               Gdiplus::UnitPixel);
        if (m_minimise)
            graphics.DrawImage(m_minimise.get(), Gdiplus::Rect(kMinimiseRect.left, kMinimiseRect.top, 20, 20), 0, 0,
                               20, 20, Gdiplus::UnitPixel);

        Gdiplus::SolidBrush tileBrush(BkWin::BkGdiPlusColor(RGB(0xEC, 0xF3, 0xFA), 255));
        for (size_t i = 0; i < kSceneTileCount; ++i) {
            const RECT r = kSceneTiles[i].rect;
            // The rounded outline of a tile: corner radius 5, inset by the line width.
            const int w = 10, h = 10, d = 1;
            // The arcs run clockwise from the top right, and GDI+ joins them with straight edges.
            // For the first tile, {40, 80, 275, 160}, the right arcs start at x = 275 - 1 - 10 =
            // 264 and the lower ones at y = 149, so the outline spans 40 to 274 and 80 to 159.
            Gdiplus::GraphicsPath path;
            path.AddArc(r.right - d - w, r.top, w, h, 270, 90);
            path.AddArc(r.right - d - w, r.bottom - d - h, w, h, 0, 90);
            path.AddArc(r.left, r.bottom - d - h, w, h, 90, 90);
            path.AddArc(r.left, r.top, w, h, 180, 90);
            path.CloseFigure();
            graphics.FillPath(&tileBrush, &path);
            const int middle = (r.top + r.bottom) / 2;
            if (m_tiles[i])
                graphics.DrawImage(m_tiles[i].get(), static_cast<INT>(r.left + 15), static_cast<INT>(middle - 20));
        }
    }

    for (const SceneTile& tile : kSceneTiles) {
        const RECT r = tile.rect;
        const int middle = (r.top + r.bottom) / 2;
        const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        // The name's box ends at the middle line and the description's begins there. For the first
        // tile the middle is 120, so the boxes are 96 to 120 and 120 to 144. A nameRise of 20
        // instead of 24 centres the name 2 pixels lower.
        DrawText(dc, m_nameFont.get(), RGB(0x11, 0x13, 0x17), tile.name,
                 {r.left + 68, middle - tile.nameRise, r.right - 5, middle}, format);
        DrawText(dc, m_descriptionFont.get(), RGB(0x93, 0x96, 0x9F), tile.description,
                 {r.left + 68, middle, r.right - 5, middle + 24}, format);
    }
    ::RestoreDC(dc, saved);
}

LRESULT CALLBACK ReferenceScene::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = PopupOwner<ReferenceScene>(window, message, lParam);
    return PopupWindowProc(window, message, wParam, lParam, [self](HDC dc) {
        if (self) {
            self->Draw();
            self->m_surface.BlitTo(dc);
        }
    });
}

}  // namespace Bench
