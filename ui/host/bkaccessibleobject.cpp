/*
 * Answers accessibility clients through IAccessible and IEnumVARIANT for the elements drawn inside
 * one host window. An object keeps an element's handle, or 0 for the client area, and not a
 * pointer; Target looks the element up again for a query, so a destroyed element gives an error
 * code instead of a stale pointer. ObjectFor makes element objects on demand, and they hold a
 * reference on the root object, from which they take the host. Child lists are rebuilt per request
 * too, so positions in them follow the current tree. Default actions and new values are not
 * carried out here: they go to the host's queue.
 */
#include "ui/host/bkaccessibleobject.h"

#include <new>

#include "ui/core/bkaccessible.h"
#include "ui/core/bkelementregistry.h"
#include "ui/core/bkwindow.h"

namespace BkWin {

namespace {

// The children's objects: elements without a role give way to their own children.
void AppendChildren(CBkWindow& parent, std::vector<CBkWindow*>& out)
{
    // The callback returns true for a child without a role, so the walk goes on into its children,
    // and false for a collected one, whose children are listed by its own object.
    BkWalkAccessibleChildren(parent, [&](CBkWindow& child) {
        if (child.GetAccessibleRole() == 0)
            return true;
        out.push_back(&child);
        return false;
    });
}

// Null stands for two cases, empty text and a failed allocation; PutString tells them apart by
// looking at the text again.
BSTR AllocString(const std::wstring& text)
{
    return text.empty() ? nullptr : ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Empty text gives S_FALSE with a null string, the way MSAA says that a property has no value. A
// null result for text that is not empty can then only mean that memory ran out.
HRESULT PutString(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = AllocString(text);
    if (text.empty())
        return S_FALSE;
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The element's rectangle in screen coordinates.
RECT ScreenRect(HWND window, const RECT& client)
{
    // A null target window in MapWindowPoints means the screen, so both corners are shifted by the
    // client area's origin: with the origin at (100, 50), a client corner (10, 20) becomes (110,
    // 70).
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    ::MapWindowPoints(window, nullptr, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

// The static registers the message on the first call and keeps the number. Windows gives the same
// number for the same string throughout the session, so sender and receiver must both take it from
// here.
UINT BkQueuedDefaultActionMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"{0067DAD7-5F5B-424E-8E45-7ECF18AE1CD3}");
    return message;
}

// Has its own string, and so its own number, which lets the receiver tell a queued value from a
// queued default action.
UINT BkQueuedAccessibleValueMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"{5C0F3B7E-8D21-4A6B-9E3F-2B7A51C4D9E8}");
    return message;
}

// A null element means the client area, whose children come from the host's roots. The order of
// the result matters: Target, Next and accNavigate use positions in it.
std::vector<CBkWindow*> BkAccessibleChildren(IBkAccessibleHost& host, CBkWindow* element)
{
    std::vector<CBkWindow*> children;
    if (!element) {
        for (CBkWindow* root : host.GetAccessibleRoots()) {
            // A hidden root is dropped with everything below it, since its children are not walked
            // either.
            if (!root || (root->GetState() & kBkStateHidden))
                continue;
            if (root->GetAccessibleRole() != 0)
                children.push_back(root);
            else
                AppendChildren(*root, children);
        }
        return children;
    }
    // A leaf reports no children even if it has child elements.
    if (!element->IsAccessibleLeaf())
        AppendChildren(*element, children);
    return children;
}

// Builds the state from the element's bits, its role and the host's focus; what the element adds
// through GetAccessibleState is merged in and cannot clear a bit set before.
LONG BkAccessibleState(IBkAccessibleHost& host, CBkWindow& element)
{
    LONG state = 0;
    const DWORD role = element.GetAccessibleRole();
    const DWORD bits = element.GetState();
    const bool disabled = element.IsDisabledDeep();
    if (disabled)
        state |= STATE_SYSTEM_UNAVAILABLE;
    // Four conditions make an element focusable: a role that takes focus, no disabled element in
    // the way, a host with the keyboard enabled, and membership in this host's window rather than
    // another. The focused bit is tested inside, so it never appears without the focusable one.
    if (BkIsAccessibleFocusRole(role) && !disabled && host.IsKeyboardEnabled() &&
        BkAccessibleHostWindow(&element) == host.GetAccessibleWindow()) {
        state |= STATE_SYSTEM_FOCUSABLE;
        if (host.GetAccessibleFocus() == element.GetHandle())
            state |= STATE_SYSTEM_FOCUSED;
    }
    // Hover is left out for a disabled element, while the pushed and checked bits below are
    // reported regardless.
    if ((bits & kBkStateHover) && !disabled)
        state |= STATE_SYSTEM_HOTTRACKED;
    if (bits & kBkStatePushed)
        state |= STATE_SYSTEM_PRESSED;
    if (bits & kBkStateChecked)
        state |= STATE_SYSTEM_CHECKED;
    if (role == ROLE_SYSTEM_LINK)
        state |= STATE_SYSTEM_LINKED;
    state |= element.GetAccessibleState();
    // The element's own visibility; the client object tells whether the
    // window is shown.
    const RECT rect = element.GetAccessibleRect();
    // An empty rectangle counts as invisible too: left 40 and right 40 is enough, whatever the
    // height.
    if (!element.IsVisibleDeep() || rect.right <= rect.left || rect.bottom <= rect.top)
        state |= STATE_SYSTEM_INVISIBLE;
    return state;
}

// The checked flag matters for check boxes alone. A radio box answers "Check" even when checked,
// because its action never unchecks it. The empty name leads PutString to S_FALSE.
const wchar_t* BkDefaultActionName(DWORD role, bool checked)
{
    // The names Windows gives the default actions of its own controls.
    switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON:
        return L"Press";
    case ROLE_SYSTEM_LINK:
        return L"Jump";
    case ROLE_SYSTEM_CHECKBUTTON:
        return checked ? L"Uncheck" : L"Check";
    case ROLE_SYSTEM_RADIOBUTTON:
        return L"Check";
    case ROLE_SYSTEM_PAGETAB:
        return L"Switch";
    case ROLE_SYSTEM_LISTITEM:
        return L"Double Click";
    default:
        return L"";
    }
}

// Element 0 marks the client area, and the null root makes the object its own root. Returns null
// when memory runs out, so the caller has to test the result.
CBkAccessibleObject* CBkAccessibleObject::CreateRoot(IBkAccessibleHost* host)
{
    return new (std::nothrow) CBkAccessibleObject(nullptr, host, 0);
}

// The root takes no reference on itself, since its count could then never reach zero. Other
// objects do, which keeps m_root valid for as long as a client holds any of them.
CBkAccessibleObject::CBkAccessibleObject(CBkAccessibleObject* root, IBkAccessibleHost* host, UINT element)
    : m_root(root ? root : this), m_host(host), m_element(element)
{
    if (root)
        root->AddRef();
}

CBkAccessibleObject::~CBkAccessibleObject()
{
    // Mirrors the constructor: a root that released itself here would re-enter its own
    // destruction.
    if (m_root != this)
        m_root->Release();
}

// Clients may hold references long after the host has gone, so the object is cut off rather than
// deleted. Target answers a null host with RPC_E_DISCONNECTED.
void CBkAccessibleObject::Disconnect()
{
    m_host = nullptr;
}

// IID_IAccessible comes from oleacc.dll's import library as a data import,
// which links to the import thunk instead of the GUID: __uuidof it is.
HRESULT CBkAccessibleObject::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // IUnknown has to give the same pointer on every request, as COM compares identities by it, so
    // it goes through the IAccessible base. The casts matter because the two interfaces are
    // separate bases with different addresses.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
    } else if (riid == IID_IEnumVARIANT) {
        *object = static_cast<IEnumVARIANT*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Reached only on success; a refused interface adds no reference.
    AddRef();
    return S_OK;
}

ULONG CBkAccessibleObject::AddRef()
{
    return ++m_refs;
}

ULONG CBkAccessibleObject::Release()
{
    // The count is copied first because m_refs no longer exists after the delete.
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT CBkAccessibleObject::GetTypeInfoCount(UINT* count)
{
    // A count of 0 tells clients that there is no type information. This fits the E_NOTIMPL of the
    // other IDispatch methods: callers must use the IAccessible methods directly.
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CBkAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CBkAccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT CBkAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// Turns a child id into an element, relative to this object. Success with a null element means the
// client area itself, so callers must handle null before using the result. On failure the element
// is null as well.
HRESULT CBkAccessibleObject::Target(const VARIANT& child, CBkWindow*& element) const
{
    element = nullptr;
    IBkAccessibleHost* host = Host();
    // The window is checked besides the host pointer, as it may be destroyed while the host object
    // still exists.
    if (!host || !::IsWindow(host->GetAccessibleWindow()))
        return RPC_E_DISCONNECTED;
    CBkWindow* self = nullptr;
    if (m_element) {
        // The handle may belong to an element that was destroyed, moved to another window or taken
        // out of the accessible tree since this object was made. Each case reports the object as
        // no longer connected.
        self = FindElement(m_element);
        if (!self || BkAccessibleHostWindow(self) != host->GetAccessibleWindow() || !BkIsInAccessibleTree(self))
            return CO_E_OBJNOTCONNECTED;
    }
    if (child.vt != VT_I4)
        return E_INVALIDARG;
    const LONG id = child.lVal;
    if (id == CHILDID_SELF) {
        element = self;
        return S_OK;
    }
    // Positive ids are positions counted from 1. With three children, id 3 gives children[2] and
    // id 4 is refused. The same id can mean another element once the children change.
    if (id > 0) {
        const std::vector<CBkWindow*> children = BkAccessibleChildren(*host, self);
        if (static_cast<size_t>(id) > children.size())
            return E_INVALIDARG;
        element = children[id - 1];
        return S_OK;
    }
    // Negative ids carry an element's handle, so they stay with the element when its siblings
    // change. The element may be anywhere in this window's tree, not just below this object.
    CBkWindow* found = FindElement(BkHandleFromAccessibleChildId(id));
    if (!found || BkAccessibleHostWindow(found) != host->GetAccessibleWindow() || !BkIsInAccessibleTree(found))
        return E_INVALIDARG;
    element = found;
    return S_OK;
}

// Gives the caller a reference to release: one more on the root for null, otherwise a new object.
// Objects are not cached, so two calls for one element return different pointers.
IDispatch* CBkAccessibleObject::ObjectFor(CBkWindow* element)
{
    if (!element) {
        m_root->AddRef();
        return static_cast<IAccessible*>(m_root);
    }
    auto* object = new (std::nothrow) CBkAccessibleObject(m_root, m_root->m_host, element->GetHandle());
    return object ? static_cast<IAccessible*>(object) : nullptr;
}

// Answers with CHILDID_SELF when the element is this object's own, as MSAA expects, and with a new
// object otherwise. If that object cannot be made, the variant stays VT_EMPTY, which accNavigate
// turns into E_OUTOFMEMORY.
void CBkAccessibleObject::PutElement(CBkWindow* element, VARIANT& out)
{
    ::VariantInit(&out);
    const UINT handle = element ? element->GetHandle() : 0;
    // The client area is handle 0 on both sides, so a null element on the root object also matches
    // here.
    if (handle == m_element) {
        out.vt = VT_I4;
        out.lVal = CHILDID_SELF;
        return;
    }
    if (IDispatch* object = ObjectFor(element)) {
        out.vt = VT_DISPATCH;
        out.pdispVal = object;
    }
}

// Target reads just the type and the number of the variant, so nothing else in it needs a value.
HRESULT CBkAccessibleObject::TargetSelf(CBkWindow*& self) const
{
    VARIANT me;
    me.vt = VT_I4;
    me.lVal = CHILDID_SELF;
    return Target(me, self);
}

// The output is cleared before anything can fail, so a caller never finds an old string pointer
// beside an error code.
HRESULT CBkAccessibleObject::TargetFor(const VARIANT& child, BSTR* out, CBkWindow*& element) const
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return Target(child, element);
}

// VariantInit frees nothing: the caller's variant is taken as uninitialised, and one that still
// owns a value would leak it.
HRESULT CBkAccessibleObject::TargetFor(const VARIANT& child, VARIANT* out, CBkWindow*& element) const
{
    if (!out)
        return E_POINTER;
    ::VariantInit(out);
    return Target(child, element);
}

HRESULT CBkAccessibleObject::get_accParent(IDispatch** parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    CBkWindow* self = nullptr;
    const HRESULT hr = TargetSelf(self);
    if (FAILED(hr))
        return hr;
    if (!self) {
        // Above the client stands the window itself, as the system describes it.
        return ::CreateStdAccessibleObject(Host()->GetAccessibleWindow(), OBJID_WINDOW, IID_IDispatch,
                                           reinterpret_cast<void**>(parent));
    }
    *parent = ObjectFor(BkAccessibleOwner(self->GetParent()));
    // A null owner means that the parent is the client area, for which ObjectFor returns the root;
    // null here can only be a failed allocation.
    return *parent ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBkAccessibleObject::get_accChildCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    CBkWindow* self = nullptr;
    const HRESULT hr = TargetSelf(self);
    if (FAILED(hr))
        return hr;
    *count = static_cast<LONG>(BkAccessibleChildren(*Host(), self).size());
    return S_OK;
}

HRESULT CBkAccessibleObject::get_accChild(VARIANT child, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // An object is not its own child, so id 0 is refused before Target, which would accept it.
    // After this check a successful Target gives a real element.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF)
        return E_INVALIDARG;
    CBkWindow* element = nullptr;
    const HRESULT hr = Target(child, element);
    if (FAILED(hr))
        return hr;
    *object = ObjectFor(element);
    return *object ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBkAccessibleObject::get_accName(VARIANT child, BSTR* name)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = TargetFor(child, name, element);
    if (FAILED(hr))
        return hr;
    if (!element) {
        const HWND window = Host()->GetAccessibleWindow();
        // One extra character holds the terminator. GetWindowTextW returns the length without it,
        // and the second resize cuts to that: "Setup" gets room for 6 and ends with 5.
        std::wstring title(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
        title.resize(static_cast<size_t>(::GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
        return PutString(title, name);
    }
    return PutString(element->GetAccessibleName(), name);
}

HRESULT CBkAccessibleObject::get_accValue(VARIANT child, BSTR* value)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = TargetFor(child, value, element);
    if (FAILED(hr))
        return hr;
    // A link's value is where it leads, as for the system's own links.
    if (element && element->GetAccessibleRole() == ROLE_SYSTEM_LINK)
        return PutString(element->GetHref(), value);
    // The client area has no value; the output is already null from TargetFor.
    return element ? PutString(element->GetAccessibleValue(), value) : S_FALSE;
}

HRESULT CBkAccessibleObject::get_accDescription(VARIANT child, BSTR* description)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = TargetFor(child, description, element);
    if (FAILED(hr))
        return hr;
    // The tip tells more when the name came from elsewhere.
    if (element && !element->GetTip().empty() && element->GetAccessibleName() != element->GetTip())
        return PutString(element->GetTip(), description);
    return S_FALSE;
}

HRESULT CBkAccessibleObject::get_accRole(VARIANT child, VARIANT* role)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = TargetFor(child, role, element);
    if (FAILED(hr))
        return hr;
    role->vt = VT_I4;
    role->lVal = element ? static_cast<LONG>(element->GetAccessibleRole()) : ROLE_SYSTEM_CLIENT;
    return S_OK;
}

HRESULT CBkAccessibleObject::get_accState(VARIANT child, VARIANT* state)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = TargetFor(child, state, element);
    if (FAILED(hr))
        return hr;
    state->vt = VT_I4;
    if (element) {
        state->lVal = BkAccessibleState(*Host(), *element);
        return S_OK;
    }
    const HWND window = Host()->GetAccessibleWindow();
    LONG bits = STATE_SYSTEM_FOCUSABLE;
    // The client counts as focused only while no element in it holds the focus, so the window and
    // an element are not both reported.
    if (::GetFocus() == window && !Host()->GetAccessibleFocus())
        bits |= STATE_SYSTEM_FOCUSED;
    if (!::IsWindowVisible(window))
        bits |= STATE_SYSTEM_INVISIBLE;
    if (!::IsWindowEnabled(window))
        bits |= STATE_SYSTEM_UNAVAILABLE;
    state->lVal = bits;
    return S_OK;
}

HRESULT CBkAccessibleObject::get_accHelp(VARIANT child, BSTR* help)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = TargetFor(child, help, element);
    // Target still runs although there is never a help text, so a dead element or a bad id gets
    // its error instead of S_FALSE.
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT CBkAccessibleObject::get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic)
{
    if (!helpFile || !topic)
        return E_POINTER;
    *helpFile = nullptr;
    *topic = -1;
    CBkWindow* element = nullptr;
    const HRESULT hr = Target(child, element);
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT CBkAccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = TargetFor(child, shortcut, element);
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT CBkAccessibleObject::get_accFocus(VARIANT* focus)
{
    if (!focus)
        return E_POINTER;
    ::VariantInit(focus);
    CBkWindow* self = nullptr;
    const HRESULT hr = TargetSelf(self);
    if (FAILED(hr))
        return hr;
    IBkAccessibleHost* host = Host();
    CBkWindow* focused = FindElement(host->GetAccessibleFocus());
    if (focused && BkIsInAccessibleTree(focused)) {
        PutElement(focused, *focus);
        return S_OK;
    }
    // Without a focused element, only the root object may claim the focus, and only if its window
    // has it. Any other object returns S_FALSE with an empty variant.
    if (!self && ::GetFocus() == host->GetAccessibleWindow()) {
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    return S_FALSE;
}

HRESULT CBkAccessibleObject::get_accSelection(VARIANT* selection)
{
    if (!selection)
        return E_POINTER;
    ::VariantInit(selection);
    return S_FALSE;
}

HRESULT CBkAccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = TargetFor(child, action, element);
    if (FAILED(hr))
        return hr;
    if (!element)
        return S_FALSE;
    const DWORD role = element->GetAccessibleRole();
    if (!BkIsAccessibleActionRole(role))
        return S_FALSE;
    return PutString(BkDefaultActionName(role, (element->GetState() & kBkStateChecked) != 0), action);
}

HRESULT CBkAccessibleObject::accSelect(LONG flags, VARIANT child)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = Target(child, element);
    if (FAILED(hr))
        return hr;
    // The flags must equal SELFLAG_TAKEFOCUS exactly; a combination such as taking focus and
    // selection together is refused, as is the client area.
    if (flags != SELFLAG_TAKEFOCUS || !element)
        return DISP_E_MEMBERNOTFOUND;
    return Host()->TakeAccessibleFocus(element->GetHandle()) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT CBkAccessibleObject::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    CBkWindow* element = nullptr;
    const HRESULT hr = Target(child, element);
    if (FAILED(hr))
        return hr;
    const HWND window = Host()->GetAccessibleWindow();
    RECT client;
    if (element)
        client = element->GetAccessibleRect();
    else
        ::GetClientRect(window, &client);
    // Elements keep their rectangles in client coordinates, while clients expect the screen. Width
    // and height are taken after the conversion.
    const RECT screen = ScreenRect(window, client);
    *left = screen.left;
    *top = screen.top;
    *width = screen.right - screen.left;
    *height = screen.bottom - screen.top;
    return S_OK;
}

HRESULT CBkAccessibleObject::accNavigate(LONG direction, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_POINTER;
    ::VariantInit(end);
    CBkWindow* from = nullptr;
    const HRESULT hr = Target(start, from);
    if (FAILED(hr))
        return hr;
    IBkAccessibleHost* host = Host();
    // First and last child are defined for the object itself only; the start may otherwise name a
    // child by id.
    const bool fromSelf = start.vt == VT_I4 && start.lVal == CHILDID_SELF;
    std::vector<CBkWindow*> list;
    CBkWindow* found = nullptr;
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
        if (!fromSelf)
            return E_INVALIDARG;
        list = BkAccessibleChildren(*host, from);
        if (!list.empty())
            found = direction == NAVDIR_FIRSTCHILD ? list.front() : list.back();
        break;
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: {
        if (!from)
            return S_FALSE;  // the client's siblings are the system's to tell
        // Siblings are looked up in the list of the accessible owner, not of the direct parent,
        // because parents without a role are left out of the tree. If the start is not in that
        // list, nothing is found and S_FALSE results.
        list = BkAccessibleChildren(*host, BkAccessibleOwner(from->GetParent()));
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] != from)
                continue;
            // There is no wrap-around: in a list of three, next from index 2 and previous from
            // index 0 both find nothing.
            if (direction == NAVDIR_NEXT && i + 1 < list.size())
                found = list[i + 1];
            else if (direction == NAVDIR_PREVIOUS && i > 0)
                found = list[i - 1];
            break;
        }
        break;
    }
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
    if (!found)
        return S_FALSE;
    PutElement(found, *end);
    return end->vt == VT_EMPTY ? E_OUTOFMEMORY : S_OK;
}

HRESULT CBkAccessibleObject::accHitTest(LONG left, LONG top, VARIANT* child)
{
    if (!child)
        return E_POINTER;
    ::VariantInit(child);
    CBkWindow* self = nullptr;
    const HRESULT hr = TargetSelf(self);
    if (FAILED(hr))
        return hr;
    IBkAccessibleHost* host = Host();
    const HWND window = host->GetAccessibleWindow();
    POINT point = {left, top};
    ::ScreenToClient(window, &point);
    RECT area;
    if (self)
        area = self->GetAccessibleRect();
    else
        ::GetClientRect(window, &area);
    // PtInRect leaves out the right and bottom edges: in an area from 0 to 100, x = 99 is inside
    // and x = 100 gives S_FALSE.
    if (!::PtInRect(&area, point))
        return S_FALSE;
    CBkWindow* hit = BkAccessibleOwner(FindElement(host->AccessibleHitTest(point)));
    // Only what lies inside this object; anything else is this object itself.
    for (CBkWindow* e = hit; e; e = BkAccessibleOwner(e->GetParent())) {
        if (e == self) {
            PutElement(hit, *child);
            return S_OK;
        }
    }
    PutElement(self, *child);
    return S_OK;
}

HRESULT CBkAccessibleObject::accDoDefaultAction(VARIANT child)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = Target(child, element);
    if (FAILED(hr))
        return hr;
    if (!element || !BkIsAccessibleActionRole(element->GetAccessibleRole()))
        return DISP_E_MEMBERNOTFOUND;
    // S_OK means that the host accepted the request, not that the action has run. The handle is
    // passed, so the element can be looked up again later.
    return Host()->QueueDefaultAction(element->GetHandle()) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT CBkAccessibleObject::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT CBkAccessibleObject::put_accValue(VARIANT child, BSTR value)
{
    CBkWindow* element = nullptr;
    const HRESULT hr = Target(child, element);
    if (FAILED(hr))
        return hr;
    if (!element || element->IsDisabledDeep())
        return DISP_E_MEMBERNOTFOUND;
    // The length comes from the BSTR itself, so embedded null characters are kept. A null BSTR is
    // a valid empty string.
    const std::wstring text = value ? std::wstring(value, ::SysStringLen(value)) : std::wstring();
    return Host()->QueueAccessibleValue(element->GetHandle(), text) ? S_OK : E_INVALIDARG;
}

// Fills the array with objects the caller must release, and moves the cursor past them. With five
// children, cursor 3 and a count of 4, it yields two, leaves the cursor at 5 and returns S_FALSE.
HRESULT CBkAccessibleObject::Next(ULONG count, VARIANT* items, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    if (!items)
        return E_POINTER;
    CBkWindow* self = nullptr;
    const HRESULT hr = TargetSelf(self);
    if (FAILED(hr))
        return hr;
    const std::vector<CBkWindow*> children = BkAccessibleChildren(*Host(), self);
    ULONG done = 0;
    while (done < count && m_cursor < children.size()) {
        ::VariantInit(&items[done]);
        IDispatch* object = ObjectFor(children[m_cursor]);
        // Stopping here keeps the items made so far valid; the cursor still points at the child
        // that failed, so a later call can try it again.
        if (!object)
            break;
        items[done].vt = VT_DISPATCH;
        items[done].pdispVal = object;
        ++done;
        ++m_cursor;
    }
    if (fetched)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

HRESULT CBkAccessibleObject::Skip(ULONG count)
{
    LONG total = 0;
    const HRESULT hr = get_accChildCount(&total);
    if (FAILED(hr))
        return hr;
    m_cursor += count;
    // The cursor stops at the end of the list. With five children and cursor 3, skipping 2 reaches
    // 5 with S_OK, while skipping 3 gives 6, is cut to 5 and returns S_FALSE.
    if (m_cursor > static_cast<ULONG>(total)) {
        m_cursor = static_cast<ULONG>(total);
        return S_FALSE;
    }
    return S_OK;
}

HRESULT CBkAccessibleObject::Reset()
{
    m_cursor = 0;
    return S_OK;
}

HRESULT CBkAccessibleObject::Clone(IEnumVARIANT** copy)
{
    if (!copy)
        return E_POINTER;
    // The copy names the same element and shares the root, but has its own cursor: it starts at
    // the current position and then moves independently.
    auto* object = new (std::nothrow) CBkAccessibleObject(m_root, m_root->m_host, m_element);
    if (!object) {
        *copy = nullptr;
        return E_OUTOFMEMORY;
    }
    object->m_cursor = m_cursor;
    *copy = static_cast<IEnumVARIANT*>(object);
    return S_OK;
}

}  // namespace BkWin
