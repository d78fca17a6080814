// The rating prompt's network test on Linux, without making a connection: "any network" is
// reachable while an interface other than the loopback is up and running with an address; a
// connection to a web address can be started when the address is one the game may open (the
// connection itself would run on its own and its outcome is never looked at).
#pragma once
#include "game/framework/services/NetworkProbe.h"

class InterfaceNetworkProbe : public NetworkProbe {
public:
    bool ReadReachabilityFlags(uint32_t* pFlags) override;
    bool StartConnection(const std::string& address, double timeoutSeconds) override;
};
