// The normal skins `skinpng` and `skinjpg`: an image file next to the program
// (or the embedded resource) converted once to a premultiplied bitmap and
// blended with a constant alpha.
#pragma once

#include <windows.h>

#include <string>

#include "ui/resources/bkbitmap.h"
#include "ui/resources/bkskindraw.h"
#include "ui/resources/bkskinstrip.h"

namespace BkWin {

// The measures' `flip` is read for compatibility; drawing ignores it.
class CBkNormalSkin : public CBkStripSkin {
public:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkSkinBase:
    void Draw(HDC dc, const RECT& rect, int state) override;
    void DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha) override;
    void DrawPart(HDC dc, const RECT& dest, const RECT& source) override;
    void DrawTiled(HDC dc, const RECT& rect) override;
    void DrawGray(HDC dc, const RECT& dest, const RECT& source) override;
    SIZE GetSkinSize() override;
    bool Prepare() override;

    void DrawPartToGraphics(Gdiplus::Graphics&, const Gdiplus::Rect&, const Gdiplus::Rect&) {}
    BYTE GetAlpha() const noexcept { return static_cast<BYTE>(m_alpha); }

protected:
    // "png" or "jpg": the resource type of the fallback.
    virtual const char* ResourceType() const = 0;
    // Called on every attempt to prepare, before the bitmap is fetched.
    virtual void BeforePrepare() {}

    int m_alpha = 255;

private:
    UINT m_src = 0;
    std::wstring m_file;

    bool m_prepared = false;
    CBkBitmap m_bitmap;
    CBkBitmap m_gray;
    bool m_grayMade = false;
};

class CBkNormalPngSkin : public CBkNormalSkin {
    BKOBJ_DECLARE_CLASS_NAME("skinpng")
public:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

protected:
    const char* ResourceType() const override { return "png"; }
    // Replaces `alpha` by the value of `extern_alpha_key` in the skin alpha file.
    void BeforePrepare() override;

private:
    std::string m_externAlphaKey;
};

class CBkNormalJPGSkin : public CBkNormalSkin {
    BKOBJ_DECLARE_CLASS_NAME("skinjpg")
protected:
    const char* ResourceType() const override { return "jpg"; }
};

}  // namespace BkWin
