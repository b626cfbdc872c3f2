#include "ui/core/bkwindow.h"

#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>

#include "base/bkinflight.h"
#include "base/bkstrconv.h"
#include "ui/core/bkaccessible.h"
#include "ui/core/bkcontainer.h"
#include "ui/core/bkelementregistry.h"
#include "ui/core/bkstrexpand.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkfontpool.h"
#include "ui/resources/bkgdihelpers.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstyle.h"
#include "ui/resources/bkvalue.h"

namespace BkWin {
namespace {

// Upper bound of any walk up the parent chain; a cycle of parent handles (a
// programming error) must not hang the UI thread.
constexpr int kMaxAncestorWalk = 4096;

// Adds in 64 bits and clamps, so a rectangle edge near INT_MAX stays there instead of wrapping to
// a negative coordinate.
int AddSaturated(int a, int b)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

int SubSaturated(int a, int b)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} - b, INT_MIN, INT_MAX));
}

}  // namespace

namespace {
// Kept apart from the messages themselves, so that asking whether they are registered does not
// register them.
std::atomic<bool> g_elementMessagesRegistered{false};
}  // namespace

const BkElementMessages& BkRegisterElementMessages()
{
    static const BkElementMessages messages = [] {
        const BkElementMessages registered = {
            ::RegisterWindowMessageW(L"{24F8405F-BB3A-455e-B5B3-87220CD2E244}"),
            ::RegisterWindowMessageW(L"{AC6822FA-05D6-473b-BAE6-A5C2E0084549}"),
            ::RegisterWindowMessageW(L"{826C229B-7EF0-4d33-AA49-D02117D188CA}"),
        };
        g_elementMessagesRegistered = true;
        return registered;
    }();
    return messages;
}

bool BkElementMessagesRegistered() noexcept
{
    return g_elementMessagesRegistered;
}

LRESULT SendElementMessage(CBkWindow* element, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!element)
        return 0;
    // A message sent from inside a handler must not change the outer
    // message's handled flag, which the outer message map still reads.
    const bool outerHandled = element->IsMsgHandled();
    const UINT handle = element->GetHandle();
    element->SetMsgHandled(false);
    LRESULT result = 0;
    element->ProcessMessage(0, msg, wParam, lParam, result);
    // The owner may have destroyed the element in a notification the
    // handler sent (a reload, a removal): then there is nothing to restore.
    if (FindElement(handle) == element)
        element->SetMsgHandled(outerHandled);
    return result;
}

CBkWindow::CBkWindow() : m_handle(BkElementRegistry::Register(this)), m_layoutParam(this) {}

CBkWindow::~CBkWindow()
{
    BkElementRegistry::Unregister(m_handle);
}

bool CBkWindow::IsClass(const char* name) const
{
    return name != nullptr && std::strcmp(name, GetObjectClass()) == 0;
}

const char* CBkWindow::GetObjectClass() const
{
    return "window";
}

bool CBkWindow::Load(const TiXmlElement* xml)
{
    if (!xml)
        return false;
    const char* text = xml->GetText();
    m_text = BkExpandStringRefs(BkUtf8ToWide(text ? text : ""));

    // Cleared ahead of the base load, because SetPosList sets size flags when a `pos` arrives;
    // clearing them later would lose these.
    m_positionFlags = 0;
    CBkObject::Load(xml);

    const char* show = xml->Attribute("show");
    if (show && *show)
        SetVisible(BkParseDecimal(show) != 0);

    // With a valid `pos` the size comes from the coordinates or the content, so `width`, `height`
    // and `float` are not read.
    if (m_pos.count == 2 || m_pos.count == 4)
        return true;

    // A size mode from `width` or `height`: a positive number is fixed, "full"
    // fills what the container offers, anything else is the content size.
    const auto applyMode = [this](const char* value, DWORD fixed, DWORD content, DWORD full,
                                  int& specified, LONG& farEdge) {
        const int number = value ? BkParseDecimal(value) : 0;
        if (number > 0) {
            m_positionFlags |= fixed;
            specified = ScaleValue(number);
            farEdge = specified;
            return;
        }
        // A missing value, zero and a negative number all end up here as content size, which the
        // measuring step below fills in.
        m_positionFlags |= (value && std::strcmp(value, "full") == 0) ? full : content;
        farEdge = 0;
    };
    applyMode(xml->Attribute("width"), kBkPosWidthFixed, kBkPosWidthContent, kBkPosWidthFull,
              m_specifiedWidth, m_rect.right);
    applyMode(xml->Attribute("height"), kBkPosHeightFixed, kBkPosHeightContent, kBkPosHeightFull,
              m_specifiedHeight, m_rect.bottom);

    // Both modes are applied before measuring, because a FALSE calc-size measures inside the
    // current m_rect. With a width of 200 and a content height, the text is measured in an area
    // 200 wide less the style's margins.
    if (m_positionFlags & (kBkPosWidthContent | kBkPosHeightContent)) {
        SIZE size = {0, 0};
        SendElementMessage(this, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&size));
        if (m_positionFlags & kBkPosWidthContent)
            m_rect.right = size.cx;
        if (m_positionFlags & kBkPosHeightContent)
            m_rect.bottom = size.cy;
    }

    const char* floating = xml->Attribute("float");
    m_positionFlags |= (floating && BkParseDecimal(floating) != 0) ? kBkPosFloat : kBkPosNotFloat;
    return true;
}

int CBkWindow::SetAttribute(const std::string& name, const std::string& value, bool loading)
{
    static const BkAttributeChoice<DWORD> kVAligns[] = {
        {"top", kBkAlignTop}, {"middle", kBkAlignMiddle}, {"bottom", kBkAlignBottom}};
    static const BkAttributeChoice<DWORD> kAligns[] = {
        {"left", kBkAlignLeft}, {"center", kBkAlignCenter}, {"right", kBkAlignRight}};
    using Row = BkAttributeRow<CBkWindow>;
    static const Row kRows[] = {
        {"class", &CBkWindow::m_styleName, BkReadText, 0,
         "the style class whose colours, font, skin and margins the element uses"},
        {"id", &CBkWindow::m_id, BkReadDecimal, 1,
         "the element's id, used by lookups, notifications and relative positions"},
        {"alphatxt", &CBkWindow::m_alphaText, BkReadDecimal, 0, "opacity of GDI+ text, 0-255, in place of the style class's"},
        {"crbg", &CBkWindow::m_crBg, BkReadHexColor, 1, "background colour, in place of the style class's"},
        {"crtext", &CBkWindow::m_crText, BkReadHexColor, 1, "text colour, in place of the style class's"},
        {"font", &CBkWindow::m_fontCode, BkReadFontCode, 1,
         "font code of the element's text, in place of the style class's"},
        {"href", &CBkWindow::m_href, BkReadUtf8, 1, "target opened when the element is clicked"},
        {"tip", &CBkWindow::m_tip, BkReadUtf8, 1, "tooltip text shown while the mouse rests on the element"},
        {"valign", [](CBkWindow& w, const std::string& v, bool) { return BkPickChoice(v, kVAligns, w.m_vAlign); },
         0, BkChoicesOf(kVAligns), BkRowEffect::kInert,
         "vertical alignment, stored for code; no element draws by it"},
        {"align", [](CBkWindow& w, const std::string& v, bool) { return BkPickChoice(v, kAligns, w.m_align); }, 0,
         BkChoicesOf(kAligns), BkRowEffect::kInert,
         "horizontal alignment, stored for code; no element draws by it"},
        {"pos",
         [](CBkWindow& w, const std::string& v, bool) {
             w.SetPosList(v);
             return true;
         },
         1, BkInvalidate::kRelayout, BkValueType::kPosition, "the element's rectangle in the position grammar"},
        {"transparent", &CBkWindow::m_transparent, BkReadDecimal, 1,
         "non-zero: hit testing in the container passes over the element"},
        {"headacceptlbtndownmsg", &CBkWindow::m_headAcceptLButtonDownMsg, BkReadDecimal, 1,
         "non-zero: a press in a header goes to the element instead of dragging the window"},
        {"userdata", &CBkWindow::m_userData, BkReadDecimal, 1,
         "a number free for the application"},
        {"notify", &CBkWindow::m_notify, BkReadDecimal, 1,
         "1: report mouse moves to the host, 2: report mouse leave"},
        {"forceupdatestyle", &CBkWindow::m_forceUpdateStyle, BkReadDecimal, 0,
         "non-zero: the style class's text mode is read again at every paint"},
        {"autofixtextrect", &CBkWindow::m_autoFixTextRect, BkReadDecimal, 0,
         "non-zero: the text rectangle keeps a minimum height for the YaHei face"},
        {"border", &CBkWindow::m_border, BkReadDecimal, 0, "non-zero: a one-pixel outline is drawn around the element"},
        {"correctdrawbg", &CBkWindow::m_correctDrawBg, BkReadDecimal, 0,
         "non-zero: a background skin gets the state as one number, pushed, hover or normal"},
        // The disabled state bit, so a layout can start an element disabled.
        {"disabled",
         [](CBkWindow& w, const std::string& v, bool) {
             const bool disabled = BkParseDecimal(v.c_str()) != 0;
             w.ModifyState(disabled ? kBkStateDisabled : 0, disabled ? 0 : kBkStateDisabled);
             return true;
         },
         1, BkInvalidate::kRepaint, BkValueType::kFlag, "non-zero: the element starts disabled"},
    };
    const int result = ApplyAttributeRows(*this, kRows, name, value, loading);
    // Every name the element classes do not know may be a layout parameter.
    return result >= 0 ? result : m_layoutParam.SetAttribute(name, value, loading);
}

void CBkWindow::SetPosList(const std::string& value)
{
    m_pos = BkParsePos(value.c_str());
    // Scaling comes after parsing, so a "w" or "h" coordinate is scaled as the finished sum, not
    // as two separately rounded parts.
    for (int i = 0; i < m_pos.count; ++i)
        m_pos.items[i].value = ScaleValue(m_pos.items[i].value);
    // A valid list replaces the size and float modes with content size on both axes; an invalid
    // one leaves the earlier flags in place.
    if (m_pos.count == 2 || m_pos.count == 4) {
        m_positionFlags &= ~(kBkPosWidthMask | kBkPosHeightMask | kBkPosFloatMask);
        m_positionFlags |= kBkPosWidthContent | kBkPosHeightContent;
    }
}

void CBkWindow::Invalidate(BkInvalidate what)
{
    if (what == BkInvalidate::kRepaint)
        NotifyInvalidate();
    else if (what == BkInvalidate::kRelayout)
        RequestRelayout();
}

std::wstring CBkWindow::GetToolTipText()
{
    return m_tip;
}

int CBkWindow::GetHeadAcceptLButtonDownMsg()
{
    return m_headAcceptLButtonDownMsg;
}

void CBkWindow::OnBroadcast(DWORD, WPARAM, LPARAM) {}

void CBkWindow::SetCursor()
{
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(GetStyle().cursor)));
}

DWORD CBkWindow::ModifyState(DWORD add, DWORD remove)
{
    const DWORD old = m_state;
    // Removal is applied last, so a bit given in both arguments ends up cleared.
    m_state = (m_state | add) & ~remove;
    // Readers follow what the user sees change; hiding changes the tree
    // instead (SetVisible).
    constexpr DWORD kAnnounced = kBkStateHover | kBkStatePushed | kBkStateChecked | kBkStateDisabled;
    // The exclusive or keeps only bits that really changed, so pushing an element that is already
    // pushed announces nothing.
    if (((old ^ m_state) & kAnnounced) && m_hostWnd && BkIsInAccessibleTree(this))
        BkNotifyAccessibleEvent(this, EVENT_OBJECT_STATECHANGE);
    return old;
}

void CBkWindow::SetHostWindow(HWND wnd)
{
    m_hostWnd = wnd;
}

UINT CBkWindow::HitTest(int x, int y, DWORD)
{
    const POINT point = {x, y};
    // The right and bottom edges lie outside: an element from 0 to 10 is hit at 9 but not at 10.
    // Only the rectangle is tested, not the state.
    return ::PtInRect(&m_rect, point) ? m_handle : 0;
}

bool CBkWindow::NeedRedrawOnStateChange()
{
    // A hover or push change is worth a repaint only if it can look different: through a skin that
    // draws states, or through a hover or push colour or font of the style.
    const BkStyle& style = GetStyle();
    if (!style.skin.empty()) {
        CBkSkinBase* skin = BkSkinTable::GetSkin(style.skin);
        if (skin && !skin->IgnoreState())
            return true;
    }
    return BkIsColorSet(style.crBgHover) || style.hoverFont != 0 || BkIsColorSet(style.crBgPush) ||
           BkIsColorSet(style.crPush) || style.pushFont != 0 || BkIsColorSet(style.crHover);
}

bool CBkWindow::IsContainer() const
{
    return false;
}

bool CBkWindow::RedrawRegion(HDC dc, HRGN region)
{
    // A null region means draw unconditionally. The background goes first so that the WM_PAINT
    // content lands on top of it; false reports that nothing was drawn.
    if (region && !::RectInRegion(region, &m_rect))
        return false;
    DrawBackground(dc);
    SendElementMessage(this, WM_PAINT, reinterpret_cast<WPARAM>(dc));
    return true;
}

int CBkWindow::Reserved1()
{
    return 0;
}

int CBkWindow::Reserved2()
{
    return 0;
}

bool CBkWindow::ProcessMessage(UINT, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The end of the element map chain. Messages listed here count as handled even when nothing
    // happens, as with the left button; the rest return false and leave the handled flag alone.
    switch (msg) {
    case WM_CREATE:
        // "Created": the answer an element kind that sends it to its own
        // children can test; nothing in the framework reads it today.
        result = 1;
        break;
    case WM_DESTROY:
        break;
    case WM_PAINT:
        OnPaint(reinterpret_cast<HDC>(wParam));
        break;
    case WM_SHOWWINDOW:
        SetVisible(wParam != 0);
        break;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
        break;
    case WM_NCCALCSIZE:
        OnNcCalcSize(wParam != 0, reinterpret_cast<SIZE*>(lParam));
        break;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        if (m_hostWnd && (m_notify & (msg == WM_MOUSEMOVE ? kBkNotifyMouseMoveBit
                                                          : kBkNotifyMouseLeaveBit))) {
            const int controlId = ::GetDlgCtrlID(m_hostWnd);
            // The report lives on the stack and is sent synchronously, so its address is valid
            // only until the receiver returns.
            BKNMMOUSEREPORT report = {};
            report.hdr.hwndFrom = m_hostWnd;
            report.hdr.idFrom = static_cast<UINT_PTR>(controlId);
            report.hdr.code = kBkNotifyMouseReport;
            report.id = m_id;
            report.source = "wnd";
            report.event = msg == WM_MOUSEMOVE ? kBkMouseReportMove : kBkMouseReportLeave;
            ::SendMessageW(m_hostWnd, WM_NOTIFY, static_cast<WPARAM>(controlId),
                           reinterpret_cast<LPARAM>(&report));
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        break;
    default:
        return false;
    }
    SetMsgHandled(true);
    return true;
}

void CBkWindow::RequestRelayout()
{
    // Without a parent container there is nobody to place the element, and the request has no
    // effect.
    if (CBkContainerWnd* parent = GetParentContainer())
        parent->RepositionChild(this);
}

int CBkWindow::ScaleValue(int v)
{
    // Only DPI-aware elements consult the settings (whose first use creates
    // the DPI probe window).
    return m_dpiAware ? BkDpiConfig::Instance().ScaleValue(v, true) : v;
}

int CBkWindow::UnscaleValue(int v)
{
    return m_dpiAware ? BkDpiConfig::Instance().UnscaleValue(v, true) : v;
}

CBkWindow* CBkWindow::GetParent() const
{
    return FindElement(m_parentHandle);
}

CBkContainerWnd* CBkWindow::GetParentContainer() const
{
    CBkWindow* parent = GetParent();
    // IsContainer and the class have to agree: an element that answers true without deriving from
    // CBkContainerWnd still yields null here.
    return parent && parent->IsContainer() ? dynamic_cast<CBkContainerWnd*>(parent) : nullptr;
}

void CBkWindow::SetParent(UINT parentHandle)
{
    m_parentHandle = parentHandle;
    // Awareness is copied at this moment only; a later change in the parent does not reach the
    // child. If the handle finds no element, the child keeps its own setting.
    if (CBkWindow* parent = GetParent())
        m_dpiAware = parent->m_dpiAware;
}

int CBkWindow::SetText(const std::wstring& text)
{
    m_text = text;
    // Only content-sized axes follow the new text, and four coordinates fix both. The top left
    // corner stays put: with left at 50 and a measured width of 80, right becomes 130.
    if ((m_positionFlags & (kBkPosWidthContent | kBkPosHeightContent)) && m_pos.count != 4) {
        SIZE size = {0, 0};
        SendElementMessage(this, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&size));
        if (m_positionFlags & kBkPosWidthContent)
            m_rect.right = AddSaturated(m_rect.left, size.cx);
        if (m_positionFlags & kBkPosHeightContent)
            m_rect.bottom = AddSaturated(m_rect.top, size.cy);
    }
    // Sent after the rectangle is updated, so a container that places its children again works
    // from the new size.
    NotifyParentAttributeChanged("text");
    if (m_hostWnd)
        BkNotifyAccessibleEvent(this, EVENT_OBJECT_NAMECHANGE);
    return 0;
}

void CBkWindow::SetVisible(bool show)
{
    const bool hidden = (m_state & kBkStateHidden) != 0;
    // The two flags have opposite senses, so unequal values mean that nothing changes: hidden
    // false with show true is an element already visible. Returning here spares the parent a
    // needless layout.
    if (hidden != show)
        return;
    ModifyState(show ? 0 : kBkStateHidden, show ? kBkStateHidden : 0);
    NotifyParentAttributeChanged("show");
    // Showing or hiding alters the parent's set of children, so the event names the parent; an
    // element without one names itself.
    if (m_hostWnd) {
        CBkWindow* parent = GetParent();
        BkNotifyAccessibleEvent(parent ? parent : this, EVENT_OBJECT_REORDER);
    }
}

bool CBkWindow::IsVisibleDeep() const
{
    const CBkWindow* element = this;
    // One hidden element on the way up is enough to hide this one. If the walk reaches its limit,
    // the answer is visible.
    for (int walked = 0; element && walked < kMaxAncestorWalk; ++walked) {
        if (element->m_state & kBkStateHidden)
            return false;
        element = element->GetParent();
    }
    return true;
}

bool CBkWindow::IsDisabledDeep() const
{
    const CBkWindow* element = this;
    // The same walk with the opposite default: an exhausted chain counts as enabled.
    for (int walked = 0; element && walked < kMaxAncestorWalk; ++walked) {
        if (element->m_state & kBkStateDisabled)
            return true;
        element = element->GetParent();
    }
    return false;
}

int CBkWindow::GetStateIndex() const noexcept
{
    // The order sets the priority: an element both pushed and hovered yields 2, and a disabled one
    // yields 3 whatever else is set.
    if (m_state & kBkStateDisabled)
        return 3;
    if (m_state & kBkStatePushed)
        return 2;
    if (m_state & kBkStateHover)
        return 1;
    return 0;
}

const BkStyle& CBkWindow::GetStyle() const
{
    return BkStyle::GetStyle(m_styleName);
}

HFONT CBkWindow::GetFont(bool force)
{
    // The element's own code goes before the style's. With neither, the last font is returned as
    // it is, unless `force` asks the pool for code 0.
    const WORD code = m_fontCode ? m_fontCode : GetStyle().font;
    if (code == 0 && !force)
        return m_font;
    m_font = BkFontPool::Instance().GetFont(code, IsDpiAware());
    return m_font;
}

UINT CBkWindow::GetTextFormat()
{
    // Zero doubles as "not read yet", so a style whose text mode is 0 is simply read again on each
    // call.
    if (m_textFormat == 0 || m_forceUpdateStyle)
        m_textFormat = GetStyle().textMode;
    return m_textFormat;
}

COLORREF CBkWindow::GetStateBgColor() const
{
    const BkStyle& style = GetStyle();
    COLORREF color = CLR_INVALID;
    // A pushed element whose style has no push colour falls through to the hover colour if it is
    // hovered too. When the chosen colour is unset, the element's own background applies, then the
    // style's.
    if (m_state & kBkStateDisabled)
        color = style.crBgDisable;
    else if ((m_state & kBkStatePushed) && BkIsColorSet(style.crBgPush))
        color = style.crBgPush;
    else if (m_state & kBkStateHover)
        color = style.crBgHover;
    if (!BkIsColorSet(color))
        color = BkIsColorSet(m_crBg) ? m_crBg : style.crBg;
    return color;
}

void CBkWindow::NotifyInvalidate(const RECT& rect)
{
    // An element under a hidden ancestor shows nothing, so no request is sent for it.
    if (!m_hostWnd || !IsVisibleDeep())
        return;
    BKNMREPAINT request = {};
    request.hdr.hwndFrom = nullptr;
    request.hdr.idFrom = static_cast<UINT_PTR>(m_id);
    request.hdr.code = kBkNotifyRepaintRequest;
    // The element is named by handle rather than by pointer.
    request.element = m_handle;
    request.rect = rect;
    // The host takes only records that this process has in flight.
    BkSendHostMessage(m_hostWnd, WM_NOTIFY, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&request),
                      &request);
}

void CBkWindow::NotifyParentAttributeChanged(const char* name)
{
    if (CBkContainerWnd* parent = GetParentContainer())
        parent->OnChildAttributeChanged(this, name);
}

void CBkWindow::OnWindowPosChanged(const WINDOWPOS* pos)
{
    if (!pos)
        return;
    // The exact flag means the given extent is final: no measuring takes place, and the fixed and
    // full modes are not applied.
    if (pos->flags & kBkWindowPosExact) {
        m_rect = {pos->x, pos->y, AddSaturated(pos->x, pos->cx), AddSaturated(pos->y, pos->cy)};
        return;
    }
    // Keep the size while moving, so content measuring sees the current extent.
    const int width = SubSaturated(m_rect.right, m_rect.left);
    const int height = SubSaturated(m_rect.bottom, m_rect.top);
    m_rect = {pos->x, pos->y, AddSaturated(pos->x, width), AddSaturated(pos->y, height)};

    // The offered extent goes in and the element's own answer comes out, possibly from a derived
    // class's map, since this runs through the message rather than a direct call.
    SIZE size = {pos->cx, pos->cy};
    SendElementMessage(this, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&size));
    m_rect.right = AddSaturated(pos->x, size.cx);
    m_rect.bottom = AddSaturated(pos->y, size.cy);

    // The modes override the measured size and so must come after it. With x at 10 and an offered
    // width of 300, a fixed width of 120 ends at 130 and a full one at 310. The maximum keeps a
    // negative offer from turning the rectangle inside out.
    if (m_positionFlags & kBkPosWidthFull)
        m_rect.right = std::max<LONG>(m_rect.left, AddSaturated(pos->x, pos->cx));
    else if (m_positionFlags & kBkPosWidthFixed)
        m_rect.right = AddSaturated(m_rect.left, m_specifiedWidth);
    if (m_positionFlags & kBkPosHeightFull)
        m_rect.bottom = std::max<LONG>(m_rect.top, AddSaturated(pos->y, pos->cy));
    else if (m_positionFlags & kBkPosHeightFixed)
        m_rect.bottom = AddSaturated(m_rect.top, m_specifiedHeight);
}

void CBkWindow::OnNcCalcSize(bool calcValidRects, SIZE* size)
{
    if (!size)
        return;
    // Only the extent matters here, so both spans start at 0. "10,10,-10,-10" in an offered 200 by
    // 100 runs from 10 to 190 and from 10 to 90, which gives 180 by 80.
    if (m_pos.count == 4) {
        const int x1 = BkResolvePosItem(m_pos.items[0], 0, size->cx);
        const int y1 = BkResolvePosItem(m_pos.items[1], 0, size->cy);
        const int x2 = BkResolvePosItem(m_pos.items[2], 0, size->cx);
        const int y2 = BkResolvePosItem(m_pos.items[3], 0, size->cy);
        size->cx = SubSaturated(x2, x1);
        size->cy = SubSaturated(y2, y1);
        return;
    }

    const int layoutWidth = m_layoutParam.GetWidth();
    const int layoutHeight = m_layoutParam.GetHeight();
    // With both layout dimensions given, the text need not be measured. A negative value other
    // than kNotSet leaves the offered extent as it came in.
    if (layoutWidth != BkLayoutParam::kNotSet && layoutHeight != BkLayoutParam::kNotSet) {
        if (layoutWidth >= 0)
            size->cx = layoutWidth;
        if (layoutHeight >= 0)
            size->cy = layoutHeight;
        return;
    }

    const BkStyle& style = GetStyle();
    // TRUE, as sent while placing, measures within the offered size; FALSE, as sent by Load and
    // SetText, measures within the current rectangle and ignores the size passed in.
    RECT rect = calcValidRects ? RECT{0, 0, size->cx, size->cy} : m_rect;
    ::InflateRect(&rect, -style.xMargin, -style.yMargin);
    if (layoutWidth >= 0)
        rect.right = AddSaturated(rect.left, layoutWidth);
    if (layoutHeight >= 0)
        rect.bottom = AddSaturated(rect.top, layoutHeight);
    // The limits are applied to the area before measuring, so that text which wraps gets its
    // height from the limited width, and once more to the result after the margins are added.
    rect.right = AddSaturated(rect.left, m_layoutParam.ClampWidth(SubSaturated(rect.right, rect.left)));
    rect.bottom = AddSaturated(rect.top, m_layoutParam.ClampHeight(SubSaturated(rect.bottom, rect.top)));

    const SIZE measured = m_text.empty() ? SIZE{0, 0} : MeasureText(rect);
    // Puts back the margins taken off the area above: a text 60 wide with an xMargin of 4 needs
    // 68. An empty text leaves just the margins.
    int cx = AddSaturated(measured.cx, 2 * style.xMargin);
    int cy = AddSaturated(measured.cy, 2 * style.yMargin);
    // -2 keeps the extent the container offers, as it does without measuring.
    if (layoutWidth >= 0)
        cx = layoutWidth;
    else if (layoutWidth == BkLayoutParam::kOffered)
        cx = size->cx;
    if (layoutHeight >= 0)
        cy = layoutHeight;
    else if (layoutHeight == BkLayoutParam::kOffered)
        cy = size->cy;
    size->cx = m_layoutParam.ClampWidth(cx);
    size->cy = m_layoutParam.ClampHeight(cy);
}

WORD CBkWindow::GetMeasureFontCode() const
{
    // Only this element's hover bit counts, not that of its ancestors. The nearest hover font up
    // the chain then beats any normal font, even one set on the element itself.
    if (m_state & kBkStateHover) {
        const CBkWindow* element = this;
        for (int walked = 0; element && walked < kMaxAncestorWalk; ++walked) {
            if (const WORD hover = element->GetStyle().hoverFont)
                return hover;
            element = element->GetParent();
        }
    }
    const CBkWindow* element = this;
    for (int walked = 0; element && walked < kMaxAncestorWalk; ++walked) {
        // At each level the element's own code goes before its style's, and both go before
        // anything further up. A child with neither under a parent with code 5 yields 5; 0 means
        // that no level names a font.
        if (element->m_fontCode)
            return element->m_fontCode;
        if (const WORD code = element->GetStyle().font)
            return code;
        element = element->GetParent();
    }
    return 0;
}

}  // namespace BkWin
