// A real host window for the list tests: it records every list and item
// event record (code 14) with all its fields, and builds lists from data.
#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/testhost.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/elements/list/bklist.h"

namespace BkWin {

struct ListEvent {
    int listId;
    int event;
    int itemIndex;
    int itemId;
    int childId = 0;  // item records only
    int checked = 0;  // item records only; not compared
    int uniqueId = 0;
    bool operator==(const ListEvent& other) const
    {
        return listId == other.listId && event == other.event && itemIndex == other.itemIndex &&
               itemId == other.itemId && childId == other.childId;
    }
};
std::ostream& operator<<(std::ostream& out, const ListEvent& event);

class CListTestHost : public BkDialogViewExtend<CListTestHost> {
public:
    CListTestHost();

    BK_BEGIN_MSG_MAP()
        BK_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
        BK_CHAIN_MSG_MAP(BkDialogViewExtend<CListTestHost>)
    BK_END_MSG_MAP()

    std::vector<ListEvent> listEvents;
    std::vector<HostEvent> hostEvents;
    // Class names the records carried (list, item, child), last record.
    std::string lastListClass, lastItemClass, lastChildClass;
    HWND lastSender = nullptr;
    // Runs for every list event record, inside the notification.
    std::function<void(const ListEvent&)> onEvent;

private:
    LRESULT OnNotify(UINT, WPARAM wParam, LPARAM lParam);
    CBkControlCreator m_creator;
};

// The events of one kind among `events`.
std::vector<int> EventNumbers(const std::vector<ListEvent>& events);

}  // namespace BkWin
