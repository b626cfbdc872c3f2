/*
 * Draws a bitmap that Prepare fetches from the pool by file name or resource id, blending it with
 * the skin's constant alpha. A sub-width makes it a strip of which one state is drawn; otherwise
 * it is drawn in pieces laid out by the measures of the strip base class. The PNG variant hooks in
 * just before the fetch to replace the alpha from a configuration file.
 */
#include "ui/resources/bkskinnormal.h"

#include <algorithm>

#include "base/bkpath.h"
#include "base/bkstrconv.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkskindraw.h"

namespace BkWin {

int CBkNormalSkin::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkNormalSkin>;
    static const Row kRows[] = {
        {"file", &CBkNormalSkin::m_file, BkReadAnsi, 0, "file, relative to the program directory, tried before `src`"},
        {"src", &CBkNormalSkin::m_src, BkReadResourceId, 0, "image id used when `file` cannot be read"},
        {"alpha", &CBkNormalSkin::m_alpha, BkReadAlpha, 0, "opacity the image is drawn with, 0-255"},
    };
    const int handled = CBkStripSkin::SetAttribute(name, value, loading);
    return handled >= 0 ? handled : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

bool CBkNormalSkin::Prepare()
{
    if (!m_prepared) {
        BeforePrepare();
        // m_prepared keeps the pool's answer, so a failed fetch is repeated on the next call,
        // BeforePrepare included. The method returns true either way, and Draw leaves early while
        // the bitmap is empty.
        m_prepared = BkSkinPool::Instance().GetSkinBitmap(m_src, m_file, ResourceType(), m_bitmap);
    }
    return true;
}

SIZE CBkNormalSkin::GetSkinSize()
{
    return SIZE{m_geometry.subWidth ? m_geometry.subWidth : m_bitmap.GetWidth(), m_bitmap.GetHeight()};
}

void CBkNormalSkin::Draw(HDC dc, const RECT& rect, int state)
{
    if (m_bitmap.IsEmpty())
        return;
    const BYTE alpha = GetAlpha();
    if (m_geometry.subWidth) {
        BkDrawStripState(m_bitmap, dc, rect, m_geometry.subWidth, state, alpha);
        return;
    }
    BkPieceLayout layout = m_geometry.PiecesOf(m_bitmap);
    layout.fullHeight = true;
    layout.alpha = alpha;
    BkDrawPieces(m_bitmap, dc, rect, layout);
}

void CBkNormalSkin::DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha)
{
    BkBlendCell(m_bitmap, dc, dest, source, alpha);
}

void CBkNormalSkin::DrawPart(HDC dc, const RECT& dest, const RECT& source)
{
    DrawPartAlpha(dc, dest, source, GetAlpha());
}

void CBkNormalSkin::DrawTiled(HDC dc, const RECT& rect)
{
    BkDrawTiled(m_bitmap, dc, rect, GetAlpha());
}

void CBkNormalSkin::DrawGray(HDC dc, const RECT& dest, const RECT& source)
{
    if (m_bitmap.IsEmpty())
        return;
    if (!m_grayMade) {
        // The flag is set before the copy, so the grey bitmap is attempted only once. Working on a
        // copy keeps the colours of m_bitmap for the other drawings.
        m_grayMade = true;
        if (m_gray.CopyOf(m_bitmap))
            BkMakeGray(m_gray);
    }
    BkBlendCell(m_gray, dc, dest, source, GetAlpha());
}

int CBkNormalPngSkin::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkNormalPngSkin> kRows[] = {
        {"extern_alpha_key", &CBkNormalPngSkin::m_externAlphaKey, BkReadText, 0,
         "key in the skin configuration file whose number replaces `alpha`"},
    };
    const int handled = CBkNormalSkin::SetAttribute(name, value, loading);
    return handled >= 0 ? handled : BkApplyAttributeRow(kRows, *this, name, value, loading).result;
}

void CBkNormalPngSkin::BeforePrepare()
{
    if (m_externAlphaKey.empty())
        return;
    const std::wstring dir = BkGetProgramDir();
    if (dir.empty())
        return;
    const std::wstring file = dir + L"\\data\\skin\\skincfg.ini";
    const std::wstring key = BkAnsiToWide(m_externAlphaKey);
    // A missing file or key yields the default 255, which then replaces the `alpha` attribute too.
    const int alpha = static_cast<int>(::GetPrivateProfileIntW(L"alpha", key.c_str(), 255, file.c_str()));
    // GetAlpha narrows the number to a BYTE, so it has to be in range here: 300 would otherwise
    // wrap to 44.
    m_alpha = std::clamp(alpha, 0, 255);
}

}  // namespace BkWin
