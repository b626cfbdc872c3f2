// The rich text family: richtext (GDI, whole pixels) and richtextex (GDI+,
// fractional pixels, inline images). Both show their own XML content as a
// small markup of runs, bold/italic/underline, size steps, colours, vertical
// alignment, breaks, offsets and links, wrapped between characters inside the
// element; a click on a link is reported with the link's id. A layout is kept
// for the paints that follow until the text, the size, the fonts or the scale
// change.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/bkmsgmap.h"
#include "ui/core/bkwindow.h"
#include "ui/resources/bkgdiplus.h"
#include "ui/resources/bkstyle.h"

class TiXmlElement;
class TiXmlNode;

namespace BkWin {

// The record of a link click: the host window as sender, its control id, code
// 1, then the link's id and the element's tag.
struct BKNMRICHTEXTLINK {
    NMHDR hdr;
    int uItemID;
    const char* szItemClass;
};

class CBkRichText;

// A link of a rich text as a reader and the keyboard see it: an object of
// its own with the link role, in the link's rectangle; pressing it clicks
// the link. Made and owned by its rich text.
class CBkRichTextLink : public CBkWindow {
public:
    explicit CBkRichTextLink(size_t index) : m_index(index) {}

    // CBkWindow:
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_LINK; }
    std::wstring GetAccessibleName() override { return m_text; }
    UINT HitTest(int, int, DWORD) override { return 0; }

    size_t GetIndex() const noexcept { return m_index; }
    // The link's text and its rectangle in the rich text's space.
    void Update(const std::wstring& text, const RECT& rect);

private:
    size_t m_index;
    std::wstring m_text;
};

class CBkRichText : public CBkWindow {
    BKOBJ_DECLARE_CLASS_NAME("richtext")
public:
    CBkRichText();
    ~CBkRichText() override;

    // CBkObject:
    // The common loading, then a private copy of the markup; links start over.
    bool Load(const TiXmlElement* xml) override;
    // A change at run time lays the markup out again at the next paint.
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    // The hand over a link (or everywhere with `forcecursor`), else the arrow.
    void SetCursor() override;
    // Read as one text, its links included: the markup's words in order.
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_STATICTEXT; }
    std::wstring GetAccessibleName() override;
    // The links, as laid out last, are its children.
    bool IsAccessibleLeaf() override { return LaidOutLinkCount() == 0; }
    size_t GetAccessibleChildCount() override { return LaidOutLinkCount(); }
    CBkWindow* GetAccessibleChild(size_t index) override;
    // A link pressed by keyboard or reader sends the click a mouse sends.
    bool ActivateAccessibleChild(CBkWindow& child) override;

    struct Link {
        std::wstring text;
        int id = 0;
        RECT rect = {0, 0, 0, 0};
        std::string color;       // `color`, may be empty
        std::string hoverColor;  // `hover_color`, may be empty
    };
    const std::vector<Link>& GetLinks() const noexcept { return m_links; }
    // Index into GetLinks(), -1 for none.
    int GetHoverLink() const noexcept { return m_hoverLink; }
    WORD GetDefaultFont() const noexcept { return m_defaultFont; }
    const BkStyle& GetLinkStyle() const noexcept { return m_linkStyle; }
    // How often the markup was laid out: once until the text, the size, the
    // fonts or the scale change, however often it is painted.
    size_t GetLayoutCount() const noexcept { return m_layoutCount; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkRichText, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintRichText)
        BK_MSG_WM_WINDOWPOSCHANGED(OnRichTextPosChanged)
        BK_MSG_WM_MOUSEMOVE(OnRichTextMouseMove)
        BK_MSG_WM_LBUTTONDOWN(OnRichTextLButtonDown)
        BK_MSG_WM_LBUTTONUP(OnRichTextLButtonUp)
        BK_MSG_WM_MOUSELEAVE(OnRichTextMouseLeave)
    BK_ELEMENT_END_MSG_MAP()

protected:
    // The whole layout state of one pass over the markup.
    struct Pen {
        int x = 0;
        int y = 0;
        bool measuring = false;
        size_t nextLink = 0;  // links met so far in this pass
        size_t fitGuess = 1;  // characters that fitted on the last line
        COLORREF color = kBkColorNotSet;  // of `c`; not set: the element's
    };
    enum Align { kAlignTop, kAlignCenter, kAlignBottom };

    // What a layout depends on besides the markup; it is kept while all of
    // this stays the same.
    struct LayoutKey {
        size_t generation = 0;  // loads and attribute changes
        RECT rect = {0, 0, 0, 0};
        RECT textRect = {0, 0, 0, 0};
        SIZE margin = {0, 0};  // the style's x and y margins
        int spacing = 0;
        int lineSpacing = 0;
        UINT textMode = 0;
        int renderingHint = 0;
        HFONT font = nullptr;  // the default font
        std::wstring baseFace;
        int baseHeight = 0;
        bool dpiAware = false;
        float scale = 1.0f;
        bool operator==(const LayoutKey& other) const;
    };
    LayoutKey CurrentLayoutKey(const RECT& textRect) const;
    bool IsLayoutCurrent(const LayoutKey& key) const { return m_layoutValid && key == m_layoutKey; }
    // Records that the layout just made is the one for `key`.
    void KeepLayout(const LayoutKey& key);
    // The run texts of the markup, converted once per layout; pieces point
    // into them. A measuring pass keeps none: its runs are kMeasureOnly.
    static constexpr size_t kMeasureOnly = static_cast<size_t>(-1);
    size_t AddRunText(const char* utf8);

    // Selects the font of a markup element's code for its children, and the
    // incoming code's font again after them; nothing when the codes are equal.
    class ChildFontScope {
    public:
        ChildFontScope(HDC dc, WORD outer, WORD inner, bool dpiAware);
        ~ChildFontScope();
        ChildFontScope(const ChildFontScope&) = delete;
        ChildFontScope& operator=(const ChildFontScope&) = delete;

    private:
        HDC m_dc;
        WORD m_outer;
        bool m_changed;
        bool m_dpiAware;
    };

    // Where a new line starts and where a line ends.
    int LineLeft() const { return m_rect.left + GetStyle().xMargin; }
    int LineLimit() const { return m_rect.right - GetStyle().xMargin; }
    // The link list of the class: the first link under the point (-1 none),
    // its repaint and its click.
    virtual int FindLinkAt(POINT point) const;
    virtual void InvalidateLink(int index);
    virtual void ClickLink(int index);
    // The links of the last layout: how many, and each one's text and
    // rectangle (false past the end).
    virtual size_t LinkCount() const { return m_links.size(); }
    virtual bool GetLinkInfo(size_t index, std::wstring& text, RECT& rect) const;
    // LinkCount after a layout: a reader may ask before the first paint,
    // which then happens off screen.
    size_t LaidOutLinkCount();
    // Drops the layout (pieces and links); the next paint lays out anew.
    virtual void DiscardLayout();
    // Sends the click record of a link to `target`.
    void SendLinkClick(HWND target, int linkId);

    std::unique_ptr<TiXmlElement> m_markup;  // private copy of the content
    std::vector<std::unique_ptr<CBkRichTextLink>> m_linkParts;  // the links' objects, by index
    WORD m_defaultFont = 0;                  // `defaultfont`
    BkStyle m_linkStyle;                     // copy of `linkclass`
    std::vector<Link> m_links;
    int m_hoverLink = -1;
    int m_pressedLink = -1;
    bool m_linksCollected = false;
    int m_adjustPos = 0;        // `adjustpos`: the YaHei correction counts as done
    bool m_adjusted = false;    // the YaHei correction is done for this position
    int m_forceCursor = 0;      // `forcecursor`
    int m_autoAdjustYaHei = 1;  // `autoadjustyahei`
    std::vector<std::wstring> m_runTexts;
    LayoutKey m_layoutKey;
    bool m_layoutValid = false;
    size_t m_layoutGeneration = 0;
    size_t m_layoutCount = 0;
    RECT m_placedRect = {0, 0, 0, 0};  // where the last reposition put the element

    // What a placed piece of a run shows, in which font and colour.
    struct PieceText {
        WORD font;
        COLORREF color;  // not set: the element's text colour
        size_t run;      // index into m_runTexts
        size_t start;
        size_t count;
    };
    const wchar_t* PieceChars(const PieceText& text) const { return m_runTexts[text.run].c_str() + text.start; }

private:
    // One piece of a run as the layout placed it.
    struct Piece {
        int x;
        int y;  // alignment shift included
        int height;
        PieceText text;
    };

    void OnPaintRichText(HDC dc);
    void OnRichTextPosChanged(const WINDOWPOS* pos);
    void OnRichTextMouseMove(UINT keys, POINT point);
    void OnRichTextLButtonDown(UINT keys, POINT point);
    void OnRichTextLButtonUp(UINT keys, POINT point);
    void OnRichTextMouseLeave();

    // Moves the element's rectangle as YaHei needs, once.
    void ApplyYaHeiCorrection(HDC dc, RECT& textRect);
    void LayoutMarkup(HDC dc, const RECT& textRect);
    void LayoutNode(HDC dc, const TiXmlNode& node, WORD font, Align align, Pen& pen);
    void LayoutElement(HDC dc, const TiXmlElement& element, WORD font, Align align, Pen& pen);
    // `run` indexes m_runTexts, or is kMeasureOnly with `text` a temporary.
    void LayoutRun(HDC dc, const std::wstring& text, size_t run, WORD font, Align align, Pen& pen);
    void LayoutLink(HDC dc, const TiXmlElement& element, Pen& pen);
    void DrawPieces(HDC dc);
    void DrawLinks(HDC dc);
    void NextLine(Pen& pen);

    std::vector<Piece> m_pieces;
};

class CBkRichTextEx : public CBkRichText {
    BKOBJ_DECLARE_CLASS_NAME("richtextex")
public:
    CBkRichTextEx();
    ~CBkRichTextEx() override;

    // CBkObject:
    bool Load(const TiXmlElement* xml) override;

    struct LinkF {
        std::wstring text;
        int id = 0;
        Gdiplus::RectF rect;  // x, y, width, height
    };
    const std::vector<LinkF>& GetLinksF() const noexcept { return m_linksF; }
    int GetHoverLinkF() const noexcept { return m_hoverLink; }

    BK_ELEMENT_BEGIN_MSG_MAP(CBkRichTextEx, CBkRichText)
        BK_MSG_WM_PAINT(OnPaintRichTextEx)
    BK_ELEMENT_END_MSG_MAP()

protected:
    // CBkRichText:
    int FindLinkAt(POINT point) const override;
    void InvalidateLink(int index) override;
    // To the host window itself.
    void ClickLink(int index) override;
    void DiscardLayout() override;
    size_t LinkCount() const override { return m_linksF.size(); }
    bool GetLinkInfo(size_t index, std::wstring& text, RECT& rect) const override;

private:
    struct PenF {
        float x = 0;
        float y = 0;
        bool measuring = false;
        size_t nextLink = 0;
        size_t fitGuess = 1;
        COLORREF color = kBkColorNotSet;  // of `c`; not set: the element's
    };
    // One piece of a run, or an image, as the layout placed it.
    struct PieceF {
        float x;
        float y;
        float width;
        float height;
        PieceText text;                    // unused for an image
        Gdiplus::Bitmap* image = nullptr;  // owned by m_images
    };
    struct Painter;

    void OnPaintRichTextEx(HDC dc);

    void LayoutMarkup(Painter& painter, const RECT& textRect);
    void LayoutNode(Painter& painter, const TiXmlNode& node, WORD font, PenF& pen);
    void LayoutElement(Painter& painter, const TiXmlElement& element, WORD font, PenF& pen);
    void LayoutRun(Painter& painter, const std::wstring& text, size_t run, WORD font, PenF& pen);
    void LayoutLink(Painter& painter, const TiXmlElement& element, PenF& pen);
    void LayoutImage(Painter& painter, const TiXmlElement& element, PenF& pen);
    void DrawPieces(Painter& painter);
    void DrawLinks(Painter& painter);
    void NextLineF(PenF& pen, float lineSpacing);
    // The decoded image of `src`, null when it does not decode; kept until the next load.
    Gdiplus::Bitmap* GetImage(const std::string& src);

    std::vector<LinkF> m_linksF;
    std::vector<PieceF> m_piecesF;
    std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> m_images;
};

}  // namespace BkWin
