// BkLayoutParam: the margins, fixed size and size limits every element
// carries, read from the attributes that start with "layout_". Content
// sizing uses the size fields; linear layouts use margins and flags.
#pragma once

#include <climits>
#include <string>

#include "ui/resources/bkobject.h"
#include "ui/core/ibkwindow.h"

namespace BkWin {

class BkLayoutParam : public CBkObject {
public:
    // Width and height values that are not sizes: "not set" (measure the
    // text) and "keep the extent the container offers".
    static constexpr int kNotSet = -1;
    static constexpr int kOffered = -2;

    explicit BkLayoutParam(IBkWindow* owner) noexcept : m_owner(owner) {}

    // CBkObject:
    bool IsClass(const char* name) const override;
    const char* GetObjectClass() const override;
    // Names without the "layout_" prefix are rejected; a changed value outside
    // loading asks the owner to relayout.
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    int GetMarginLeft() const noexcept { return m_marginLeft; }
    int GetMarginRight() const noexcept { return m_marginRight; }
    int GetMarginTop() const noexcept { return m_marginTop; }
    int GetMarginBottom() const noexcept { return m_marginBottom; }
    int GetWidth() const noexcept { return m_width; }
    int GetHeight() const noexcept { return m_height; }
    int GetMinWidth() const noexcept { return m_minWidth; }
    int GetMaxWidth() const noexcept { return m_maxWidth; }
    int GetMinHeight() const noexcept { return m_minHeight; }
    int GetMaxHeight() const noexcept { return m_maxHeight; }
    int GetPlaceHolder() const noexcept { return m_placeHolder; }
    int GetFloat() const noexcept { return m_float; }
    const std::string& GetPrefix() const noexcept { return m_prefix; }

    // Clamps a measured extent to [min, max]; a max below min lets min win.
    int ClampWidth(int cx) const noexcept;
    int ClampHeight(int cy) const noexcept;

private:
    // `value` through the owner's ScaleValue.
    int Scaled(int value) const;

    IBkWindow* m_owner;  // the element that contains these parameters
    std::string m_prefix = "layout_";
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    int m_width = kNotSet;
    int m_height = kNotSet;
    int m_minWidth = 0;
    int m_maxWidth = INT_MAX;
    int m_minHeight = 0;
    int m_maxHeight = INT_MAX;
    int m_placeHolder = 0;
    int m_float = 0;
};

}  // namespace BkWin
