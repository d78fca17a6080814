/*
 * Keeps the teams, their alliances and the turn order in one state block that is saved, checked
 * and loaded whole. SetupTeams fills it from the game data and parks the turn cursors one step
 * before the start team. GetNextPellum then calls NextTeam to choose alliance and team, and
 * advances that team's own pellum rotation. UpdateTeamStatus derives health, defeat, leader and
 * winner from the pellums; queries such as GetAIHealth read those stored results, so they are as
 * fresh as its last run. The reporting methods pass events on to the trophies, with TrophySlot
 * deciding whether a pellum's player counts.
 */
#include "game/data/logic/TeamLogic.h"

#include <cstring>

#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/data/setup/GameDataMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/match/input/ReplayMan.h"
#include "game/match/NetiPhoneTrophies.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_TeamLogic, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x51, 0x01);

QIM_BEGIN_INTERFACE_MAP(TeamLogic)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(TeamLogic, BaseEntity, &CLSID_TeamLogic)

namespace {

constexpr uint8_t kFill = 0xFA;

// Alive for team purposes: health left, in play, and not leaving the match.
bool IsAlive(const Pellum* p)
{
    // A pellum that has committed to surrender still has health but no longer keeps its team in
    // the match.
    return p && p->GetHealth() != 0 && (p->GetFlags() & PF_ACTIVE) && !(p->GetFlags() & PF_SURRENDER_COMMITTED);
}

uint32_t Health(const Pellum* p) { return p ? static_cast<uint32_t>(p->GetHealth()) : 0; }

// Gives null without a manager too, so callers need only test the pellum.
Pellum* PellumAt(uint32_t index)
{
    PellumMan* man = PellumMan::GetInstance();
    return man ? man->GetPellum(index) : nullptr;
}



// The counts of the survival computer scheme.
void GetSurvivalAIAmmo(int32_t* pAmmo)
{
    // The counts are read from a temporary scheme that the game data manager fills. Weapons past
    // the scheme's entries get 0. If the scheme can't be created the array is left untouched, so
    // the caller must zero it first. An infinite 0xFFFFFFFF becomes -1 in the cast, the value
    // AddAmmo treats as unlimited.
    QimPtr<SchemeData> scheme = CreateDataObject<SchemeData>();
    if (!scheme) return;
    GameDataMan::AddSurvivalAIWeapons(scheme);
    for (uint32_t w = 0; w < TeamLogic::kNumWeapons; ++w)
        pAmmo[w] = w < scheme->m_WeaponData.GetCount() ? static_cast<int32_t>(scheme->m_WeaponData[w]->GetAmmo()) : 0;
}

}  // namespace

TeamLogic::TeamLogic()
{
    // The block is saved whole: bytes nothing sets keep the task allocator's fill, and every
    // reserved word the guard pattern, on every device.
    std::memset(&m_State, kFill, sizeof m_State);
    auto guard = [](uint32_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) p[i] = kStateGuardWord;
    };
    for (TeamRecord& t : m_State.teams) guard(t.aReserved, 2);
    guard(m_State.aReserved, 4);
    for (AllianceRecord& a : m_State.alliances) guard(a.aReserved, 2);
    m_State.uReserved = m_State.uReservedEnd = kStateGuardWord;
    for (Field* f : {&m_State.teamCount, &m_State.livingAlliances, &m_State.livingHumanTeams, &m_State.currentAlliance,
                     &m_State.allianceSlots, &m_State.computerCursor, &m_State.humanToggle, &m_State.leader,
                     &m_State.winner})
        guard(f->aReserved, 2);
    // The records of a team logic that has no teams yet: a block any restore can take.
    for (AllianceRecord& a : m_State.alliances) a.uCount = a.uPosition = 0;
    // With no teams and empty alliances CheckState follows no index into the filled records.
    m_State.teamCount.uValue = m_State.livingAlliances.uValue = m_State.livingHumanTeams.uValue = 0;
    m_State.currentAlliance.uValue = m_State.allianceSlots.uValue = m_State.computerCursor.uValue = 0;
    // 1 means that the next campaign turn goes to a human team, 0 to a computer team.
    m_State.humanToggle.uValue = 1;
    m_State.leader.uValue = 0;
    // Replaces the fill in the winner with the "none" value; CheckState would refuse the fill as a
    // team index.
    Init();
    s_pInstance = this;
}

TeamLogic::~TeamLogic()
{
    // Another team logic may have been constructed since and taken over the pointer; it must stay
    // reachable when this one goes.
    if (s_pInstance == this) s_pInstance = nullptr;
}

uint32_t TeamLogic::Update(uint32_t)
{
    // Health and defeat are recounted from the pellums on each update rather than tracked hit by
    // hit.
    UpdateTeamStatus();
    return 20;
}

void TeamLogic::Init()
{
    m_State.teamCount.uValue = 0;
    m_State.currentAlliance.uValue = 0;
    // All bits set stands for no winner, since 0 is a valid team. The team records are left alone
    // here; SetupTeams resets them.
    m_State.winner.uValue = 0xFFFFFFFFu;
    m_State.uInitialComputerHealth = 0;
}

uint32_t TeamLogic::SaveState(uint8_t* pBuffer)
{
    // The team block comes first and the base entity's follows directly behind it. LoadState and
    // CheckState step over sizeof(State) in the same way, so the three must change together.
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t TeamLogic::LoadState(const uint8_t* pBuffer)
{
    // Copies the block without looking at its values; the range checks for the same layout are in
    // CheckState.
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

// Blocks come from peers and files: every index the logic follows must lie in its table.
// Slots past a count are never read and may hold anything.
bool TeamLogic::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    const uint32_t teams = s.teamCount.uValue;
    if (teams > kMaxTeams) return false;
    for (uint32_t t = 0; t < teams; ++t) {
        const TeamRecord& r = s.teams[t];
        if (r.uCount > kMaxPellums || r.uAlliedGroup >= kMaxTeams) return false;
        // -1 is legal: it is the rotation of a team that has not yet had a pellum chosen.
        if (r.nRotation < -1 || r.nRotation >= static_cast<int32_t>(kMaxPellums)) return false;
        for (uint32_t j = 0; j < r.uCount; ++j)
            if (r.auPellums[j] >= kMaxTeams * kMaxPellums) return false;
    }
    for (const AllianceRecord& a : s.alliances) {
        // The position matters only in an alliance with teams, so an empty one may hold any value
        // there.
        if (a.uCount > kMaxAllianceTeams || (a.uCount != 0 && a.uPosition >= a.uCount)) return false;
        for (uint32_t i = 0; i < a.uCount; ++i)
            if (a.auTeams[i] >= teams) return false;
    }
    if (s.allianceSlots.uValue > kMaxTeams) return false;
    // The computer cursor may equal kMaxTeams, because SetupTeams starts it at the team count.
    // NextTeam adds one and takes the remainder before using it.
    if (s.currentAlliance.uValue >= kMaxTeams || s.computerCursor.uValue > kMaxTeams) return false;
    if (s.leader.uValue >= kMaxTeams) return false;
    if (s.winner.uValue != 0xFFFFFFFFu && s.winner.uValue >= kMaxTeams) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

void TeamLogic::SetupTeams()
{
    GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    if (!data) return;
    const LogicType type = data->GetLogicType();
    const SchemeData* scheme = data->GetScheme();
    // The health a pellum starts with follows the host's rules in a network match.
    NetworkMan* net = NetworkMan::GetInstance();
    // In an open match the rules come from the mirrored game data. Until there is a mirror, rules
    // is null and the pellums fall back to their team's own health.
    const QimPtr<GameData> mirror = NetworkMan::IsMatchOpen() && net ? net->GetMirrorGameData<GameData>() : nullptr;
    const GameData* rules = NetworkMan::IsMatchOpen() && net ? mirror.get() : data;
    // Only the turn logic type takes health from the scheme; for other types this stays null.
    const SchemeData* rulesScheme = rules && rules->GetLogicType() == kLogicTypeTurn ? rules->GetScheme() : nullptr;
    State& s = m_State;
    uint32_t teams = data->m_Team.GetCount();
    // The store refuses such set-ups; one that gets here anyway must not overrun the records.
    if (teams > kMaxTeams) {
        WriteDebugOutputF("TeamLogic: %u teams, only the first %u play\n", teams, kMaxTeams);
        teams = kMaxTeams;
    }
    s.teamCount.uValue = teams;
    // One past the last team. With two teams in two slots the first computer turn looks at slot (2
    // + 1) % 2 = 1.
    s.computerCursor.uValue = teams;
    s.humanToggle.uValue = 1;
    s.livingAlliances.uValue = 0;
    s.livingHumanTeams.uValue = 0;
    s.uInitialComputerHealth = 0;

    // Index of the current team's first pellum. Teams take consecutive blocks: with 4 and 3
    // pellums, team 0 owns 0 to 3 and team 1 owns 4 to 6. The pellum manager has to hold them in
    // the same order.
    uint32_t k = 0;
    for (uint32_t t = 0; t < teams; ++t) {
        const TeamData* team = data->m_Team[t];
        TeamRecord& r = s.teams[t];
        uint32_t count = team ? team->GetNumPellums() : 0;
        if (count > kMaxPellums) {
            WriteDebugOutputF("TeamLogic: team %u has %u pellums, only the first %u play\n", t, count, kMaxPellums);
            count = kMaxPellums;
        }
        for (uint32_t j = 0; j < count; ++j) {
            r.auPellums[j] = k + j;
            Pellum* p = PellumAt(k + j);
            // The slot keeps its index even if the pellum doesn't exist, so later readers test for
            // null again.
            if (!p) continue;
            p->SetTeam(int32_t(t));
            if (j < team->m_PellumNames.GetCount()) p->m_sName = team->m_PellumNames[j].c_str();
            p->SetSpeechBank(team->GetsSpeechBank().c_str(), team->GetsSpeechBankPackage().c_str());
            // A round time of 0 comes before both other sources: pellums then start with 1 health
            // whatever the rules or the team say.
            if (scheme && scheme->GetRoundTime() == 0.0f)
                p->SetHealth(1);
            else if (rulesScheme)
                p->SetHealth(static_cast<int32_t>(rulesScheme->GetHealthPerPellum()));
            else
                p->SetHealth(static_cast<int32_t>(team->GetPellumsHealth()));
        }
        k += count;
        // GetNextPellum advances before it reads, so -1 makes the team begin with its slot 0.
        r.nRotation = -1;
        r.uStatus = 0;
        r.uPlayerId = team ? team->GetPlayerID() : 0;
        r.uCount = count;
        r.uHealth = r.uEnemyHealth = r.uTurnsTaken = 0;
        r.bComputer = 0;
        r.bVictorySaid = 0;
        const uint32_t group = team ? team->GetAlliedGroup() : 0;
        // Groups in the set-up count from 1, with 0 for none, while the alliance slots count from
        // 0. Group 2 becomes slot 1; a team without a group, or with one out of range, takes the
        // slot of its own index.
        r.uAlliedGroup = group == 0 || group > kMaxTeams ? t : group - 1;
        const Player* player = g_pPlayerMan ? g_pPlayerMan->GetPlayer(r.uPlayerId) : nullptr;
        // A player fed by a replay or a remote source is not marked, even if its control kind is
        // computer. The mark decides the ammunition below, the campaign turn order and who counts
        // as human.
        if (player && !(player->m_uFlags & (kPlayerReplay | kPlayerRemoteSource)) && player->m_uControlKind == kPlayerComputer)
            r.bComputer = 1;

        // Zeroed first because GetSurvivalAIAmmo may return without writing.
        uint32_t ammo[kNumWeapons] = {};
        if (r.bComputer && IsCampaignLogic(type))
            g_pGameDataMan->GetChallengeAIAmmo(ammo);
        else if (r.bComputer && type == kLogicTypeSurvival)
            GetSurvivalAIAmmo(reinterpret_cast<int32_t*>(ammo));
        else
            g_pGameDataMan->GetSchemeAmmo(ammo);
        for (uint32_t w = 0; w < kNumWeapons; ++w) r.anAmmo[w] = static_cast<int32_t>(ammo[w]);

        const uint32_t dance = team ? team->GetVictoryDance() : 255;
        // 255, also used for a missing team, asks for a random dance. Only such teams draw a
        // number, so the set-up determines how many draws are made here.
        r.uVictoryDance = dance == 255 ? LogicRandomBelow(PellumMan::GetNumVictoryAnims()) : dance;
    }

    // Teams are appended below at uCount, so the counts from an earlier set-up must be cleared
    // first.
    for (AllianceRecord& a : s.alliances) a.uCount = a.uPosition = 0;
    uint32_t slots = 0;
    for (uint32_t t = 0; t < teams; ++t) {
        const uint32_t g = s.teams[t].uAlliedGroup;
        AllianceRecord& a = s.alliances[g];
        // The team left out keeps its record and its health still counts, but NextTeam walks only
        // the alliance lists and so gives it no turn.
        if (a.uCount >= kMaxAllianceTeams) {
            WriteDebugOutputF("TeamLogic: team %u is a fourth team of group %u and is left out of it\n", t, g);
            continue;
        }
        a.auTeams[a.uCount++] = t;
        // Highest used slot plus one, not the number of alliances: slots 0 and 2 in use give 3,
        // and NextTeam passes over the empty slot 1.
        if (g + 1 > slots) slots = g + 1;
    }
    s.allianceSlots.uValue = slots;

    // Must come before GetAIHealth, which only adds up the team health stored by this call.
    UpdateTeamStatus();
    s.uInitialComputerHealth = GetAIHealth();

    // The first GetNextPellum lands on the start team: position and alliance one step back.
    uint32_t start = data->GetCurrentTeam() + 1;
    // Play starts with the team after the stored current one, which GetNextPellum writes at each
    // turn. With three teams and 2 stored, team 0 starts.
    if (start >= teams) start = 0;
    if (teams == 0 || slots == 0) return;
    const uint32_t g = s.teams[start].uAlliedGroup;
    AllianceRecord& a = s.alliances[g];
    uint32_t slot = 0;
    for (uint32_t i = 0; i < a.uCount; ++i)
        if (a.auTeams[i] == start) slot = i;
    // One place back with wrap-around: if the start team is first of three, the position becomes 2
    // and the next advance returns to 0.
    a.uPosition = a.uCount == 0 ? 0 : (slot == 0 ? a.uCount - 1 : slot - 1);
    uint32_t current = g;
    // Steps back to the nearest alliance that has teams. With slots 0 and 2 in use and a start in
    // 0, this stops at 2, and NextTeam then goes to (2 + 1) % 3 = 0. A lone alliance comes round
    // to itself.
    for (uint32_t i = 0; i < slots; ++i) {
        current = current == 0 ? slots - 1 : current - 1;
        if (s.alliances[current].uCount != 0) break;
    }
    s.currentAlliance.uValue = current;
}

void TeamLogic::UpdateTeamStatus()
{
    State& s = m_State;
    const LogicType type = TurnLogicType();
    const uint32_t teams = s.teamCount.uValue < kMaxTeams ? s.teamCount.uValue : kMaxTeams;
    uint32_t living[kMaxTeams] = {};
    s.livingAlliances.uValue = 0;
    s.livingHumanTeams.uValue = 0;
    for (uint32_t t = 0; t < teams; ++t) {
        TeamRecord& r = s.teams[t];
        // Defeat is final: a team out of the match isn't recounted, even if a pellum regains
        // health. SetupTeams clears the status.
        if (r.uStatus != 0) {
            r.uHealth = 0;
            continue;
        }
        uint32_t health = 0, alive = 0;
        for (uint32_t j = 0; j < r.uCount && j < kMaxPellums; ++j) {
            const Pellum* p = PellumAt(r.auPellums[j]);
            if (!IsAlive(p)) continue;
            health += Health(p);
            ++alive;
        }
        r.uHealth = health;
        if (alive > 0) {
            // Counts teams by group, so that allies together make one living alliance below. The
            // remainder keeps the index inside the array.
            ++living[r.uAlliedGroup % kMaxTeams];
            if (!r.bComputer) ++s.livingHumanTeams.uValue;
        } else if (!(r.bComputer && type == kLogicTypeSurvival)) {
            // Reached when nobody is alive, except for a computer team in survival. That team
            // keeps status 0, so NextTeam can still choose it.
            r.uStatus = 1;
            r.uHealth = 0;
        }
    }
    for (uint32_t n : living)
        if (n) ++s.livingAlliances.uValue;

    // A second pass is needed because a team's enemy health sums the totals of all other groups,
    // which are complete only now.
    uint32_t leader = 0;
    for (uint32_t t = 0; t < teams; ++t) {
        TeamRecord& r = s.teams[t];
        uint32_t enemy = 0;
        for (uint32_t u = 0; u < teams; ++u)
            if (s.teams[u].uAlliedGroup != r.uAlliedGroup) enemy += s.teams[u].uHealth;
        r.uEnemyHealth = enemy;
        // Strictly greater, so a tie keeps the lower index: healths of 100, 150 and 150 make team
        // 1 the leader.
        if (r.uHealth > s.teams[leader].uHealth) {
            leader = t;
            if (s.livingAlliances.uValue == 1) s.winner.uValue = t;
        }
        if (enemy == 0) s.winner.uValue = t;
    }
    s.leader.uValue = leader;
}

bool TeamLogic::NextTeam()
{
    State& s = m_State;
    const LogicType type = TurnLogicType();
    const uint32_t teams = s.teamCount.uValue;
    const uint32_t slots = s.allianceSlots.uValue;
    // Rejects a count of 0 before it is used as a divisor below, and one larger than the alliance
    // table.
    if (slots == 0 || slots > kMaxTeams) return false;
    auto firstHumanGroup = [&]() -> int32_t {
        for (uint32_t t = 0; t < teams && t < kMaxTeams; ++t)
            if (!s.teams[t].bComputer) return static_cast<int32_t>(s.teams[t].uAlliedGroup);
        return -1;
    };
    for (uint32_t round = 0; round <= slots; ++round) {
        bool needComputer = false;
        if (IsCampaignLogic(type)) {
            // Campaign turns alternate between the human side and the computer side, whatever the
            // order of the slots.
            if (s.humanToggle.uValue == 1) {
                const int32_t g = firstHumanGroup();
                if (g < 0) continue;
                s.currentAlliance.uValue = static_cast<uint32_t>(g);
            } else {
                // Computer alliances have their own cursor, so the human turns in between don't
                // disturb their rotation.
                s.computerCursor.uValue = (s.computerCursor.uValue + 1) % slots;
                s.currentAlliance.uValue = s.computerCursor.uValue;
                needComputer = true;
            }
        } else if (type == kLogicTypeFireingRange) {
            // The firing range has no rotation between alliances; the turn stays with the group of
            // the first human team.
            const int32_t g = firstHumanGroup();
            if (g < 0) return false;
            s.currentAlliance.uValue = static_cast<uint32_t>(g);
        } else {
            s.currentAlliance.uValue = (s.currentAlliance.uValue + 1) % slots;
        }
        AllianceRecord& a = s.alliances[s.currentAlliance.uValue % kMaxTeams];
        if (a.uCount == 0 || a.uCount > kMaxAllianceTeams) continue;
        for (uint32_t tries = 0; tries <= a.uCount; ++tries) {
            // The position survives between turns, so allies take turns within their alliance: its
            // first team plays once, and the next time the alliance comes up its second does.
            a.uPosition = a.uPosition + 1 >= a.uCount ? 0 : a.uPosition + 1;
            const uint32_t t = a.auTeams[a.uPosition];
            if (t >= teams || t >= kMaxTeams) continue;
            TeamRecord& r = s.teams[t];
            // Defeated teams are passed over. A campaign group may mix both kinds of team, and on
            // the computer's turn its human teams are skipped as well.
            if (r.uStatus != 0 || (needComputer && !r.bComputer)) continue;
            // Flipped only once a team is found, so a failed search leaves the side to move
            // unchanged.
            s.humanToggle.uValue ^= 1;
            // Counted as the turn begins, so it already reads 1 during a team's first turn.
            ++r.uTurnsTaken;
            return true;
        }
    }
    return false;
}

int32_t TeamLogic::GetNextPellum()
{
    const LogicType type = TurnLogicType();
    // A campaign ends its turns here once no human team lives, before NextTeam can move any
    // cursor.
    if (IsCampaignLogic(type) && m_State.livingHumanTeams.uValue == 0) return -1;
    if (!NextTeam()) return -1;
    const AllianceRecord& a = m_State.alliances[m_State.currentAlliance.uValue % kMaxTeams];
    const uint32_t t = a.auTeams[a.uPosition % kMaxAllianceTeams];
    if (t >= kMaxTeams) return -1;
    TeamRecord& r = m_State.teams[t];
    const uint32_t count = r.uCount < kMaxPellums ? r.uCount : kMaxPellums;
    // Enough tries to come full circle, so the pellum that played last is chosen again if it is
    // the only one left.
    for (uint32_t tries = 0; tries <= count && count > 0; ++tries) {
        // Kept per team, so each resumes where it stopped: with 3 pellums -1 goes to 0 and 2 wraps
        // to 0.
        r.nRotation = r.nRotation + 1 >= static_cast<int32_t>(count) ? 0 : r.nRotation + 1;
        const uint32_t index = r.auPellums[r.nRotation];
        const Pellum* p = PellumAt(index);
        if (!p) continue;
        // In survival a computer pellum is accepted even with no health left.
        if (p->GetHealth() != 0 || (r.bComputer && type == kLogicTypeSurvival)) {
            // Recorded in the game data, where the next SetupTeams reads it to choose the start
            // team.
            if (GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr) data->SetCurrentTeam(t);
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

int32_t TeamLogic::GetCurrentPlayerId() const
{
    const AllianceRecord& a = m_State.alliances[m_State.currentAlliance.uValue % kMaxTeams];
    const uint32_t t = a.auTeams[a.uPosition % kMaxAllianceTeams];
    // Before any set-up the team count is 0, so the answer is -1 rather than a value from unset
    // records.
    if (t >= m_State.teamCount.uValue || t >= kMaxTeams) return -1;
    return static_cast<int32_t>(m_State.teams[t].uPlayerId);
}

const tNetPlayer* TeamLogic::GetTeamNetPlayer(uint32_t n) const
{
    const NetworkMan* net = NetworkMan::GetInstance();
    const int32_t id = GetTeamPlayerId(n);
    return net && id >= 0 ? net->GetPlayerById(static_cast<uint32_t>(id)) : nullptr;
}

bool TeamLogic::IsVictorySaid() const
{
    const TeamRecord* r = GetWinner() >= 0 ? Team(static_cast<uint32_t>(GetWinner())) : nullptr;
    return r && r->bVictorySaid;
}

void TeamLogic::SetVictorySaid()
{
    // The flag lies in the winner's record and so is saved with the state; a restored match
    // remembers that the line was spoken.
    if (GetWinner() >= 0 && Team(static_cast<uint32_t>(GetWinner())))
        m_State.teams[GetWinner()].bVictorySaid = 1;
}

uint32_t TeamLogic::GetNumDeadPellums(uint32_t n) const
{
    const TeamRecord* r = Team(n);
    uint32_t dead = 0;
    // Looks at health alone, unlike IsAlive: a surrendered pellum with health left is not counted
    // as dead.
    for (uint32_t j = 0; r && j < r->uCount && j < kMaxPellums; ++j)
        if (const Pellum* p = PellumAt(r->auPellums[j]); p && p->GetHealth() == 0) ++dead;
    return dead;
}

uint32_t TeamLogic::GetAIHealth() const
{
    uint32_t sum = 0;
    // Adds the totals from the last UpdateTeamStatus, so damage since then is not yet included.
    for (uint32_t t = 0; t < m_State.teamCount.uValue && t < kMaxTeams; ++t)
        if (m_State.teams[t].bComputer) sum += m_State.teams[t].uHealth;
    return sum;
}

uint32_t TeamLogic::GetNumLivingAIPellums() const
{
    uint32_t n = 0;
    for (uint32_t t = 0; t < m_State.teamCount.uValue && t < kMaxTeams; ++t)
        if (m_State.teams[t].bComputer) n += m_State.teams[t].uCount - GetNumDeadPellums(t);
    return n;
}

uint32_t TeamLogic::GetNumAlliances() const
{
    uint32_t n = 0;
    // Counts filled slots, because allianceSlots also includes gaps.
    for (const AllianceRecord& a : m_State.alliances)
        if (a.uCount > 0) ++n;
    return n;
}

bool TeamLogic::HasSharedAlliance() const
{
    for (uint32_t g = 0; g < m_State.allianceSlots.uValue && g < kMaxTeams; ++g)
        if (m_State.alliances[g].uCount >= 2) return true;
    return false;
}

bool TeamLogic::AreEnemies(const Pellum* pA, const Pellum* pB) const
{
    if (!pA || !pB) return false;
    const TeamRecord* a = Team(pA->GetTeam());
    const TeamRecord* b = Team(pB->GetTeam());
    if (!a || !b) return false;
    // In campaign types the sides are human against computer and the groups are ignored, so two
    // human teams of different groups are not enemies.
    if (IsCampaignLogic(TurnLogicType())) return a->bComputer != b->bComputer;
    return a->uAlliedGroup != b->uAlliedGroup;
}

Pellum* TeamLogic::GetFirstEnemy(const Pellum* pPellum) const
{
    PellumMan* man = PellumMan::GetInstance();
    if (!pPellum || !man) return nullptr;
    // First by pellum index, not by distance, and without a test of health.
    for (uint32_t i = 0; i < man->GetNumPellums(); ++i)
        if (Pellum* p = man->GetPellum(i); AreEnemies(pPellum, p)) return p;
    return nullptr;
}

uint32_t TeamLogic::GetTeamColourIndex(uint32_t n) const
{
    NetworkMan* net = NetworkMan::GetInstance();
    const TeamRecord* r = Team(n);
    if (!net || !NetworkMan::IsMatchOpen() || !r) return n;
    const tNetPlayer* player = net->GetPlayerById(r->uPlayerId);
    // Without a match, a known player or a colour of its own, the team's index serves as the
    // colour.
    return player && player->m_nColourIndex >= 0 ? static_cast<uint32_t>(player->m_nColourIndex) : n;
}

int32_t TeamLogic::FindTeamOfPellum(uint32_t pellum) const
{
    // Only slots below a team's count are compared, since those beyond may hold leftovers.
    for (uint32_t t = 0; t < m_State.teamCount.uValue && t < kMaxTeams; ++t)
        for (uint32_t j = 0; j < m_State.teams[t].uCount && j < kMaxPellums; ++j)
            if (m_State.teams[t].auPellums[j] == pellum) return static_cast<int32_t>(t);
    return -1;
}

int32_t TeamLogic::GetPlayerIdOfPellum(const Pellum* pPellum) const
{
    PellumMan* man = PellumMan::GetInstance();
    if (!pPellum || !man) return -1;
    const int32_t index = man->GetPellumIndex(pPellum);
    if (index < 0) return -1;
    // Every slot is searched: unused ones hold the fill, which is no creature index.
    for (uint32_t t = 0; t < kMaxTeams; ++t)
        for (uint32_t j = 0; j < kMaxPellums; ++j)
            if (m_State.teams[t].auPellums[j] == static_cast<uint32_t>(index))
                return static_cast<int32_t>(m_State.teams[t].uPlayerId);
    return -1;
}

int32_t TeamLogic::GetAmmo(uint32_t n, uint32_t w) const
{
    // 0 for an index out of range, which reads as an empty weapon; -1 means unlimited.
    return n < kMaxTeams && w < kNumWeapons ? m_State.teams[n].anAmmo[w] : 0;
}

void TeamLogic::UseAmmo(uint32_t n, uint32_t w)
{
    if (n >= kMaxTeams || w >= kNumWeapons) return;
    int32_t& count = m_State.teams[n].anAmmo[w];
    // Callers only fire what they have; an empty count stays empty rather than reading as
    // unlimited.
    if (count > 0) --count;
    // The use is reported for the pellum whose turn it is, provided the AI doesn't control it, and
    // also when the count is unlimited and nothing was taken off.
    const Pellum* current = PellumMan::GetCurrentPellum();
    if (current && !current->IsAIControlled()) NetiPhoneTrophies::WeaponUsed(0, w);
}

void TeamLogic::AddAmmo(uint32_t n, uint32_t w, int32_t k)
{
    if (n >= kMaxTeams || w >= kNumWeapons) return;
    int32_t& count = m_State.teams[n].anAmmo[w];
    // Unlimited stays unlimited; adding to -1 would turn it into a finite count.
    if (count == -1) return;
    // In 64 bits: a count from a restored block may be anything.
    const int64_t sum = int64_t{count} + k;
    // Nine is the ceiling, so 7 plus 5 stores 9. The lower bound keeps the cast back to 32 bits in
    // range.
    count = sum > 9 ? 9 : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

void TeamLogic::SurrenderTeam(uint32_t n)
{
    // Only the pellums are told. The team's status changes when UpdateTeamStatus next finds nobody
    // alive.
    const TeamRecord* r = Team(n);
    for (uint32_t j = 0; r && j < r->uCount && j < kMaxPellums; ++j)
        if (Pellum* p = PellumAt(r->auPellums[j])) p->RaiseSurrenderFlag();
}

int32_t TeamLogic::TrophySlot(const Pellum* pPellum) const
{
    // -1 means "report nothing", and the reporting methods rely on it. Phantoms are excluded, and
    // so are events during a replay, which would otherwise be counted again.
    if (!pPellum || (pPellum->GetFlags() & PF_PHANTOM)) return -1;
    if (g_pReplayMan && g_pReplayMan->IsPlaying()) return -1;
    if (const TurnLogic* turn = TurnLogic::GetInstance(); turn && turn->GetSubState() == 4) return -1;
    const int32_t id = GetPlayerIdOfPellum(pPellum);
    const Player* player = g_pPlayerMan && id >= 0 ? g_pPlayerMan->GetPlayer(static_cast<uint32_t>(id)) : nullptr;
    return player ? player->m_nTrophySlot : -1;
}

void TeamLogic::ReportDamage(const Pellum* pDamaged, const Pellum* pCurrent, uint32_t amount) const
{
    const int32_t slot = TrophySlot(pDamaged);
    if (slot < 0) return;
    NetiPhoneTrophies::AddDamageReceived(slot, amount);
    const int32_t current = pCurrent ? TrophySlot(pCurrent) : -1;
    // Damage among pellums of the same player is recorded as received but not credited to the
    // current pellum's player.
    if (current >= 0 && GetPlayerIdOfPellum(pDamaged) != GetPlayerIdOfPellum(pCurrent))
        NetiPhoneTrophies::OnDamageTaken(current, amount);
}

void TeamLogic::ReportKill(const Pellum* pVictim, const Pellum* pKiller) const
{
    // TrophySlot examines only the killer, so a phantom victim has to be ruled out here.
    if (!pVictim || (pVictim->GetFlags() & PF_PHANTOM)) return;
    if (const int32_t slot = TrophySlot(pKiller); slot >= 0) NetiPhoneTrophies::OnKill(slot, pVictim);
}

void TeamLogic::ReportPellumEvent(const Pellum* pPellum, uint32_t kind) const
{
    if (const int32_t slot = TrophySlot(pPellum); slot >= 0) NetiPhoneTrophies::OnCratePickedUp(slot, kind);
}

void TeamLogic::ReportCrateCollected(const Pellum* pPellum) const
{
    if (const int32_t slot = TrophySlot(pPellum); slot >= 0) NetiPhoneTrophies::OnBarrelExploded(slot);
}

void TeamLogic::ReportMineUsed(const Pellum* pPellum) const
{
    if (const int32_t slot = TrophySlot(pPellum); slot >= 0) NetiPhoneTrophies::OnMineUsed(slot);
}

void TeamLogic::ReportBarrelExploded(const Pellum* pCurrent) const
{
    if (const int32_t slot = TrophySlot(pCurrent); slot >= 0) NetiPhoneTrophies::OnBarrelExploded(slot);
}
