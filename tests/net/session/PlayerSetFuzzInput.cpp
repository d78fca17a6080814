/*
 * Brings a player set to one of several starting states, feeds it packets cut from the input, and
 * checks its tables after each packet and update. The scripted part builds well-formed packets,
 * with real uids where the set has to recognise its own players. The allocation failure is armed
 * only after that, so it strikes while input packets are handled. Deliver and Update share one
 * clock value, which grows by 20 ms an update. At the end memory works again and the set must
 * close and empty itself in bounded time.
 */
#include "tests/net/session/PlayerSetFuzzInput.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/NetworkMan.h"
#include "net/session/tNetBytes.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetPlayerSet.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetFakeClock.h"
#include "tests/net/NetFuzzExpect.h"
#include "tests/net/transport/NetQueueTransport.h"
#include "tests/net/session/PlayerSetPackets.h"

namespace {

using namespace PlayerSetPackets;

// The states an input starts from: never opened; a host opening, waiting for its players and
// running with a joined remote player; a joiner joining and running; a set leaving.
enum : uint8_t { kUnopened, kHostOpening, kHostWaiting, kHostRunning, kJoining, kJoinRunning, kLeaving, kStates };

// Holds the set to its limits: counts within their tables, keys from kFirstKey to 255, no key used
// twice, names terminated inside their buffers, and a player awaiting an id still marked as
// connecting.
void Check(const tNetPlayerSet& set)
{
    EXPECT_HOLDS(set.GetNumPlayers() <= tNetPlayerSet::kMaxPlayers);
    EXPECT_HOLDS(set.GetNumDeparted() <= tNetPlayerSet::kMaxDeparted);
    for (uint32_t i = 0; i < set.GetNumPlayers(); ++i) {
        const tNetPlayer* p = set.GetPlayer(i);
        EXPECT_HOLDS(p != nullptr);
        EXPECT_HOLDS(p->GetPlayerKey() >= tNetPlayerSet::kFirstKey && p->GetPlayerKey() <= 255);
        EXPECT_HOLDS(strnlen(p->GetName(), tNetPlayer::kNameSize) < tNetPlayer::kNameSize);
        EXPECT_HOLDS(strnlen(p->GetDisplayName(), tNetPlayer::kNameSize) < tNetPlayer::kNameSize);
        // Comparing each player with those before it covers every pair once.
        for (uint32_t j = 0; j < i; ++j) EXPECT_HOLDS(set.GetPlayer(j)->GetPlayerKey() != p->GetPlayerKey());
    }
    if (const tNetPlayer* p = set.GetPlayerAwaitingId()) EXPECT_HOLDS(p->GetFlag(kNetPlayerConnecting));
}

// The set is told the length less two bytes, so p needs at least 2 or the subtraction wraps; the
// input loop passes on nothing below 6.
void Deliver(tNetPlayerSet& set, uint32_t from, const std::vector<uint8_t>& p)
{
    tNetAddress a;
    a.SetPeerId(from);
    set.ProcessPacket(a, p.data(), static_cast<uint32_t>(p.size() - 2));
}

// Checks after each update rather than once at the end, so a broken table is caught within 20 ms
// of fake time.
void Update(tNetPlayerSet& set, uint32_t& now, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        now += 20;
        NetFakeClock::Set(now);
        set.Update();
        Check(set);
    }
}

}  // namespace

void RunPlayerSetFuzzInput(const uint8_t* pData, size_t size)
{
    // Bytes 0 and 1 are the settings and must exist before they are read.
    if (size < 2) return;
    NetFakeClock clock;
    NetQueueTransport transport;
    transport.m_bKeepSent = false;
    transport.m_bEveryPeerConnected = true;
    NetiPhoneAbstract::SetInstanceForTests(&transport);
    uint32_t now = 1000;
    {
        NetworkMan man;
        // Odd states play outside the lobby, so that players who go are kept as departed.
        man.SetFlagsForTests({pData[0] & 0x80 ? kNetworkMatchOpen : kNetworkLobby});
        tNetSession session;
        tNetPlayerSet set;
        // Bit 7 takes part in the remainder too: 0x80 is 128, and 128 % 7 = 2 starts a waiting
        // host while also choosing the open match.
        const uint8_t state = static_cast<uint8_t>(pData[0] % kStates);
        const bool host = state >= kHostOpening && state <= kHostRunning;
        session.SetFlags(true, {host ? kSessionHosting : kSessionJoined});
        const char* names[] = {"lead", "second"};
        set.AddLocalPlayers(state == kJoinRunning ? 2 : 1, names, names);
        // The lead is named before the set opens, in the same order as in the set's own tests.
        if (host) set.SetLeadPlayer(set.FindByName("lead"));
        if (state != kUnopened) {
            set.Open(&session);
            set.SetAcceptingPlayers(true);
        }
        if (state == kHostOpening) Update(set, now, 1);
        // Here the number of updates alone decides how far the opening has come: one for
        // kHostOpening, two for kHostWaiting.
        if (state == kHostWaiting) Update(set, now, 2);
        if (state == kHostRunning || state == kLeaving) {
            Update(set, now, 4);
            Deliver(set, 2, JoinRequest({{255, 7, "ann", "Ann"}}));
            set.AssignId(set.GetPlayerAwaitingId());
            Update(set, now, 3);
        }
        if (state == kJoining) Update(set, now, 2);
        if (state == kJoinRunning) {
            Update(set, now, 2);
            std::vector<Entry> roster = {{64, 99, "boss", "Boss"}};
            for (uint32_t i = 0; i < 2; ++i) {
                // The roster must carry the uids the set gave its own players, because a roster
                // that leaves out an own player is ignored.
                const tNetPlayer* p = set.FindByName(names[i]);
                roster.push_back({static_cast<uint8_t>(16 + i), p->GetUid(), names[i], names[i]});
            }
            Deliver(set, 1, Roster(roster));
            Deliver(set, 1, KeepAlive(1, {64}));
            Update(set, now, 3);
        }
        if (state == kLeaving) set.Close(), Update(set, now, 1);
        // The value counts the allocations that still succeed: 4 lets four through and fails the
        // fifth. Set earlier, it would starve the set-up above.
        tNetMemory::s_nFailAfter = pData[1] == 255 ? -1 : pData[1];

        size_t at = 2;
        std::vector<uint8_t> packet;
        while (at + 2 <= size) {
            const uint8_t sender = pData[at];
            // The loop condition keeps at + 2 within size, so this difference cannot wrap and the
            // copy ends inside the input.
            const size_t length = std::min<size_t>(pData[at + 1], size - at - 2);
            at += 2;
            packet.assign(pData + at, pData + at + length);
            at += length;
            if (packet.size() < 2) continue;
            // Keeps packets on channels the set handles: 200 becomes 16 + 200 % 49 = 20, and a
            // byte below 16 becomes the set's own channel.
            packet[0] = packet[0] >= 16 ? static_cast<uint8_t>(16 + packet[0] % 49) : kPlayerSetChannel;
            // Without the right session id nearly all inputs would stop at the id check; leaving
            // bit 7 clear still explores that check.
            if (sender & 0x80 && packet.size() >= 6) tNetWriteU32(&packet[2], session.GetSessionId());
            // Channel 2's packets are padded to the length their kind asks, so that their
            // contents, not their lengths, are what the inputs explore.
            static constexpr uint32_t kLengths[] = {538, 78, 554, 74, 11};
            if (packet[0] == kPlayerSetChannel && packet[1] >= 10 && packet[1] <= 14 && sender & 0x40)
                packet.resize(kLengths[packet[1] - 10]);
            if (packet.size() < 6) continue;
            Deliver(set, 1 + (sender & 3), packet);
            Check(set);
            // Bits 4 and 5 choose one to four updates: sender byte 0xF2 means peer 3 and four
            // updates.
            Update(set, now, 1 + (sender >> 4 & 3));
        }
        // Closing is checked with memory working again, so a failure left armed cannot excuse a
        // set that never ends.
        tNetMemory::s_nFailAfter = -1;
        set.Close();
        Update(set, now, 1);
        // 200 updates are 4 seconds, well over the 39 leaves at 40 ms, about 1.6 seconds, that a
        // joiner sends before it closes.
        for (uint32_t i = 0; i < 200 && !set.TestFlag(kPlayerSetClosed); ++i) Update(set, now, 1);
        EXPECT_HOLDS(set.TestFlag(kPlayerSetClosed));
        EXPECT_HOLDS(set.GetNumPlayers() == 0);
    }
    NetiPhoneAbstract::SetInstanceForTests(nullptr);
}
