// The creature manager as the input, statistics and turn code see it, until the creatures are
// built: the creatures by index with their health, team, name, flag and state words, match
// statistics and stamps, and the creature whose turn it is. The turn code's requests (pending
// damage, dying, speech, weapon choice) act on these plain records at once or are counted, so
// a scripted match can play with stub creatures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/actors/Freezable.h"
#include "game/actors/WakeLog.h"
#include "game/framework/BaseManager.h"

class CollidableEntity;

constexpr uint32_t kPellumPlacingGirder = 0x100000;
// Set while the creature keeps away from the fight; its turns count in statistic 16.
constexpr uint32_t kPellumHiding = 0x200000;
constexpr uint32_t kPellumStatCount = 20;
// Match statistics of a creature: damage dealt, kills, damage to itself.
constexpr uint32_t kPellumStatDamage = 0;
constexpr uint32_t kPellumStatKills = 1;
constexpr uint32_t kPellumStatSelfDamage = 7;

// Bits of the flag word.
constexpr uint32_t kPellumInPlay = 1u << 0;
constexpr uint32_t kPellumPhantom = 1u << 3;  // the computer player's look-ahead creature
constexpr uint32_t kPellumTurnOver = 1u << 7;
constexpr uint32_t kPellumMoved = 1u << 9;
constexpr uint32_t kPellumLeaving = 1u << 13;
constexpr uint32_t kPellumRetreatAsked = 1u << 30;
// Bits of the state word.
constexpr uint32_t kPellumStateIdle = 1u << 0;
constexpr uint32_t kPellumStateDying = 1u << 16;
// Any of these keeps the camera off the creature.
constexpr uint32_t kPellumStateNoFollow = 0x1100016;

class Pellum {
public:
    float m_vPosition[3] = {};
    // Clear for a creature that is out of the match; crates do not avoid it.
    bool m_bActive = true;
    uint32_t m_uState = 0;
    float m_vGirderPosition[3] = {};

    // Records the last speech asked for; the speech banks come with the creatures.
    void PlaySpeech(int32_t kind, int32_t, int32_t) { m_nLastSpeech = kind; ++m_nSpeeches; }
    void PlayRandomSpeech(int32_t first, int32_t second) { PlaySpeech(m_nSpeeches % 2 ? second : first, 0, 0); }
    void SetSpeechBank(const char* pBank, const char* pPackage)
    {
        m_speechBank = pBank;
        m_speechPackage = pPackage;
    }
    bool IsAIControlled() const { return m_bAIControlled; }
    // Task slots 20 and 21: asleep while a turn-based hot seat waits for the player.
    void Sleep() { m_Sleep.Freeze(); }
    void Wake() { m_Sleep.Unfreeze(); }
    bool IsAsleep() const { return m_Sleep.IsFrozen(); }
    Freezable m_Sleep;
    void RaiseSurrenderFlag() { m_bSurrenderFlag = true; }
    void Surrender() { ++m_nSurrenders; }
    // The stub creature is gone at once: it leaves play.
    void StartDying()
    {
        m_uState |= kPellumStateDying;
        m_uFlags &= ~kPellumInPlay;
    }
    // Survival's dead computer creature is back in play with the health (a new name and
    // place come with the creatures).
    void RespawnWithNewName(int32_t health)
    {
        m_nHealth = health;
        m_uFlags |= kPellumInPlay;
        m_uState &= ~kPellumStateDying;
        ++m_nRespawns;
    }
    int32_t GetLastWeapon() const { return m_nLastWeapon; }
    // Clear while the creature is hidden from view (invisibility).
    bool IsShown() const { return m_bShown; }
    bool IsMidMove() const { return m_bMidMove; }
    bool IsMidUtilityAction() const { return m_bMidUtilityAction; }
    void PutAwayWeapon() { ++m_nWeaponsPutAway; }
    void OnTurnTimeOut() { ++m_nTurnTimeOuts; }
    const float* GetPosition() const { return m_vPosition; }
    // Standing still on the ground; a blast throws the creature into the air.
    bool IsResting() const { return m_bResting; }
    void Blast(const float* pImpulse, bool activity)
    {
        for (int i = 0; i < 3; ++i) m_vLastBlast[i] = pImpulse[i];
        m_bBlastActivity = activity;
        m_bResting = false;
        ++m_nBlasts;
    }
    bool m_bResting = true;
    float m_vLastBlast[3] = {};
    bool m_bBlastActivity = false;
    int32_t m_nBlasts = 0;

    int32_t m_nHealth = 100;
    int32_t m_nPendingDamage = 0;
    uint32_t m_uFlags = kPellumInPlay;
    uint32_t m_uTeam = 0;
    uint32_t m_uKills = 0;
    int32_t m_nLastWeapon = 0;
    bool m_bAIControlled = false;
    bool m_bSurrenderFlag = false;
    int32_t m_nSurrenders = 0;
    int32_t m_nWeaponsPutAway = 0;
    int32_t m_nTurnTimeOuts = 0;
    int32_t m_nRespawns = 0;
    bool m_bShown = true;
    bool m_bMidMove = false, m_bMidUtilityAction = false;
    // Bridge-kit pieces laid this turn: the weapon panel stays shut until more than 4 are down.
    int32_t m_nBridgeKitCount = 0;
    // The creature's own aiming hides the targeting marker.
    bool m_bHideReticle = false;
    std::string m_name;
    std::string m_speechBank, m_speechPackage;
    uint32_t m_Stats[kPellumStatCount] = {};
    uint32_t m_Stamp[3] = {};           // the current 12-byte stamp
    uint32_t m_CalmTurnStamp[3] = {};   // the stamp of the last turn without damage
    int32_t m_nLastSpeech = -1;
    int32_t m_nSpeeches = 0;
};

QIM_DECLARE_GUID(CLSID_PellumMan);

class PellumMan : public BaseManager {
    QIM_DECLARE_CLASS(PellumMan)
public:
    PellumMan() { s_pInstance = this; }
    ~PellumMan() { s_pInstance = nullptr; }
    static PellumMan* GetInstance() { return s_pInstance; }

    // Null without a manager or a creature whose turn it is.
    static Pellum* GetCurrentPellum() { return s_pInstance ? s_pInstance->m_pCurrent : nullptr; }
    static uint32_t GetNumVictoryAnims() { return 8; }

    uint32_t GetNumPellums() const { return static_cast<uint32_t>(m_Pellums.size()); }
    void StopSpeech() { ++m_nSpeechStops; }
    int32_t m_nSpeechStops = 0;
    Pellum* GetPellum(uint32_t index) const { return index < m_Pellums.size() ? m_Pellums[index] : nullptr; }
    int32_t GetPellumIndex(const Pellum* p) const
    {
        for (size_t i = 0; i < m_Pellums.size(); ++i)
            if (m_Pellums[i] == p) return static_cast<int32_t>(i);
        return -1;
    }
    int32_t GetSlotIndex(const Pellum* p) const { return GetPellumIndex(p); }
    void SelectPellum(int32_t index) { m_pCurrent = index >= 0 ? GetPellum(static_cast<uint32_t>(index)) : nullptr; }

    // Bit 0 turn over, bit 1 done, bit 2 retreat asked for; 0 while the creature still acts.
    uint32_t GetTurnEndState() const { return m_uTurnEndState; }
    void ApplyPendingDamage()
    {
        for (Pellum* p : m_Pellums) {
            p->m_nHealth = p->m_nPendingDamage >= p->m_nHealth ? 0 : p->m_nHealth - p->m_nPendingDamage;
            p->m_nPendingDamage = 0;
        }
    }
    // The first creature still in play without health, or -1.
    int32_t FindNextToDie() const
    {
        for (size_t i = 0; i < m_Pellums.size(); ++i)
            if (m_Pellums[i]->m_nHealth == 0 && (m_Pellums[i]->m_uFlags & kPellumInPlay)) return static_cast<int32_t>(i);
        return -1;
    }
    void ApplySuddenDeathHealth()
    {
        for (Pellum* p : m_Pellums)
            if (p->m_nHealth > 1) p->m_nHealth = 1;
    }
    void ApplyTotemEffects() { ++m_nTotemPasses; }
    void ApplyPoisonDamage() { ++m_nPoisonPasses; }
    void AdvanceMarkedForDeath() { ++m_nMarkedForDeathPasses; }
    // Resting creatures and gravestones near a point are woken: recorded.
    void WakePellumsNear(const float* p, const CollidableEntity* pExclude, bool skipCurrent, float radius)
    {
        WakeLog::Record("PellumMan::WakePellumsNear", p, pExclude, skipCurrent, radius);
    }
    void WakeGravestonesNear(const float* p, const CollidableEntity* pExclude, bool skipCurrent, float radius)
    {
        WakeLog::Record("PellumMan::WakeGravestonesNear", p, pExclude, skipCurrent, radius);
    }
    bool IsSpeechPlaying() const { return false; }
    // Refused kinds are bits of m_uRefusedWeapons.
    bool SelectWeapon(int32_t kind)
    {
        if (kind < 0 || kind >= 64 || (m_uRefusedWeapons >> kind & 1)) return false;
        m_nCurrentWeapon = kind;
        return true;
    }
    int32_t GetCurrentWeaponKind() const { return m_pCurrent ? m_nCurrentWeapon : -1; }
    int32_t GetCurrentUtilityKind() const { return m_nCurrentUtility; }
    // The turn logic's routed input: the flags of the last call (bit 0 set: blocked), counted.
    void HandleInput(uint32_t, uint32_t flags, uint32_t) override
    {
        m_uInputFlags = flags;
        ++m_nInputs;
    }

    Pellum* m_pCurrent = nullptr;
    std::vector<Pellum*> m_Pellums;
    // The current creature's physical body, for the physics' crate pass-through.
    const void* m_pCurrentBody = nullptr;
    static bool IsCurrentBody(const void* p) { return s_pInstance && p && s_pInstance->m_pCurrentBody == p; }

    uint32_t m_uTurnEndState = 0;
    uint64_t m_uRefusedWeapons = 0;
    int32_t m_nCurrentWeapon = 0;
    int32_t m_nCurrentUtility = -1;
    int32_t m_nTotemPasses = 0, m_nPoisonPasses = 0, m_nMarkedForDeathPasses = 0;
    uint32_t m_uInputFlags = 0;
    int32_t m_nInputs = 0;

private:
    static inline PellumMan* s_pInstance = nullptr;
};
