// One game found by a search: as the transport listed it (with its peer record) or as a
// channel-1 answer told it. The games list keeps its own bookkeeping in the record.
#pragma once
#include <cstdint>

#include "net/transport/PeerInformationImpl.h"
#include "net/transport/tNetAddress.h"

class tNetFoundGame {
public:
    static constexpr uint32_t kTextSize = 64;
    static constexpr uint32_t kLifeMs = 4000;

    tNetFoundGame() = default;
    ~tNetFoundGame();
    tNetFoundGame(const tNetFoundGame&) = delete;
    tNetFoundGame& operator=(const tNetFoundGame&) = delete;

    // Stores everything (each text up to 63 characters and the terminator), expiry = clock +
    // 4000, and clears hidden, seen and unavailable. Whether the name or the address changed
    // (with extra bytes also their length or contents; dropping held extra bytes is a
    // change). A failed reallocation of the extra bytes leaves expiry 0 and reports no change.
    bool Set(const char* pName, const char* pDescription, uint32_t id, PeerInformationImpl* pPeer, uint8_t maxPlayers,
             uint8_t unnamed, uint8_t schemeId, const tNetAddress& address, uint32_t extraLength, uint32_t age,
             const uint8_t* pExtra);

    bool IsAlive() const { return m_pPeer && m_pPeer->isAlive(); }
    // With the peer-to-peer transport refreshed from the peer record first.
    const char* GetName();
    const char* GetDescription();
    uint8_t GetMaxPlayers() const;
    uint8_t GetSchemeId() const;
    uint32_t GetId() const { return m_uId; }
    const tNetAddress& GetAddress() const { return m_Address; }
    uint32_t GetAge() const { return 0; }
    uint32_t GetExpiry() const { return m_uExpiry; }
    uint32_t GetExtraLength() const { return m_uExtraLength; }
    const uint8_t* GetExtra() const { return m_pExtra; }

    // The games list's bookkeeping.
    uint8_t m_bHidden = 0;
    uint8_t m_bSeen = 0;
    uint32_t m_uFirstSeen = 0;
    uint32_t m_uLastSeen = 0;
    uint8_t m_bUnavailable = 0;
    uint32_t m_uUnavailableSince = 0;

private:
    bool RefreshesFromPeer() const;

    char m_Name[kTextSize] = {};
    char m_Description[kTextSize] = {};
    uint32_t m_uId = 0;
    PeerInformationImpl* m_pPeer = nullptr;
    uint8_t m_uMaxPlayers = 0;
    uint8_t m_uUnnamed = 0;
    uint8_t m_uSchemeId = 0;
    tNetAddress m_Address;
    uint32_t m_uAge = 0;
    uint32_t m_uExpiry = 0;
    uint32_t m_uExtraLength = 0;
    uint8_t* m_pExtra = nullptr;
};
