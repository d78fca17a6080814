/*
 * Feeds one byte string through the packet dispatch of a searching session and checks what comes
 * out. Frames cut from the input wait in a queue transport; after every eighth, and once more at
 * the end, the manager dispatches them to the session and the channel objects. The found-game list
 * is checked after each dispatch, and the session must finally close. The transport and the
 * allocation limit are static state, so they are set for the run and put back after it.
 */
#include "tests/net/NetDispatchFuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/NetworkMan.h"
#include "net/session/tNetBytes.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetFakeClock.h"
#include "tests/net/NetFuzzExpect.h"
#include "tests/net/transport/NetQueueTransport.h"

namespace {

// Each packet handed over must lie within what was received: its payload is its length less
// two, at least the head's four bytes.
class CheckingChannel : public tNetChannel {
public:
    void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) override
    {
        EXPECT_HOLDS(!from.IsNull());
        EXPECT_HOLDS(payloadLength >= 4 && payloadLength + 2 <= NetiPhoneAbstract::kMaxPacket);
        // Summing touches each byte of the packet, so a memory checker can catch a length that
        // runs past the received data.
        uint32_t sum = 0;
        for (uint32_t i = 0; i < payloadLength + 2; ++i) sum += pPacket[i];
        m_uSum += sum;
        ++m_nPackets;
    }
    uint32_t m_uSum = 0;
    int32_t m_nPackets = 0;
};

void CheckSession(tNetSession& session)
{
    EXPECT_HOLDS(session.GetNumFoundGames() <= tNetSession::kMaxFoundGames);
    for (uint32_t i = 0; i < session.GetNumFoundGames(); ++i) {
        tNetFoundGame* game = session.GetFoundGame(i);
        // The name must end inside its text field.
        EXPECT_HOLDS(std::strlen(game->GetName()) < tNetFoundGame::kTextSize);
        EXPECT_HOLDS(!game->GetAddress().IsNull());
        EXPECT_HOLDS(game->GetExtraLength() == 0 || game->GetExtra());
    }
}

}  // namespace

void RunNetDispatchFuzzInput(const uint8_t* pData, size_t size)
{
    if (size == 0) return;
    NetFakeClock clock;
    NetQueueTransport transport;
    NetiPhoneAbstract::SetInstanceForTests(&transport);
    tNetSession::m_bNetworkInit = 1;
    {
        // This block destroys the session and manager while the transport they were given is still
        // the active one.
        NetworkMan man;
        tNetSession session;
        CheckingChannel channels[5];
        man.SetSessionForTests(&session);
        // Channel 1 gets no object; numbers 2 to 5 map to array places 1 to 4.
        for (uint32_t c : {0u, 2u, 3u, 4u, 5u}) man.SetChannelForTests(c, &channels[c == 0 ? 0 : c - 1]);
        session.StartSearch();
        for (int i = 0; i < 3; ++i) session.Update();
        EXPECT_HOLDS(session.TestFlag(kSessionSearching));
        // Set only after the search has started, so the chosen failure cannot hit the setup above.
        tNetMemory::s_nFailAfter = pData[0] == 255 ? -1 : pData[0];

        size_t at = 1;
        std::vector<uint8_t> frame;
        while (at + 2 <= size) {
            // Bytes 06 A0 give head 0xA006: bit 15 set, sender 1, length 6.
            const uint32_t head = uint32_t{pData[at]} | uint32_t{pData[at + 1]} << 8;
            at += 2;
            const size_t length = std::min<size_t>(head & 0x1FFF, size - at);
            frame.assign(pData + at, pData + at + length);
            at += length;
            // Random bytes would rarely match the session id; six bytes are needed to hold it at
            // offset 2.
            if (head & 0x8000 && frame.size() >= 6 && frame[0] == kSessionChannel)
                tNetWriteU32(&frame[2], session.GetSessionId());
            const uint32_t sender = head >> 13 & 3;
            transport.Deliver(sender, frame.data(), static_cast<uint32_t>(frame.size()));
            // Every eighth frame a round: dispatch, then one session update.
            if (transport.m_Queue.size() == 8) {
                man.DispatchPackets();
                CheckSession(session);
                session.Update();
            }
        }
        // Fewer than eight frames may still be waiting.
        man.DispatchPackets();
        CheckSession(session);
        if (!session.TestFlag(kSessionBusy)) EXPECT_HOLDS(transport.m_Queue.empty());
        session.Kill();
        for (int i = 0; i < 4; ++i) session.Update();
        EXPECT_HOLDS(session.TestFlag(kSessionClosed) && session.GetNumFoundGames() == 0);
    }
    // Otherwise the next input in this process would start with this limit.
    tNetMemory::s_nFailAfter = -1;
    NetiPhoneAbstract::SetInstanceForTests(nullptr);
}
