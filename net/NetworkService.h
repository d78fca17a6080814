// A second network service class, registered beside the network manager: nothing creates it,
// and it does nothing beyond its base but ask for its timed update every 40 ms.
#pragma once
#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_NetworkService);

class NetworkService : public Service {
    QIM_DECLARE_CLASS(NetworkService)
public:
    static constexpr uint32_t kUpdateMs = 40;
    uint32_t TimedUpdate(uint32_t) override { return kUpdateMs; }
};
