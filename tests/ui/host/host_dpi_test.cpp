// A host window at a display scale of 1.5 (forced by the settings file next to
// this program): a dpi-aware document is scaled, others are not.
#include <gtest/gtest.h>

#include "tests/support/testhost.h"
#include "ui/resources/bkdpiconfig.h"

namespace BkWin {
namespace {

TEST(HostWindowDpi, DpiAwareDocumentIsScaledAndOthersAreNot)
{
    ASSERT_TRUE(BkDpiConfig::Instance().IsScalingOn());
    ASSERT_FLOAT_EQ(BkDpiConfig::Instance().GetScale(), 1.5f);

    const struct {
        const char* attributes;
        const char* client;
        const char* body;
    } cases[] = {
        {"dpiaware=\"1\"", "(0,0,1275,870)", "(0,60,1275,870)"},
        {"", "(0,0,850,580)", "(0,40,850,580)"},
        // Minimum sizes are pixels and are never scaled.
        {"dpiaware=\"1\" width=\"100\" height=\"100\" min_width=\"900\"", "(0,0,900,150)", "(0,60,900,150)"},
    };
    for (const auto& c : cases) {
        CTestHost host;
        std::string document = std::string("<layer width=\"850\" height=\"580\" ") + c.attributes +
                               "><header height=\"40\"/><body/></layer>";
        // A later width and height replace the first ones.
        if (std::string(c.attributes).find("width=") != std::string::npos)
            document = std::string("<layer ") + c.attributes + "><header height=\"40\"/><body/></layer>";
        ASSERT_TRUE(host.LoadLayout(document));
        HWND window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(RectText(ClientRect(window)), c.client) << c.attributes;
        EXPECT_EQ(RectText(host.GetBody().GetRect()), c.body) << c.attributes;
    }
}

}  // namespace
}  // namespace BkWin
