// The `jpg` skin: a JPG from the JPG pool drawn through GDI+ as a strip of
// state images or in three parts at the rectangle's height.
#pragma once

#include <windows.h>

#include "ui/resources/bkskin.h"

namespace BkWin {

class CBkJpgSkin : public CBkSkinBase {
    BKOBJ_DECLARE_CLASS_NAME("jpg")
public:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkSkinBase:
    void Draw(HDC dc, const RECT& rect, int state) override;
    void DrawScaled(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha) override;
    void DrawPart(HDC dc, const RECT& dest, const RECT& source) override;
    void DrawGray(HDC dc, const RECT& dest, const RECT& source) override;
    SIZE GetSkinSize() override;
    bool IgnoreState() override;
    bool Prepare() override;

private:
    UINT m_src = 0;
    int m_subWidth = 0;
    int m_left = 0;
    int m_top = 0;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    Gdiplus::Image* m_image = nullptr;  // owned by the JPG pool
};

}  // namespace BkWin
