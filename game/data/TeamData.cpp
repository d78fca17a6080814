/*
 * Registers a team's fields for the container system and releases its three rank records when the
 * team is destroyed.
 */
#include "game/data/TeamData.h"

#include "game/data/save/tNetStream.h"

// The rank references alone carry kFieldMayBeEmpty, as their members start null and a team can
// exist without them. VictoryDance defaults to 255, no dance, because 0 would be a valid choice.
// The completed sets are 64 bits wide, one bit per challenge or mission, so they hold 64 at most.
QIM_BEGIN_FIELDS(TeamData)
QIM_FIELD(String, TeamName, m_TeamName)
QIM_FIELD(String, TeamNameId, m_TeamNameId)
QIM_ARRAY_FIELD(String, PellumNames, m_PellumNames)
QIM_FIELD_EX(Ctr, DeathMatchRank, m_pDeathMatchRank, tNetStream::kFieldMayBeEmpty, &g_SubType_RankData, nullptr)
QIM_FIELD_EX(Ctr, TotalMatchRank, m_pTotalMatchRank, tNetStream::kFieldMayBeEmpty, &g_SubType_RankData, nullptr)
QIM_FIELD_EX(Ctr, NetworkRank, m_pNetworkRank, tNetStream::kFieldMayBeEmpty, &g_SubType_RankData, nullptr)
QIM_FIELD(Uint32, GraveStone, m_uGraveStone, 0)
QIM_FIELD(String, sSpeechBank, m_sSpeechBank)
QIM_FIELD(String, sSpeechBankPackage, m_sSpeechBankPackage)
QIM_FIELD(Uint32, Control, m_uControl, 0)
QIM_FIELD(Uint32, PlayerID, m_uPlayerID, 0)
QIM_FIELD(Uint32, PellumsHealth, m_uPellumsHealth, 0)
QIM_FIELD(Bool, ArtilleryMode, m_bArtilleryMode, false)
QIM_FIELD(Uint32, CurrentChallenge, m_uCurrentChallenge, 0)
QIM_FIELD(Uint64, ChallengesCompleted, m_uChallengesCompleted, 0)
QIM_FIELD(Uint32, CurrentWarZone, m_uCurrentWarZone, 0)
QIM_FIELD(Uint64, WarZoneCompleted, m_uWarZoneCompleted, 0)
QIM_FIELD(Uint32, VictoryDance, m_uVictoryDance, 255)
QIM_FIELD(Uint32, Fort, m_uFort, 0)
QIM_FIELD(Uint32, AlliedGroup, m_uAlliedGroup, 0)
QIM_FIELD(Uint32, Helmet, m_uHelmet, 0)
QIM_FIELD(Uint32, Skin, m_uSkin, 0)
QIM_FIELD(Uint32, CurrentTutorial, m_uCurrentTutorial, 0)
QIM_FIELD(Uint8, Affiliation, m_uAffiliation, 0)
QIM_FIELD(Uint32, NumPellums, m_uNumPellums, 0)
QIM_FIELD(Bool, DefaultTeam, m_bDefaultTeam, false)
QIM_END_FIELDS()

TeamData::~TeamData()
{
    // Each rank is a separate counted reference, so a new rank member needs its own release here.
    XAssignCounted(m_pDeathMatchRank, nullptr);
    XAssignCounted(m_pTotalMatchRank, nullptr);
    XAssignCounted(m_pNetworkRank, nullptr);
}
