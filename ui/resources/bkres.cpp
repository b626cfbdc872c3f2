/*
 * Copies embedded resources out of the running program's module into byte buffers, and finds PNG
 * files on disk drawn for the current display scale. BkResLoadData asks the installed override
 * first and falls back to the module; XML documents and bitmaps come straight from the module. The
 * scaled lookup takes its scale, directory and rates from BkDpiConfig. One process-wide pointer to
 * a BkWinManager is kept here as well.
 */
#include "ui/resources/bkres.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bkpath.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkimagefile.h"
#include "ui/resources/bkresoverride.h"
#include "ui/resources/bkxmlparse.h"

namespace BkWin {

namespace {

// All resources live in the program's own module; nothing on disk overrides
// an embedded document, JPEG or bitmap.
HMODULE ResourceModule()
{
    return ::GetModuleHandleW(nullptr);
}

bool ReadResource(WORD id, const char* type, BkResBuffer& buffer)
{
    if (!type)
        return false;
    // Widens char by char, which is enough for ASCII type names such as "png".
    const std::wstring typeName(type, type + std::char_traits<char>::length(type));
    HMODULE module = ResourceModule();
    // Resource type names match without regard to case.
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), typeName.c_str());
    if (!found)
        return false;
    const DWORD size = ::SizeofResource(module, found);
    if (size == 0)
        return false;
    HGLOBAL loaded = ::LoadResource(module, found);
    if (!loaded)
        return false;
    // Resource memory belongs to the module and needs no unlock or free; the copy below gives the
    // caller its own bytes.
    const void* bytes = ::LockResource(loaded);
    if (!bytes)
        return false;
    buffer.assign(static_cast<const char*>(bytes), size);
    return true;
}

std::wstring FormatRate(double rate)
{
    char text[32];
    // One decimal, always written: 2 becomes "2.0". Folder and file names on disk must use the
    // same form.
    std::snprintf(text, sizeof(text), "%.1f", rate);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// "<dir>\<rate>\<stem>\<id>_<rate>.png"
std::wstring ScaledPngPath(const std::wstring& dir, const std::wstring& stem, WORD id, double rate)
{
    const std::wstring rateText = FormatRate(rate);
    return dir + L"\\" + rateText + L"\\" + stem + L"\\" + std::to_wstring(id) + L"_" + rateText +
           L".png";
}

// A PNG whose header names a size that some skin could draw. Anything else
// is not taken: GDI+ would decode other formats from a .png file just as
// eagerly.
bool ReadDrawablePng(const std::wstring& path, BkResBuffer& buffer)
{
    BkImageFileInfo info;
    // BkReadImageFile also accepts JPEG, GIF and BMP, so the eight signature bytes are compared
    // too.
    return BkReadImageFile(path, buffer, info) && buffer.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0;
}

BkWinManager* g_manager = nullptr;

}  // namespace

bool BkResLoadXmlList(WORD id, BkResBufferList& list)
{
    BkResBuffer buffer;
    if (ReadResource(id, "xml", buffer))
        list.push_back(std::move(buffer));
    // Answers for the whole list: entries from earlier calls make it true as well.
    return !list.empty();
}

const TiXmlElement* BkResParseXml(TiXmlDocument& document, const BkResBuffer& text, const char* rootTag)
{
    if (!BkXmlParse(document, text.c_str()))
        return nullptr;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::strcmp(root->Value(), rootTag) != 0)
        return nullptr;
    // The element belongs to the document, which must outlive its use.
    return root;
}

bool BkResLoadData(WORD id, const char* type, BkResBuffer& buffer)
{
    if (IBkResOverride* source = BkResGetOverride(); source && type && source->LoadData(id, type, buffer))
        return true;
    return ReadResource(id, type, buffer);
}

// The caller owns the bitmap and must delete it; on failure it is set to null.
bool BkResLoadBitmap(WORD id, HBITMAP& bitmap)
{
    // A DIB section keeps 32-bit bitmaps with their alpha channel intact.
    bitmap = static_cast<HBITMAP>(::LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0,
                                               0, LR_CREATEDIBSECTION));
    return bitmap != nullptr;
}

bool BkResLoadScaledPng(WORD id, BkResBuffer& buffer, double& scale)
{
    BkDpiConfig& config = BkDpiConfig::Instance();
    const float s = config.GetScale();
    if (s == 1.0f)
        return false;
    // Scaled files belong to the embedded image: a replaced one is scaled itself.
    if (IBkResOverride* source = BkResGetOverride(); source && source->Holds(id, "png"))
        return false;
    const std::wstring dir = config.GetDpiImageDir();
    if (dir.empty())
        return false;
    const std::wstring stem = BkGetExeBaseName();

    std::wstring chosenPath = ScaledPngPath(dir, stem, id, s);
    double chosenRate = s;
    if (!BkIsExistingFile(chosenPath)) {
        const std::vector<double>& rates = config.GetRates();
        if (rates.empty())
            return false;
        bool found = false;
        double bestRate = 0.0;
        double bestDistance = 0.0;
        for (double d : rates) {
            // The rate equal to the scale was tried above; comparing as float lets a double 1.1
            // match 1.1f.
            if (static_cast<float>(d) == s || !(d > 1.0))
                continue;
            const std::wstring path = ScaledPngPath(dir, stem, id, d);
            if (!BkIsExistingFile(path))
                continue;
            const double distance = std::fabs(d - s);
            // The nearest rate wins and a tie goes to the larger, whatever the list order: at
            // scale 1.75, files for 1.5 and 2.0 are both 0.25 away, and 2.0 is taken.
            if (!found || distance < bestDistance || (distance == bestDistance && d > bestRate)) {
                found = true;
                bestRate = d;
                bestDistance = distance;
                chosenPath = path;
            }
        }
        // The unscaled image wins when it is at least as close.
        if (!found || bestDistance > std::fabs(static_cast<double>(s) - 1.0))
            return false;
        chosenRate = bestRate;
    }
    // Read into a local so that the caller's buffer and scale stay untouched on failure. No
    // second-best file is tried.
    BkResBuffer bytes;
    if (!ReadDrawablePng(chosenPath, bytes))
        return false;
    buffer.swap(bytes);
    scale = chosenRate;
    return true;
}

// The first manager registers itself; later ones leave it in place.
BkWinManager::BkWinManager(HWND mainWnd) : m_mainWnd(mainWnd)
{
    if (!g_manager)
        g_manager = this;
}

BkWinManager::~BkWinManager()
{
    // Only the registered manager clears the pointer. Another one still alive is not promoted, so
    // Get() returns null until a new one is constructed.
    if (g_manager == this)
        g_manager = nullptr;
}

BkWinManager* BkWinManager::Get() noexcept
{
    return g_manager;
}

}  // namespace BkWin
