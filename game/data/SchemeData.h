// The rule set of a match: times, health, crates, landscape objects, switches, and one
// entry per weapon (the schemes the game makes hold 49). The scheme owns its name and entries.
#pragma once
#include "game/data/GameDataClassTable.h"
#include "game/data/StringName.h"
#include "game/data/WeaponSchemeData.h"

class SchemeData : public XContainer {
    QIM_DECLARE_CONTAINER(SchemeData)
public:
    SchemeData() = default;
    ~SchemeData();

    QIM_DATA_REFERENCE(StringName, SchemeName, m_pSchemeName)
    QIM_DATA_STRING(SchemeHelp, m_SchemeHelp)
    QIM_DATA_STRING(SchemeHelpNet, m_SchemeHelpNet)
    // Seconds of the hand-over pause in hot-seat matches; the round time is in minutes, the
    // turn and retreat times in seconds.
    QIM_DATA_VALUE(float, HotSeatTime, m_fHotSeatTime)
    QIM_DATA_VALUE(float, RoundTime, m_fRoundTime)
    QIM_DATA_VALUE(float, TurnTime, m_fTurnTime)
    QIM_DATA_VALUE(float, RetreatTime, m_fRetreatTime)
    // Seconds; 0xFFFFFFFF gives each mine a random fuse.
    QIM_DATA_VALUE(uint32_t, MineDetonateTime, m_uMineDetonateTime)
    QIM_DATA_VALUE(uint32_t, HealthPerPellum, m_uHealthPerPellum)
    QIM_DATA_VALUE(uint32_t, RoundsToWin, m_uRoundsToWin)
    QIM_DATA_VALUE(bool, ReadOnly, m_bReadOnly)
    QIM_DATA_VALUE(uint32_t, CratesPerTurn, m_uCratesPerTurn)
    QIM_DATA_VALUE(uint32_t, WeaponCrateChancePC, m_uWeaponCrateChancePC)
    QIM_DATA_VALUE(uint32_t, UtilityCrateChancePC, m_uUtilityCrateChancePC)
    QIM_DATA_VALUE(uint32_t, HealthCrateChancePC, m_uHealthCrateChancePC)
    QIM_DATA_VALUE(uint32_t, HealthInCrates, m_uHealthInCrates)
    // 0 ordinary, 1 fort match.
    QIM_DATA_VALUE(uint32_t, GameType, m_uGameType)
    // The lock flag that must be set before the scheme is offered.
    QIM_DATA_VALUE(uint32_t, LockedLevel, m_uLockedLevel)
    QIM_DATA_VALUE(bool, ArtilleryMode, m_bArtilleryMode)
    QIM_DATA_VALUE(bool, DudMines, m_bDudMines)
    QIM_DATA_VALUE(bool, DestructibleLand, m_bDestructibleLand)
    QIM_DATA_VALUE(bool, FallDamage, m_bFallDamage)
    QIM_DATA_VALUE(bool, RandomWeapons, m_bRandomWeapons)
    QIM_DATA_VALUE(uint32_t, MagnetsOnLand, m_uMagnetsOnLand)
    QIM_DATA_VALUE(uint32_t, SentryGunsOnLand, m_uSentryGunsOnLand)
    QIM_DATA_VALUE(uint32_t, NumberOfMines, m_uNumberOfMines)
    QIM_DATA_VALUE(uint32_t, NumberOfDrums, m_uNumberOfDrums)

    StringName* m_pSchemeName = nullptr;
    XMFArray<WeaponSchemeData*> m_WeaponData;
    XString m_SchemeHelp;
    XString m_SchemeHelpNet;
    float m_fHotSeatTime = 0.0f;
    float m_fRoundTime = 0.0f;
    float m_fTurnTime = 0.0f;
    float m_fRetreatTime = 0.0f;
    uint32_t m_uMineDetonateTime = 0;
    uint32_t m_uHealthPerPellum = 100;
    uint32_t m_uRoundsToWin = 0;
    bool m_bReadOnly = false;
    uint32_t m_uCratesPerTurn = 1;
    uint32_t m_uWeaponCrateChancePC = 25;
    uint32_t m_uUtilityCrateChancePC = 25;
    uint32_t m_uHealthCrateChancePC = 25;
    uint32_t m_uHealthInCrates = 25;
    uint32_t m_uGameType = 0;
    uint32_t m_uLockedLevel = 0;
    bool m_bArtilleryMode = false;
    bool m_bDudMines = true;
    bool m_bDestructibleLand = true;
    bool m_bFallDamage = true;
    bool m_bRandomWeapons = false;
    uint32_t m_uMagnetsOnLand = 0;
    uint32_t m_uSentryGunsOnLand = 0;
    uint32_t m_uNumberOfMines = 4;
    uint32_t m_uNumberOfDrums = 4;
};
