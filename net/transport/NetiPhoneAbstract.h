// The transport of the network library: the one object through which its packets go out and
// come in, games are hosted, searched for and joined, and failures are learned. Exactly one
// transport is active: the online game server's until the multiplayer menus choose the
// peer-to-peer one. Every operation is called on the logic thread.
#pragma once
#include <cstdint>

#include "net/transport/PeerInformationImpl.h"

class NetiPhoneAbstract {
public:
    // The active transport; callers ask again every time.
    static NetiPhoneAbstract* GetInstance();
    static void SetPeerToPeer(bool peerToPeer) { s_bPeerToPeer = peerToPeer; }
    static bool IsPeerToPeer() { return s_bPeerToPeer; }
    // Tests: a transport that GetInstance returns instead of either (null: the chosen one).
    static void SetInstanceForTests(NetiPhoneAbstract* pTransport) { s_pTestInstance = pTransport; }

    // Packets the library receives are never longer than this.
    static constexpr uint32_t kMaxPacket = 566;

    virtual ~NetiPhoneAbstract() = default;
    // The per-tick pump, on every game-flow tick.
    virtual void Update() = 0;
    virtual void StartNetworkSearch(bool host) = 0;
    virtual void DisconnectFromNetwork() = 0;
    virtual void StopAdvertisingGame() = 0;
    virtual bool IsConnected() = 0;
    virtual bool IsCancelled() = 0;
    // To every peer of the session.
    virtual void SendSomeData(const uint8_t* pBytes, uint32_t length) = 0;
    virtual int32_t GetNumPacketsReceivedLost() = 0;
    // The oldest received packet, at most capacity bytes, into the buffer; size 0 when none is
    // waiting. The peer id names its sender.
    virtual void ReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId) = 0;
    virtual const char* GetSessionState() = 0;
    virtual uint32_t GetNumFoundGames() = 0;
    virtual PeerInformationImpl* GetFoundGame(uint32_t index) = 0;
    virtual int32_t GetNumPacketsSendLost() = 0;
    virtual void JoinGame(const char* pId) = 0;
    virtual void CleanUp() = 0;
    virtual uint32_t GetNumPeersConnected() = 0;
    virtual bool IsPeerConnected(uint32_t peerId) = 0;
    virtual bool IsPeerUnavailable(uint32_t peerId) = 0;
    virtual void DisconnectPeer(uint32_t peerId) = 0;
    virtual bool IsGameFull() = 0;
    virtual bool WasRemovedFromGame() = 0;
    virtual bool AlwaysTrue() = 0;
    virtual bool IsClientVersionOld() = 0;
    virtual bool HasRequestTimedOut() = 0;
    virtual bool IsMatchingCancelled() = 0;
    virtual bool IsHostDeclined() = 0;
    virtual bool IsJoinDeclined() = 0;
    virtual void ResetServerState() = 0;
    virtual void ResetServerStateCompletely() = 0;

private:
    static inline bool s_bPeerToPeer = false;
    static inline NetiPhoneAbstract* s_pTestInstance = nullptr;
};

// The analytics hook the game calls at many places (it goes with the analytics events).
void TrackEvent(const char* pCategory, const char* pAction, const char* pLabel);
