// icon and hicon.
#include "ui/elements/basic/bkbasic.h"

#include "ui/elements/common/bkdrawhelpers.h"

namespace BkWin {

namespace {

// Icons are stretched over the whole element.
void DrawIconOver(HDC dc, const RECT& rect, HICON icon)
{
    ::DrawIconEx(dc, rect.left, rect.top, icon, BkRectWidth(rect), BkRectHeight(rect), 0, nullptr, DI_NORMAL);
}

}  // namespace

// ---------------------------------------------------------------------------
// icon

bool CBkIconWnd::Load(const TiXmlElement* xml)
{
    const bool loaded = CBkWindow::Load(xml);
    LoadIconOfSrc();
    return loaded;
}

int CBkIconWnd::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkIconWnd> kRows[] = {
        {"src", &CBkIconWnd::m_src, BkReadDecimal, 1, "resource id of the icon (a system icon id when `oem` is set)"},
        {"oem", &CBkIconWnd::m_oem, BkReadDecimal, 1, "non-zero: `src` names a system icon"},
        {"size", &CBkIconWnd::m_size, BkReadDecimal, 1, "size in pixels the icon is loaded at"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkIconWnd::LoadIconOfSrc()
{
    m_owned.reset();
    m_shared = nullptr;
    m_loadedSrc = m_src;
    m_loadTried = true;
    // Resource ids are 16-bit; anything else names no icon.
    if (m_src <= 0 || m_src > 0xFFFF)
        return;
    if (m_oem != 0) {
        // The predefined icons are shared system objects: never destroyed here.
        m_shared = static_cast<HICON>(::LoadImageW(nullptr, MAKEINTRESOURCEW(m_src), IMAGE_ICON, 0, 0,
                                                   LR_SHARED | LR_DEFAULTSIZE));
        return;
    }
    const int size = m_size > 0 ? m_size : 0;
    m_owned.reset(static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_src),
                                                  IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

void CBkIconWnd::OnPaintIcon(HDC dc)
{
    if (!m_loadTried || m_loadedSrc != m_src)
        LoadIconOfSrc();
    const HICON icon = GetIcon();
    if (icon == nullptr)
        return;
    DrawIconOver(dc, m_rect, icon);
}

LRESULT CBkIconWnd::OnMeasure(bool /*calcValidRects*/, SIZE* size)
{
    if (size != nullptr) {
        size->cx = m_size;
        size->cy = m_size;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// hicon

CBkHIcon::~CBkHIcon()
{
    if (m_autoDelete == 1 && m_icon != nullptr)
        ::DestroyIcon(m_icon);
}

int CBkHIcon::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkHIcon> kRows[] = {
        {"handle",
         [](CBkHIcon& e, const std::string& v, bool) {
             e.SetIcon(reinterpret_cast<HICON>(static_cast<INT_PTR>(BkParseDecimal64(v.c_str()))));
             return true;
         },
         1, "an icon handle given by the application, drawn as it is"},
        {"autodel", &CBkHIcon::m_autoDelete, BkReadDecimal, 1,
         "non-zero: the element destroys the icon handle when done"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

void CBkHIcon::SetIcon(HICON icon)
{
    if (icon == m_icon)
        return;
    if (m_autoDelete == 1 && m_icon != nullptr)
        ::DestroyIcon(m_icon);
    m_icon = icon;
}

void CBkHIcon::OnPaintIcon(HDC dc)
{
    if (m_icon == nullptr)
        return;
    DrawIconOver(dc, m_rect, m_icon);
}

}  // namespace BkWin
