// Shows the same document twice over a white backdrop, once in a plain host
// and once in a layered one, for a screenshot script to compare. Writes
// "ready" with the two windows' screen positions into the given directory and
// waits for "go" (bounded).
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/support/pump.h"
#include "tests/support/testwindow.h"
#include "ui/elements/bkelementtags.h"
#include "ui/host/bkdialogview.h"

namespace {

class CShotHost : public BkWin::BkDialogViewExtend<CShotHost> {};

// GDI fills and GDI text, with nothing drawn at all in the bottom-right corner.
std::string Document(const char* layered)
{
    return std::string("<layer width=\"300\" height=\"200\" noborder=\"1\" ") + layered +
           "><body>"
           "<dlg pos=\"0,0,150,80\" crbg=\"285AC8\"/>"
           "<dlg pos=\"0,90,280,140\" crbg=\"FFFF00\">"
           "<text pos=\"4,4,-4,-4\" crtext=\"C00000\">WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW</text></dlg>"
           "</body></layer>";
}

LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        RECT client;
        ::GetClientRect(window, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        return 1;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateBackdrop(const RECT& rect)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &BackdropProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BkLayeredShotBackdrop";
    ::RegisterClassExW(&wc);
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"backdrop", WS_POPUP, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    ::ShowWindow(window, SW_SHOWNA);
    ::UpdateWindow(window);
    return window;
}

bool Show(CShotHost& host, const char* layered, int x, int y)
{
    host.SetShadowEnabled(false);
    if (!host.LoadLayout(Document(layered)) || !host.Create(nullptr))
        return false;
    ::SetWindowPos(host.GetHwnd(), HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ::ShowWindow(host.GetHwnd(), SW_SHOWNA);
    ::UpdateWindow(host.GetHwnd());
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const std::wstring directory = argv[1];
    BkWin::BkInstallElementTags();
    HWND backdrop = CreateBackdrop({20, 20, 820, 420});
    CShotHost plain;
    CShotHost layered;
    if (!Show(plain, "", 60, 60) || !Show(layered, "layered=\"1\"", 420, 60))
        return 3;
    BkWin::PumpFor(400);  // let the compositor catch up

    const RECT p = BkWin::WindowRect(plain.GetHwnd());
    const RECT l = BkWin::WindowRect(layered.GetHwnd());
    const std::wstring ready = directory + L"\\ready";
    const std::wstring temp = ready + L".tmp";
    FILE* file = _wfopen(temp.c_str(), L"w");
    if (!file)
        return 4;
    std::fprintf(file, "%ld %ld %ld %ld\n", p.left, p.top, l.left, l.top);
    std::fclose(file);
    ::MoveFileW(temp.c_str(), ready.c_str());
    const std::wstring go = directory + L"\\go";
    BkWin::PumpUntil([&] { return ::GetFileAttributesW(go.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000);
    ::DestroyWindow(backdrop);
    return 0;
}
