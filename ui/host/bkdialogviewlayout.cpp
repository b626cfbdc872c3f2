// Host window: loading the layer document, creating the window and placing
// the sections.
#include <algorithm>
#include <cstdio>

#include <tinyxml.h>

#include "base/bkstrconv.h"
#include "ui/core/bkstrexpand.h"
#include "ui/host/bkdialogviewcore.h"
#include "ui/resources/bkdpiconfig.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkvalue.h"
#include "ui/resources/bkxmlparse.h"

namespace BkWin {

namespace {

// A leading decimal integer; the value stays as it was when the attribute is
// missing or does not start with a number.
void ReadInt(const TiXmlElement& xml, const char* name, int& value)
{
    xml.QueryIntAttribute(name, &value);
}

// Only a nonzero number turns a flag on: "1" gives true, while a missing attribute, "0" or a word
// such as "true" leaves the preset 0 and gives false.
bool ReadFlag(const TiXmlElement& xml, const char* name)
{
    int value = 0;
    ReadInt(xml, name, value);
    return value != 0;
}

// A missing or unreadable side is 0.
SIZE ReadSize(const TiXmlElement& xml, const char* width, const char* height)
{
    int cx = 0;
    int cy = 0;
    ReadInt(xml, width, cx);
    ReadInt(xml, height, cy);
    return {cx, cy};
}

// The format must hold exactly one %d, which takes the height: "0,-%d,-0,-0" with 30 becomes
// "0,-30,-0,-0".
std::string SectionPos(const char* format, int height)
{
    char pos[48];
    std::snprintf(pos, sizeof(pos), format, height);
    return pos;
}

// Puts the thread's DPI awareness back when creation ends, on every path.
class CBkThreadAwarenessScope {
public:
    explicit CBkThreadAwarenessScope(bool enable)
    {
        if (enable)
            m_previous = BkDpiConfig::Instance().SetThreadAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
    ~CBkThreadAwarenessScope()
    {
        // Null means there is nothing to put back, as when the scope was made with enable false.
        if (m_previous)
            BkDpiConfig::Instance().SetThreadAwareness(m_previous);
    }
    // A copy would put the previous awareness back a second time, so copying is ruled out.
    CBkThreadAwarenessScope(const CBkThreadAwarenessScope&) = delete;
    CBkThreadAwarenessScope& operator=(const CBkThreadAwarenessScope&) = delete;

private:
    DPI_AWARENESS_CONTEXT m_previous = nullptr;
};

}  // namespace

CBkWndClassInfo CBkDialogViewCore::GetWndClassInfo() noexcept
{
    // A system colour index plus one, cast to a brush handle, is the Win32 way to name a system
    // colour as class background. CS_DBLCLKS is needed for the window to get double-click messages
    // at all.
    return {kBkHostWndClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), IDC_ARROW};
}

CBkDialogViewCore::CBkDialogViewCore(SectionFactory newSection)
    : m_newSection(newSection), m_header(newSection()), m_body(newSection()), m_footer(newSection())
{
    for (CBkDialog* section : {m_header.get(), m_body.get(), m_footer.get()})
        section->SetCreator(&m_creator);
}

CBkDialogViewCore::~CBkDialogViewCore()
{
    DisconnectAccessible();
}

// The sections get WM_DESTROY as elements, but the three objects stay alive, so the section
// pointers remain valid afterwards.
void CBkDialogViewCore::DestroySections()
{
    for (CBkDialog* section : {m_header.get(), m_body.get(), m_footer.get()})
        SendElementMessage(section, WM_DESTROY, 0, 0);
}

// Swaps each section for a new object, so nothing of the previous document survives a load.
// Pointers to the old sections are dead after this call.
void CBkDialogViewCore::RenewSections()
{
    DestroySections();
    for (std::unique_ptr<CBkDialog>* section : {&m_header, &m_body, &m_footer}) {
        std::unique_ptr<CBkDialog> fresh = m_newSection();
        // Creator and host window are carried over before the old section is freed. The host
        // window is otherwise set only in OnWindowHandleCreated, which a reload into an existing
        // window does not go through.
        fresh->SetCreator((*section)->GetCreator());
        fresh->SetHostWindow((*section)->GetHostWindow());
        *section = std::move(fresh);
    }
}

bool CBkDialogViewCore::LoadLayoutResource(WORD id)
{
    BkResBuffer buffer;
    if (!BkResLoadData(id, "xml", buffer))
        return false;
    return LoadLayout(buffer);
}

// The old document is given up before the new text is parsed. After a failure the host has no
// present section, m_loaded is false and m_layoutText is empty; the previous layout does not come
// back.
bool CBkDialogViewCore::LoadLayout(const std::string& text)
{
    m_loaded = false;
    m_headerFills = false;
    // ApplyLayerAttributes only adds and removes single bits, so both styles must start from the
    // defaults or bits of the previous document would stay.
    m_style = kDefaultStyle;
    m_exStyle = kDefaultExStyle;
    RenewSections();
    m_headerPresent = m_bodyPresent = m_footerPresent = false;

    // The text argument must not be a reference to m_layoutText, since this would empty it before
    // parsing.
    m_layoutText.clear();

    TiXmlDocument doc;
    BkXmlError error;
    if (!BkXmlParse(doc, text.c_str(), &error)) {
        char line[512];
        std::snprintf(line, sizeof(line), "%s, errorid=%d, errorrow=%d, errorcolom=%d\n", error.desc.c_str(),
                      error.id, error.row, error.column);
        ::OutputDebugStringA(line);
        // The old sections are already gone, so an open window has to drop their picture even
        // though the load failed.
        RedrawAll();
        return false;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root || std::string(root->Value()) != "layer") {
        RedrawAll();
        return false;
    }

    // Must come before the sections are loaded, because LoadSection hands them the m_dpiAware
    // value read here.
    ApplyLayerAttributes(*root);

    int headerHeight = 0;
    bool headerFull = false;
    const TiXmlElement* header = root->FirstChildElement("header");
    m_headerPresent = LoadSection(*m_header, header);
    if (m_headerPresent) {
        // With height="40" the position becomes "0,0,-0,40". With height="full" there is no number
        // to read, so the height stays 0 until the check further down decides whether the header
        // fills the window.
        ReadInt(*header, "height", headerHeight);
        const char* height = header->Attribute("height");
        headerFull = height && ::lstrcmpiA(height, "full") == 0;
        m_header->SetAttribute("pos", SectionPos("0,0,-0,%d", headerHeight), true);
    }

    const TiXmlElement* footer = root->FirstChildElement("footer");
    m_footerPresent = LoadSection(*m_footer, footer);
    if (m_footerPresent) {
        int footerHeight = 0;
        ReadInt(*footer, "height", footerHeight);
        m_footer->SetAttribute("pos", SectionPos("0,-%d,-0,-0", footerHeight), true);
    }

    m_bodyPresent = LoadSection(*m_body, root->FirstChildElement("body"));
    if (m_bodyPresent)
        m_body->SetAttribute("pos", "0,0,-0,-0", true);

    // "full" counts only when the header is the sole section present; a body or footer that failed
    // to load counts as absent.
    if (!m_bodyPresent && !m_footerPresent && m_headerPresent && headerFull) {
        m_header->SetAttribute("pos", "0,0,-0,-0", true);
        m_headerFills = true;
    }

    m_loaded = true;
    // Kept only after a successful load, so ReloadDocument can build the same document again once
    // a destroyed window has emptied the sections.
    m_layoutText = text;
    // Focus, hover and pushed state are element handles of the old tree and must not be carried
    // into the new one.
    m_focusElement = 0;
    if (IsWindow()) {
        Relayout();
        m_hoverElement = 0;
        m_pushedElement = 0;
        // Readers drop what they knew of the old tree.
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    }
    return true;
}

int CBkDialogViewCore::ScaleValue(int value) const
{
    return m_dpiAware ? BkDpiConfig::Instance().ScaleValue(value) : value;
}

const std::vector<BkAttributeDescription>& CBkDialogViewCore::DescribeLayerAttributes()
{
    // Kept beside ApplyLayerAttributes, the one reader of these names.
    static const std::vector<BkAttributeDescription> kLayer = [] {
        const struct {
            const char* name;
            BkValueType type;
            const char* meaning;
        } kNames[] = {
            {"frame", BkValueType::kText, "skin drawn across the whole window before the sections"},
            {"title", BkValueType::kUtf8Text, "the window text; string references are expanded"},
            {"width", BkValueType::kDecimal, "client width in pixels"},
            {"height", BkValueType::kDecimal, "client height in pixels"},
            {"dpiaware", BkValueType::kFlag, "non-zero: the window's size and positions follow display scaling"},
            {"keyboard", BkValueType::kFlag, "non-zero: the window handles keyboard input for its elements"},
            {"min_width", BkValueType::kDecimal, "smallest client width, never scaled"},
            {"min_height", BkValueType::kDecimal, "smallest client height, never scaled"},
            {"appwin", BkValueType::kFlag, "non-zero: the window is an application window, shown on the task bar"},
            {"layered", BkValueType::kFlag, "non-zero: the window is a layered window"},
            {"child", BkValueType::kFlag,
             "non-zero: the window is a child window; the four attributes after it are not read"},
            {"holdsize", BkValueType::kFlag,
             "non-zero: the window keeps `width` by `height` whatever size is asked for"},
            {"resize", BkValueType::kFlag, "non-zero: the window can be resized by its edges"},
            {"noborder", BkValueType::kFlag, "non-zero: a topmost tool window without edges"},
            {"nomove", BkValueType::kFlag, "non-zero: pressing on the elements does not drag the window"},
        };
        std::vector<BkAttributeDescription> rows;
        for (const auto& entry : kNames) {
            BkAttributeDescription row;
            row.ownerClass = "layer";
            row.name = entry.name;
            row.syntax = entry.type;
            row.meaning = entry.meaning;
            row.defaultValue = entry.type == BkValueType::kFlag || entry.type == BkValueType::kDecimal ? "0" : "";
            rows.push_back(row);
        }
        return rows;
    }();
    return kLayer;
}

void CBkDialogViewCore::ApplyLayerAttributes(const TiXmlElement& root)
{
    const char* frame = root.Attribute("frame");
    m_frameSkin = frame ? frame : "";
    const char* title = root.Attribute("title");
    m_title = BkExpandStringRefs(BkUtf8ToWide(title ? title : ""));

    m_size = ReadSize(root, "width", "height");
    m_dpiAware = 0;
    ReadInt(root, "dpiaware", m_dpiAware);
    if (m_dpiAware && BkDpiConfig::Instance().IsScalingOn()) {
        BkDpiConfig& config = BkDpiConfig::Instance();
        m_size = {config.ScaleValue(m_size.cx), config.ScaleValue(m_size.cy)};
    }
    m_keyboard = ReadFlag(root, "keyboard");
    m_minSize = ReadSize(root, "min_width", "min_height");

    // A reload starts from the defaults, not from the previous document.
    m_frameBehaviour = {};

    if (ReadFlag(root, "appwin"))
        m_exStyle |= WS_EX_APPWINDOW;
    if (ReadFlag(root, "layered"))
        m_exStyle |= WS_EX_LAYERED;
    if (ReadFlag(root, "child")) {
        m_exStyle &= ~WS_EX_LAYERED;
        m_style &= ~(WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU);
        m_style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        return;
    }
    m_frameBehaviour.holdSize = ReadFlag(root, "holdsize");
    if (ReadFlag(root, "resize")) {
        m_style |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        m_frameBehaviour.resizable = true;
    } else {
        m_style &= ~WS_MAXIMIZEBOX;
        m_style |= WS_MINIMIZEBOX;
    }
    if (ReadFlag(root, "noborder"))
        m_exStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    else
        m_exStyle |= WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
    if (ReadFlag(root, "nomove"))
        m_frameBehaviour.movable = false;
}

bool CBkDialogViewCore::LoadSection(CBkDialog& section, const TiXmlElement* xml)
{
    // Set before Load, and also when the document lacks this section. A null element simply yields
    // false, which the caller stores as "not present".
    section.SetDpiAware(m_dpiAware);
    return xml && section.Load(xml);
}

bool CBkDialogViewCore::ReloadDocument()
{
    if (!m_layoutText.empty()) {
        // LoadLayout clears m_layoutText while still needing its argument, so it is given a copy.
        const std::string text = m_layoutText;
        return LoadLayout(text);
    }
    return m_layoutId != 0 && LoadLayoutResource(m_layoutId);
}

// Clearing m_loaded makes the next Create load the document again instead of showing emptied
// sections; m_layoutText is left in place for that.
void CBkDialogViewCore::DestroySectionsForWindow()
{
    DestroySections();
    m_loaded = false;
}

HWND CBkDialogViewCore::Create(HWND owner)
{
    // A leftover window goes first: its destruction empties the sections.
    if (IsWindow())
        ::DestroyWindow(m_hWnd);
    if (!m_loaded && !ReloadDocument())
        return nullptr;

    const RECT rect = {0, 0, std::max(m_size.cx, m_minSize.cx), std::max(m_size.cy, m_minSize.cy)};
    m_created = false;

    CBkThreadAwarenessScope awareness(m_dpiAware != 0);
    HWND window = CreateRealWindow(owner, rect);
    if (!window)
        return nullptr;

    m_showPending = true;
    m_created = true;
    ::SendMessageW(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(window), 0);
    OnInitHook();

    m_relayoutPending = true;
    ::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    if (m_relayoutPending)
        Relayout();

    if (m_headerPresent)
        m_header->ShowRealWindows(true);
    if (m_footerPresent)
        m_footer->ShowRealWindows(true);
    if (m_bodyPresent)
        m_body->ShowRealWindows(true);

    OnCreatedHook();
    return window;
}

void CBkDialogViewCore::OnWindowHandleCreated()
{
    for (CBkDialog* section : {m_header.get(), m_body.get(), m_footer.get()})
        section->SetHostWindow(m_hWnd);
    if (m_shadowEnabled && !IsChildWindow())
        ShadowCreate();
    // The tooltip window comes with the first mouse message (OnToolTipRelay):
    // a window that is only looked at does not pay for it before its first frame.
    DestroyToolTip();
    m_pendingRgn.reset();
    m_repaintOnShow = true;
}

void CBkDialogViewCore::Relayout()
{
    if (!IsWindow())
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    // Without any width there is nothing to place; m_relayoutPending keeps its value.
    if (width == 0)
        return;

    m_relayoutPending = false;
    WINDOWPOS place = {};
    place.cx = width;
    place.cy = height;
    place.flags = SWP_SHOWWINDOW;

    int headerBottom = 0;
    if (m_headerPresent) {
        SendElementMessage(m_header.get(), WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&place));
        headerBottom = m_header->GetRect().bottom;
    }
    int footerHeight = 0;
    // The footer is placed twice: first against the whole client area to learn its height, then in
    // its own strip at the bottom. The body gets what is left. For a client height of 300, a
    // header ending at 40 and a footer 30 high, the footer goes to y 270 and the body to y 40 with
    // height 230.
    if (m_footerPresent) {
        SendElementMessage(m_footer.get(), WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&place));
        const RECT footer = m_footer->GetRect();
        footerHeight = footer.bottom - footer.top;
        place.y = height - footerHeight;
        place.cy = footerHeight;
        SendElementMessage(m_footer.get(), WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&place));
    }
    if (m_bodyPresent) {
        place.y = headerBottom;
        place.cy = height - footerHeight - headerBottom;
        SendElementMessage(m_body.get(), WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&place));
    }
    RedrawAll();
}

// Searches header, body, then footer, so if an id occurs in more than one section the earlier
// section wins. Null when none has it.
CBkWindow* CBkDialogViewCore::FindElementByCmdId(int id)
{
    for (CBkDialog* section : {m_header.get(), m_body.get(), m_footer.get()}) {
        if (CBkWindow* found = section->FindChildById(id))
            return found;
    }
    return nullptr;
}

}  // namespace BkWin
