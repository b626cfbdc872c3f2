/*
 * Turns the WM_NOTIFY messages of a host window into plain records that tests can compare. A
 * notification with the host's own id goes to hostEvents, or to listEvents if it carries the list
 * event code. The class names and the sender are overwritten by each list event, and onEvent runs
 * once the event is stored, still inside the notification. EventNumbers reduces stored events to
 * their numbers, in order of arrival.
 */
#include "tests/ui/elements/list/listhost.h"

namespace BkWin {

std::ostream& operator<<(std::ostream& out, const ListEvent& event)
{
    return out << "{list " << event.listId << ", event " << event.event << ", index " << event.itemIndex << ", item "
               << event.itemId << ", child " << event.childId << "}";
}

CListTestHost::CListTestHost()
{
    GetHeader().SetCreator(&m_creator);
    GetBody().SetCreator(&m_creator);
    GetFooter().SetCreator(&m_creator);
}

LRESULT CListTestHost::OnNotify(UINT, WPARAM wParam, LPARAM lParam)
{
    // Left unhandled, so the message map goes on to the base class it chains to.
    SetMsgHandled(false);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (static_cast<UINT_PTR>(wParam) != kBkHostNotifyId || header->idFrom != kBkHostNotifyId)
        return 0;
    if (header->code != BKNM_LIST_EVENT) {
        hostEvents.push_back({header->code, reinterpret_cast<const BKNMITEM*>(lParam)->uItemID, ""});
        return 0;
    }
    const auto* record = reinterpret_cast<const BKNMLISTWND*>(lParam);
    ListEvent event = {record->listId, record->event, record->itemIndex, record->itemId, 0};
    lastListClass = record->listClass ? record->listClass : "";
    lastItemClass = record->itemClass ? record->itemClass : "";
    lastChildClass.clear();
    lastSender = header->hwndFrom;
    // Numbers above 100 come with the longer item record; for the others the child fields keep
    // their defaults.
    if (record->event > 100) {
        const auto* item = reinterpret_cast<const BKNMLISTITEM*>(lParam);
        event.childId = item->childId;
        lastChildClass = item->childClass ? item->childClass : "";
        event.checked = item->checked;
        event.uniqueId = item->uniqueId;
    }
    listEvents.push_back(event);
    if (onEvent)
        onEvent(event);
    return 0;
}

std::vector<int> EventNumbers(const std::vector<ListEvent>& events)
{
    std::vector<int> numbers;
    for (const ListEvent& event : events)
        numbers.push_back(event.event);
    return numbers;
}

}  // namespace BkWin
