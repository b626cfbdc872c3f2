// The accessibility tree of a window as text, one line per object, indented
// two spaces per level:
//   push button "关闭" [focusable] 820,10 20x20 action="Press"
// Locations are relative to the window's client area. bkpreview --a11y
// prints it; tests read real windows through it too.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

namespace BkPreview {

// The tree below `object` (which stands at depth 0), locations relative to
// `origin` (the screen position of the client area's top-left corner).
std::wstring DescribeAccessibleTree(IAccessible* object, POINT origin);

// One object (or a simple child of it by child id) as the line above
// without the indentation.
std::wstring DescribeAccessible(IAccessible* object, LONG childId, POINT origin);

}  // namespace BkPreview
