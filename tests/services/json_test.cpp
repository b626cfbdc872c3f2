// BkJsonEx: parsing (types, errors with line and column, hostile input),
// writing (escapes, number formats, key order, pretty form) and building trees
// through handles.
#include "services/json/bkjson.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace BkJsonEx;

// Feeds Document with text, or builds its tree through handles, and compares the values found or
// the exact text written. Exact comparison works because members are written in key order and
// numbers in a fixed form. A failed Parse leaves no root but an error with code, line and column,
// both counted from 1. Tables of cases cover root numbers and errors, and a seeded generator
// covers malformed text. Handles create what they are asked for, so this helper looks a key up
// through Find instead and gives null for a missing key or a root that is no object.
const Value* Member(const Document& doc, const wchar_t* key)
{
    const Value* root = doc.Root();
    if (!root || root->Type() != kTypeObject)
        return nullptr;
    return static_cast<const ValueObject*>(root)->Find(key);
}

// --- Parsing -----------------------------------------------------------------

TEST(JsonParse, WhitespaceThenEmptyBracesIsAnEmptyObject)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"  {}"));
    ASSERT_EQ(doc.GetType(), kTypeObject);
    EXPECT_EQ(static_cast<ValueObject*>(doc.Root())->Size(), 0u);
    EXPECT_EQ(doc.GetError().code, kErrorNone);
}

TEST(JsonParse, ArrayElementsGetTheirTypes)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"[1, 2.5, \"x\", true, null, -7, {\"k\":[]}]"));
    ASSERT_EQ(doc.GetType(), kTypeArray);
    const auto* array = static_cast<const ValueArray*>(doc.Root());
    ASSERT_EQ(array->Size(), 7u);
    // A parsed whole number becomes a 64-bit value, however small; the 32-bit ValueLong appears in
    // these tests only where code builds it.
    EXPECT_EQ(array->At(0)->Type(), kTypeLongLong);
    EXPECT_EQ(array->At(0)->GetInt64(), 1);
    ASSERT_EQ(array->At(1)->Type(), kTypeDouble);
    EXPECT_DOUBLE_EQ(static_cast<const ValueDOUBLE*>(array->At(1))->Get(), 2.5);
    ASSERT_EQ(array->At(2)->Type(), kTypeString);
    EXPECT_STREQ(array->At(2)->GetString(), L"x");
    EXPECT_EQ(array->At(3)->Type(), kTypeBool);
    EXPECT_TRUE(array->At(3)->GetBool());
    EXPECT_EQ(array->At(4)->Type(), kTypeNull);
    EXPECT_EQ(array->At(5)->GetInt64(), -7);
    EXPECT_EQ(array->At(6)->Type(), kTypeObject);
    // Every value knows its container and its place there.
    EXPECT_EQ(array->At(2)->Container(), array);
    EXPECT_EQ(array->At(2)->Index(), 2u);
}

// Inside a container the same kind of run-on is an error, as the TwoFullStops case below shows.
TEST(JsonParse, RootNumberIgnoresTrailingText)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"12abc"));
    EXPECT_EQ(doc.GetType(), kTypeLongLong);
    EXPECT_EQ(doc.GetInt64(), 12);
}

// The case table keeps only a pointer into this string, so it has to live as long as the tests and
// be defined ahead of the table. Its 2 + 398 characters are one more than the longest fraction
// accepted.
const std::wstring kTooLongRootFraction = L"1." + std::wstring(398, L'5');  // 400 characters

// One text and what its root must become; value is not looked at when the parse has to fail.
struct RootNumberCase {
    const char* name;
    const wchar_t* text;
    int type;  // kTypeNone: the parse fails
    double value;
};

void PrintTo(const RootNumberCase& c, std::ostream* out)
{
    *out << c.name;
}

class JsonRootNumber : public testing::TestWithParam<RootNumberCase> {};

// A root number is a 64-bit integer, or a double when a full stop follows its
// digits; what follows the number is not read, and text that is no number
// falls through to the other types and fails as an object.
TEST_P(JsonRootNumber, ReadsTheLeadingNumber)
{
    const RootNumberCase c = GetParam();
    Document doc;
    // The reported error is that of the last attempt, reading an object, and not a number error.
    if (c.type == kTypeNone) {
        EXPECT_FALSE(doc.Parse(c.text));
        EXPECT_EQ(doc.GetError().code, kErrorObjectExpected);
        return;
    }
    ASSERT_TRUE(doc.Parse(c.text));
    ASSERT_EQ(doc.GetType(), c.type);
    if (c.type == kTypeDouble)
        EXPECT_DOUBLE_EQ(static_cast<const ValueDOUBLE*>(doc.Root())->Get(), c.value);
    else
        EXPECT_EQ(doc.GetInt64(), static_cast<int64_t>(c.value));
}

// "1.2.3" stops at the second full stop and gives 1.2, and "7.x" is a double although no decimals
// follow. A digit must come before the full stop, so "-.5" and ".5" are no numbers at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRootNumber,
    testing::Values(
        // Read as an integer, "2.5" would quietly become 2.
        RootNumberCase{"Fraction", L" -2.5", kTypeDouble, -2.5},
        RootNumberCase{"SecondFullStopEndsTheFraction", L"1.2.3", kTypeDouble, 1.2},
        RootNumberCase{"FullStopWithoutDecimals", L"7.x", kTypeDouble, 7.0},
        RootNumberCase{"IntegerThenText", L"12abc", kTypeLongLong, 12},
        RootNumberCase{"NoDigitBeforeTheFullStop", L"-.5", kTypeNone, 0},
        RootNumberCase{"FullStopFirst", L".5", kTypeNone, 0},
        // Too long for a fraction, and not to be cut down to its integer.
        RootNumberCase{"FractionTooLong", kTooLongRootFraction.c_str(), kTypeNone, 0}),
    [](const testing::TestParamInfo<RootNumberCase>& info) { return std::string(info.param.name); });

TEST(JsonParse, RootsOfOtherTypes)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"false"));
    EXPECT_EQ(doc.GetType(), kTypeBool);
    ASSERT_TRUE(doc.Parse(L"\"text\""));
    EXPECT_STREQ(doc.GetString(), L"text");
    // The smallest 64-bit integer: its digits without the sign are one more than INT64_MAX, so
    // they do not fit a signed value before the minus is applied.
    ASSERT_TRUE(doc.Parse(L"-9223372036854775808"));
    EXPECT_EQ(doc.GetInt64(), INT64_MIN);
    // Integers wrap around instead of failing.
    ASSERT_TRUE(doc.Parse(L"18446744073709551617"));
    // The text is 2 to the power of 64, plus 1, so 1 is left after the wrap.
    EXPECT_EQ(doc.GetInt64(), 1);
}

TEST(JsonParse, StringEscapes)
{
    Document doc;
    // Hex digits count in either case, and the half surrogate pair at the end is kept as a single
    // code unit instead of being refused.
    ASSERT_TRUE(doc.Parse(L"{\"s\":\"\\u00e9\\u00C9\\\"\\/\\\\\\b\\f\\n\\r\\t\\ud83d\"}"));
    EXPECT_STREQ(doc[L"s"].GetString(), L"\u00e9\u00c9\"/\\\b\f\n\r\t\xd83d");
}

// The writer ends a string at code unit 0, so a text holding one in a string
// or a key could not be read back: it is refused like the escape for it.
TEST(JsonParse, ARawNulInAStringIsRefused)
{
    // Built with an explicit length, since a literal passed as a C string would end at the zero
    // and the test texts would lose it.
    const std::wstring nul(1, L'\0');
    // The keys in the second text differ only behind the zero; written up to it, both would be
    // named "a" and one member would be lost on reading back.
    for (const std::wstring& text : {L"{\"s\":\"a" + nul + L"b\"}", L"{\"a" + nul + L"x\":1,\"a" + nul + L"y\":2}",
                                     L"{\"k\":[\"" + nul + L"\"]}"}) {
        Document doc;
        EXPECT_FALSE(doc.Parse(text));
        EXPECT_EQ(doc.GetError().code, kErrorBadEscape);
    }
}

TEST(JsonParse, DuplicateKeyKeepsTheLastValue)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"{\"a\":1,\"a\":\"two\"}"));
    // The later member replaces the earlier one together with its type, here a string in place of
    // a number.
    EXPECT_STREQ(doc[L"a"].GetString(), L"two");
}

TEST(JsonParse, FractionLengthLimit)
{
    // The limit counts the whole number with its full stop: 2 + 397 characters pass, and one more
    // zero makes 400 and fails.
    const std::wstring ok = L"{\"d\":1." + std::wstring(397, L'0') + L"}";  // 399 characters
    const std::wstring tooLong = L"{\"d\":1." + std::wstring(398, L'0') + L"}";
    Document doc;
    EXPECT_TRUE(doc.Parse(ok));
    EXPECT_EQ(Member(doc, L"d")->Type(), kTypeDouble);
    EXPECT_FALSE(doc.Parse(tooLong));
    EXPECT_EQ(doc.GetError().code, kErrorBadNumber);
}

// One malformed text with the exact position its error must name.
struct ErrorCase {
    const char* name;
    const wchar_t* text;
    int code;
    int line;
    int column;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class JsonParseError : public testing::TestWithParam<ErrorCase> {};

TEST_P(JsonParseError, FailsWithCodeLineAndColumn)
{
    const ErrorCase c = GetParam();
    Document doc;
    EXPECT_FALSE(doc.Parse(c.text));
    // No half-built tree is left behind after a failure.
    EXPECT_EQ(doc.Root(), nullptr);
    EXPECT_EQ(doc.GetError().code, c.code);
    EXPECT_EQ(doc.GetError().line, c.line);
    EXPECT_EQ(doc.GetError().column, c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonParseError,
    testing::Values(
        ErrorCase{"TrailingComma", L"{\"a\":1,}", kErrorQuoteExpected, 1, 8},
        ErrorCase{"ThirdLineFifthCharacter", L"{\n  \"a\": 1,\n\"bc\"x 2}", kErrorColonExpected, 3, 5},
        ErrorCase{"EscapedNul", L"{\"s\":\"\\u0000\"}", kErrorBadEscape, 1, 7},
        ErrorCase{"NonHexEscape", L"{\"s\":\"\\u12G4\"}", kErrorBadEscape, 1, 7},
        ErrorCase{"UnknownEscape", L"{\"s\":\"\\q\"}", kErrorBadEscape, 1, 7},
        ErrorCase{"ShortEscape", L"{\"s\":\"\\u00", kErrorBadEscape, 1, 7},
        ErrorCase{"UnclosedString", L"{\"s\":\"abc", kErrorStringNotClosed, 1, 10},
        ErrorCase{"BackslashAtEnd", L"{\"s\":\"abc\\", kErrorStringNotClosed, 1, 11},
        ErrorCase{"LoneMinus", L"{\"n\":-}", kErrorBadNumber, 1, 7},
        ErrorCase{"MinusAtEnd", L"{\"n\":-", kErrorBadNumber, 1, 7},
        ErrorCase{"TwoFullStops", L"{\"n\":1.2.3}", kErrorBadNumber, 1, 6},
        ErrorCase{"MissingColon", L"{\"a\" 1}", kErrorColonExpected, 1, 6},
        ErrorCase{"MissingComma", L"{\"a\":[1 2]}", kErrorCommaOrCloseExpected, 1, 9},
        ErrorCase{"UnclosedObject", L"{\"a\":1", kErrorCommaOrCloseExpected, 1, 7},
        ErrorCase{"TrailingCommaInArray", L"{\"a\":[1,]}", kErrorValueExpected, 1, 9},
        ErrorCase{"NoValue", L"{\"a\":x}", kErrorValueExpected, 1, 6},
        ErrorCase{"MisspelledNull", L"{\"a\":nul}", kErrorValueExpected, 1, 6},
        ErrorCase{"MissingValue", L"{\"a\":}", kErrorValueExpected, 1, 6},
        ErrorCase{"KeyNotQuoted", L"{1:2}", kErrorQuoteExpected, 1, 2},
        // A root that is no object reports the object attempt's error.
        ErrorCase{"ArrayRoot", L"\r\n  [1 2]", kErrorObjectExpected, 2, 3},
        ErrorCase{"EmptyText", L"", kErrorObjectExpected, 1, 1},
        ErrorCase{"NullRoot", L"null", kErrorObjectExpected, 1, 1}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(JsonParse, DeepNestingIsRefusedNotFatal)
{
    // Without a depth limit a recursive parser would exhaust the stack on this many open brackets.
    std::wstring deep = L"{\"a\":" + std::wstring(100000, L'[');
    Document doc;
    EXPECT_FALSE(doc.Parse(deep));
    EXPECT_EQ(doc.GetError().code, kErrorValueExpected);

    // The limit must leave room for 200 arrays inside an object, and the writer has to manage the
    // same depth.
    std::wstring nested = std::wstring(200, L'[') + std::wstring(200, L']');
    EXPECT_TRUE(doc.Parse(L"{\"a\":" + nested + L"}"));
    EXPECT_EQ(doc.ToString(), L"{\"a\":" + nested + L"}");
}

// Mutations of a valid document and random texts of JSON characters: every
// parse returns, failures carry a known code and a position, and successes
// write text that parses again to the same text.
TEST(JsonParse, MalformedInputNeverCrashes)
{
    const std::wstring valid =
        L"{\"eid1\":\"200\",\"list\":[1,-2.5,true,false,null,{\"k\":\"\\u00e9\\n\"}],\"o\":{\"x\":[[]],\"y\":{}}}";
    const std::wstring alphabet = L"{}[]\":,.-0123456789truefalsn \\u\t\r\nxE\u4e2d";
    // The fixed seed gives the same sequence of raw numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(20261222);
    // Picks from 0 to n - 1. n must not be 0, as n - 1 would wrap to the largest size; the loop
    // over the edits checks for an empty text for this reason.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };

    int failures = 0;
    for (int i = 0; i < 4000; ++i) {
        std::wstring text;
        // Every fourth text, 1000 of the 4000, is made up of random characters, 0 to 39 of them;
        // the others are the valid text with one to four edits.
        if (i % 4 == 3) {
            const size_t length = pick(40);
            for (size_t j = 0; j < length; ++j)
                text += alphabet[pick(alphabet.size())];
        } else {
            text = valid;
            const size_t edits = 1 + pick(4);
            for (size_t e = 0; e < edits && !text.empty(); ++e) {
                // Drawn anew for each edit, because the one before may have shortened the text.
                const size_t at = pick(text.size());
                switch (pick(4)) {
                // May ask for more characters than are left; erase then stops at the end.
                case 0: text.erase(at, 1 + pick(3)); break;
                case 1: text.insert(at, 1, alphabet[pick(alphabet.size())]); break;
                case 2: text[at] = alphabet[pick(alphabet.size())]; break;
                // Cuts the text off at this place; at 0 nothing is left and the edits end.
                default: text.resize(at); break;
                }
            }
        }
        Document doc;
        if (doc.Parse(text)) {
            const std::wstring written = doc.ToString();
            Document again;
            ASSERT_TRUE(again.Parse(written)) << "written: " << testing::PrintToString(written);
            // Comparing the two written texts is enough to compare the trees, as equal trees are
            // written alike.
            EXPECT_EQ(again.ToString(), written);
            continue;
        }
        ++failures;
        const Error& error = doc.GetError();
        ASSERT_TRUE(error.code == 1 || (error.code >= 3 && error.code <= 10)) << error.code;
        ASSERT_GE(error.line, 1);
        ASSERT_GE(error.column, 1);
        ASSERT_EQ(doc.Root(), nullptr);
    }
    // The generator must really produce malformed text.
    EXPECT_GT(failures, 2000);
}

// --- Writing -----------------------------------------------------------------

TEST(JsonWrite, StringEscapes)
{
    Document doc;
    // Takes both sides of each boundary: control characters and the range from U+007F to U+00FF
    // are written as escapes with lower-case digits, while U+0100 and above go out unchanged.
    doc[L"s"].SetString(L"\b\t\n\f\r\"/\\\x01\x1f\x7f\u00e9\u00ff\u0100\u4e2d\u6587 ok");
    EXPECT_EQ(doc.ToString(),
              L"{\"s\":\"\\b\\t\\n\\f\\r\\\"\\/\\\\\\u0001\\u001f\\u007f\\u00e9\\u00ff\u0100\u4e2d\u6587 ok\"}");
}

// Texts longer than the writer's buffer, with escapes around where it fills,
// read back from a parse and set through a handle alike.
TEST(JsonWrite, LongStringsKeepEveryCharacter)
{
    for (const size_t length : {4094u, 4096u, 4097u, 9000u}) {
        for (const size_t at : {0u, 4091u, 4093u, 4094u, 4095u, 8191u}) {
            if (at + 1 >= length)
                continue;
            std::wstring text(length, L'a');
            text[at] = L'\n';
            text[at + 1] = L'\x85';
            std::wstring written = text;
            written.replace(at, 2, L"\\n\\u0085");
            const std::wstring expected = L"{\"s\":\"" + written + L"\"}";
            Document set;
            set[L"s"].SetString(text);
            EXPECT_EQ(set.ToString(), expected) << length << " " << at;
            Document parsed;
            ASSERT_TRUE(parsed.Parse(expected));
            EXPECT_EQ(parsed.ToString(), expected) << length << " " << at;
            EXPECT_EQ(parsed[L"s"].GetString(), text);
        }
    }
}

TEST(JsonWrite, StringEndsAtItsFirstNul)
{
    Document doc;
    // The length of 5 is given so that the string really holds the zero and the text behind it;
    // only "ab" is written.
    doc[L"s"].SetString(std::wstring(L"ab\0cd", 5));
    EXPECT_EQ(doc.ToString(), L"{\"s\":\"ab\"}");
}

TEST(JsonWrite, MembersComeInKeyOrder)
{
    Document doc;
    // On an empty document this makes the root an array with one null element, which turns into an
    // object at the first key set below.
    Handle object = doc.First();
    object[L"userid"].SetString(L"u");
    object[L"iid"].SetString(L"200");
    object[L"eid1"].SetString(L"200");
    EXPECT_EQ(doc.ToString(), L"[{\"eid1\":\"200\",\"iid\":\"200\",\"userid\":\"u\"}]");
}

TEST(JsonWrite, KeysAreOrderedByCodeUnit)
{
    Document doc;
    // By code unit "B" (0x42) comes before "_" (0x5F) and "a" (0x61), and a key comes before a
    // longer one that starts with it. Neither case nor language plays a part.
    for (const wchar_t* key : {L"\u4e2d", L"b", L"B", L"a", L"_", L"aa"})
        doc[key].SetString(L"");
    EXPECT_EQ(doc.ToString(), L"{\"B\":\"\",\"_\":\"\",\"a\":\"\",\"aa\":\"\",\"b\":\"\",\"\u4e2d\":\"\"}");
}

TEST(JsonWrite, NumberAndLiteralFormats)
{
    auto object = std::make_unique<ValueObject>();
    object->Set(L"a", std::make_unique<ValueDOUBLE>(2.5));
    // Written as a subtraction because 2147483648 does not fit a 32-bit long, so negating that
    // literal would not give a long.
    object->Set(L"b", std::make_unique<ValueLong>(-2147483647 - 1));
    object->Set(L"c", std::make_unique<ValueLongLong>(INT64_MAX));
    object->Set(L"d", std::make_unique<ValueBool>(true));
    object->Set(L"e", std::make_unique<ValueBool>(false));
    object->Set(L"f", std::make_unique<ValueNull>());
    // Six decimals would round this to -0.123457, so it is written with the seven it needs, while
    // 2.5 is filled up to six.
    object->Set(L"g", std::make_unique<ValueDOUBLE>(-0.1234567));
    std::wstring out;
    object->Write(out, false, 0, 4);
    EXPECT_EQ(out,
              L"{\"a\":2.500000,\"b\":-2147483648,\"c\":9223372036854775807,\"d\":true,\"e\":false,"
              L"\"f\":null,\"g\":-0.1234567}");
}

// Whatever the writer writes reads back to the same double: six decimals where
// they are exact enough, more where they are not, and a full stop always.
TEST(JsonWrite, DoublesReadBackToTheSameValue)
{
    // 258 digits before the full stop give a double of about 9.8e257, which tests a long number
    // that comes from text.
    const std::wstring longFraction = L"9" + std::wstring(257, L'7') + L".5";  // 260 characters
    Document parsed;
    ASSERT_TRUE(parsed.Parse(L"[" + longFraction + L"]"));
    const double fromLongText = static_cast<const ValueDOUBLE*>(parsed.First().GetValue())->Get();
    // The ends of the double range are here, and 1e-7, which six decimals would turn into
    // 0.000000.
    for (double value : {fromLongText, 1e300, 1.7976931348623157e308, 4.9406564584124654e-324, 1e-7, 0.1, 2.5,
                         123456789.12345679, -1e22, 1e22, -0.0}) {
        ValueDOUBLE written(value);
        std::wstring text;
        ASSERT_TRUE(written.Write(text, false, 0, 4));
        Document doc;
        ASSERT_TRUE(doc.Parse(L"[" + text + L"]")) << value << " written as " << std::string(text.begin(), text.end());
        const Value* back = static_cast<const ValueArray*>(doc.Root())->At(0);
        // 1e22 is a whole number; written without a full stop it would come back as an integer
        // that has wrapped around.
        ASSERT_EQ(back->Type(), kTypeDouble) << std::string(text.begin(), text.end());
        const double readBack = static_cast<const ValueDOUBLE*>(back)->Get();
        EXPECT_EQ(readBack, value) << std::string(text.begin(), text.end());
        // Needed for -0.0, which compares equal to 0.0 although its sign was lost.
        EXPECT_EQ(std::signbit(readBack), std::signbit(value));
    }
}

// Sets the C runtime's locale for one test and puts the previous one back.
class RuntimeLocale {
public:
    // Calling setlocale with null only asks for the current name. It is copied into a string
    // because a later call may overwrite the returned buffer.
    explicit RuntimeLocale(const char* name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    // Runs on a failed ASSERT too, so the changed locale does not leak into the tests that follow.
    ~RuntimeLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    [[nodiscard]] bool Set() const { return m_set; }

private:
    std::string m_previous;
    bool m_set = false;
};

TEST(JsonNumbers, DoNotFollowTheRuntimeLocale)
{
    // With a decimal comma the runtime's conversions read "2.5" as 2 and
    // write 2,500000, which is no JSON.
    RuntimeLocale german("German");
    // If the locale is not available the test fails here; going on in the old locale would prove
    // nothing.
    ASSERT_TRUE(german.Set());
    Document doc;
    ASSERT_TRUE(doc.Parse(L"[2.5,-0.125,{\"d\":1.75}]"));
    EXPECT_EQ(doc.ToString(), L"[2.500000,-0.125000,{\"d\":1.750000}]");
    // A root number is checked on its own, since it is read by different rules from one inside a
    // container.
    ASSERT_TRUE(doc.Parse(L"3.5"));
    ASSERT_EQ(doc.GetType(), kTypeDouble);
    EXPECT_DOUBLE_EQ(static_cast<const ValueDOUBLE*>(doc.Root())->Get(), 3.5);
}

TEST(JsonWrite, CompactTextHasNoWhitespace)
{
    auto array = std::make_unique<ValueArray>();
    // The array takes ownership and returns the stored value; the pointer is only borrowed and
    // lasts as long as the array keeps the element.
    auto* object = static_cast<ValueObject*>(array->Append(std::make_unique<ValueObject>()));
    object->Set(L"b", std::make_unique<ValueLong>(1));
    object->Set(L"a", std::make_unique<ValueString>(L"x"));
    std::wstring out;
    array->Write(out, false, 0, 4);
    EXPECT_EQ(out, L"[{\"a\":\"x\",\"b\":1}]");
}

TEST(JsonWrite, PrettyForm)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"{\"a\":[1,2],\"b\":[3],\"c\":[{}],\"d\":{\"e\":\"f\"}}"));
    // An array with one plain value stays on its line, as [3]; several elements, or an object as
    // the only one, put each on a line of its own. An empty object still takes two lines, and a
    // space stays behind the comma between elements.
    EXPECT_EQ(doc.ToPrettyString(2),
              L"{\r\n"
              L"  \"a\" : [\r\n    1, \r\n    2\r\n  ],\r\n"
              L"  \"b\" : [3],\r\n"
              L"  \"c\" : [\r\n    {\r\n    }\r\n  ],\r\n"
              L"  \"d\" : {\r\n    \"e\" : \"f\"\r\n  }\r\n"
              L"}");
    // The pretty form reads back as the same tree.
    Document again;
    ASSERT_TRUE(again.Parse(doc.ToPrettyString()));
    EXPECT_EQ(again.ToString(), doc.ToString());
}

// Every shape of container in one tree, compact and pretty: the texts the
// writer has always produced for it.
TEST(JsonWrite, MixedTreeKeepsItsText)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"{\"z\":[[],[[]],[[1]],{},[{}],[1,[2,{\"q\":[]}]],[\"s\"]],\"e\":{},"
                          L"\"o\":{\"a\":{\"b\":{\"c\":[true,false,null,-7,2.5]}},\"d\":[{\"x\":1},{\"y\":[3]}]}}"));
    EXPECT_EQ(doc.ToString(),
              L"{\"e\":{},\"o\":{\"a\":{\"b\":{\"c\":[true,false,null,-7,2.500000]}},\"d\":[{\"x\":1},{\"y\":[3]}]},"
              L"\"z\":[[],[[]],[[1]],{},[{}],[1,[2,{\"q\":[]}]],[\"s\"]]}");
    EXPECT_EQ(doc.ToPrettyString(3),
              L"{\r\n"
              L"   \"e\" : {\r\n"
              L"   },\r\n"
              L"   \"o\" : {\r\n"
              L"      \"a\" : {\r\n"
              L"         \"b\" : {\r\n"
              L"            \"c\" : [\r\n"
              L"               true, \r\n"
              L"               false, \r\n"
              L"               null, \r\n"
              L"               -7, \r\n"
              L"               2.500000\r\n"
              L"            ]\r\n"
              L"         }\r\n"
              L"      },\r\n"
              L"      \"d\" : [\r\n"
              L"         {\r\n"
              L"            \"x\" : 1\r\n"
              L"         }, \r\n"
              L"         {\r\n"
              L"            \"y\" : [3]\r\n"
              L"         }\r\n"
              L"      ]\r\n"
              L"   },\r\n"
              L"   \"z\" : [\r\n"
              L"      [], \r\n"
              L"      [\r\n"
              L"         []\r\n"
              L"      ], \r\n"
              L"      [\r\n"
              L"         [1]\r\n"
              L"      ], \r\n"
              L"      {\r\n"
              L"      }, \r\n"
              L"      [\r\n"
              L"         {\r\n"
              L"         }\r\n"
              L"      ], \r\n"
              L"      [\r\n"
              L"         1, \r\n"
              L"         [\r\n"
              L"            2, \r\n"
              L"            {\r\n"
              L"               \"q\" : []\r\n"
              L"            }\r\n"
              L"         ]\r\n"
              L"      ], \r\n"
              L"      [\"s\"]\r\n"
              L"   ]\r\n"
              L"}");
}

// Runs `work` on a thread with a stack of `bytes`, as the report worker has;
// true when it ran to its end (a thread whose stack overflows under Wine
// just ends, and the process goes on).
bool RunOnThread(size_t bytes, const std::function<void()>& work)
{
    struct Job {
        const std::function<void()>* work;
        bool finished;
    } job{&work, false};
    HANDLE thread = ::CreateThread(
        nullptr, bytes,
        [](void* param) -> DWORD {
            auto* running = static_cast<Job*>(param);
            (*running->work)();
            running->finished = true;
            return 0;
        },
        &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread)
        return false;
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    return job.finished;
}

// Writing does not recurse either: 200,000 levels built through handles are
// written whole, compact and pretty (no indent, which would grow with the
// square of the depth), on a thread with a 1 MB stack.
TEST(JsonWrite, AVeryDeepTreeIsWrittenWithoutRecursion)
{
    const bool finished = RunOnThread(1024 * 1024, [] {
        constexpr size_t kLevels = 200000;
        for (bool arrays : {false, true}) {
            Document doc;
            Handle h = doc;
            for (size_t level = 0; level < kLevels; ++level)
                h = arrays ? h.First() : h[L"k"];
            ASSERT_TRUE(h.SetString(L"leaf"));
            std::wstring expected;
            for (size_t level = 0; level < kLevels; ++level)
                expected += arrays ? L"[" : L"{\"k\":";
            expected += L"\"leaf\"";
            expected.append(kLevels, arrays ? L']' : L'}');
            EXPECT_EQ(doc.ToString(), expected) << (arrays ? "arrays" : "objects");

            // An array of one scalar stays on its line.
            std::wstring pretty;
            for (size_t level = 0; level < kLevels; ++level)
                pretty += arrays ? (level + 1 < kLevels ? L"[\r\n" : L"[") : L"{\r\n\"k\" : ";
            pretty += L"\"leaf\"";
            for (size_t level = 0; level < kLevels; ++level)
                pretty += arrays ? (level == 0 ? L"]" : L"\r\n]") : L"\r\n}";
            EXPECT_EQ(doc.ToPrettyString(0), pretty) << (arrays ? "arrays" : "objects");
        }
    });
    EXPECT_TRUE(finished) << "the stack overflowed";
}

TEST(JsonWrite, EmptyDocumentWritesNothing)
{
    Document doc;
    EXPECT_EQ(doc.ToString(), L"");
    // A handle that belongs to no document writes nothing instead of failing.
    EXPECT_EQ(Handle().ToString(), L"");
}

// --- Handles -----------------------------------------------------------------

TEST(JsonHandle, MemberAccessCreatesWhatIsMissing)
{
    Document doc;
    doc[L"a"][L"b"].SetString(L"x");
    // Merely asking for a member adds it as null, as the written text below shows; HasMember is
    // the way to look without adding.
    Handle c = doc[L"c"];
    EXPECT_EQ(c.GetType(), kTypeNull);
    EXPECT_EQ(doc.ToString(), L"{\"a\":{\"b\":\"x\"},\"c\":null}");
    EXPECT_TRUE(doc.HasMember(L"a"));
    EXPECT_FALSE(doc.HasMember(L"z"));
    EXPECT_FALSE(doc[L"a"].HasMember(L"z"));
}

TEST(JsonHandle, ValuesOfAnotherTypeAreReplacedInTheirContainer)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"{\"a\":\"text\",\"b\":[1],\"c\":5}"));
    // The old content is dropped, but the new value keeps the key and thus its place in the
    // parent.
    doc[L"a"][L"k"].SetString(L"v");    // string -> object
    doc[L"b"][L"k"].SetString(L"w");    // array -> object
    doc[L"c"].First().SetString(L"e");  // number -> array
    EXPECT_EQ(doc.ToString(), L"{\"a\":{\"k\":\"v\"},\"b\":{\"k\":\"w\"},\"c\":[\"e\"]}");
}

TEST(JsonHandle, SetStringKeepsTheHandleUsable)
{
    Document doc;
    // Setting a string replaces the null value this handle was made for. The handle has to lead to
    // the new value, or the second SetString would work on a destroyed one.
    Handle h = doc[L"n"];
    ASSERT_TRUE(h.SetString(L"one"));
    EXPECT_STREQ(h.GetString(), L"one");
    ASSERT_TRUE(h.SetString(L"two"));
    EXPECT_STREQ(doc[L"n"].GetString(), L"two");
}

TEST(JsonHandle, AValueCanReplaceItself)
{
    Document doc;
    doc[L"a"].SetString(L"x");
    // Taken as a bare pointer so that the value's own operator is called: it has to replace the
    // very value it runs on.
    Value* value = doc[L"a"].GetValue();
    // The value is destroyed by this call; only the returned handle is used.
    Handle member = (*value)[L"k"];
    member.SetString(L"v");
    EXPECT_EQ(doc.ToString(), L"{\"a\":{\"k\":\"v\"}}");
}

TEST(JsonHandle, FirstElement)
{
    Document doc;
    Handle first = doc.First();
    EXPECT_EQ(first.GetType(), kTypeNull);
    EXPECT_EQ(doc.ToString(), L"[null]");
    first[L"k"].SetString(L"v");
    EXPECT_EQ(doc.ToString(), L"[{\"k\":\"v\"}]");
    // An existing first element is returned, not a new one.
    EXPECT_STREQ(doc.First()[L"k"].GetString(), L"v");
}

// Values inside a container are replaced by one of the needed type, but an existing plain root is
// not. The calls then give an empty handle, on which reads find nothing and writes return false,
// so a chain of accesses can go on without a check at each step.
TEST(JsonHandle, ARootOfAnotherTypeIsLeftAlone)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"true"));
    Handle member = doc[L"k"];
    EXPECT_EQ(member.GetType(), kTypeNone);
    EXPECT_FALSE(member.SetString(L"v"));
    EXPECT_EQ(member[L"x"].GetType(), kTypeNone);
    EXPECT_EQ(doc.First().GetType(), kTypeNone);
    EXPECT_FALSE(doc.SetString(L"s"));
    EXPECT_EQ(doc.ToString(), L"true");
}

TEST(JsonHandle, CopiesOfTheDocumentHandleSeeALaterRoot)
{
    Document doc;
    // Copied while there is no root yet, so it must refer to the document and not to a value;
    // otherwise it would miss the root made by the next line.
    Handle root = doc;
    doc[L"a"].SetString(L"1");
    EXPECT_TRUE(root.HasMember(L"a"));
    root[L"b"].SetString(L"2");
    EXPECT_EQ(doc.ToString(), L"{\"a\":\"1\",\"b\":\"2\"}");
}

TEST(JsonHandle, ReadingGivesNothingForOtherTypes)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"{\"s\":\"x\",\"i\":-5,\"b\":true,\"d\":1.5}"));
    // Reading does not convert: a string gives 0 as a number, and 1.5 gives 0 as an integer and
    // not 1. A result of 0 or false therefore does not tell whether the value had the right type.
    EXPECT_EQ(doc[L"s"].GetInt64(), 0);
    EXPECT_EQ(doc[L"i"].GetString(), nullptr);
    EXPECT_EQ(doc[L"i"].GetInt64(), -5);
    EXPECT_FALSE(doc[L"s"].GetBool());
    EXPECT_TRUE(doc[L"b"].GetBool());
    EXPECT_EQ(doc[L"d"].GetInt64(), 0);
    EXPECT_EQ(Handle().GetString(), nullptr);
    EXPECT_EQ(Handle().GetInt64(), 0);
    EXPECT_FALSE(Handle().GetBool());

    // A 32-bit integer is sign-extended.
    ValueLong negative(-3);
    EXPECT_EQ(negative.GetInt64(), -3);
}

// Destroying a tree does not recurse: 200,000 levels of objects and arrays
// built through handles go without exhausting the stack.
TEST(JsonHandle, AVeryDeepTreeIsDestroyedWithoutRecursion)
{
    for (bool arrays : {false, true}) {
        auto doc = std::make_unique<Document>();
        Handle h = *doc;
        // Each step turns the null value reached before into a container and moves to its new
        // child, so the tree grows by one level per round and has a single branch.
        for (int level = 0; level < 200000; ++level)
            h = arrays ? h.First() : h[L"k"];
        ASSERT_TRUE(h.SetString(L"leaf"));
        // Destroys the tree here, inside the loop, once for objects and once for arrays.
        doc.reset();
    }
    // Replacing a deep member destroys its subtree the same way.
    Document doc;
    Handle h = doc[L"a"];
    for (int level = 0; level < 200000; ++level)
        h = h[L"k"];
    // Asking the object for a first element replaces it with an array, which destroys the 200,000
    // levels below it while the document lives on.
    doc[L"a"].First();
    EXPECT_EQ(doc.ToString(), L"{\"a\":[null]}");
}

TEST(JsonHandle, ParsingAgainReplacesTheTree)
{
    Document doc;
    ASSERT_TRUE(doc.Parse(L"{\"a\":1}"));
    // A failed parse drops the earlier tree as well, so the old values cannot be read after it.
    EXPECT_FALSE(doc.Parse(L"{"));
    EXPECT_EQ(doc.Root(), nullptr);
    EXPECT_EQ(doc.ToString(), L"");
    ASSERT_TRUE(doc.Parse(L"[]"));
    EXPECT_EQ(doc.GetError().code, kErrorNone);
    // After a success the line is -1, so a position from an earlier failure does not linger.
    EXPECT_EQ(doc.GetError().line, -1);
}

}  // namespace
