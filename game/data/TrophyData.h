// The achievement and statistics counters of the profile.
#pragma once
#include "game/data/GameDataClassTable.h"

// Holds the profile's counters as plain members, with the scalar ones also exposed as named data
// values through the container macros. The scalars start at 0, so a new profile has used and won
// nothing. The arrays have no such macro here and are reached as members.
class TrophyData : public XContainer {
    QIM_DECLARE_CONTAINER(TrophyData)
public:
    TrophyData() = default;

    // An 8-bit count that wraps.
    QIM_DATA_VALUE(uint8_t, uTotalKills, m_uTotalKills)
    QIM_DATA_VALUE(uint8_t, uKillThisTurn, m_uKillThisTurn)
    QIM_DATA_VALUE(uint32_t, uChallengesCompleted, m_uChallengesCompleted)
    QIM_DATA_VALUE(uint32_t, uWarzonesCompleted, m_uWarzonesCompleted)
    QIM_DATA_VALUE(uint32_t, uTotalDamageDealt, m_uTotalDamageDealt)
    QIM_DATA_VALUE(uint32_t, uTotalDamageReceived, m_uTotalDamageReceived)
    QIM_DATA_VALUE(uint32_t, uTotalNonGrenadesUsed, m_uTotalNonGrenadesUsed)
    QIM_DATA_VALUE(uint32_t, uTotalNonProdUsed, m_uTotalNonProdUsed)
    QIM_DATA_VALUE(uint32_t, uTotalNonBazookaUsed, m_uTotalNonBazookaUsed)
    QIM_DATA_VALUE(uint32_t, uTotalWaterKills, m_uTotalWaterKills)
    QIM_DATA_VALUE(uint32_t, uSheepDeployed, m_uSheepDeployed)
    QIM_DATA_VALUE(uint32_t, uFireWeaponsUsed, m_uFireWeaponsUsed)
    QIM_DATA_VALUE(uint32_t, uNinjaRopesUsed, m_uNinjaRopesUsed)
    QIM_DATA_VALUE(uint32_t, uCashSpent, m_uCashSpent)
    // The weapons and utilities used, bit n for weapon n, as two 32-bit halves.
    QIM_DATA_VALUE(uint32_t, uWeaponUtilitiesUsedLo, m_uWeaponUtilitiesUsedLo)
    QIM_DATA_VALUE(uint32_t, uWeaponUtilitiesUsedHi, m_uWeaponUtilitiesUsedHi)

    uint8_t m_uTotalKills = 0;
    // Eight bits wide like the total above: after 255 the next increment gives 0, so a comparison
    // with a larger number can't succeed.
    uint8_t m_uKillThisTurn = 0;
    uint32_t m_uChallengesCompleted = 0;
    uint32_t m_uWarzonesCompleted = 0;
    uint32_t m_uTotalDamageDealt = 0;
    uint32_t m_uTotalDamageReceived = 0;
    uint32_t m_uTotalNonGrenadesUsed = 0;
    uint32_t m_uTotalNonProdUsed = 0;
    uint32_t m_uTotalNonBazookaUsed = 0;
    uint32_t m_uTotalWaterKills = 0;
    uint32_t m_uSheepDeployed = 0;
    uint32_t m_uFireWeaponsUsed = 0;
    uint32_t m_uNinjaRopesUsed = 0;
    uint32_t m_uCashSpent = 0;
    // Weapon 5 is bit 5 of this half; weapon 35 is bit 35 - 32 = 3 of the other. Code that tests
    // or sets a weapon has to pick the half first, as a 32-bit shift by 32 or more is undefined.
    uint32_t m_uWeaponUtilitiesUsedLo = 0;
    uint32_t m_uWeaponUtilitiesUsedHi = 0;
    XMFArray<int32_t> m_ChallengeTimes;
    XMFArray<int32_t> m_WarZoneTimes;
    XMFArray<int32_t> m_OnlineGamesPlayed;
    XMFArray<int32_t> m_OnlineGamesWon;
    XMFArray<int32_t> m_OnlineKills;
    XMFArray<int32_t> m_OnlineDamage;
    XMFArray<XString> m_RankingTableNPID;
    XMFArray<uint32_t> m_RankingTableSize;
    XMFArray<uint32_t> m_RankingTablePosition;
    XMFArray<uint16_t> m_RankingTableSlot;
    XMFArray<uint16_t> m_RankingTableRefreshGames;
};
