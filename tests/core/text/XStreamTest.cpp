/*
 * Runs the engine's byte streams through scripted steps and compares each result with numbers
 * written in a table. MakeStream builds the stream a case names, and EdgeCases then performs the
 * case's steps on that one stream, so a step starts from the position and size the earlier steps
 * left behind. Test data is a function of position alone, which lets a read be checked from where
 * it began. A second test replaces the table by a simple arithmetic model and random seeks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/storage/XLafStream.h"
#include "src/core/text/XBufferedStream.h"
#include "src/core/text/XDebugOutStream.h"
#include "src/core/text/XMemoryStream.h"
#include "src/core/text/XMultiStream.h"
#include "src/core/text/XNullStream.h"
#include "tests/core/text/StreamDoubles.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TestEngine.h"

namespace {

using XStreamTest = EngineTest;

// The byte at position i of every test stream's data.
uint8_t Pattern(uint32_t i) { return static_cast<uint8_t>(i * 7 + i / 251 + 3); }

// Without the i / 251 term the pattern would repeat every 256 bytes, and data taken from 65536
// bytes too far would look right. With it Pattern(0) is 3 and Pattern(65536) is 8.
std::string PatternBytes(uint32_t from, uint32_t n)
{
    std::string s(n, '\0');
    for (uint32_t i = 0; i < n; ++i) s[i] = static_cast<char>(Pattern(from + i));
    return s;
}

// Buffered: over a memory stream (which it reads straight from) and over a plain stream
// (through its window); each case runs over both.
enum class Kind { Memory, Buffered, BufferedOverScripted, Laf, Null, StaticNull, Multi };

// One step: r read with a count, R read without one, w write (pattern bytes of the current
// position) with a count, W without, s seek (a, origin b; out = old position), z set size,
// t stat (out = size), c capacity of the memory block, p position (out).
struct Step {
    char op;
    // Wide enough for negative offsets as well as counts such as 0xFFFFFFF8. EdgeCases narrows it
    // to int32_t for a seek and to uint32_t for a read, write or size.
    int64_t a;
    uint32_t b;
    // Not looked at for c and p, which expect S_OK whatever stands here.
    HRESULT hr;
    // Not compared for R, W and z, where the table's 0 is only a filler.
    int64_t out;
};

struct StreamCase {
    const char* name;
    Kind kind;
    uint32_t dataSize;
    std::vector<Step> steps;
};

const HRESULT NI = E_NOTIMPL;
// Must stay equal to the value EdgeCases puts in count, old and stat.uSize before a call, or an
// unwritten result would be taken for a wrong one.
const int64_t kUntouched = 0xDEAD;  // an out value the stream did not write

// The out value of a seek is the position the step before it left. In the window edge case a read
// of 20 at 65530 ends at 65550, which the next seek reports, and a read of 30000 at 131070 gives
// 150000 - 131070 = 18930. A failing read can still deliver bytes, so E_FAIL comes with a count of
// 60. In the laf case positions are those of the memory stream beneath, 10 to 30, while Stat gives
// the window's length of 20.
const StreamCase kStreamCases[] = {
    {"buffered: a read past the end is short, then empty", Kind::Buffered, 100,
     {{'r', 200, 0, S_OK, 100}, {'r', 10, 0, S_OK, 0}, {'R', 1, 0, kStreamEndOfData, 0}}},
    {"buffered: bad seek origin", Kind::Buffered, 100, {{'s', 0, 5, E_INVALIDARG, 0}}},
    {"buffered: from the end", Kind::Buffered, 100, {{'s', -10, 2, S_OK, 0}, {'p', 0, 0, S_OK, 90}, {'r', 20, 0, S_OK, 10}}},
    {"buffered: a seek past the end reads nothing", Kind::Buffered, 100,
     {{'r', 10, 0, S_OK, 10}, {'s', 150, 0, S_OK, 10}, {'r', 10, 0, S_OK, 0}, {'s', 70000, 0, S_OK, 150},
      {'r', 10, 0, S_OK, 0}, {'s', 95, 0, S_OK, 70000}, {'r', 10, 0, S_OK, 5}}},
    {"buffered: reads across a window edge and backwards", Kind::Buffered, 150000,
     {{'s', 65530, 0, S_OK, 0}, {'r', 20, 0, S_OK, 20}, {'s', 10, 0, S_OK, 65550}, {'r', 5, 0, S_OK, 5},
      {'s', 131070, 0, S_OK, 15}, {'r', 30000, 0, S_OK, 18930}, {'t', 0, 0, S_OK, 150000}}},
    {"buffered: a failing wrapped read is passed up", Kind::BufferedOverScripted, 100,
     {{'r', 100, 0, E_FAIL, 60}, {'r', 10, 0, E_FAIL, 0}, {'s', 10, 0, S_OK, 60}, {'r', 10, 0, S_OK, 10}}},
    {"memory: bad seek origin", Kind::Memory, 10, {{'s', 0, 5, kStreamBadSeekOrigin, 0}}},
    {"memory: seeks outside [0, size] fail in place", Kind::Memory, 10,
     {{'s', 4, 0, S_OK, 0}, {'s', 11, 0, kStreamSeekFailed, 4}, {'s', -1, 0, kStreamSeekFailed, 4},
      {'s', -5, 1, kStreamSeekFailed, 4}, {'s', 1, 2, kStreamSeekFailed, 4}, {'p', 0, 0, S_OK, 4},
      {'s', -3, 2, S_OK, 4}, {'r', 5, 0, S_OK, 3}}},
    {"memory: growing by one byte at the end", Kind::Memory, 10,
     {{'c', 0, 0, S_OK, 16384}, {'s', 10, 0, S_OK, 0}, {'w', 1, 0, S_OK, 1}, {'t', 0, 0, S_OK, 11}, {'c', 0, 0, S_OK, 16384}}},
    {"memory: capacity is the next 16 KB step above the size", Kind::Memory, 0,
     {{'c', 0, 0, S_OK, 0}, {'z', 16383, 0, S_OK, 0}, {'c', 0, 0, S_OK, 16384}, {'z', 16384, 0, S_OK, 0},
      {'c', 0, 0, S_OK, 16384}, {'z', 16385, 0, S_OK, 0}, {'c', 0, 0, S_OK, 32768}, {'t', 0, 0, S_OK, 16385}}},
    {"memory: 16 KB exactly takes 32 KB", Kind::Memory, 0, {{'z', 16384, 0, S_OK, 0}, {'c', 0, 0, S_OK, 32768}}},
    {"memory: reads past the end", Kind::Memory, 10,
     {{'r', 4, 0, S_OK, 4}, {'r', 20, 0, S_OK, 6}, {'r', 1, 0, S_OK, 0}, {'r', 0, 0, S_OK, 0},
      {'s', 8, 0, S_OK, 10}, {'R', 5, 0, kStreamEndOfData, 0}, {'R', 0, 0, S_OK, 0}}},
    {"memory: a size below the position", Kind::Memory, 10,
     {{'s', 8, 0, S_OK, 0}, {'z', 4, 0, S_OK, 0}, {'r', 4, 0, S_OK, 0}, {'w', 2, 0, S_OK, 2}, {'t', 0, 0, S_OK, 10}}},
    {"memory: a write whose end would wrap", Kind::Memory, 10,
     {{'s', 10, 0, S_OK, 0}, {'W', 0xFFFFFFF8u, 0, E_FAIL, 0}, {'t', 0, 0, S_OK, 10}, {'p', 0, 0, S_OK, 10}}},
    {"memory: sizes past the block limit", Kind::Memory, 10,
     {{'z', 0x7FFFFFFF, 0, E_FAIL, 0}, {'t', 0, 0, S_OK, 10}}},
    {"laf: reads stop at the window end", Kind::Laf, 100,
     {{'t', 0, 0, S_OK, 20}, {'p', 0, 0, S_OK, 10}, {'r', 50, 0, S_OK, 20}, {'r', 5, 0, S_OK, 0},
      {'R', 1, 0, kStreamEndOfData, 0}, {'w', 1, 0, NI, kUntouched}, {'z', 1, 0, NI, 0}, {'s', 0, 0, S_OK, 30}}},
    {"null stream", Kind::Null, 0,
     {{'w', 5, 0, S_OK, 5}, {'r', 5, 0, NI, kUntouched}, {'s', 9, 0, S_OK, 0}, {'z', 9, 0, S_OK, 0}, {'t', 0, 0, S_OK, 0}}},
    {"static null stream writes nothing anywhere", Kind::StaticNull, 0,
     {{'w', 5, 0, S_OK, kUntouched}, {'r', 5, 0, S_OK, kUntouched}, {'s', 9, 0, S_OK, kUntouched},
      {'z', 9, 0, S_OK, 0}, {'t', 0, 0, S_OK, kUntouched}}},
    {"multi stream without outputs", Kind::Multi, 0,
     {{'w', 5, 0, S_OK, 5}, {'r', 5, 0, NI, kUntouched}, {'s', 0, 0, NI, kUntouched}, {'z', 1, 0, NI, 0},
      {'t', 0, 0, NI, kUntouched}}},
};

// The windowed flag matters only for Kind::Buffered, where it puts a ScriptedStream beneath
// instead of a memory stream. BufferedOverScripted takes that branch whatever the flag says.
QimPtr<IXStream> MakeStream(Kind kind, uint32_t dataSize, bool windowed)
{
    std::string data = PatternBytes(0, dataSize);
    switch (kind) {
    case Kind::Memory: return XMemoryStream::CreateCopy(data.data(), dataSize);
    case Kind::Buffered:
    case Kind::BufferedOverScripted: {
        QimPtr<IXStream> b;
        EXPECT_EQ(Qimmo::GetInstance()->CreateInstanceAs(CLSID_XBufferedStream, IID_IXStream, reinterpret_cast<void**>(b.Receive())), S_OK);
        if (kind == Kind::Buffered && !windowed) {
            // SetStream belongs to the class and not to IXStream, hence the cast. It is valid
            // because the object was created from CLSID_XBufferedStream.
            static_cast<XBufferedStream*>(b.get())->SetStream(XMemoryStream::CreateCopy(data.data(), dataSize));
        } else {
            ScriptedStream* s = ScriptedStream::Create(data);
            // Set before the stream is handed over, so that the very first read meets it: of 100
            // bytes asked for, the case expects 60 and E_FAIL.
            if (kind == Kind::BufferedOverScripted) s->failReadsFrom = 60;
            static_cast<XBufferedStream*>(b.get())->SetStream(s);
        }
        return b;
    }
    case Kind::Laf: {
        QimPtr<XMemoryStream> m = XMemoryStream::CreateCopy(data.data(), dataSize);
        // Puts the memory stream at 10, the start of the window, where the case's first p step
        // expects to be.
        m->Seek(10, 0, nullptr);
        return XLafStream::Create(m, 10, 30);
    }
    case Kind::Null: return static_cast<XNullStream*>(QimCreateInstance(CLSID_XNullStream));
    case Kind::StaticNull: return StaticNullStream::GetInstance();
    case Kind::Multi: return static_cast<XMultiStream*>(QimCreateInstance(CLSID_XMultiStream));
    }
    // Every enumerator returns inside the switch, so only a value outside Kind gets here. The
    // caller's ASSERT_NE then ends the test.
    return nullptr;
}

TEST_F(XStreamTest, EdgeCases)
{
    // Holds pointers into the static table, which stay valid for the whole test.
    std::vector<std::pair<const StreamCase*, bool>> runs;  // each case, and buffered cases windowed too
    for (const StreamCase& c : kStreamCases) {
        runs.emplace_back(&c, false);
        if (c.kind == Kind::Buffered) runs.emplace_back(&c, true);
    }
    for (auto [pCase, windowed] : runs) {
        const StreamCase& c = *pCase;
        SCOPED_TRACE(testing::Message() << c.name << (windowed ? " (windowed)" : ""));
        QimPtr<IXStream> s = MakeStream(c.kind, c.dataSize, windowed);
        ASSERT_NE(s.get(), nullptr);
        // The byte comparison needs a stream that reports its position and writes the count. A
        // read from the null stream leaves count at 0xDEAD, and comparing that many bytes would
        // fail for no good reason.
        const bool checksBytes = c.kind == Kind::Memory || c.kind == Kind::Buffered || c.kind == Kind::Laf;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& st = c.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i << " '" << st.op << "'");
            uint32_t position = 0, count = 0xDEAD, old = 0xDEAD;
            // A seek by 0 from the current position reports it without moving, so the case is not
            // disturbed. It has to come before the step, because a read or write moves the
            // position.
            if (checksBytes) s->Seek(0, 1, &position);
            // A W step passes a count near 4 GB that the stream must refuse before it touches the
            // data, so 16 bytes are enough. Values of a that are negative or a million and above,
            // such as the size 0x7FFFFFFF, get an empty buffer instead of a huge allocation.
            std::string bytes(st.op == 'W' ? 16 : static_cast<size_t>(st.a > 0 && st.a < 1000000 ? st.a : 0), '\0');
            switch (st.op) {
            case 'r':
            case 'R':
                // The null count changes the result expected of a short read: with a count it is
                // S_OK and the smaller number, without one it is kStreamEndOfData.
                EXPECT_EQ(s->Read(bytes.data(), static_cast<uint32_t>(st.a), st.op == 'r' ? &count : nullptr), st.hr);
                if (st.op == 'r') {
                    EXPECT_EQ(count, st.out);
                }
                if (checksBytes && st.op == 'r') {
                    EXPECT_EQ(bytes.substr(0, count), PatternBytes(position, count));
                }
                break;
            case 'w':
            case 'W':
                // Writing the pattern that belongs to the current position keeps the written part
                // equal to the test data, so a later read over it could be checked in the same
                // way.
                bytes = PatternBytes(position, static_cast<uint32_t>(bytes.size()));
                EXPECT_EQ(s->Write(bytes.data(), static_cast<uint32_t>(st.a), st.op == 'w' ? &count : nullptr), st.hr);
                if (st.op == 'w') {
                    EXPECT_EQ(count, st.out);
                }
                break;
            case 's':
                EXPECT_EQ(s->Seek(static_cast<int32_t>(st.a), st.b, &old), st.hr);
                // Compared after a failed seek too: the memory stream still reports its position,
                // as in the cases that expect 4 beside kStreamSeekFailed.
                EXPECT_EQ(old, st.out);
                break;
            case 'z': EXPECT_EQ(s->SetSize(static_cast<uint32_t>(st.a)), st.hr); break;
            case 't': {
                XStreamStat stat = {0xDEAD, nullptr, 0};
                EXPECT_EQ(s->Stat(&stat), st.hr);
                EXPECT_EQ(stat.uSize, st.out);
                break;
            }
            case 'c': {
                // Only the memory cases use this step, as it needs the stream to offer
                // IXMemoryMappedStream. The ASSERT stops the test before a null pointer would be
                // used.
                QimPtr<IXMemoryMappedStream> m;
                ASSERT_EQ(s->QueryInterface(IID_IXMemoryMappedStream, reinterpret_cast<void**>(m.Receive())), S_OK);
                XStreamBuffer buffer = {};
                EXPECT_EQ(m->GetBuffer(&buffer), S_OK);
                EXPECT_EQ(buffer.uCapacity, st.out);
                break;
            }
            case 'p':
                EXPECT_EQ(s->Seek(0, 1, &old), S_OK);
                EXPECT_EQ(old, st.out);
                break;
            }
        }
    }
}

}  // namespace

namespace {

// Random reads and seeks through a buffered stream give exactly what a direct model of the
// data gives, including past the end and across windows.
TEST_F(XStreamTest, BufferedReadsMatchTheDataWhereverTheySeek)
{
    // A fixed seed repeats the same seeks and reads on each execution, so a failure can be
    // reproduced. The state runs on from one run to the next, so changing the number of steps
    // changes the later runs as well.
    uint32_t x = 2463534242u;  // xorshift32
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    // Each of the six sizes is used twice, first over memory and then over the scripted stream:
    // run 7 takes 65536 bytes, windowed.
    for (uint32_t run = 0; run < 12; ++run) {
        const uint32_t size = std::vector<uint32_t>{0, 1, 65535, 65536, 65537, 200000}[run / 2];
        const bool windowed = run % 2 == 1;
        const std::string data = PatternBytes(0, size);
        QimPtr<XBufferedStream> b = QimNewObject<XBufferedStream>();
        if (windowed)
            b->SetStream(ScriptedStream::Create(data));
        else
            b->SetStream(XMemoryStream::CreateCopy(data.data(), size));
        uint32_t position = 0;
        // Large enough for the longest read, since n is at most 69999.
        std::string out(70000, '\0');
        for (int step = 0; step < 300; ++step) {
            if (next() % 3 == 0) {
                // Adding 70000 lets the seek land past the end and keeps the divisor above zero
                // when size is 0. The largest result, 269999, fits the int32_t that Seek takes.
                position = next() % (size + 70000);
                ASSERT_EQ(b->Seek(static_cast<int32_t>(position), 0, nullptr), S_OK);
            }
            uint32_t n = next() % 70000, count = 0;
            ASSERT_EQ(b->Read(out.data(), n, &count), S_OK);
            // The test comes before the subtraction because size - position is unsigned: with size
            // 1 and position 5 it would wrap to 4294967292 instead of giving 0.
            uint32_t expected = position < size ? std::min(n, size - position) : 0;
            ASSERT_EQ(count, expected) << size << " at " << position;
            // std::string::substr throws when its start is past the end, so a position out there
            // is brought back to size, where the result is empty.
            ASSERT_EQ(out.substr(0, count), data.substr(position < size ? position : size, count));
            position += count;
        }
    }
}

}  // namespace
