// High contrast: while Windows runs a high-contrast theme, windows that take
// the keyboard draw with the system colours instead of their skins' fills,
// gradients and colours (images that carry meaning, icons, stay).
#pragma once

#include <windows.h>

namespace BkWin {

class CBkWindow;

// Whether a high-contrast theme is on: the system's answer, else the flags
// Windows stores for it (a system that answers nothing still has them).
bool BkQueryHighContrast();

// Everything painted while a scope with `on` is alive draws with the system
// colours; scopes nest (the UI thread paints one window at a time).
class CBkSystemColoursScope {
public:
    explicit CBkSystemColoursScope(bool on) noexcept;
    ~CBkSystemColoursScope();
    CBkSystemColoursScope(const CBkSystemColoursScope&) = delete;
    CBkSystemColoursScope& operator=(const CBkSystemColoursScope&) = delete;

private:
    bool m_previous;
};

bool BkUsesSystemColours() noexcept;

// The colours an element takes then: buttons and the objects a user acts
// on COLOR_BTNFACE/COLOR_BTNTEXT, hovered or pushed
// COLOR_HIGHLIGHT/COLOR_HIGHLIGHTTEXT, links COLOR_HOTLIGHT, disabled
// COLOR_GRAYTEXT, everything else COLOR_WINDOW/COLOR_WINDOWTEXT. An element
// inside a button (a tile's texts) takes the button's.
COLORREF BkSystemBackColour(CBkWindow& element);
COLORREF BkSystemTextColour(CBkWindow& element);

// The background an element draws then, in place of its own; false when
// system colours are not in use and the element draws its own.
bool BkDrawSystemBackground(CBkWindow& element, HDC dc);

}  // namespace BkWin
