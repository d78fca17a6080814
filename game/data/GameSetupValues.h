// The values of the game-setup store that the input and match code read, until the store is
// built: the device class, the Dodeda Zaziru mode, the camera's zoom limits, the demo-match
// byte, the active cheats, the teams' names and colours and the match's miscellaneous state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class MiscLogicData;

class GameDataMan {
public:
    GameDataMan() { s_pInstance = this; }
    ~GameDataMan() { s_pInstance = nullptr; }
    static GameDataMan* GetInstance() { return s_pInstance; }

    static bool IsIPad() { return s_pInstance && s_pInstance->m_bIPad; }
    static bool IsGoldenDonkeyMode() { return s_pInstance && s_pInstance->m_bGoldenDonkeyMode; }

    bool IsCheatActive(uint32_t cheat) const { return cheat < 32 && (m_uCheats >> cheat & 1) != 0; }
    uint32_t GetTeamColour(uint32_t team) const { return team < m_TeamColours.size() ? m_TeamColours[team] : 0; }
    std::string GetTeamName(uint32_t team) const { return team < m_TeamNames.size() ? m_TeamNames[team] : ""; }
    void SetMiscLogicData(MiscLogicData* p) { m_pMiscLogicData = p; }
    MiscLogicData* GetMiscLogicData() const { return m_pMiscLogicData; }

    bool m_bIPad = false;
    bool m_bGoldenDonkeyMode = false;
    float m_fMinZoom = 1.0f;
    float m_fMaxZoom = 2.0f;
    uint8_t m_bDemoMatch = 0;
    uint32_t m_uCheats = 0;
    std::vector<uint32_t> m_TeamColours;
    std::vector<std::string> m_TeamNames;
    MiscLogicData* m_pMiscLogicData = nullptr;

private:
    static inline GameDataMan* s_pInstance = nullptr;
};
