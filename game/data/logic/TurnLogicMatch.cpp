// Between turns: the preparation of a turn (crate drops, wind), the hand-over to the next
// creature or the end of the match, and what a finished match records in the profile.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/data/save/SaveData.h"
#include "game/framework/SaveStore.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/HudMan.h"
#include "game/match/MatchLink.h"
#include "game/match/StatsMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/Camera.h"
#include "net/async/AsyncMatchMan.h"
#include "game/match/NetiPhoneTrophies.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimDebug.h"

namespace {

// The highest level number the profile stores; CompleteLevel caps at it.
constexpr uint32_t kMaxLevel = 35;
constexpr uint32_t kCrateSpacing = 18;
constexpr uint32_t kDropAttempts = 10;
// The kinds are also the indexes into the three counters of PreTurn, so they must stay within 0 to
// 2.
constexpr uint32_t kUtilityCrate = 1, kWeaponCrate = 0, kHealthCrate = 2;
constexpr uint32_t kNoMission = 0xFFFFFFFFu;

// Percentages above 100 are no chances: each would add a draw, and a huge one would keep the
// tick drawing for ever.
float Chance(uint32_t percent) { return static_cast<float>(percent > 100 ? 100 : percent) / 100.0f; }

// The profile's team that a match team stands for; the match record itself when none matches.
TeamData* ProfileTeam(TeamData* pMatchTeam, bool campaignOnly)
{
    // Finds the team whose progress or rank is to be written. The result is null just when
    // pMatchTeam is null, and it may be pMatchTeam itself, which callers that copy between the two
    // must allow for.
    const SaveGameData* save = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    const GameData* data = TurnGameData();
    if (!save || !data || !pMatchTeam) return pMatchTeam;
    NetworkMan* net = NetworkMan::GetInstance();
    if (NetworkMan::IsMatchOpen() && net) {
        const tNetPlayer* player = net->GetPlayerById(pMatchTeam->GetPlayerID());
        if (player && player->GetFlag(kNetPlayerLocal)) {
            for (TeamData* t : save->m_Team)
                if (t && t->GetTeamNameId() == pMatchTeam->GetTeamNameId()) return t;
            // A local network team is looked up by its name id alone; when that fails the search
            // by name below is not tried.
            return pMatchTeam;
        }
    }
    const bool campaign = data->GetCurrentChallenge() != kNoMission || data->GetCurrentWarZone() != kNoMission;
    // With campaignOnly set, a match outside the challenges and war zones keeps its own record, so
    // EndMatch writes no campaign progress to the profile for it.
    if (campaignOnly && !campaign) return pMatchTeam;
    for (TeamData* t : save->m_Team)
        if (t && t->GetTeamName() == pMatchTeam->GetTeamName()) return t;
    return pMatchTeam;
}

// Records the completion of campaign level m; whether the stored level went up.
bool CompleteLevel(uint32_t m, uint64_t& completed, uint32_t& current, const char* pKeyFormat, const char* pPrint)
{
    // A shift by 64 or more is undefined, hence the test. The bit is set before the early return,
    // so a level finished out of order is still marked as completed.
    if (m < 64) completed |= uint64_t{1} << m;
    // The sum is made in 64 bits because kNoMission + 1 would wrap to 0 in 32; this way it ends at
    // the cap.
    const uint64_t next = uint64_t{m} + 1;
    const uint32_t level = next > kMaxLevel ? kMaxLevel : static_cast<uint32_t>(next);
    // With a stored level of 5, finishing level 3 gives 4 and returns false without writing a key,
    // while finishing level 5 gives 6 and raises it. A stored kNoMission counts as lower than any
    // level.
    if (current != kNoMission && current >= level) return false;
    current = current == kNoMission || level > current ? level : current;
    const SaveGameData* save = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    char key[64];
    // Past the cap the key names the last level: m = 34 gives 35 and key 34, and m = 40 is capped
    // and gives key 34 as well.
    std::snprintf(key, sizeof key, pKeyFormat, save ? save->GetCurrentTeamIndex() : 0,
                  next > kMaxLevel ? kMaxLevel - 1 : m);
    SaveStore::GetInstance()->SetBool(key, true);
    WriteDebugOutputF(pPrint, key, 1);
    return true;
}

}  // namespace

// Prepares the turn that TurnHandingOver has chosen a creature for: old input and statistics are
// cleared, crates are dropped, the wind is drawn, and the state moves to kTurnPreTurn at the end.
void TurnLogic::PreTurn()
{
    State& s = m_State;
    NetTag("PreTurn");
    PadState::Clear(&m_Pads[0]);
    if (Camera* camera = Camera::GetInstance()) camera->ResetPan();
    if (g_pStatsMan) g_pStatsMan->ResetTurnStats();
    NetiPhoneTrophies::OnTurnStart();

    const TeamLogic* teams = TeamLogic::GetInstance();
    const uint32_t deadComputers = teams ? teams->GetNumDeadPellums(1) : 0;
    if (TurnLogicType() == kLogicTypeSurvival && deadComputers > 0) {
        WriteDebugOutputF("\nNum Dead AI = %d", static_cast<int>(deadComputers));
        // A survival match with dead computer creatures goes to sub-state 2 and gets no crates
        // this turn; in all other cases the drops come first and sub-state 1 follows.
        s.uSubState = 2;
    } else {
        CrateMan* crates = CrateMan::GetInstance();
        const SchemeData* scheme = TurnScheme();
        uint32_t dropped[3] = {};
        float spots[kMaxCrateSpots];
        // The spots are kept over all rounds of this turn, so a crate also keeps its distance from
        // those of earlier rounds.
        uint32_t numSpots = 0;
        for (uint32_t round = 0; crates && scheme && round < scheme->GetCratesPerTurn(); ++round) {
            float h = Chance(scheme->GetHealthCrateChancePC());
            float w = Chance(scheme->GetWeaponCrateChancePC());
            float u = Chance(scheme->GetUtilityCrateChancePC());
            float total = h + w + u;
            // One draw is made for each whole unit of the summed chances and one for the rest,
            // three at most. Chances of 0.5, 0.6 and 0.4 sum to 1.5: the first draw is sure to
            // name a kind, the second does so with 0.5. The total is lowered before any continue
            // below, which is what ends the loop.
            while (total > 0.0f) {
                const float r = LogicRandomFloat();
                const float sum = h + w + u;
                float hh, ww, uu;
                if (total > 1.0f) {
                    hh = h / total, ww = w / total, uu = u / total;
                    total -= 1.0f;
                } else {
                    // The rest is shared among the kinds still open. If the weapon crate of that
                    // example has fallen, 0.5 is split over 0.5 and 0.4: about 0.28 for health and
                    // 0.22 for utility. The test of sum avoids a division by zero once all kinds
                    // are used up.
                    hh = sum > 0.0f ? total * h / sum : 0.0f;
                    ww = sum > 0.0f ? total * w / sum : 0.0f;
                    uu = sum > 0.0f ? total * u / sum : 0.0f;
                    total = 0.0f;
                }
                uint32_t kind;
                // The shares lie end to end from 0: utility, weapon, health. A number beyond them
                // drops nothing.
                if (r < uu)
                    kind = kUtilityCrate;
                else if (r < uu + ww)
                    kind = kWeaponCrate;
                else if (r < uu + ww + hh)
                    kind = kHealthCrate;
                else
                    continue;
                float x = 0, y = 0, z = 0;
                bool found = false;
                // A failed search uses up an attempt just as a spot too close to another crate
                // does, so the loop is bounded on a crowded landscape.
                for (uint32_t attempt = 0; attempt < kDropAttempts && !found; ++attempt) {
                    if (!crates->FindDropPoint(&x, &y, &z)) continue;
                    found = true;
                    for (uint32_t i = 0; i < numSpots; ++i) {
                        // |trunc(d)| < 18 is |d| < 18.
                        const float d = x - spots[i] < 0.0f ? spots[i] - x : x - spots[i];
                        // Only x is compared. A crate at 100 rules out 117 and allows 118,
                        // whatever the depth.
                        if (d < static_cast<float>(kCrateSpacing)) found = false;
                    }
                }
                if (!found) {
                    WriteDebugOutput("Unable to determine crate drop position");
                    continue;
                }
                // A drop that fails leaves the chance of its kind standing, so a later draw of the
                // same round may pick it again.
                if (!crates->DropCrates(kind, 1, 1, x, y, z)) continue;
                if (numSpots < kMaxCrateSpots) spots[numSpots++] = x;
                // A kind that has fallen loses its chance for this round, so a round gives no more
                // than one crate of each kind.
                ++dropped[kind];
                (kind == kUtilityCrate ? u : kind == kWeaponCrate ? w : h) = 0.0f;
            }
        }
        HudMan* hud = HudMan::GetInstance();
        // Weapon and utility crates share one comment and health crates have their own, however
        // many fell.
        if (dropped[kWeaponCrate] || dropped[kUtilityCrate]) {
            if (Pellum* p = PellumMan::GetCurrentPellum()) p->PlaySpeech(10, 0, 0);  // "drop"
            if (hud) hud->ShowCommentary(15, 0);
        }
        if (dropped[kHealthCrate] && hud) hud->ShowCommentary(16, 0);
        s.uSubState = 1;
    }

    const float fixed = g_pGameDataMan ? g_pGameDataMan->GetDebug().fWind : -10.0f;
    s.fWind = fixed > -1.0f && fixed < 1.0f ? fixed : LogicRandomFloat() * 2.0f - 1.0f;
    ++s.uTurnCount;
    s.uState = kTurnPreTurn;
    if (HudMan* hud = HudMan::GetInstance()) hud->HideElement(2);
    if (WeaponMan* wm = WeaponMan::GetInstance()) wm->PauseGroundFlames();
}

void TurnLogic::TurnHandingOver()
{
    State& s = m_State;
    NetTag("TurnHandingOver");
    // The turn files: a stored match being resumed is read back; otherwise a new turn snapshot
    // is taken for the files this hand-over writes (in a turn-based match only after this
    // device's turn, which is the one sent). A local match is not resumable meanwhile.
    AsyncMatchMan* async = AsyncMatchMan::GetActive();
    // The string must live as long as pFolder points into it. A null folder stands for a local
    // match.
    const std::string folder = async ? async->GetSnapshotFolder() : std::string();
    const char* pFolder = async ? folder.c_str() : nullptr;
    if (g_pGameDataMan && g_pGameDataMan->GetDebug().nLoadReplay == 1) {
        SaveData::LoadTurnData(pFolder);
        // The request is good for one hand-over; left at 1 it would load the stored turn again at
        // the next one.
        g_pGameDataMan->GetDebug().nLoadReplay = 0;
    } else if (async) {
        if (s_HandOver.bTurnPending) SaveData::DeleteSeed(pFolder, false);
    } else if (!NetworkMan::IsMatchOpen()) {
        SaveData::DeleteSeed(nullptr, true);
    }
    // Sub-state 3 is where TickHandingOver picks up on the next ticks.
    Enter(kTurnHandingOver, 3);
    if (HudMan* hud = HudMan::GetInstance()) hud->HideElement(13), hud->HideElement(14);
    TeamLogic* teams = TeamLogic::GetInstance();
    s.nCurrentCreature = teams ? teams->GetNextPellum() : -1;
    s.nCurrentPlayerId = teams ? teams->GetCurrentPlayerId() : -1;
    if (g_pPlayerMan && s.nCurrentPlayerId >= 0) g_pPlayerMan->SetRecordingPlayer(static_cast<uint32_t>(s.nCurrentPlayerId));

    bool over = s.nCurrentCreature == -1;
    if (teams) {
        // Survival goes on with a single alliance left as long as a human team lives. Challenges
        // and war zones also end when one alliance remains, and other matches look at the
        // alliances alone.
        switch (TurnLogicType()) {
        case kLogicTypeChallenge:
        case kLogicTypeWarZone: over |= teams->GetLivingHumanTeams() == 0 || teams->GetLivingAlliances() == 1; break;
        case kLogicTypeSurvival: over |= teams->GetLivingHumanTeams() == 0; break;
        default: over |= teams->GetLivingAlliances() == 1; break;
        }
    }
    if (g_pGameDataMan && g_pGameDataMan->IsGoldenDonkeyMode() && (s.uFlags & kTurnGoldenDonkeyUsed)) over = true;
    NetworkMan* net = NetworkMan::GetInstance();
    // In a turn-based match the hand-over sends the end of the match too.
    if (async && over) {
        // Returns with the state still at kTurnHandingOver: TickHandingOver sends the turn with
        // this flag and then shows the results, so EndMatch is not called from here.
        s_HandOver.bMatchOver = true;
        return;
    }
    if (over) {
        // The state is entered first, then the results are recorded. No creature is selected any
        // more.
        Enter(kTurnMatchOver, 0);
        EndMatch();
        if (HudMan* hud = HudMan::GetInstance()) hud->HideAll(), hud->HideElement(12);
        if (net) net->RequestSnapshot();
        return;
    }
    PellumMan* pm = PellumMan::GetInstance();
    if (pm) pm->SelectPellum(s.nCurrentCreature);
    WeaponMan* wm = WeaponMan::GetInstance();
    if (wm && wm->m_pWeapon && pm) {
        const int32_t kind = pm->GetCurrentWeaponKind();
        if (kind > 36)
            wm->m_pWeapon->SetSingleShot();
        else
            wm->m_pWeapon->SetWeaponKind(kind);
    }
    if (teams && net) net->BeginTurn(static_cast<uint8_t>(s.nCurrentPlayerId));
}

// Sums the kills of the team's creatures and nothing else. It gives 0 when a manager is missing,
// and empty creature slots are skipped.
uint32_t TurnLogic::GetMatchStats(uint32_t team) const
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    const PellumMan* pm = PellumMan::GetInstance();
    if (!teams || !pm) return 0;
    uint32_t kills = 0;
    for (uint32_t j = 0; j < teams->GetNumPellums(team) && j < TeamLogic::kMaxPellums; ++j)
        if (const Pellum* p = pm->GetPellum(teams->GetPellumIndex(team, j))) kills += p->Stats()[kPellumStatKills];
    return kills;
}

void TurnLogic::EndMatch()
{
    // A tutorial leaves no trace: no statistics, progress, ranks or trophies.
    if (BaseTutorial::GetInstance()) return;
    const TeamLogic* teams = TeamLogic::GetInstance();
    GameData* data = TurnGameData();
    const SchemeData* scheme = TurnScheme();
    const PellumMan* pm = PellumMan::GetInstance();
    int32_t winTeam = teams ? teams->GetWinner() : -1;
    int32_t winGroup = winTeam >= 0 ? static_cast<int32_t>(teams->GetAlliedGroup(static_cast<uint32_t>(winTeam))) : -1;
    // A match ended by the Dodeda Zaziru counts as won by the first team not run by the computer,
    // whatever GetWinner says, as enemies may still be alive.
    if (teams && g_pGameDataMan && g_pGameDataMan->IsGoldenDonkeyMode() && (m_State.uFlags & kTurnGoldenDonkeyUsed)) {
        for (uint32_t t = 0; t < teams->GetNumTeams(); ++t)
            if (!teams->IsTeamAI(t)) {
                winTeam = static_cast<int32_t>(t);
                winGroup = static_cast<int32_t>(teams->GetAlliedGroup(t));
                break;
            }
    }
    const uint32_t roundsToWin = scheme ? scheme->GetRoundsToWin() : 1;
    bool decided = false;
    const uint32_t numTeams = data ? data->m_Team.GetCount() : 0;
    if (teams && data) {
        const LogicType type = data->GetLogicType();
        for (uint32_t t = 0; t < numTeams && t < TeamLogic::kMaxTeams; ++t) {
            QimPtr<TeamData> matchTeam = data->m_Team[t];
            QimPtr<TeamData> profile = ProfileTeam(matchTeam, true);
            uint32_t dead = 0;
            for (uint32_t j = 0; j < teams->GetNumPellums(t); ++j)
                if (const Pellum* p = pm ? pm->GetPellum(teams->GetPellumIndex(t, j)) : nullptr; p && p->GetHealth() == 0) ++dead;
            if (g_pMatchLink) {
                // These totals grow from round to round, so kills and losses must be added once
                // per finished round.
                MatchLink::TeamStats& st = g_pMatchLink->m_TeamStats[t];
                st.uKills += GetMatchStats(t);
                st.uLosses += dead;
                if (teams->GetLivingAlliances() > 0) {
                    // All teams of the winning group gain the win, as the increment runs after the
                    // group test. With two rounds to win, the first win leaves the match undecided
                    // and the second decides it. With no alliance alive each counted team gets a
                    // draw.
                    if (static_cast<int32_t>(teams->GetAlliedGroup(t)) == winGroup && ++st.uWins >= roundsToWin) decided = true;
                } else {
                    ++st.uDraws;
                }
                ++st.uRoundsPlayed;
            }
            // Campaign progress goes to the winning team alone, and only when its profile has
            // control value 0.
            if (static_cast<int32_t>(t) != winTeam || !profile || profile->GetControl() != 0) continue;
            bool raised = false;
            if (type == kLogicTypeWarZone) {
                const uint32_t m = data->GetCurrentWarZone();
                NetiPhoneTrophies::WarzoneCompleted(m, profile);
                uint64_t bits = profile->GetWarZoneCompleted();
                uint32_t level = profile->GetCurrentWarZone();
                raised = CompleteLevel(m, bits, level, "warzone_team%d_mission%d", "set warzone key %s = %d\n");
                // Written back even when the level was not raised, because the completion bit may
                // be new.
                profile->SetWarZoneCompleted(bits);
                profile->SetCurrentWarZone(level);
            } else if (type == kLogicTypeChallenge) {
                const uint32_t c = data->GetCurrentChallenge();
                NetiPhoneTrophies::ChallengeCompleted(c, profile);
                uint64_t bits = profile->GetChallengesCompleted();
                uint32_t level = profile->GetCurrentChallenge();
                if (c == 29) g_pGameDataMan->SetLockFlag(3);
                raised = CompleteLevel(c, bits, level, "challenge_team%d_chal%d", "set challenge key %s = %d\n");
                profile->SetChallengesCompleted(bits);
                profile->SetCurrentChallenge(level);
                if (raised) g_pGameDataMan->SetShowChallengeMessage(true);
            }
            // A raised level ends the pass: the teams after the winner are not counted.
            if (raised) break;
        }
    }

    const uint32_t rankType = g_pGameDataMan ? g_pGameDataMan->GetRankType() : 0;
    // Ranks move once per match, in the round that decides it, since the totals added below cover
    // all its rounds.
    if (decided && rankType != 0 && data && g_pMatchLink) {
        for (uint32_t t = 0; t < numTeams && t < TeamLogic::kMaxTeams; ++t) {
            QimPtr<TeamData> matchTeam = data->m_Team[t];
            // Here the profile's team is wanted outside the campaign too, so the search by name
            // always stays open.
            QimPtr<TeamData> profile = ProfileTeam(matchTeam, false);
            if (!profile) continue;
            const MatchLink::TeamStats& st = g_pMatchLink->m_TeamStats[t];
            auto update = [&](RankData* rank, RankData* matchRank) {
                if (!rank) return;
                rank->SetPellumsKilled(rank->GetPellumsKilled() + st.uKills);
                rank->SetPellumsLost(rank->GetPellumsLost() + st.uLosses);
                rank->SetGamesPlayed(rank->GetGamesPlayed() + 1);
                if (st.uWins >= roundsToWin) rank->SetGamesWon(rank->GetGamesWon() + 1);
                // Both pointers are the same when ProfileTeam fell back on the match record; there
                // is nothing to copy then.
                if (matchRank && matchRank != rank) XContainer::CopyFrom(matchRank, rank);
            };
            if (rankType == 2) {
                update(profile->GetNetworkRank(), matchTeam->GetNetworkRank());
            } else {
                update(profile->GetDeathMatchRank(), matchTeam->GetDeathMatchRank());
                update(profile->GetTotalMatchRank(), matchTeam->GetTotalMatchRank());
            }
        }
    }
    // Reached for each match that is not a tutorial, decided or not.
    NetiPhoneTrophies::UpdatePostMatch();
}
