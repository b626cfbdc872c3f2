// BkJsonEx: a small JSON library on UTF-16 text. A tree of typed values owned
// by a Document, Handles that read and build the tree (creating missing members
// on the way), a parser with line and column of the first error, and a writer
// with a compact and a pretty form. Converting to and from bytes is the
// caller's business.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace BkJsonEx {

// Type codes of the values; kTypeNone means that no value could be recognised.
enum ValueType {
    kTypeNone = 0,
    kTypeNull = 1,
    kTypeObject = 2,
    kTypeBool = 3,
    kTypeString = 4,
    kTypeLong = 5,
    kTypeLongLong = 6,
    kTypeDouble = 7,
    kTypeArray = 9,
};

// Parse error codes.
enum ErrorCode {
    kErrorNone = 0,
    kErrorObjectExpected = 1,        // "{" expected
    kErrorQuoteExpected = 3,         // a string (or key) must start with a quotation mark
    kErrorStringNotClosed = 4,       // the text ended inside a string
    kErrorBadNumber = 5,             // no digits, more than one ".", or a fraction too long
    kErrorColonExpected = 6,         // ":" after a key
    kErrorCommaOrCloseExpected = 7,  // "," or the closing bracket
    kErrorBadEscape = 8,             // unknown escape letter, or \u with 0 or non-hex digits
    kErrorValueExpected = 9,         // no value starts here (also: nested too deeply)
    kErrorArrayExpected = 10,        // "[" expected
};

// Where and why a parse failed; line and column are 1-based, -1 when unset.
struct Error {
    int code = kErrorNone;
    int line = -1;
    int column = -1;
};

class Value;
class Document;
class Reader;
class ValueArena;

// Storage for `bytes` of a container's child list: from the arena when there
// is one (freed with it, so returning it does nothing), else from the heap.
void* AllocateChildList(ValueArena* arena, size_t bytes);
void FreeChildList(ValueArena* arena, void* block) noexcept;

// The allocator of a container's child list. A parsed container's list comes
// from the arena of its parse, so destroying a parsed tree frees a few large
// blocks rather than a heap block per container.
template <typename T>
class ChildListAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    ChildListAllocator() noexcept = default;
    explicit ChildListAllocator(ValueArena* arena) noexcept : m_arena(arena) {}
    template <typename U>
    ChildListAllocator(const ChildListAllocator<U>& other) noexcept : m_arena(other.m_arena) {}

    T* allocate(size_t count) { return static_cast<T*>(AllocateChildList(m_arena, count * sizeof(T))); }
    void deallocate(T* block, size_t) noexcept { FreeChildList(m_arena, block); }

    template <typename U>
    bool operator==(const ChildListAllocator<U>& other) const noexcept { return m_arena == other.m_arena; }
    template <typename U>
    bool operator!=(const ChildListAllocator<U>& other) const noexcept { return m_arena != other.m_arena; }

    ValueArena* m_arena = nullptr;
};

using ChildList = std::vector<std::unique_ptr<Value>, ChildListAllocator<std::unique_ptr<Value>>>;

// A light, non-owning reference to a value in a tree. Reading a missing value
// yields nothing; member and element access create what is missing. A handle
// must not outlive the document it points into, and a handle to a value that
// was replaced (by another handle turning it into another type) is stale.
class Handle {
public:
    Handle() = default;
    Handle(Value* container, Value* value) : m_container(container), m_value(value) {}

    // Member of an object: creates an empty object where there is no value yet
    // (or turns a value of another type inside a container into one), and a
    // null member when the key is missing. Where neither is possible (a root of
    // another type, a detached handle) the result is an empty handle.
    Handle operator[](const std::wstring& key);
    // Element 0 of an array, created the same way (an empty array gets one
    // null element).
    Handle First();

    // Turns the value into a string with this text; false when it cannot
    // (a root of another type, a detached handle).
    bool SetString(const std::wstring& text);

    // The text of a string value, else null.
    [[nodiscard]] const wchar_t* GetString() const;
    // A 64-bit or (sign-extended) 32-bit integer, else 0.
    [[nodiscard]] int64_t GetInt64() const;
    // A boolean value, else false.
    [[nodiscard]] bool GetBool() const;
    // True when the value is an object that has the key.
    [[nodiscard]] bool HasMember(const std::wstring& key) const;

    // The value written compactly; empty when there is no value.
    [[nodiscard]] std::wstring ToString() const;
    // The value written with line breaks and `step` spaces per level.
    [[nodiscard]] std::wstring ToPrettyString(int step = 4) const;

    [[nodiscard]] Value* GetValue() const;
    // kTypeNone when there is no value.
    [[nodiscard]] int GetType() const;

protected:
    // Puts `value` where this handle's value is (replacing and destroying the
    // old one) and returns it; null when there is no place for it.
    Value* Install(std::unique_ptr<Value> value);

    Value* m_container = nullptr;
    Value* m_value = nullptr;
    // Set for handles to a document's root, which is looked up on every use
    // so that copies see a root created later.
    Document* m_document = nullptr;

    friend class Value;
    friend class Document;
};

// Base of every value. A value is also a handle to itself; it knows the
// container that owns it (none for a root) and its place there.
class Value : public Handle {
public:
    explicit Value(int type) : Handle(nullptr, this), m_type(type) {}
    virtual ~Value() = default;
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    // Values come from the heap, or from the arena of the parse that read
    // them: each is preceded by a word naming its arena (none for the heap),
    // so a parsed tree costs a few large blocks instead of a heap block per
    // value, and deleting a value, whatever its origin, stays plain delete.
    static void* operator new(size_t size);
    static void* operator new(size_t size, ValueArena& arena);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, ValueArena& arena) noexcept;

    // Reads this value's text at the reader's position; true on success.
    virtual bool Parse(Reader& reader) = 0;
    // Appends this value's text. `indent` is the current indentation and
    // `step` what each level adds, both used only when `pretty`.
    virtual bool Write(std::wstring& out, bool pretty, int indent, int step) const = 0;

    [[nodiscard]] int Type() const { return m_type; }
    [[nodiscard]] Value* Container() const { return m_container; }
    // Place in the container: the index in an array, the key in an object.
    [[nodiscard]] size_t Index() const { return m_index; }
    [[nodiscard]] const std::wstring& Key() const { return m_key; }

protected:
    // Moves the children (none for a scalar) into `into`, leaving this value
    // empty.
    virtual void TakeChildren(std::vector<std::unique_ptr<Value>>& into) { (void)into; }
    // Destroys the children one level at a time from a list of its own, so a
    // tree of any depth is destroyed without recursion.
    void DestroyChildren();

private:
    friend class ValueObject;
    friend class ValueArray;
    void Attach(Value* container, size_t index)
    {
        m_container = container;
        m_index = static_cast<uint32_t>(index);
    }

    const int m_type;
    // Beside the type in one word: a large parse is mostly values, and no
    // container can hold 2^32 of them.
    uint32_t m_index = 0;
    // A member's key lives in the member itself, so an object is one array
    // of values in key order rather than a tree of nodes.
    std::wstring m_key;
};

class ValueNull : public Value {
public:
    ValueNull() : Value(kTypeNull) {}
    bool Parse(Reader& reader) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
};

// Members ordered by key, compared code unit by code unit.
class ValueObject : public Value {
public:
    ValueObject() : Value(kTypeObject) {}
    ~ValueObject() override { DestroyChildren(); }
    bool Parse(Reader& reader) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;

    [[nodiscard]] size_t Size() const { return m_members.size(); }
    // The member of the key, or null.
    [[nodiscard]] Value* Find(const std::wstring& key) const;
    // Stores the value under the key, destroying a value already there.
    Value* Set(const std::wstring& key, std::unique_ptr<Value> value);
    // The members in key order; each knows its key.
    [[nodiscard]] const ChildList& Members() const { return m_members; }

private:
    void TakeChildren(std::vector<std::unique_ptr<Value>>& into) override;
    // The first member whose key is not less than `key`.
    [[nodiscard]] ChildList::const_iterator LowerBound(const std::wstring& key) const;
    // Takes the parsed members from the end of `parsed` (from `first` on), in
    // text order, each with its key set: sorted, the last of equal keys kept.
    // The list comes from `arena`, the one this object was parsed into.
    void AdoptParsed(ChildList& parsed, size_t first, ValueArena* arena);

    ChildList m_members;
};

class ValueBool : public Value {
public:
    explicit ValueBool(bool value = false) : Value(kTypeBool), m_value(value) {}
    bool Parse(Reader& reader) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
    [[nodiscard]] bool Get() const { return m_value; }

private:
    bool m_value;
};

// The text of a string value. Parsed text stays in its parse's arena until
// it is first read: a large parse then allocates no heap block per string,
// and what it costs does not depend on the state of the heap. The first read
// makes the std::wstring; readers on several threads may make it at once,
// as they may read any const value.
class StringText {
public:
    StringText() = default;
    explicit StringText(std::wstring text) : m_text(std::move(text)) {}
    StringText(const StringText&) = delete;
    StringText& operator=(const StringText&) = delete;

    [[nodiscard]] const std::wstring& Get() const
    {
        if (m_parsed.load(std::memory_order_acquire))
            Materialize();
        return m_text;
    }
    operator const std::wstring&() const { return Get(); }
    // The text without making the std::wstring: parsed text is read where
    // it lies in the arena, so writing a parsed tree costs no heap block per
    // string and reads the strings from a few contiguous blocks.
    [[nodiscard]] std::wstring_view View() const
    {
        if (const wchar_t* parsed = m_parsed.load(std::memory_order_acquire))
            return {parsed, m_parsedLength};
        return m_text;
    }
    StringText& operator=(const std::wstring& text)
    {
        m_text = text;
        m_parsed.store(nullptr, std::memory_order_release);
        return *this;
    }
    // `text` lives as long as the value that holds this.
    void Adopt(const wchar_t* text, size_t length)
    {
        m_text.clear();
        m_parsedLength = length;
        m_parsed.store(text, std::memory_order_release);
    }

private:
    // Makes m_text from the parsed text, once, under a lock shared by all
    // values: only first reads take it.
    void Materialize() const;

    mutable std::wstring m_text;
    mutable std::atomic<const wchar_t*> m_parsed{nullptr};
    size_t m_parsedLength = 0;
};

class ValueString : public Value {
public:
    explicit ValueString(std::wstring value = {}) : Value(kTypeString), m_value(std::move(value)) {}
    bool Parse(Reader& reader) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
    [[nodiscard]] const std::wstring& Get() const { return m_value.Get(); }
    [[nodiscard]] std::wstring_view View() const { return m_value.View(); }
    void Set(const std::wstring& value) { m_value = value; }

    // Reads a quoted string at the reader's position (also used for keys).
    static bool ParseText(Reader& reader, std::wstring& text);
    // Appends the text quoted and escaped, up to its first NUL.
    static void WriteText(std::wstring& out, const std::wstring& text);

private:
    StringText m_value;
};

class ValueLong : public Value {
public:
    explicit ValueLong(int32_t value = 0) : Value(kTypeLong), m_value(value) {}
    bool Parse(Reader& reader) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
    [[nodiscard]] int32_t Get() const { return m_value; }

private:
    int32_t m_value;
};

class ValueLongLong : public Value {
public:
    explicit ValueLongLong(int64_t value = 0) : Value(kTypeLongLong), m_value(value) {}
    bool Parse(Reader& reader) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
    [[nodiscard]] int64_t Get() const { return m_value; }

private:
    int64_t m_value;
};

class ValueDOUBLE : public Value {
public:
    explicit ValueDOUBLE(double value = 0.0) : Value(kTypeDouble), m_value(value) {}
    bool Parse(Reader& reader) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;
    [[nodiscard]] double Get() const { return m_value; }

private:
    double m_value;
};

class ValueArray : public Value {
public:
    ValueArray() : Value(kTypeArray) {}
    ~ValueArray() override { DestroyChildren(); }
    bool Parse(Reader& reader) override;
    bool Write(std::wstring& out, bool pretty, int indent, int step) const override;

    [[nodiscard]] size_t Size() const { return m_elements.size(); }
    [[nodiscard]] Value* At(size_t index) const { return index < m_elements.size() ? m_elements[index].get() : nullptr; }
    Value* Append(std::unique_ptr<Value> value);
    // Puts `value` at the index, destroying the element there.
    Value* Replace(size_t index, std::unique_ptr<Value> value);

private:
    void TakeChildren(std::vector<std::unique_ptr<Value>>& into) override;
    // Appends the parsed elements from the end of `parsed` (from `first` on);
    // the list comes from `arena`, the one this array was parsed into.
    void AdoptParsed(ChildList& parsed, size_t first, ValueArena* arena);

    ChildList m_elements;
};

// Owns a tree. Its own handle is the root handle.
class Document : public Handle {
public:
    Document() { m_document = this; }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Parses the text into a new root; on failure the root is none and the
    // error record tells the code, line and column. Text after the root value
    // is not looked at.
    bool Parse(const std::wstring& text);
    bool Parse(const wchar_t* text, size_t length);

    [[nodiscard]] const Error& GetError() const { return m_error; }
    [[nodiscard]] Value* Root() const { return m_root.get(); }
    void Clear();

private:
    friend class Handle;
    std::unique_ptr<Value> m_root;
    Error m_error;
};

}  // namespace BkJsonEx
