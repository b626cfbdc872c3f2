// Gives a host window the program's drop shadow: the skin "img_shadow" drawn as
// a nine-part grid, 12 pixels around the window. Mixed into the host class T,
// which must offer `CShadowWnd& GetShadowWnd()`.
#pragma once

#include "ui/host/bkrefimpl.h"
#include "ui/host/bkshadowdrawable.h"
#include "ui/host/bkshadowwnd.h"

namespace BkWin {

template <typename T>
class WndShadowHelper : public IShadowPaintHook {
public:
    static constexpr int kShadowSize = 12;
    static constexpr const char* kShadowSkin = "img_shadow";

    // Called at WM_INITDIALOG: sizes the host's shadow, makes this its painter and
    // (re)loads the shadow image.
    void Init()
    {
        CShadowWnd& shadow = static_cast<T*>(this)->GetShadowWnd();
        shadow.SetSize(kShadowSize);
        shadow.SetPaintHook(this);
        m_drawable = BkMakeRef<BkShadowDrawable>();
        m_drawable->LoadSkin(kShadowSkin);
    }
    // Drops the shadow image (the host's destruction does this as well).
    void ReleaseShadow() { m_drawable.reset(); }
    [[nodiscard]] BkShadowDrawable* GetShadowDrawable() const noexcept { return m_drawable.get(); }

    // IShadowPaintHook:
    bool Paint(HDC dc, const RECT& client) override
    {
        if (m_drawable)
            m_drawable->Draw(dc, client);
        return false;
    }

protected:
    ~WndShadowHelper() = default;

private:
    CBkRefPtr<BkShadowDrawable> m_drawable;
};

}  // namespace BkWin
