// Attribute rows: a class that is configured from XML declares the attributes
// it takes as a short table, one row per name: where the value goes (a typed
// member with its parser, or a small setter for the odd cases), what
// SetAttribute answers (0 or 1), and what a later change invalidates. The
// class's SetAttribute stays the one entry point: it offers the name to its
// base first and looks in its own rows only when the base rejects it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace BkWin {

// What a change made after loading asks the owner for.
enum class BkInvalidate { kNone, kRepaint, kRelayout };

// The standard parsers of attribute values (syntaxes in bkvalue.h).
int BkReadDecimal(const std::string& value);
COLORREF BkReadHexColor(const std::string& value);
DWORD BkReadHexNumber(const std::string& value);
// A font code: a hex number cut to its 16 bits.
WORD BkReadFontCode(const std::string& value);
// A resource id written as a decimal.
UINT BkReadResourceId(const std::string& value);
// A decimal clamped to an alpha of 0-255.
int BkReadAlpha(const std::string& value);
// The narrow text as written (skin, style class and group names).
std::string BkReadText(const std::string& value);
// Display texts are UTF-8 in the documents.
std::wstring BkReadUtf8(const std::string& value);
// File names in skins are in the system code page.
std::wstring BkReadAnsi(const std::string& value);
// A wide text as UTF-8 (for describing defaults).
std::string BkFormatWide(const std::wstring& value);

// One text of an enumerated attribute and the value it stands for.
template <class T>
struct BkAttributeChoice {
    const char* text;
    T value;
};

// Sets `target` to the value of the choice written as `text`; false, leaving
// `target` as it was, for any other text.
template <class T, std::size_t N>
bool BkPickChoice(const std::string& text, const BkAttributeChoice<T> (&choices)[N], T& target)
{
    for (const BkAttributeChoice<T>& choice : choices) {
        if (text == choice.text) {
            target = choice.value;
            return true;
        }
    }
    return false;
}

// What kind of text a row takes: lets tools check a value and describe the
// row without a second list of attributes to keep in step.
enum class BkValueType {
    kDecimal,     // optional minus and digits
    kHexColor,    // six hex digits, red first
    kHexNumber,   // hex digits
    kFontCode,    // hex font code
    kResourceId,  // a decimal resource id
    kAlpha,       // a decimal 0-255
    kText,        // any text (names of skins, styles, groups)
    kUtf8Text,    // display text
    kAnsiText,    // a file name
    kChoices,     // one of the listed texts
    kPosition,    // the position grammar
    kLength,      // a decimal length, scaled by the DPI
    kFlag,        // a decimal, 0 off and anything else on
    kCustom,      // read by the row's own code
};

// A row's value syntax; for kChoices, a view of the choice table (each entry
// starts with its text).
struct BkValueSyntax {
    BkValueType type = BkValueType::kCustom;
    const void* choices = nullptr;
    std::size_t choiceCount = 0;
    std::size_t choiceStride = 0;

    BkValueSyntax() = default;
    BkValueSyntax(BkValueType t) : type(t) {}  // NOLINT: a type alone is a syntax
    const char* ChoiceText(std::size_t index) const
    {
        return *reinterpret_cast<const char* const*>(static_cast<const char*>(choices) + index * choiceStride);
    }
};

template <class T, std::size_t N>
BkValueSyntax BkChoicesOf(const BkAttributeChoice<T> (&choices)[N])
{
    BkValueSyntax syntax(BkValueType::kChoices);
    syntax.choices = choices;
    syntax.choiceCount = N;
    syntax.choiceStride = sizeof(BkAttributeChoice<T>);
    return syntax;
}

// Whether a row's value changes anything: some rows only store what older
// documents write, and tools warn about those.
enum class BkRowEffect { kActs, kInert };

// One row as tools see it: the class whose table holds it, its name, syntax,
// SetAttribute's answer and the value a new owner starts with (empty when the
// row sets no plain member).
struct BkAttributeDescription {
    std::string ownerClass;
    std::string name;
    BkValueSyntax syntax;
    int result = 0;
    std::string defaultValue;
    bool inert = false;
    // One line of plain English: what the attribute does.
    std::string meaning;
};

// While a listing is alive on a thread, SetAttribute applies nothing: every
// table it passes through (the class's bases and its own, in that order)
// appends its rows and answers "no such row", so one call lists them all.
class BkAttributeListing {
public:
    BkAttributeListing();
    ~BkAttributeListing();
    BkAttributeListing(const BkAttributeListing&) = delete;
    BkAttributeListing& operator=(const BkAttributeListing&) = delete;

    const std::vector<BkAttributeDescription>& Rows() const noexcept { return m_rows; }
    // The listing alive on this thread, or null.
    static BkAttributeListing* Active() noexcept;
    void Add(BkAttributeDescription row) { m_rows.push_back(std::move(row)); }

private:
    std::vector<BkAttributeDescription> m_rows;
    BkAttributeListing* m_previous;
};

// The readable name of a class from its type information.
std::string BkClassName(const std::type_info& type);
// The syntax a standard parser reads.
BkValueSyntax BkSyntaxOfParser(const void* parser);
// A stored value as the documents write it.
std::string BkFormatValue(BkValueType type, long long value);

template <class Owner>
class BkAttributeRow {
public:
    template <class T>
    using Parser = T (*)(const std::string& value);
    // A parser that needs its owner (lengths scaled by the owner's DPI).
    template <class T>
    using OwnerParser = T (*)(Owner& owner, const std::string& value);
    // The odd cases take the value themselves; false rejects it. A setter's
    // success counts as a change.
    using Setter = bool (*)(Owner& owner, const std::string& value, bool loading);

private:
    // Keeps a parameter out of template deduction: the member alone fixes T,
    // so a lambda or an overloaded name converts to the parser it must be.
    template <class T>
    struct Identity {
        using Type = T;
    };

    template <class T>
    struct Field {
        T Owner::*member;
        Parser<T> parse;
        OwnerParser<T> parseWithOwner;
    };

public:
    // A member of the owner (or of one of its bases) read by `parse`; only a
    // value that differs from the stored one counts as a change. After the
    // result come, each optional and told apart by its type, what a change
    // invalidates (BkInvalidate), whether the row acts (BkRowEffect), a setter's
    // syntax (BkValueSyntax) and the row's one line of meaning (a text).
    template <class T, class Base, class... Options>
    BkAttributeRow(const char* name, T Base::*member, typename Identity<Parser<T>>::Type parse,
                   int result, Options... options)
        : BkAttributeRow(name, Field<T>{member, parse, nullptr}, result)
    {
        (TakeOption(options), ...);
    }
    template <class T, class Base, class... Options>
    BkAttributeRow(const char* name, T Base::*member, typename Identity<OwnerParser<T>>::Type parse,
                   int result, Options... options)
        : BkAttributeRow(name, Field<T>{member, nullptr, parse}, result)
    {
        (TakeOption(options), ...);
    }
    template <class... Options>
    BkAttributeRow(const char* name, Setter set, int result, Options... options)
        : m_name(name), m_target(set), m_result(result)
    {
        (TakeOption(options), ...);
    }

    const char* Name() const noexcept { return m_name; }
    int Result() const noexcept { return m_result; }
    BkInvalidate Invalidates() const noexcept { return m_invalidate; }
    const BkValueSyntax& Syntax() const noexcept { return m_syntax; }
    const char* Meaning() const noexcept { return m_meaning; }

    // The row as tools see it; `owner` is a new, unloaded owner.
    BkAttributeDescription Describe(const Owner& owner) const
    {
        BkAttributeDescription row;
        row.ownerClass = BkClassName(typeid(Owner));
        row.name = m_name;
        row.syntax = m_syntax;
        row.result = m_result;
        row.inert = m_effect == BkRowEffect::kInert;
        row.meaning = m_meaning ? m_meaning : "";
        std::visit([&](const auto& target) { row.defaultValue = DefaultOf(target, owner); }, m_target);
        return row;
    }

    // Stores the value; false when the row rejects it. `changed` tells
    // whether the owner now differs.
    bool Apply(Owner& owner, const std::string& value, bool loading, bool& changed) const
    {
        return std::visit([&](const auto& target) { return ApplyTo(target, owner, value, loading, changed); },
                          m_target);
    }

private:
    template <class T>
    BkAttributeRow(const char* name, Field<T> field, int result)
        : m_name(name), m_target(field), m_result(result),
          m_syntax(field.parse ? BkSyntaxOfParser(reinterpret_cast<const void*>(field.parse))
                               : BkValueSyntax(BkValueType::kLength))
    {
    }

    void TakeOption(BkInvalidate invalidate) noexcept { m_invalidate = invalidate; }
    void TakeOption(BkRowEffect effect) noexcept { m_effect = effect; }
    void TakeOption(BkValueType type) noexcept { m_syntax = BkValueSyntax(type); }
    void TakeOption(const BkValueSyntax& syntax) noexcept { m_syntax = syntax; }
    void TakeOption(const char* meaning) noexcept { m_meaning = meaning; }

    template <class T>
    std::string DefaultOf(const Field<T>& field, const Owner& owner) const
    {
        const T& stored = owner.*field.member;
        if constexpr (std::is_same_v<T, std::string>)
            return stored;
        else if constexpr (std::is_same_v<T, std::wstring>)
            return BkFormatWide(stored);
        else
            return BkFormatValue(m_syntax.type, static_cast<long long>(stored));
    }
    std::string DefaultOf(Setter, const Owner&) const { return std::string(); }

    template <class T>
    static bool ApplyTo(const Field<T>& field, Owner& owner, const std::string& value, bool, bool& changed)
    {
        T parsed = field.parse ? field.parse(value) : field.parseWithOwner(owner, value);
        T& stored = owner.*field.member;
        changed = !(stored == parsed);
        if (changed)
            stored = std::move(parsed);
        return true;
    }
    static bool ApplyTo(Setter set, Owner& owner, const std::string& value, bool loading, bool& changed)
    {
        changed = set(owner, value, loading);
        return changed;
    }

    const char* m_name;
    std::variant<Field<int>, Field<UINT>, Field<DWORD>, Field<WORD>, Field<std::string>, Field<std::wstring>,
                 Setter>
        m_target;
    int m_result;
    BkInvalidate m_invalidate = BkInvalidate::kNone;
    BkValueSyntax m_syntax;
    BkRowEffect m_effect = BkRowEffect::kActs;
    const char* m_meaning = nullptr;
};

// What one attribute did: SetAttribute's answer (negative when no row has the
// name or the row rejects the value) and what the change invalidates (none
// while loading, for an unchanged value or a rejected one).
struct BkAttributeOutcome {
    int result;
    BkInvalidate invalidate;
};

template <class Owner, std::size_t N>
BkAttributeOutcome BkApplyAttributeRow(const BkAttributeRow<Owner> (&rows)[N], Owner& owner,
                                       const std::string& name, const std::string& value, bool loading)
{
    if (BkAttributeListing* listing = BkAttributeListing::Active()) {
        for (const BkAttributeRow<Owner>& row : rows)
            listing->Add(row.Describe(owner));
        return {-1, BkInvalidate::kNone};
    }
    for (const BkAttributeRow<Owner>& row : rows) {
        if (name != row.Name())
            continue;
        bool changed = false;
        if (!row.Apply(owner, value, loading, changed))
            return {-1, BkInvalidate::kNone};
        return {row.Result(), changed && !loading ? row.Invalidates() : BkInvalidate::kNone};
    }
    return {-1, BkInvalidate::kNone};
}

}  // namespace BkWin
