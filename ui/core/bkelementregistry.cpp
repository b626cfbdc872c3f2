#include "ui/core/bkelementregistry.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/bklock.h"
#include "ui/core/bkwindow.h"

namespace BkWin {
namespace {

struct Registry {
    CBkCriticalSection lock;
    UINT counter = 0;
    std::unordered_map<UINT, CBkWindow*> elements;
    // Members are kept as handles, so a member destroyed without leaving its
    // group is simply skipped.
    std::unordered_map<std::string, std::vector<UINT>> groups;
};

// Created on first use, that is inside the first element's constructor, so it
// is destroyed only after every element with static storage.
Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

UINT BkElementRegistry::Register(CBkWindow* element)
{
    Registry& registry = GetRegistry();
    CBkAutoLock lock(registry.lock);
    UINT handle = ++registry.counter;
    // After a wrap-around skip 0 and handles that are still in use.
    while (handle == 0 || registry.elements.count(handle) != 0)
        handle = ++registry.counter;
    registry.elements.emplace(handle, element);
    return handle;
}

void BkElementRegistry::Unregister(UINT handle)
{
    Registry& registry = GetRegistry();
    CBkAutoLock lock(registry.lock);
    registry.elements.erase(handle);
    for (auto& [name, members] : registry.groups)
        members.erase(std::remove(members.begin(), members.end(), handle), members.end());
}

CBkWindow* BkElementRegistry::Find(UINT handle)
{
    if (handle == 0)
        return nullptr;
    Registry& registry = GetRegistry();
    CBkAutoLock lock(registry.lock);
    const auto found = registry.elements.find(handle);
    return found == registry.elements.end() ? nullptr : found->second;
}

size_t BkElementRegistry::Count()
{
    Registry& registry = GetRegistry();
    CBkAutoLock lock(registry.lock);
    return registry.elements.size();
}

void BkElementRegistry::JoinGroup(const std::string& group, CBkWindow* element)
{
    if (!element)
        return;
    Registry& registry = GetRegistry();
    CBkAutoLock lock(registry.lock);
    registry.groups[group].push_back(element->GetHandle());
}

void BkElementRegistry::LeaveGroup(const std::string& group, CBkWindow* element)
{
    if (!element)
        return;
    Registry& registry = GetRegistry();
    CBkAutoLock lock(registry.lock);
    const auto found = registry.groups.find(group);
    if (found == registry.groups.end())
        return;
    auto& members = found->second;
    members.erase(std::remove(members.begin(), members.end(), element->GetHandle()), members.end());
    if (members.empty())
        registry.groups.erase(found);
}

bool BkElementRegistry::IsAnyChecked(const std::string& group)
{
    Registry& registry = GetRegistry();
    CBkAutoLock lock(registry.lock);
    const auto found = registry.groups.find(group);
    if (found == registry.groups.end())
        return false;
    for (UINT handle : found->second) {
        const auto element = registry.elements.find(handle);
        if (element != registry.elements.end() && (element->second->GetState() & kBkStateChecked))
            return true;
    }
    return false;
}

void BkElementRegistry::CheckExclusively(const std::string& group, CBkWindow* element)
{
    if (!element)
        return;
    std::vector<UINT> members;
    {
        Registry& registry = GetRegistry();
        CBkAutoLock lock(registry.lock);
        const auto found = registry.groups.find(group);
        if (found != registry.groups.end())
            members = found->second;
    }
    element->ModifyState(kBkStateChecked, 0);
    // The repaint requests are sent without the lock: they reach the host
    // window synchronously and its handlers may look elements up.
    for (UINT handle : members) {
        CBkWindow* member = Find(handle);
        if (!member || member == element || !(member->GetState() & kBkStateChecked))
            continue;
        member->ModifyState(0, kBkStateChecked);
        member->NotifyInvalidate();
    }
}

CBkCriticalSection& BkElementRegistry::GetLock()
{
    return GetRegistry().lock;
}

}  // namespace BkWin
