// The online game-server transport, until its server conversation is built: it never reaches
// the server, so it answers as the offline transport (never connected, no games, nothing
// relayed, no server status), except that its session state reads "N/A" and every peer counts
// as connected, as the server's relay would have it.
#pragma once
#include "net/NetOfflineTransport.h"

class NetiPhoneInternet : public NetOfflineTransport {
public:
    static NetiPhoneInternet* GetInstance();

    const char* GetSessionState() override { return "N/A"; }
    bool IsPeerConnected(uint32_t) override { return true; }
};
