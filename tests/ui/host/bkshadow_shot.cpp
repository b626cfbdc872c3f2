// Shows a plain owner window with the program's drop shadow over a white
// backdrop, in steps that a screenshot script checks: shown, moved, minimised,
// restored. Usage: bkshadow_shot <skin|noskin|default> <directory for the step files>;
// "default" paints with the shadow's own painter and a "dlg_shadow" skin.
// Step n: writes "ready<n>" with the owner's window rectangle, waits for "go<n>".
#include <windows.h>

#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "tests/ui/host/bkshadow_testsupport.h"
#include "tests/ui/host/bktimer_testsupport.h"
#include "ui/host/bkshadowhelper.h"
#include "ui/elements/bkelementtags.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"

namespace {

class COwner : public BkWin::WndShadowHelper<COwner> {
public:
    explicit COwner(const RECT& rect) : window(rect) {}
    BkWin::CShadowWnd& GetShadowWnd() { return window.shadow; }
    BkTest::CShadowOwnerWindow window;
};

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

// Leaves the drawing to the shadow's default painter.
class CDefaultPainterHook : public BkWin::IShadowPaintHook {
public:
    bool Paint(HDC, const RECT&) override { return true; }
};

void LoadFrameShadowSkin()
{
    TiXmlDocument document;
    document.Parse("<skins><png name=\"dlg_shadow\" src=\"103\"/></skins>");
    BkWin::BkSkinTable::Load(document.RootElement());
}

HWND CreateBackdrop(const RECT& rect)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &BackdropProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BkShadowShotBackdrop";
    ::RegisterClassExW(&wc);
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"backdrop", WS_POPUP, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    ::ShowWindow(window, SW_SHOWNA);
    ::UpdateWindow(window);
    return window;
}

bool Step(const std::wstring& directory, int step, HWND owner, HWND shadow)
{
    BkTest::PumpFor(300);  // let the compositor catch up
    RECT o = BkTest::WindowRect(owner);
    RECT s = BkTest::WindowRect(shadow);
    const std::wstring ready = directory + L"\\ready" + std::to_wstring(step);
    const std::wstring temp = ready + L".tmp";
    FILE* file = _wfopen(temp.c_str(), L"w");
    if (!file)
        return false;
    std::fprintf(file, "%ld %ld %ld %ld %d %ld %ld %ld %ld\n", o.left, o.top, o.right, o.bottom,
                 ::IsWindowVisible(shadow) ? 1 : 0, s.left, s.top, s.right, s.bottom);
    std::fclose(file);
    ::MoveFileW(temp.c_str(), ready.c_str());
    const std::wstring go = directory + L"\\go" + std::to_wstring(step);
    return BkTest::PumpUntil([&] { return ::GetFileAttributesW(go.c_str()) != INVALID_FILE_ATTRIBUTES; },
                             30000);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const std::wstring mode = argv[1];
    const std::wstring directory = argv[2];
    BkWin::BkInstallElementTags();
    if (mode == L"skin")
        BkWin::BkUiBootstrap();

    HWND backdrop = CreateBackdrop({20, 20, 1260, 1000});
    COwner owner({100, 100, 950, 680});  // the tool box's 850 x 580
    owner.Init();
    CDefaultPainterHook defaultPainter;
    if (mode == L"default") {
        LoadFrameShadowSkin();
        owner.GetShadowWnd().SetPaintHook(&defaultPainter);
    }
    HWND window = owner.window.Hwnd();
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    BkTest::PumpUntil([&] { return owner.window.shadow.IsVisible(); }, 3000);
    HWND shadow = owner.window.shadow.GetHwnd();
    if (!Step(directory, 1, window, shadow))
        return 3;

    ::SetWindowPos(window, nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Step(directory, 2, window, shadow))
        return 3;

    ::ShowWindow(window, SW_MINIMIZE);
    if (!Step(directory, 3, window, shadow))
        return 3;

    ::ShowWindow(window, SW_RESTORE);
    BkTest::PumpUntil([&] { return owner.window.shadow.IsVisible(); }, 3000);
    if (!Step(directory, 4, window, shadow))
        return 3;
    ::DestroyWindow(backdrop);
    return 0;
}
