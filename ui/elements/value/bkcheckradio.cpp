// check, radio and customradio: system glyphs (themed or classic), the text
// beside them, and the check and group rules of a release.
#include <algorithm>

#include "ui/core/bkelementregistry.h"
#include "ui/elements/common/bkdrawhelpers.h"
#include "ui/elements/value/bkvaluectrl.h"

namespace BkWin {

namespace {

// Button parts and the first state of each row of the visual style.
constexpr int kPartRadioButton = 2;
constexpr int kPartCheckBox = 3;
constexpr int kThemeStateUnchecked = 1;  // normal; hot +1, pressed +2, disabled +3
constexpr int kThemeStateChecked = 5;

using OpenThemeDataFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(HANDLE);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);

// The visual-styles library only when the process already has it loaded: a
// program without visual styles keeps the classic look.
template <typename Fn>
Fn ThemeFunction(const char* name)
{
    HMODULE library = ::GetModuleHandleW(L"uxtheme.dll");
    if (!library)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

}  // namespace

// ---------------------------------------------------------------------------
// The shared glyph box

CBkGlyphBox::~CBkGlyphBox()
{
    if (m_theme) {
        if (auto close = ThemeFunction<CloseThemeDataFn>("CloseThemeData"))
            close(m_theme);
    }
}

void CBkGlyphBox::PaintGlyphAndText(HDC dc, const RECT& glyph, bool radio, int textOffset)
{
    if (!m_theme) {
        if (auto open = ThemeFunction<OpenThemeDataFn>("OpenThemeData"))
            m_theme = open(m_hostWnd, L"BUTTON");
    }
    const bool disabled = IsDisabledDeep();
    const bool checked = (m_state & kBkStateChecked) != 0;
    auto draw = m_theme ? ThemeFunction<DrawThemeBackgroundFn>("DrawThemeBackground") : nullptr;
    if (draw) {
        int state = checked ? kThemeStateChecked : kThemeStateUnchecked;
        if (disabled)
            state += 3;
        else if (m_state & kBkStatePushed)
            state += 2;
        else if (m_state & kBkStateHover)
            state += 1;
        draw(m_theme, dc, radio ? kPartRadioButton : kPartCheckBox, state, &glyph, nullptr);
    } else {
        UINT flags = (radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | DFCS_TRANSPARENT;
        if (disabled)
            flags |= DFCS_INACTIVE;
        if (m_state & kBkStateHover)
            flags |= DFCS_HOT;
        if (m_state & kBkStatePushed)
            flags |= DFCS_PUSHED;
        if (checked)
            flags |= DFCS_CHECKED;
        RECT frame = glyph;
        ::DrawFrameControl(dc, &frame, DFC_BUTTON, flags);
    }

    if (m_text.empty())
        return;
    // The text is laid out as a plain element's, in the rectangle after the glyph.
    const LONG left = m_rect.left;
    m_rect.left += ScaleValue(textOffset);
    BkDCState saved;
    const RECT textRect = PrepareDC(dc, saved);
    DrawElementText(dc, m_text, textRect, (GetTextFormat() & ~DT_BOTTOM) | DT_VCENTER);
    RestoreDC(dc, saved);
    m_rect.left = left;
}

void CBkGlyphBox::MeasureGlyphBox(bool calcValidRects, SIZE* size, int textOffset, int minHeight)
{
    OnNcCalcSize(calcValidRects, size);
    // Four coordinates give the rectangle itself; only a content size makes
    // room for the glyph.
    if (!size || GetPosCount() == 4)
        return;
    size->cx += ScaleValue(textOffset);
    size->cy = std::max<LONG>(size->cy, ScaleValue(minHeight));
}

// ---------------------------------------------------------------------------
// check

int CBkCheckBox::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkCheckBox>;
    static const Row kRows[] = {
        {"check", &CBkCheckBox::m_check, BkReadDecimal, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "read for older documents; the state is set by `checked`"},
        {"skin", &CBkCheckBox::m_skin, BkReadText, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "read for older documents; the box is drawn by the system theme"},
        {"skin_check", &CBkCheckBox::m_skinCheck, BkReadText, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "read for older documents; the box is drawn by the system theme"},
        {"checkbox_size", &CBkCheckBox::m_size, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "width of the check box square"},
        {"checkbox_sizeH", &CBkCheckBox::m_sizeH, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "height of the check box square"},
        {"text_spacing", &CBkCheckBox::m_textSpacing, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "gap between the box and the text"},
        {"unique_id", &CBkCheckBox::m_uniqueId, BkReadDecimal, 1, BkInvalidate::kNone, BkRowEffect::kInert,
         "an id kept for older documents"},
        // The checked state bit (`check` above stays without effect).
        {"checked",
         [](CBkCheckBox& e, const std::string& v, bool) {
             const bool checked = BkParseDecimal(v.c_str()) != 0;
             e.ModifyState(checked ? kBkStateChecked : 0, checked ? 0 : kBkStateChecked);
             return true;
         },
         1, BkInvalidate::kRepaint, "non-zero: the box starts checked"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

int CBkCheckBox::GlyphHeight()
{
    if (m_sizeH < 1)
        m_sizeH = m_size;
    return m_sizeH;
}

void CBkCheckBox::OnPaintCheck(HDC dc)
{
    GlyphHeight();
    RECT glyph = m_rect;
    glyph.right = glyph.left + ScaleValue(m_size);
    PaintGlyphAndText(dc, glyph, false, m_textSpacing + m_size);
}

LRESULT CBkCheckBox::OnMeasure(bool calcValidRects, SIZE* size)
{
    MeasureGlyphBox(calcValidRects, size, m_textSpacing + m_size, GlyphHeight());
    return 0;
}

void CBkCheckBox::OnLButtonUp(UINT /*keys*/, POINT point)
{
    if (::PtInRect(&m_rect, point))
        ModifyState((m_state & kBkStateChecked) ? 0 : kBkStateChecked,
                    (m_state & kBkStateChecked) ? kBkStateChecked : 0);
}

// ---------------------------------------------------------------------------
// radio, customradio

CBkRadioBox::~CBkRadioBox()
{
    LeaveGroup();
}

void CBkRadioBox::LeaveGroup()
{
    if (!m_joined)
        return;
    BkElementRegistry::LeaveGroup(m_group, this);
    m_joined = false;
}

bool CBkRadioBox::Load(const TiXmlElement* xml)
{
    const bool loaded = CBkWindow::Load(xml);
    // Without `group` too: every group-less radio box shares the empty name.
    if (loaded && !m_joined) {
        BkElementRegistry::JoinGroup(m_group, this);
        m_joined = true;
        // `checked="1"`: the box that loads last with it is the checked one.
        if (m_state & kBkStateChecked)
            BkElementRegistry::CheckExclusively(m_group, this);
    }
    return loaded;
}

int CBkRadioBox::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    using Row = BkAttributeRow<CBkRadioBox>;
    static const Row kRows[] = {
        {"check", &CBkRadioBox::m_check, BkReadDecimal, 1, "non-zero: the button starts selected"},
        {"group",
         [](CBkRadioBox& e, const std::string& v, bool loading) {
             // Named again after loading: the box moves to the new group.
             const bool wasJoined = e.m_joined;
             if (v != e.m_group)
                 e.LeaveGroup();
             e.m_group = v;
             if (!loading && wasJoined && !e.m_joined) {
                 BkElementRegistry::JoinGroup(e.m_group, &e);
                 e.m_joined = true;
             }
             return true;
         },
         1, "name of the group of which only one member is selected at a time"},
        {"skin", &CBkRadioBox::m_skin, BkReadText, 1, "skin of the unselected button"},
        {"skin_check", &CBkRadioBox::m_skinCheck, BkReadText, 1, "skin of the selected button"},
        {"radiobox_size", &CBkRadioBox::m_size, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "size of the radio button circle"},
        {"text_spacing", &CBkRadioBox::m_textSpacing, BkReadDecimal, 1, BkInvalidate::kRelayout,
         "gap between the box and the text"},
        // The checked state bit; a member of its group takes it from the
        // others (while loading, Load does that once the box has joined).
        {"checked",
         [](CBkRadioBox& e, const std::string& v, bool) {
             const bool checked = BkParseDecimal(v.c_str()) != 0;
             if (checked && e.m_joined)
                 BkElementRegistry::CheckExclusively(e.m_group, &e);
             else
                 e.ModifyState(checked ? kBkStateChecked : 0, checked ? 0 : kBkStateChecked);
             return true;
         },
         1, BkInvalidate::kRepaint, "non-zero: the box starts checked"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkRadioBox::OnPaintRadio(HDC dc)
{
    const int side = ScaleValue(m_size);
    RECT glyph;
    glyph.left = m_rect.left;
    glyph.right = m_rect.left + side;
    glyph.top = m_rect.top + (BkRectHeight(m_rect) - side) / 2;
    glyph.bottom = glyph.top + side;
    PaintGlyphAndText(dc, glyph, true, m_textSpacing + m_size);
}

LRESULT CBkRadioBox::OnMeasure(bool calcValidRects, SIZE* size)
{
    MeasureGlyphBox(calcValidRects, size, m_textSpacing + m_size, m_size);
    return 0;
}

void CBkRadioBox::OnLButtonUp(UINT /*keys*/, POINT /*point*/)
{
    BkElementRegistry::CheckExclusively(m_group, this);
}

}  // namespace BkWin
