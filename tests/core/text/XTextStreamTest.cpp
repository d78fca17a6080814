/*
 * Checks how a text stream turns values into characters, by writing into a ScriptedStream that
 * records what it receives. Each table case gets a new target and a new text stream, so width,
 * precision and escaping start from their defaults. Besides the text, the number of Write calls is
 * compared, since padding and long fills reach the target in separate pieces. The remaining tests
 * cover the starting values and how a failed write is remembered.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "src/core/object/QimPtr.h"
#include "src/core/text/XTextStream.h"
#include "tests/core/text/StreamDoubles.h"

namespace {

struct TextCase {
    const char* name;
    std::function<void(XTextStream&)> write;
    std::string text;
    // Padding is one call and the digits another, so 123 in width 5 takes 2 calls and in width 2
    // only 1. Empty text must make none.
    size_t writes;  // calls of the target's Write
};

// A precision of 40 is 32 + 8, and keeping five bits leaves 8 decimals. A fill of 130 goes out as
// 64 + 64 + 2, which is 3 writes. Escaped text still arrives in a single write.
const TextCase kTextCases[] = {
    {"3 digits in width 5", [](XTextStream& t) { t.SetFieldWidth(5); t << 123; }, "  123", 2},
    {"3 digits in width 2", [](XTextStream& t) { t.SetFieldWidth(2); t << 123; }, "123", 1},
    {"negative in width 4", [](XTextStream& t) { t.SetFieldWidth(4); t << int16_t{-7}; }, "  -7", 2},
    {"8-bit signed", [](XTextStream& t) { t << int8_t{-128}; }, "-128", 1},
    {"unsigned 32-bit", [](XTextStream& t) { t.SetFieldWidth(11); t << uint32_t{4294967295u}; }, " 4294967295", 2},
    {"64-bit above 2^32 in full, unpadded", [](XTextStream& t) { t.SetFieldWidth(30); t << int64_t{-5000000000}; }, "-5000000000", 1},
    {"unsigned 64-bit", [](XTextStream& t) { t << uint64_t{18446744073709551615u}; }, "18446744073709551615", 1},
    {"Booleans", [](XTextStream& t) { t << true << false; }, "truefalse", 2},
    {"pointer as its low 32 bits", [](XTextStream& t) { t << reinterpret_cast<const void*>(uintptr_t{0x1234ABCDEF}); }, "0x34abcdef", 1},
    {"float with the default precision", [](XTextStream& t) { t << 1.5f; }, "1.500000", 1},
    {"double with precision 2 and width 8", [](XTextStream& t) { t.SetPrecision(2); t.SetFieldWidth(8); t << -3.14159; }, "   -3.14", 2},
    {"double rounds half to even digits as printf", [](XTextStream& t) { t.SetPrecision(0); t << 2.5 << 3.5; }, "24", 2},
    {"precision keeps five bits (40 is 8)", [](XTextStream& t) { t.SetPrecision(40); t << 0.0; }, "0.00000000", 1},
    {"text unescaped", [](XTextStream& t) { t << "<a & 'b'>"; }, "<a & 'b'>", 1},
    {"text escaped", [](XTextStream& t) { t.SetXmlEscape(true); t << "<a & \"b\">"; }, "&lt;a &amp; &quot;b&quot;&gt;", 1},
    {"apostrophe escaped", [](XTextStream& t) { t.SetXmlEscape(true); t << XString("it's"); }, "it&apos;s", 1},
    {"no special characters, escaping on", [](XTextStream& t) { t.SetXmlEscape(true); t << XString("plain"); }, "plain", 1},
    {"empty text writes nothing", [](XTextStream& t) { t << "" << XString(); }, "", 0},
    {"printf", [](XTextStream& t) { t.Printf("%s-%04x", "id", 255); }, "id-00ff", 1},
    {"fill in pieces of 64", [](XTextStream& t) { t.WriteFill(130, '.'); }, std::string(130, '.'), 3},
    {"printf cuts at 1023", [](XTextStream& t) { t.Printf("%s", std::string(2000, 'p').c_str()); }, std::string(1023, 'p'), 1},
};

TEST(XTextStream, ValuesAsText)
{
    for (const TextCase& c : kTextCases) {
        // Held by a QimPtr here because the target is examined after the text stream has written
        // to it.
        QimPtr<ScriptedStream> target = ScriptedStream::Create();
        XTextStream t(target);
        c.write(t);
        EXPECT_EQ(target->Written(), c.text) << c.name;
        EXPECT_EQ(target->writes.size(), c.writes) << c.name;
        EXPECT_EQ(t.GetError(), S_OK) << c.name;
    }
}

TEST(XTextStream, FieldsStartAsTheEngineExpects)
{
    XTextStream t;
    EXPECT_EQ(t.GetNumberBase(), 10);
    EXPECT_EQ(t.GetFieldWidth(), 0);
    EXPECT_EQ(t.GetPrecision(), 6);
    EXPECT_FALSE(t.GetXmlEscape());
    // Set before precision and escaping are changed, so that either setter disturbing the owner's
    // bits would show below.
    t.SetOwnerFlags(0xC0);
    t.SetPrecision(3);
    t.SetXmlEscape(true);
    t.SetXmlEscape(false);
    EXPECT_EQ(t.GetOwnerFlags(), 0xC0) << "the owner's bits are kept";
    EXPECT_EQ(t.GetPrecision(), 3);
}

TEST(XTextStream, TheFirstFailingWriteIsKept)
{
    QimPtr<ScriptedStream> target = ScriptedStream::Create();
    XTextStream t(target);
    // Writes are numbered from 0, so this fails the one for "b".
    target->failWriteNumber = 1;
    t << "a" << "b" << "c";
    // The later success of "c" does not clear the error. Writing goes on after a failure, so a
    // caller may check once at the end instead of after each value.
    EXPECT_EQ(t.GetError(), E_FAIL);
    EXPECT_EQ(target->Written(), "a<failed>c");
    t.ClearError();
    EXPECT_EQ(t.GetError(), S_OK);
    // Without a target a write must end in an error that can be read back, not in a use of a null
    // pointer.
    XTextStream unbound;
    unbound << "x";
    EXPECT_EQ(unbound.GetError(), E_FAIL) << "no target";
}

}  // namespace
