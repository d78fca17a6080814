// The running tutorial as the match code sees it, until the tutorials are built: its wind and
// clocks stand in for the turn logic's while a tutorial runs, and it lets through only the
// buttons its step allows.
#pragma once
#include <cstdint>

#include "game/framework/BaseManager.h"

#include "game/framework/input/PadState.h"

QIM_DECLARE_GUID(CLSID_BaseTutorial);

class BaseTutorial : public BaseManager {
    QIM_DECLARE_CLASS(BaseTutorial)
public:
    BaseTutorial() { s_pInstance = this; }
    ~BaseTutorial() { s_pInstance = nullptr; }
    static BaseTutorial* GetInstance() { return s_pInstance; }

    float GetWind() const { return m_fWind; }
    float GetTurnTimeLeft() const { return m_fTurnTimeLeft; }
    float GetRoundTimeLeft() const { return m_fRoundTimeLeft; }
    // The buttons and the analogue bytes (bit i of m_uAllowedAnalogue keeps byte i) that the
    // step allows; the others read as untouched.
    void FilterPadState(PadState* pPad) const
    {
        pPad->uHeld &= m_uAllowedButtons;
        pPad->uPressed &= m_uAllowedButtons;
        pPad->uReleased &= m_uAllowedButtons;
        for (uint32_t i = 0; i < kPadAnalogueCount; ++i)
            if (!(m_uAllowedAnalogue >> i & 1)) pPad->aAnalogue[i] = 0;
    }
    // A creature's damage during the lesson: the total, and that any was taken.
    void RecordDamage(int32_t amount)
    {
        m_nDamageTotal += amount;
        m_bDamageTaken = true;
    }
    // Set while the third lesson runs.
    static bool IsThirdTutorialRunning() { return s_bThirdRunning; }
    int32_t m_nDamageTotal = 0;
    bool m_bDamageTaken = false;

    float m_fWind = 0.0f;
    float m_fTurnTimeLeft = 0.0f;
    float m_fRoundTimeLeft = 0.0f;
    uint32_t m_uAllowedButtons = 0xFFFFFFFFu;
    uint32_t m_uAllowedAnalogue = 0xFFFFFFFFu;

protected:
    static inline bool s_bThirdRunning = false;

private:
    static inline BaseTutorial* s_pInstance = nullptr;
};

QIM_DECLARE_GUID(CLSID_Tutorial1);
QIM_DECLARE_GUID(CLSID_Tutorial2);
QIM_DECLARE_GUID(CLSID_Tutorial3);

// The three lessons of the tutorial, each the plain tutorial until its steps are built.
class Tutorial1 : public BaseTutorial {
    QIM_DECLARE_CLASS(Tutorial1)
};
class Tutorial2 : public BaseTutorial {
    QIM_DECLARE_CLASS(Tutorial2)
};
class Tutorial3 : public BaseTutorial {
    QIM_DECLARE_CLASS(Tutorial3)
public:
    Tutorial3() { s_bThirdRunning = true; }
    ~Tutorial3() { s_bThirdRunning = false; }
};
