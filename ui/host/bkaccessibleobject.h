// The MSAA side of a host window: the client object it hands out for
// WM_GETOBJECT (OBJID_CLIENT) and one object per element a reader sees.
// Objects ask the host for everything on every call, so they follow reloads
// and show/hide changes; an object whose element went away, or whose host
// window was destroyed, answers with an error instead of touching freed state.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <atomic>
#include <string>
#include <vector>

namespace BkWin {

class CBkWindow;

// What the accessible objects need from their host window.
class IBkAccessibleHost {
public:
    virtual HWND GetAccessibleWindow() = 0;
    // The present sections, in painting order.
    virtual std::vector<CBkWindow*> GetAccessibleRoots() = 0;
    // The element under a client point (the deepest that takes hit tests), 0 for none.
    virtual UINT AccessibleHitTest(POINT client) = 0;
    // The element with the keyboard focus, 0 for none or when the document
    // does not take the keyboard.
    virtual UINT GetAccessibleFocus() = 0;
    virtual bool IsKeyboardEnabled() = 0;
    // Gives the element the keyboard focus; false when the document does not
    // take the keyboard or the element cannot have it.
    virtual bool TakeAccessibleFocus(UINT element) = 0;
    // Queues what a click on the element does; false when it cannot be clicked.
    virtual bool QueueDefaultAction(UINT element) = 0;
    // Queues a reader's new value for the element, as the keyboard would
    // change it (the owner may still refuse); false when the element takes
    // no value or the text is none it knows.
    virtual bool QueueAccessibleValue(UINT element, const std::wstring& value) = 0;

protected:
    ~IBkAccessibleHost() = default;
};

// The message by which a default action reaches the host's own message loop
// (wParam: the element handle): readers call from another process and must
// not wait for what the click starts.
UINT BkQueuedDefaultActionMessage();
// The same for a reader's new value (the value waits in the host).
UINT BkQueuedAccessibleValueMessage();

// The children a reader sees below `element` (null: the client, whose
// children come from the sections): visible children with a role; children
// without one are replaced by their own children. A leaf role has none.
std::vector<CBkWindow*> BkAccessibleChildren(IBkAccessibleHost& host, CBkWindow* element);

// The MSAA state bits of an element (focusable, focused, hot, pressed,
// unavailable, invisible, checked, linked).
LONG BkAccessibleState(IBkAccessibleHost& host, CBkWindow& element);

// What the default action is called for a role; empty for none.
const wchar_t* BkDefaultActionName(DWORD role, bool checked);

class CBkAccessibleObject final : public IAccessible, public IEnumVARIANT {
public:
    // The client object of a host window (one reference, the caller's).
    static CBkAccessibleObject* CreateRoot(IBkAccessibleHost* host);
    // Root only: the host is going away; every object answers with an error from now on.
    void Disconnect();

    // IUnknown:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information; MSAA clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

    // IAccessible:
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    // IEnumVARIANT: the children, as objects.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override;

private:
    CBkAccessibleObject(CBkAccessibleObject* root, IBkAccessibleHost* host, UINT element);
    ~CBkAccessibleObject();

    IBkAccessibleHost* Host() const noexcept { return m_root->m_host; }
    // The element a call is about: this object's (null for the client) or
    // one of its children by 1-based index, or any element of the window by
    // its negated handle. Errors: disconnected, gone, or a bad child id.
    HRESULT Target(const VARIANT& child, CBkWindow*& element) const;
    // Target of this object itself (CHILDID_SELF).
    HRESULT TargetSelf(CBkWindow*& self) const;
    // The getters' start: `out` cleared (E_POINTER when null), then Target.
    HRESULT TargetFor(const VARIANT& child, BSTR* out, CBkWindow*& element) const;
    HRESULT TargetFor(const VARIANT& child, VARIANT* out, CBkWindow*& element) const;
    // A new object for an element (the client for null), as IDispatch.
    IDispatch* ObjectFor(CBkWindow* element);
    // The object a reader reaches for `element` from this one: the same
    // object as a child id, else a new object.
    void PutElement(CBkWindow* element, VARIANT& out);

    std::atomic<ULONG> m_refs{1};
    // The client object; children hold a reference to it, the root itself does not.
    CBkAccessibleObject* m_root;
    IBkAccessibleHost* m_host;  // root only; null once disconnected
    UINT m_element;             // 0 for the client
    ULONG m_cursor = 0;         // IEnumVARIANT position
};

}  // namespace BkWin
