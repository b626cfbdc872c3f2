// Where the tool box puts things, in client pixels at 100 % scale: what the
// hand-drawn reference draws and where the benchmark points the mouse.
#pragma once

#include <windows.h>

#include <cstddef>

namespace Bench {

constexpr int kSceneWidth = 850;
constexpr int kSceneHeight = 580;
constexpr RECT kLogoRect = {10, 10, 30, 30};
constexpr RECT kTitleTextRect = {36, 0, 200, 40};
constexpr RECT kCloseRect = {820, 10, 840, 30};
constexpr RECT kMinimiseRect = {785, 10, 805, 30};
constexpr RECT kContentRect = {0, 40, 850, 580};
constexpr RECT kPanelRect = {10, 50, 840, 560};

struct SceneTile {
    RECT rect;          // client coordinates
    int pictureId;
    int nameRise;       // how far the name's box reaches above the middle
    const wchar_t* name;
    const wchar_t* description;
};

// Tile positions are the layout's, moved by the panel's origin (10, 50).
constexpr SceneTile kSceneTiles[] = {
    {{40, 80, 275, 160}, 202, 24, L"软件卸载", L"卸载无用的电脑软件"},
    {{305, 80, 540, 160}, 203, 24, L"磁盘清理", L"清理电脑磁盘垃圾"},
    {{575, 80, 810, 160}, 204, 20, L"远程桌面", L"远程桌面连接，控制局域网电脑"},
    {{40, 190, 275, 270}, 205, 24, L"桌面图标设置", L"设置桌面图标的显示和隐藏"},
    {{305, 190, 540, 270}, 206, 24, L"控制面板", L"打开系统控制面板"},
    {{575, 190, 810, 270}, 207, 20, L"计算器", L"打开系统计算器"},
    {{40, 300, 275, 380}, 208, 24, L"磁盘检测", L"磁盘检测，检测磁盘完整性"},
    {{305, 300, 540, 380}, 209, 24, L"磁盘管理", L"电脑磁盘分区、格式化"},
    {{575, 300, 810, 380}, 210, 24, L"流氓软件清理", L"清理电脑上面的流氓软件"},
    {{40, 410, 275, 490}, 211, 24, L"设置文件关联", L"设置常用文件格式的默认关联"},
};
constexpr size_t kSceneTileCount = sizeof(kSceneTiles) / sizeof(kSceneTiles[0]);

constexpr POINT CentreOf(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace Bench
