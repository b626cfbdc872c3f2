// Linear layouts of a dpi-aware document at a display scale of 2.0 (the
// settings file next to this program turns scaling on for it alone): sizes
// and margins are lengths and double, the gap and the flags are not.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/testhost.h"
#include "ui/resources/bkdpiconfig.h"

namespace BkWin {
namespace {

// Blocks 10, 20 and 30 long (ids 1 to 3) in a row (id 9) with a gap of 4.
std::string Document(const std::string& first, const std::string& second)
{
    return "<layer width=\"200\" height=\"150\" dpiaware=\"1\"><body crbg=\"FFFFFF\">"
           "<linearlayout id=\"9\" pos=\"0,0,100,100\" layout_space=\"4\">"
           "<dlg id=\"1\" crbg=\"FF0000\" layout_width=\"10\" layout_height=\"10\" " + first + "/>"
           "<dlg id=\"2\" crbg=\"00FF00\" layout_width=\"20\" layout_height=\"20\" " + second + "/>"
           "<dlg id=\"3\" crbg=\"0000FF\" layout_width=\"30\" layout_height=\"30\"/>"
           "</linearlayout></body></layer>";
}

TEST(LinearLayoutAtScaleTwo, LengthsDoubleWhilePlaceHoldersStayFlags)
{
    ASSERT_TRUE(BkDpiConfig::Instance().IsScalingOn());
    ASSERT_FLOAT_EQ(BkDpiConfig::Instance().GetScale(), 2.0f);
    struct Case {
        const char* first;
        const char* second;
        LONG secondStart;  // -1: not placed
        LONG thirdStart;
    };
    const Case cases[] = {
        {"", "", 24, 68},
        {"", "show=\"0\" layout_place_holder=\"1\"", 24, 68},
        {"", "show=\"0\"", -1, 24},
        // 20 + 4 + 2 * 3 + 2 * 5 = 40; 40 + 40 + 4 = 84.
        {"layout_margin_right=\"3\"", "layout_margin_left=\"5\"", 40, 84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        CTestHost host;
        ASSERT_TRUE(host.LoadLayout(Document(c.first, c.second)));
        HWND window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        CBkWindow* second = host.FindElementByCmdId(2);
        CBkWindow* third = host.FindElementByCmdId(3);
        ASSERT_NE(second, nullptr);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(host.FindElementByCmdId(9)->GetRect().right, 200);
        EXPECT_EQ(second->GetLayoutParam().GetPlaceHolder(), std::string(c.second).find("holder") != std::string::npos ? 1 : 0);
        if (c.secondStart >= 0) {
            EXPECT_EQ(second->GetRect().left, c.secondStart);
        }
        EXPECT_EQ(third->GetRect().left, c.thirdStart);
        EXPECT_EQ(third->GetRect().right - third->GetRect().left, 60);
        EXPECT_EQ(third->GetRect().bottom - third->GetRect().top, 60);
        CloseTestWindow(window);
    }
}

}  // namespace
}  // namespace BkWin
