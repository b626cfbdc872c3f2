// The resource registry: every piece of UI data is fetched by a numeric id from
// the program's own module (and scaled PNGs from the installation directory),
// plus the UI manager record and the UI bootstrap.
#pragma once

#include <windows.h>

#include <list>
#include <string>

#include "base/bkhandle.h"
#include "base/bklock.h"

class TiXmlDocument;
class TiXmlElement;

namespace BkWin {

// Fetched bytes; the exact byte count, never interpreted.
using BkResBuffer = std::string;
using BkResBufferList = std::list<BkResBuffer>;

// Appends one buffer per source holding an "xml" document with this id;
// true when the list is non-empty afterwards.
bool BkResLoadXmlList(WORD id, BkResBufferList& list);
// Parses one fetched document as UTF-8 into `document`; its root element when
// the text parses and the root is `rootTag`, else null.
const TiXmlElement* BkResParseXml(TiXmlDocument& document, const BkResBuffer& text, const char* rootTag);
// Fills `buffer` with the resource of this id and type ("xml", "png", "jpg"),
// from the override source when one is set and holds it (bkresoverride.h).
bool BkResLoadData(WORD id, const char* type, BkResBuffer& buffer);
// Loads the bitmap resource of this id; on success `bitmap` receives a handle
// that the caller owns.
bool BkResLoadBitmap(WORD id, HBITMAP& bitmap);
// Looks for a PNG file made for the current display scale (or the nearest
// acceptable supported rate) under the scaled-image directory. Fails at scale
// 1.0 without touching the disk. `scale` receives the rate the file was made for.
bool BkResLoadScaledPng(WORD id, BkResBuffer& buffer, double& scale);

// Fills the skin, style and string tables and sets the base font face. Called
// once before the first window exists.
void BkUiBootstrap();

// The process-wide UI manager record. At most one is registered; consumers
// read BkWinManager::Get() and treat null as "no manager".
class BkWinManager {
public:
    explicit BkWinManager(HWND mainWnd = nullptr);
    virtual ~BkWinManager();
    BkWinManager(const BkWinManager&) = delete;
    BkWinManager& operator=(const BkWinManager&) = delete;

    // The registered manager, or null.
    static BkWinManager* Get() noexcept;

    HWND GetMainWnd() const noexcept { return m_mainWnd; }
    void SetMainWnd(HWND wnd) noexcept { m_mainWnd = wnd; }
    // Held by a host's painter while it renders into its off-screen bitmap.
    CBkCriticalSection& GetLock() noexcept { return m_lock; }

private:
    // Owner of new modal windows while a modal loop runs.
    HWND m_mainWnd;
    CBkCriticalSection m_lock;
};

}  // namespace BkWin
