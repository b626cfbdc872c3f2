// The leaf elements that show text, images and icons, and the simple push
// buttons: text, link, button, skinbtn, the skin image family (img, imgbtn,
// imgbtnsized, imgex, imgrotale, imggray, imgbg, scrollimg), the icon family
// (icon, hicon) and the GDI+ picture family (memimage, storageimage,
// storageimageex).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/bkhandle.h"
#include "ui/core/bkmsgmap.h"
#include "ui/core/bkwindow.h"
#include "ui/resources/bkgdiplus.h"

namespace BkWin {

class CBkSkinBase;

// ---------------------------------------------------------------------------
// Text family

// Plain text over the common background.
class CBkStatic : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("text")
};

// Text that the host treats as clickable (it opens `href` on a click).
class CBkLink : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("link")
public:
    // CBkWindow:
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_LINK; }
};

// Clickable text that repaints on hover and press.
class CBkButton : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("button")
public:
    // CBkWindow:
    bool NeedRedrawOnStateChange() override { return true; }
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_PUSHBUTTON; }
};

// A button painted by a skin in its state, with its text on top.
class CBkSkinBtnWnd : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("skinbtn")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    bool NeedRedrawOnStateChange() override { return true; }
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_PUSHBUTTON; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkSkinBtnWnd, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintSkinButton)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

private:
    // `skin`, else the style class's skin.
    const std::string& GetButtonSkinName() const;
    void OnPaintSkinButton(HDC dc);
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);

    std::string m_skin;  // `skin`
};

// ---------------------------------------------------------------------------
// Skin image family

// A skin image, optionally drawn through a GDI+ clip (pie, rectangle) or onto
// a parallelogram. Also carries the icon, caption, mask and group settings
// that its button subclass paints.
class CBkImageWnd : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("img")
public:
    // Most values `clipparam` keeps.
    static constexpr size_t kMaxClipParams = 20;

    CBkImageWnd() = default;
    // Leaves the group it joined.
    ~CBkImageWnd() override;

    // CBkObject:
    // The common loading, then joins `group` when it is set.
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    // A picture with a tip is announced; a decorative one is not.
    DWORD GetAccessibleRole() override
    {
        return m_tip.empty() ? CBkWindow::GetAccessibleRole() : ROLE_SYSTEM_GRAPHIC;
    }
    // Text or tip, else the caption.
    std::wstring GetAccessibleName() override
    {
        std::wstring name = CBkWindow::GetAccessibleName();
        return name.empty() ? m_caption : name;
    }

    const std::string& GetSkinName() const noexcept { return m_skin; }
    const std::string& GetGroup() const noexcept { return m_group; }
    const std::vector<int>& GetClipParams() const noexcept { return m_clipParams; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkImageWnd, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintImage)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

protected:
    void OnPaintImage(HDC dc);
    // The skin's size (scaled) unless `use_pos_size` is set.
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);
    // `clipparam` value i, 0 when missing.
    int ClipParam(size_t i) const noexcept { return i < m_clipParams.size() ? m_clipParams[i] : 0; }

    std::string m_skin;         // `skin`: the image
    std::string m_icon;         // `ico`: drawn centred (buttons)
    int m_iconTop = -1;         // `ico_top`: below 1 centres vertically
    std::wstring m_caption;     // `caption`: drawn under the icon (buttons)
    int m_captionTop = -1;      // `caption_top`: offset from the element top
    std::string m_group;        // `group`: joined at load
    std::string m_mask;         // `mask`: overlay of a calm, unchecked icon
    int m_sub = -1;             // `sub`: state image; -1 the whole image
    int m_clipType = 0;         // `cliptype`: 0 none, 1 pie, 2 rectangle, 3 three points
    std::vector<int> m_clipParams;  // `clipparam`
    int m_alpha = -1;           // `alpha`: percent for clipped drawing; negative none
    int m_usePosSize = 0;       // `use_pos_size`: measure ignores the skin size

private:
    // `group`: joins the new group at once after loading (Load joins it otherwise).
    void SetGroup(const std::string& group, bool loading);
    // Membership of `group` in the group registry, at most once.
    void JoinGroup();
    void LeaveGroup();
    void DrawClipped(HDC dc, CBkSkinBase* skin);
    void DrawOntoPoints(HDC dc, CBkSkinBase* skin);

    bool m_joined = false;  // the group holds this element
};

// A skin image button: state image, centred icon with its mask, caption, and
// the group rule (one checked member at a time).
class CBkImageBtnWnd : public CBkImageWnd {
    BKOBJ_DECLARE_CLASS_NAME("imgbtn")
public:
    // CBkWindow:
    bool NeedRedrawOnStateChange() override { return true; }
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_PUSHBUTTON; }

    // The state handed to the skin: the group rule while some member of the
    // group is checked (2 checked or pushed, 1 hover, 0), else the standard index.
    int GetSkinState() const;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkImageBtnWnd, CBkImageWnd)
        BK_MSG_WM_PAINT(OnPaintButton)
        BK_MSG_WM_LBUTTONUP(OnLButtonUp)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintButton(HDC dc);
    void DrawCaption(HDC dc);
    // Toggles the group; the release point is not tested, so a release outside
    // still changes the group (the host sends no click then).
    void OnLButtonUp(UINT keys, POINT point);
};

// A stretchable button of two skins: the frame and a middle part inset by `left`.
class CBkImgbtnsized : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("imgbtnsized")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    bool NeedRedrawOnStateChange() override { return true; }
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_PUSHBUTTON; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkImgbtnsized, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintSized)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintSized(HDC dc);
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);

    std::string m_skin;     // `skin`
    std::string m_skinMid;  // `skinmid`
    int m_left = 0;         // `left`: inset of the middle part on both sides
};

// One frame of a skin strip blended with a constant opacity.
class CBkImageEx : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("imgex")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkImageEx, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintFrame)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

protected:
    std::string m_skin;  // `skin`
    int m_alpha = 255;   // `alpha`, 0-255
    int m_sub = 0;       // `sub`: frame index

private:
    void OnPaintFrame(HDC dc);
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);
};

// One frame of a skin strip rotated about the element centre.
class CBkImageRotale : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("imgrotale")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkImageRotale, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintRotated)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintRotated(HDC dc);
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);

    std::string m_skin;  // `skin`
    int m_angle = 0;     // `angle`, degrees clockwise
    int m_sub = 0;       // `sub`: frame index
};

// A skin image, in grey scale when `gray` is set.
class CBkImgGray : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("imggray")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkImgGray, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintGray)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintGray(HDC dc);
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);

    std::string m_skin;  // `skin`
    int m_gray = 0;      // `gray`
};

// A background of whole tiles of a skin image (only with `fill`).
class CBkImageBg : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("imgbg")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkImageBg, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintTiles)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintTiles(HDC dc);
    // The base measure with width `cx` and height `cy`.
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);

    std::string m_skin;  // `skin`
    int m_fill = 0;      // `fill`
    int m_cx = 0;        // `cx`
    int m_cy = 0;        // `cy`
};

// A window of the element's size onto a skin image, scrolled horizontally by
// `hpos` or vertically by `vpos` (counted from the bottom).
class CBkImageScroll : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("scrollimg")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    // The source rectangle of the current scroll settings (left, top, right, bottom).
    RECT GetSourceRect(int imageHeight) const;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkImageScroll, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintWindow)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintWindow(HDC dc);
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);

    std::string m_skin;  // `skin`
    int m_hScroll = 0;   // `hscroll`: wins over `vscroll`
    int m_vScroll = 0;   // `vscroll`
    int m_cx = 0;        // `cx`
    int m_cy = 0;        // `cy`
    int m_hPos = 0;      // `hpos`
    int m_vPos = 0;      // `vpos`
};

// ---------------------------------------------------------------------------
// Icon family

// An icon resource of the program (or a system icon) stretched over the element.
class CBkIconWnd : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("icon")
public:
    // CBkObject:
    // The common loading, then the icon of `src`.
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    HICON GetIcon() const noexcept { return m_shared ? m_shared : m_owned.get(); }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkIconWnd, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintIcon)
        BK_MSG_ELEMENT_NCCALCSIZE(OnMeasure)
    BK_ELEMENT_END_MSG_MAP()

private:
    // Drops the current icon, then loads the one of `src`.
    void LoadIconOfSrc();
    void OnPaintIcon(HDC dc);
    // `size` by `size`.
    LRESULT OnMeasure(bool calcValidRects, SIZE* size);

    int m_src = -1;         // `src`: resource id; -1 none
    int m_oem = 0;          // `oem`: `src` names a system icon
    int m_size = 16;        // `size`: pixels
    int m_loadedSrc = -1;   // the `src` the current icon was loaded for
    bool m_loadTried = false;
    CBkIcon m_owned;        // a program icon, destroyed with the element
    HICON m_shared = nullptr;  // a system icon, owned by the system
};

// An icon handle given by the application, owned only with `autodel`.
class CBkHIcon : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("hicon")
public:
    ~CBkHIcon() override;

    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    HICON GetIcon() const noexcept { return m_icon; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkHIcon, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintIcon)
    BK_ELEMENT_END_MSG_MAP()

private:
    // `handle`: the previous icon is destroyed first when it is owned.
    void SetIcon(HICON icon);
    void OnPaintIcon(HDC dc);

    HICON m_icon = nullptr;  // `handle`
    int m_autoDelete = 0;    // `autodel`: 1 destroys the icon with the element
};

// ---------------------------------------------------------------------------
// GDI+ picture family

// A GDI+ image owned by the application, stretched over the element.
class CBkMemoryImage : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("memimage")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    void SetImage(Gdiplus::Image* image) noexcept { m_image = image; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkMemoryImage, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintMemory)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintMemory(HDC dc);

    Gdiplus::Image* m_image = nullptr;  // `mempointer`; never freed here
};

// An image file, decoded once per path, drawn whole or one frame of a strip.
class CBkStorageImage : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("storageimage")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    const std::wstring& GetFilePath() const noexcept { return m_filePath; }
    // The part of an image of that size to draw: frame `sub` of the strip
    // when `subwidth` cuts it into two or more frames, else the whole image
    // (x, y, width, height).
    Gdiplus::Rect GetSourceRect(int imageWidth, int imageHeight) const;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkStorageImage, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintStorage)
    BK_ELEMENT_END_MSG_MAP()

protected:
    // Draws the source part of the file's image stretched over the element,
    // through `attributes` when given; nothing when the file does not decode.
    void DrawFile(HDC dc, Gdiplus::ImageAttributes* attributes);

private:
    void OnPaintStorage(HDC dc);

    std::wstring m_filePath;  // `filepath`
    int m_subWidth = 0;       // `subwidth`
    int m_sub = 0;            // `sub`
};

// A storage image drawn with an opacity of `alpha` percent.
class CBkStorageImageEx : public CBkStorageImage {
    BKOBJ_DECLARE_CLASS_NAME("storageimageex")
public:
    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    BK_ELEMENT_BEGIN_MSG_MAP(CBkStorageImageEx, CBkStorageImage)
        BK_MSG_WM_PAINT(OnPaintTranslucent)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintTranslucent(HDC dc);

    // `alpha`; the default 255 gives a factor above 1, which draws opaque.
    int m_alpha = 255;
};

}  // namespace BkWin
