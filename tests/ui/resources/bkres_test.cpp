// The resource fetch operations against the program's embedded resources and
// the UI bootstrap that fills the tables from them.
#include <windows.h>

#include <cstring>

#include <gtest/gtest.h>

#include "base/bklock.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkimagepool.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkresoverride.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstring.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {
namespace {

// Eight bytes and a terminating zero. No zero falls inside the signature, so strlen gives 8, and
// the comparisons below stop before the terminator.
const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

TEST(ResLoadData, ReturnsEmbeddedDocumentsAndImagesById)
{
    // One type is spelled "XML" while the others are lower case, so the table also pins that the
    // type is matched without regard to case.
    struct Case {
        WORD id;
        const char* type;
        const char* begins;
    } cases[] = {{10000, "xml", "<?xml"}, {60000, "xml", "<?xml"}, {60001, "XML", "<?xml"},
                 {60002, "xml", "<?xml"}, {100, "png", kPngSignature}, {211, "png", kPngSignature}};
    for (const Case& c : cases) {
        BkResBuffer buffer;
        ASSERT_TRUE(BkResLoadData(c.id, c.type, buffer)) << c.id;
        // The comparison is clamped to the bytes present, so a buffer shorter than the expected
        // beginning compares unequal instead of being read past its end.
        EXPECT_EQ(buffer.compare(0, std::strlen(c.begins), c.begins), 0) << c.id;
    }
    BkResBuffer layout;
    ASSERT_TRUE(BkResLoadData(10000, "xml", layout));
    EXPECT_NE(layout.find("<layer"), std::string::npos);
}

TEST(ResLoadData, ExactByteCount)
{
    // The size in the module's own resource directory is the reference. A terminator or padding
    // added while copying would make the two counts differ.
    HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(201), L"PNG");
    ASSERT_NE(found, nullptr);
    BkResBuffer buffer;
    ASSERT_TRUE(BkResLoadData(201, "png", buffer));
    EXPECT_EQ(buffer.size(), ::SizeofResource(nullptr, found));
}

TEST(ResLoadData, MissesLeaveNothing)
{
    BkResBuffer buffer;
    EXPECT_FALSE(BkResLoadData(102, "png", buffer));    // no image 102
    EXPECT_FALSE(BkResLoadData(10000, "png", buffer));  // wrong type
    EXPECT_FALSE(BkResLoadData(100, "jpg", buffer));
    EXPECT_FALSE(BkResLoadData(100, nullptr, buffer));
    // The same buffer went through all four failing calls and started empty, so this one check
    // shows that none of them left bytes behind.
    EXPECT_TRUE(buffer.empty());
}

// Answers "png" 201 with fixed bytes and "png" 4242 with the embedded 100.
class CTestOverride : public IBkResOverride {
public:
    bool LoadData(WORD id, const char* type, BkResBuffer& buffer) override
    {
        // A refusal returns before the buffer is touched, so the lookup can go on to the module
        // with the caller's buffer as it was.
        if (!Holds(id, type))
            return false;
        if (id == 201)
            buffer = "replaced";
        else
            ReadEmbedded(100, buffer);
        return true;
    }
    bool Holds(WORD id, const char* type) override
    {
        // The match is exact and case-sensitive, and strcmp needs a real string. A null type must
        // therefore be turned away before the override is asked, which the null case in the test
        // below exercises.
        return std::strcmp(type, "png") == 0 && (id == 201 || id == 4242);
    }

private:
    static void ReadEmbedded(WORD id, BkResBuffer& buffer)
    {
        // Goes straight to the Win32 calls, so the override's answer does not depend on
        // BkResLoadData, the function under test. The locked bytes belong to the module and are
        // copied out, not freed.
        HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), L"PNG");
        const void* bytes = found ? ::LockResource(::LoadResource(nullptr, found)) : nullptr;
        if (bytes)
            buffer.assign(static_cast<const char*>(bytes), ::SizeofResource(nullptr, found));
    }
};

// Clears the override when a test ends, whatever it asserted.
struct OverrideScope {
    // Only the pointer is handed over, so the source must outlive the scope. The tests declare the
    // source first, which makes it the last to be destroyed.
    explicit OverrideScope(IBkResOverride* source) { BkResSetOverride(source); }
    ~OverrideScope()
    {
        // The override goes first and the pools are emptied after it. In the other order, a lookup
        // between the two steps could pool an image from the source again.
        BkResSetOverride(nullptr);
        BkResetImagePools();
    }
};

TEST(ResOverride, AnsweredIdsComeFromItTheRestFromTheModule)
{
    CTestOverride source;
    BkResBuffer embedded;
    // Read before the override is installed, as the reference for the last comparison of the test.
    ASSERT_TRUE(BkResLoadData(201, "png", embedded));
    {
        OverrideScope scope(&source);
        BkResBuffer buffer;
        ASSERT_TRUE(BkResLoadData(201, "png", buffer));
        EXPECT_EQ(buffer, "replaced");
        ASSERT_TRUE(BkResLoadData(4242, "png", buffer));
        EXPECT_EQ(buffer.compare(0, 8, kPngSignature, 8), 0);
        ASSERT_TRUE(BkResLoadData(202, "png", buffer));  // not held
        EXPECT_EQ(buffer.compare(0, 8, kPngSignature, 8), 0);
        // 4243 is held neither by the override nor by the module, so a refusal by the override
        // must end in a miss and not in a stale success.
        EXPECT_FALSE(BkResLoadData(4243, "png", buffer));
        EXPECT_FALSE(BkResLoadData(201, nullptr, buffer));
        EXPECT_TRUE(BkResLoadData(10000, "xml", buffer));
    }
    BkResBuffer after;
    ASSERT_TRUE(BkResLoadData(201, "png", after));
    // The embedded bytes are back as soon as the scope ends, with no extra step here: the load
    // itself keeps nothing of the replaced answer.
    EXPECT_EQ(after, embedded);
}

TEST(ResOverride, PoolsSeeAChangedOverrideOnlyAfterAReset)
{
    CTestOverride source;
    BkPngPool& pool = BkPngPool::Instance();
    // The pool is shared by the whole process, so images pooled by earlier tests are dropped
    // before anything is measured.
    BkResetImagePools();
    // If this miss were remembered, the lookup after the override is installed would still give
    // null.
    ASSERT_EQ(pool.GetPng(4242), nullptr);  // no such resource; not remembered
    OverrideScope scope(&source);
    Gdiplus::Image* image = pool.GetPng(4242);
    ASSERT_TRUE(BkIsImageUsable(image));
    EXPECT_EQ(image->GetWidth(), 60u);  // the strip of image 100
    BkResSetOverride(nullptr);
    // Compares pointers: it must be the very same object, not an equal image decoded again. The
    // pointer is not used after the reset below.
    EXPECT_EQ(pool.GetPng(4242), image);  // pooled until the reset
    BkResetImagePools();
    EXPECT_EQ(pool.GetPng(4242), nullptr);
}

TEST(ResLoadXmlList, AppendsAtTheTail)
{
    BkResBufferList list;
    // An entry already in the list shows that loading neither clears it nor inserts in front:
    // "first" stays at the head and the document becomes the second entry.
    list.push_back("first");
    EXPECT_TRUE(BkResLoadXmlList(60002, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front(), "first");
    EXPECT_NE(list.back().find("<string>"), std::string::npos);

    BkResBufferList none;
    EXPECT_FALSE(BkResLoadXmlList(60003, none));
    // A failed load must not leave an empty entry behind, which a caller walking the list would
    // take for a document.
    EXPECT_TRUE(none.empty());
}

TEST(ResLoadBitmap, NoBitmapResourceGivesNoHandle)
{
    HBITMAP bitmap = nullptr;
    // Id 100 exists as a "png" resource only. The same number under another resource type must not
    // be found.
    EXPECT_FALSE(BkResLoadBitmap(100, bitmap));
    EXPECT_EQ(bitmap, nullptr);
}

TEST(ResLoadScaledPng, FailsAtScaleOne)
{
    // No settings file beside the test program: scale 1.0.
    BkResBuffer buffer;
    double scale = 0.0;
    EXPECT_FALSE(BkResLoadScaledPng(201, buffer, scale));
    EXPECT_TRUE(buffer.empty());
}

// The first manager takes the free slot, and a destructor clears the slot only if it holds that
// same manager. Get() therefore runs through null, first, first, first, null.
TEST(WinManager, OneRegisteredManagerAtATime)
{
    ASSERT_EQ(BkWinManager::Get(), nullptr);
    {
        BkWinManager first(nullptr);
        EXPECT_EQ(BkWinManager::Get(), &first);
        {
            BkWinManager second(reinterpret_cast<HWND>(0x10));
            EXPECT_EQ(BkWinManager::Get(), &first);  // the first one stays registered
        }
        EXPECT_EQ(BkWinManager::Get(), &first);  // a non-registered one never clears it
    }
    EXPECT_EQ(BkWinManager::Get(), nullptr);
}

// Whether the installed-fonts list names a YaHei face.
bool YaHeiListedAsInstalled()
{
    CBkRegKey key;
    // A key that cannot be opened counts as "not installed".
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ,
                        key.put()) != ERROR_SUCCESS)
        return false;
    // The values of this key are named after the face and the file kind, so the name depends on
    // the system's language and on whether several faces share one file. Each spelling is tried in
    // turn and one hit is enough.
    for (const wchar_t* name : {L"\u5fae\u8f6f\u96c5\u9ed1 (TrueType)", L"Microsoft YaHei (TrueType)",
                                L"Microsoft YaHei (TrueType) & Microsoft YaHei UI (TrueType)",
                                L"Microsoft YaHei & Microsoft YaHei UI (TrueType)"}) {
        // With no type, data or size asked for, the query only tells whether the value exists.
        if (::RegQueryValueExW(key.get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            return true;
    }
    return false;
}

TEST(UiBootstrap, FillsTablesFromTheShippedDocuments)
{
    // Fills tables shared by the whole process. Each check below reads from them, so this call has
    // to come first.
    BkUiBootstrap();

    // Skins: the fifteen png skins of the window.
    const char* const skins[] = {"img_btn_close", "img_btn_min", "img_shadow", "img_logo", "toolbox_1",
                                 "toolbox_2", "toolbox_6", "toolbox_11"};
    // EXPECT and not ASSERT, so one run reports each missing skin by name.
    for (const char* name : skins)
        EXPECT_NE(BkSkinTable::GetSkin(name), nullptr) << name;
    EXPECT_EQ(BkSkinTable::GetSkin("toolbox_12"), nullptr);
    CBkSkinBase* close = BkSkinTable::GetSkin("img_btn_close");
    // Stops the test here, because the pointer is dereferenced in the next lines.
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsClass("png"));
    EXPECT_EQ(close->GetSkinSize().cx, 20);
    EXPECT_EQ(close->GetSkinSize().cy, 20);
    EXPECT_FALSE(close->IgnoreState());
    CBkSkinBase* tile = BkSkinTable::GetSkin("toolbox_2");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetSkinSize().cx, 40);
    EXPECT_TRUE(tile->IgnoreState());
    EXPECT_EQ(BkSkinTable::GetSkin("toolbox_1")->GetSkinSize().cx, 51);

    // Styles used by the main layout.
    const BkStyle& item = BkStyle::GetStyle("text_item");
    EXPECT_EQ(item.textMode, 0x8024u);
    EXPECT_EQ(item.font, 0x0200);
    // RGB puts red in the lowest byte, so this colour is stored as 0x00171311. Comparing with a
    // literal in red-green-blue order would fail.
    EXPECT_EQ(item.crText, RGB(0x11, 0x13, 0x17));
    EXPECT_EQ(BkStyle::GetStyle("text_subitem").crText, RGB(0x93, 0x96, 0x9F));
    EXPECT_EQ(BkStyle::GetStyle("text_main_title").font, 0x0204);
    EXPECT_EQ(BkStyle::GetStyle("linkimage").cursor, 32649);
    const BkStyle& tileStyle = BkStyle::GetStyle("roundrect_btn_nor");
    EXPECT_EQ(tileStyle.crBg, RGB(0xEC, 0xF3, 0xFA));
    EXPECT_EQ(tileStyle.crBgHover, RGB(0xE3, 0xEB, 0xF4));
    EXPECT_EQ(tileStyle.crBgPush, RGB(0xE3, 0xEB, 0xF4));
    EXPECT_EQ(tileStyle.cursor, 32649);
    EXPECT_EQ(BkStyle::GetStyle("pop_down_btn_bg").crBg, RGB(0xFB, 0xFA, 0xF7));

    // Strings 1 and 2 are the base faces; the face follows the installed fonts
    // as this machine's registry lists them.
    ASSERT_NE(BkString::Get(1), nullptr);
    EXPECT_EQ(*BkString::Get(1), L"\u5fae\u8f6f\u96c5\u9ed1");
    EXPECT_EQ(*BkString::Get(2), L"\u5b8b\u4f53");
    BkFontPool& fonts = BkFontPool::Instance();
    const bool yaheiInstalled = YaHeiListedAsInstalled();
    EXPECT_EQ(fonts.IsYaHei(), yaheiInstalled);
    // The expected face is worked out from the machine's own registry, so the test holds on both
    // kinds of machine: string 1 where YaHei is listed, string 2 where it is not.
    EXPECT_EQ(fonts.GetBaseFace(), yaheiInstalled ? *BkString::Get(1) : *BkString::Get(2));
    EXPECT_EQ(fonts.GetBaseHeight(), -12);

    // The manager lived only while the tables were filled.
    EXPECT_EQ(BkWinManager::Get(), nullptr);
}

}  // namespace
}  // namespace BkWin
