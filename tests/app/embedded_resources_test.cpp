// The program's resource script embeds every document, image and the icon in
// Simplified Chinese; the UI code fetches them by id.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The id alone does not identify a resource: the lookup takes type and id together.
struct EmbeddedResource {
    int id;
    const wchar_t* type;
};

class EmbeddedResources : public testing::TestWithParam<EmbeddedResource> {};

TEST_P(EmbeddedResources, PresentInChineseWithContent)
{
    const EmbeddedResource r = GetParam();
    // The null module means the running executable, so the resources must be linked into the test
    // program itself.
    HRSRC found = FindResourceExW(nullptr, r.type, MAKEINTRESOURCEW(r.id),
                                  MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    // Stops the test here, so SizeofResource is not given a null handle.
    ASSERT_NE(found, nullptr) << r.id;
    EXPECT_GT(SizeofResource(nullptr, found), 0u);
}

// Test names are built from the id alone and must be unique, so one id cannot be listed under two
// types.
INSTANTIATE_TEST_SUITE_P(All, EmbeddedResources,
    testing::Values(EmbeddedResource{10000, L"XML"}, EmbeddedResource{60000, L"XML"},
                    EmbeddedResource{60001, L"XML"}, EmbeddedResource{60002, L"XML"},
                    EmbeddedResource{100, L"PNG"}, EmbeddedResource{101, L"PNG"},
                    EmbeddedResource{103, L"PNG"}, EmbeddedResource{104, L"PNG"},
                    EmbeddedResource{201, L"PNG"}, EmbeddedResource{211, L"PNG"}),
    [](const testing::TestParamInfo<EmbeddedResource>& info) { return "Id" + std::to_string(info.param.id); });

TEST(EmbeddedResources, IconAtId128)
{
    // LoadIconW returns a shared icon, which must not be destroyed.
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128)), nullptr);
}

}  // namespace
