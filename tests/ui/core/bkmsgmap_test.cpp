// The message-map entries: cracked arguments (signed points and sizes from a
// packed lParam) and declining, which hands the message to the next entry and
// then to the base class's map.
#include <gtest/gtest.h>

#include <vector>

#include "ui/core/bkmsgmap.h"
#include "ui/core/bkwindow.h"

namespace BkWin {
namespace {

class CRecordingElement : public CBkWindow {
public:
    BK_ELEMENT_BEGIN_MSG_MAP(CRecordingElement, CBkWindow)
        BK_MSG_WM_MOUSEMOVE(OnMouseMove)
        BK_MSG_WM_LBUTTONUP(OnFirstButtonUp)
        BK_MSG_WM_LBUTTONUP(OnSecondButtonUp)
        BK_MSG_WM_SIZE(OnSize)
        BK_MSG_WM_SHOWWINDOW(OnShowWindow)
    BK_ELEMENT_END_MSG_MAP()

    std::vector<POINT> points;
    std::vector<const char*> upHandlers;
    SIZE size = {};
    bool declineFirst = false;
    bool declineSecond = false;
    bool declineShow = false;

private:
    void OnMouseMove(UINT, POINT point) { points.push_back(point); }
    void OnFirstButtonUp(UINT, POINT)
    {
        upHandlers.push_back("first");
        SetMsgHandled(!declineFirst);
    }
    void OnSecondButtonUp(UINT, POINT)
    {
        upHandlers.push_back("second");
        SetMsgHandled(!declineSecond);
    }
    void OnSize(UINT, SIZE offered) { size = offered; }
    void OnShowWindow(bool, UINT) { SetMsgHandled(!declineShow); }
};

TEST(MessageMap, PackedPointsArriveSigned)
{
    struct Case {
        int x, y;
    };
    const Case cases[] = {{0, 0}, {5, 7}, {-1, -1}, {-5, 300}, {32767, -32768}};
    for (const Case& c : cases) {
        CRecordingElement element;
        SendElementMessage(&element, WM_MOUSEMOVE, 0, BkPackPoint(c.x, c.y));
        ASSERT_EQ(element.points.size(), 1u);
        EXPECT_EQ(element.points[0].x, c.x) << c.x << "," << c.y;
        EXPECT_EQ(element.points[0].y, c.y) << c.x << "," << c.y;
    }
    // A point packed by the system: 0xFFFB in the low word is x = -5.
    CRecordingElement element;
    SendElementMessage(&element, WM_MOUSEMOVE, 0, static_cast<LPARAM>(0x0010FFFB));
    ASSERT_EQ(element.points.size(), 1u);
    EXPECT_EQ(element.points[0].x, -5);
    EXPECT_EQ(element.points[0].y, 16);
}

TEST(MessageMap, SizeComesFromTheLowAndHighWords)
{
    CRecordingElement element;
    SendElementMessage(&element, WM_SIZE, SIZE_RESTORED, MAKELPARAM(850, 580));
    EXPECT_EQ(element.size.cx, 850);
    EXPECT_EQ(element.size.cy, 580);
}

TEST(MessageMap, DecliningPassesToTheNextEntryThenToTheBase)
{
    LRESULT result = 0;
    {
        CRecordingElement element;
        EXPECT_TRUE(element.ProcessMessage(0, WM_LBUTTONUP, 0, 0, result));
        EXPECT_EQ(element.upHandlers, (std::vector<const char*>{"first"}));
    }
    {
        CRecordingElement element;
        element.declineFirst = true;
        EXPECT_TRUE(element.ProcessMessage(0, WM_LBUTTONUP, 0, 0, result));
        EXPECT_EQ(element.upHandlers, (std::vector<const char*>{"first", "second"}));
    }
    {
        // Both decline: the base element keeps WM_LBUTTONUP itself.
        CRecordingElement element;
        element.declineFirst = element.declineSecond = true;
        EXPECT_TRUE(element.ProcessMessage(0, WM_LBUTTONUP, 0, 0, result));
        EXPECT_EQ(element.upHandlers.size(), 2u);
    }
    {
        // A declined WM_SHOWWINDOW reaches the base, which hides the element.
        CRecordingElement element;
        element.declineShow = true;
        SendElementMessage(&element, WM_SHOWWINDOW, FALSE);
        EXPECT_TRUE(element.GetState() & kBkStateHidden);
        CRecordingElement kept;
        SendElementMessage(&kept, WM_SHOWWINDOW, FALSE);
        EXPECT_FALSE(kept.GetState() & kBkStateHidden);
    }
    // Nothing in the map or the base takes it.
    CRecordingElement element;
    EXPECT_FALSE(element.ProcessMessage(0, WM_USER + 7, 0, 0, result));
}

}  // namespace
}  // namespace BkWin
