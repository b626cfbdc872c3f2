// The colour skins: `button` (a filled, outlined vertical gradient per state)
// and `gradation` (a two-colour gradient).
#pragma once

#include <windows.h>

#include "ui/resources/bkskin.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

class CBkSkinButton : public CBkSkinBase {
    BKOBJ_DECLARE_CLASS_NAME("button")
public:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkSkinBase: the state is taken as element state bits (0x01 hover,
    // 0x02 pushed, 0x10 disabled); the state indices 0, 1 and 2 read the same.
    void Draw(HDC dc, const RECT& rect, int state) override;

private:
    COLORREF m_bg = RGB(0xEE, 0xEE, 0xEE);
    COLORREF m_border = RGB(0x70, 0x70, 0x70);
    COLORREF m_bgUp = RGB(0xEE, 0xEE, 0xEE);
    COLORREF m_bgUpHover = RGB(0xEE, 0xEE, 0xEE);
    COLORREF m_bgUpPush = RGB(0xCE, 0xCE, 0xCE);
    COLORREF m_bgDown = RGB(0xD6, 0xD6, 0xD6);
    COLORREF m_bgDownHover = RGB(0xE0, 0xE0, 0xE0);
    COLORREF m_bgDownPush = RGB(0xC0, 0xC0, 0xC0);
    int m_useBorder = 1;
};

class CBkSkinGradation : public CBkSkinBase {
    BKOBJ_DECLARE_CLASS_NAME("gradation")
public:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkSkinBase:
    void Draw(HDC dc, const RECT& rect, int state) override;
    void DrawScaled(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha) override;
    bool IgnoreState() override { return true; }

private:
    COLORREF m_from = kBkColorNotSet;
    COLORREF m_to = kBkColorNotSet;
    bool m_vertical = false;
    int m_size = 0;
};

}  // namespace BkWin
