// img and imgbtn: skin images, their clipped drawings, and the image button
// with icon, mask, caption and group.
#include "ui/elements/basic/bkbasic.h"

#include "ui/core/bkelementregistry.h"
#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/resources/bkskin.h"

namespace BkWin {

namespace {

enum BkClipType { kClipNone = 0, kClipPie = 1, kClipRectangle = 2, kClipPoints = 3 };

}  // namespace

// ---------------------------------------------------------------------------
// img

CBkImageWnd::~CBkImageWnd()
{
    LeaveGroup();
}

void CBkImageWnd::JoinGroup()
{
    if (m_joined || m_group.empty())
        return;
    BkElementRegistry::JoinGroup(m_group, this);
    m_joined = true;
}

void CBkImageWnd::LeaveGroup()
{
    if (!m_joined)
        return;
    BkElementRegistry::LeaveGroup(m_group, this);
    m_joined = false;
}

bool CBkImageWnd::Load(const TiXmlElement* xml)
{
    const bool loaded = CBkWindow::Load(xml);
    if (loaded)
        JoinGroup();
    return loaded;
}

int CBkImageWnd::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkImageWnd>;
    static const Row kRows[] = {
        {"skin", &CBkImageWnd::m_skin, BkReadText, 1, "skin of the image"},
        {"ico", &CBkImageWnd::m_icon, BkReadText, 1, "icon drawn centred on the image"},
        {"ico_top", &CBkImageWnd::m_iconTop, BkReadDecimal, 1, "icon top offset; below 1 centres it vertically"},
        {"caption", &CBkImageWnd::m_caption, BkReadUtf8, 1, "caption drawn under the icon"},
        {"caption_top", &CBkImageWnd::m_captionTop, BkReadDecimal, 1, "caption top offset from the element top"},
        {"group",
         [](CBkImageWnd& e, const std::string& v, bool loading) {
             e.SetGroup(v, loading);
             return true;
         },
         1, "group the image joins when loaded"},
        {"mask", &CBkImageWnd::m_mask, BkReadText, 1,
         "overlay skin drawn over the image when neither hovered nor checked"},
        {"sub", &CBkImageWnd::m_sub, BkReadDecimal, 1,
         "state image passed to the skin; -1 draws the whole image"},
        {"cliptype", &CBkImageWnd::m_clipType, BkReadDecimal, 1,
         "shape the image is clipped to: 0 none, 1 pie, 2 rectangle, 3 three-point mapping"},
        {"clipparam",
         [](CBkImageWnd& e, const std::string& v, bool) {
             e.m_clipParams = BkParseIntList(v, kMaxClipParams);
             return true;
         },
         1, "comma list of the clip's numbers, at most 20"},
        {"alpha", &CBkImageWnd::m_alpha, BkReadDecimal, 1, "opacity in percent for clipped drawing; negative: none"},
        {"use_pos_size", &CBkImageWnd::m_usePosSize, BkReadDecimal, 1,
         "non-zero: the size comes from `pos`, not from the skin"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkImageWnd::SetGroup(const std::string& group, bool loading)
{
    // A group named again after loading moves the element to the new group.
    if (group != m_group)
        LeaveGroup();
    m_group = group;
    if (!loading)
        JoinGroup();
}

void CBkImageWnd::OnPaintImage(HDC dc)
{
    CBkSkinBase* skin = BkFindSkin(m_skin);
    if (skin == nullptr)
        return;
    if (m_clipType <= kClipNone)
        skin->DrawScaled(dc, m_rect, m_sub, BkSkinDpiFlag(*this), 255);
    else if (m_clipType == kClipPie || m_clipType == kClipRectangle)
        DrawClipped(dc, skin);
    else if (m_clipType == kClipPoints)
        DrawOntoPoints(dc, skin);
}

void CBkImageWnd::DrawClipped(HDC dc, CBkSkinBase* skin)
{
    const int left = m_rect.left;
    const int top = m_rect.top;
    Gdiplus::GraphicsPath path;
    if (m_clipType == kClipPie)
        path.AddPie(left + ClipParam(0), top + ClipParam(1), ClipParam(2), ClipParam(3),
                    static_cast<Gdiplus::REAL>(ClipParam(4)), static_cast<Gdiplus::REAL>(ClipParam(5)));
    else
        path.AddRectangle(Gdiplus::Rect(left + ClipParam(0), top + ClipParam(1), ClipParam(2), ClipParam(3)));
    path.CloseFigure();

    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    graphics.SetClip(&path, Gdiplus::CombineModeReplace);

    Gdiplus::ImageAttributes attributes;
    Gdiplus::ImageAttributes* useAttributes = nullptr;
    if (m_alpha >= 0) {
        BkSetAlphaMatrix(attributes, static_cast<float>(m_alpha) / 100.0f);
        useAttributes = &attributes;
    }
    // The image is cut from its top-left corner, unscaled.
    const Gdiplus::Rect source(0, 0, BkRectWidth(m_rect), BkRectHeight(m_rect));
    skin->DrawToGraphics(graphics, BkGdiPlusRect(m_rect), source, useAttributes);
}

void CBkImageWnd::DrawOntoPoints(HDC dc, CBkSkinBase* skin)
{
    const int left = m_rect.left;
    const int top = m_rect.top;
    const POINT points[3] = {
        {left + ClipParam(0), top + ClipParam(1)},  // upper-left
        {left + ClipParam(2), top + ClipParam(3)},  // upper-right
        {left + ClipParam(4), top + ClipParam(5)},  // lower-left
    };
    const RECT source = {0, 0, BkRectWidth(m_rect), BkRectHeight(m_rect)};
    skin->DrawToPoints(dc, points, source);
}

LRESULT CBkImageWnd::OnMeasure(bool calcValidRects, SIZE* size)
{
    OnNcCalcSize(calcValidRects, size);
    if (m_usePosSize == 0)
        BkApplyScaledSkinSize(m_skin, size, *this);
    return 0;
}

// ---------------------------------------------------------------------------
// imgbtn

int CBkImageBtnWnd::GetSkinState() const
{
    if (!m_group.empty() && BkElementRegistry::IsAnyChecked(m_group)) {
        if (m_state & (kBkStateChecked | kBkStatePushed))
            return 2;
        return (m_state & kBkStateHover) ? 1 : 0;
    }
    return GetStateIndex();
}

void CBkImageBtnWnd::OnPaintButton(HDC dc)
{
    BkDCState saved;
    PrepareDC(dc, saved);
    const bool dpi = BkSkinDpiFlag(*this);

    if (CBkSkinBase* skin = BkFindSkin(m_skin))
        skin->DrawScaled(dc, m_rect, GetSkinState(), dpi, 255);

    CBkSkinBase* icon = BkFindSkin(m_icon);
    if (icon != nullptr) {
        const SIZE iconSize = icon->GetSkinSize();
        RECT iconRect;
        iconRect.left = m_rect.left + (BkRectWidth(m_rect) - iconSize.cx) / 2;
        iconRect.right = iconRect.left + iconSize.cx;
        iconRect.top = m_iconTop >= 1 ? m_rect.top + m_iconTop
                                      : m_rect.top + (BkRectHeight(m_rect) - iconSize.cy) / 2;
        iconRect.bottom = iconRect.top + iconSize.cy;
        icon->DrawScaled(dc, iconRect, 0, dpi, 255);

        if (!m_mask.empty() && (m_state & (kBkStateChecked | kBkStateHover)) == 0) {
            if (CBkSkinBase* mask = BkSkinTable::GetSkin(m_mask))
                mask->DrawScaled(dc, m_rect, 0, dpi, 255);
        }
    }

    if (!m_caption.empty())
        DrawCaption(dc);
    RestoreDC(dc, saved);
}

void CBkImageBtnWnd::DrawCaption(HDC dc)
{
    // Measured with the font PrepareDC selected.
    RECT measured = {0, 0, 0, 0};
    ::DrawTextW(dc, m_caption.c_str(), static_cast<int>(m_caption.size()), &measured,
                DT_SINGLELINE | DT_CALCRECT);
    const int textWidth = BkRectWidth(measured);

    RECT rect = m_rect;
    rect.top = m_rect.top + m_captionTop;
    rect.bottom = rect.top + BkRectHeight(measured);
    if (BkRectWidth(m_rect) < textWidth) {
        // Centred on the element, overhanging both sides equally.
        const int grow = (textWidth - BkRectWidth(m_rect)) / 2;
        rect.left -= grow;
        rect.right += grow;
    }
    DrawElementText(dc, m_caption, rect, DT_SINGLELINE | DT_CENTER);
}

void CBkImageBtnWnd::OnLButtonUp(UINT /*keys*/, POINT /*point*/)
{
    if (m_group.empty())
        return;
    if (m_state & kBkStateChecked)
        ModifyState(0, kBkStateChecked);
    else
        BkElementRegistry::CheckExclusively(m_group, this);
}

}  // namespace BkWin
