// IBkControlCreator: the extension factory a dialog consults for tags its
// built-in table does not know. CBkControlCreator, owned by each host window,
// answers from the extension tag table (ui/core/bktagtable.h).
#pragma once

#include <memory>

#include "ui/core/bkwindow.h"

namespace BkWin {

class IBkControlCreator {
public:
    // A new, unloaded element for the tag, or null.
    virtual std::unique_ptr<CBkWindow> CreateControl(const char* tag) = 0;

protected:
    ~IBkControlCreator() = default;
};

class CBkControlCreator : public IBkControlCreator {
public:
    // IBkControlCreator: containers whose row says so get this creator.
    std::unique_ptr<CBkWindow> CreateControl(const char* tag) override;
};

}  // namespace BkWin
