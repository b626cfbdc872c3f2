// What a host window offers the elements it hosts: its logical timers and its
// call queue.
#pragma once

#include "ui/host/bkmsgfunction.h"
#include "ui/host/bktimer.h"

namespace BkWin {

class IBkDialogWndContext {
public:
    virtual BkTimer::IBkWndTimer* GetWndTimer() = 0;
    virtual IBkRunnableContext* GetRunnableContext() = 0;

protected:
    ~IBkDialogWndContext() = default;
};

}  // namespace BkWin
