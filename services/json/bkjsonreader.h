// The parser's cursor over a UTF-16 text, with the record of the first error.
#pragma once

#include "services/json/bkjson.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace BkJsonEx {

// The blocks that the values of one parse are carved from. It lives while
// any of its values does (and while the parse runs): each value counts, and
// the last one out frees the blocks.
class ValueArena {
public:
    // Sized for a text of `length` characters; the caller holds one count.
    static ValueArena* Create(size_t length);
    ValueArena(const ValueArena&) = delete;
    ValueArena& operator=(const ValueArena&) = delete;

    // `size` bytes aligned for any value; counts one more user.
    void* Allocate(size_t size);
    // `size` bytes that live as long as the arena, for storage owned by one
    // of its values; counts no user.
    void* AllocateStorage(size_t size);
    void Release();

    // A block of values, newest first; kept for later parses when freed.
    struct Block;

private:
    ValueArena() = default;
    ~ValueArena() = default;

    Block* m_blocks = nullptr;  // newest first
    char* m_next = nullptr;
    char* m_end = nullptr;
    size_t m_nextSize = 0;
    size_t m_users = 1;
};

class Reader {
public:
    Reader(const wchar_t* text, size_t length, ValueArena& arena)
        : m_text(text), m_length(length), m_arena(arena), m_parsed(ChildListAllocator<std::unique_ptr<Value>>(&arena))
    {
        // From the arena too: a small document then grows no heap list.
        m_parsed.reserve(32);
    }

    // A new value of type T from the parse's arena.
    template <typename T, typename... Args>
    std::unique_ptr<Value> Make(Args... args)
    {
        return std::unique_ptr<Value>(new (m_arena) T(args...));
    }

    [[nodiscard]] ValueArena& Arena() const { return m_arena; }

    [[nodiscard]] bool AtEnd() const { return m_position >= m_length; }
    [[nodiscard]] size_t Remaining() const { return m_length - m_position; }
    [[nodiscard]] size_t Position() const { return m_position; }
    // The character at the cursor plus `offset`; 0 past the end.
    [[nodiscard]] wchar_t Peek(size_t offset = 0) const
    {
        return offset < Remaining() ? m_text[m_position + offset] : L'\0';
    }
    void Advance(size_t count = 1) { m_position = count < Remaining() ? m_position + count : m_length; }
    // The text itself, for scanning runs of characters without a call per
    // character; `Seek` moves the cursor to an absolute position.
    [[nodiscard]] const wchar_t* Text() const { return m_text; }
    [[nodiscard]] size_t Length() const { return m_length; }
    void Seek(size_t position) { m_position = position < m_length ? position : m_length; }

    // Tab, line feed, carriage return and space. Inline, as Expect: they
    // run several times per value.
    void SkipWhitespace()
    {
        while (m_position < m_length && IsWhitespace(m_text[m_position]))
            ++m_position;
    }
    // Skips whitespace, then consumes `c` when it is next.
    bool Expect(wchar_t c)
    {
        SkipWhitespace();
        if (m_position >= m_length || m_text[m_position] != c)
            return false;
        ++m_position;
        return true;
    }
    // Consumes the literal `word` when the text continues with it, compared
    // in place rather than through the runtime's wcslen and wmemcmp.
    template <size_t N>
    bool Consume(const wchar_t (&word)[N])
    {
        constexpr size_t length = N - 1;
        if (Remaining() < length)
            return false;
        for (size_t i = 0; i < length; ++i) {
            if (m_text[m_position + i] != word[i])
                return false;
        }
        m_position += length;
        return true;
    }
    static bool IsWhitespace(wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\r' || c == L' '; }

    // Records an error at the cursor (or at `position`). The first error
    // wins: the innermost failure says best what is wrong.
    void SetError(int code) { SetErrorAt(code, m_position); }
    void SetErrorAt(int code, size_t position);
    [[nodiscard]] const Error& GetError() const { return m_error; }
    [[nodiscard]] bool HasError() const { return m_error.code != kErrorNone; }

    // Nesting guard for arrays and objects, so that hostile input cannot
    // exhaust the stack.
    bool Enter();
    void Leave() { --m_depth; }

    // Values parsed for the arrays and objects still open, innermost last.
    // One list for the whole parse lets each container take its children
    // once, sized, when it closes.
    ChildList& Parsed() { return m_parsed; }

private:
    const wchar_t* m_text;
    size_t m_length;
    ValueArena& m_arena;
    size_t m_position = 0;
    int m_depth = 0;
    Error m_error;
    ChildList m_parsed;
};

// Skips whitespace and creates an empty value of the type the next character
// starts (string, number, array, boolean, null or object); null when none.
std::unique_ptr<Value> DetectValue(Reader& reader);

// Looks at the number at the cursor (after whitespace) without consuming it:
// a ValueDOUBLE when a full stop follows the digits, else a ValueLongLong.
std::unique_ptr<Value> DetectNumber(Reader& reader);

// The root's number attempt: a 64-bit integer, or a double when a full stop
// follows its digits. A second full stop ends the double, as any other text
// after the root does. Null when the text starts no number.
std::unique_ptr<Value> ParseRootNumber(Reader& reader);

// True when the text at the cursor (after whitespace) is an optional "-",
// at least one digit and a full stop.
bool FractionAhead(const Reader& reader);

// Deepest nesting of arrays and objects the parser accepts.
constexpr int kMaxNesting = 512;

}  // namespace BkJsonEx
