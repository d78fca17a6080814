// Brackets loading phases. It shows no loading screen: beginning does nothing and ending only
// closes the phase, unless the game flow holds the lock while it loads the start bundles.
#pragma once
#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_LoadMan);

class LoadMan : public Service {
    QIM_DECLARE_CLASS(LoadMan)
public:
    enum Kind : uint32_t { kFrontEndToMatch = 1, kMatch = 2 };

    LoadMan();
    ~LoadMan();

    void BeginLoading(uint32_t) {}
    void EndLoading();
    // 40 (again in 40 ms).
    uint32_t TimedUpdate(uint32_t time) override;

    QimPtr<IUnknown> m_pFirst;
    QimPtr<IUnknown> m_pSecond;
    uint32_t m_uPhase = 3;
    uint32_t m_uReserved[2] = {0, 0};
    uint8_t m_bLocked = 0;
};

extern LoadMan* g_pLoadMan;
