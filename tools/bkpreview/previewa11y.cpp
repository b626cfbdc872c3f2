/*
 * Turns an IAccessible object, or the tree below it, into indented text. DescribeAccessibleTree
 * starts the recursive Describe at depth 0, and Describe calls DescribeAccessible for the text of
 * each object and simple child. The same origin is passed all the way down, so locations at every
 * level are relative to one point. The caller keeps its reference to the object it passes in.
 */
#include "tools/bkpreview/previewa11y.h"

#include <vector>

namespace BkPreview {

namespace {

// Deeper trees are cut off rather than followed into a cycle.
constexpr int kMaxDepth = 64;

// Takes ownership of the BSTR and frees it after copying, so callers must not use it again; null
// gives an empty string.
std::wstring TakeString(BSTR text)
{
    std::wstring value = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return value;
}

std::wstring RoleText(const VARIANT& role)
{
    // A role variant that was never filled in is still VT_EMPTY and ends up here.
    if (role.vt != VT_I4)
        return L"?";
    wchar_t text[128] = {};
    if (::GetRoleTextW(static_cast<DWORD>(role.lVal), text, ARRAYSIZE(text)) > 0)
        return text;
    return L"role " + std::to_wstring(role.lVal);
}

std::wstring StateText(const VARIANT& state)
{
    if (state.vt != VT_I4)
        return L"";
    std::wstring text;
    // Tests all 32 bits, lowest first; shifting the top bit out makes `bit` zero and ends the
    // loop. State 0x100004 thus gives the text for 0x4, then that for 0x100000.
    for (DWORD bit = 1; bit != 0; bit <<= 1) {
        if (!(static_cast<DWORD>(state.lVal) & bit))
            continue;
        wchar_t name[128] = {};
        // A bit the system has no text for is shown in hexadecimal rather than dropped.
        if (::GetStateTextW(bit, name, ARRAYSIZE(name)) == 0) {
            wchar_t hex[16];
            wsprintfW(hex, L"0x%X", bit);
            lstrcpynW(name, hex, ARRAYSIZE(name));
        }
        if (!text.empty())
            text += L", ";
        text += name;
    }
    return text;
}

void Describe(IAccessible* object, POINT origin, int depth, std::wstring& out)
{
    out.append(static_cast<size_t>(depth) * 2, L' ');
    out += DescribeAccessible(object, CHILDID_SELF, origin);
    out += L'\n';
    LONG count = 0;
    // The object's own line is already written, so a depth limit or a failing child count loses
    // only what is below it.
    if (depth >= kMaxDepth || FAILED(object->get_accChildCount(&count)) || count <= 0)
        return;
    std::vector<VARIANT> children(static_cast<size_t>(count));
    LONG got = 0;
    if (FAILED(::AccessibleChildren(object, 0, count, children.data(), &got)))
        return;
    // Only the first `got` entries were filled in, which can be fewer than `count`.
    for (LONG i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<size_t>(i)];
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            IAccessible* accessible = nullptr;
            // QueryInterface adds a reference of its own, released after the recursion;
            // VariantClear below drops the one held by the variant.
            if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&accessible)))) {
                Describe(accessible, origin, depth + 1, out);
                accessible->Release();
            }
        } else if (child.vt == VT_I4) {
            // A simple child has no object of its own: its parent answers for it by child id, and
            // there is nothing to descend into.
            out.append(static_cast<size_t>(depth + 1) * 2, L' ');
            out += DescribeAccessible(object, child.lVal, origin);
            out += L'\n';
        }
        ::VariantClear(&child);
    }
}

}  // namespace

std::wstring DescribeAccessible(IAccessible* object, LONG childId, POINT origin)
{
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = childId;

    VARIANT role;
    ::VariantInit(&role);
    // Results of these calls are not checked; the variants and strings start empty, so a property
    // left unset prints as "?" or as nothing.
    object->get_accRole(self, &role);
    VARIANT state;
    ::VariantInit(&state);
    object->get_accState(self, &state);
    BSTR name = nullptr;
    object->get_accName(self, &name);
    BSTR action = nullptr;
    object->get_accDefaultAction(self, &action);
    BSTR value = nullptr;
    object->get_accValue(self, &value);
    LONG left = 0, top = 0, width = 0, height = 0;
    object->accLocation(&left, &top, &width, &height, self);

    // accLocation answers in screen pixels: left 920 with an origin at 100 prints as 820.
    std::wstring line = RoleText(role) + L" \"" + TakeString(name) + L"\" [" + StateText(state) + L"] " +
                        std::to_wstring(left - origin.x) + L"," + std::to_wstring(top - origin.y) + L" " +
                        std::to_wstring(width) + L"x" + std::to_wstring(height);
    // Links' values are their targets, already seen in the layout.
    const std::wstring valueText = TakeString(value);
    // The value was taken before this test, so its BSTR is freed even when it is not printed.
    if (!valueText.empty() && role.vt == VT_I4 && role.lVal != ROLE_SYSTEM_LINK)
        line += L" value=\"" + valueText + L"\"";
    const std::wstring actionText = TakeString(action);
    if (!actionText.empty())
        line += L" action=\"" + actionText + L"\"";
    ::VariantClear(&role);
    ::VariantClear(&state);
    return line;
}

std::wstring DescribeAccessibleTree(IAccessible* object, POINT origin)
{
    std::wstring out;
    if (object)
        Describe(object, origin, 0, out);
    return out;
}

}  // namespace BkPreview
