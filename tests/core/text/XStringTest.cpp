/*
 * Checks a string class whose copies share one counted buffer until one of them changes, together
 * with its UTF-8 helpers. Most operations sit in a table of small functions that each return a
 * finished string, and one loop compares text, length and capacity. Capacity is compared because
 * it shows whether a buffer was reused or newly made, which the text alone would hide. The other
 * tests cover sharing, decoding of broken UTF-8, and what happens at the largest length and the
 * largest number of holders.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "src/core/object/QimAlloc.h"
#include "src/core/text/XString.h"
#include "tests/support/DebugCapture.h"

namespace {

struct StringCase {
    const char* name;
    // Called when its case runs, so each string is built fresh and no buffer is shared between
    // cases.
    std::function<XString()> make;
    std::string text;
    // Counts the terminating NUL, so "abc" in a buffer of its own size has 4. A larger number
    // means that room was left over from an earlier, longer text.
    uint32_t capacity;
};

// The capacity must be at least 2 and the text at most capacity - 1 characters, otherwise the
// result has another capacity. Unshared("a", 6) builds "xxxxx" in 6 bytes, cuts it to nothing and
// appends "a", leaving length 1 and capacity 6.
XString Unshared(const char* text, uint32_t capacity)
{
    // A string of the given capacity holding the text: assign a longer text, then cut it.
    XString s(std::string(capacity - 1, 'x').c_str());
    // Truncate keeps the buffer. Assigning "" instead would switch to the shared empty string,
    // whose capacity is 1.
    s.Truncate(0);
    s.Append(text);
    return s;
}

// Checks the number of replacements on the way, as the table has no column for it. Matches do not
// overlap and the replacement is not searched again: "aaaa" with "aa" to "a" gives 2 matches and
// "aa".
XString Replaced(const char* text, const char* search, const char* replacement, uint32_t expectedCount)
{
    XString s(text);
    EXPECT_EQ(s.ReplaceAll(search, replacement), expectedCount) << text;
    return s;
}

// The capacities tell the paths apart. "he" taken from another string gets a new buffer of 3, but
// cut from "hello" in place it keeps 6. Truncating a shared "hello" also gives 6, because the
// private copy is made at full capacity. The UTF-8 sample has characters of 1, 2 and 3 bytes, so
// its buffer is 7: cutting it to two characters leaves 7, while copying the left two needs 3 + 1 =
// 4.
const StringCase kStringCases[] = {
    {"text takes length + 1", [] { return XString("abc"); }, "abc", 4},
    {"null text is the shared empty string", [] { return XString(nullptr); }, "", 1},
    {"bytes and a count", [] { return XString("abcdef", 3); }, "abc", 4},
    {"leading NUL gives empty whatever n", [] { return XString("\0abc", 4); }, "", 1},
    {"integer", [] { return XString(-42); }, "-42", 4},
    {"append grows exactly", [] { XString s("a"); s.Append("b"); return s; }, "ab", 3},
    {"append into room writes in place", [] { XString s = Unshared("a", 6); s.Append("bcd"); return s; }, "abcd", 6},
    {"append bytes", [] { XString s("ab"); s.AppendBytes("cdef", 2); return s; }, "abcd", 5},
    {"append char grows exactly", [] { XString s("ab"); s.AppendChar('c'); return s; }, "abc", 4},
    {"append char into room writes in place", [] { XString s = Unshared("a", 6); s.AppendChar('b'); return s; }, "ab", 6},
    {"append char to a shared string", [] { XString a("ab"); XString b = a; b.AppendChar('c'); return a == "ab" ? b : a; }, "abc", 4},
    {"append char to the empty string", [] { XString s; s.AppendChar('x'); return s; }, "x", 2},
    {"append a NUL character adds nothing", [] { XString s("ab"); s.AppendChar('\0'); return s; }, "ab", 3},
    {"append its own text", [] { XString s("abc"); s.Append(s.c_str()); return s; }, "abcabc", 7},
    {"assign bytes in place", [] { XString s = Unshared("", 9); s.AssignBytes("hey", 3); return s; }, "hey", 9},
    {"assign empty text", [] { XString s("abc"); s = ""; return s; }, "", 1},
    {"assign left", [] { XString d; XString::AssignLeft(d, XString("hello"), 2); return d; }, "he", 3},
    {"assign left of itself", [] { XString s("hello"); XString::AssignLeft(s, s, 2); return s; }, "he", 6},
    {"assign right longer than the source", [] { XString d; XString::AssignRight(d, XString("hello"), 10); return d; }, "hello", 6},
    {"assign right of itself keeps the tail", [] { XString s("hello"); XString::AssignRight(s, s, 3); return s; }, "llo", 6},
    {"truncate a shared string", [] { XString a("hello"); XString b = a; b.Truncate(2); return b; }, "he", 6},
    {"make lower, ASCII only", [] { XString s("MiXeD 42 \xC3\x89"); s.MakeLower(); return s; }, "mixed 42 \xC3\x89", 12},
    {"replace aa by a in aaaa", [] { return Replaced("aaaa", "aa", "a", 2); }, "aa", 3},
    {"replace with a longer text", [] { return Replaced("a-b-c", "-", "--", 2); }, "a--b--c", 8},
    {"replace an empty search", [] { return Replaced("abc", "", "x", 0); }, "abc", 4},
    {"replace nothing found", [] { return Replaced("abc", "z", "x", 0); }, "abc", 4},
    {"format", [] { XString s; s.Format("%s=%03d", "n", 7); return s; }, "n=007", 6},
    {"truncate to two UTF-8 characters", [] { XString s("a\xC3\xA9\xE2\x82\xAC"); s.TruncateUtf8(2); return s; }, "a\xC3\xA9", 7},
    {"left two UTF-8 characters", [] { XString d; XString::AssignLeftUtf8(d, XString("a\xC3\xA9\xE2\x82\xAC"), 2); return d; }, "a\xC3\xA9", 4},
    {"right two UTF-8 characters", [] { XString d; XString::AssignRightUtf8(d, XString("a\xC3\xA9\xE2\x82\xAC"), 2); return d; }, "\xC3\xA9\xE2\x82\xAC", 6},
    {"right of more characters than there are", [] { XString d; XString::AssignRightUtf8(d, XString("a\xC3\xA9"), 9); return d; }, "a\xC3\xA9", 4},
};

TEST(XString, OperationsGiveExactTextAndCapacity)
{
    for (const StringCase& c : kStringCases) {
        XString s = c.make();
        // Built from the stated length instead of up to the first NUL, so a wrong length or a NUL
        // inside the text shows up.
        EXPECT_EQ(std::string(s.c_str(), s.GetLength()), c.text) << c.name;
        EXPECT_EQ(s.GetLength(), c.text.size()) << c.name;
        EXPECT_EQ(s.GetCapacity(), c.capacity) << c.name;
        EXPECT_EQ(s.c_str()[s.GetLength()], '\0') << c.name;
    }
}

TEST(XString, CopiesShareUntilOneChanges)
{
    XString a("abc");
    {
        XString b = a;
        EXPECT_EQ(a.c_str(), b.c_str());
        EXPECT_EQ(a.GetRefCount(), 2u);
        // The append must give b a buffer of its own first. Writing into the shared one would
        // change a as well.
        b.Append("d");
        EXPECT_EQ(a, "abc");
        EXPECT_EQ(b, "abcd");
        EXPECT_EQ(a.GetRefCount(), 1u);
        XString c = a;
        c.SetAt(0, 'x');  // a shared buffer is copied at its full capacity
        EXPECT_EQ(c, "xbc");
        EXPECT_EQ(c.GetCapacity(), 4u);
        EXPECT_EQ(a, "abc");
        // The length is 3, so index 3 is the terminating NUL. Overwriting it would leave the text
        // without an end.
        EXPECT_FALSE(c.SetAt(3, 'y')) << "positions at or past the length are refused";
        XString d = a;
        // The text has no capitals, yet d is still expected to leave the shared buffer.
        d.MakeLower();
        EXPECT_NE(d.c_str(), a.c_str());
    }
    EXPECT_EQ(a.GetRefCount(), 1u);
    XString& alias = a;
    a = alias;  // self-assignment keeps the buffer
    EXPECT_EQ(a, "abc");
}

TEST(XString, Utf8CountsCharacterStarts)
{
    XString s("a\xC3\xA9\xE2\x82\xAC");  // 1-, 2- and 3-byte characters
    EXPECT_EQ(s.GetUtf8Length(), 3u);
    // The characters start at bytes 0, 1 and 3 and the text ends at 6. Asking for character 3 or
    // any later one gives the end.
    const uint32_t offsets[] = {0, 1, 3, 6, 6};
    for (uint32_t n = 0; n < 5; ++n) EXPECT_EQ(s.GetUtf8ByteOffset(n), offsets[n]) << n;
    EXPECT_EQ(XString().GetUtf8Length(), 0u);
}

struct DecodeCase {
    std::vector<char> bytes;  // with the NUL, in a block of exactly this size
    uint16_t character;
    // Bytes consumed, by which a caller moves on. The terminating NUL itself counts as 1.
    uint32_t count;
};

// E2 82 AC decodes as 0x2000 + 0x80 + 0x2C = 0x20AC. What cannot be decoded to one 16-bit unit
// becomes '*', and a stray 0x80 takes up to three following bytes with it. The count never
// includes a NUL that cuts a sequence short, so E2 82 and a NUL give 2 and the next call finds the
// end.
TEST(XString, Utf8DecodeStopsAtTheNul)
{
    const DecodeCase cases[] = {
        {{'A', 0}, 'A', 1},
        {{'\xC3', '\xA9', 0}, 0xE9, 2},
        {{'\xE2', '\x82', '\xAC', 0}, 0x20AC, 3},
        {{'\x80', 'a', 'b', 'c', 0}, '*', 4},  // a lone continuation byte
        {{'\x80', 0}, '*', 1},
        {{'\xC3', 0}, '*', 1},  // cut short by the NUL
        {{'\xE2', '\x82', 0}, '*', 2},
        {{'\xE2', 0}, '*', 1},
        {{'\xF0', '\x9F', '\x98', '\x80', 0}, '*', 4},
        {{'\xF0', '\x9F', 0}, '*', 2},
        {{0}, 0, 1},
    };
    for (const DecodeCase& c : cases) {
        std::vector<char> block(c.bytes);  // heap block of the exact size: over-reads are caught
        // No case expects 99, so a count that was not written is noticed.
        uint32_t count = 99;
        EXPECT_EQ(Utf8DecodeChar(block.data(), &count), c.character) << static_cast<int>(c.bytes[0]);
        EXPECT_EQ(count, c.count) << static_cast<int>(c.bytes[0]);
        EXPECT_EQ(Utf8DecodeChar(block.data(), nullptr), c.character);
    }
}

TEST(XString, Utf8ToUtf16)
{
    // Ends in a lone lead byte, which must become '*' without the NUL behind it being skipped. The
    // 7 bytes give 4 units.
    std::vector<char> text = {'a', '\xC3', '\xA9', '\xE2', '\x82', '\xAC', '\xE2', 0};
    uint16_t* units = Utf8ToUtf16(text.data(), nullptr);
    ASSERT_NE(units, nullptr);
    const uint16_t expected[] = {'a', 0xE9, 0x20AC, '*', 0};
    // The compared size includes the closing 0 unit, so a missing terminator fails too.
    EXPECT_EQ(std::memcmp(units, expected, sizeof expected), 0);
    // The caller owns the returned block and gives it back through QimFree.
    QimFree(units);
    EXPECT_EQ(Utf8ToUtf16(nullptr, nullptr), nullptr);
}

TEST(XString, LengthNeverPassesTheLimit)
{
    const std::string big(70000, 'q');
    DebugCapture capture;
    struct LimitCase {
        const char* name;
        // Performs one operation and tells whether its own return value was right. The length,
        // capacity and report are the same for all cases and are checked in the loop.
        std::function<bool(XString&)> op;
    };
    const LimitCase cases[] = {
        {"construct", [&](XString& s) { s = XString(big.c_str()); return s.GetLength() == XString::kMaxLength; }},
        {"construct bytes", [&](XString& s) { s = XString(big.c_str(), 65535); return true; }},
        {"assign", [&](XString& s) { return !s.Assign(big.c_str()); }},
        {"assign bytes", [&](XString& s) { return !s.AssignBytes(big.c_str(), 65535); }},
        {"append", [&](XString& s) { s.Assign("ab"); return !s.Append(big.c_str()); }},
        {"append bytes", [&](XString& s) { s.Assign(big.c_str()); return !s.AppendBytes("xyz", 3); }},
        {"append char", [&](XString& s) { s.Assign(big.c_str()); return !s.AppendChar('z'); }},
        {"replace", [&](XString& s) {
             // 40000 characters fit, but doubled they would be 80000. The full count of 40000 is
             // still returned although the text is cut at 65534.
             s.Assign(std::string(40000, 'a').c_str());
             return s.ReplaceAll("a", "bb") == 40000;
         }},
    };
    for (const LimitCase& c : cases) {
        // Drops the reports of the case before, which would otherwise satisfy the last check of
        // this one.
        capture.Clear();
        XString s;
        EXPECT_TRUE(c.op(s)) << c.name;
        EXPECT_EQ(s.GetLength(), XString::kMaxLength) << c.name;
        EXPECT_EQ(s.GetCapacity(), XString::kMaxLength + 1) << c.name;
        EXPECT_EQ(std::strlen(s.c_str()), XString::kMaxLength) << c.name;
        EXPECT_FALSE(capture.Pieces().empty()) << c.name << ": the cut is reported";
    }
    // 65534 is kMaxLength. With the NUL the buffer takes 65535 bytes, the largest value a 16-bit
    // capacity can hold.
    XString s(big.c_str(), 65534);
    EXPECT_EQ(s.GetLength(), 65534u);
    EXPECT_TRUE(s.AssignBytes(big.c_str(), 65534)) << "the limit itself fits";
    EXPECT_FALSE(s.AssignBytes("abc", -1)) << "a negative count is refused";
    EXPECT_EQ(s.GetLength(), 65534u);
}

TEST(XString, ABufferHeldByTheMostHoldersIsCopied)
{
    XString a("shared");
    std::vector<XString> copies(70000, a);
    // The string a and 65534 of the copies hold the buffer. The remaining 70000 - 65534 = 4466
    // copies found the count full and had to take a buffer elsewhere.
    EXPECT_EQ(a.GetRefCount(), 65535u);
    for (const XString& c : copies) EXPECT_EQ(c, "shared");
    uint32_t distinct = 0;
    for (const XString& c : copies) distinct += c.c_str() != a.c_str();
    EXPECT_EQ(distinct, 70000u - 65534u);
    copies.clear();
    // The 4466 separate copies must not lower this count when they go. If they did, the buffer
    // would be freed while a still uses it.
    EXPECT_EQ(a.GetRefCount(), 1u);
}

TEST(XString, TheEmptyBlockIsImmortal)
{
    XString before;
    const char* emptyText = before.c_str();
    {
        // With the copies below this makes 140000 holders, more than the 65535 a normal buffer can
        // count. When they are all gone the block must still be there, at the same address.
        std::vector<XString> empties(70000);
        std::vector<XString> copies(70000, before);
        for (const XString& e : empties) EXPECT_EQ(e.c_str(), emptyText);
    }
    XString after("");
    EXPECT_EQ(after.c_str(), emptyText);
    EXPECT_TRUE(after.IsSharedEmpty());
    EXPECT_EQ(after.GetCapacity(), 1u);
    EXPECT_EQ(after.c_str()[0], '\0');
}

TEST(XString, FormatCutsLongText)
{
    XString s;
    EXPECT_FALSE(s.Format("%s", std::string(5000, 'w').c_str()));
    // Formatted text holds at most 1023 characters. The cut is reported by the false result, and
    // the string stays usable for the next Format.
    EXPECT_EQ(s.GetLength(), 1023u);
    EXPECT_TRUE(s.Format("%d", 12));
    EXPECT_EQ(s, "12");
}

}  // namespace

namespace {

// Arbitrary bytes, as read from a file: decoding never reads past the NUL, every byte is
// consumed, and the 16-bit text has at most one unit per byte.
TEST(XString, ArbitraryBytesDecodeWithinTheText)
{
    uint32_t x = 88172645u;
    for (int round = 0; round < 2000; ++round) {
        x = x * 1664525u + 1013904223u;
        size_t length = x % 12;
        std::vector<char> bytes(length + 1, '\0');  // exact heap block with its NUL
        for (size_t i = 0; i < length; ++i) {
            x = x * 1664525u + 1013904223u;
            // Setting the lowest bit turns a 0 into 1, so the text ends exactly at length and not
            // earlier.
            bytes[i] = static_cast<char>((x >> 24) | 1);  // no NUL inside
        }
        uint16_t* units = Utf8ToUtf16(bytes.data(), nullptr);
        ASSERT_NE(units, nullptr);
        size_t count = 0;
        while (units[count]) ++count;
        // Holds because each decoded unit uses up at least one byte. More units than bytes would
        // mean decoding had run past the end.
        EXPECT_LE(count, length);
        QimFree(units);
        XString s(bytes.data());
        EXPECT_LE(s.GetUtf8Length(), length);
        // There are at most 11 bytes and so fewer than 100 characters, which makes the offset the
        // end of the text.
        EXPECT_EQ(s.GetUtf8ByteOffset(100), length);
    }
}

}  // namespace
