// One found game as a transport reports it (or, on a peer-to-peer host, one connecting peer).
#pragma once
#include <cstdint>
#include <string>

class PeerInformationImpl {
public:
    // 0 available, 1 unavailable, 2 connected, 3 disconnected, 4 connecting.
    bool isAlive() const { return pPeerConnectionState == 0; }
    // A debug text of id, description, state and session tag.
    std::string description() const;
    // The same record, or one whose peer id text is the same.
    bool isEqual(const PeerInformationImpl* pOther) const;
    size_t hash() const;

    std::string pPeerId;
    std::string pPeerDescription;
    int32_t pPeerConnectionState = 0;
    std::string pUUIDString;
    uint32_t uMaxPlayers = 0;
    uint32_t uSchemeId = 0;
};
