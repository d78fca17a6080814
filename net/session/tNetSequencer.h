// The sequencer, the owner of channel 3: the barrier at which every device of a session meets.
// Each device numbers its meeting points with an 8-bit sequence number; Advance moves to the
// next and makes the sequencer busy until every peer has reported the same number or the one
// after it. The number goes out every 500 ms while there is something to tell, with a waiting
// byte that keeps the peers answering; a device can follow a peer already one number ahead.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "net/transport/tNetAddress.h"
#include "net/session/tNetFlags.h"

class tNetSession;

// Flags: 0 closed, 1 busy, 2 running, 3 closing, 4 kept through closing.
constexpr uint32_t kSequencerClosed = 0, kSequencerBusy = 1, kSequencerRunning = 2, kSequencerClosing = 3,
                   kSequencerKept = 4;
constexpr uint32_t kSequencerRequestNone = 0, kSequencerRequestOpen = 1, kSequencerRequestClose = 2;
constexpr uint8_t kSequencerChannel = 3, kSequencerNumber = 30;

class tNetSequencer final : public tNetChannel {
public:
    static constexpr uint32_t kMaxPeers = 4;
    static constexpr uint32_t kPacketSize = 8;
    static constexpr uint32_t kSendInterval = 500;

    void Open(tNetSession* pSession);
    void Kill();
    void Update();
    bool TestFlag(uint32_t n) const { return (m_uFlags >> n & 1) != 0; }
    // Sets or clears the bits named; an empty list means every bit.
    void SetFlags(bool set, std::initializer_list<uint32_t> bits) { m_uFlags = tNetSetFlags(m_uFlags, set, bits); }
    uint32_t GetFlags() const { return m_uFlags; }

    void Advance();
    // Whether some peer has reported this device's next number; with alsoWhenAlone, also
    // when there are no peers.
    bool IsPeerAhead(bool alsoWhenAlone) const { return (alsoWhenAlone && m_uPeerCount == 0) || m_bPeerAhead; }
    // The peers become those addresses (the first four of them).
    void SetPeers(const tNetAddress* pAddresses, uint32_t n);
    uint32_t GetPeerCount() const { return m_uPeerCount; }
    uint8_t GetCurrent() const { return m_uCurrent; }

    void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) override;

    using State = void (tNetSequencer::*)();
    void UpdateIdle();
    void UpdateRunning();
    void UpdateClosing();

private:
    struct Peer {
        tNetAddress address;
        uint8_t bAcknowledged = 0;
    };

    State m_pState = &tNetSequencer::UpdateIdle;
    uint32_t m_uRequest = kSequencerRequestNone;
    uint32_t m_uFlags = 1u << kSequencerClosed;
    uint8_t m_bChanged = 0;
    uint32_t m_uNextSend = 0;
    uint32_t m_uPeerCount = 0;
    Peer m_aPeers[kMaxPeers];
    uint8_t m_uPrevious = 0, m_uCurrent = 0, m_uNext = 1;
    uint8_t m_bPeerAhead = 0;
    tNetSession* m_pSession = nullptr;
};
