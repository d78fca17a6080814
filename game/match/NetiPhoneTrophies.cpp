/*
 * Turns match events into trophy unlocks, profile counters and leaderboard scores. Event methods
 * note what happened in s_Events, update the profile's record or g_Counts, and call Unlock once a
 * condition holds. OnMatchStart and OnTurnStart clear the counters, so they must run before the
 * events of their match or turn. Completed serves both challenges and missions. Unlock passes the
 * trophy to TrophiesThread and marks the flags dirty; SaveFlags then writes them to the SaveStore,
 * from which Flags loads them on first use.
 */
#include "game/match/NetiPhoneTrophies.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/animals/ConcreteDonkeyRound.h"
#include "game/data/TeamData.h"
#include "game/data/TrophyData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/match/MatchLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "net/async/AsyncMatchMan.h"
#include "net/service/GameCenterInterface.h"
#include "net/NetworkMan.h"
#include "net/session/tNetPlayer.h"
#include "game/match/TrophiesThread.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/XCountedRef.h"

namespace {

// Trophy numbers start at 0 but the stored keys at 1: FlagKey("pending", 4) gives
// "challenge_5_pending". Flags already saved are found only while this format stays the same.
std::string FlagKey(const char* pKind, uint32_t n)
{
    char key[48];
    std::snprintf(key, sizeof key, "challenge_%u_%s", n + 1, pKind);
    return key;
}

// Weapon kinds of the conditions.
constexpr uint32_t kBazooka = 0, kGrenade = 2, kProd = 11, kMine = 13, kSheep = 14, kDonkey = 16, kPetrolBomb = 31,
                   kVorsheen = 34, kNapalmStrike = 35, kNinjaRope = 37;
// Kinds 20, 24, 25, 26, 27, 32, 42, 43 and 47 count as used from the start; all of 0 to 48.
constexpr uint64_t kPresetKinds = 0x8C010F100000ull, kAllKinds = 0x1FFFFFFFFFFFFull;
constexpr uint32_t kSixPestNum = 6, kOldestSwingerNum = 1000, kMaxKillsPerTurn = 16;

// The state of the match and of the turn beside the profile's record.
struct MatchCounts {
    // The donkey and Vorsheen flags last for the match. bMaxDamageToUs is set in an opponent's
    // turn and has to outlive it, so OnTurnStart clears it only when another non-local turn
    // begins.
    bool bMaxDamageToUs, bOpponentUsedDonkey, bVorsheenFired;
    // Used for comparison only, never dereferenced here, so a victim may be gone by the time it is
    // looked up. Only the first m_uKillThisTurn entries count.
    const void* apKilledThisTurn[kMaxKillsPerTurn];
    // Barrels and mines are counted per turn, crates, grenades and bazookas per match; OnTurnStart
    // and OnMatchStart reset them accordingly.
    uint32_t uBarrelsExploded, uMinesUsedThisTurn, uWeaponCrates, uHealthCrates, uGrenades, uBazookas;
};
MatchCounts g_Counts{};

// Null until a record is cached, which callers must test for. The cast is a static one, so the
// cached container has to be a TrophyData.
TrophyData* Record() { return static_cast<TrophyData*>(NetiPhoneTrophies::GetCachedTrophyData()); }

// Replayed events were counted when they were first played, so a replay must not count them again.
bool Counting() { return !ReplayLink::IsReplayPlaying() && NetiPhoneTrophies::IsLocalTurn(); }

// A kill or a drowning of an enemy in a local turn: each creature once per turn, at most 16.
void CountKill(const void* pVictim)
{
    TrophyData* data = Record();
    if (!data || AsyncMatchMan::IsActive()) return;
    // The record's counter doubles as the used length of apKilledThisTurn. OnTurnStart zeroes just
    // the counter, which makes the old pointers unreachable without clearing them. A creature
    // reported by both OnKill and OnPellumDrowned in one turn is found by the loop and counts
    // once.
    const uint32_t k = data->m_uKillThisTurn;
    if (k >= kMaxKillsPerTurn) return;
    for (uint32_t i = 0; i < k; ++i)
        if (g_Counts.apKilledThisTurn[i] == pVictim) return;
    g_Counts.apKilledThisTurn[k] = pVictim;
    ++data->m_uTotalKills;
    data->m_uKillThisTurn = static_cast<uint8_t>(k + 1);
    // With five kills noted, k is 5 and the next victim unlocks trophy 2.
    if (k + 1 >= kSixPestNum) NetiPhoneTrophies::Unlock(2);
}

// What differs between the challenges and the war-zone missions.
struct CompletionKind {
    const char* pName;
    uint32_t uCount;
    // Members of TrophyData rather than addresses, because the record is looked up anew at each
    // completion.
    uint32_t TrophyData::*pCompleted;
    XMFArray<int32_t> TrophyData::*pTimes;
    // The rating and team keys hold a %u for the index and go through Numbered; the two time keys
    // are used as they are and hold only the latest completion.
    const char *pBestRatingKey, *pBestTimeKey, *pYourTimeKey, *pBestTeamKey;
    // Group g reports to board uFirstBoard + g: challenges use 7 to 12 and missions 13 to 15.
    // Another challenge group would run into the missions' boards.
    uint32_t uFirstBoard;
    // The groups of the leaderboards: their first entries, then the end.
    std::vector<uint32_t> groups;
};

const CompletionKind kChallenges = {"challenge", 35, &TrophyData::m_uChallengesCompleted, &TrophyData::m_ChallengeTimes,
                                    "BestDonkeyRatingChal%u", "BestChallengeTime", "YourChallengeTime",
                                    "BestTeamChallenge%u", 7, {0, 6, 12, 18, 24, 30, 35}};
const CompletionKind kMissions = {"mission", 30, &TrophyData::m_uWarzonesCompleted, &TrophyData::m_WarZoneTimes,
                                  "BestDonkeyRatingWarzone%u", "BestWarzoneTime", "YourWarzoneTime",
                                  "BestTeamWarzone%u", 13, {0, 10, 20, 30}};
// Lies outside the ratings 0 to 5 and marks an entry that has none yet.
constexpr uint32_t kNoRating = 999;

// The format must take exactly one unsigned number. Unlike FlagKey, the index is used as it is, so
// challenge 4 gives "BestDonkeyRatingChal4".
std::string Numbered(const char* pFormat, uint32_t n)
{
    char key[64];
    std::snprintf(key, sizeof key, pFormat, n);
    return key;
}

// The damage rating 0 to 5 of a skip with the Dodeda Zaziru, from the computer's health.
uint32_t DamageRating()
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (!teams) return 0;
    const uint32_t initial = teams->GetInitialAIHealth(), final = teams->GetAIHealth();
    // Also keeps the division below from a zero divisor.
    if (initial == 0 || final == 0) return 5;
    if (final >= initial) return 0;
    float fraction = 1.0f - static_cast<float>(final) / static_cast<float>(initial);
    fraction = fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
    // Truncates, so a loss below one percent rates 0. From 400 health, 300 left is 25 percent and
    // rates 1, while 1 left is 99 percent and rates 4.
    const uint32_t percent = static_cast<uint32_t>(fraction * 100.0f);
    if (percent == 0) return 0;
    if (percent <= 25) return 1;
    if (percent <= 50) return 2;
    if (percent <= 75) return 3;
    return percent <= 99 ? 4 : 5;
}

// Records one finished challenge or mission. A skip with the golden donkey stores a rating and
// stops there; a regular finish stores its time and reports the leaderboard groups that are
// complete.
void Completed(const CompletionKind& kind, uint32_t i, const TeamData* pTeam)
{
    if (i >= kind.uCount) {
        WriteDebugOutputF("NetiPhoneTrophies: no %s %u\n", kind.pName, i);
        return;
    }
    TrophyData* data = Record();
    if (!data) return;
    uint32_t& completed = data->*kind.pCompleted;
    // Keeps the highest index finished, not a count; a skipped entry raises it too.
    if (i > completed) completed = i;
    SaveStore* store = SaveStore::GetInstance();
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (turn && turn->HasSkippedWithGoldenDonkey()) {
        const uint32_t rating = DamageRating();
        store->SetInt("CurrentDonkeyRating", static_cast<int32_t>(rating));
        const std::string key = Numbered(kind.pBestRatingKey, i);
        // The read below relies on a rating stored earlier surviving this seeding; kNoRating
        // should come back only where there was none.
        store->SetUInt(key.c_str(), kNoRating, true);
        const uint32_t best = store->GetUInt(key.c_str());
        // kNoRating needs its own test: as 999 it would beat every real rating. A stored 3 gives
        // way to 4, but not to 2.
        if (best == kNoRating || best < rating) store->SetUInt(key.c_str(), rating);
        // Runs after CurrentDonkeyRating and the best rating are stored, since it reads both back.
        NetiPhoneTrophies::CheckGoldenDonkeyTrophies();
        return;
    }
    int32_t* times = (data->*kind.pTimes).MakeWritable(kind.uCount);
    if (!times) return;
    const float elapsed = turn ? turn->GetElapsedTime() : 0.0f;
    // Truncated; a time past the 32 bits (or none that is a number) counts as the longest.
    const int32_t ms = elapsed >= 0.0f && elapsed < 2147483520.0f ? static_cast<int32_t>(elapsed)
                       : elapsed < 0.0f                            ? 0
                                                                   : INT32_MAX;
    // Taken before the table changes, so the best-time key shows the time to beat. On a first
    // finish in 42000 ms it holds 0 and the your-time key 42000.
    const int32_t best = times[i];
    store->SetUInt(kind.pBestTimeKey, static_cast<uint32_t>(best));
    store->SetUInt(kind.pYourTimeKey, static_cast<uint32_t>(ms));
    // An entry below 1 means no time yet, so any time replaces it.
    if (ms < best || best < 1) {
        times[i] = ms;
        store->SetString(Numbered(kind.pBestTeamKey, i).c_str(), pTeam ? pTeam->GetTeamName().c_str() : "");
    }
    // Goes over all groups, not just the one of entry i, and reports a complete group even when no
    // time improved. Challenge 8 lies in group 1 (entries 6 to 11), whose sum goes to board 8.
    for (size_t g = 0; g + 1 < kind.groups.size(); ++g) {
        uint32_t sum = 0;
        bool complete = true;
        for (uint32_t j = kind.groups[g]; j < kind.groups[g + 1]; ++j) {
            // One entry without a time keeps the whole group from being reported, as its sum would
            // look too good.
            if (times[j] == 0) complete = false;
            sum += static_cast<uint32_t>(times[j]);
        }
        if (complete) TrophiesThread::getInstance()->updateLeaderboard(kind.uFirstBoard + static_cast<uint32_t>(g), sum);
    }
}

}  // namespace

void NetiPhoneTrophies::ChallengeCompleted(uint32_t challenge, const TeamData* pTeam)
{
    // Noted before Completed checks the index, so s_Events also shows an index that is refused.
    ++s_Events.uChallengesCompleted, s_Events.uLastChallenge = challenge;
    Completed(kChallenges, challenge, pTeam);
}

void NetiPhoneTrophies::WarzoneCompleted(uint32_t mission, const TeamData* pTeam)
{
    ++s_Events.uWarzonesCompleted, s_Events.uLastWarzone = mission;
    Completed(kMissions, mission, pTeam);
}

// Reads back the ratings Completed has stored and compares the computer's living creatures with
// the number kept under PreGoldenDonkeyNumAI.
void NetiPhoneTrophies::CheckGoldenDonkeyTrophies()
{
    SaveStore* store = SaveStore::GetInstance();
    store->SetInt("CurrentDonkeyRating", 0, true);
    if (store->GetInt("CurrentDonkeyRating") == 5) Unlock(25);
    bool allFive = true;
    for (uint32_t i = 0; i < kChallenges.uCount && allFive; ++i) {
        const std::string key = Numbered(kChallenges.pBestRatingKey, i);
        store->SetUInt(key.c_str(), kNoRating, true);
        // The first challenge without a 5 ends the loop, so trophy 24 needs all 35; missions have
        // no part in it.
        allFive = store->GetUInt(key.c_str()) == 5;
    }
    if (allFive) Unlock(24);
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (!teams) return;
    store->SetUInt("PreGoldenDonkeyNumAI", 0, true);
    const uint32_t before = store->GetUInt("PreGoldenDonkeyNumAI"), now = teams->GetNumLivingAIPellums();
    // An equal count means the computer lost nobody; trophy 27 then also needs ten impacts of the
    // donkey. Going from 3 to 2 unlocks trophy 26 instead.
    if (before == now) {
        const WeaponMan* weapons = WeaponMan::GetInstance();
        const auto* donkey =
            weapons ? dynamic_cast<const ConcreteDonkeyRound*>(weapons->GetPoolRound(WeaponMan::kConcreteDonkey)) : nullptr;
        if (donkey && donkey->GetImpactCount() >= 10) Unlock(27);
    } else if (before > now && before - now == 1) {
        Unlock(26);
    }
}

void NetiPhoneTrophies::UpdatePostMatch()
{
    ++s_Events.uPostMatchUpdates;
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (AsyncMatchMan::IsActive() || !teams || teams->GetNumTeams() == 0) return;
    const PellumMan* pellums = PellumMan::GetInstance();
    const bool prod = pellums && pellums->GetCurrentWeaponKind() == static_cast<int32_t>(kProd);
    const NetworkMan* net = NetworkMan::GetInstance();
    const TurnLogic* turn = TurnLogic::GetInstance();
    const TrophyData* data = Record();
    for (uint32_t t = 0; t < teams->GetNumTeams() && t < TeamLogic::kMaxTeams; ++t) {
        // uWins adds up over the series, so a win in an earlier round counts as well. The bound on
        // t protects m_TeamStats, which has only kMaxNetPlayers entries.
        const bool won = g_pMatchLink && t < MatchLink::kMaxNetPlayers && g_pMatchLink->m_TeamStats[t].uWins != 0;
        if (won && prod) Unlock(3);
        const int32_t id = teams->GetTeamPlayerId(t);
        const tNetPlayer* player = net && id >= 0 ? net->GetPlayerById(static_cast<uint32_t>(id), false) : nullptr;
        // Flag 2 is the mark IsLocalTurn also uses for a local player. Trophy 3 is decided before
        // this line; those below need a ranked match won by a local player.
        if (!player || !player->GetFlag(2) || !IsGameRanked() || !won) continue;
        if (turn && (turn->GetFlags() & kTurnSuddenDeath)) Unlock(11);
        if (g_Counts.bOpponentUsedDonkey) Unlock(23);
        // Needs a grenade thrown as well, or a win without any weapon used would qualify. The
        // bazooka line works the same way.
        if (data && data->m_uTotalNonGrenadesUsed == 0 && g_Counts.uGrenades > 0) Unlock(10);
        if (data && data->m_uTotalNonBazookaUsed == 0 && g_Counts.uBazookas > 0) Unlock(14);
        if (g_Counts.bVorsheenFired) Unlock(22);
    }
}

// Ranked means an open network match with exactly two players.
bool NetiPhoneTrophies::IsGameRanked()
{
    const NetworkMan* net = NetworkMan::GetInstance();
    return net && net->TestFlag(kNetworkMatchOpen) && net->GetNumPlayers() == 2;
}

bool NetiPhoneTrophies::IsLocalTurn()
{
    const NetworkMan* net = NetworkMan::GetInstance();
    // Without an open network match every turn counts as local. With one, an unknown current
    // player makes the turn non-local.
    if (!net || !net->TestFlag(kNetworkMatchOpen)) return true;
    const TeamLogic* teams = TeamLogic::GetInstance();
    const int32_t id = teams ? teams->GetCurrentPlayerId() : -1;
    const tNetPlayer* player = id >= 0 ? net->GetPlayerById(static_cast<uint32_t>(id), false) : nullptr;
    return player && player->GetFlag(2);
}

void NetiPhoneTrophies::OnMatchStart(int32_t)
{
    ++s_Events.uMatchStarts;
    // These totals live in the record but cover one match only, as UpdatePostMatch takes zero to
    // mean that no other weapon was used.
    if (TrophyData* data = Record()) data->m_uTotalNonProdUsed = data->m_uTotalNonGrenadesUsed = data->m_uTotalNonBazookaUsed = 0;
    g_Counts.uGrenades = g_Counts.uBazookas = g_Counts.uWeaponCrates = g_Counts.uHealthCrates = 0;
    g_Counts.bOpponentUsedDonkey = g_Counts.bVorsheenFired = g_Counts.bMaxDamageToUs = false;
}

void NetiPhoneTrophies::OnTurnStart()
{
    ++s_Events.uTurnStarts;
    s_Events.bHumanFired = false;
    if (TrophyData* data = Record()) data->m_uKillThisTurn = 0;
    g_Counts.uBarrelsExploded = g_Counts.uMinesUsedThisTurn = 0;
    // Expects the current player to be the new turn's already. An opponent's maximum hit thus
    // stays noted through the local turn that follows, where MaxDamageInflicted can answer it with
    // trophy 21.
    if (!IsLocalTurn()) g_Counts.bMaxDamageToUs = false;
}

void NetiPhoneTrophies::WeaponUsed(int32_t slot, uint32_t kind)
{
    ++s_Events.uWeaponsUsed, s_Events.uLastWeapon = kind, s_Events.nLastSlot = slot;
    TrophyData* data = Record();
    if (!TeamLogic::GetInstance() || AsyncMatchMan::IsActive() || !data) return;
    const bool local = IsLocalTurn();
    if (local) {
        // The record keeps the 49-bit set in two halves: kind 37 is bit 5 of the upper one.
        uint64_t used = uint64_t{data->m_uWeaponUtilitiesUsedHi} << 32 | data->m_uWeaponUtilitiesUsedLo;
        // Kinds of 49 or more are no weapons of the set: they change nothing.
        if (kind < 49) used |= 1ULL << kind;
        used |= kPresetKinds;
        data->m_uWeaponUtilitiesUsedHi = static_cast<uint32_t>(used >> 32);
        data->m_uWeaponUtilitiesUsedLo = static_cast<uint32_t>(used);
        // Plain equality is enough because no bit above 48 is set here.
        if (used == kAllKinds) Unlock(4);
        if (kind != kGrenade) ++data->m_uTotalNonGrenadesUsed;
        if (kind != kProd) ++data->m_uTotalNonProdUsed;
        if (kind != kBazooka) ++data->m_uTotalNonBazookaUsed;
    }
    if (local && kind == kBazooka) ++g_Counts.uBazookas;
    if (local && kind == kGrenade) ++g_Counts.uGrenades;
    if (!local && kind == kDonkey) g_Counts.bOpponentUsedDonkey = true;
    // The increment comes last so that && skips it for other weapons and non-local turns.
    // OnMatchStart leaves this total and the rope and sheep totals alone, so they grow from match
    // to match.
    if (local && (kind == kPetrolBomb || kind == kNapalmStrike) && ++data->m_uFireWeaponsUsed >= 200) Unlock(15);
    if (local && kind == kNinjaRope && ++data->m_uNinjaRopesUsed >= kOldestSwingerNum) Unlock(13);
    if (local && IsGameRanked()) {
        if (kind == kSheep && ++data->m_uSheepDeployed >= 25) Unlock(12);
        if (kind == kVorsheen) g_Counts.bVorsheenFired = true;
    }
}

void NetiPhoneTrophies::AddDamageReceived(int32_t slot, int32_t damage)
{
    s_Events.uDamageReceived += static_cast<uint32_t>(damage), s_Events.nLastSlot = slot;
    // A negative amount wraps in the cast and lowers the total: 100 and then -30 leave 70.
    if (TrophyData* data = Record()) data->m_uTotalDamageReceived += static_cast<uint32_t>(damage);
}

void NetiPhoneTrophies::OnDamageTaken(int32_t slot, int32_t damage)
{
    s_Events.uDamageTaken += static_cast<uint32_t>(damage), s_Events.nLastSlot = slot;
    if (Counting() && !AsyncMatchMan::IsActive() && damage == 69) Unlock(1);
}

void NetiPhoneTrophies::OnBigHit(bool bEnemy, uint32_t damage)
{
    ++s_Events.uBigHits;
    // The barrel has to be reported through OnBarrelExploded earlier in the same turn, or the hit
    // does not qualify.
    if (Counting() && !AsyncMatchMan::IsActive() && bEnemy && damage >= 150 && g_Counts.uBarrelsExploded > 0) Unlock(20);
}

void NetiPhoneTrophies::MaxDamageInflicted(uint32_t amount)
{
    if (amount > s_Events.uMaxDamage) s_Events.uMaxDamage = amount;
    if (!IsGameRanked()) return;
    if (IsLocalTurn()) {
        // The flag is set when the opponent reached the maximum in the turn before, so this hit is
        // the reply to it.
        if (g_Counts.bMaxDamageToUs) Unlock(21);
        Unlock(16);
    } else {
        g_Counts.bMaxDamageToUs = true;
    }
}

void NetiPhoneTrophies::OnKill(int32_t slot, const void* pVictim)
{
    ++s_Events.uKills, s_Events.nLastSlot = slot;
    if (Counting() && !AsyncMatchMan::IsActive()) CountKill(pVictim);
    if (IsGameRanked() && s_Events.bHumanFired) Unlock(5);
}

void NetiPhoneTrophies::OnPellumDrowned(uint32_t turnTeam, uint32_t team, const void* pPellum)
{
    // Drownings in the team's own turn are dropped before anything is noted, s_Events included.
    if (team == turnTeam || !Counting()) return;
    ++s_Events.uPellumsDrowned, s_Events.uLastDamagedTeam = team, s_Events.uLastTurnTeam = turnTeam;
    s_Events.pLastDamaged = pPellum;
    CountKill(pPellum);
    if (TrophyData* data = Record(); data && !AsyncMatchMan::IsActive()) ++data->m_uTotalWaterKills;
    if (!IsGameRanked()) return;
    const PellumMan* pellums = PellumMan::GetInstance();
    // Goes by the weapon current at the moment of drowning.
    if (pellums && pellums->GetCurrentWeaponKind() == static_cast<int32_t>(kMine)) Unlock(17);
    if (s_Events.bHumanFired) Unlock(5);
}

void NetiPhoneTrophies::OnCratePickedUp(int32_t slot, uint32_t kind)
{
    ++s_Events.uCratesPickedUp, s_Events.nLastSlot = slot;
    if (!IsGameRanked() || !IsLocalTurn()) return;
    // The kind is tested first so that only matching crates raise the counter; both counters run
    // over the match.
    if (kind == 0 && ++g_Counts.uWeaponCrates >= 10) Unlock(6);
    if (kind == 2 && ++g_Counts.uHealthCrates >= 6) Unlock(7);
}

void NetiPhoneTrophies::OnBarrelExploded(int32_t slot)
{
    ++s_Events.uBarrelsExploded, s_Events.nLastSlot = slot;
    ++g_Counts.uBarrelsExploded;
}

void NetiPhoneTrophies::OnMineUsed(int32_t slot)
{
    ++s_Events.uMinesUsed, s_Events.nLastSlot = slot;
    if (!IsGameRanked() || !IsLocalTurn()) return;
    ++g_Counts.uMinesUsedThisTurn;
    // The third mine of a turn unlocks trophy 9 and the fifth trophy 19. Later mines ask again,
    // which Unlock ignores for a trophy already unlocked.
    if (g_Counts.uMinesUsedThisTurn >= 3) Unlock(9);
    if (g_Counts.uMinesUsedThisTurn >= 5) Unlock(19);
}

void NetiPhoneTrophies::AddCashSpent(uint32_t amount)
{
    TrophyData* data = Record();
    if (!data) return;
    data->m_uCashSpent += amount;
    // Spending exactly 1000 is not enough.
    if (data->m_uCashSpent >= 1001) Unlock(8);
}

void NetiPhoneTrophies::CacheTrophyData(XContainer* pTrophyData) { XAssignCounted(s_pCached, pTrophyData); }

NetiPhoneTrophies::TrophyFlags& NetiPhoneTrophies::Flags()
{
    // Loading on first use lets any caller ask for the flags without a set-up call.
    if (!s_Flags.bLoaded) LoadFlags();
    return s_Flags;
}

void NetiPhoneTrophies::LoadFlags()
{
    SaveStore* store = SaveStore::GetInstance();
    for (uint32_t n = 0; n < kTrophiesNum; ++n) {
        // Both keys of every trophy are seeded before the second loop reads them, so a new profile
        // reads as nothing unlocked.
        store->SetBool(FlagKey("unlocked", n).c_str(), false, true);
        store->SetBool(FlagKey("pending", n).c_str(), false, true);
    }
    for (uint32_t n = 0; n < kTrophiesNum; ++n) {
        s_Flags.bUnlocked[n] = store->GetBool(FlagKey("unlocked", n).c_str());
        s_Flags.bPending[n] = store->GetBool(FlagKey("pending", n).c_str());
    }
    s_Flags.bDirty = false;
    s_Flags.bLoaded = true;
    // Started last, when the flags are filled and bLoaded is set, so a call to Flags from then on
    // does not load again.
    TrophiesThread::getInstance()->startThread();
}

void NetiPhoneTrophies::Update()
{
    // Called for its effect: the first update loads the flags and starts the thread before
    // updateTrophies is called.
    Flags();
    TrophiesThread::getInstance()->updateTrophies();
    GameCenterInterface::SubmitNext(true);
}

// Callers may repeat a call whenever their condition holds, since an unlocked trophy returns
// early. The range check must come first, because n indexes both the flags and kTrophyNames.
void NetiPhoneTrophies::Unlock(uint32_t n)
{
    ++s_Events.uUnlocks, s_Events.uLastUnlock = n;
    if (n >= kTrophiesNum) {
        WriteDebugOutputF("NetiPhoneTrophies: no trophy %u\n", n);
        return;
    }
    TrophyFlags& flags = Flags();
    if (flags.bUnlocked[n]) return;
    TrophiesThread::getInstance()->unlock(n);
    // Nothing reaches the store here; SaveFlags does that and skips its work while this is unset.
    flags.bDirty = true;
    SaveStore* store = SaveStore::GetInstance();
    const std::string minutes = std::to_string(static_cast<int32_t>(store->GetUInt("LifeTimeMinutes")));
    Analytics::LogEventWithParameter(Analytics::kTrophyEvent, kTrophyNames[n], minutes.c_str(), false);
}

void NetiPhoneTrophies::SaveFlags()
{
    TrophyFlags& flags = Flags();
    if (!flags.bDirty) return;
    SaveStore* store = SaveStore::GetInstance();
    for (uint32_t n = 0; n < kTrophiesNum; ++n) {
        store->SetBool(FlagKey("pending", n).c_str(), flags.bPending[n]);
        store->SetBool(FlagKey("unlocked", n).c_str(), flags.bUnlocked[n]);
    }
    // Follows the loop so that one write covers all flags, and bDirty is cleared only afterwards.
    store->Write();
    flags.bDirty = false;
}

void NetiPhoneTrophies::UpdateLeaderboard(uint32_t n, uint32_t score)
{
    // Takes the same way as the group sums in Completed; board and score are passed on as given.
    TrophiesThread::getInstance()->updateLeaderboard(n, score);
}
