// CBkDialog (tag "dlg"): the container that owns an ordered list of children,
// creates them from XML through the tag tables, positions them by their
// `pos` against its inner rectangle, paints them in order and hit-tests them
// from the last to the first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/core/bkcontainer.h"

namespace BkWin {

class IBkControlCreator;

// Deepest element nesting that documents may build; children below it are
// refused so that loading, painting and hit testing never exhaust the stack.
constexpr int kBkMaxElementDepth = 256;

class CBkDialog : public CBkPanel {
    BKOBJ_DECLARE_CLASS_NAME("dlg")

public:
    CBkDialog() = default;
    // Destroys the children (each gets WM_DESTROY first).
    ~CBkDialog() override;

    // CBkObject:
    // The element's own loading, then its children from the first child element.
    bool Load(const TiXmlElement* xml) override;
    // Adds `onlydrawchild` (result 1) to what CBkWindow takes.
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // CBkWindow:
    void OnBroadcast(DWORD p1, WPARAM p2, LPARAM p3) override;
    void SetHostWindow(HWND wnd) override;
    // Floating children first, then the others, each from the last child to
    // the first, skipping hidden and transparent ones; else this dialog.
    UINT HitTest(int x, int y, DWORD flag) override;
    // Itself, then the visible children in order over the dialog's text settings.
    bool RedrawRegion(HDC dc, HRGN region) override;
    bool ProcessMessage(UINT reserved, UINT msg, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) override;
    // A group when it has an id or a tip to be known by; otherwise its
    // children stand in its place (sections, layout-only panels).
    DWORD GetAccessibleRole() override;
    size_t GetAccessibleChildCount() override { return m_children.size(); }
    CBkWindow* GetAccessibleChild(size_t index) override { return GetChild(index); }

    // CBkContainerWnd:
    CBkWindow* FindChildById(int id) override;
    void RepositionChildren() override;
    // Anchors the child at its first two coordinates within the inner
    // rectangle (the rectangle less the style's margins) and offers it the
    // inner size.
    void RepositionChild(CBkWindow* child) override;
    void OnChildAttributeChanged(CBkWindow* child, const char* name) override;
    // Each child container gets the call, every other child the show notice
    // (native-window hosts show or hide their window).
    void ShowRealWindows(bool show) override;

    // CBkDialog:
    // Destroys the current children, then creates, loads and appends one child
    // per XML element from `first` on; unknown tags are skipped with their
    // subtree. Always true.
    virtual bool LoadChildren(const TiXmlElement* first);
    // The element for a tag: built-in table first, then the creator. Null for
    // an unknown tag.
    std::unique_ptr<CBkWindow> CreateChild(const char* tag);
    IBkControlCreator* GetCreator() const noexcept { return m_creator; }
    void SetCreator(IBkControlCreator* creator) noexcept { m_creator = creator; }
    int GetOnlyDrawChild() const noexcept { return m_onlyDrawChild; }

    // Child list access for derived containers and the host.
    size_t GetChildCount() const noexcept { return m_children.size(); }
    CBkWindow* GetChild(size_t index) const;
    // Takes ownership and appends; sets the parent and host window.
    CBkWindow* AppendChild(std::unique_ptr<CBkWindow> child);
    // Sends each child WM_DESTROY, then destroys it; the list ends empty.
    void DestroyChildren();
    // Number of ancestors (a root has 0).
    int GetDepth() const;

protected:
    // Anchors the child at its first two coordinates within `inner` and
    // offers it the size of `inner`.
    void PlaceChildIn(CBkWindow* child, const RECT& inner);

    // Children in paint order; owned.
    std::vector<std::unique_ptr<CBkWindow>> m_children;
    int m_onlyDrawChild = 0;  // non-zero: the dialog answers hit tests itself
    // Extension factory for unknown tags; not owned (the host's).
    IBkControlCreator* m_creator = nullptr;

private:
    UINT HitTestChildren(int x, int y, DWORD flag, bool floating);
};

}  // namespace BkWin
