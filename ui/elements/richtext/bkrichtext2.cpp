// richtext2: the object flow, its layout and paint, and the per-object hover,
// press and click handling with the notifications to the host.
#include "ui/elements/richtext/bkrichtext2.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "base/bkhandle.h"
#include "ui/elements/richtext/bkrichmarkup.h"
#include "ui/host/bkhostnotify.h"
#include "ui/resources/bkgdiscope.h"
#include "ui/resources/bkstyle.h"

namespace BkWin {

namespace {

std::unique_ptr<IBkRichtextObj> CreateObject(const char* tag, IBkRichtextContainerWnd* container, bool dpiAware)
{
    if (!tag)
        return nullptr;
    if (std::strcmp(tag, CBkRichtextObj::kTagName) == 0)
        return std::make_unique<CBkRichtextObj>(container, dpiAware);
    if (std::strcmp(tag, CBkRichBreakObj::kTagName) == 0)
        return std::make_unique<CBkRichBreakObj>(container, dpiAware);
    if (std::strcmp(tag, CBkRichOffsetObj::kTagName) == 0)
        return std::make_unique<CBkRichOffsetObj>(container, dpiAware);
    return nullptr;
}

bool IsTarget(const IBkRichtextObj& object)
{
    return object.GetNotifyValue() != 0 || object.HasHoverStyle();
}

// Trimmed, runs of whitespace as one space: a text that is no object's, as
// other elements' texts are read.
std::string Condensed(const std::string& text)
{
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            space = !out.empty();
        } else {
            if (space)
                out += ' ';
            space = false;
            out += c;
        }
    }
    return out;
}

// The inline whitespace rule over the objects' texts, in the element's own
// copy: a `text` object's text is a text of the flow, a `break` ends a line.
void ApplyObjectWhitespace(TiXmlElement& element)
{
    BkInlineWhitespace rule;
    TiXmlNode* child = element.FirstChild();
    while (child) {
        TiXmlNode* next = child->NextSibling();
        if (child->Type() == TiXmlNode::TINYXML_TEXT) {
            const std::string text = Condensed(child->ValueStr());
            if (text.empty())
                element.RemoveChild(child);
            else
                child->SetValue(text);
        } else if (const char* tag = child->Value(); child->ToElement() && tag) {
            if (std::strcmp(tag, CBkRichtextObj::kTagName) == 0) {
                if (TiXmlText* text = child->FirstChild() ? child->FirstChild()->ToText() : nullptr)
                    rule.Text(*text);
            } else if (std::strcmp(tag, CBkRichBreakObj::kTagName) == 0) {
                rule.LineBreak();
            }
        }
        child = next;
    }
    rule.End();
}

}  // namespace

CBkRichText2Wnd::CBkRichText2Wnd() = default;
CBkRichText2Wnd::~CBkRichText2Wnd() = default;

std::wstring CBkRichText2Wnd::GetAccessibleName()
{
    std::wstring text;
    for (const auto& object : m_objects)
        text += object->IsClass(CBkRichBreakObj::kTagName) ? std::wstring(L"\n") : object->GetText();
    return text.empty() ? CBkWindow::GetAccessibleName() : text;
}

int CBkRichText2Wnd::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeRow<CBkRichText2Wnd> kRows[] = {
        {"broadcaststate", &CBkRichText2Wnd::m_broadcastState, BkReadDecimal, 1,
         "non-zero: every object gets the hover notifications, not just the one under the mouse"},
        {"checkdcvieworg", &CBkRichText2Wnd::m_checkDcViewOrg, BkReadDecimal, 1,
         "read for older documents; has no effect"},
    };
    const int result = CBkWindow::SetAttribute(name, value, loading);
    return result >= 0 ? result : ApplyAttributeRows(*this, kRows, name, value, loading);
}

bool CBkRichText2Wnd::Load(const TiXmlElement* xml)
{
    if (!xml)
        return false;
    std::unique_ptr<TiXmlElement> own(static_cast<TiXmlElement*>(xml->Clone()));
    ApplyObjectWhitespace(*own);
    if (!CBkWindow::Load(own.get()))
        return false;
    m_hover = nullptr;
    m_pressed = nullptr;
    m_objects.clear();
    for (const TiXmlElement* child = own->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::unique_ptr<IBkRichtextObj> object = CreateObject(child->Value(), this, IsDpiAware());
        if (!object)
            continue;
        object->Load(child);
        m_objects.push_back(std::move(object));
    }
    m_layoutDirty = true;
    return true;
}

void CBkRichText2Wnd::SetCursor()
{
    if (m_hover)
        m_hover->SetCursor();
    else
        CBkWindow::SetCursor();
}

void CBkRichText2Wnd::InvalidateRectF(const BkRectF& rect)
{
    NotifyInvalidate(RECT{static_cast<LONG>(std::floor(rect.left)), static_cast<LONG>(std::floor(rect.top)),
                          static_cast<LONG>(std::ceil(rect.right)), static_cast<LONG>(std::ceil(rect.bottom))});
}

float CBkRichText2Wnd::GetLineHeight()
{
    return static_cast<float>(ScaleValue(GetStyle().lineSpacing));
}

void CBkRichText2Wnd::LayoutObjects(HDC dc)
{
    if (!m_layoutDirty)
        return;
    const BkStyle& style = GetStyle();
    const BkRectF bounds{static_cast<float>(m_rect.left + style.xMargin), static_cast<float>(m_rect.top + style.yMargin),
                         static_cast<float>(m_rect.right - style.xMargin),
                         static_cast<float>(m_rect.bottom - style.yMargin)};
    BkPointF pen{bounds.left, bounds.top};
    std::optional<CBkClientDC> screen;
    if (!dc) {
        screen.emplace(nullptr);
        dc = screen->get();
    }
    for (const auto& object : m_objects)
        object->Layout(dc, pen, bounds);
    m_layoutDirty = false;
}

void CBkRichText2Wnd::OnPaintObjects(HDC dc)
{
    if (!dc)
        return;
    LayoutObjects(dc);
    const int saved = ::SaveDC(dc);
    POINT origin = {0, 0};
    ::GetViewportOrgEx(dc, &origin);
    // Clip regions are in device units; the objects test their logical rectangles.
    CBkRgn deviceClip(::CreateRectRgn(m_rect.left + origin.x, m_rect.top + origin.y, m_rect.right + origin.x,
                                         m_rect.bottom + origin.y));
    CBkRgn logicalClip(::CreateRectRgn(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom));
    if (deviceClip)
        ::ExtSelectClipRgn(dc, deviceClip.get(), RGN_AND);
    for (const auto& object : m_objects)
        object->Paint(dc, logicalClip.get());
    ::RestoreDC(dc, saved);
}

void CBkRichText2Wnd::OnObjectsPosChanged(const WINDOWPOS* pos)
{
    const RECT old = m_rect;
    OnWindowPosChanged(pos);
    if (!::EqualRect(&old, &m_rect))
        m_layoutDirty = true;
}

IBkRichtextObj* CBkRichText2Wnd::HitObject(POINT point)
{
    const BkPointF at{static_cast<float>(point.x), static_cast<float>(point.y)};
    for (const auto& object : m_objects) {
        if (IsTarget(*object) && object->HitTest(at))
            return object.get();
    }
    return nullptr;
}

void CBkRichText2Wnd::Notify(UINT code, const IBkRichtextObj& object)
{
    if (!m_hostWnd || object.GetId() == 0 || object.GetNotifyValue() == 0)
        return;
    // The command layout for every code, so readers of code 1 find a tag.
    BKNMCOMMAND record = {};
    record.hdr.hwndFrom = m_hostWnd;
    record.hdr.idFrom = kBkHostNotifyId;
    record.hdr.code = code;
    record.uItemID = object.GetId();
    record.szItemClass = "";
    ::SendMessageW(m_hostWnd, WM_NOTIFY, static_cast<WPARAM>(kBkHostNotifyId), reinterpret_cast<LPARAM>(&record));
}

void CBkRichText2Wnd::OnObjectsMouseMove(UINT, POINT point)
{
    SetMsgHandled(false);
    if (m_pressed)
        return;
    IBkRichtextObj* hit = HitObject(point);
    // The object left hears of it before the one entered.
    if (m_hover && m_hover != hit && !m_broadcastState) {
        Notify(kBkRichNotifyLeave, *m_hover);
        m_hover->ModifyState(0, kBkRichStateHover);
    }
    if (hit) {
        Notify(kBkRichNotifyHover, *hit);
        if (hit != m_hover)
            hit->ModifyState(kBkRichStateHover, 0);
    }
    if (m_broadcastState) {
        for (const auto& object : m_objects) {
            if (object.get() == hit)
                continue;
            Notify(kBkRichNotifyHover, *object);
            object->ModifyState(kBkRichStateHover, 0);
        }
    }
    m_hover = hit;
}

void CBkRichText2Wnd::OnObjectsLButtonDown(UINT, POINT point)
{
    SetMsgHandled(false);
    m_pressed = HitObject(point);
    if (m_pressed)
        m_pressed->ModifyState(kBkRichStatePushed, 0);
}

void CBkRichText2Wnd::OnObjectsLButtonUp(UINT, POINT point)
{
    SetMsgHandled(false);
    IBkRichtextObj* pressed = m_pressed;
    m_pressed = nullptr;
    if (!pressed)
        return;
    // Every release lets go of the object; only one over it is a click.
    if (HitObject(point) == pressed)
        Notify(kBkRichNotifyClick, *pressed);
    pressed->ModifyState(0, kBkRichStatePushed);
}

void CBkRichText2Wnd::OnObjectsMouseLeave()
{
    SetMsgHandled(false);
    if (m_pressed)
        m_pressed->ModifyState(0, kBkRichStatePushed);
    if (m_hover)
        m_hover->ModifyState(0, kBkRichStateHover);
    if (m_broadcastState) {
        for (const auto& object : m_objects)
            object->ModifyState(0, kBkRichStateHover);
    }
    m_pressed = nullptr;
    m_hover = nullptr;
}

void CBkRichText2Wnd::OnObjectsDestroy()
{
    SetMsgHandled(false);
    m_hover = nullptr;
    m_pressed = nullptr;
    m_objects.clear();
}

}  // namespace BkWin
