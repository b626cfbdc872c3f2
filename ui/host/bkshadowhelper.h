// Gives a host window the program's drop shadow: the skin "img_shadow" drawn as
// a nine-part grid, 12 pixels around the window. Mixed into the host class T,
// which must offer `CShadowWnd& GetShadowWnd()` and `int ScaleValue(int) const`
// (the host's lengths at the display scale).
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
        T& host = *static_cast<T*>(this);
        CShadowWnd& shadow = host.GetShadowWnd();
        // A scaled window gets a scaled shadow, drawn from the image made for
        // that scale, so it keeps its width and softness beside the window.
        const bool scaled = host.ScaleValue(kShadowSize) != kShadowSize;
        shadow.SetSize(host.ScaleValue(kShadowSize));
        shadow.SetPaintHook(this);
        m_drawable = BkMakeRef<BkShadowDrawable>();
        m_drawable->LoadSkin(kShadowSkin, scaled);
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
