// One team as the profile keeps it and as a match set-up carries it. The team owns its
// three rank records and its creature names; the game-setup store gives a team it makes its
// names, ranks, gravestone, speech bank, creature count and health.
#pragma once
#include "game/data/GameDataClassTable.h"
#include "game/data/RankData.h"

class TeamData : public XContainer {
    QIM_DECLARE_CONTAINER(TeamData)
public:
    TeamData() = default;
    ~TeamData();

    QIM_DATA_STRING(TeamName, m_TeamName)
    // The text key the default name was made from; teams are also found by it.
    QIM_DATA_STRING(TeamNameId, m_TeamNameId)
    QIM_DATA_REFERENCE(RankData, DeathMatchRank, m_pDeathMatchRank)
    QIM_DATA_REFERENCE(RankData, TotalMatchRank, m_pTotalMatchRank)
    QIM_DATA_REFERENCE(RankData, NetworkRank, m_pNetworkRank)
    // 255 asks for a random gravestone in each match.
    QIM_DATA_VALUE(uint32_t, GraveStone, m_uGraveStone)
    QIM_DATA_STRING(sSpeechBank, m_sSpeechBank)
    // Empty for the built-in speech banks.
    QIM_DATA_STRING(sSpeechBankPackage, m_sSpeechBankPackage)
    // 0 for a person; 1 to 5 pick one of the computer characters.
    QIM_DATA_VALUE(uint32_t, Control, m_uControl)
    // The player slot, or in network matches the network id of the owner.
    QIM_DATA_VALUE(uint32_t, PlayerID, m_uPlayerID)
    QIM_DATA_VALUE(uint32_t, PellumsHealth, m_uPellumsHealth)
    QIM_DATA_VALUE(bool, ArtilleryMode, m_bArtilleryMode)
    QIM_DATA_VALUE(uint32_t, CurrentChallenge, m_uCurrentChallenge)
    // One bit per completed challenge (and per war-zone mission below).
    QIM_DATA_VALUE(uint64_t, ChallengesCompleted, m_uChallengesCompleted)
    QIM_DATA_VALUE(uint32_t, CurrentWarZone, m_uCurrentWarZone)
    QIM_DATA_VALUE(uint64_t, WarZoneCompleted, m_uWarZoneCompleted)
    // 255, or any value not below the number of dances, dances none.
    QIM_DATA_VALUE(uint32_t, VictoryDance, m_uVictoryDance)
    QIM_DATA_VALUE(uint32_t, Fort, m_uFort)
    // Teams of one group are allies; the group picks the team colour.
    QIM_DATA_VALUE(uint32_t, AlliedGroup, m_uAlliedGroup)
    QIM_DATA_VALUE(uint32_t, Helmet, m_uHelmet)
    QIM_DATA_VALUE(uint32_t, Skin, m_uSkin)
    QIM_DATA_VALUE(uint32_t, CurrentTutorial, m_uCurrentTutorial)
    // 1 dark, 2 light, 0 neither: which version of the weapon effects the team shows.
    QIM_DATA_VALUE(uint8_t, Affiliation, m_uAffiliation)
    QIM_DATA_VALUE(uint32_t, NumPellums, m_uNumPellums)
    // True for the game's ready-made teams.
    QIM_DATA_VALUE(bool, DefaultTeam, m_bDefaultTeam)

    XString m_TeamName;
    XString m_TeamNameId;
    XMFArray<XString> m_PellumNames;
    RankData* m_pDeathMatchRank = nullptr;
    RankData* m_pTotalMatchRank = nullptr;
    RankData* m_pNetworkRank = nullptr;
    uint32_t m_uGraveStone = 0;
    XString m_sSpeechBank;
    XString m_sSpeechBankPackage;
    uint32_t m_uControl = 0;
    uint32_t m_uPlayerID = 0;
    uint32_t m_uPellumsHealth = 0;
    bool m_bArtilleryMode = false;
    uint32_t m_uCurrentChallenge = 0;
    uint64_t m_uChallengesCompleted = 0;
    uint32_t m_uCurrentWarZone = 0;
    uint64_t m_uWarZoneCompleted = 0;
    uint32_t m_uVictoryDance = 255;
    uint32_t m_uFort = 0;
    uint32_t m_uAlliedGroup = 0;
    uint32_t m_uHelmet = 0;
    uint32_t m_uSkin = 0;
    uint32_t m_uCurrentTutorial = 0;
    uint8_t m_uAffiliation = 0;
    uint32_t m_uNumPellums = 0;
    bool m_bDefaultTeam = false;
};
