/*
 * Raw pad states are injected into a player manager by pad id and source, and the checks follow
 * them to the players' raw pads and on to the held, pressed and released bits that a reader gets.
 * Edge checks read after a tick, because an edge is worked out once per tick count. The async
 * tests call the manager's update directly during a running turn and look at the recording it
 * builds, or hand it a received one to play. The network tests use a data pipe instead, where pad
 * states are timed by the throttle's clock.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameFlow.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "net/NetworkMan.h"
#include "net/session/tNetDataGram.h"
#include "net/session/tNetDataPipe.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetSession.h"
#include "net/session/tNetThrottle.h"
#include "src/core/object/QimAlloc.h"
#include "tests/game/TestTeams.h"
#include "tests/game/input/PadTestTree.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "tests/support/DebugCapture.h"

namespace {

using PlayerManTest = PadTest;

// A menu player is tied to the pad of its own index from the start, while a match player starts
// with pad id -1. The tests below therefore set m_nPadId before a local pad injected by id can
// reach a match player.
TEST_F(PlayerManTest, InitMakesFourFrontendAndFourMatchPlayers)
{
    EXPECT_EQ(g_pPlayerMan, m_players.get());
    for (uint32_t i = 0; i < 4; ++i) {
        Player* f = m_players->GetMenuPlayer(i);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->m_uFlags, kPlayerFrontend);
        EXPECT_EQ(f->m_nPadId, static_cast<int32_t>(i));
        EXPECT_EQ(f->m_uControlKind, kPlayerLocal);
        ASSERT_TRUE(Match(i));
        EXPECT_EQ(Match(i)->m_uControlKind, kPlayerLocal);
        EXPECT_EQ(Match(i)->m_nPadId, -1);
        EXPECT_EQ(Match(i)->m_uGroups, kTaskGroupReplay) << "in replay snapshots only";
        // Pins the number of bytes a player adds to a snapshot, so a change to the saved state
        // shows up here.
        EXPECT_EQ(Match(i)->GetStateSize(), 57u);
    }
}

// One bit held for three ticks and a second bit over it: pressed once on the way down,
// released once on the way up, held every tick.
TEST_F(PlayerManTest, EdgesFollowTheTruthTable)
{
    struct Row {
        uint32_t raw, pressed, released;
    };
    // Traced against the row before: 1 to 3 presses 3 & ~1 = 2, 3 to 2 releases 3 & ~2 = 1, 2 to 2
    // gives no edge, and 2 to 0 releases 2.
    const Row rows[] = {{1, 1, 0}, {3, 2, 0}, {2, 0, 1}, {2, 0, 0}, {0, 0, 2}, {1, 1, 0}};
    Match(0)->m_nPadId = 0;
    // One pad state is carried through the rows because it keeps the held bits and the stamp of
    // the last read. A fresh one for each row would report a button that is still held as newly
    // pressed.
    PadState pad{};
    for (const Row& r : rows) {
        m_players->InjectPadState(0, Pad(r.raw, kPadSourceLocal));
        Tick();
        ReadGamePad(&pad, kPadReadNormal, Match(0)->m_uSerial);
        EXPECT_EQ(pad.uHeld, r.raw);
        EXPECT_EQ(pad.uPressed, r.pressed) << "raw " << r.raw;
        EXPECT_EQ(pad.uReleased, r.released) << "raw " << r.raw;
        EXPECT_EQ(pad.uStamp, m_players->GetTick());
    }
    // A second read in the same tick keeps the edges and refreshes the analogue bytes.
    m_players->InjectPadState(0, Pad(1, kPadSourceLocal, 9));
    // Button 1 was already down at the first read, so an edge worked out anew would be 1 & ~1 = 0.
    // The stamp of the current tick is what keeps the press at 1.
    ReadGamePad(&pad, kPadReadNormal, Match(0)->m_uSerial);
    EXPECT_EQ(pad.uPressed, 1u);
    EXPECT_EQ(pad.uHeld, 1u);
    EXPECT_EQ(pad.aAnalogue[0], 9);
}

// A pad reaches a player when its source matches and its id is either 255 or the player's own pad
// id. The source follows from the control kind, except that Match(3), though local, listens to the
// replay source once it is in replay.
TEST_F(PlayerManTest, RoutingReachesThePlayersOfTheSourceAndPadId)
{
    Match(0)->m_nPadId = 0;
    Match(1)->SetControlKind(kPlayerComputer);
    Match(1)->m_nPadId = 1;
    Match(2)->SetControlKind(kPlayerRemote);
    Match(3)->m_nPadId = 0;
    Match(3)->SetReplay(true);
    EXPECT_EQ(Match(2)->m_uFlags, kPlayerRemoteSource);
    Player* all[8];
    for (uint32_t i = 0; i < 4; ++i) all[i] = Match(i), all[4 + i] = m_players->GetMenuPlayer(i);
    struct Case {
        uint8_t id, source;
        uint32_t reached;  // bits 0-3 match players, 4-7 front-end players
    };
    // Id 255 from the local source gives 0xF1: match player 0 and the four menu players. Id 0
    // gives 0x11, without match player 3, which shares pad id 0 but is in replay. Id 2 from the
    // remote source reaches nobody, because the remote match player still has pad id -1.
    const Case cases[] = {
        {255, kPadSourceComputer, 0x02}, {255, kPadSourceReplay, 0x08}, {255, kPadSourceRemote, 0x04},
        {255, kPadSourceLocal, 0xF1},    {0, kPadSourceLocal, 0x11},    {1, kPadSourceLocal, 0x20},
        {1, kPadSourceComputer, 0x02},   {2, kPadSourceRemote, 0x00},   {4, kPadSourceLocal, 0x00},
    };
    // The marker differs in each case (0x200, 0x300 and so on), so a pad left in a player by an
    // earlier case is not counted as reached.
    uint32_t marker = 0x100;
    for (const Case& c : cases) {
        marker += 0x100;
        RawPadState pad = Pad(marker, c.source);
        // A foreign serial, to show that the manager replaces it with that of the player it
        // delivers to.
        pad.uSerial = 77;
        m_players->InjectPadState(c.id, pad);
        uint32_t reached = 0;
        for (uint32_t i = 0; i < 8; ++i) {
            if (all[i]->GetRawPad().uButtons != marker) continue;
            reached |= 1u << i;
            EXPECT_EQ(all[i]->GetRawPad().uSerial, all[i]->m_uSerial) << "the receiver's serial";
        }
        EXPECT_EQ(reached, c.reached) << "id " << int(c.id) << " source " << int(c.source);
    }
}

// Mode 1 blocks every kind of player, while with bit 1 set the remote player reads normally and
// the block flag makes no difference: columns 2 and 3 of the table agree in each row. The stamp is
// written in all twenty combinations, even where the rest of the pad is left alone.
TEST_F(PlayerManTest, ReadPadModes)
{
    // kCleared zeroes the buttons, the edges and the latch but leaves the previous held bits.
    // kClearedHeld zeroes the held and released bits and leaves the pressed bits and the latch.
    // Both zero the analogue bytes.
    enum Outcome { kNormal, kCleared, kClearedHeld, kUnchanged };
    Match(1)->SetControlKind(kPlayerRemote);
    Match(2)->SetControlKind(kPlayerComputer);
    Match(3)->SetReplay(true);
    Player* players[] = {Match(0), Match(1), Match(2), Match(3), nullptr};
    // Written straight into the raw pads, so that control kind and pad id play no part in what the
    // players hold.
    for (Player* p : players)
        if (p) p->GetRawPad() = Pad(0x30, 0, 5);
    // Rows: local, remote, computer, local in replay, none; columns: modes 0 to 3 (bit 0 the
    // block flag, bit 1 remote players only).
    const Outcome table[5][4] = {
        {kNormal, kClearedHeld, kCleared, kCleared},
        {kNormal, kClearedHeld, kNormal, kNormal},
        {kNormal, kClearedHeld, kUnchanged, kUnchanged},
        {kNormal, kClearedHeld, kUnchanged, kUnchanged},
        {kClearedHeld, kClearedHeld, kUnchanged, kUnchanged},
    };
    Tick(3);
    for (uint32_t row = 0; row < 5; ++row) {
        for (uint32_t mode = 0; mode < 4; ++mode) {
            PadState pad;
            // The fill makes an untouched field readable as 0x55555555, which tells a field that
            // was left alone from one that was set to zero.
            std::memset(&pad, 0x55, sizeof(pad));
            m_players->ReadPad(players[row], &pad, mode);
            const uint32_t w = 0x55555555u;
            SCOPED_TRACE(testing::Message() << "row " << row << " mode " << mode);
            EXPECT_EQ(pad.uStamp, 3u);
            switch (table[row][mode]) {
            case kNormal:
                EXPECT_EQ(pad.uHeld, 0x30u);
                EXPECT_EQ(pad.uPrevHeld, 0x30u);
                EXPECT_EQ(pad.aAnalogue[0], 5);
                break;
            case kCleared:
                EXPECT_EQ(pad.uPrevHeld, w);
                EXPECT_EQ(pad.uHeld | pad.uReleased | pad.uPressed | pad.uLatch, 0u);
                EXPECT_EQ(pad.aAnalogue[0] | pad.aAnalogue[12], 0);
                break;
            case kClearedHeld:
                EXPECT_EQ(pad.uHeld | pad.uReleased, 0u);
                EXPECT_EQ(pad.uPressed, w);
                EXPECT_EQ(pad.uLatch, w);
                EXPECT_EQ(pad.aAnalogue[0] | pad.aAnalogue[12], 0);
                break;
            case kUnchanged:
                EXPECT_EQ(pad.uHeld, w);
                EXPECT_EQ(pad.uPressed, w);
                EXPECT_EQ(pad.aAnalogue[0], 0x55);
                break;
            }
        }
    }
}

TEST_F(PlayerManTest, MergedMenuPadsOrTheButtonsAndSumTheAnalogueBytes)
{
    // The two analogue bytes are 200, stored as -56, and 100. Their sum is 44 either way, so the
    // merge wraps and does not clamp at 127.
    RawPadState a = Pad(0x1, kPadSourceLocal), b = Pad(0x4, kPadSourceLocal);
    a.aAnalogue[3] = static_cast<int8_t>(200);
    b.aAnalogue[3] = 100;
    m_players->InjectPadState(0, a);
    m_players->InjectPadState(1, b);
    Tick();  // a fresh pad's stamp is tick 0
    // Each menu player needs a PadState of its own to keep its edges. Their zero stamps would
    // equal the tick count without the tick above, and the read would then count as a repeat and
    // miss the presses.
    PadState pads[4] = {}, out{};
    out.uStamp = 1234;
    ReadMergedMenuPads(&out, pads, kPadReadNormal);
    EXPECT_EQ(out.uHeld, 0x5u);
    EXPECT_EQ(out.uPressed, 0x5u);
    EXPECT_EQ(out.aAnalogue[3], 44) << "(200 + 100) mod 256";
    EXPECT_EQ(out.uStamp, 1234u) << "not written";
}

// Serials run from 0 to 253, so the one after 253 is (253 + 1) % 254 = 0. They stay below 254 and
// fit in the single byte that the network tests use for a player id.
TEST_F(PlayerManTest, SerialsGoRoundFrom253To0)
{
    Player* p = Match(0);
    p->Reset();
    uint32_t previous = p->m_uSerial;
    bool wrapped = false;
    // 300 resets are more than the 254 serials there are, so the wrap is met whatever serial the
    // run starts from.
    for (int i = 0; i < 300; ++i) {
        p->Reset();
        EXPECT_LT(p->m_uSerial, 254u);
        EXPECT_EQ(p->m_uSerial, (previous + 1) % 254);
        wrapped |= previous == 253 && p->m_uSerial == 0;
        previous = p->m_uSerial;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(p->m_nPadId, -1);
    EXPECT_EQ(p->m_uControlKind, kPlayerNone);
}

// Naming a new recording player by serial also takes the flag off the one before, so two players
// do not record at once.
TEST_F(PlayerManTest, RecordingFlagFollowsTheTurnPlayer)
{
    m_players->SetRecordingPlayer(Match(2)->m_uSerial);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Match(i)->m_uFlags & kPlayerRecording, i == 2 ? 1u : 0u);
    m_players->SetRecordingPlayer(Match(1)->m_uSerial);
    EXPECT_EQ(Match(2)->m_uFlags & kPlayerRecording, 0u);
    EXPECT_EQ(Match(1)->m_uFlags & kPlayerRecording, 1u);
}

// Sets up a running turn of the local participant: team 0 belongs to match player 0 by its serial,
// and that player reads pad 0. PlayAsActive then chooses between recording the turn and playing a
// received one.
class AsyncPadTest : public PadTest {
protected:
    void SetUp() override
    {
        // Has to come first, because it creates the players whose serial and pad id are used
        // below.
        PadTest::SetUp();
        SetTestTeams(m_teams, {{0}});
        m_teams.m_State.teams[0].uPlayerId = Match(0)->m_uSerial;
        m_turn.m_State.uState = kTurnInTurn;
        Match(0)->m_nPadId = 0;
        m_async.PlayAsActive(true);
    }
    // Returns the manager's own entries. The tests keep the pointer over later updates and call
    // again just to renew the count.
    const tNetDataGramPadState* Buffer(uint32_t* pCount) { return m_players->GetAsyncPadBuffer(pCount); }

    AsyncMatchScope m_async;
    TeamLogic m_teams;
    TurnLogic m_turn;
};

TEST_F(AsyncPadTest, IdenticalTicksShareOneEntry)
{
    RawPadState pad = Pad(kPadFire | kPadPause, kPadSourceLocal, 5);
    m_players->InjectPadState(0, pad);
    // Updates the manager directly, so one call is one recorded tick and nothing else in the tree
    // runs.
    for (int i = 0; i < 100; ++i) m_players->Update(0);
    uint32_t count = 0;
    const tNetDataGramPadState* b = Buffer(&count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(b[0].GetRepeat(), 100u);
    EXPECT_EQ(b[0].GetButtons(), kPadFire) << "pause is not recorded";
    EXPECT_EQ(b[0].aAnalogue[0], 5);
    // On the wire: kind, buttons little-endian, analogue, repeat little-endian.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(b);
    // An entry is 20 bytes: the kind at 0, the buttons at 1 to 4, thirteen analogue bytes at 5 to
    // 17 and the repeat count at 18 and 19.
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[1], 0x10);
    EXPECT_EQ(bytes[5], 5);
    EXPECT_EQ(bytes[18], 100);
    EXPECT_EQ(bytes[19], 0);

    // A full repeat count starts a second entry.
    for (int i = 100; i < 65536; ++i) m_players->Update(0);
    // That makes 65536 identical updates. The first 65535 fill the 16-bit repeat count of entry 0,
    // and the last one opens entry 1 with a repeat of 1.
    Buffer(&count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(b[0].GetRepeat(), 0xFFFFu);
    EXPECT_EQ(b[1].GetRepeat(), 1u);

    // Not in a running turn: nothing is recorded.
    m_turn.m_State.uState = kTurnReplay;
    m_players->Update(0);
    EXPECT_EQ(b[1].GetRepeat(), 1u);
}

TEST_F(AsyncPadTest, AFullBufferFreezesTheLocalInput)
{
    // The buttons change with each update, so no two ticks share an entry and 2500 updates fill
    // the buffer.
    for (uint32_t i = 1; i <= 2500; ++i) {
        m_players->InjectPadState(0, Pad(i, kPadSourceLocal));
        m_players->Update(0);
    }
    uint32_t count = 0;
    const tNetDataGramPadState* b = Buffer(&count);
    ASSERT_EQ(count, 2500u);
    DebugCapture capture;
    // This pad has no room in the recording, so the player is put back on the last recorded one.
    // Playing it live would make the turn differ from what the recording gives when it is played.
    m_players->InjectPadState(0, Pad(2501, kPadSourceLocal));
    m_players->Update(0);
    Buffer(&count);
    EXPECT_EQ(count, 2500u);
    EXPECT_EQ(b[2499].GetButtons(), 2500u);
    EXPECT_EQ(Match(0)->GetRawPad().uButtons, 2500u) << "frozen at the last recorded pad";
    EXPECT_NE(capture.Text().find("Async pad buffer full"), std::string::npos);
    m_players->ClearAsyncPadBuffer();
    Buffer(&count);
    EXPECT_EQ(count, 0u);
}

// The tick still takes an entry, with empty buttons and analogue bytes, so time spent in a menu
// keeps its length in the recording.
TEST_F(AsyncPadTest, AnOpenMenuRecordsEmptyPads)
{
    GameFlow flow;
    flow.m_nOverlayCount = 1;
    m_players->InjectPadState(0, Pad(kPadJump, kPadSourceLocal, 3));
    m_players->Update(0);
    uint32_t count = 0;
    const tNetDataGramPadState* b = Buffer(&count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(b[0].GetButtons(), 0u);
    EXPECT_EQ(b[0].aAnalogue[0], 0);
}

TEST_F(AsyncPadTest, TheReceivedTurnPlaysAsLocalPads)
{
    m_async.PlayAsActive(false);
    AsyncMatchData& received = AsyncMatchMan::GetInstance()->GetReceived();
    received.m_aPadStates[0].SetButtons(7);
    received.m_aPadStates[0].SetRepeat(2);
    received.m_aPadStates[1].SetButtons(9);
    received.m_aPadStates[1].SetRepeat(1);
    received.m_nNumPadStates = 2;
    std::vector<uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
        m_players->Update(0);
        seen.push_back(Match(0)->GetRawPad().uButtons);
    }
    // Entry 0 lasts two updates and entry 1 one. The fourth update lies past the end and keeps the
    // last pad, 9.
    EXPECT_EQ(seen, (std::vector<uint32_t>{7, 7, 9, 9}));
    uint32_t count = 0;
    Buffer(&count);
    EXPECT_EQ(count, 0u) << "nothing recorded for the other participant's turn";
}

TEST_F(AsyncPadTest, RecordingAndReplayAllocateNothingPerTick)
{
    // One update before the count is taken, so that work done just once is not charged to the
    // loop.
    m_players->Update(0);
    uint64_t before = QimAllocationCount();
    for (uint32_t i = 0; i < 200; ++i) {
        // Alternating buttons start a new entry on each update, which is the costlier path than
        // raising a repeat count.
        m_players->InjectPadState(0, Pad(i & 1 ? kPadFire : kPadJump, kPadSourceLocal, static_cast<int8_t>(i)));
        m_players->Update(0);
    }
    EXPECT_EQ(QimAllocationCount(), before) << "recording";
    m_async.PlayAsActive(false);
    AsyncMatchData& received = AsyncMatchMan::GetInstance()->GetReceived();
    uint32_t count = 0;
    std::memcpy(received.m_aPadStates, Buffer(&count), sizeof(tNetDataGramPadState) * 200);
    received.m_nNumPadStates = count;
    m_players->Update(0);
    before = QimAllocationCount();
    // 300 updates outlast the recording, so the state after its end is measured too.
    for (int i = 0; i < 300; ++i) m_players->Update(0);
    EXPECT_EQ(QimAllocationCount(), before) << "replay";
}

// A match with a local player on pad 1 and a remote one, joined by a data pipe. A network player
// is matched to a match player by its id, which is that player's serial, while GetNetTurnPlayer
// answers with the match player's index, or -1 for none.
class NetworkPadTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        m_net.SetFlagsForTests({kNetworkMatchOpen});
        Match(1)->m_nPadId = 1;
        Match(2)->SetControlKind(kPlayerRemote);
        m_local.SetForTests(static_cast<uint8_t>(Match(1)->m_uSerial), {kNetPlayerLocal});
        m_remote.SetForTests(static_cast<uint8_t>(Match(2)->m_uSerial), {});
        m_net.SetPlayersForTests({&m_local, &m_remote});
        m_pipe = tNetMemory::New<tNetDataPipe>();
        ASSERT_NE(m_pipe, nullptr);
        m_pipe->Open(&m_session);
        m_pipe->Update();
        m_net.SetDataPipeForTests(m_pipe);
    }
    void Press(uint32_t buttons) { m_players->InjectPadState(1, Pad(buttons, kPadSourceLocal)); }
    // The commands in the pipe since the last call: "+ms" a frame delta, "pad b" a pad state of
    // buttons b.
    std::vector<std::string> Commands()
    {
        std::vector<std::string> out;
        // Recv takes a command out of the pipe, so a second call right after this one returns an
        // empty list.
        while (const uint8_t* c = m_pipe->Recv()) {
            tNetDataGramPadState pad;
            // Copies the length belonging to the command's kind, given by its first byte. A pad
            // state takes 18 bytes in the stream, without the repeat count that the recording
            // adds.
            std::memcpy(&pad, c, tNetDataPipe::kLengths[c[0]]);
            out.push_back(c[0] == kNetDataGramFrameDelta ? "+" + std::to_string(c[1])
                                                         : "pad " + std::to_string(pad.GetButtons()));
        }
        return out;
    }

    tNetSession m_session;
    tNetDataPipe* m_pipe = nullptr;
    NetworkMan m_net;
    tNetPlayer m_local, m_remote;
};

TEST_F(NetworkPadTest, TheLocalTurnPlayerSendsOnChangeAndNotUnderAMenu)
{
    // Leaves a button in the remote player's pad, so that the check after the first tick can see
    // it being emptied.
    m_players->InjectPadState(255, Pad(0x40, kPadSourceRemote));
    m_pipe->SetMode(m_local.GetId(), true);
    m_net.SetTurnForTests(m_local.GetId(), tNetThrottle::GetClock());
    Press(0x10);
    Tick();
    EXPECT_EQ(m_players->GetNetTurnPlayer(), 1);
    EXPECT_EQ(Match(2)->GetRawPad().uButtons, 0u) << "an empty remote pad when the turn player changes";
    // The first batch may open with frame deltas, so just its last command is checked: 0x10 is 16.
    const std::vector<std::string> first = Commands();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), "pad 16");
    Tick();
    EXPECT_TRUE(Commands().empty()) << "unchanged: nothing sent";
    Press(0x20);
    Tick();
    // The clock moved two ticks since the last command.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"+40", "pad 32"}));
    GameFlow flow;
    flow.m_nOverlayCount = 1;
    Press(0x40);
    // The press stays in the player's raw pad while the menu holds it back. It goes out on the
    // first tick after the menu closes, with a delta of 60 ms for the three ticks of 20 ms since
    // the last command.
    Tick(2);
    EXPECT_TRUE(Commands().empty()) << "none while a menu is open";
    flow.m_nOverlayCount = 0;
    Tick();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"+60", "pad 64"}));
}

TEST_F(NetworkPadTest, TheRemoteTurnPlayerTakesPadStatesAtTheirClock)
{
    // A leftover button that must be gone at the first tick, before the received pad state is due.
    m_players->InjectPadState(255, Pad(0x40, kPadSourceRemote));
    m_pipe->SetMode(m_remote.GetId(), false);
    const uint32_t start = tNetThrottle::GetClock();
    // Received so far: the clock 100 ms on.
    m_net.SetTurnForTests(m_remote.GetId(), start, start + 100);
    // The owner's stream: 40 ms on, a pad state, 40 ms on, the turn's end.
    tNetDataGramPadState d;
    d.SetButtons(0x80);
    d.aAnalogue[4] = -3;
    // The stream is 27 bytes: 2 for the first delta, 18 for the pad state, 2 for the second delta
    // and 5 for the turn's end.
    std::vector<uint8_t> stream = {2, 40};
    stream.insert(stream.end(), d.GetBytes(), d.GetBytes() + 18);
    for (uint8_t b : {2, 40, 3, 0, 0, 0, 0}) stream.push_back(b);
    std::vector<uint8_t> packet = {4, 40, 0, 0, 0, 0, m_remote.GetId(), 0, static_cast<uint8_t>(stream.size()), 0};
    // The stream goes into the packet back to front, so the bytes of its first command come last.
    packet.insert(packet.end(), stream.rbegin(), stream.rend());
    m_pipe->ProcessPacket(tNetAddress(), packet.data(), static_cast<uint32_t>(packet.size() - 2));
    std::vector<uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
        Tick();
        seen.push_back(Match(2)->GetRawPad().uButtons);
    }
    EXPECT_EQ(m_players->GetNetTurnPlayer(), 2);
    // Due at 40 ms, the clock of the second tick (an update sees its tick's step), and kept.
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 0x80, 0x80, 0x80}));
    EXPECT_EQ(Match(2)->GetRawPad().aAnalogue[4], -3);
    EXPECT_EQ(Match(2)->GetRawPad().uSource, kPadSourceRemote);
    // The turn's end is due at 80 ms: the player manager leaves it.
    EXPECT_EQ(tNetThrottle::GetClock(), start + 80);
    // Deltas of 40 and 40 ms put the turn's end at 80 ms, which four ticks of 20 ms have just
    // reached, yet it stays at the front of the pipe for another reader.
    EXPECT_EQ(m_net.HasDatagram(), kNetDataGramTurnEnd);
    EXPECT_EQ(m_pipe->PeekKind(), kNetDataGramTurnEnd);
    // Back to no turn player: the old one's pad is emptied.
    m_net.SetTurnForTests(NetworkMan::kNoOwner);
    Tick();
    EXPECT_EQ(m_players->GetNetTurnPlayer(), -1);
    EXPECT_EQ(Match(2)->GetRawPad().uButtons, 0u);
}

}  // namespace
