#include "ui/core/bksystemcolours.h"

#include <cstring>
#include <cwchar>

#include "base/bkhandle.h"
#include "ui/core/bkaccessible.h"
#include "ui/core/bkwindow.h"

namespace BkWin {

namespace {

thread_local bool t_systemColours = false;

// The element whose colours `element` shows: the object a user acts on
// that holds it, else the element itself.
CBkWindow& ColourOwner(CBkWindow& element)
{
    CBkWindow* owner = BkAccessibleOwner(&element);
    if (owner && BkIsAccessibleActionRole(owner->GetAccessibleRole()))
        return *owner;
    return element;
}

bool IsButtonLike(CBkWindow& element)
{
    const DWORD role = element.GetAccessibleRole();
    return BkIsAccessibleActionRole(role) && role != ROLE_SYSTEM_LINK;
}

}  // namespace

bool BkQueryHighContrast()
{
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    if (::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON))
        return true;
    // Where the system keeps the setting: a decimal number as text.
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", 0, KEY_QUERY_VALUE,
                        &opened) != ERROR_SUCCESS)
        return false;
    CBkRegKey key(opened);
    wchar_t text[32] = {};
    DWORD size = sizeof(text) - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(key.get(), L"Flags", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
        ERROR_SUCCESS)
        return false;
    unsigned long flags = 0;
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        flags = std::wcstoul(text, nullptr, 10);
    else if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, text, sizeof(number));
        flags = number;
    }
    return (flags & HCF_HIGHCONTRASTON) != 0;
}

CBkSystemColoursScope::CBkSystemColoursScope(bool on) noexcept : m_previous(t_systemColours)
{
    t_systemColours = on;
}

CBkSystemColoursScope::~CBkSystemColoursScope()
{
    t_systemColours = m_previous;
}

bool BkUsesSystemColours() noexcept
{
    return t_systemColours;
}

COLORREF BkSystemBackColour(CBkWindow& element)
{
    CBkWindow& owner = ColourOwner(element);
    if (!IsButtonLike(owner))
        return ::GetSysColor(COLOR_WINDOW);
    if (!owner.IsDisabledDeep() && (owner.GetState() & (kBkStateHover | kBkStatePushed)))
        return ::GetSysColor(COLOR_HIGHLIGHT);
    return ::GetSysColor(COLOR_BTNFACE);
}

COLORREF BkSystemTextColour(CBkWindow& element)
{
    CBkWindow& owner = ColourOwner(element);
    if (element.IsDisabledDeep())
        return ::GetSysColor(COLOR_GRAYTEXT);
    if (element.GetAccessibleRole() == ROLE_SYSTEM_LINK || owner.GetAccessibleRole() == ROLE_SYSTEM_LINK)
        return ::GetSysColor(COLOR_HOTLIGHT);
    if (!IsButtonLike(owner))
        return ::GetSysColor(COLOR_WINDOWTEXT);
    if (owner.GetState() & (kBkStateHover | kBkStatePushed))
        return ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    return ::GetSysColor(COLOR_BTNTEXT);
}

}  // namespace BkWin
