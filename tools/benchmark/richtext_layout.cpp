// Layout time of the rich text elements for texts of 1 KB, 10 KB and 100 KB:
// wrapping must stay linear in the text's length. Each element is loaded,
// placed 300 pixels wide and painted into a memory bitmap; the figure is the
// median paint (richtext lays out at every paint, richtext2 after a reposition).
#include <windows.h>

#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/benchmark/stopwatch.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkdialog.h"
#include "ui/elements/bkelementtags.h"
#include "ui/elements/bkrichtext.h"
#include "ui/elements/bkrichtext2.h"
#include "ui/resources/bkgdiplus.h"

namespace {

double LayoutMs(const std::string& tag, const std::string& content, int runs)
{
    const std::string xml = "<" + tag + " pos=\"0,0,300,200\">" + content + "</" + tag + ">";
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // richtext sits in the dialogs' own table, the others in the host's.
    BkWin::CBkControlCreator creator;
    std::unique_ptr<BkWin::CBkWindow> element =
        tag == "richtext" ? std::make_unique<BkWin::CBkRichText>() : creator.CreateControl(tag.c_str());
    if (!element || !document.RootElement() || !element->Load(document.RootElement()))
        return -1;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 300, 200);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        WINDOWPOS pos = {};
        pos.x = 0;
        pos.y = 0;
        pos.cx = 300 + (i % 2);  // a new width: richtext2 lays out again
        pos.cy = 200;
        pos.flags = BkWin::kBkWindowPosExact;
        BkWin::SendElementMessage(element.get(), WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        const double start = Bench::NowMs();
        BkWin::SendElementMessage(element.get(), WM_PAINT, reinterpret_cast<WPARAM>(dc));
        times.push_back(Bench::NowMs() - start);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return Bench::Median(times);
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
    return 0;
}
