// The creature manager as the input and statistics code see it, until the creatures are
// built: the creatures by index with their health, name, state word, match statistics and
// stamps, and the creature whose turn it is, with its position and girder point.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kPellumPlacingGirder = 0x100000;
// Set while the creature keeps away from the fight; its turns count in statistic 16.
constexpr uint32_t kPellumHiding = 0x200000;
constexpr uint32_t kPellumStatCount = 20;

class Pellum {
public:
    float m_vPosition[3] = {};
    // Clear for a creature that is out of the match; crates do not avoid it.
    bool m_bActive = true;
    uint32_t m_uState = 0;
    float m_vGirderPosition[3] = {};

    // Records the last speech asked for; the speech banks come with the creatures.
    void PlaySpeech(int32_t kind, int32_t, int32_t) { m_nLastSpeech = kind; ++m_nSpeeches; }

    int32_t m_nHealth = 100;
    std::string m_name;
    uint32_t m_Stats[kPellumStatCount] = {};
    uint32_t m_Stamp[3] = {};           // the current 12-byte stamp
    uint32_t m_CalmTurnStamp[3] = {};   // the stamp of the last turn without damage
    int32_t m_nLastSpeech = -1;
    int32_t m_nSpeeches = 0;
};

class PellumMan {
public:
    PellumMan() { s_pInstance = this; }
    ~PellumMan() { s_pInstance = nullptr; }
    static PellumMan* GetInstance() { return s_pInstance; }

    // Null without a manager or a creature whose turn it is.
    static Pellum* GetCurrentPellum() { return s_pInstance ? s_pInstance->m_pCurrent : nullptr; }

    uint32_t GetNumPellums() const { return static_cast<uint32_t>(m_Pellums.size()); }
    Pellum* GetPellum(uint32_t index) const { return index < m_Pellums.size() ? m_Pellums[index] : nullptr; }

    Pellum* m_pCurrent = nullptr;
    std::vector<Pellum*> m_Pellums;
    // The current creature's physical body, for the physics' crate pass-through.
    const void* m_pCurrentBody = nullptr;
    static bool IsCurrentBody(const void* p) { return s_pInstance && p && s_pInstance->m_pCurrentBody == p; }

private:
    static inline PellumMan* s_pInstance = nullptr;
};
