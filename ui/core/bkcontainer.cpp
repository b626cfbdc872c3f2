/*
 * Gives containers without children harmless defaults: lookups answer null, and layout, attribute
 * and visibility calls do nothing.
 */
#include "ui/core/bkcontainer.h"

namespace BkWin {

CBkWindow* CBkContainerWnd::FindChildById(int)
{
    return nullptr;
}

void CBkContainerWnd::RepositionChildren() {}

void CBkContainerWnd::RepositionChild(CBkWindow*) {}

void CBkContainerWnd::OnChildAttributeChanged(CBkWindow*, const char*) {}

void CBkContainerWnd::ShowRealWindows(bool) {}

}  // namespace BkWin
