// CBkContainerWnd and CBkPanel: the abstract bases of every element that owns
// children. A container positions its children against its own rectangle and
// hears about their changed attributes.
#pragma once

#include "ui/core/bkwindow.h"

namespace BkWin {

// Notices (the first OnBroadcast argument) a container sends down to
// its content: native-window hosts follow them.
enum : DWORD {
    kBkNoticeMoveTo = 0x5201,    // wParam, lParam: x, y the native window moves to, its size kept
    kBkNoticeShow = 0x5202,      // wParam: non-zero when the element shows (no ancestor hidden)
    kBkNoticePosition = 0x5203,  // lParam: const BkPositionNotice*
};

// Where a container shows its content: the offset from the content's
// coordinates to the host window's client area, and the part of that area
// the content may show in.
struct BkPositionNotice {
    POINT offset;
    RECT clip;
};

class CBkContainerWnd : public CBkWindow {
public:
    // CBkWindow:
    bool IsContainer() const override { return true; }

    // CBkContainerWnd:
    // The first direct child with this id, else the first answer of the
    // child containers in child order; null when none has it.
    virtual CBkWindow* FindChildById(int id);
    virtual void RepositionChildren();
    virtual void RepositionChild(CBkWindow* child);
    virtual void OnChildAttributeChanged(CBkWindow* child, const char* name);
    // Shows or hides the native windows of the native-window hosts below: shown only where this container is visible, `show` holds
    // and no element between is hidden. Every container that owns children
    // passes this on to them, so that a hidden ancestor hides native windows
    // at any depth; one without children has nothing to do.
    virtual void ShowRealWindows(bool show);

protected:
    CBkContainerWnd() = default;
};

class CBkPanel : public CBkContainerWnd {
protected:
    CBkPanel() = default;
};

}  // namespace BkWin
