// IBkWindow: the second base of every element; what layout parameters and
// other helpers that only know "some element" may ask of it.
#pragma once

namespace BkWin {

class IBkWindow {
public:
    // Asks the parent container (if any) to position this element again.
    virtual void RequestRelayout() = 0;
    // The display scale factor times v, truncated toward zero, when the element
    // is DPI-aware and scaling is on; v otherwise.
    virtual int ScaleValue(int v) = 0;
    // The inverse of ScaleValue, truncated toward zero.
    virtual int UnscaleValue(int v) = 0;

protected:
    ~IBkWindow() = default;
};

}  // namespace BkWin
