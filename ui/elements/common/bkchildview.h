// BkChildViewImpl: the mixin of containers that present their children as a
// view of their own (the mirroring dialog button, the composite and
// scrolling containers).
#pragma once

namespace BkWin {

class BkChildViewImpl {
public:
    virtual ~BkChildViewImpl() = default;
    // The view's style bits; plain child views have none.
    virtual int GetChildViewStyle() { return 0; }
    int IsChildView() const noexcept { return m_childView; }

protected:
    int m_childView = 1;  // always set: the object is a child view
};

}  // namespace BkWin
