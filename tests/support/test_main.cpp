// The entry point of the test programs that build element trees: the element
// library installs its tag rows first, as every program of the framework does
// at start-up.
#include <gtest/gtest.h>

#include "ui/elements/bkelementtags.h"

int main(int argc, char** argv)
{
    BkWin::BkInstallElementTags();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
