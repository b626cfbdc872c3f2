/*
 * Derives GDI fonts from one base LOGFONT, caches them by font code and DPI flag, and turns GDI
 * fonts into GDI+ ones. Construction picks a Chinese face from the registry's font list and stores
 * the base font under key 0; SetBaseFont can replace it later. GetFont derives from the current
 * base, so a new base reaches just the codes not cached yet. The GDI handles stay with the pool,
 * while a GDI+ font is handed out as a clone that the caller owns.
 */
#include "ui/resources/bkfontpool.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkimagepool.h"

namespace BkWin {

namespace {

constexpr wchar_t kSimSunChinese[] = L"\u5b8b\u4f53";     // 宋体
constexpr wchar_t kYaHeiChinese[] = L"\u5fae\u8f6f\u96c5\u9ed1";  // 微软雅黑
constexpr wchar_t kYaHeiEnglish[] = L"Microsoft YaHei";
constexpr int kDefaultHeight = -12;

bool FontValueExists(HKEY key, const wchar_t* name)
{
    // With no buffers passed, the query merely tells whether the value exists.
    return ::RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

int ScaleHeight(int height, bool dpi)
{
    if (!dpi)
        return height;
    // Truncates toward zero: -12 at 1.2 is -14.4 and becomes -14.
    return static_cast<int>(static_cast<double>(height) *
                            static_cast<double>(BkDpiConfig::Instance().GetScale()));
}

}  // namespace

BkFontPool& BkFontPool::Instance()
{
    static BkFontPool pool;
    return pool;
}

BkFontPool::BkFontPool() : m_baseFace(kSimSunChinese), m_baseHeight(kDefaultHeight), m_baseLogFont{}
{
    // The pool draws GDI+ text and images: the PNG pool (and GDI+) must exist first.
    BkPngPool::Instance();
    SetBaseFont(ChooseInstalledFace(), kDefaultHeight);
}

std::wstring BkFontPool::ChooseInstalledFace()
{
    CBkRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
                        KEY_READ, key.put()) != ERROR_SUCCESS)
        return kSimSunChinese;
    if (FontValueExists(key.get(), L"\u5fae\u8f6f\u96c5\u9ed1 (TrueType)"))
        return kYaHeiChinese;
    // The value name lists the faces in the font file, so the same family can appear under
    // different names.
    static const wchar_t* const kYaHeiValues[] = {
        L"Microsoft YaHei (TrueType)",
        L"Microsoft YaHei (TrueType) & Microsoft YaHei UI (TrueType)",
        L"Microsoft YaHei & Microsoft YaHei UI (TrueType)",
    };
    for (const wchar_t* name : kYaHeiValues) {
        if (FontValueExists(key.get(), name))
            return kYaHeiEnglish;
    }
    if (FontValueExists(key.get(), L"\u5b8b\u4f53 & \u65b0\u5b8b\u4f53 (TrueType)"))
        return kSimSunChinese;
    if (FontValueExists(key.get(), L"SimSun & NSimSun (TrueType)"))
        return L"SimSun";
    // Also the answer when none of the values was found; GDI then substitutes an installed font
    // for the missing face.
    return kSimSunChinese;
}

void BkFontPool::SetBaseFont(const std::wstring& face, int height)
{
    m_baseFace = face;
    m_baseHeight = height;

    LOGFONTW logFont{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    logFont.lfHeight = m_baseHeight;
    // LF_FACESIZE is 32, so at most 31 characters are copied and the terminator always fits.
    const size_t length = m_baseFace.size() < LF_FACESIZE - 1 ? m_baseFace.size() : LF_FACESIZE - 1;
    std::wmemcpy(logFont.lfFaceName, m_baseFace.c_str(), length);
    logFont.lfFaceName[length] = L'\0';
    // IsYaHei reads m_baseFace, so the assignment at the top has to come first.
    logFont.lfQuality = IsYaHei() ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY;
    m_baseLogFont = logFont;

    // The old base handle goes only after the new one exists.
    CBkFont font(::CreateFontIndirectW(&m_baseLogFont));
    // Replaces the entry in place: a handle got earlier for code 0 without DPI has to be fetched
    // again. If creation failed, the previous font stays.
    if (font)
        m_fonts[0] = std::move(font);
}

bool BkFontPool::IsYaHei() const
{
    return m_baseFace == kYaHeiChinese || m_baseFace == kYaHeiEnglish;
}

HFONT BkFontPool::GetFont(WORD code, bool dpi)
{
    // The DPI flag sits above the 16 code bits, so code 0x0104 becomes 0x80000104 and cannot clash
    // with another code.
    const DWORD key = MakeKey(code, dpi);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second.get();

    LOGFONTW logFont = m_baseLogFont;
    logFont.lfWeight = (code & 0x0004) ? FW_BOLD : FW_NORMAL;
    logFont.lfUnderline = (code & 0x0002) ? TRUE : FALSE;
    logFont.lfItalic = (code & 0x0001) ? TRUE : FALSE;
    // The high byte is signed, so 0xFE is a step of -2. Heights are negative, and subtracting a
    // positive step enlarges the text: with a base of -12, code 0x0204 gives a bold font of height
    // -14 before scaling.
    const int step = static_cast<signed char>(static_cast<BYTE>(code >> 8));
    logFont.lfHeight = ScaleHeight(m_baseHeight - step, dpi);

    CBkFont font(::CreateFontIndirectW(&logFont));
    if (!font)
        return nullptr;
    return (m_fonts[key] = std::move(font)).get();
}

int BkFontPool::GetHeightStep(HFONT font, bool dpi)
{
    LOGFONTW logFont{};
    if (!font || ::GetObjectW(font, sizeof(logFont), &logFont) == 0)
        return 0;
    // Both heights are negative: a base of -12 and a font of -14 give 2.
    return ScaleHeight(m_baseHeight, dpi) - logFont.lfHeight;
}

std::unique_ptr<Gdiplus::Font> BkFontPool::CreateGdiPlusFont(HDC dc, HFONT font)
{
    LOGFONTW logFont{};
    if (!font || ::GetObjectW(font, sizeof(logFont), &logFont) == 0 || !BkGdiPlusStartup())
        return nullptr;
    // One GDI+ font per description and device resolution: making one looks
    // its family up among the installed fonts, which under Wine scans the
    // font folder every time; a clone shares the family.
    GdiPlusFontKey key{};
    key.logFont = logFont;
    // Characters behind the terminator may differ between equal fonts, and the key is compared
    // byte by byte, so they are cleared to avoid duplicate entries.
    std::fill(std::begin(key.logFont.lfFaceName), std::end(key.logFont.lfFaceName), L'\0');
    std::wcsncpy(key.logFont.lfFaceName, logFont.lfFaceName, LF_FACESIZE - 1);
    key.pixelsPerInch = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 0;
    auto found = m_gdiPlusFonts.find(key);
    if (found == m_gdiPlusFonts.end()) {
        auto made = std::make_unique<Gdiplus::Font>(dc, &logFont);
        if (made->GetLastStatus() != Gdiplus::Ok)
            return nullptr;
        found = m_gdiPlusFonts.emplace(key, std::move(made)).first;
    }
    std::unique_ptr<Gdiplus::Font> copy(found->second->Clone());
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return copy;
}

bool BkFontPool::GdiPlusFontKey::operator<(const GdiPlusFontKey& other) const noexcept
{
    if (pixelsPerInch != other.pixelsPerInch)
        return pixelsPerInch < other.pixelsPerInch;
    // The byte order has no meaning of its own, but it is consistent, which is what the map needs.
    // LOGFONTW has no padding that could hold stray bytes.
    return std::memcmp(&logFont, &other.logFont, sizeof(logFont)) < 0;
}

}  // namespace BkWin
