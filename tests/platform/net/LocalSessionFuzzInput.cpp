/*
 * Plays one input to a LocalUdpSession as a run of datagrams from two loopback senders. Byte 0
 * picks server or client (bit 0) and the answer to connection requests (bit 1); each datagram then
 * follows a little-endian 16-bit word. What the session reports passes through Delegate, which
 * checks it and hands it to the peer layer, and received data is drained after every datagram.
 */
#include "tests/platform/net/LocalSessionFuzzInput.h"

#include <algorithm>
#include <string>

#include "net/transport/NetPeerToPeerImpl.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "platform/net/LocalUdpSession.h"
#include "tests/net/NetFuzzExpect.h"

namespace {

// Reports go to the session side; connection requests are answered by the input.
struct Delegate : NetLocalSessionDelegate {
    bool OnConnectionRequest(uint32_t) override { return accept; }
    void OnPeerStateChange(uint32_t peerId, const std::string& name, int32_t state) override
    {
        EXPECT_HOLDS(peerId != 0);
        EXPECT_HOLDS(state >= kNetPeerAvailable && state <= kNetPeerConnecting);
        EXPECT_HOLDS(name.size() <= LocalUdpSession::kMaxText);
        PeerInformationImpl record;
        if (NetPeerToPeerImpl::DecodeDisplayName(name, &record)) {
            EXPECT_HOLDS(record.uMaxPlayers >= 2 && record.uMaxPlayers <= 4);
            EXPECT_HOLDS(record.uSchemeId <= NetPeerToPeerImpl::kCustomStyle);
            EXPECT_HOLDS(record.pPeerDescription.size() + NetPeerToPeerImpl::kNameStart == name.size());
        }
        impl.OnPeerStateChange(peerId, name, state);
    }
    void OnReceiveData(const uint8_t* pBytes, uint32_t length, uint32_t peerId) override
    {
        EXPECT_HOLDS(length <= LocalUdpSession::kMaxData);
        impl.OnReceiveData(pBytes, length, peerId);
    }
    void OnFailure(int32_t, const char*) override {}

    bool accept = false;
    NetPeerToPeerImpl impl;
};

}  // namespace

void RunLocalSessionFuzzInput(const uint8_t* pData, size_t size)
{
    if (size == 0) return;
    // One delegate serves all inputs and is never deleted, so cleanUp runs first to keep one
    // input's state out of the next.
    static Delegate* s_pDelegate = new Delegate();
    Delegate& delegate = *s_pDelegate;
    delegate.impl.cleanUp();
    delegate.accept = (pData[0] & 2) != 0;
    // No socket: nothing the session answers leaves the process.
    LocalUdpSession::Settings settings;
    settings.address = 0;
    settings.pfnNow = [] { return 5000u; };
    LocalUdpSession session(settings, "Pellums.app1.0", "fuzz0000ZEGame",
                            pData[0] & 1 ? NetLocalSession::Mode::kServer : NetLocalSession::Mode::kClient, &delegate);
    session.SetAvailable(true);
    size_t at = 1;
    while (at + 2 <= size) {
        const uint32_t word = pData[at] | pData[at + 1] << 8;
        at += 2;
        // The low 15 bits are the length, cut to what is left: word 0x8005 with 3 bytes remaining
        // gives 3 bytes from sender 3.
        const uint32_t length = static_cast<uint32_t>(std::min<size_t>(word & 0x7FFF, size - at));
        session.HandleDatagram(pData + at, length, tNetUdpSocket::Loopback(word & 0x8000 ? 3 : 2), 7130);
        at += length;
        uint8_t buffer[576];
        // Starting got at 1 enters the loop, and clearing it before each call ends the loop when
        // nothing was received.
        for (uint32_t got = 1, peer = 0; got;) {
            got = 0;
            delegate.impl.sessionReceiveSomeData(buffer, sizeof(buffer), &got, &peer);
            EXPECT_HOLDS(got <= NetiPhoneAbstract::kMaxPacket);
        }
    }
}
