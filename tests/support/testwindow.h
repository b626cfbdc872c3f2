// A plain top-level window for tests that stand in for a host or an owner: a
// class of its own (registered on first use) whose messages reach OnMessage,
// and the rectangle helpers the window tests compare with.
#pragma once

#include <windows.h>

#include <string>

namespace BkWin {

class CTestWindow {
public:
    CTestWindow() = default;
    virtual ~CTestWindow();
    CTestWindow(const CTestWindow&) = delete;
    CTestWindow& operator=(const CTestWindow&) = delete;

    // Creates the window at `rect` (screen coordinates). A derived class calls
    // this from its own constructor: only then do the messages of creation,
    // WM_CREATE among them, reach its override.
    bool Create(const wchar_t* className, const wchar_t* title, const RECT& rect, DWORD style = WS_POPUP);
    // A derived class that handles WM_DESTROY calls this from its destructor,
    // while its override still exists; the base destructor only detaches.
    void Destroy();
    HWND Hwnd() const { return m_window; }

protected:
    // Answers a message: true with `result` set, or false for default processing.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
};

RECT ClientRect(HWND window);
RECT WindowRect(HWND window);
// The rectangle grown by `by` on every side.
RECT Grown(RECT rect, int by);
// "(left,top,right,bottom)", for failure messages.
std::string RectText(const RECT& rect);

}  // namespace BkWin
