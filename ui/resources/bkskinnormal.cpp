#include "ui/resources/bkskinnormal.h"

#include <algorithm>

#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkskindraw.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {

int CBkNormalSkin::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int handled = CBkSkinBase::SetAttribute(name, value, loading);
    if (handled >= 0)
        return handled;
    if (name == "file") {
        m_file = BkAnsiToWide(value);
        return 0;
    }
    static const struct {
        const char* name;
        int CBkNormalSkin::*field;
    } kInts[] = {
        {"subwidth", &CBkNormalSkin::m_subWidth},         {"left", &CBkNormalSkin::m_left},
        {"top", &CBkNormalSkin::m_top},                   {"margin_left", &CBkNormalSkin::m_marginLeft},
        {"margin_right", &CBkNormalSkin::m_marginRight},  {"margin_top", &CBkNormalSkin::m_marginTop},
        {"margin_bottom", &CBkNormalSkin::m_marginBottom}, {"middle_tile", &CBkNormalSkin::m_middleTile},
        {"alpha", &CBkNormalSkin::m_alpha},               {"flip", &CBkNormalSkin::m_flip},
    };
    if (name == "src") {
        m_src = static_cast<UINT>(BkParseDecimal(value.c_str()));
        return 0;
    }
    for (const auto& field : kInts) {
        if (name == field.name) {
            this->*field.field = BkParseDecimal(value.c_str());
            if (field.field == &CBkNormalSkin::m_alpha)
                m_alpha = std::clamp(m_alpha, 0, 255);
            return 0;
        }
    }
    return -1;
}

bool CBkNormalSkin::Prepare()
{
    if (!m_prepared) {
        BeforePrepare();
        m_prepared = BkSkinPool::Instance().GetSkinBitmap(m_src, m_file, ResourceType(), m_bitmap);
    }
    return true;
}

SIZE CBkNormalSkin::GetSkinSize()
{
    return SIZE{m_subWidth ? m_subWidth : m_bitmap.GetWidth(), m_bitmap.GetHeight()};
}

bool CBkNormalSkin::IgnoreState()
{
    return m_subWidth == 0;
}

void CBkNormalSkin::Draw(HDC dc, const RECT& rect, int state)
{
    if (m_bitmap.IsEmpty())
        return;
    const BYTE alpha = GetAlpha();
    const int g = m_subWidth ? m_subWidth : m_bitmap.GetWidth();
    const int h = m_bitmap.GetHeight();
    if (m_subWidth) {
        const int count = m_bitmap.GetWidth() / m_subWidth;
        unsigned index = static_cast<unsigned>(state);
        if (count > 0)
            index %= static_cast<unsigned>(count);
        BkBlendCell(m_bitmap, dc, rect.left, rect.top, g, h, m_subWidth * static_cast<int>(index), 0, g, h, alpha);
        return;
    }
    BkPieceLayout layout;
    layout.imageWidth = g;
    layout.imageHeight = h;
    layout.tileWidth = m_bitmap.GetWidth();
    layout.x0 = m_left;
    layout.y0 = m_top;
    layout.left = m_marginLeft;
    layout.top = m_marginTop;
    layout.right = m_marginRight;
    layout.bottom = m_marginBottom;
    layout.middleTile = m_middleTile != 0;
    layout.fullHeight = true;
    layout.alpha = alpha;
    BkDrawPieces(m_bitmap, dc, rect, layout);
}

void CBkNormalSkin::DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha)
{
    BkBlendCell(m_bitmap, dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.left,
                source.top, source.right - source.left, source.bottom - source.top, alpha);
}

void CBkNormalSkin::DrawPart(HDC dc, const RECT& dest, const RECT& source)
{
    DrawPartAlpha(dc, dest, source, GetAlpha());
}

void CBkNormalSkin::DrawTiled(HDC dc, const RECT& rect)
{
    const int w = m_bitmap.GetWidth();
    const int h = m_bitmap.GetHeight();
    if (w <= 0 || h <= 0)
        return;
    for (int y = rect.top; y + h <= rect.bottom; y += h)
        for (int x = rect.left; x + w <= rect.right; x += w)
            m_bitmap.Draw(dc, x, y, w, h, 0, 0, w, h, GetAlpha());
}

void CBkNormalSkin::DrawGray(HDC dc, const RECT& dest, const RECT& source)
{
    if (m_bitmap.IsEmpty())
        return;
    if (!m_grayMade) {
        m_grayMade = true;
        if (m_gray.CopyOf(m_bitmap))
            BkMakeGray(m_gray);
    }
    BkBlendCell(m_gray, dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.left,
                source.top, source.right - source.left, source.bottom - source.top, GetAlpha());
}

int CBkNormalPngSkin::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    const int handled = CBkNormalSkin::SetAttribute(name, value, loading);
    if (handled >= 0)
        return handled;
    if (name == "extern_alpha_key") {
        m_externAlphaKey = value;
        return 0;
    }
    return -1;
}

void CBkNormalPngSkin::BeforePrepare()
{
    if (m_externAlphaKey.empty())
        return;
    const std::wstring dir = BkDpiConfig::GetProgramDir();
    if (dir.empty())
        return;
    const std::wstring file = dir + L"\\data\\skin\\skincfg.ini";
    const std::wstring key = BkAnsiToWide(m_externAlphaKey);
    const int alpha = static_cast<int>(::GetPrivateProfileIntW(L"alpha", key.c_str(), 255, file.c_str()));
    m_alpha = std::clamp(alpha, 0, 255);
}

}  // namespace BkWin
