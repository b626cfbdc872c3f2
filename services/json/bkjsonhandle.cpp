// Handles, containers and the document: reading and building a tree.
#include "services/json/bkjson.h"

#include "services/json/bkjsonreader.h"

namespace BkJsonEx {

namespace {

// One attempt of the root parse: the value, or null when the text is none.
using RootAttempt = std::unique_ptr<Value> (*)(Reader&);

template <typename T>
std::unique_ptr<Value> ParseRootAs(Reader& reader)
{
    auto value = std::make_unique<T>();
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

void ValueObject::TakeChildren(std::vector<std::unique_ptr<Value>>& into)
{
    for (auto& member : m_members)
        into.push_back(std::move(member.second));
    m_members.clear();
}

void ValueArray::TakeChildren(std::vector<std::unique_ptr<Value>>& into)
{
    for (std::unique_ptr<Value>& element : m_elements)
        into.push_back(std::move(element));
    m_elements.clear();
}

Value* ValueObject::Find(const std::wstring& key) const
{
    auto it = m_members.find(key);
    return it == m_members.end() ? nullptr : it->second.get();
}

Value* ValueObject::Set(const std::wstring& key, std::unique_ptr<Value> value)
{
    value->Attach(this, 0, key);
    std::unique_ptr<Value>& slot = m_members[key];
    // The old value dies last: `key` may be the old value's own key.
    std::unique_ptr<Value> old = std::move(slot);
    slot = std::move(value);
    return slot.get();
}

Value* ValueArray::Append(std::unique_ptr<Value> value)
{
    value->Attach(this, m_elements.size(), std::wstring());
    m_elements.push_back(std::move(value));
    return m_elements.back().get();
}

Value* ValueArray::Replace(size_t index, std::unique_ptr<Value> value)
{
    if (index >= m_elements.size())
        return nullptr;
    value->Attach(this, index, std::wstring());
    std::unique_ptr<Value> old = std::move(m_elements[index]);
    m_elements[index] = std::move(value);
    return m_elements[index].get();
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
    Error last;
    for (RootAttempt attempt : kAttempts) {
        Reader reader(text ? text : L"", length);
        if (std::unique_ptr<Value> root = attempt(reader)) {
            m_root = std::move(root);
            return true;
        }
        last = reader.GetError();
    }
    m_error = last;
    return false;
}

}  // namespace BkJsonEx
