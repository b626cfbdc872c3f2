/*
 * Checks skin, style, string and layout documents against what the framework's own classes list
 * and accept. CheckDocuments parses all the files, then loads their resources into the framework's
 * tables, and only then checks them, so a name may be used in one file and defined in a later one.
 * The checker builds real elements, skins and styles to learn their attribute rows and to try
 * values on, and appends what it finds to the caller's list. A file that cannot be read or has the
 * wrong root gives kCheckUnreadable instead of a full verdict.
 */
#include "tools/bkpreview/previewcheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "base/bkstrconv.h"
#include "tools/bkpreview/previewdocs.h"
#include "tools/bkpreview/previewscan.h"
#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkdialog.h"
#include "ui/core/bkpos.h"
#include "ui/core/bktagtable.h"
#include "ui/elements/list/bklist.h"
#include "ui/elements/richtext/bkrichtext.h"
#include "ui/elements/tab/bktabctrl.h"
#include "ui/host/bkdialogviewcore.h"
#include "ui/resources/bkattributes.h"
#include "ui/resources/bkres.h"
#include "ui/resources/bkskin.h"
#include "ui/resources/bkstring.h"
#include "ui/resources/bkstyle.h"
#include "ui/resources/bkxmlparse.h"

namespace BkPreview {

namespace {

using BkWin::BkAttributeDescription;
using BkWin::BkValueType;

// The attributes CBkWindow::Load reads itself before and after the rows.
const BkAttributeDescription* LoadReadAttribute(const std::string& name)
{
    // Built on the first call and not changed afterwards, so the returned pointers stay valid.
    // CheckElement uses a non-null answer to accept the name without trying it on an element.
    static const std::vector<BkAttributeDescription> kLoad = [] {
        std::vector<BkAttributeDescription> rows(3);
        rows[0].name = "show";
        rows[0].syntax = BkValueType::kFlag;
        rows[1].name = "width";
        rows[1].syntax = BkValueType::kCustom;
        rows[2].name = "height";
        rows[2].syntax = BkValueType::kCustom;
        rows[0].meaning = "0: the element starts hidden";
        rows[1].meaning = "the element's width when `pos` leaves it open";
        rows[2].meaning = "the element's height when `pos` leaves it open";
        for (auto& row : rows)
            row.ownerClass = "CBkWindow";
        return rows;
    }();
    for (const auto& row : kLoad) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

// Edit distance, for "did you mean".
size_t Distance(const std::string& a, const std::string& b)
{
    // Two rows of the table are enough. The swap puts the finished row into `previous`, which is
    // why the result is read from there, also when `a` is empty and the loop does not run. "widht"
    // to "width" takes 2 edits.
    std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitute});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// Length of the longest series of letters that both words hold in the same order, gaps allowed:
// "widht" and "width" share 4. It works on two rows in the same way as Distance.
size_t CommonSubsequence(const std::string& a, const std::string& b)
{
    std::vector<size_t> previous(b.size() + 1, 0), current(b.size() + 1, 0);
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// The most similar candidate (shared letters in order, then fewest edits),
// when it shares at least 60 % of the letters of both words.
std::string Nearest(const std::string& word, const std::vector<std::string>& candidates)
{
    std::string best;
    double bestScore = 0.6;
    size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        // For "widht" and "width" this is 2 * 4 / (5 + 5) = 0.8. The score has to exceed the
        // starting 0.6: two five-letter words with 3 letters in common reach exactly 0.6 and are
        // not a match.
        const double score =
            2.0 * CommonSubsequence(word, candidate) / static_cast<double>(word.size() + candidate.size());
        const size_t distance = Distance(word, candidate);
        // The edit count only decides between equal scores, and only once there is a match;
        // otherwise a candidate that merely equals the starting score would get in.
        if (score > bestScore || (!best.empty() && score == bestScore && distance < bestDistance)) {
            bestScore = score;
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// Text to append straight to a message. It is empty when nothing is near enough, so callers need
// not test for that.
std::string Suggestion(const std::string& word, const std::vector<std::string>& candidates)
{
    const std::string nearest = Nearest(word, candidates);
    return nearest.empty() ? std::string() : "; did you mean \"" + nearest + "\"?";
}

// False when nothing is left at `from`, which is how the callers refuse an empty value or a lone
// sign.
bool IsDigits(const std::string& text, size_t from, bool hex)
{
    if (from >= text.size())
        return false;
    for (size_t i = from; i < text.size(); ++i) {
        // The character functions are undefined for negative values, which the bytes of UTF-8 text
        // would be as plain char.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!(hex ? std::isxdigit(c) : std::isdigit(c)))
            return false;
    }
    return true;
}

// One leading minus is allowed, a plus or blanks are not: "-5" passes, "-", "+5" and " 5" fail.
bool IsDecimal(const std::string& text)
{
    return IsDigits(text, !text.empty() && text[0] == '-' ? 1 : 0, false);
}

// One item of the position grammar: [|][-][w][h]<digits>.
bool IsPosItem(const std::string& item)
{
    // Each mark is optional but is tried once and in this order. "|-5" passes both marks and
    // leaves "5"; in "w|5" the bar comes after its turn, so the digit test meets it and fails.
    size_t at = 0;
    for (const char mark : {'|', '-', 'w', 'h'}) {
        if (at < item.size() && item[at] == mark)
            ++at;
    }
    return IsDigits(item, at, false);
}

// Gives at least one part, and empty parts are kept: "1,,2" yields three and an empty text yields
// one empty part. CheckValue relies on this to report a missing coordinate.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::string Quote(const std::string& text)
{
    return "\"" + text + "\"";
}

bool IsSkinReference(const BkAttributeDescription& row)
{
    // Skin names are plain text rows named after what they hold.
    const std::string& name = row.name;
    // Rows of other types are left out even when the name fits. The longer-than-4 test keeps the
    // suffix comparison from starting before the beginning of a short name.
    return row.syntax.type == BkValueType::kText &&
           (name == "skin" || name == "frame" || (name.size() > 4 && name.compare(name.size() - 4, 4, "skin") == 0) ||
            name.compare(0, 5, "skin_") == 0);
}

bool ImageResourceExists(UINT id)
{
    // MAKEINTRESOURCEW keeps only 16 bits, so without this test 65537 would be looked up as
    // resource 1.
    if (id == 0 || id > 0xFFFF)
        return false;
    for (const wchar_t* type : {L"PNG", L"JPG", L"JPEG", L"GIF"}) {
        if (::FindResourceW(nullptr, MAKEINTRESOURCEW(id), type))
            return true;
    }
    return ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2)) != nullptr;  // RT_BITMAP
}

// Holds what the checks of one run share: the current file name, the images found in resource
// scripts and the attribute rows per tag. CheckElement and CheckChildren call each other to go
// down the tree, and problems go through Report.
class CChecker {
public:
    // Keeps a reference, so the list must outlive the checker.
    explicit CChecker(std::vector<CheckFinding>& findings) : m_findings(findings) {}

    // Makes a new element of one class, to try values on.
    using Factory = std::unique_ptr<BkWin::CBkWindow> (*)(BkWin::IBkControlCreator*);

    // Call this before checking or reporting on another file: Report stamps findings with the name
    // set last.
    void SetFile(const std::wstring& file) { m_file = file; }

    void Report(const TiXmlBase& at, CheckSeverity severity, const std::string& message)
    {
        Report(at.Row(), at.Column(), severity, message);
    }
    void Report(int line, int column, CheckSeverity severity, const std::string& message)
    {
        m_findings.push_back(CheckFinding{m_file, line, column, severity, message});
    }

    // A value against its row's syntax; empty when it reads as meant.
    std::string CheckValue(const BkAttributeDescription& row, const std::string& value) const
    {
        const std::string name = Quote(row.name);
        switch (row.syntax.type) {
        case BkValueType::kDecimal:
        case BkValueType::kResourceId:
        case BkValueType::kLength:
            // IsDecimal comes first, so the conversions below see nothing but digits with an
            // optional minus.
            if (!IsDecimal(value))
                return name + " wants a decimal number, not " + Quote(value);
            if (value.size() > 10 || std::strtoll(value.c_str(), nullptr, 10) > INT_MAX ||
                std::strtoll(value.c_str(), nullptr, 10) < INT_MIN)
                return name + " wants a decimal from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) +
                       ", not " + Quote(value);
            if (row.syntax.type == BkValueType::kResourceId && value[0] == '-')
                return name + " wants a resource id from 0 to 65535, not " + Quote(value);
            return std::string();
        case BkValueType::kFlag:
            if (!IsDecimal(value))
                return name + " wants 0 or 1, not " + Quote(value);
            return std::string();
        case BkValueType::kAlpha:
            // The length limit keeps the text within what atoi can convert; "-1" is four
            // characters or fewer and is caught by the sign of the result.
            if (!IsDecimal(value) || value.size() > 4 || std::atoi(value.c_str()) < 0 || std::atoi(value.c_str()) > 255)
                return name + " wants a decimal from 0 to 255, not " + Quote(value);
            return std::string();
        case BkValueType::kHexColor:
            // Exactly six digits: a short form such as "FFF" or a leading # is refused.
            if (value.size() != 6 || !IsDigits(value, 0, true))
                return name + " wants a colour of six hex digits, red first (as \"347AEB\"), not " + Quote(value);
            return std::string();
        case BkValueType::kHexNumber:
            if (!IsDigits(value, 0, true) || value.size() > 8)
                return name + " wants a hex number (as \"8024\"), not " + Quote(value);
            return std::string();
        case BkValueType::kFontCode:
            if (!IsDigits(value, 0, true) || value.size() > 4)
                return name + " wants a font code of up to four hex digits (as \"0204\"), not " + Quote(value);
            return std::string();
        case BkValueType::kChoices: {
            // The list for the message is built while searching, so it is complete exactly when no
            // choice matched. The comparison is exact, including case.
            std::string listed;
            for (size_t i = 0; i < row.syntax.choiceCount; ++i) {
                if (value == row.syntax.ChoiceText(i))
                    return std::string();
                listed += (i ? ", " : "") + Quote(row.syntax.ChoiceText(i));
            }
            return name + " wants one of " + listed + ", not " + Quote(value);
        }
        case BkValueType::kPosition: {
            // Items are judged before they are counted, so "5,x,7" is reported for the x and not
            // for having three coordinates.
            const std::vector<std::string> items = Split(value, ',');
            for (const std::string& item : items) {
                if (!IsPosItem(item))
                    return name + " wants up to four coordinates of the form [|][-][w][h]NUMBER, not " +
                           Quote(item) + " in " + Quote(value);
            }
            if (items.size() != 2 && items.size() != 4)
                return name + " wants two or four coordinates; " + std::to_string(items.size()) +
                       " count as no position";
            return std::string();
        }
        // These have no syntax that could be tested here. CheckAttributes still tries the value on
        // a real object, and CheckReferences looks up the names in it.
        case BkValueType::kText:
        case BkValueType::kUtf8Text:
        case BkValueType::kAnsiText:
        case BkValueType::kCustom:
            return std::string();
        }
        return std::string();
    }

    // Names that no loaded document or resource defines.
    void CheckReferences(const TiXmlAttribute& attribute, const BkAttributeDescription& row)
    {
        // Reached only for values that CheckValue and the trial accepted. At most one of the
        // branches applies to a row, while string references are looked for in every value that
        // gets here.
        const std::string value = attribute.ValueStr();
        if (row.name == "class" && row.syntax.type == BkValueType::kText && !value.empty() && !StyleExists(value)) {
            Report(attribute, CheckSeverity::kError, "no style class " + Quote(value) + " is defined");
        } else if (IsSkinReference(row) && !value.empty() && !BkWin::BkSkinTable::GetSkin(value)) {
            Report(attribute, CheckSeverity::kError, "no skin " + Quote(value) + " is defined");
        } else if (row.syntax.type == BkValueType::kFontCode && IsDigits(value, 0, true) && value.size() <= 4) {
            const DWORD code = std::strtoul(value.c_str(), nullptr, 16);
            // The low byte carries the bits tested: "0204" ends in 04 and passes, "0208" sets bit
            // 3 and gets the warning.
            if (code & 0xF8)
                Report(attribute, CheckSeverity::kWarning,
                       "font code " + Quote(value) + " sets bits 3-7, which no font uses");
        } else if (row.syntax.type == BkValueType::kResourceId && row.name == "src" && IsDecimal(value) &&
                   !(m_current && m_current->Attribute("file")) && !ImageExists(static_cast<UINT>(std::atoi(value.c_str())))) {
            // `src` is looked up only if the element has no `file` attribute, and this is what
            // `m_current` is kept for.
            Report(attribute, CheckSeverity::kError, "no image resource " + value + " is embedded");
        }
        CheckStringRefs(attribute, value);
    }

    // "%strN%" references to the string table.
    void CheckStringRefs(const TiXmlBase& at, const std::string& text)
    {
        // In "%str12%" the number starts 4 characters after the first percent sign, and atoi stops
        // at the closing one, giving 12.
        size_t from = 0;
        while ((from = text.find("%str", from)) != std::string::npos) {
            const size_t close = text.find('%', from + 4);
            if (close == std::string::npos)
                return;
            const int id = std::atoi(text.c_str() + from + 4);
            if (id < 1)
                return;
            if (!BkWin::BkString::Get(static_cast<UINT>(id)))
                Report(at, CheckSeverity::kError, "no string " + std::to_string(id) + " is defined");
            // Continue behind the closing percent sign, or it could be taken for the start of
            // another reference.
            from = close + 1;
        }
    }

    static bool StyleExists(const std::string& name)
    {
        // GetStyle answers the default class for unknown names; only the
        // default class has the empty name.
        return !BkWin::BkStyle::GetStyle(name).name.empty();
    }

    // Checks each attribute of `xml` against `rows`; `fresh` makes a new
    // owner to try a value on (null when the rows are all there is).
    template <class TryValue>
    void CheckAttributes(const TiXmlElement& xml, const std::vector<BkAttributeDescription>& rows,
                         const std::string& what, TryValue tryValue)
    {
        // Only for suggesting a name when an attribute is unknown.
        std::vector<std::string> names;
        for (const auto& row : rows)
            names.push_back(row.name);
        // Must be set before the loop, because CheckReferences looks at the element's other
        // attributes through it.
        m_current = &xml;
        for (const TiXmlAttribute* attribute = xml.FirstAttribute(); attribute; attribute = attribute->Next()) {
            const std::string name = attribute->Name();
            const std::string value = attribute->ValueStr();
            const BkAttributeDescription* row = nullptr;
            for (const auto& candidate : rows) {
                if (candidate.name == name) {
                    row = &candidate;
                    break;
                }
            }
            if (!row) {
                // A class may read names that are not rows of its own.
                if (tryValue(name, value) >= 0)
                    continue;
                // Reached when the trial refused the name as well. `tryValue` follows the
                // SetAttribute convention: a negative result means refused.
                Report(*attribute, CheckSeverity::kError,
                       what + " does not take the attribute " + Quote(name) + Suggestion(name, names));
                continue;
            }
            const std::string problem = CheckValue(*row, value);
            if (!problem.empty()) {
                Report(*attribute, CheckSeverity::kError, problem);
                continue;
            }
            // Choices were compared with the full list already. For the other types the trial
            // finds values that fit the general syntax but that the class itself turns down.
            if (row->syntax.type != BkValueType::kChoices && tryValue(name, value) < 0) {
                Report(*attribute, CheckSeverity::kError, Quote(value) + " is refused by " + Quote(name));
                continue;
            }
            // A warning only, so the references in the value are still checked below.
            if (row->inert)
                Report(*attribute, CheckSeverity::kWarning,
                       Quote(name) + " is read but does nothing for " + what);
            CheckReferences(*attribute, *row);
        }
    }

    // Rows of an element class, its bases' and the layout parameters'.
    const std::vector<BkAttributeDescription>& RowsOf(const std::string& tag, BkWin::CBkWindow& element)
    {
        // Rows are listed once per tag, from the first element met with it. References into a
        // std::map survive later insertions, so callers may hold the result while other tags are
        // added.
        auto found = m_rowCache.find(tag);
        if (found != m_rowCache.end())
            return found->second;
        std::vector<BkAttributeDescription> unique = ListElementRows(element);
        return m_rowCache.emplace(tag, std::move(unique)).first->second;
    }

    // The tag must be in one of the two tables, since the row is used without a test.
    // CheckChildren ensures this by calling it only after Create has made an element for the same
    // tag.
    static Factory FactoryOf(const char* tag)
    {
        const BkWin::BkTagRow* row = BkWin::BkFindTagRow(BkWin::BkTagTableId::kBuiltin, tag);
        if (!row)
            row = BkWin::BkFindTagRow(BkWin::BkTagTableId::kExtension, tag);
        return row->create;
    }

    static std::vector<std::string> AllTags()
    {
        std::vector<std::string> tags;
        for (const auto table : {BkWin::BkTagTableId::kBuiltin, BkWin::BkTagTableId::kExtension}) {
            for (const BkWin::BkTagRow& row : BkWin::BkGetTagRows(table))
                tags.push_back(row.tag);
        }
        return tags;
    }

    // Creates the element as a container with (or without) an extension
    // creator would; reports the tag when it cannot.
    std::unique_ptr<BkWin::CBkWindow> Create(const TiXmlElement& xml, BkWin::IBkControlCreator* creator,
                                             const std::string& container)
    {
        // Built-in tags are looked up first and work in any container. Extension tags need a
        // creator, and a tag in neither table is reported with the nearest known one.
        const char* tag = xml.Value();
        if (const BkWin::BkTagRow* row = BkWin::BkFindTagRow(BkWin::BkTagTableId::kBuiltin, tag))
            return row->create(row->takesCreator ? creator : nullptr);
        if (const BkWin::BkTagRow* row = BkWin::BkFindTagRow(BkWin::BkTagTableId::kExtension, tag)) {
            // No creator means that the container builds from the built-in tags alone, so the tag
            // is known but reported as misplaced.
            if (creator)
                return row->create(row->takesCreator ? creator : nullptr);
            Report(xml, CheckSeverity::kError,
                   "<" + std::string(tag) + "> cannot be created inside <" + container +
                       ">, which builds only from the built-in tags; put it in a container that takes every tag");
            return nullptr;
        }
        Report(xml, CheckSeverity::kError, "unknown tag <" + std::string(tag) + ">" + Suggestion(tag, AllTags()));
        return nullptr;
    }

    // Checks one element and then everything below it. `element` supplies the rows and decides how
    // the children are read, while `make` supplies throwaway copies of the same class for trying
    // values.
    void CheckElement(const TiXmlElement& xml, BkWin::CBkWindow& element, Factory make)
    {
        const std::string tag = xml.Value();
        const auto& rows = RowsOf(tag, element);
        CheckAttributes(xml, rows, "<" + tag + ">", [&](const std::string& name, const std::string& value) {
            if (LoadReadAttribute(name))
                return 0;
            // A new element per value, so that one attribute cannot influence the verdict on the
            // next and `element` itself stays unchanged.
            std::unique_ptr<BkWin::CBkWindow> fresh = make(nullptr);
            return fresh->SetAttribute(name, value, true);
        });
        // GetText is null unless the element's first child is text.
        if (xml.GetText())
            CheckStringRefs(xml, xml.GetText());
        CheckChildren(xml, element);
    }

    // The class of the built element, not only its tag, decides what its children may be: pages
    // for a tab control, items for a list, elements for other dialogs. Children of classes that
    // are none of these are not looked at.
    void CheckChildren(const TiXmlElement& xml, BkWin::CBkWindow& element)
    {
        const std::string tag = xml.Value();
        if (BkWin::BkXmlIsInlineMarkupTag(tag.c_str()))
            return;  // rich text markup, not elements
        // Tab controls come before the general dialog case because their children are pages, which
        // do not go through Create.
        if (dynamic_cast<BkWin::CBkTabCtrl*>(&element)) {
            auto* tabs = static_cast<BkWin::CBkTabCtrl*>(&element);
            for (const TiXmlElement* child = xml.FirstChildElement(); child; child = child->NextSiblingElement()) {
                if (child->ValueStr() != BkWin::CBkTab::kTagName) {
                    Report(*child, CheckSeverity::kWarning,
                           "<" + tag + "> reads only <" + BkWin::CBkTab::kTagName + "> children; <" +
                               child->ValueStr() + "> is ignored");
                    continue;
                }
                BkWin::CBkTab page;
                // Passes the tab control's creator on, so that the elements inside the page are
                // judged by the tags this control can build.
                page.SetCreator(tabs->GetCreator());
                CheckElement(*child, page, &BkWin::BkCreateElement<BkWin::CBkTab>);
            }
            return;
        }
        auto* dialog = dynamic_cast<BkWin::CBkDialog*>(&element);
        if (!dialog)
            return;
        // List and scroll containers are dialogs with an extra rule about which children they use;
        // the flags select it in the shared loop below.
        const bool list = dynamic_cast<BkWin::CBkListWnd*>(&element) != nullptr;
        const bool single = tag == "scrollwnd";
        std::map<int, const TiXmlElement*> ids;
        int created = 0;
        for (const TiXmlElement* child = xml.FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (list && child->ValueStr() != BkWin::CBkListItem::kTagName) {
                Report(*child, CheckSeverity::kWarning,
                       "<" + tag + "> holds only <" + BkWin::CBkListItem::kTagName + "> items; <" +
                           child->ValueStr() + "> is ignored");
                continue;
            }
            // A tag that cannot be created was reported by Create. Its subtree is skipped, as
            // there is no element to check it against.
            std::unique_ptr<BkWin::CBkWindow> made = Create(*child, dialog->GetCreator(), tag);
            if (!made)
                continue;
            // The counter goes up only for children that could be created, so an unknown tag does
            // not use up the single place. Surplus children get the warning and are still checked.
            if (single && created++ > 0)
                Report(*child, CheckSeverity::kWarning,
                       "<" + tag + "> shows only its first child; <" + child->ValueStr() + "> is ignored");
            // A missing id, a non-decimal one and 0 all count as no id and are not compared with
            // the siblings'.
            int id = 0;
            if (child->Attribute("id") && IsDecimal(child->Attribute("id")))
                id = std::atoi(child->Attribute("id"));
            if (id != 0) {
                // emplace leaves an existing entry alone, so a third use of an id is also reported
                // against the first one and its line. The map is local to this container, so the
                // same id elsewhere is no finding.
                auto [at, fresh] = ids.emplace(id, child);
                if (!fresh)
                    Report(*child, CheckSeverity::kWarning,
                           "id " + std::to_string(id) + " is also used by <" + at->second->ValueStr() +
                               "> at line " + std::to_string(at->second->Row()) +
                               " among the same siblings; lookups find only the first");
            }
            CheckElement(*child, *made, FactoryOf(child->Value()));
        }
    }

    void CheckLayout(const TiXmlElement& root)
    {
        // Checks the root's attributes, then each section as a dialog of its own. The checker
        // reads the root's rows from the host class because no element is built for <layer>.
        const auto& layerRows = BkWin::CBkDialogViewCore::DescribeLayerAttributes();
        // The host reads these itself: a known name always takes its value.
        CheckAttributes(root, layerRows, "<layer>", [&](const std::string& name, const std::string&) {
            return std::any_of(layerRows.begin(), layerRows.end(), [&](const auto& row) { return row.name == name; })
                       ? 0
                       : -1;
        });
        // Declared outside the loop so that it outlives the dialogs that are given a pointer to
        // it.
        BkWin::CBkControlCreator creator;
        for (const TiXmlElement* section = root.FirstChildElement(); section;
             section = section->NextSiblingElement()) {
            const std::string tag = section->Value();
            if (tag != "header" && tag != "body" && tag != "footer") {
                Report(*section, CheckSeverity::kWarning,
                       "<layer> reads only <header>, <body> and <footer>; <" + tag + "> is ignored" +
                           Suggestion(tag, {"header", "body", "footer"}));
                continue;
            }
            BkWin::CBkDialog dialog;
            dialog.SetCreator(&creator);
            CheckElement(*section, dialog, &BkWin::BkCreateElement<BkWin::CBkDialog>);
        }
    }

    // Each child's tag selects the skin class whose rows apply. A skin without a name is reported,
    // and its other attributes are checked all the same.
    void CheckSkins(const TiXmlElement& root)
    {
        std::vector<std::string> tags;
        for (const char* skinTag : BkWin::BkSkinTable::SkinTags())
            tags.emplace_back(skinTag);
        std::map<std::string, const TiXmlElement*> names;
        for (const TiXmlElement* xml = root.FirstChildElement(); xml; xml = xml->NextSiblingElement()) {
            const std::string tag = xml->Value();
            std::unique_ptr<BkWin::CBkSkinBase> skin = BkWin::BkSkinTable::CreateSkin(tag);
            if (!skin) {
                Report(*xml, CheckSeverity::kError, "unknown skin tag <" + tag + ">" + Suggestion(tag, tags));
                continue;
            }
            const char* name = xml->Attribute("name");
            if (!name || !*name) {
                Report(*xml, CheckSeverity::kError, "<" + tag + "> has no name; the skin is skipped");
            } else if (!names.emplace(name, xml).second) {
                // The failed emplace kept the earlier element, so this lookup gives the line of
                // the first definition.
                Report(*xml, CheckSeverity::kWarning,
                       "skin " + Quote(name) + " is already defined at line " + std::to_string(names[name]->Row()) +
                           "; the first definition wins");
            }
            std::vector<BkAttributeDescription> rows;
            {
                // While the listing exists, SetAttribute with an empty name makes the object list
                // its rows. They are copied out before the inner scope ends the listing, so that
                // the trials below run as ordinary calls.
                BkWin::BkAttributeListing listing;
                skin->SetAttribute(std::string(), std::string(), true);
                rows = listing.Rows();
            }
            // With a row of its own, `name` can be suggested for a misspelling such as "nmae".
            if (std::none_of(rows.begin(), rows.end(), [](const auto& row) { return row.name == "name"; })) {
                BkAttributeDescription nameRow;
                nameRow.name = "name";
                nameRow.syntax = BkValueType::kCustom;  // read by the skin table
                nameRow.meaning = "the name elements and styles use to pick the skin";
                rows.insert(rows.begin(), nameRow);
            }
            CheckAttributes(*xml, rows, "<" + tag + ">", [&](const std::string& attribute, const std::string& value) {
                if (attribute == "name")
                    return 0;
                // A new skin for each value, as with elements. The tag is known to work, since
                // CreateSkin made one from it above.
                return BkWin::BkSkinTable::CreateSkin(tag)->SetAttribute(attribute, value, true);
            });
        }
    }

    // Style classes share one set of rows, so these are listed once before the loop, unlike those
    // of skins.
    void CheckStyles(const TiXmlElement& root)
    {
        std::vector<BkAttributeDescription> rows;
        {
            BkWin::BkAttributeListing listing;
            BkWin::BkStyle style;
            style.SetAttribute(std::string(), "");
            rows = listing.Rows();
        }
        std::map<std::string, const TiXmlElement*> names;
        for (const TiXmlElement* xml = root.FirstChildElement(); xml; xml = xml->NextSiblingElement()) {
            if (xml->ValueStr() != "class") {
                Report(*xml, CheckSeverity::kWarning,
                       "<style> reads only <class> children; <" + xml->ValueStr() + "> is ignored" +
                           Suggestion(xml->ValueStr(), {"class"}));
                continue;
            }
            const char* name = xml->Attribute("name");
            // Only a missing name is an error. An empty one is valid, as it belongs to the default
            // class that StyleExists recognises by it.
            if (!name) {
                Report(*xml, CheckSeverity::kError, "<class> has no name; the class is skipped");
            } else if (!names.emplace(name, xml).second) {
                Report(*xml, CheckSeverity::kWarning,
                       "style class " + Quote(name) + " is already defined at line " +
                           std::to_string(names[name]->Row()) + "; this one is ignored");
            }
            // BkStyle answers with a bool, which is turned into the 0 or -1 that CheckAttributes
            // expects.
            CheckAttributes(*xml, rows, "<class>", [](const std::string& attribute, const std::string& value) {
                BkWin::BkStyle style;
                return style.SetAttribute(attribute, value.c_str()) ? 0 : -1;
            });
        }
    }

    // Looks at the tag and the id only; the text of a string is not examined.
    void CheckStrings(const TiXmlElement& root)
    {
        std::map<int, const TiXmlElement*> ids;
        for (const TiXmlElement* xml = root.FirstChildElement(); xml; xml = xml->NextSiblingElement()) {
            if (xml->ValueStr() != "s") {
                Report(*xml, CheckSeverity::kWarning,
                       "<string> reads only <s> children; <" + xml->ValueStr() + "> is ignored");
                continue;
            }
            const char* id = xml->Attribute("id");
            // The tests depend on their order: `id` may be null, and atoi should see a decimal
            // only. The lower limit of 1 is the one CheckStringRefs uses.
            if (!id || !IsDecimal(id) || std::atoi(id) < 1) {
                Report(*xml, CheckSeverity::kError,
                       "<s> wants an id of 1 or more, not " + Quote(id ? id : ""));
                continue;
            }
            // Ids are compared as numbers, so "7" and "07" count as the same string.
            auto [at, fresh] = ids.emplace(std::atoi(id), xml);
            if (!fresh)
                Report(*xml, CheckSeverity::kWarning,
                       "string " + std::string(id) + " is already defined at line " +
                           std::to_string(at->second->Row()) + "; this one is ignored");
        }
    }

    // Images of a program's own resource script beside its documents
    // ("9001 PNG \"thumb.png\""): the program embeds them, bkpreview does not.
    void AddScriptImages(const std::wstring& documentPath)
    {
        // A path without a slash means the current folder.
        const size_t slash = documentPath.find_last_of(L"\\/");
        const std::wstring folder = slash == std::wstring::npos ? L"." : documentPath.substr(0, slash);
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileW((folder + L"\\*.rc").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            std::string script;
            DWORD code = 0;
            // In a do-while loop, continue goes to the condition, so an unreadable script is
            // skipped and the search moves on to the next file.
            if (!ReadWholeFile(folder + L"\\" + found.cFileName, script, code))
                continue;
            for (const std::string& line : Split(script, '\n')) {
                char type[16] = {};
                unsigned id = 0;
                if (std::sscanf(line.c_str(), " %u %15s", &id, type) == 2 &&
                    (!std::strcmp(type, "PNG") || !std::strcmp(type, "JPG") || !std::strcmp(type, "BITMAP")))
                    m_scriptImages.insert(id);
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }

    // An id counts if it is in this program's resources or in a script next to one of the
    // documents.
    bool ImageExists(UINT id) const { return ImageResourceExists(id) || m_scriptImages.count(id) != 0; }

private:
    // Collected from the folders of all documents before the checks start; a set, since several
    // documents may share a folder.
    std::set<UINT> m_scriptImages;
    // Not owned. It points at the element whose attributes are being checked and is null until the
    // first one.
    const TiXmlElement* m_current = nullptr;
    std::vector<CheckFinding>& m_findings;
    std::wstring m_file;
    std::map<std::string, std::vector<BkAttributeDescription>> m_rowCache;
};

// A parsed file together with its source text. The text is kept because styles and strings are
// loaded from it, while skins are loaded from the parsed tree.
struct LoadedDocument {
    std::wstring path;
    std::string text;
    std::unique_ptr<TiXmlDocument> xml;
};

// Reads and parses; a finding and false when it cannot.
bool LoadDocument(const std::wstring& path, LoadedDocument& document, CChecker& checker)
{
    checker.SetFile(path);
    document.path = path;
    DWORD code = 0;
    if (!ReadWholeFile(path, document.text, code)) {
        // Line and column 0 stand for the file as a whole.
        checker.Report(0, 0, CheckSeverity::kError, "cannot read the file (error " + std::to_string(code) + ")");
        return false;
    }
    document.xml = std::make_unique<TiXmlDocument>();
    BkWin::BkXmlError error;
    if (BkWin::BkXmlParse(*document.xml, document.text.c_str(), &error))
        return true;
    // For an unclosed tag, the place where it was opened is more useful than the place where the
    // parser gave up, so the parser's own message is used only when there is no such tag.
    const UnclosedTag unclosed = FindUnclosedTag(document.text.c_str());
    if (!unclosed.tag.empty()) {
        checker.Report(unclosed.line, unclosed.column, CheckSeverity::kError,
                       "<" + unclosed.tag + "> is opened here and never closed");
    } else {
        checker.Report(error.row, error.column, CheckSeverity::kError, error.desc);
    }
    return false;
}

// Returns the path unchanged, so findings from the checks carry the same name as those from
// loading.
std::wstring FileName(const std::wstring& path)
{
    return path;
}

}  // namespace

// `findings` is added to and not cleared. The verdict looks at the whole list, so an error that
// was there before the call counts too.
int CheckDocuments(const PreviewArgs& args, std::vector<CheckFinding>& findings)
{
    CChecker checker(findings);
    // A file with the root it has to have.
    struct Named {
        std::wstring path;
        const char* root;  // the root a --skins/--styles/--strings file must have; null for the main one
    };
    std::vector<Named> files;
    for (const auto& path : args.skins)
        files.push_back({path, "skins"});
    for (const auto& path : args.styles)
        files.push_back({path, "style"});
    for (const auto& path : args.strings)
        files.push_back({path, "string"});
    // The main document comes last, so the files given by option have been loaded and checked by
    // the time its root is judged.
    files.push_back({args.layout, nullptr});

    std::vector<LoadedDocument> documents(files.size());
    bool readable = true;
    // LoadDocument stands to the left of && so that it runs for every file even after a failure;
    // one run thus reports all unreadable files.
    for (size_t i = 0; i < files.size(); ++i)
        readable = LoadDocument(files[i].path, documents[i], checker) && readable;
    if (!readable)
        return kCheckUnreadable;

    // Done for all files before the checks, so an image in one document's folder counts for the
    // others as well.
    for (const Named& file : files)
        checker.AddScriptImages(file.path);
    // The resources as the framework will have them: the embedded documents,
    // then the given ones in order.
    BkWin::BkUiBootstrap();
    // First pass: fill the resource tables. Nothing but the root tag is judged here, because
    // references can be resolved only when all tables are complete.
    for (size_t i = 0; i < files.size(); ++i) {
        const TiXmlElement* root = documents[i].xml->RootElement();
        checker.SetFile(files[i].path);
        const std::string tag = root ? root->Value() : "";
        if (files[i].root && tag != files[i].root) {
            checker.Report(root ? root->Row() : 1, root ? root->Column() : 1, CheckSeverity::kError,
                           "the root element must be <" + std::string(files[i].root) + ">");
            return kCheckUnreadable;
        }
        // Goes by the actual root, so a main document that is itself a skin, style or string file
        // is loaded too and can refer to its own names. A layout has nothing to load.
        if (tag == "skins")
            BkWin::BkSkinTable::Load(root);
        else if (tag == "style")
            BkWin::BkStyle::ReadDocument(documents[i].text);
        else if (tag == "string")
            BkWin::BkString::ReadDocument(documents[i].text);
    }

    // Second pass: the checks, in the order of the files, with the tables complete.
    for (size_t i = 0; i < files.size(); ++i) {
        const TiXmlElement* root = documents[i].xml->RootElement();
        checker.SetFile(FileName(files[i].path));
        const std::string tag = root ? root->Value() : "";
        if (tag == "layer")
            checker.CheckLayout(*root);
        else if (tag == "skins")
            checker.CheckSkins(*root);
        else if (tag == "style")
            checker.CheckStyles(*root);
        else if (tag == "string")
            checker.CheckStrings(*root);
        else {
            checker.Report(root ? root->Row() : 1, root ? root->Column() : 1, CheckSeverity::kError,
                           "the root element must be <layer>, <skins>, <style> or <string>");
            return kCheckUnreadable;
        }
    }
    // Warnings do not change the result; a run that has only warnings still gives kCheckClean.
    const bool errors = std::any_of(findings.begin(), findings.end(),
                                    [](const CheckFinding& f) { return f.severity == CheckSeverity::kError; });
    return errors ? kCheckErrors : kCheckClean;
}

// The attributes an element takes, one row per name, in the order in which the element lists them.
// RowsOf caches the result by tag.
std::vector<BkAttributeDescription> ListElementRows(BkWin::CBkWindow& element)
{
    std::vector<BkAttributeDescription> rows;
    {
        // The listing has to exist before the call with the empty name, and its rows have to be
        // taken while it still does.
        BkWin::BkAttributeListing listing;
        element.SetAttribute(std::string(), std::string(), true);
        rows = listing.Rows();
    }
    // The first row of a name wins: SetAttribute offers it to the base first.
    std::vector<BkAttributeDescription> unique;
    std::set<std::string> seen;
    for (auto& row : rows) {
        if (seen.insert(row.name).second)
            unique.push_back(row);
    }
    // Added last, so a class that lists one of these names itself keeps its own row. The lookup
    // cannot give null, because the three names are exactly those LoadReadAttribute knows.
    for (const char* name : {"show", "width", "height"}) {
        if (seen.insert(name).second)
            unique.push_back(*LoadReadAttribute(name));
    }
    return unique;
}

// Gives a line such as main.xml:12:5: error: unknown tag <buton>. The message is kept as UTF-8 and
// widened only here.
std::wstring FormatFinding(const CheckFinding& finding)
{
    return finding.file + L":" + std::to_wstring(finding.line) + L":" + std::to_wstring(finding.column) + L": " +
           (finding.severity == CheckSeverity::kError ? L"error: " : L"warning: ") +
           BkWin::BkUtf8ToWide(finding.message);
}

std::wstring FormatCheckSummary(const std::vector<CheckFinding>& findings)
{
    const auto errors = std::count_if(findings.begin(), findings.end(),
                                      [](const CheckFinding& f) { return f.severity == CheckSeverity::kError; });
    // There are two severities as far as the output goes: what is not an error is counted as a
    // warning. One error and two warnings read "1 error, 2 warnings".
    const auto warnings = static_cast<long long>(findings.size()) - errors;
    return std::to_wstring(errors) + (errors == 1 ? L" error, " : L" errors, ") + std::to_wstring(warnings) +
           (warnings == 1 ? L" warning" : L" warnings");
}

}  // namespace BkPreview
