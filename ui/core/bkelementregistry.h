// The process-wide element registry: every element under its handle, and the
// named groups of elements (grouped image buttons, radio boxes). Parent links
// and the host's hover and pushed elements are handles resolved here on every
// use, so a destroyed element yields null, never a dangling pointer.
#pragma once

#include <windows.h>

#include <string>

#include "base/bkhandle.h"
#include "base/bklock.h"

namespace BkWin {

class CBkWindow;

class BkElementRegistry {
public:
    // Registers an element under a new handle (the first is 1; never 0).
    static UINT Register(CBkWindow* element);
    // Removes the handle and every group entry of that element.
    static void Unregister(UINT handle);
    // The element of a handle, or null.
    static CBkWindow* Find(UINT handle);
    // Number of registered elements.
    static size_t Count();

    // Appends the element to the group (an element may join a group twice).
    static void JoinGroup(const std::string& group, CBkWindow* element);
    // Removes every entry of the element from the group.
    static void LeaveGroup(const std::string& group, CBkWindow* element);
    // True when some member of the group has the checked bit.
    static bool IsAnyChecked(const std::string& group);
    // Gives `element` the checked bit, then clears it on every other member
    // that has it and sends that member's repaint request.
    static void CheckExclusively(const std::string& group, CBkWindow* element);

    // The element-registry lock, held for every lookup and group operation.
    static CBkCriticalSection& GetLock();
};

// Shorthand for BkElementRegistry::Find.
inline CBkWindow* FindElement(UINT handle)
{
    return BkElementRegistry::Find(handle);
}

}  // namespace BkWin
