// The parser: the reader's cursor operations and each value type's Parse.
#include "services/json/bkjsonreader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <charconv>
#include <cwchar>
#include <string>
#include <system_error>

namespace BkJsonEx {

namespace {

bool IsWhitespace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ';
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Fractions of this many characters or more are refused. The writer's
// longest text, the smallest subnormal in fixed notation, has 327; the bound
// only keeps the work per number small.
constexpr size_t kMaxFractionLength = 400;

// Optional "-" and decimal digits, wrapping around on overflow as the
// unsigned arithmetic of the target width does.
template <typename Int>
bool ParseInteger(Reader& reader, Int& result)
{
    using Unsigned = std::make_unsigned_t<Int>;
    reader.SkipWhitespace();
    const bool negative = reader.Peek() == L'-';
    if (negative)
        reader.Advance();
    if (!IsDigit(reader.Peek())) {
        reader.SetError(kErrorBadNumber);
        return false;
    }
    Unsigned value = 0;
    while (IsDigit(reader.Peek())) {
        value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(reader.Peek() - L'0'));
        reader.Advance();
    }
    if (negative)
        value = static_cast<Unsigned>(0u - value);
    result = static_cast<Int>(value);
    return true;
}

// Optional "-", then digits and full stops, as a double. The conversion is
// the C locale's whatever the runtime's locale says: a decimal comma would
// cut "2.5" down to 2. A second full stop is malformed, unless
// `stopAtSecondFullStop` lets it end the number.
bool ReadFraction(Reader& reader, bool stopAtSecondFullStop, double& result)
{
    reader.SkipWhitespace();
    const size_t start = reader.Position();
    const bool negative = reader.Peek() == L'-';
    if (negative)
        reader.Advance();
    // Narrowed on the stack: the length limit keeps the text short.
    char digits[kMaxFractionLength];
    size_t length = 0;
    int stops = 0;
    bool anyDigit = false;
    for (wchar_t c = reader.Peek(); !reader.AtEnd() && (IsDigit(c) || c == L'.'); c = reader.Peek()) {
        if (c == L'.' && stops == 1 && stopAtSecondFullStop)
            break;
        stops += c == L'.';
        anyDigit = anyDigit || IsDigit(c);
        if (stops > 1 || length + 1 >= kMaxFractionLength) {
            reader.SetErrorAt(kErrorBadNumber, start);
            return false;
        }
        digits[length++] = static_cast<char>(c);
        reader.Advance();
    }
    double value = 0.0;
    if (!anyDigit || std::from_chars(digits, digits + length, value).ec != std::errc()) {
        reader.SetErrorAt(kErrorBadNumber, start);
        return false;
    }
    result = negative ? -value : value;
    return true;
}

// A failed element or member value: error 9 unless the value said why.
void ValueFailed(Reader& reader, size_t start)
{
    reader.SetErrorAt(kErrorValueExpected, start);
}

// A value of type T parsed at the cursor, with T's own Parse called
// directly: the element loop knows the type from the first character.
template <typename T>
std::unique_ptr<Value> MakeAndParse(Reader& reader)
{
    std::unique_ptr<Value> value = reader.Make<T>();
    if (!static_cast<T*>(value.get())->T::Parse(reader))
        return nullptr;
    return value;
}

// A number inside an array or object, scanned once: digits followed by a
// full stop make it a fraction (read again from its start), else the digits
// are the 64-bit integer, wrapping around on overflow.
std::unique_ptr<Value> ParseNestedNumber(Reader& reader)
{
    const wchar_t* const text = reader.Text();
    const size_t end = reader.Length();
    const size_t start = reader.Position();
    const bool negative = text[start] == L'-';
    const size_t digits = start + (negative ? 1 : 0);
    size_t at = digits;
    while (at < end && IsDigit(text[at]))
        ++at;
    if (at < end && text[at] == L'.') {
        double value = 0.0;
        if (!ReadFraction(reader, false, value))
            return nullptr;
        return reader.Make<ValueDOUBLE>(value);
    }
    if (at == digits) {
        reader.Seek(digits);
        reader.SetError(kErrorBadNumber);
        return nullptr;
    }
    uint64_t value = 0;
    for (size_t i = digits; i < at; ++i)
        value = value * 10u + static_cast<uint64_t>(text[i] - L'0');
    if (negative)
        value = 0u - value;
    reader.Seek(at);
    return reader.Make<ValueLongLong>(static_cast<int64_t>(value));
}

// Detects and parses one element or member value.
std::unique_ptr<Value> ParseNestedValue(Reader& reader)
{
    reader.SkipWhitespace();
    const size_t start = reader.Position();
    std::unique_ptr<Value> value;
    if (!reader.AtEnd()) {
        const wchar_t c = reader.Peek();
        if (c == L'"')
            value = MakeAndParse<ValueString>(reader);
        else if (c == L'-' || IsDigit(c))
            value = ParseNestedNumber(reader);
        else if (c == L'[')
            value = MakeAndParse<ValueArray>(reader);
        else if (c == L'f' || c == L't')
            value = MakeAndParse<ValueBool>(reader);
        else if (c == L'n')
            value = MakeAndParse<ValueNull>(reader);
        else if (c == L'{')
            value = MakeAndParse<ValueObject>(reader);
    }
    if (!value)
        ValueFailed(reader, start);
    return value;
}

// Keeps the nesting count balanced on every way out of a container's Parse.
class NestingScope {
public:
    explicit NestingScope(Reader& reader) : m_reader(reader), m_entered(reader.Enter()) {}
    ~NestingScope()
    {
        if (m_entered)
            m_reader.Leave();
    }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
    [[nodiscard]] bool Entered() const { return m_entered; }

private:
    Reader& m_reader;
    bool m_entered;
};

}  // namespace

// Each value is preceded by the arena it came from, or null for the heap,
// in eight bytes: as much as any value needs aligned, on 32 bits too.
constexpr size_t kOriginSize = 8;
static_assert(sizeof(ValueArena*) <= kOriginSize && alignof(ValueObject) <= kOriginSize &&
                  alignof(ValueArray) <= kOriginSize && alignof(ValueString) <= kOriginSize &&
                  alignof(ValueDOUBLE) <= kOriginSize && alignof(ValueLongLong) <= kOriginSize,
              "values must fit behind their origin word");

struct ValueArena::Block {
    Block* next;
    size_t capacity;  // bytes after the header
};

namespace {

// Blocks of finished parses, kept for the next ones up to a bound. Memory
// fresh from the system costs a page fault on first touch (about 1 ms per
// 7 MB under Wine, most of a large parse's time); a freed block comes back
// already mapped. The pool is never destroyed, so arenas released during
// static destruction still find it; what it holds at exit goes with the
// process.
constexpr size_t kPoolLimit = size_t{16} << 20;
std::mutex g_poolLock;
ValueArena::Block* g_pool = nullptr;
size_t g_pooled = 0;

// A pooled block of at least `capacity` bytes, or null.
ValueArena::Block* TakePooledBlock(size_t capacity)
{
    std::lock_guard<std::mutex> lock(g_poolLock);
    for (ValueArena::Block** link = &g_pool; *link; link = &(*link)->next) {
        ValueArena::Block* block = *link;
        if (block->capacity >= capacity) {
            *link = block->next;
            g_pooled -= block->capacity;
            return block;
        }
    }
    return nullptr;
}

void ReturnBlocks(ValueArena::Block* blocks)
{
    std::lock_guard<std::mutex> lock(g_poolLock);
    while (blocks) {
        ValueArena::Block* next = blocks->next;
        if (g_pooled + blocks->capacity <= kPoolLimit) {
            blocks->next = g_pool;
            g_pool = blocks;
            g_pooled += blocks->capacity;
        } else {
            std::free(blocks);
        }
        blocks = next;
    }
}

}  // namespace

ValueArena* ValueArena::Create(size_t length)
{
    // Values take about eight bytes per character of typical text; the first
    // block is sized for that, within bounds, and each later one doubles.
    const size_t first = std::min<size_t>(std::max<size_t>(length * 8, 2048), 65536);
    void* memory = std::malloc(sizeof(ValueArena));
    if (!memory)
        throw std::bad_alloc();
    auto* arena = new (memory) ValueArena();
    arena->m_nextSize = first;
    return arena;
}

void* ValueArena::Allocate(size_t size)
{
    size = (size + kOriginSize - 1) / kOriginSize * kOriginSize;
    if (static_cast<size_t>(m_end - m_next) < size) {
        const size_t header = (sizeof(Block) + kOriginSize - 1) / kOriginSize * kOriginSize;
        const size_t capacity = std::max(m_nextSize, size);
        Block* block = TakePooledBlock(capacity);
        if (!block) {
            block = static_cast<Block*>(std::malloc(header + capacity));
            if (!block)
                throw std::bad_alloc();
            block->capacity = capacity;
        }
        block->next = m_blocks;
        m_blocks = block;
        m_next = reinterpret_cast<char*>(block) + header;
        m_end = m_next + block->capacity;
        m_nextSize = std::min<size_t>(m_nextSize * 2, size_t{1} << 20);
    }
    void* result = m_next;
    m_next += size;
    ++m_users;
    return result;
}

void* ValueArena::AllocateStorage(size_t size)
{
    void* result = Allocate(size);
    // Storage belongs to a value that already counts.
    --m_users;
    return result;
}

void* AllocateChildList(ValueArena* arena, size_t bytes)
{
    if (arena)
        return arena->AllocateStorage(bytes);
    return ::operator new(bytes);
}

void FreeChildList(ValueArena* arena, void* block) noexcept
{
    if (!arena)
        ::operator delete(block);
}

void ValueArena::Release()
{
    if (--m_users != 0)
        return;
    ReturnBlocks(m_blocks);
    this->~ValueArena();
    std::free(this);
}

void* Value::operator new(size_t size)
{
    void* memory = std::malloc(kOriginSize + size);
    if (!memory)
        throw std::bad_alloc();
    *static_cast<ValueArena**>(memory) = nullptr;
    return static_cast<char*>(memory) + kOriginSize;
}

void* Value::operator new(size_t size, ValueArena& arena)
{
    void* memory = arena.Allocate(kOriginSize + size);
    *static_cast<ValueArena**>(memory) = &arena;
    return static_cast<char*>(memory) + kOriginSize;
}

void Value::operator delete(void* block) noexcept
{
    if (!block)
        return;
    void* memory = static_cast<char*>(block) - kOriginSize;
    if (ValueArena* arena = *static_cast<ValueArena**>(memory))
        arena->Release();
    else
        std::free(memory);
}

void Value::operator delete(void* block, ValueArena&) noexcept
{
    Value::operator delete(block);
}

void Reader::SetErrorAt(int code, size_t position)
{
    if (m_error.code != kErrorNone)
        return;
    if (position > m_length)
        position = m_length;
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < position; ++i) {
        if (m_text[i] == L'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    m_error.code = code;
    m_error.line = line;
    m_error.column = column;
}

bool Reader::Enter()
{
    if (m_depth >= kMaxNesting) {
        SetError(kErrorValueExpected);
        return false;
    }
    ++m_depth;
    return true;
}

std::unique_ptr<Value> DetectNumber(Reader& reader)
{
    size_t offset = 0;
    while (offset < reader.Remaining() && IsWhitespace(reader.Peek(offset)))
        ++offset;
    if (reader.Peek(offset) == L'-')
        ++offset;
    while (IsDigit(reader.Peek(offset)))
        ++offset;
    if (offset < reader.Remaining() && reader.Peek(offset) == L'.')
        return reader.Make<ValueDOUBLE>();
    return reader.Make<ValueLongLong>();
}

bool FractionAhead(const Reader& reader)
{
    size_t offset = 0;
    while (offset < reader.Remaining() && IsWhitespace(reader.Peek(offset)))
        ++offset;
    if (reader.Peek(offset) == L'-')
        ++offset;
    if (!IsDigit(reader.Peek(offset)))
        return false;
    while (IsDigit(reader.Peek(offset)))
        ++offset;
    return offset < reader.Remaining() && reader.Peek(offset) == L'.';
}

std::unique_ptr<Value> ParseRootNumber(Reader& reader)
{
    if (!FractionAhead(reader)) {
        std::unique_ptr<Value> integer = reader.Make<ValueLongLong>();
        if (!integer->Parse(reader))
            return nullptr;
        return integer;
    }
    double value = 0.0;
    if (!ReadFraction(reader, true, value))
        return nullptr;
    return reader.Make<ValueDOUBLE>(value);
}

std::unique_ptr<Value> DetectValue(Reader& reader)
{
    reader.SkipWhitespace();
    if (reader.AtEnd())
        return nullptr;
    const wchar_t c = reader.Peek();
    if (c == L'"')
        return reader.Make<ValueString>();
    if (c == L'-' || IsDigit(c))
        return DetectNumber(reader);
    if (c == L'[')
        return reader.Make<ValueArray>();
    if (c == L'f' || c == L't')
        return reader.Make<ValueBool>();
    if (c == L'n')
        return reader.Make<ValueNull>();
    if (c == L'{')
        return reader.Make<ValueObject>();
    return nullptr;
}

bool ValueNull::Parse(Reader& reader)
{
    reader.SkipWhitespace();
    return reader.Consume(L"null");
}

bool ValueBool::Parse(Reader& reader)
{
    reader.SkipWhitespace();
    if (reader.Consume(L"true")) {
        m_value = true;
        return true;
    }
    if (reader.Consume(L"false")) {
        m_value = false;
        return true;
    }
    return false;
}

bool ValueLong::Parse(Reader& reader)
{
    return ParseInteger(reader, m_value);
}

bool ValueLongLong::Parse(Reader& reader)
{
    return ParseInteger(reader, m_value);
}

bool ValueDOUBLE::Parse(Reader& reader)
{
    return ReadFraction(reader, false, m_value);
}

namespace {

// Where DecodeString puts the text: a std::wstring (keys) ...
class WideSink {
public:
    explicit WideSink(std::wstring& text) : m_text(text) { m_text.clear(); }
    void Assign(const wchar_t* text, size_t length) { m_text.assign(text, length); }
    void Reserve(size_t length) { m_text.reserve(length); }
    void Append(const wchar_t* text, size_t length) { m_text.append(text, length); }
    void Push(wchar_t c) { m_text += c; }

private:
    std::wstring& m_text;
};

// ... or the parse's arena (string values). Reserve is given an upper bound
// of the decoded length before anything is appended.
class ArenaSink {
public:
    explicit ArenaSink(ValueArena& arena) : m_arena(arena) {}
    void Assign(const wchar_t* text, size_t length)
    {
        Reserve(length);
        Append(text, length);
    }
    void Reserve(size_t length)
    {
        m_text = static_cast<wchar_t*>(m_arena.AllocateStorage((length + 1) * sizeof(wchar_t)));
        m_length = 0;
    }
    void Append(const wchar_t* text, size_t length)
    {
        std::copy(text, text + length, m_text + m_length);
        m_length += length;
    }
    void Push(wchar_t c) { m_text[m_length++] = c; }
    const wchar_t* Text() const { return m_text ? m_text : L""; }
    size_t Length() const { return m_length; }

private:
    ValueArena& m_arena;
    wchar_t* m_text = nullptr;
    size_t m_length = 0;
};

template <typename Sink>
bool DecodeString(Reader& reader, Sink& text)
{
    reader.SkipWhitespace();
    if (reader.Peek() != L'"' || reader.AtEnd()) {
        reader.SetError(kErrorQuoteExpected);
        return false;
    }
    const wchar_t* const base = reader.Text();
    const size_t end = reader.Length();
    size_t at = reader.Position() + 1;
    bool reserved = false;
    for (;;) {
        // Plain characters go in one run: appending them one by one cost an
        // allocation per growth step and a call per character.
        const size_t run = at;
        while (at < end && base[at] != L'"' && base[at] != L'\\' && base[at] != L'\0')
            ++at;
        if (at == end) {
            reader.Seek(end);
            reader.SetError(kErrorStringNotClosed);
            return false;
        }
        const wchar_t c = base[at];
        if (c == L'"' && !reserved) {
            text.Assign(base + run, at - run);
            reader.Seek(at + 1);
            return true;
        }
        if (!reserved) {
            // An escape: the raw text up to the closing quotation mark is an
            // upper bound of the decoded length, so the text grows only once.
            size_t close = at;
            while (close < end && base[close] != L'"')
                close += base[close] == L'\\' ? 2 : 1;
            text.Reserve(std::min(close, end) - run);
            reserved = true;
        }
        text.Append(base + run, at - run);
        if (c == L'"') {
            reader.Seek(at + 1);
            return true;
        }
        // No string holds code unit 0: the escape for it is refused and the
        // writer ends a string there, so a raw one would not read back.
        if (c == L'\0') {
            reader.Seek(at);
            reader.SetError(kErrorBadEscape);
            return false;
        }
        const size_t escape = at++;
        if (at == end) {
            reader.Seek(end);
            reader.SetError(kErrorStringNotClosed);
            return false;
        }
        const wchar_t letter = base[at++];
        switch (letter) {
        case L'"': text.Push(L'"'); break;
        case L'/': text.Push(L'/'); break;
        case L'\\': text.Push(L'\\'); break;
        case L'b': text.Push(L'\b'); break;
        case L'f': text.Push(L'\f'); break;
        case L'n': text.Push(L'\n'); break;
        case L'r': text.Push(L'\r'); break;
        case L't': text.Push(L'\t'); break;
        case L'u': {
            unsigned unit = 0;
            for (size_t i = 0; i < 4; ++i) {
                const int digit = at < end ? HexDigit(base[at]) : -1;
                if (digit < 0) {
                    reader.SetErrorAt(kErrorBadEscape, escape);
                    return false;
                }
                unit = unit * 16 + static_cast<unsigned>(digit);
                ++at;
            }
            // A NUL would cut the text short when it is written again.
            if (unit == 0) {
                reader.SetErrorAt(kErrorBadEscape, escape);
                return false;
            }
            text.Push(static_cast<wchar_t>(unit));
            break;
        }
        default:
            reader.SetErrorAt(kErrorBadEscape, escape);
            return false;
        }
    }
}

// What an array and an object share: the opening bracket, one more level
// of nesting, then members separated by commas up to the closing bracket.
// `readMember` puts one member on the reader's parsed list; `adopt` takes
// the members of this container from that list (not called when empty).
template <typename ReadMember, typename Adopt>
bool ParseContainer(Reader& reader, wchar_t open, wchar_t close, int notOpened, ReadMember readMember, Adopt adopt)
{
    if (!reader.Expect(open)) {
        reader.SetError(notOpened);
        return false;
    }
    NestingScope nesting(reader);
    if (!nesting.Entered())
        return false;
    if (reader.Expect(close))
        return true;
    ChildList& parsed = reader.Parsed();
    const size_t first = parsed.size();
    for (;;) {
        if (!readMember(reader, parsed))
            return false;
        reader.SkipWhitespace();
        if (reader.Expect(close))
            break;
        if (!reader.Expect(L',')) {
            reader.SetError(kErrorCommaOrCloseExpected);
            return false;
        }
    }
    adopt(parsed, first, &reader.Arena());
    return true;
}

}  // namespace

bool ValueString::ParseText(Reader& reader, std::wstring& text)
{
    WideSink sink(text);
    return DecodeString(reader, sink);
}

bool ValueString::Parse(Reader& reader)
{
    ArenaSink sink(reader.Arena());
    if (!DecodeString(reader, sink))
        return false;
    m_value.Adopt(sink.Text(), sink.Length());
    return true;
}

bool ValueArray::Parse(Reader& reader)
{
    return ParseContainer(
        reader, L'[', L']', kErrorArrayExpected,
        [](Reader& in, ChildList& parsed) {
            std::unique_ptr<Value> element = ParseNestedValue(in);
            if (!element)
                return false;
            parsed.push_back(std::move(element));
            return true;
        },
        [this](ChildList& parsed, size_t first, ValueArena* arena) { AdoptParsed(parsed, first, arena); });
}

bool ValueObject::Parse(Reader& reader)
{
    return ParseContainer(
        reader, L'{', L'}', kErrorObjectExpected,
        [](Reader& in, ChildList& parsed) {
            std::wstring key;
            if (!ValueString::ParseText(in, key))
                return false;
            if (!in.Expect(L':')) {
                in.SetError(kErrorColonExpected);
                return false;
            }
            std::unique_ptr<Value> value = ParseNestedValue(in);
            if (!value)
                return false;
            value->m_key = std::move(key);
            parsed.push_back(std::move(value));
            return true;
        },
        [this](ChildList& parsed, size_t first, ValueArena* arena) { AdoptParsed(parsed, first, arena); });
}

}  // namespace BkJsonEx
