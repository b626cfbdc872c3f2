// bkpreview: opens any layout document in a real host window and reloads it
// (and the author's images) when its files change, or renders it to a PNG
// without showing a window after the clicks and keys given; optionally logs
// every notification the window sends. Exit code 0, or 2
// with one line on standard error for bad arguments and unusable files.
#include <windows.h>

#include "base/bkhandle.h"
#include "tools/bkpreview/previewa11y.h"
#include "tools/bkpreview/previewargs.h"
#include "tools/bkpreview/previewcheck.h"
#include "tools/bkpreview/previewconsole.h"
#include "tools/bkpreview/previewdescribe.h"
#include "tools/bkpreview/previewdocs.h"
#include "tools/bkpreview/previewevents.h"
#include "tools/bkpreview/previewpng.h"
#include "tools/bkpreview/previewscale.h"
#include "tools/bkpreview/previewwnd.h"
#include "ui/elements/bkelementtags.h"
#include "ui/host/bkwinmodule.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;

int Fail(const std::wstring& text)
{
    BkPreview::WriteErrorLine(text);
    return kExitUsage;
}

int RenderToPng(BkPreview::CPreviewWnd& window, const BkPreview::PreviewArgs& args)
{
    if (!window.Create(nullptr))
        return Fail(args.layout + L": the host window cannot be created");
    // Whatever creation queued (layout requests, the shadow's first update)
    // runs before the pointer arrives, as it would on screen.
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            break;
        ::DispatchMessageW(&msg);
    }
    // The window is hidden, so the system would answer a leave notice at
    // once: the pointer input and the render run without pumping messages.
    for (const BkPreview::InputStep& step : args.input) {
        switch (step.kind) {
        case BkPreview::InputStep::Kind::Hover:
            window.SendPointer(step.point, false);
            break;
        case BkPreview::InputStep::Kind::Press:
            window.SendPointer(step.point, true);
            break;
        case BkPreview::InputStep::Kind::Click:
            window.SendClick(step.point);
            break;
        case BkPreview::InputStep::Kind::Key:
            window.SendKey(step.key);
            break;
        }
    }
    window.RenderOffscreen();
    const SIZE size = window.GetOffscreenSize();
    const bool perPixelAlpha = !window.IsChildWindow() && (window.GetExStyle() & WS_EX_LAYERED);
    std::wstring error;
    const bool written =
        BkPreview::WritePng(args.png, window.GetOffscreenBits(), size.cx, size.cy, perPixelAlpha, error);
    ::DestroyWindow(window.GetHwnd());
    return written ? kExitOk : Fail(error);
}

// The tree a reader gets, from the window's own WM_GETOBJECT answer; the
// window is created but never shown.
int PrintAccessibleTree(BkPreview::CPreviewWnd& window, const BkPreview::PreviewArgs& args)
{
    if (!window.Create(nullptr))
        return Fail(args.layout + L": the host window cannot be created");
    IAccessible* client = nullptr;
    const HRESULT hr = ::AccessibleObjectFromWindow(window.GetHwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                    __uuidof(IAccessible), reinterpret_cast<void**>(&client));
    if (FAILED(hr) || !client) {
        ::DestroyWindow(window.GetHwnd());
        return Fail(args.layout + L": the window gives no accessibility tree");
    }
    POINT origin = {0, 0};
    ::ClientToScreen(window.GetHwnd(), &origin);
    BkPreview::WriteOutput(BkPreview::DescribeAccessibleTree(client, origin));
    client->Release();
    ::DestroyWindow(window.GetHwnd());
    return kExitOk;
}

int RunCheck(const BkPreview::PreviewArgs& args)
{
    BkWin::BkInstallElementTags();
    std::vector<BkPreview::CheckFinding> findings;
    const int code = BkPreview::CheckDocuments(args, findings);
    std::wstring text;
    for (const BkPreview::CheckFinding& finding : findings)
        text += BkPreview::FormatFinding(finding) + L"\n";
    text += BkPreview::FormatCheckSummary(findings) + L"\n";
    BkPreview::WriteOutput(text);
    return code;
}

bool WriteWholeFile(const std::wstring& path, const std::string& text)
{
    BkWin::CBkFileHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

int WriteDescriptions(const BkPreview::PreviewArgs& args)
{
    BkWin::BkInstallElementTags();
    if (!args.reference.empty() && !WriteWholeFile(args.reference, BkPreview::DescribeReference()))
        return Fail(args.reference + L": cannot write the reference");
    if (!args.schema.empty() && !WriteWholeFile(args.schema, BkPreview::DescribeSchema()))
        return Fail(args.schema + L": cannot write the schema");
    return kExitOk;
}

int Run(const BkPreview::PreviewArgs& args)
{
    if (args.check)
        return RunCheck(args);
    if (!args.reference.empty() || !args.schema.empty())
        return WriteDescriptions(args);
    // The scale must be in place before anything reads the DPI settings.
    BkPreview::CPreviewScale scale;
    std::wstring error;
    if (args.scale && !scale.Apply(*args.scale, error))
        return Fail(error);

    BkPreview::CPreviewDocuments documents;
    documents.Add(BkPreview::DocumentKind::Layout, args.layout);
    for (const std::wstring& path : args.skins)
        documents.Add(BkPreview::DocumentKind::Skins, path);
    for (const std::wstring& path : args.styles)
        documents.Add(BkPreview::DocumentKind::Styles, path);
    for (const std::wstring& path : args.strings)
        documents.Add(BkPreview::DocumentKind::Strings, path);
    documents.SetImageDirectory(args.images);
    if (!documents.Read(error))
        return Fail(error);

    BkPreview::CPreviewEventLog events;
    if (!args.events.empty()) {
        DWORD code = 0;
        if (!events.Open(args.events, code))
            return Fail(args.events + L": cannot create the event log (error " + std::to_wstring(code) + L")");
    }

    BkWin::BkInstallElementTags();
    documents.ApplyResources();
    BkPreview::CPreviewWnd window(documents, events);
    window.SetRefusedCodes(args.refuse);
    if (!window.LoadLayout(documents.GetLayoutText()))
        return Fail(args.layout + L": the host does not take this document");
    if (args.a11y)
        return PrintAccessibleTree(window, args);
    if (!args.png.empty())
        return RenderToPng(window, args);
    window.EnableWatching(true);
    window.DoModal();
    return kExitOk;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    BkPreview::PreviewArgs args;
    std::wstring error;
    if (!BkPreview::ParseArgs(BkPreview::CommandLineArgs(), args, error))
        return Fail(error);

    const BkWin::CBkUiProcessScope ui(instance);
    return Run(args);
}
