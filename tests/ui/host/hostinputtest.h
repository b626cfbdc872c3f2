// The input test layout and its fixture, shared by the posted-message and the
// real-pointer tests.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/testhost.h"

namespace BkWin {

// Body top is 40: element 1 spans (10,50)-(60,100), element 2 (100,50)-(150,100),
// element 3 (200,50)-(250,100), the id-less element (10,140)-(60,190).
inline const char* const kInputDocument = R"(<layer width="300" height="200" %s>
  <header height="40">
    <dlg id="10" pos="0,0,100,-0"/>
    <rec id="11" pos="100,0,200,-0" headacceptlbtndownmsg="1"/>
    <text id="12" pos="200,0,-0,-0">title</text>
  </header>
  <body>
    <rec id="1" pos="10,10,60,60" tip="first tip"/>
    <rec id="2" pos="100,10,150,60"/>
    <rec id="3" pos="200,10,250,60"/>
    <rec pos="10,100,60,150"/>
  </body>
</layer>)";

// Each body point is the centre of its element in window coordinates, so the 40-pixel header is
// included: element 1 spans x 10 to 60 and y 50 to 100, giving (35,75). The header points sit at y
// 20, halfway down it. Moving an element in the layout means moving its point too.
inline constexpr POINT kOne = {35, 75};
inline constexpr POINT kTwo = {125, 75};
inline constexpr POINT kThree = {225, 75};
inline constexpr POINT kNoId = {35, 165};
inline constexpr POINT kHeaderDlg = {50, 20};
inline constexpr POINT kHeaderRec = {150, 20};
inline constexpr POINT kHeaderText = {250, 20};

// The attributes replace the single %s in the layer tag. The expanded text must fit in 1024 bytes
// with its terminator, since snprintf cuts off the rest, and a literal percent sign in the layout
// must be doubled.
inline std::string InputDocument(const char* layerAttributes = "")
{
    char text[1024];
    std::snprintf(text, sizeof(text), kInputDocument, layerAttributes);
    return text;
}

using Events = std::vector<HostEvent>;
using Log = std::vector<ElementEvent>;

class HostInput : public ::testing::Test {
protected:
    void Open(const char* layerAttributes = "")
    {
        ASSERT_TRUE(host.LoadLayout(InputDocument(layerAttributes)));
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        // Hidden: the real pointer (moved by tests running beside this one) never reaches it.
        PumpMessages();
        // Creation can already have produced notifications, and the element log is static, so it
        // also carries entries over from earlier tests. Clearing both leaves a test with only its
        // own input.
        host.events.clear();
        CTestRecElement::Log().clear();
    }
    void Mouse(UINT message, POINT pt, WPARAM keys = 0) { PostMouse(window, message, pt.x, pt.y, keys); }
    CBkWindow& Element(int id)
    {
        CBkWindow* element = host.FindElementByCmdId(id);
        EXPECT_NE(element, nullptr) << id;
        return *element;
    }
    // Other state bits are masked out, so a test can compare the result with hover and pushed
    // alone.
    DWORD State(int id) { return Element(id).GetState() & (kBkStateHover | kBkStatePushed); }
    std::wstring ToolTipText()
    {
        wchar_t text[256] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = window;
        // The tooltip control looks a tool up by hwnd and uId together, so both must match what
        // was registered. Without a match the zeroed buffer reads as an empty string.
        tool.uId = reinterpret_cast<UINT_PTR>(window);
        tool.lpszText = text;
        ::SendMessageW(host.GetToolTipWindow(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        return text;
    }

    CTestHost host;
    HWND window = nullptr;
};

}  // namespace BkWin
