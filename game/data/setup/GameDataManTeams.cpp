// The teams a match is played with: computer, practice and challenge teams, the turn-based
// teams both devices make alike, and the small queries on the set-up's teams.
#include "game/data/setup/GameDataMan.h"
#include "game/data/setup/SetupText.h"
#include "game/world/audio/SoundBankMan.h"
#include "net/async/AsyncMatchMan.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimDebug.h"

namespace {

// Last valid index of kDefaultTeamKeys. Raising it needs another key in that table.
constexpr uint32_t kMaxControl = 5;

// The built-in profile team whose names and speech a computer character of each Control uses.
const char* const kDefaultTeamKeys[kMaxControl + 1] = {"Team.Name.0", "Team.Name.6", "Team.Name.5",
                                                       "Team.Name.7", "Team.Name.4", "Team.Name.8"};

// Helmets of the challenge team names: rows of three names each up to 14, then names 15 to 22.
struct HelmetRow {
    // The first row whose last name is not below the number is used, so the rows have to stay in
    // ascending order.
    uint32_t uLastName;
    uint32_t uMask;  // the row holds mask + 1 helmets
    uint32_t auHelmets[8];
};
// A mask has to be one less than a power of two to reach all helmets of its row. Name 7 falls into
// the third row, and a draw of 6 gives 6 & 3 = 2, helmet 63.
const HelmetRow kHelmetRows[] = {{2, 3, {51, 52, 53, 54}},  {5, 3, {55, 56, 59, 60}},
                                 {8, 3, {61, 62, 63, 64}},  {11, 3, {37, 38, 39, 40}},
                                 {14, 1, {33, 34}},         {22, 7, {1, 2, 3, 4, 7, 8, 15, 16}}};

// Speech banks of computer levels 2 to 5 (index level - 1); other levels draw one.
const uint32_t kChallengeSpeechBanks[5] = {8, 9, 6, 7, 16};

}  // namespace

// Builds a team in two layers: names and speech of the built-in profile team for this Control,
// then, with challengeNames, the names of challenge team nameNumber over them. Only the challenge
// path can draw, once for a helmet, so switching it shifts the later draws of the match.
QimPtr<TeamData> GameDataMan::CreateTeamData(uint32_t control, uint32_t slot, bool challengeNames, uint32_t nameNumber)
{
    QimPtr<TeamData> team = CreateDataObject<TeamData>();
    PopulateNewTeam(team, slot);
    team->SetControl(control);

    const char* key = control <= kMaxControl ? kDefaultTeamKeys[control] : nullptr;
    // Stays null when the Control has no key or the profile lacks that team; the default speech
    // bank is used then.
    const TeamData* builtIn = nullptr;
    if (key)
        for (const TeamData* t : m_pSaveGameData->m_Team)
            if (t && t->GetTeamNameId() == key) {
                builtIn = t;
                break;
            }
    if (builtIn) {
        XString* names = team->m_PellumNames.MakeWritable(4);
        // Stops at the shorter list, so a built-in team with fewer than four names leaves the
        // other names as PopulateNewTeam made them.
        for (uint32_t w = 0; w < 4 && w < builtIn->m_PellumNames.GetCount(); ++w) names[w] = builtIn->m_PellumNames[w];
        team->SetsSpeechBank(builtIn->GetsSpeechBank());
    } else {
        SetDefaultSpeechBank(team, control);
    }

    if (!challengeNames) {
        if (key) {
            team->SetTeamName(SetupKeyText(key));
            // The id keeps the untranslated key, which is what later lookups compare; the line
            // above stores the text to show.
            team->SetTeamNameId(XString(key));
        } else {
            WriteDebugOutputF("GameDataMan::CreateTeamData: control %u has no default team\n", control);
        }
        return team;
    }
    const XString nameId = SetupFormat("Text.Team.%u.Name", nameNumber);
    team->SetTeamNameId(nameId);
    team->SetTeamName(SetupKeyText(nameId.c_str()));
    XString* names = team->m_PellumNames.MakeWritable(4);
    // Names count from 0: pellum 2 of team 12 uses the key "Text.Team.12.Pellum.2".
    for (uint32_t w = 0; w < 4; ++w) names[w] = SetupKeyText(SetupFormat("Text.Team.%u.Pellum.%u", nameNumber, w).c_str());
    // Numbers above 22 match no row, so they make no draw and keep the helmet they have.
    for (const HelmetRow& row : kHelmetRows)
        if (nameNumber <= row.uLastName) {
            team->SetHelmet(row.auHelmets[LogicRandomU32() & row.uMask]);
            break;
        }
    return team;
}

// The level is the Control, the table level plus one. Levels 2 to 5 give banks 9, 6, 7 and 16
// without a draw; others use one logic draw for a bank from 1 to 33, for example 40 % 33 + 1 = 8.
void GameDataMan::SetChallengeTeamSpeechBank(TeamData* pTeam, uint32_t level)
{
    // Level 6 lies past the table: it draws like the levels above it.
    const uint32_t bank = level >= 2 && level <= 5 ? kChallengeSpeechBanks[level - 1] : 1 + LogicRandomU32() % 33;
    pTeam->SetsSpeechBank(SoundBankMan::GetBankName(bank));
}

// Names and ids are made from the team number alone, not from a profile team, so both devices get
// the same keys: pellum 3 of team 1 uses "Team.TurnBased.T1.W3".
QimPtr<TeamData> GameDataMan::CreateTurnBasedTeam(uint32_t i)
{
    QimPtr<TeamData> team = CreateDataObject<TeamData>();
    PopulateNewTeam(team, i);
    team->SetControl(0);
    XString* names = team->m_PellumNames.MakeWritable(4);
    for (uint32_t w = 0; w < 4; ++w) names[w] = SetupKeyText(SetupFormat("Team.TurnBased.T%u.W%u", i, w).c_str());
    SetDefaultSpeechBank(team, 0);
    const XString nameId = SetupFormat("Team.TurnBased.T%u", i);
    team->SetTeamNameId(nameId);
    team->SetTeamName(SetupKeyText(nameId.c_str()));
    return team;
}

// During an active online match the player's alias takes the place of the team name. An empty
// alias falls back to the team's own name, and a missing team gives an empty string.
XString GameDataMan::GetTeamName(uint32_t team) const
{
    if (!m_pGameData || team >= m_pGameData->m_Team.GetCount() || !m_pGameData->m_Team[team]) return XString();
    if (AsyncMatchMan::IsActive()) {
        const std::string alias = AsyncMatchMan::GetActive()->GetPlayerAlias(team);
        if (!alias.empty()) return XString(alias.c_str());
    }
    return m_pGameData->m_Team[team]->GetTeamName();
}

XString GameDataMan::GetTeamNameId(uint32_t team) const
{
    if (!m_pGameData || team >= m_pGameData->m_Team.GetCount() || !m_pGameData->m_Team[team]) return XString();
    return m_pGameData->m_Team[team]->GetTeamNameId();
}

// Returns null when the current index lies outside the list. Unlike the two name queries it does
// not test m_pGameData, so a set-up must exist.
QimPtr<TeamData> GameDataMan::GetCurrentTeamData() const
{
    const uint32_t current = m_pGameData->GetCurrentTeam();
    return current < m_pGameData->m_Team.GetCount() ? QimPtr<TeamData>(m_pGameData->m_Team[current]) : QimPtr<TeamData>();
}

bool GameDataMan::HasUserTeam() const
{
    for (const TeamData* t : m_pSaveGameData->m_Team)
        if (t && !t->GetDefaultTeam()) return true;
    return false;
}

// Stricter than HasUserTeam: the team must also have Control 0, so a profile whose own teams are
// all computer teams gives false.
bool GameDataMan::HasUserHumanTeam() const
{
    for (const TeamData* t : m_pSaveGameData->m_Team)
        if (t && !t->GetDefaultTeam() && t->GetControl() == 0) return true;
    return false;
}

// Matches by name id, not by pointer, since the match may hold a clone of the profile's team. The
// new team takes the same index, which keeps the team order; without a match nothing changes.
void GameDataMan::ReplaceTeam(TeamData* pNew, const TeamData* pOld)
{
    if (!pNew || !pOld) return;
    for (uint32_t i = 0; i < m_pGameData->m_Team.GetCount(); ++i)
        if (m_pGameData->m_Team[i] && m_pGameData->m_Team[i]->GetTeamNameId() == pOld->GetTeamNameId()) {
            m_pGameData->m_Team.Set(i, pNew);
            return;
        }
}

void GameDataMan::RemoveTeam(const char* pNameId)
{
    for (uint32_t i = 0; i < m_pGameData->m_Team.GetCount(); ++i)
        if (m_pGameData->m_Team[i] && m_pGameData->m_Team[i]->GetTeamNameId() == pNameId) {
            // The teams behind it move down one index, so the loop ends here; only the first match
            // is removed.
            m_pGameData->m_Team.Remove(i, 1);
            return;
        }
}
