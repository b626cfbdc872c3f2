// The rich text objects family: richtext2, a flow of small objects declared
// as its children (text pieces, line breaks, gaps). Each text object has its
// own style class and interaction state, reacts to hover and click on its own
// and reports to the host window with its id. Layout is in fractional pixels,
// wrapped between characters; each object draws through GDI or GDI+ as its
// style says, behind one small graphics interface.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/core/bkmsgmap.h"
#include "ui/core/bkwindow.h"
#include "ui/resources/bkgdiplus.h"

class TiXmlElement;

namespace BkWin {

class BkStyle;

struct BkRectF {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

struct BkPointF {
    float x = 0;
    float y = 0;
};

// Object state bits.
constexpr DWORD kBkRichStateHover = 0x01;
constexpr DWORD kBkRichStatePushed = 0x02;
constexpr DWORD kBkRichStateDisabled = 0x10;

// Notification codes of the objects (WM_NOTIFY to the host, sender id -1),
// each followed by the object's id.
constexpr UINT kBkRichNotifyClick = 1;
constexpr UINT kBkRichNotifyHover = 3;
constexpr UINT kBkRichNotifyLeave = 4;

// Text drawing and measuring in one device context with one style's font,
// colours and format.
class IRichTextGraphics {
public:
    virtual ~IRichTextGraphics() = default;
    virtual void DrawText(const wchar_t* chars, int count, const BkRectF& rect) = 0;
    // Width and height of the characters.
    virtual Gdiplus::SizeF MeasureText(const wchar_t* chars, int count) = 0;
    // Sets the rectangle's right edge to the text's and places it vertically
    // in the rectangle's height by the format.
    virtual void LayoutText(const wchar_t* chars, int count, BkRectF& rect) = 0;
    virtual void FillBackground(const BkRectF& rect) = 0;
    virtual HDC GetDC() const = 0;
    // Puts back what the graphics changed in the device context.
    virtual void Release() = 0;
};

// What the objects need of the element that holds them.
class IBkRichtextContainerWnd {
public:
    virtual ~IBkRichtextContainerWnd() = default;
    virtual HWND GetContainerHostWnd() = 0;
    virtual void InvalidateContainer() = 0;
    // Widened to whole pixels.
    virtual void InvalidateRectF(const BkRectF& rect) = 0;
    virtual float GetLineHeight() = 0;
    virtual void RequestLayout() = 0;
};

class IBkRichtextObj;
using BkRichGraphicsPtr = std::unique_ptr<IRichTextGraphics>;

class IBkRichtextObj : public CBkObject {
public:
    virtual void LayoutPiece(BkPointF& pen) { (void)pen; }
    virtual void PaintPiece(IRichTextGraphics& graphics) { (void)graphics; }
    virtual const BkRectF& GetRect() const = 0;
    virtual void SetRect(const BkRectF& rect) = 0;
    virtual HWND GetHostWnd() = 0;
    virtual void InvalidateSelf() = 0;
    virtual void InvalidateArea(const BkRectF& rect) = 0;
    // This object (text objects: when one of their pieces holds the point).
    virtual IBkRichtextObj* HitTest(const BkPointF& point) = 0;
    virtual const BkStyle& GetObjStyle() const = 0;
    virtual DWORD GetState() const = 0;
    virtual float GetLineHeight() = 0;
    virtual bool HasHoverStyle() const { return false; }
    virtual bool IntersectsRegion(HRGN region) const = 0;
    virtual RECT GetBoundingRect() const = 0;
    virtual void RequestLayout() = 0;
    virtual BkRichGraphicsPtr CreateGraphics(HDC dc) = 0;
    virtual void ReleaseGraphics(BkRichGraphicsPtr graphics) = 0;
    // Paints with the device context inside the clip region.
    virtual void Paint(HDC dc, HRGN clip) { (void)dc, (void)clip; }
    // Places the object at the pen inside `bounds`, moving the pen on.
    virtual void Layout(HDC dc, BkPointF& pen, const BkRectF& bounds) = 0;
    virtual int GetNotifyValue() const { return 0; }
    virtual DWORD ModifyState(DWORD add, DWORD remove) { (void)add, (void)remove; return 0; }
    virtual void SetCursor() {}
    virtual int GetId() const { return 0; }
    virtual void SetText(const std::wstring& text) { (void)text; }
    virtual const std::wstring& GetText() const = 0;
};

// The placed rectangle, the owner (for pieces), the container and the DPI flag.
class CBkRichAtomObj : public IBkRichtextObj {
public:
    CBkRichAtomObj(IBkRichtextContainerWnd* container, bool dpiAware, IBkRichtextObj* owner = nullptr)
        : m_container(container), m_owner(owner), m_dpiAware(dpiAware)
    {
    }

    const BkRectF& GetRect() const override { return m_rectF; }
    void SetRect(const BkRectF& rect) override { m_rectF = rect; }
    HWND GetHostWnd() override { return m_container ? m_container->GetContainerHostWnd() : nullptr; }
    void InvalidateSelf() override { InvalidateArea(m_rectF); }
    void InvalidateArea(const BkRectF& rect) override
    {
        if (m_container)
            m_container->InvalidateRectF(rect);
    }
    IBkRichtextObj* HitTest(const BkPointF& point) override;
    const BkStyle& GetObjStyle() const override;
    DWORD GetState() const override { return m_owner ? m_owner->GetState() : 0; }
    float GetLineHeight() override { return m_container ? m_container->GetLineHeight() : 0.0f; }
    bool IntersectsRegion(HRGN region) const override;
    RECT GetBoundingRect() const override;
    void RequestLayout() override
    {
        if (m_container)
            m_container->RequestLayout();
    }
    // GDI+ when the style's `gdiplus` is set, otherwise GDI.
    BkRichGraphicsPtr CreateGraphics(HDC dc) override;
    void ReleaseGraphics(BkRichGraphicsPtr graphics) override
    {
        if (graphics)
            graphics->Release();
    }
    void Layout(HDC, BkPointF&, const BkRectF&) override {}
    const std::wstring& GetText() const override;
    bool IsDpiAware() const noexcept { return m_dpiAware; }

protected:
    BkRectF m_rectF;
    IBkRichtextContainerWnd* m_container;
    IBkRichtextObj* m_owner;
    bool m_dpiAware;
};

// Notify value, id, text and state: what every declared object carries.
class CBkRichtextObjBase : public CBkRichAtomObj {
    BKOBJ_DECLARE_CLASS_NAME("richtextObjBase")
public:
    using CBkRichAtomObj::CBkRichAtomObj;

    // CBkObject:
    // The element's text becomes the object's text, then the attributes.
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    DWORD GetState() const override { return m_state; }
    int GetNotifyValue() const override { return m_id != 0 ? m_notifyMsg : 0; }
    // A state change repaints the whole element when the object has a hover style.
    DWORD ModifyState(DWORD add, DWORD remove) override;
    int GetId() const override { return m_id; }
    void SetText(const std::wstring& text) override { m_text = text; }
    const std::wstring& GetText() const override { return m_text; }

protected:
    int m_notifyMsg = 0;  // `notifymsg`
    int m_id = 0;         // `id`
    std::wstring m_text;
    DWORD m_state = 0;
};

// One laid-out line piece of a text object.
class CBkRichTextSubTextObj : public CBkRichAtomObj {
    BKOBJ_DECLARE_CLASS_NAME("char")
public:
    CBkRichTextSubTextObj(IBkRichtextContainerWnd* container, bool dpiAware, IBkRichtextObj* owner,
                          std::wstring chars, const BkRectF& rect)
        : CBkRichAtomObj(container, dpiAware, owner), m_chars(std::move(chars))
    {
        m_rectF = rect;
    }
    // Keeps the piece's width and height and moves it to the pen.
    void LayoutPiece(BkPointF& pen) override;
    void PaintPiece(IRichTextGraphics& graphics) override;
    const std::wstring& GetText() const override { return m_chars; }

private:
    std::wstring m_chars;
};

// A run of text in its own style class, wrapped into pieces by the layout.
class CBkRichtextObj : public CBkRichtextObjBase {
    BKOBJ_DECLARE_CLASS_NAME("text")
public:
    using CBkRichtextObjBase::CBkRichtextObjBase;

    // CBkObject:
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;

    IBkRichtextObj* HitTest(const BkPointF& point) override;
    const BkStyle& GetObjStyle() const override;
    bool HasHoverStyle() const override;
    RECT GetBoundingRect() const override;
    void Paint(HDC dc, HRGN clip) override;
    void Layout(HDC dc, BkPointF& pen, const BkRectF& bounds) override;
    void SetCursor() override;
    // Also drops the pieces and asks for a new layout.
    void SetText(const std::wstring& text) override;

    const std::vector<std::unique_ptr<CBkRichTextSubTextObj>>& GetPieces() const noexcept { return m_pieces; }
    const std::string& GetStyleName() const noexcept { return m_styleName; }
    int GetAdjust() const noexcept { return m_adjust; }

private:
    std::string m_styleName;  // `class`
    int m_adjust = 0;         // `adjust`: pixels down
    bool m_needLayout = true;
    std::vector<std::unique_ptr<CBkRichTextSubTextObj>> m_pieces;
};

// A line break.
class CBkRichBreakObj : public CBkRichtextObjBase {
    BKOBJ_DECLARE_CLASS_NAME("break")
public:
    using CBkRichtextObjBase::CBkRichtextObjBase;
    void Layout(HDC dc, BkPointF& pen, const BkRectF& bounds) override;
};

// A horizontal gap of `length` pixels that wraps into the next lines.
class CBkRichOffsetObj : public CBkRichtextObjBase {
    BKOBJ_DECLARE_CLASS_NAME("offset")
public:
    using CBkRichtextObjBase::CBkRichtextObjBase;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    void Layout(HDC dc, BkPointF& pen, const BkRectF& bounds) override;
    int GetLength() const noexcept { return m_length; }

private:
    int m_length = 0;  // `length`
};

class CBkRichText2Wnd : public CBkWindow, public IBkRichtextContainerWnd {
    BKOBJ_DECLARE_CLASS_NAME("richtext2")
public:
    CBkRichText2Wnd();
    ~CBkRichText2Wnd() override;

    // CBkObject:
    // The element's attributes, then one object per child element.
    bool Load(const TiXmlElement* xml) override;
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override;
    // CBkWindow:
    // The hovered object's style cursor, else the element's.
    void SetCursor() override;
    // Read as one text: the objects' words in order.
    DWORD GetAccessibleRole() override { return ROLE_SYSTEM_STATICTEXT; }
    std::wstring GetAccessibleName() override;

    // IBkRichtextContainerWnd:
    HWND GetContainerHostWnd() override { return m_hostWnd; }
    void InvalidateContainer() override { NotifyInvalidate(); }
    void InvalidateRectF(const BkRectF& rect) override;
    float GetLineHeight() override;
    void RequestLayout() override { m_layoutDirty = true; }

    const std::vector<std::unique_ptr<IBkRichtextObj>>& GetObjects() const noexcept { return m_objects; }
    IBkRichtextObj* GetHoverObject() const noexcept { return m_hover; }
    IBkRichtextObj* GetPressedObject() const noexcept { return m_pressed; }
    bool IsLayoutDirty() const noexcept { return m_layoutDirty; }
    // Lays the objects out now when needed (paint does it otherwise).
    void LayoutObjects(HDC dc);

    BK_ELEMENT_BEGIN_MSG_MAP(CBkRichText2Wnd, CBkWindow)
        BK_MSG_WM_PAINT(OnPaintObjects)
        BK_MSG_WM_WINDOWPOSCHANGED(OnObjectsPosChanged)
        BK_MSG_WM_MOUSEMOVE(OnObjectsMouseMove)
        BK_MSG_WM_LBUTTONDOWN(OnObjectsLButtonDown)
        BK_MSG_WM_LBUTTONUP(OnObjectsLButtonUp)
        BK_MSG_WM_MOUSELEAVE(OnObjectsMouseLeave)
        BK_MSG_WM_DESTROY(OnObjectsDestroy)
    BK_ELEMENT_END_MSG_MAP()

private:
    void OnPaintObjects(HDC dc);
    void OnObjectsPosChanged(const WINDOWPOS* pos);
    void OnObjectsMouseMove(UINT keys, POINT point);
    void OnObjectsLButtonDown(UINT keys, POINT point);
    void OnObjectsLButtonUp(UINT keys, POINT point);
    void OnObjectsMouseLeave();
    void OnObjectsDestroy();

    // The first target under the point, in document order.
    IBkRichtextObj* HitObject(POINT point);
    void Notify(UINT code, const IBkRichtextObj& object);

    std::vector<std::unique_ptr<IBkRichtextObj>> m_objects;
    bool m_layoutDirty = true;
    IBkRichtextObj* m_hover = nullptr;
    IBkRichtextObj* m_pressed = nullptr;
    int m_broadcastState = 0;   // `broadcaststate`
    int m_checkDcViewOrg = 0;   // `checkdcvieworg`: read, not used
};

}  // namespace BkWin
