// The data pipe, the owner of channel 4: carries the turn owner's datagram commands to every
// other device. The owner appends commands to a stream of up to 65,536 bytes; every 500 ms it
// broadcasts the stream's newest bytes (at most 556, newest first) with the stream's length,
// and receivers store what they have not yet got and read commands from it in order. Nothing
// is acknowledged: each broadcast repeats the tail, so a lost packet is made good by the next
// as long as no more than 556 bytes were appended between two that arrive. A gap, or a stream
// that outgrows its ring, is a data error that stops the pipe until its next turn.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "net/transport/tNetAddress.h"
#include "net/session/tNetFlags.h"

class tNetSession;

// Flags: 0 closed, 1 busy, 2 running, 3 send mode, 4 receive mode, 5 data error, 6 closing,
// 7 kept through closing.
constexpr uint32_t kPipeClosed = 0, kPipeBusy = 1, kPipeRunning = 2, kPipeSend = 3, kPipeReceive = 4,
                   kPipeDataError = 5, kPipeClosing = 6, kPipeKept = 7;
constexpr uint32_t kPipeRequestNone = 0, kPipeRequestOpen = 1, kPipeRequestClose = 5;

// Channel 4 kinds: the stream packet.
constexpr uint8_t kPipeChannel = 4, kPipeStream = 40;

class tNetDataPipe final : public tNetChannel {
public:
    static constexpr uint32_t kRingSize = 65536;
    static constexpr uint32_t kMaxTail = 556;
    static constexpr uint32_t kStreamHead = 10;
    static constexpr uint32_t kSendInterval = 500;
    static constexpr uint32_t kMaxCommand = 18;
    static constexpr uint8_t kNoOwner = 255;
    // Stream length of each kind 0 to 7; 8 and above are invalid.
    static constexpr uint8_t kLengths[8] = {1, 5, 2, 5, 1, 18, 1, 1};

    void Open(tNetSession* pSession);
    void Kill();
    void Update();
    bool TestFlag(uint32_t n) const { return (m_uFlags >> n & 1) != 0; }
    // Sets or clears the bits named; an empty list means every bit.
    void SetFlags(bool set, std::initializer_list<uint32_t> bits) { m_uFlags = tNetSetFlags(m_uFlags, set, bits); }
    uint32_t GetFlags() const { return m_uFlags; }

    // A new turn: send or receive mode, positions 0, no data error. A receiver that is given
    // the owner's address takes stream packets from that address only.
    void SetMode(uint8_t ownerId, bool send, const tNetAddress& owner = {});
    // Appends one command (its length by the kind in its first byte); nothing after a data
    // error or for an invalid kind.
    void Send(const uint8_t* pCommand);
    // The next whole command (valid until the next call), or null: nothing complete waits, or
    // there was a data error.
    const uint8_t* Recv();
    // The kind of the next whole command without taking it (zero bytes before it are taken),
    // else 0.
    uint8_t PeekKind();
    // The first whole command of the kind from the larger of the read position and *pPosition;
    // *pPosition then lies just after it. Null when none is found before the write position.
    const uint8_t* FindNext(uint8_t kind, uint32_t* pPosition);

    uint32_t GetWritePosition() const { return m_uWrite; }
    uint32_t GetReadPosition() const { return m_uRead; }
    uint8_t GetOwnerId() const { return m_uOwner; }

    void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) override;

    using State = void (tNetDataPipe::*)();
    void UpdateIdle();
    void UpdateRunning();
    void UpdateClosing();
    State GetState() const { return m_pState; }

private:
    void ReceiveStream(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength);
    void SendStream();
    uint8_t At(uint32_t position) const { return m_Ring[position % kRingSize]; }
    // Skips zero bytes; the kind of the command at the read position, 0 when nothing waits, or
    // -1 for an invalid kind (the data error is then set).
    int32_t NextKind();

    State m_pState = &tNetDataPipe::UpdateIdle;
    uint32_t m_uFlags = 1u << kPipeClosed;
    uint32_t m_uRequest = kPipeRequestNone;
    tNetSession* m_pSession = nullptr;
    uint32_t m_uNextSend = 0;
    uint8_t m_uOwner = kNoOwner;
    tNetAddress m_OwnerAddress;
    uint32_t m_uWrite = 0;
    uint32_t m_uRead = 0;
    uint8_t m_Ring[kRingSize] = {};
    uint8_t m_Output[kMaxCommand] = {};
};
