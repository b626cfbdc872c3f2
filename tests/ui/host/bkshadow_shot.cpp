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
#include "ui/host/bkshadowhelper.h"
#include "ui/elements/bkelementtags.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"

namespace {

class COwner : public BkWin::WndShadowHelper<COwner> {
public:
    explicit COwner(const RECT& rect) : window(rect) {}
    BkWin::CShadowWnd& GetShadowWnd() { return window.shadow; }
    int ScaleValue(int value) const { return value; }
    BkWin::CShadowOwnerWindow window;
};

// A white window behind the owner, so the screenshots see the shadow over a
// known colour.
class CBackdrop : public BkWin::CTestWindow {
public:
    explicit CBackdrop(const RECT& rect)
    {
        Create(L"BkShadowShotBackdrop", L"backdrop", rect);
        ::ShowWindow(Hwnd(), SW_SHOWNA);
        ::UpdateWindow(Hwnd());
    }

protected:
    // CTestWindow:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override
    {
        if (message != WM_ERASEBKGND)
            return false;
        const RECT client = BkWin::ClientRect(Hwnd());
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        result = 1;
        return true;
    }
};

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

bool Step(const std::wstring& directory, int step, HWND owner, HWND shadow)
{
    BkWin::PumpFor(300);  // let the compositor catch up
    RECT o = BkWin::WindowRect(owner);
    RECT s = BkWin::WindowRect(shadow);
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
    return BkWin::PumpUntil([&] { return ::GetFileAttributesW(go.c_str()) != INVALID_FILE_ATTRIBUTES; },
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

    CBackdrop backdrop({20, 20, 1260, 1000});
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
    BkWin::PumpUntil([&] { return owner.window.shadow.IsVisible(); }, 3000);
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
    BkWin::PumpUntil([&] { return owner.window.shadow.IsVisible(); }, 3000);
    if (!Step(directory, 4, window, shadow))
        return 3;
    return 0;
}
