// The screen that generates and shows a random landscape before a match, as the match logic
// sees it until the front-end screens are built: two ready bytes (landscape generated, player
// done looking), set by whoever drives it, and the generation it last made, which a new match
// sets to -1 so that its first landscape is always generated.
#pragma once
#include "game/framework/BaseEntity.h"

QIM_DECLARE_GUID(CLSID_LandscapeScreen);

class LandscapeScreen : public BaseEntity {
    QIM_DECLARE_CLASS(LandscapeScreen)
public:
    LandscapeScreen() { s_pInstance = this; }
    ~LandscapeScreen() { s_pInstance = nullptr; }
    static LandscapeScreen* GetInstance() { return s_pInstance; }

    bool IsReady() const { return m_bGenerated && m_bAccepted; }
    void HandleInput(uint32_t, uint32_t, uint32_t) override { ++m_nInputs; }

    uint8_t m_bGenerated = 0;
    uint8_t m_bAccepted = 0;
    int32_t m_nInputs = 0;

    static inline int32_t s_nLastGeneration = -1;

private:
    static inline LandscapeScreen* s_pInstance = nullptr;
};
