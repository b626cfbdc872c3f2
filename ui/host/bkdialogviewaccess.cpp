// Host window: the accessibility tree it hands to screen readers
// (WM_GETOBJECT) and the default actions they ask for.
#include <windows.h>
#include <oleacc.h>

#include "ui/core/bkaccessible.h"
#include "ui/core/bkelementregistry.h"
#include "ui/host/bkdialogviewcore.h"

namespace BkWin {

std::vector<CBkWindow*> CBkDialogViewCore::PresentSections()
{
    std::vector<CBkWindow*> sections;
    if (m_headerPresent)
        sections.push_back(m_header.get());
    if (m_bodyPresent)
        sections.push_back(m_body.get());
    if (m_footerPresent)
        sections.push_back(m_footer.get());
    return sections;
}

LRESULT CBkDialogViewCore::OnGetObject(UINT, WPARAM wParam, LPARAM lParam)
{
    // The object id travels as a 32-bit value, sign-extended or not.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) {
        SetMsgHandled(false);
        return 0;
    }
    if (!m_accessible)
        m_accessible = CBkAccessibleObject::CreateRoot(this);
    const LRESULT result =
        m_accessible ? ::LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(m_accessible)) : -1;
    if (result < 0) {
        // The system's own description of the client is better than none.
        SetMsgHandled(false);
        return 0;
    }
    return result;
}

void CBkDialogViewCore::DisconnectAccessible()
{
    if (!m_accessible)
        return;
    m_accessible->Disconnect();
    m_accessible->Release();
    m_accessible = nullptr;
}

UINT CBkDialogViewCore::GetAccessibleFocus()
{
    CBkWindow* focused = GetKeyboardFocus();
    return focused ? focused->GetHandle() : 0;
}

bool CBkDialogViewCore::QueueDefaultAction(UINT handle)
{
    // Elements in a space of their own (a list row's buttons) belong to this
    // window's tree all the same.
    CBkWindow* element = FindElement(handle);
    if (!element || BkAccessibleHostWindow(element) != m_hWnd || !BkIsInAccessibleTree(element) ||
        !BkIsAccessibleActionRole(element->GetAccessibleRole()) || element->IsDisabledDeep())
        return false;
    return ::PostMessageW(m_hWnd, BkQueuedDefaultActionMessage(), handle, 0) != FALSE;
}

LRESULT CBkDialogViewCore::OnQueuedDefaultAction(UINT, WPARAM wParam, LPARAM)
{
    // Anyone may post the number: only an element a user could click now is clicked.
    CBkWindow* element = FindElement(static_cast<UINT>(wParam));
    if (element && BkAccessibleHostWindow(element) == m_hWnd && BkIsInAccessibleTree(element) &&
        BkIsAccessibleActionRole(element->GetAccessibleRole()))
        ActivateElement(element);
    return 0;
}

bool CBkDialogViewCore::QueueAccessibleValue(UINT handle, const std::wstring& value)
{
    CBkWindow* element = FindElement(handle);
    if (!element || BkAccessibleHostWindow(element) != m_hWnd || !BkIsInAccessibleTree(element) ||
        element->IsDisabledDeep() || !element->SetAccessibleValue(value, false))
        return false;
    // A reader that floods the window gets no more than a few waiting values.
    constexpr size_t kMaxQueued = 64;
    if (m_queuedValues.size() >= kMaxQueued)
        return false;
    if (!::PostMessageW(m_hWnd, BkQueuedAccessibleValueMessage(), handle, 0))
        return false;
    m_queuedValues.emplace_back(handle, value);
    return true;
}

LRESULT CBkDialogViewCore::OnQueuedAccessibleValue(UINT, WPARAM wParam, LPARAM)
{
    // The value posted first for this element; anyone may post the number.
    const UINT handle = static_cast<UINT>(wParam);
    for (auto it = m_queuedValues.begin(); it != m_queuedValues.end(); ++it) {
        if (it->first != handle)
            continue;
        const std::wstring value = std::move(it->second);
        m_queuedValues.erase(it);
        CBkWindow* element = FindElement(handle);
        if (element && BkAccessibleHostWindow(element) == m_hWnd && BkIsInAccessibleTree(element) &&
            !element->IsDisabledDeep())
            element->SetAccessibleValue(value, true);
        break;
    }
    return 0;
}

}  // namespace BkWin
