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

// Shows a test window for real pointer input: topmost at (200, 150) and in
// front, with the pointer first moved to (5, 5) so that the first move into the
// window is a real motion.
void ShowForRealPointer(HWND window);
// Shows a test window without activating it and parks the real pointer in the
// screen's far corner: only the test's posted messages move the pointer state.
void ShowForPostedInput(HWND window);
// Destroys the window when it still exists and lets its last messages run.
void CloseTestWindow(HWND window);
// The screen point of a client point of the window.
POINT ScreenOf(HWND window, POINT client);

}  // namespace BkWin
