// Skins: named recipes for painting a rectangle from an image or from colours
// in a given interaction state, declared in XML document 60000 and looked up
// by name. State arguments are the element's state bits, a state index
// (0 normal, 1 hover, 2 pushed, 3 disabled) or -1 for the whole image.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>
#include <unordered_map>

#include "ui/resources/bkobject.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {

// The skin interface. Every drawing operation is a do-nothing unless a skin
// class implements it; rectangles are left, top, right, bottom.
class CBkSkinBase : public CBkObject {
public:
    // Draws the state's image scaled to the wanted width, or over the whole
    // rectangle when `fill`.
    virtual void DrawStretch(HDC dc, const RECT& rect, int state, bool fill);
    virtual void Draw(HDC dc, const RECT& rect, int state);
    virtual void DrawToGraphics(Gdiplus::Graphics& graphics, const Gdiplus::Rect& dest,
                                const Gdiplus::Rect& source, Gdiplus::ImageAttributes* attributes);
    // GDI+ draw of a source part onto the parallelogram of three points.
    virtual void DrawToPoints(HDC dc, const POINT points[3], const RECT& source);
    virtual void DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha);
    virtual void DrawPart(HDC dc, const RECT& dest, const RECT& source);
    // Whole copies of the image only.
    virtual void DrawTiled(HDC dc, const RECT& rect);
    virtual void DrawGray(HDC dc, const RECT& dest, const RECT& source);
    virtual void DrawMirrored(HDC dc, const RECT& rect);
    // Natural size of one state image; 0 means "any".
    virtual SIZE GetSkinSize();
    // True when the skin looks the same in every state.
    virtual bool IgnoreState();
    // Loads the skin's images on first use; idempotent.
    virtual bool Prepare();
    // The drawing of element backgrounds; DPI-aware where the skin supports it.
    virtual void DrawScaled(HDC dc, const RECT& rect, int state, bool dpi, BYTE alpha);
    virtual void DrawNineGrid(HDC dc, int state, const RECT& rect, int left, int top, int right,
                              int bottom, BYTE alpha);
};

// The skin table: skin name (exact, case-sensitive) to the skin it owns.
class BkSkinTable {
public:
    // Adds the skins of one `skins` document; the first skin of a name wins,
    // across documents too. False when the root is not `skins`.
    static bool Load(const TiXmlElement* root);
    // The prepared skin, or null for a name the table does not hold.
    static CBkSkinBase* GetSkin(const std::string& name);
    // Destroys every skin.
    static void Clear();
    // Creates the skin class of a tag; null for an unknown tag.
    static std::unique_ptr<CBkSkinBase> CreateSkin(const std::string& tag);
    // Every tag CreateSkin knows, in its order.
    static std::vector<const char*> SkinTags();

private:
    static std::unordered_map<std::string, std::unique_ptr<CBkSkinBase>>& Skins();
};

}  // namespace BkWin
