// The fixtures of the element tests: an element tree loaded from XML text and laid out
// in a given client size, an off-screen 32-bit surface to render it into, and
// a real window that records the notifications elements send to their host.
#pragma once

#include <windows.h>

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bkhandle.h"
#include "tests/support/testwindow.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkdialog.h"
#include "ui/resources/bkbitmap.h"

namespace BkWin {

// The RGB part of a pixel of the surface (0xRRGGBB).
constexpr DWORD kRgbMask = 0x00FFFFFF;

// A root dialog loaded from a document whose root element is the dialog itself.
class BkTestLayout {
public:
    // Parses and loads; false for a document that does not parse.
    bool Load(const std::string& xml, IBkControlCreator* creator = nullptr);
    // Places the root at (0, 0, width, height) as a host places a section.
    void Layout(int width, int height);
    bool LoadAndLayout(const std::string& xml, int width, int height,
                       IBkControlCreator* creator = nullptr)
    {
        if (!Load(xml, creator))
            return false;
        Layout(width, height);
        return true;
    }
    CBkDialog& Root() { return m_root; }
    CBkWindow* Find(int id) { return m_root.FindChildById(id); }
    // The id of the element a host hit test answers, -1 for none.
    int HitId(int x, int y);

private:
    TiXmlDocument m_document;
    CBkDialog m_root;
};

// A white 32-bit DIB with a memory DC selected into it.
class BkTestSurface {
public:
    BkTestSurface(int width, int height, DWORD fillRgb = 0xFFFFFF);
    ~BkTestSurface();
    HDC GetDC() const { return m_dc.get(); }
    // Renders the element (and its children) with no update region.
    void Render(CBkWindow& element, HRGN region = nullptr);
    DWORD Rgb(int x, int y) const { return m_bitmap.GetPixel(x, y) & kRgbMask; }
    DWORD Argb(int x, int y) const { return m_bitmap.GetPixel(x, y); }
    // Pixels of exactly this colour inside the rectangle.
    int CountRgb(const RECT& rect, DWORD rgb) const;
    // True when every pixel of the rectangle has the colour.
    bool AllRgb(const RECT& rect, DWORD rgb) const { return CountRgb(rect, rgb) == Area(rect); }
    static int Area(const RECT& rect) { return (rect.right - rect.left) * (rect.bottom - rect.top); }

private:
    CBkBitmap m_bitmap;
    CBkMemDC m_dc;
    HGDIOBJ m_oldBitmap = nullptr;
};

// The body of most element tests: a document loaded into a fresh root dialog
// of a given size (the host creator makes the extension tags), its elements
// found by id, and the whole tree rendered into a new white surface.
class BkTestScene {
public:
    // Each load starts from a new root; the host window given here is kept.
    bool Load(const std::string& body, int width = 200, int height = 100);
    void SetSceneHost(HWND host);
    BkTestLayout& Layout() { return *m_layout; }
    template <typename T>
    T* Get(int id)
    {
        return dynamic_cast<T*>(m_layout->Find(id));
    }
    std::unique_ptr<BkTestSurface> Render(int width = 200, int height = 100);

protected:
    CBkControlCreator m_creator;

private:
    std::unique_ptr<BkTestLayout> m_layout = std::make_unique<BkTestLayout>();
    HWND m_host = nullptr;
};

// A hidden top-level window that records WM_NOTIFY records sent to it.
class BkTestHostWindow : public CTestWindow {
public:
    struct Record {
        WPARAM wParam;
        UINT code;
        UINT_PTR idFrom;
        HWND hwndFrom;
        UINT element;       // repaint requests
        RECT rect;          // repaint requests
        int id;             // mouse reports; the id after the header of other codes
        std::string source; // mouse reports
        int event;          // mouse reports
    };

    BkTestHostWindow();
    HWND Get() const { return Hwnd(); }
    std::vector<Record>& Records() { return m_records; }

protected:
    // CTestWindow:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::vector<Record> m_records;
};

// A host window that answers as the framework's host does where native
// windows ask for the window that shows them, and that may claim to draw
// with per-pixel alpha, as a layered host does.
class BkTestNativeHost : public BkTestHostWindow {
public:
    bool alpha = false;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// A plain element that paints background and text ("testleaf"), and a
// stand-in for a native-window host ("realwnd").
class BkTestLeaf : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("testleaf")
};
class BkTestRealWnd : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("realwnd")
};

// Creates the two test elements above and counts its calls.
class BkTestCreator : public IBkControlCreator {
public:
    std::unique_ptr<CBkWindow> CreateControl(const char* tag) override;
    int calls = 0;
};

// Wraps a dialog body into a root "dlg" element: <dlg>body</dlg>.
std::string BkTestDlg(const std::string& body);

// Adds the style classes of a "style" document (first definition wins).
void BkTestAddStyles(const std::string& classes);
// Adds the strings of a "string" document.
void BkTestAddStrings(const std::string& strings);

}  // namespace BkWin
