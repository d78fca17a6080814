// The data pipe: command lengths, the stream packet and its timing, what a receiver stores
// and reads, the data errors of gaps and of a stream past its ring, and whole turns between
// three devices.
#include <gtest/gtest.h>

#include <vector>

#include "net/session/tNetDataGram.h"
#include "net/session/tNetDataGramPadState.h"
#include "net/session/tNetDataPipe.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetHarness.h"
#include "tests/net/transport/NetTransportFixture.h"

namespace {

// Feeds hand-built packets to one pipe and checks its positions, flags, returned commands and the
// packets caught by the fixture's transport. SetUp leaves the pipe running but in no turn, so each
// fixture test that uses it first calls SetMode, which picks sender or receiver and restarts the
// positions at 0. A sender can read its own stream back, which lets several tests exercise Send
// and Recv without a second device. Time moves only through NetFakeClock here. PlayTurn instead
// joins three pipes through NetHarness, and the last two tests judge the commands and error flags
// it collected.
class DataPipe : public NetTransportTest {
protected:
    void SetUp() override
    {
        NetTransportTest::SetUp();
        m_Pipe.Open(&m_Session);
        m_Pipe.Update();
        ASSERT_TRUE(m_Pipe.TestFlag(kPipeRunning));
    }
    // A stream packet of the position with the given bytes, newest first.
    static std::vector<uint8_t> Stream(uint32_t position, const std::vector<uint8_t>& newestFirst, uint8_t owner = 7)
    {
        // The header takes 10 bytes: channel 4, kind 40, four session bytes, the owner, a zero and
        // the position low byte first. The position counts the stream up to and including the
        // newest byte, so position 5 with 5 bytes covers bytes 0 to 4.
        std::vector<uint8_t> p = {4, 40, 0, 0, 0, 0, owner, 0, static_cast<uint8_t>(position), static_cast<uint8_t>(position >> 8)};
        p.insert(p.end(), newestFirst.begin(), newestFirst.end());
        return p;
    }
    void Receive(const std::vector<uint8_t>& packet, uint32_t from = 3)
    {
        tNetAddress a;
        a.SetPeerId(from);
        // The length passed leaves out the first two bytes, channel and kind, though the pointer
        // still starts at them. A bare 10-byte header therefore counts as 8.
        m_Pipe.ProcessPacket(a, packet.data(), static_cast<uint32_t>(packet.size() - 2));
    }
    std::vector<uint8_t> Next()
    {
        const uint8_t* c = m_Pipe.Recv();
        // The kind byte alone decides how many bytes belong to the command. An empty vector stands
        // for a null from Recv.
        return c ? std::vector<uint8_t>(c, c + tNetDataPipe::kLengths[c[0]]) : std::vector<uint8_t>{};
    }

    tNetSession m_Session;
    tNetDataPipe m_Pipe;
};

TEST_F(DataPipe, EachKindTakesItsLengthAndAnInvalidKindIsADataError)
{
    m_Pipe.SetMode(7, true);
    const std::vector<std::vector<uint8_t>> commands = {
        {1, 0x10, 0x20, 0x30, 0x40}, {2, 9}, {3, 1, 2, 3, 4}, {4}, {5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
        {6}, {7}};
    for (const auto& c : commands) {
        // A zero byte ahead of each command takes one position but is no command: Recv must step
        // over it, or the comparisons below would fail.
        m_Pipe.Send(std::vector<uint8_t>{0}.data());
        m_Pipe.Send(c.data());
    }
    // Seven zero bytes and 33 bytes of commands make 40.
    EXPECT_EQ(m_Pipe.GetWritePosition(), 7u + 5 + 2 + 5 + 1 + 18 + 1 + 1);
    for (const auto& c : commands) EXPECT_EQ(Next(), c);
    EXPECT_TRUE(Next().empty());

    const uint8_t invalid[] = {8, 0, 0};
    m_Pipe.Send(invalid);
    EXPECT_EQ(m_Pipe.GetWritePosition(), 40u) << "no length for kind 8: nothing appended";
    m_Pipe.SetMode(7, false);
    // Send refuses kind 8, so the bad byte has to come in by packet. In stream order the bytes are
    // 0, 8, 2: the zero is skipped and the 8 raises the error.
    Receive(Stream(3, {2, 8, 0}));
    EXPECT_EQ(m_Pipe.Recv(), nullptr);
    EXPECT_TRUE(m_Pipe.TestFlag(kPipeDataError));
    m_Pipe.Send(commands[0].data());
    EXPECT_EQ(m_Pipe.GetWritePosition(), 3u) << "nothing appended after a data error";
    m_Pipe.SetMode(7, true);
    EXPECT_FALSE(m_Pipe.TestFlag(kPipeDataError)) << "a new turn clears it";
    EXPECT_EQ(m_Pipe.GetWritePosition(), 0u);
}

TEST_F(DataPipe, TheSenderBroadcastsTheNewestBytesEvery500Ms)
{
    // Set before SetMode so that the 500 ms run from 1000, which makes 1499 one too early and 1500
    // just due.
    NetFakeClock::Set(1000);
    m_Pipe.SetMode(7, true);
    m_Pipe.Update();
    EXPECT_TRUE(m_Transport.m_Sent.empty()) << "nothing at position 0";
    tNetDataGramTurnEntry entry;
    entry.SetClock(0x04030201);
    m_Pipe.Send(entry.GetBytes());
    tNetDataGramFrameDelta delta;
    delta.SetDelta(20);
    m_Pipe.Send(delta.GetBytes());
    NetFakeClock::Set(1499);
    m_Pipe.Update();
    EXPECT_TRUE(m_Transport.m_Sent.empty());
    NetFakeClock::Set(1500);
    m_Pipe.Update();
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    // Position 7 is the 5-byte turn entry plus the 2-byte delta. The payload runs backwards
    // through the stream: 20, 2 is the delta reversed, then 4, 3, 2, 1 is the clock from its high
    // byte down, and the last 1 is the entry's kind.
    EXPECT_EQ(m_Transport.m_Sent[0], (std::vector<uint8_t>{4, 40, 0, 0, 0, 0, 7, 0, 7, 0, 20, 2, 4, 3, 2, 1, 1}));

    // A long stream: 556 bytes, the position modulo 65,536.
    for (int i = 0; i < 10000; ++i) m_Pipe.Send(delta.GetBytes());
    NetFakeClock::Set(2000);
    m_Pipe.Update();
    ASSERT_EQ(m_Transport.m_Sent.size(), 2u);
    const std::vector<uint8_t>& p = m_Transport.m_Sent[1];
    // The 10-byte header and the 556 newest bytes; the older part of the stream is left out.
    ASSERT_EQ(p.size(), 566u);
    // 7 bytes from before plus 10,000 deltas of 2 bytes give 20,007, sent as 0x27 and then 0x4E.
    EXPECT_EQ(p[8] | p[9] << 8, 20007);
    EXPECT_EQ(p[10], 20);
    EXPECT_EQ(p[11], 2);
}

TEST_F(DataPipe, AReceiverStoresOnlyNewBytesAndNeverMovesBack)
{
    m_Pipe.SetMode(7, false);
    // Stream: {1,a,b,c,d} {2,5}: 7 bytes; first the 5, then all 7 with 2 new.
    Receive(Stream(5, {0xD, 0xC, 0xB, 0xA, 1}));
    EXPECT_EQ(Next(), (std::vector<uint8_t>{1, 0xA, 0xB, 0xC, 0xD}));
    // Position 7 less the 5 bytes held leaves 2 new ones, the first two of the payload. The 0xEE
    // filler stands where the old bytes would be, so storing it would show up in the next command.
    Receive(Stream(7, {5, 2, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(Next(), (std::vector<uint8_t>{2, 5})) << "the old bytes were not stored again";
    Receive(Stream(5, {0xD, 0xC, 0xB, 0xA, 1}));
    EXPECT_EQ(m_Pipe.GetWritePosition(), 7u) << "an older packet changes nothing";

    // Apart from the short one, each packet claims position 9 with two bytes, exactly what would
    // extend a stream of 7, so only the field named beside it can be the reason it is ignored. The
    // short one has 9 bytes in all, which counts as 7.
    const std::vector<std::pair<std::vector<uint8_t>, uint32_t>> ignored = {
        {Stream(9, {0, 0}, 8), 3},                       // another owner
        {{4, 40, 1, 0, 0, 0, 7, 0, 9, 0, 0, 0}, 3},      // another session
        {Stream(9, {0, 0}), 4},                          // not the owner's address
        {{4, 40, 0, 0, 0, 0, 7, 0, 9}, 3},                // payload under 8 bytes
        {{4, 41, 0, 0, 0, 0, 7, 0, 9, 0, 0, 0}, 3},       // another kind
    };
    tNetAddress owner;
    owner.SetPeerId(3);
    // With an address given, the stream must also come from that peer. The turns above gave none
    // and took packets from peer 3.
    m_Pipe.SetMode(7, false, owner);
    // SetMode put the position back to 0, so the whole stream is sent again to reach 7 before the
    // ignored packets are tried.
    Receive(Stream(7, {5, 2, 0xD, 0xC, 0xB, 0xA, 1}));
    for (const auto& [packet, from] : ignored) {
        Receive(packet, from);
        EXPECT_EQ(m_Pipe.GetWritePosition(), 7u);
    }
    m_Pipe.SetMode(7, true);
    Receive(Stream(9, {0, 0}));
    EXPECT_EQ(m_Pipe.GetWritePosition(), 0u) << "a sender takes no stream";
}

TEST_F(DataPipe, AGapIsADataErrorAtOnce)
{
    m_Pipe.SetMode(7, false);
    Receive(Stream(2, {5, 2}));
    // Position 10 with 3 bytes: bytes 2 to 6 were never seen.
    Receive(Stream(10, {0, 0, 0}));
    EXPECT_TRUE(m_Pipe.TestFlag(kPipeDataError));
    // The three bytes that did arrive are not stored either, so the stream held stays free of
    // holes.
    EXPECT_EQ(m_Pipe.GetWritePosition(), 2u);
    // The delta {2, 5} arrived whole and was never read, yet the error withholds it too.
    EXPECT_EQ(m_Pipe.Recv(), nullptr);
}

TEST_F(DataPipe, APartialCommandWaitsWithTheReadPositionKept)
{
    m_Pipe.SetMode(7, false);
    Receive(Stream(5, {0xC, 0xB, 0xA, 3, 0}));  // a zero byte, then 4 bytes of a turn end
    EXPECT_EQ(m_Pipe.PeekKind(), 0);
    // Kind 3 needs 5 bytes and only 4 are there, so Recv returns null rather than a cut command.
    EXPECT_EQ(m_Pipe.Recv(), nullptr);
    EXPECT_EQ(m_Pipe.GetReadPosition(), 1u) << "the zero byte is taken, the command is not";
    // These 6 bytes cover positions 1 to 6 and overlap the four already held. Only 0xD and 0xE are
    // new; 0xD completes the command and 0xE is left behind it.
    Receive(Stream(7, {0xE, 0xD, 0xC, 0xB, 0xA, 3}));
    EXPECT_EQ(m_Pipe.PeekKind(), 3);
    EXPECT_EQ(m_Pipe.GetReadPosition(), 1u) << "peeking takes nothing";
    EXPECT_EQ(Next(), (std::vector<uint8_t>{3, 0xA, 0xB, 0xC, 0xD}));
}

TEST_F(DataPipe, FindNextStartsAtTheLaterPositionAndMovesPastAWholeMatch)
{
    m_Pipe.SetMode(7, true);
    const uint8_t delta[] = {2, 1}, end[] = {3, 9, 0, 0, 0}, zero[] = {0};
    m_Pipe.Send(delta);  // 0
    m_Pipe.Send(end);    // 2
    m_Pipe.Send(zero);   // 7
    m_Pipe.Send(delta);  // 8
    uint32_t position = 0;
    const uint8_t* found = m_Pipe.FindNext(2, &position);
    ASSERT_NE(found, nullptr);
    // The match lies at 0 and the position is left at its end, 2, so the same call repeated goes
    // on to the next match.
    EXPECT_EQ(position, 2u);
    found = m_Pipe.FindNext(2, &position);
    ASSERT_NE(found, nullptr);
    // The search steps over the turn end and the zero byte, finds the delta at 8 and leaves 8 + 2.
    EXPECT_EQ(position, 10u);
    EXPECT_EQ(m_Pipe.FindNext(2, &position), nullptr);
    // A search without a match leaves the position where it was, so it can be repeated once more
    // has been sent.
    EXPECT_EQ(position, 10u);
    // From the read position when it lies further on.
    ASSERT_NE(m_Pipe.Recv(), nullptr);
    ASSERT_NE(m_Pipe.Recv(), nullptr);
    position = 0;
    ASSERT_NE(m_Pipe.FindNext(2, &position), nullptr);
    // Two Recv calls took 2 + 5 bytes, so the search begins at 7 and finds the delta at 8.
    // Starting from the given 0 would have ended at 2.
    EXPECT_EQ(position, 10u);
    EXPECT_EQ(m_Pipe.GetReadPosition(), 7u) << "finding takes nothing";
}

TEST_F(DataPipe, ACommandOverTheRingsEndIsWrittenAndReadWhole)
{
    m_Pipe.SetMode(7, true);
    const uint8_t zero[] = {0};
    // Leaves 7 bytes before the ring's end, so of the 18 bytes of the pad state 7 go there and 11
    // go to the ring's start.
    for (uint32_t i = 0; i < tNetDataPipe::kRingSize - 7; ++i) m_Pipe.Send(zero);
    EXPECT_EQ(m_Pipe.Recv(), nullptr) << "the zero bytes are taken";
    tNetDataGramPadState pad;
    pad.SetButtons(0x80402010);
    // Thirteen different values, so a byte lost or swapped at the wrap is noticed.
    for (uint32_t i = 0; i < 13; ++i) pad.SetAnalog(i, static_cast<int8_t>(i + 1));
    m_Pipe.Send(pad.GetBytes());
    const uint8_t* c = m_Pipe.Recv();
    ASSERT_NE(c, nullptr);
    // Reads 18 bytes straight from the pointer: Recv has to hand out a wrapped command in one
    // piece.
    EXPECT_EQ(std::vector<uint8_t>(c, c + 18), std::vector<uint8_t>(pad.GetBytes(), pad.GetBytes() + 18));
}

TEST(DataGrams, TheRecordsLayTheirValuesOutLowByteFirst)
{
    tNetDataGramPadState pad;
    EXPECT_EQ(pad.GetRepeat(), 0);
    pad.SetButtons(0x04030201);
    pad.SetAnalog(0, 9);
    pad.SetAnalog(12, -1);
    // Indices end at 12. Index 13 would fall on the repeat count's low byte at offset 18, so it
    // must be ignored, and reading it gives 0.
    pad.SetAnalog(13, 7);
    pad.SetRepeat(0x00FF);
    // 0x00FF goes to 0x0100, which checks the carry into the high byte; DecRepeat below checks the
    // borrow.
    pad.IncRepeat();
    const uint8_t* b = pad.GetBytes();
    // The repeat count sits at offsets 18 and 19, behind the 18 bytes that make up the command, so
    // Send does not carry it.
    EXPECT_EQ(std::vector<uint8_t>(b, b + 20),
              (std::vector<uint8_t>{5, 1, 2, 3, 4, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x00, 0x01}));
    EXPECT_EQ(pad.GetAnalog(13), 0);
    pad.DecRepeat();
    EXPECT_EQ(pad.GetRepeat(), 0xFF);
    tNetDataGramTurnEnd end;
    end.SetClock(0xA0B0C0D0);
    EXPECT_EQ(std::vector<uint8_t>(end.GetBytes(), end.GetBytes() + 5), (std::vector<uint8_t>{3, 0xD0, 0xC0, 0xB0, 0xA0}));
    EXPECT_EQ(tNetDataGramTurnEntry().GetBytes()[0], 1);
}

TEST_F(DataPipe, AKillBeforeTheFirstUpdateCloses)
{
    tNetDataPipe pipe;
    pipe.Open(&m_Session);
    pipe.Kill();
    pipe.Update();
    pipe.Update();
    // Compares the whole flag word, so a running flag left set would fail as well.
    EXPECT_EQ(pipe.GetFlags(), 1u << kPipeClosed);
}

// Device 0 owns the turn and appends ticks of a frame delta and a pad state (20 bytes a
// tick) until n commands; the other two read.
struct TurnRun {
    // Indexed by receiver: device 1 fills entry 0 and device 2 entry 1.
    std::vector<std::vector<uint8_t>> read[2];
    bool error[2] = {};
};

TurnRun PlayTurn(uint32_t commands, uint32_t bytesPerTick, const UdpFault::Rates& rates, uint32_t seed = 3)
{
    NetHarness h;
    EXPECT_TRUE(h.Open(3, seed, rates));
    tNetDataPipe pipes[3];
    TurnRun run;
    uint32_t sent = 0;
    for (uint32_t k = 0; k < 3; ++k) {
        NetHarness::Device& d = h.Get(k);
        d.man.SetChannelForTests(4, &pipes[k]);
        pipes[k].Open(&d.session);
        pipes[k].Update();
        tNetAddress owner;
        owner.SetPeerId(1);
        pipes[k].SetMode(1, k == 0, k == 0 ? tNetAddress{} : owner);
        // The callback refers to the pipes, the run and the count in PlayTurn's frame, so it may
        // run only while PlayTurn does. The loop variable k is copied, as it changes with each
        // pass.
        d.update = [&, k] {
            tNetDataPipe& p = pipes[k];
            if (k == 0) {
                // One pass appends a pair of 2 + 18 bytes, so 20 bytes a tick is one pair and 400
                // is twenty.
                for (uint32_t b = 0; b < bytesPerTick && sent < commands; b += 20, sent += 2) {
                    tNetDataGramFrameDelta delta;
                    delta.SetDelta(static_cast<uint8_t>(sent));
                    tNetDataGramPadState pad;
                    // The product wraps modulo 2^32, and as the multiplier is odd, different
                    // counts give different buttons. A receiver's command can thus be checked from
                    // its index alone.
                    pad.SetButtons(sent * 2654435761u);
                    p.Send(delta.GetBytes());
                    p.Send(pad.GetBytes());
                }
            } else {
                while (const uint8_t* c = p.Recv()) run.read[k - 1].emplace_back(c, c + tNetDataPipe::kLengths[c[0]]);
                // Read after the loop, since Recv itself can raise the error.
                run.error[k - 1] = p.TestFlag(kPipeDataError);
            }
            p.Update();
        };
    }
    // Ends early on full delivery to both receivers or on an error at both; otherwise the limit
    // ends it. The result is not checked here, as the callers judge the run.
    h.StepUntil([&] { return (sent >= commands && run.read[0].size() >= commands && run.read[1].size() >= commands) || (run.error[0] && run.error[1]); },
                commands * 20 + 5000);
    // Further steps after the goal, so that a surplus command or a late error still shows in the
    // run.
    for (int i = 0; i < 40; ++i) h.Step();
    return run;
}

TEST(DataPipeTurn, ATwoThousandCommandTurnArrivesIntactOnBothReceivers)
{
    const TurnRun run = PlayTurn(2000, 20, {});
    for (int r = 0; r < 2; ++r) {
        ASSERT_EQ(run.read[r].size(), 2000u);
        EXPECT_FALSE(run.error[r]);
        for (uint32_t i = 0; i < 2000; i += 2) {
            // Even indices hold deltas, whose value is the index cut to 8 bits: command 256
            // carries 0. The pad state made from the same count follows it.
            EXPECT_EQ(run.read[r][i], (std::vector<uint8_t>{2, static_cast<uint8_t>(i)}));
            tNetDataGramPadState pad;
            pad.SetButtons(i * 2654435761u);
            ASSERT_EQ(run.read[r][i + 1], std::vector<uint8_t>(pad.GetBytes(), pad.GetBytes() + 18)) << i;
        }
    }
}

TEST(DataPipeTurn, ATurnPastTheRingEndsInTheDataErrorNotAStall)
{
    // 70,000 bytes at 400 a tick: every packet carries the newest 556, so nothing is missed
    // until the stream outgrows the ring.
    const TurnRun run = PlayTurn(7000, 400, {});
    for (int r = 0; r < 2; ++r) {
        // Receivers that merely stopped would run into the step limit with this flag still false.
        EXPECT_TRUE(run.error[r]);
        EXPECT_LT(run.read[r].size(), 7000u);
    }
}

}  // namespace
