// BkLinearLayout (tag "linearlayout"): a dialog that places its children one
// after another along a row or a column, in document order or reversed, with
// a fixed gap and each child's layout margins, and can wrap its own extent
// along the axis around them. Children with `layout_float` 1 keep their `pos`.
#pragma once

#include <string>

#include "ui/core/bkdialog.h"
#include "ui/core/bkmsgmap.h"

namespace BkWin {

class BkLinearLayout : public CBkDialog {
    BKOBJ_DECLARE_CLASS_NAME("linearlayout")

public:
    static constexpr int kRow = 0;
    static constexpr int kColumn = 1;

    // CBkObject:
    // After the dialog's attributes: orientation, reverse and space (a change
    // outside loading lays the children out again), clip_region, wrap_content.
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // CBkWindow:
    // Like a dialog, but clipped to the layout's rectangle unless clip_region is 0.
    bool RedrawRegion(HDC dc, HRGN region) override;

    BK_ELEMENT_BEGIN_MSG_MAP(BkLinearLayout, CBkDialog)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
        BK_MSG_WM_WINDOWPOSCHANGED(OnPositioned)
    BK_ELEMENT_END_MSG_MAP()

    // CBkContainerWnd:
    // Asks for a repaint of the layout, then places every child.
    void RepositionChildren() override;
    // A child's size, position, text or visibility moves its neighbours too,
    // so both place every child again.
    void RepositionChild(CBkWindow* child) override;
    void OnChildAttributeChanged(CBkWindow* child, const char* name) override;

    int GetOrientation() const noexcept { return m_orientation; }
    int GetReverse() const noexcept { return m_reverse; }
    int GetSpace() const noexcept { return m_space; }
    int GetWrapContent() const noexcept { return m_wrapContent; }
    int GetClipRegion() const noexcept { return m_clipRegion; }

private:
    // Four coordinates size the layout like any element; otherwise its
    // positive layout width and height replace the offered size.
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);
    void OnPositioned(WINDOWPOS* pos);
    void LayoutChildren();

    int m_clipRegion = 1;
    int m_orientation = kRow;
    int m_reverse = 0;
    int m_space = 0;
    int m_wrapContent = 0;
};

}  // namespace BkWin
