/*
 * Turns a byte string into steps against four channel objects that share one session, and checks
 * their invariants after each update. A Device owns the game, its snapshots, the session and the
 * channels. The run function decodes an operation, then either hands a packet straight to a
 * channel, moves the fake clock and updates, or calls a method a game would call. Device::Update
 * holds most of the expectations, so a step's damage usually shows at the next tick or at the
 * close. The transport instance is set before the Device is made and cleared after it is gone.
 */
#include "tests/net/session/NetChannelsFuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "net/session/tNetDataPipe.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetResyncher.h"
#include "net/session/tNetSequencer.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetFakeClock.h"
#include "tests/net/NetFuzzExpect.h"
#include "tests/net/transport/NetQueueTransport.h"
#include "tests/net/NetTestSnapshot.h"

namespace {

struct Device {
    // Members initialise in declaration order, so game must stay declared before the two snapshots
    // that are built from it.
    explicit Device(bool mirrorSends) : local(game), working(game), bMirrorSends(mirrorSends)
    {
        game.landscape.assign(3000, 0x5A);
        // This must not be empty: operation 9 takes an index modulo its size.
        game.taskState.assign(700, 0xA5);
        game.uSizeLimit = 600000;
        for (uint32_t i = 0; i < 3; ++i) peers[i].SetPeerId(i + 1);
        resyncher.SetSnapshots(&local, &working);
        OpenAll();
    }
    // Serves both the constructor and operation 10, so a reopened device gets the same wiring,
    // with the mirror's role remembered in bMirrorSends.
    void OpenAll()
    {
        mirror.SetChannel(0);
        mirror.SetSender(peers[0]);
        mirror.Open(bMirrorSends);
        mirror.SetSession(&session);
        mirror.SetPeers(peers, 3);
        sequencer.SetPeers(peers, 3);
        sequencer.Open(&session);
        pipe.Open(&session);
        pipe.SetMode(1, false, peers[0]);
        resyncher.SetSynchs(peers, 3);
        resyncher.Open(&session);
    }
    void Update()
    {
        mirror.Update();
        sequencer.Update();
        pipe.Update();
        resyncher.Update();
        game.Tick();
        // Reads until the pipe has nothing more to give, so the position checks below see it after
        // a full drain.
        while (pipe.Recv()) {
        }
        EXPECT_HOLDS(pipe.GetReadPosition() <= pipe.GetWritePosition());
        // The write position is held within the ring only while the pipe is not the sending side.
        EXPECT_HOLDS(pipe.GetWritePosition() <= tNetDataPipe::kRingSize || pipe.TestFlag(kPipeSend));
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        // A null pointer is accepted from GetData only together with length 0.
        if (mirror.GetData(&bytes, &length)) EXPECT_HOLDS(length <= tNetMirror::kMaxLength && (length == 0 || bytes));
        EXPECT_HOLDS(resyncher.GetSynchCount() <= tNetResyncher::kMaxPeers);
    }

    NetTestGame game;
    NetTestSnapshot local, working;
    tNetSession session;
    tNetMirror mirror;
    tNetSequencer sequencer;
    tNetDataPipe pipe;
    tNetResyncher resyncher;
    tNetAddress peers[3];
    bool bMirrorSends;
};

}  // namespace

void RunNetChannelsFuzzInput(const uint8_t* pData, size_t size)
{
    if (size == 0) return;
    NetFakeClock clock;
    NetQueueTransport transport;
    transport.m_bKeepSent = false;
    NetiPhoneAbstract::SetInstanceForTests(&transport);
    {
        // The inner block ends the device while the fake transport is still the current instance.
        Device d(pData[0] & 1);
        uint32_t now = 1000;
        NetFakeClock::Set(now);
        d.Update();
        tNetChannel* channels[] = {&d.mirror, &d.sequencer, &d.pipe, &d.resyncher};
        // Both tables are indexed by the operation byte, so their orders must match: operation 2
        // builds a packet with kPipeChannel and gives it to the pipe.
        const uint8_t channelBytes[] = {0, kSequencerChannel, kPipeChannel, kResyncChannel};
        std::vector<uint8_t> packet;
        std::vector<uint8_t> block;
        size_t at = 1;
        // Arguments past the end read as 0 and leave at unchanged, so at never exceeds size and
        // size - at cannot wrap.
        auto next = [&]() -> uint8_t { return at < size ? pData[at++] : 0; };
        while (at < size) {
            const uint8_t op = pData[at++];
            if (op <= 3) {
                tNetAddress from;
                // Gives 0 to 3, so a packet can also come from id 0, which is none of the device's
                // peers.
                from.SetPeerId(next() % 4);
                uint32_t length = next();
                // The bytes 0x36, 0x02 make 0x236, which is 566.
                length |= uint32_t{next()} << 8;
                if (length > NetiPhoneAbstract::kMaxPacket) length = NetiPhoneAbstract::kMaxPacket;
                // The bytes after the channel byte, as many as the input still has.
                size_t body = length ? length - 1 : 0;
                if (body > size - at) body = size - at;
                // The channel byte is present even for length 0; such a packet is one byte long
                // and fails the head check below.
                packet.assign(1, channelBytes[op]);
                packet.insert(packet.end(), pData + at, pData + at + body);
                at += body;
                // The dispatch hands over nothing shorter than the head.
                if (packet.size() >= tNetSession::kHeadSize)
                    channels[op]->ProcessPacket(from, packet.data(), static_cast<uint32_t>(packet.size() - 2));
            } else if (op == 4) {
                // One tick moves the clock by 0 to 2550 ms, and time never goes back.
                now += 10u * next();
                NetFakeClock::Set(now);
                d.Update();
            } else if (op == 5) {
                const uint8_t how = next();
                d.resyncher.Snapshot();
                d.resyncher.Synchronise(how & 1, how & 2);
            } else if (op == 6) {
                d.sequencer.Advance();
            } else if (op == 7) {
                uint32_t length = next();
                length |= uint32_t{next()} << 8;
                // The length is not clipped, so SetData can get up to 65535 bytes; the fill is its
                // low byte, 44 for a length of 300.
                block.assign(length, static_cast<uint8_t>(length));
                d.mirror.SetData(block.data(), length);
            } else if (op == 8) {
                // Read into a variable first, because C++ does not fix the order in which two
                // next() calls among the arguments of one call would run.
                const uint8_t owner = next();
                d.pipe.SetMode(owner, next() & 1, d.peers[0]);
            } else if (op == 9) {
                // The index byte reaches the first 256 of the 700 bytes; the xor flips bit 0, so
                // doing it twice restores the state.
                d.game.taskState[next() % d.game.taskState.size()] ^= 1;
            } else if (op == 10) {
                d.mirror.Close();
                d.sequencer.Kill();
                d.pipe.Kill();
                d.resyncher.Kill();
                // Closing takes updates to complete; three must be enough for all four objects
                // before they are opened again.
                for (int i = 0; i < 3; ++i) d.Update();
                EXPECT_HOLDS(d.pipe.TestFlag(kPipeClosed) && d.resyncher.TestFlag(kResyncClosed));
                EXPECT_HOLDS(d.mirror.TestFlag(kMirrorClosed) && d.sequencer.TestFlag(kSequencerClosed));
                d.OpenAll();
            } else {
                break;
            }
        }
        d.resyncher.Kill();
        d.pipe.Kill();
        for (int i = 0; i < 3; ++i) d.Update();
        EXPECT_HOLDS(d.resyncher.TestFlag(kResyncClosed) && d.pipe.TestFlag(kPipeClosed));
    }
    NetiPhoneAbstract::SetInstanceForTests(nullptr);
}
