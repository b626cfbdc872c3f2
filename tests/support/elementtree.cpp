/*
 * Loads element trees from XML, lays them out, renders them into a bitmap and records what they
 * send to their host. A scene owns one layout at a time and passes its host window and creator on
 * to it; the layout must be loaded and placed before hit tests or rendering mean anything. Drawing
 * goes through a memory DC into a bitmap whose pixels are then read directly. The window classes
 * answer host messages and store notifications for the test to inspect.
 */
#include "tests/support/elementtree.h"

#include <cstring>

#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkelementregistry.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkstring.h"
#include "ui/resources/bkstyle.h"
#include "ui/resources/bkxmlparse.h"

namespace BkWin {

bool BkTestLayout::Load(const std::string& xml, IBkControlCreator* creator)
{
    m_document.Clear();
    // As every document of the program is parsed.
    if (!BkXmlParse(m_document, xml.c_str()))
        return false;
    // Set before the load, since that is when tags are turned into elements.
    m_root.SetCreator(creator);
    return m_root.Load(m_document.RootElement());
}

bool BkTestScene::Load(const std::string& body, int width, int height)
{
    // The old tree is destroyed here, so element pointers obtained from Get before this call are
    // dangling afterwards.
    m_layout = std::make_unique<BkTestLayout>();
    m_layout->Root().SetHostWindow(m_host);
    return m_layout->LoadAndLayout(BkTestDlg(body), width, height, &m_creator);
}

void BkTestScene::SetSceneHost(HWND host)
{
    // Remembered for later loads, which build a new root, and applied at once to the current one.
    m_host = host;
    m_layout->Root().SetHostWindow(host);
}

std::unique_ptr<BkTestSurface> BkTestScene::Render(int width, int height)
{
    auto surface = std::make_unique<BkTestSurface>(width, height);
    surface->Render(m_layout->Root());
    return surface;
}

void BkTestLayout::Layout(int width, int height)
{
    m_root.SetAttribute("pos", "0,0,-0,-0", true);
    WINDOWPOS record = {};
    // x and y stay 0, which puts the root at the origin.
    record.cx = width;
    record.cy = height;
    record.flags = SWP_SHOWWINDOW;
    SendElementMessage(&m_root, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&record));
}

int BkTestLayout::HitId(int x, int y)
{
    CBkWindow* element = FindElement(m_root.HitTest(x, y, 1));
    return element ? element->GetCmdID() : -1;
}

BkTestSurface::BkTestSurface(int width, int height, DWORD fillRgb)
{
    m_bitmap.Create(width, height);
    m_dc.reset(::CreateCompatibleDC(nullptr));
    m_oldBitmap = ::SelectObject(m_dc.get(), m_bitmap.GetHandle());
    // Full alpha makes the start colour opaque: the default 0xFFFFFF becomes 0xFFFFFFFF.
    const DWORD pixel = 0xFF000000 | fillRgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m_bitmap.SetPixel(x, y, pixel);
    ::SetBkMode(m_dc.get(), TRANSPARENT);
}

BkTestSurface::~BkTestSurface()
{
    // GDI does not delete a bitmap that is selected into a DC, so the original one goes back
    // before the members are released.
    if (m_oldBitmap)
        ::SelectObject(m_dc.get(), m_oldBitmap);
}

void BkTestSurface::Render(CBkWindow& element, HRGN region)
{
    // GDI may batch its drawing, so the flush that follows is needed before pixels are read
    // straight from the bitmap.
    element.RedrawRegion(m_dc.get(), region);
    ::GdiFlush();
}

int BkTestSurface::CountRgb(const RECT& rect, DWORD rgb) const
{
    int count = 0;
    // Right and bottom are exclusive, as in Area, so AllRgb can compare the two: {0, 0, 10, 5} has
    // 50 pixels. An empty rectangle counts 0.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += Rgb(x, y) == rgb ? 1 : 0;
    return count;
}

BkTestHostWindow::BkTestHostWindow()
{
    Create(L"BkCoreTestHost", L"core test host", {0, 0, 100, 100});
}

bool BkTestHostWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_NOTIFY)
        return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    Record record = {};
    record.wParam = wParam;
    record.code = header->code;
    record.idFrom = header->idFrom;
    record.hwndFrom = header->hwndFrom;
    if (header->code == kBkNotifyRepaintRequest) {
        const auto* repaint = reinterpret_cast<const BKNMREPAINT*>(lParam);
        record.element = repaint->element;
        record.rect = repaint->rect;
    } else if (header->code == kBkNotifyMouseReport) {
        const auto* report = reinterpret_cast<const BKNMMOUSEREPORT*>(lParam);
        record.id = report->id;
        // Copied into a string, so the record does not depend on the sender's buffer, and a null
        // source becomes empty.
        record.source = report->source ? report->source : "";
        record.event = report->event;
    } else {
        // Every other record carries an id right after its header.
        record.id = *reinterpret_cast<const int*>(header + 1);
    }
    m_records.push_back(record);
    result = 0;
    return true;
}

std::unique_ptr<CBkWindow> BkTestCreator::CreateControl(const char* tag)
{
    // Counts refused tags too, not just the elements made.
    ++calls;
    if (std::strcmp(tag, BkTestLeaf::kTagName) == 0)
        return std::make_unique<BkTestLeaf>();
    if (std::strcmp(tag, BkTestRealWnd::kTagName) == 0)
        return std::make_unique<BkTestRealWnd>();
    return nullptr;
}

std::string BkTestDlg(const std::string& body)
{
    return "<dlg>" + body + "</dlg>";
}

void BkTestAddStyles(const std::string& classes)
{
    // Goes to the shared styles, not to one scene, so a class name that an earlier test defined
    // keeps its first definition.
    BkStyle::ReadDocument("<style>" + classes + "</style>");
}

void BkTestAddStrings(const std::string& strings)
{
    BkString::ReadDocument("<string>" + strings + "</string>");
}

bool BkTestNativeHost::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_BK_ISALPHAWINDOW) {
        result = alpha ? 1 : 0;
        return true;
    }
    if (message == WM_BK_GETHOSTWINDOW) {
        if (lParam)
            *reinterpret_cast<HWND*>(lParam) = Get();
        result = 1;
        return true;
    }
    // Everything else takes the base path, so notifications are still recorded.
    return BkTestHostWindow::OnMessage(message, wParam, lParam, result);
}

}  // namespace BkWin
