// Mouse input for window tests: posted messages for one window, or real
// pointer events, which the whole display shares.
#pragma once

#include <windows.h>

namespace BkWin {

// Posts a mouse message with a client point and dispatches the queue.
void PostMouse(HWND window, UINT message, int x, int y, WPARAM keys = 0);
// Real pointer input (SendInput, absolute screen coordinates).
void SendPointer(POINT screen, DWORD buttonFlags = 0);
// Presses the left button at a client point of the window, moves the pointer by
// (dx, dy) in steps and releases it, from a helper thread while this thread
// pumps messages (a drag runs the system's modal move loop inside the press).
// Returns how far the window moved.
POINT DragWithRealPointer(HWND window, POINT from, int dx, int dy);

}  // namespace BkWin
