// A mirror copies one block of bytes from its sender to every peer it is told about, and tells
// when the copy is complete and stable. Each new block gets the next 16-bit version; the
// sender offers version and length until every peer has answered, then streams the block in
// chunks of at most 554 bytes, one at a time, repeating each every 500 ms until every peer has
// acknowledged it. Receivers answer 500 ms after an offer or a chunk, and take offers and
// chunks only from the sender they were told of. The session mirror uses channel 0, a
// player's own mirror the player's id (16 to 64).
#pragma once
#include <cstdint>

#include "net/transport/tNetAddress.h"
#include "net/session/tNetTimer.h"

class tNetSession;

// Flags: 0 closed, 1 unstable, 2 open, 3 sender, 4 failed (kept through closing).
constexpr uint32_t kMirrorClosed = 0, kMirrorUnstable = 1, kMirrorOpen = 2, kMirrorSender = 3, kMirrorFailed = 4;
constexpr int32_t kMirrorRequestNone = 0, kMirrorRequestOpen = 1, kMirrorRequestClose = 2;
// Kinds: offer, offer acknowledgement, chunk, chunk acknowledgement.
constexpr uint8_t kMirrorOffer = 20, kMirrorOfferAck = 21, kMirrorChunk = 22, kMirrorChunkAck = 23;

class tNetMirror final : public tNetChannel {
public:
    static constexpr uint32_t kMaxPeers = 4;
    static constexpr uint32_t kMaxChunk = 554;
    static constexpr uint32_t kMaxLength = 65535;
    static constexpr uint32_t kAnswerDelay = 500;
    static constexpr uint8_t kNoChannel = 255;

    tNetMirror() = default;
    ~tNetMirror();
    tNetMirror(const tNetMirror&) = delete;
    tNetMirror& operator=(const tNetMirror&) = delete;

    void Open(bool sender);
    // Tests: a sender that never opens, so that a block set on it is whole and stable at once.
    void HoldForTests() { m_uFlags = 1u << kMirrorSender; }
    void Close();
    void SetChannel(uint8_t channel) { m_uChannel = channel; }
    void SetSession(tNetSession* pSession) { m_pSession = pSession; }
    // For diagnostics only; not copied.
    void SetName(const char* pName) { m_pName = pName; }
    const char* GetName() const { return m_pName; }
    // A receiver takes offers and chunks from this address only (none while it is null).
    void SetSender(const tNetAddress& sender) { m_Sender = sender; }

    // A sender's new block: false, with nothing changed, on a receiver or for more than
    // 65,535 bytes; false when the buffer cannot be had (the mirror then closes as failed).
    bool SetData(const uint8_t* pBytes, uint32_t length);
    // False on a receiver whose block is incomplete.
    bool GetData(const uint8_t** ppBytes, uint32_t* pLength) const;
    uint32_t GetStableVersion() const { return m_uStableVersion; }
    uint16_t GetVersion() const { return m_uVersion; }
    bool TestFlag(uint32_t n) const { return (m_uFlags >> n & 1) != 0; }
    uint32_t GetFlags() const { return m_uFlags; }
    void Update() { (this->*m_pState)(); }

    // Sender only; a fifth distinct address is not taken.
    void AddPeer(const tNetAddress& address);
    void RemovePeer(const tNetAddress& address);
    void SetPeers(const tNetAddress* pAddresses, uint32_t n);
    uint32_t GetPeerCount() const { return m_uPeerCount; }

    void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) override;

    using State = void (tNetMirror::*)();
    void UpdateIdle();
    void UpdateOpening();
    void UpdateBeginOffer();
    void UpdateOffering();
    void UpdateSending();
    void UpdateListening();
    void UpdateClosing();
    State GetState() const { return m_pState; }

private:
    struct Peer {
        uint8_t bChunkAcknowledged = 0;
        uint8_t bOfferAcknowledged = 0;
        tNetAddress address;
    };
    // Takes a close request (true) the way every open state does.
    bool TakeClose();
    bool Resize(uint32_t length);
    void Fail();
    Peer* FindPeer(const tNetAddress& address);
    void Broadcast(uint8_t kind, uint16_t a, uint16_t b);
    void SendChunk();
    void SendChunkStep();

    State m_pState = &tNetMirror::UpdateIdle;
    uint32_t m_uFlags = 1u << kMirrorClosed;
    int32_t m_nRequest = kMirrorRequestNone;
    const char* m_pName = "";
    uint8_t m_uChannel = kNoChannel;
    tNetSession* m_pSession = nullptr;
    tNetAddress m_Sender;
    uint32_t m_uStableVersion = 0;
    uint16_t m_uVersion = 0;
    uint8_t* m_pData = nullptr;
    uint16_t m_uLength = 0;
    uint16_t m_uChunkStart = 0;
    uint16_t m_uChunkEnd = 0;
    uint32_t m_uOfferTimer = kNetNotArmed;
    uint32_t m_uChunkTimer = kNetNotArmed;
    uint8_t m_uPeerCount = 0;
    Peer m_aPeers[kMaxPeers];
};
