/*
 * Exercises the memory, multi-output, null, debug output and line-prefixing streams.
 * ScriptedStream stands in as owner, output or target, recording each write as its own entry and
 * failing on request, so the tests see both the text and how it was cut. References are checked by
 * calling AddRef, reading the count it returns and calling Release again; with only the test's own
 * QimPtr on an object, that count is 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/text/XDebugOutStream.h"
#include "src/core/text/XMemoryStream.h"
#include "src/core/text/XMultiStream.h"
#include "src/core/text/XNullStream.h"
#include "src/core/text/XPrefixStream.h"
#include "tests/core/text/StreamDoubles.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TestEngine.h"

namespace {

using XStreamClassesTest = EngineTest;

TEST_F(XStreamClassesTest, MemoryStreamDataAndOwner)
{
    QimPtr<XMemoryStream> m = XMemoryStream::CreateCopy("abcdef", 6);
    char out[8] = {};
    uint32_t count = 0;
    EXPECT_EQ(m->Read(out, 8, &count), S_OK);
    EXPECT_EQ(std::string(out, count), "abcdef");

    QimPtr<ScriptedStream> owner = ScriptedStream::Create();
    m->SetOwner(owner);
    EXPECT_EQ(owner->AddRef(), 2u) << "the stream holds the owner";
    owner->Release();
    EXPECT_EQ(m->SetData(nullptr, 0), S_OK);
    // The buffer starts with values that are not empty, so GetBuffer has to overwrite both fields.
    XStreamBuffer buffer = {reinterpret_cast<uint8_t*>(out), 1};
    EXPECT_EQ(m->GetBuffer(&buffer), S_OK);
    EXPECT_EQ(buffer.pBytes, nullptr);
    EXPECT_EQ(buffer.uCapacity, 0u);
    m = nullptr;
    EXPECT_EQ(owner->AddRef(), 1u) << "destroying the stream released the owner";
    owner->Release();
}

TEST_F(XStreamClassesTest, FreshBlockStreamsReplaceTheirBlockZeroed)
{
    QimPtr<XMemoryStream> m = XMemoryStream::Create(1);
    ASSERT_EQ(m->Write("xyz", 3, nullptr), S_OK);
    ASSERT_EQ(m->SetSize(40000), S_OK);  // a new block: the old bytes are gone, the old block freed
    XStreamBuffer buffer = {};
    ASSERT_EQ(m->GetBuffer(&buffer), S_OK);
    EXPECT_EQ(buffer.uCapacity, 49152u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.pBytes), 3), std::string(3, '\0'));
}

TEST_F(XStreamClassesTest, MultiStreamWritesToEveryOutputUntilOneFails)
{
    QimPtr<XMultiStream> multi = static_cast<XMultiStream*>(QimCreateInstance(CLSID_XMultiStream));
    ASSERT_NE(multi.get(), nullptr);
    // A stream that contained itself would call its own Write without end.
    EXPECT_EQ(multi->AddStream(multi), E_FAIL);
    EXPECT_EQ(multi->AddStream(nullptr), E_FAIL);
    QimPtr<ScriptedStream> a = ScriptedStream::Create(), b = ScriptedStream::Create(), c = ScriptedStream::Create();
    for (ScriptedStream* s : {a.get(), b.get(), c.get()}) ASSERT_EQ(multi->AddStream(s), S_OK);
    EXPECT_EQ(multi->GetStreamCount(), 3u);
    uint32_t count = 0;
    EXPECT_EQ(multi->Write("hi", 2, &count), S_OK);
    EXPECT_EQ(count, 2u);
    // b has recorded one write, so number 1 is its next. Outputs are served in the order they were
    // added: a gets "yo", b fails and c is not called.
    b->failWriteNumber = 1;
    EXPECT_EQ(multi->Write("yo", 2, nullptr), E_FAIL);
    EXPECT_EQ(a->writes, (std::vector<std::string>{"hi", "yo"}));
    EXPECT_EQ(b->writes, (std::vector<std::string>{"hi", "<failed>"}));
    EXPECT_EQ(c->writes, (std::vector<std::string>{"hi"})) << "outputs after a failure are skipped";
    EXPECT_EQ(multi->GetStreamCount(), 3u) << "nothing is removed";
    EXPECT_EQ(multi->RemoveAll(), S_OK);
    EXPECT_EQ(multi->GetStreamCount(), 0u);
    EXPECT_EQ(a->AddRef(), 1u);
    a->Release();
}

TEST_F(XStreamClassesTest, NullStreamsAndTheStaticInstance)
{
    QimPtr<IXStream> n = static_cast<XNullStream*>(QimCreateInstance(CLSID_XNullStream));
    XStreamStat stat = {};
    ASSERT_EQ(n->Stat(&stat), S_OK);
    EXPECT_EQ(stat.uSize, 0u);
    EXPECT_STREQ(stat.pName, "null");
    EXPECT_EQ(stat.uType, 2u);

    StaticNullStream* s = StaticNullStream::GetInstance();
    EXPECT_EQ(s, StaticNullStream::GetInstance());
    // AddRef and Release both report 1, and the second Release has no AddRef to match, so counting
    // cannot destroy the shared instance.
    EXPECT_EQ(s->AddRef(), 1u);
    EXPECT_EQ(s->Release(), 1u);
    EXPECT_EQ(s->Release(), 1u);
    EXPECT_EQ(s->m_uFlags, 0x2000000u);
    QimClass* cls = StaticNullStream::GetClassObject();
    EXPECT_STREQ(cls->GetName(), "StaticNullStream");
    EXPECT_EQ(cls->GetParent(), XNullStream::GetClassObject());
    EXPECT_EQ(QimCreateInstance(CLSID_StaticNullStream), nullptr) << "no factory";
    void* p = nullptr;
    EXPECT_EQ(s->QueryInterface(IID_IXSequentialStream, &p), S_OK);
    EXPECT_EQ(p, static_cast<IXSequentialStream*>(s));
}

TEST_F(XStreamClassesTest, DebugOutputStreamPieces)
{
    QimPtr<XDebugOutStream> d = QimNewObject<XDebugOutStream>();
    DebugCapture capture;
    const std::string text(600, 'd');
    uint32_t count = 0;
    EXPECT_EQ(d->Write(text.data(), 600, &count), S_OK);
    EXPECT_EQ(count, 600u);
    // A piece holds at most 255 bytes: 600 = 255 + 255 + 90.
    ASSERT_EQ(capture.Pieces().size(), 3u);
    EXPECT_EQ(capture.Pieces()[0].size(), 255u);
    EXPECT_EQ(capture.Pieces()[1].size(), 255u);
    EXPECT_EQ(capture.Pieces()[2].size(), 90u);
    EXPECT_EQ(capture.Text(), text);

    capture.Clear();
    // The 12 bytes are 11 characters and the closing NUL, which does not show in the captured
    // text.
    EXPECT_EQ(d->Write("whole line\n", 12, nullptr), S_OK) << "ends with its NUL: one piece";
    EXPECT_EQ(d->Write("", 0, &count), S_OK);
    EXPECT_EQ(capture.Pieces(), (std::vector<std::string>{"whole line\n"}));

    SetDebugOutputEnabled(false);
    // 77 is a marker that a write to count would replace. The switch outlives this stream, so it
    // is turned on again right after the call.
    count = 77;
    EXPECT_EQ(d->Write("hidden", 6, &count), S_OK);
    SetDebugOutputEnabled(true);
    EXPECT_EQ(count, 77u) << "a disabled debug output leaves the count alone";
    EXPECT_EQ(capture.Pieces().size(), 1u);
    EXPECT_EQ(d->Read(nullptr, 1, nullptr), E_NOTIMPL);
}

TEST_F(XStreamClassesTest, PrefixStreamPrefixesEveryLine)
{
    QimPtr<ScriptedStream> target = ScriptedStream::Create();
    XPrefixStream* p = XPrefixStream::Create(target);
    p->SetPrefix("! ");
    EXPECT_EQ(p->Write("one\ntwo\n", 8, nullptr), S_OK);
    EXPECT_EQ(target->writes, (std::vector<std::string>{"! ", "one\n", "! ", "two\n"}));

    target->writes.clear();
    p->SetPrefix("> ");
    uint32_t count = 0;
    EXPECT_EQ(p->Write("a\nb", 3, &count), S_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_FALSE(p->IsAtLineStart());
    // The last write ended in the middle of a line, so "c\n" goes out without a prefix.
    EXPECT_EQ(p->Write("c\n", 2, nullptr), S_OK);
    EXPECT_EQ(target->writes, (std::vector<std::string>{"> ", "a\n", "> ", "b", "c\n"}));
    EXPECT_EQ(p->Write("", 0, nullptr), S_OK);

    // A failing prefix is reported and the line still starts with it next time.
    target->writes.clear();
    // With writes just cleared, number 0 is the prefix itself, so none of the text is sent and
    // count is 0.
    target->failWriteNumber = 0;
    EXPECT_EQ(p->Write("x\n", 2, &count), E_FAIL);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(p->IsAtLineStart());
    // Entry 0 is the earlier failure; then come a prefix as 1, "y\n" as 2, a prefix as 3 and "z\n"
    // as 4. count leaves the prefixes out, hence 2.
    target->failWriteNumber = 4;  // the second line's text
    EXPECT_EQ(p->Write("y\nz\n", 4, &count), E_FAIL);
    EXPECT_EQ(count, 2u) << "the bytes before the failure";
    EXPECT_EQ(target->Written(), "<failed>> y\n> <failed>");

    // The prefix of that line went out, so the next text continues it; the text part
    // writes through the stream itself.
    target->writes.clear();
    target->failWriteNumber = -1;
    *p << "n=" << 42 << "\n" << "m\n";
    EXPECT_EQ(target->Written(), "n=42\n> m\n");
    XPrefixStream::Destroy(p);
    EXPECT_EQ(target->AddRef(), 1u) << "destroying released the target";
    target->Release();
}

uint32_t s_clock = 0;
// The time comes from s_clock, so the test can change it between writes.
uint32_t TestClock() { return s_clock; }

TEST_F(XStreamClassesTest, ComposedLogLineCarriesTimeAndPrefix)
{
    QimPtr<ScriptedStream> target = ScriptedStream::Create();
    XTimeStream* time = XTimeStream::Create(target, &TestClock);
    // Text passes from log, which adds the prefix, to time, which adds the stamp, and then to
    // target. The prefix is the first text of a line that time sees, so the stamp lands in front
    // of it.
    XLogStream* log = XLogStream::Create(time);
    log->SetPrefix("Engine: ");
    s_clock = 1234;
    *log << "started " << 3 << " units\nnext";
    // The line beginning with "next" was already stamped with 1234, so this value must not appear
    // in the output.
    s_clock = 98765432;
    *log << " line\n";
    EXPECT_EQ(target->Written(), "   1234 | Engine: started 3 units\n   1234 | Engine: next line\n");
    s_clock = 5;
    log->Write("z\n", 2, nullptr);
    EXPECT_EQ(target->writes.back(), "z\n");
    // A line arrives as stamp, prefix and text, so the stamp is third from the end; its number is
    // padded to 7 characters.
    EXPECT_EQ(target->writes[target->writes.size() - 3], "      5 | ");
    // Taken down from the outside in: log writes into time, so it goes first.
    XLogStream::Destroy(log);
    XTimeStream::Destroy(time);
    EXPECT_EQ(XTimeStream::Create(target, nullptr), nullptr);
    EXPECT_EQ(XLogStream::Create(nullptr), nullptr);
}

}  // namespace
