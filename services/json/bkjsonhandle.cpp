// Handles, containers and the document: reading and building a tree.
#include "services/json/bkjson.h"

#include "services/json/bkjsonreader.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace BkJsonEx {

void StringText::Materialize() const
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    const wchar_t* parsed = m_parsed.load(std::memory_order_relaxed);
    if (!parsed)
        return;  // another reader made it meanwhile
    m_text.assign(parsed, m_parsedLength);
    m_parsed.store(nullptr, std::memory_order_release);
}

namespace {

// One attempt of the root parse: the value, or null when the text is none.
using RootAttempt = std::unique_ptr<Value> (*)(Reader&);

// Ordinal order of UTF-16 code units, shorter first on a common prefix: the
// order of std::wstring's comparison, without its call into the runtime's
// wmemcmp for every pair of keys.
int CompareKeys(const std::wstring& a, const std::wstring& b)
{
    const size_t common = std::min(a.size(), b.size());
    const wchar_t* p = a.data();
    const wchar_t* q = b.data();
    for (size_t i = 0; i < common; ++i) {
        if (p[i] != q[i])
            return static_cast<uint16_t>(p[i]) < static_cast<uint16_t>(q[i]) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool IsContainerType(int type)
{
    return type == kTypeObject || type == kTypeArray;
}

bool IsJsonWhitespace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ';
}

template <typename T>
std::unique_ptr<Value> ParseRootAs(Reader& reader)
{
    std::unique_ptr<Value> value = reader.Make<T>();
    if (!value->Parse(reader))
        return nullptr;
    return value;
}

}  // namespace

Value* Handle::GetValue() const
{
    return m_document ? m_document->m_root.get() : m_value;
}

int Handle::GetType() const
{
    const Value* value = GetValue();
    return value ? value->Type() : kTypeNone;
}

Value* Handle::Install(std::unique_ptr<Value> value)
{
    if (m_document) {
        m_document->m_root = std::move(value);
        return m_document->m_root.get();
    }
    Value* old = m_value;
    if (!m_container || !old)
        return nullptr;
    // When this handle is the value being replaced (a value used as its own
    // handle), it is destroyed by the replacement: touch no member after it.
    const bool replacingSelf = static_cast<Handle*>(old) == this;
    Value* container = m_container;
    Value* installed = nullptr;
    if (container->Type() == kTypeObject)
        installed = static_cast<ValueObject*>(container)->Set(old->Key(), std::move(value));
    else if (container->Type() == kTypeArray)
        installed = static_cast<ValueArray*>(container)->Replace(old->Index(), std::move(value));
    if (!replacingSelf)
        m_value = installed;
    return installed;
}

Handle Handle::operator[](const std::wstring& key)
{
    Value* value = GetValue();
    if (!value || (value->Type() != kTypeObject && m_container))
        value = Install(std::make_unique<ValueObject>());
    if (!value || value->Type() != kTypeObject)
        return Handle();
    auto* object = static_cast<ValueObject*>(value);
    Value* member = object->Find(key);
    if (!member)
        member = object->Set(key, std::make_unique<ValueNull>());
    return Handle(object, member);
}

Handle Handle::First()
{
    Value* value = GetValue();
    if (!value || (value->Type() != kTypeArray && m_container))
        value = Install(std::make_unique<ValueArray>());
    if (!value || value->Type() != kTypeArray)
        return Handle();
    auto* array = static_cast<ValueArray*>(value);
    if (array->Size() == 0)
        array->Append(std::make_unique<ValueNull>());
    return Handle(array, array->At(0));
}

bool Handle::SetString(const std::wstring& text)
{
    Value* value = GetValue();
    if (value && value->Type() == kTypeString) {
        static_cast<ValueString*>(value)->Set(text);
        return true;
    }
    if (value && !m_container)
        return false;
    return Install(std::make_unique<ValueString>(text)) != nullptr;
}

const wchar_t* Handle::GetString() const
{
    const Value* value = GetValue();
    if (!value || value->Type() != kTypeString)
        return nullptr;
    return static_cast<const ValueString*>(value)->Get().c_str();
}

int64_t Handle::GetInt64() const
{
    const Value* value = GetValue();
    if (!value)
        return 0;
    if (value->Type() == kTypeLongLong)
        return static_cast<const ValueLongLong*>(value)->Get();
    if (value->Type() == kTypeLong)
        return static_cast<const ValueLong*>(value)->Get();
    return 0;
}

bool Handle::GetBool() const
{
    const Value* value = GetValue();
    return value && value->Type() == kTypeBool && static_cast<const ValueBool*>(value)->Get();
}

bool Handle::HasMember(const std::wstring& key) const
{
    const Value* value = GetValue();
    return value && value->Type() == kTypeObject && static_cast<const ValueObject*>(value)->Find(key);
}

std::wstring Handle::ToString() const
{
    std::wstring out;
    if (const Value* value = GetValue())
        value->Write(out, false, 0, 4);
    return out;
}

std::wstring Handle::ToPrettyString(int step) const
{
    std::wstring out;
    if (const Value* value = GetValue())
        value->Write(out, true, 0, step);
    return out;
}

void Value::DestroyChildren()
{
    std::vector<std::unique_ptr<Value>> pending;
    TakeChildren(pending);
    while (!pending.empty()) {
        std::unique_ptr<Value> value = std::move(pending.back());
        pending.pop_back();
        value->TakeChildren(pending);
    }
}

// Only containers go on the work list: a scalar has no children, so it is
// destroyed right away instead of being moved there and taken out again.
void ValueObject::TakeChildren(std::vector<std::unique_ptr<Value>>& into)
{
    for (std::unique_ptr<Value>& member : m_members) {
        if (IsContainerType(member->Type()))
            into.push_back(std::move(member));
        else
            member.reset();
    }
    m_members.clear();
}

void ValueArray::TakeChildren(std::vector<std::unique_ptr<Value>>& into)
{
    for (std::unique_ptr<Value>& element : m_elements) {
        if (IsContainerType(element->Type()))
            into.push_back(std::move(element));
        else
            element.reset();
    }
    m_elements.clear();
}

ChildList::const_iterator ValueObject::LowerBound(const std::wstring& key) const
{
    return std::lower_bound(m_members.begin(), m_members.end(), key,
                            [](const std::unique_ptr<Value>& member, const std::wstring& k) {
                                return CompareKeys(member->m_key, k) < 0;
                            });
}

Value* ValueObject::Find(const std::wstring& key) const
{
    auto it = LowerBound(key);
    return it != m_members.end() && CompareKeys((*it)->m_key, key) == 0 ? it->get() : nullptr;
}

Value* ValueObject::Set(const std::wstring& key, std::unique_ptr<Value> value)
{
    // Copied before the old value dies: `key` may be the old value's own key.
    value->m_key = key;
    value->Attach(this, 0);
    const auto found = LowerBound(key);
    const auto at = m_members.begin() + (found - m_members.cbegin());
    if (at != m_members.end() && CompareKeys((*at)->m_key, value->m_key) == 0) {
        std::unique_ptr<Value> old = std::move(*at);
        *at = std::move(value);
        return at->get();
    }
    return m_members.insert(at, std::move(value))->get();
}

void ValueObject::AdoptParsed(ChildList& parsed, size_t first, ValueArena* arena)
{
    const auto begin = parsed.begin() + static_cast<std::ptrdiff_t>(first);
    if (!m_members.empty()) {
        for (auto it = begin; it != parsed.end(); ++it) {
            std::unique_ptr<Value> member = std::move(*it);
            const std::wstring key = std::move(member->m_key);
            Set(key, std::move(member));
        }
        parsed.erase(begin, parsed.end());
        return;
    }
    m_members = ChildList(ChildListAllocator<std::unique_ptr<Value>>(arena));
    m_members.reserve(parsed.size() - first);
    for (auto it = begin; it != parsed.end(); ++it) {
        (*it)->Attach(this, static_cast<size_t>(it - begin));
        m_members.push_back(std::move(*it));
    }
    parsed.erase(begin, parsed.end());
    bool strictlyOrdered = true;
    for (size_t i = 1; i < m_members.size() && strictlyOrdered; ++i)
        strictlyOrdered = CompareKeys(m_members[i - 1]->m_key, m_members[i]->m_key) < 0;
    if (!strictlyOrdered) {
        // Text order (kept in the index until here) breaks ties, so the last
        // of equal keys is the one that stays, as if each replaced the one
        // before.
        std::sort(m_members.begin(), m_members.end(), [](const std::unique_ptr<Value>& a, const std::unique_ptr<Value>& b) {
            const int order = CompareKeys(a->m_key, b->m_key);
            return order < 0 || (order == 0 && a->m_index < b->m_index);
        });
        size_t kept = 0;
        for (size_t i = 0; i < m_members.size(); ++i) {
            if (i + 1 < m_members.size() && CompareKeys(m_members[i + 1]->m_key, m_members[i]->m_key) == 0) {
                m_members[i].reset();
                continue;
            }
            if (kept != i)
                m_members[kept] = std::move(m_members[i]);
            ++kept;
        }
        m_members.resize(kept);
    }
    for (std::unique_ptr<Value>& member : m_members)
        member->m_index = 0;
}

Value* ValueArray::Append(std::unique_ptr<Value> value)
{
    value->Attach(this, m_elements.size());
    m_elements.push_back(std::move(value));
    return m_elements.back().get();
}

Value* ValueArray::Replace(size_t index, std::unique_ptr<Value> value)
{
    if (index >= m_elements.size())
        return nullptr;
    value->Attach(this, index);
    std::unique_ptr<Value> old = std::move(m_elements[index]);
    m_elements[index] = std::move(value);
    return m_elements[index].get();
}

void ValueArray::AdoptParsed(ChildList& parsed, size_t first, ValueArena* arena)
{
    const auto begin = parsed.begin() + static_cast<std::ptrdiff_t>(first);
    if (m_elements.empty())
        m_elements = ChildList(ChildListAllocator<std::unique_ptr<Value>>(arena));
    // Sized once: the parse knows how many elements there are.
    m_elements.reserve(m_elements.size() + (parsed.size() - first));
    for (auto it = begin; it != parsed.end(); ++it) {
        (*it)->Attach(this, m_elements.size());
        m_elements.push_back(std::move(*it));
    }
    parsed.erase(begin, parsed.end());
}

void Document::Clear()
{
    m_root.reset();
    m_error = Error();
}

bool Document::Parse(const std::wstring& text)
{
    return Parse(text.data(), text.size());
}

bool Document::Parse(const wchar_t* text, size_t length)
{
    Clear();
    if (!text)
        length = 0;
    // The root is tried as each type in turn, each time from the start of the
    // text; the first that parses wins and the object's error is kept when
    // none does. Digits followed by a full stop make the number a fraction,
    // as inside arrays and objects.
    static const RootAttempt kAttempts[] = {
        &ParseRootAs<ValueBool>,
        &ParseRootNumber,
        // A fraction the number attempt refused is not cut down to its integer.
        [](Reader& reader) -> std::unique_ptr<Value> {
            return FractionAhead(reader) ? nullptr : ParseRootAs<ValueLong>(reader);
        },
        &ParseRootAs<ValueString>,
        &ParseRootAs<ValueArray>,
        &ParseRootAs<ValueObject>,
    };
    constexpr size_t kObjectAttempt = 5;
    // Each attempt can only succeed on text that starts (after whitespace)
    // with its own characters, so only those attempts are made, then the
    // object's, whose error is the one kept: a value and a failure less for
    // every attempt that could not have succeeded.
    const wchar_t* source = text ? text : L"";
    size_t start = 0;
    while (start < length && IsJsonWhitespace(source[start]))
        ++start;
    const wchar_t c = start < length ? source[start] : L'\0';
    // Attempts [first, last) that the character allows, then the object's.
    size_t firstAttempt = kObjectAttempt;
    size_t lastAttempt = kObjectAttempt;
    if (c == L't' || c == L'f') {
        firstAttempt = 0;
        lastAttempt = 1;
    } else if (c == L'-' || (c >= L'0' && c <= L'9')) {
        firstAttempt = 1;
        lastAttempt = 3;
    } else if (c == L'"') {
        firstAttempt = 3;
        lastAttempt = 4;
    } else if (c == L'[') {
        firstAttempt = 4;
        lastAttempt = 5;
    }
    // The parse's own count keeps the arena while attempts fail.
    ValueArena* arena = ValueArena::Create(length);
    bool parsed = false;
    for (size_t i = firstAttempt;; i = i + 1 == lastAttempt ? kObjectAttempt : i + 1) {
        Reader reader(source, length, *arena);
        if (std::unique_ptr<Value> root = kAttempts[i](reader)) {
            m_root = std::move(root);
            parsed = true;
            break;
        }
        if (i == kObjectAttempt) {
            m_error = reader.GetError();
            break;
        }
    }
    arena->Release();
    return parsed;
}

}  // namespace BkJsonEx
