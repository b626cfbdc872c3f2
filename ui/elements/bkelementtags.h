// Start-up of the element library: puts the tag rows of every concrete element
// into the core's tag tables. Programs call it once before the first layout
// document is loaded; later calls do nothing.
#pragma once

namespace BkWin {

void BkInstallElementTags();

}  // namespace BkWin
