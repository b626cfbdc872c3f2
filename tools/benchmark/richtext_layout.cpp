// Layout time of the rich text elements for texts of 1 KB, 10 KB and 100 KB:
// wrapping must stay linear in the text's length. Each element is loaded,
// placed 300 pixels wide and painted into a memory bitmap; the figure is the
// median paint, each after a new width (every element lays out again then).
// Then the repaint of an unchanged element (a hover repaints so): 100,000
// characters in a 12-pixel-wide element, the first paint (the layout) and
// the median of the repaints after it, which must not lay out again.
#include <windows.h>

#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/benchmark/stopwatch.h"
#include "ui/resources/bkxmlparse.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkdialog.h"
#include "ui/elements/bkelementtags.h"
#include "ui/elements/richtext/bkrichtext.h"
#include "ui/elements/richtext/bkrichtext2.h"
#include "ui/resources/bkgdiplus.h"

namespace {

std::unique_ptr<BkWin::CBkWindow> LoadElement(const std::string& tag, const std::string& content)
{
    const std::string xml = "<" + tag + " pos=\"0,0,300,200\">" + content + "</" + tag + ">";
    TiXmlDocument document;
    // richtext sits in the dialogs' own table, the others in the host's.
    BkWin::CBkControlCreator creator;
    std::unique_ptr<BkWin::CBkWindow> element =
        tag == "richtext" ? std::make_unique<BkWin::CBkRichText>() : creator.CreateControl(tag.c_str());
    if (!element || !BkWin::BkXmlParse(document, xml.c_str()) || !element->Load(document.RootElement()))
        return nullptr;
    return element;
}

void Place(BkWin::CBkWindow& element, int width, int height)
{
    WINDOWPOS pos = {};
    pos.cx = width;
    pos.cy = height;
    pos.flags = BkWin::kBkWindowPosExact;
    BkWin::SendElementMessage(&element, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

// A memory bitmap to paint into.
class Canvas {
public:
    Canvas(int width, int height)
        : m_screen(::GetDC(nullptr)), m_dc(::CreateCompatibleDC(m_screen)),
          m_bitmap(::CreateCompatibleBitmap(m_screen, width, height)), m_old(::SelectObject(m_dc, m_bitmap))
    {
    }
    ~Canvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
        ::ReleaseDC(nullptr, m_screen);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Milliseconds of one paint of the element.
    double Paint(BkWin::CBkWindow& element)
    {
        const double start = Bench::NowMs();
        BkWin::SendElementMessage(&element, WM_PAINT, reinterpret_cast<WPARAM>(m_dc));
        return Bench::NowMs() - start;
    }

private:
    HDC m_screen;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

double LayoutMs(const std::string& tag, const std::string& content, int runs)
{
    std::unique_ptr<BkWin::CBkWindow> element = LoadElement(tag, content);
    if (!element)
        return -1;
    Canvas canvas(300, 200);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        Place(*element, 300 + (i % 2), 200);  // a new width: the element lays out again
        times.push_back(canvas.Paint(*element));
    }
    return Bench::Median(times);
}

// The first paint of a narrow element and the median repaint after it.
void RepaintMs(const std::string& tag, const std::string& content, int runs, double& first, double& repaint)
{
    first = repaint = -1;
    std::unique_ptr<BkWin::CBkWindow> element = LoadElement(tag, content);
    if (!element)
        return;
    Canvas canvas(12, 200);
    Place(*element, 12, 200);
    first = canvas.Paint(*element);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(canvas.Paint(*element));
    repaint = Bench::Median(times);
}

}  // namespace

int wmain()
{
    BkWin::BkGdiPlusStartup();
    BkWin::BkInstallElementTags();
    const std::string sample = "Rich text wraps between characters, ";  // 36 bytes
    std::printf("rich text layout, median of 5 paints, 300 px wide\n");
    std::printf("%-12s %10s %10s %10s %8s\n", "element", "1 KB ms", "10 KB ms", "100 KB ms", "100/10");
    for (const char* tag : {"richtext", "richtextex", "richtext2"}) {
        double ms[3] = {};
        size_t bytes = 1024;
        for (double& figure : ms) {
            std::string text;
            while (text.size() < bytes)
                text += sample;
            text.resize(bytes);
            const std::string content = std::string(tag) == "richtext2" ? "<text>" + text + "</text>" : text;
            figure = LayoutMs(tag, content, 5);
            bytes *= 10;
        }
        std::printf("%-12s %10.2f %10.2f %10.2f %8.1f\n", tag, ms[0], ms[1], ms[2], ms[1] > 0 ? ms[2] / ms[1] : 0.0);
    }

    std::printf("\nunchanged repaint, 100,000 characters, 12 px wide, median of 20 repaints\n");
    std::printf("%-12s %14s %12s\n", "element", "first paint ms", "repaint ms");
    std::string text;
    while (text.size() < 100000)
        text += sample;
    text.resize(100000);
    for (const char* tag : {"richtext", "richtextex"}) {
        double first = 0;
        double repaint = 0;
        RepaintMs(tag, text, 20, first, repaint);
        std::printf("%-12s %14.1f %12.3f\n", tag, first, repaint);
    }
    return 0;
}
