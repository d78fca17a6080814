#include "game/match/NetiPhoneTrophies.h"

#include <cstdio>
#include <string>

#include "game/actors/pellum/PellumMan.h"
#include "game/data/TrophyData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "net/AsyncMatchMan.h"
#include "net/GameCenterInterface.h"
#include "net/NetworkMan.h"
#include "net/tNetPlayer.h"
#include "game/match/TrophiesThread.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/XCountedRef.h"

namespace {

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
    bool bMaxDamageToUs, bOpponentUsedDonkey, bVorsheenFired;
    const void* apKilledThisTurn[kMaxKillsPerTurn];
    uint32_t uBarrelsExploded, uMinesUsedThisTurn, uWeaponCrates, uHealthCrates, uGrenades, uBazookas;
};
MatchCounts g_Counts{};

TrophyData* Record() { return static_cast<TrophyData*>(NetiPhoneTrophies::GetCachedTrophyData()); }

bool Counting() { return !ReplayLink::IsReplayPlaying() && NetiPhoneTrophies::IsLocalTurn(); }

// A kill or a drowning of an enemy in a local turn: each creature once per turn, at most 16.
void CountKill(const void* pVictim)
{
    TrophyData* data = Record();
    if (!data || AsyncMatchMan::IsActive()) return;
    const uint32_t k = data->m_uKillThisTurn;
    if (k >= kMaxKillsPerTurn) return;
    for (uint32_t i = 0; i < k; ++i)
        if (g_Counts.apKilledThisTurn[i] == pVictim) return;
    g_Counts.apKilledThisTurn[k] = pVictim;
    ++data->m_uTotalKills;
    data->m_uKillThisTurn = static_cast<uint8_t>(k + 1);
    if (k + 1 >= kSixPestNum) NetiPhoneTrophies::Unlock(2);
}

}  // namespace

bool NetiPhoneTrophies::IsGameRanked()
{
    const NetworkMan* net = NetworkMan::GetInstance();
    return net && net->TestFlag(kNetworkMatchOpen) && net->GetNumPlayers() == 2;
}

bool NetiPhoneTrophies::IsLocalTurn()
{
    const NetworkMan* net = NetworkMan::GetInstance();
    if (!net || !net->TestFlag(kNetworkMatchOpen)) return true;
    const TeamLogic* teams = TeamLogic::GetInstance();
    const int32_t id = teams ? teams->GetCurrentPlayerId() : -1;
    const tNetPlayer* player = id >= 0 ? net->GetPlayerById(static_cast<uint32_t>(id), false) : nullptr;
    return player && player->GetFlag(2);
}

void NetiPhoneTrophies::OnMatchStart(int32_t)
{
    ++s_Events.uMatchStarts;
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
    if (!IsLocalTurn()) g_Counts.bMaxDamageToUs = false;
}

void NetiPhoneTrophies::WeaponUsed(int32_t slot, uint32_t kind)
{
    ++s_Events.uWeaponsUsed, s_Events.uLastWeapon = kind, s_Events.nLastSlot = slot;
    TrophyData* data = Record();
    if (!TeamLogic::GetInstance() || AsyncMatchMan::IsActive() || !data) return;
    const bool local = IsLocalTurn();
    if (local) {
        uint64_t used = uint64_t{data->m_uWeaponUtilitiesUsedHi} << 32 | data->m_uWeaponUtilitiesUsedLo;
        // Kinds of 49 or more are no weapons of the set: they change nothing.
        if (kind < 49) used |= 1ULL << kind;
        used |= kPresetKinds;
        data->m_uWeaponUtilitiesUsedHi = static_cast<uint32_t>(used >> 32);
        data->m_uWeaponUtilitiesUsedLo = static_cast<uint32_t>(used);
        if (used == kAllKinds) Unlock(4);
        if (kind != kGrenade) ++data->m_uTotalNonGrenadesUsed;
        if (kind != kProd) ++data->m_uTotalNonProdUsed;
        if (kind != kBazooka) ++data->m_uTotalNonBazookaUsed;
    }
    if (local && kind == kBazooka) ++g_Counts.uBazookas;
    if (local && kind == kGrenade) ++g_Counts.uGrenades;
    if (!local && kind == kDonkey) g_Counts.bOpponentUsedDonkey = true;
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
    if (Counting() && !AsyncMatchMan::IsActive() && bEnemy && damage >= 150 && g_Counts.uBarrelsExploded > 0) Unlock(20);
}

void NetiPhoneTrophies::MaxDamageInflicted(uint32_t amount)
{
    if (amount > s_Events.uMaxDamage) s_Events.uMaxDamage = amount;
    if (!IsGameRanked()) return;
    if (IsLocalTurn()) {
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
    if (team == turnTeam || !Counting()) return;
    ++s_Events.uPellumsDrowned, s_Events.uLastDamagedTeam = team, s_Events.uLastTurnTeam = turnTeam;
    s_Events.pLastDamaged = pPellum;
    CountKill(pPellum);
    if (TrophyData* data = Record(); data && !AsyncMatchMan::IsActive()) ++data->m_uTotalWaterKills;
    if (!IsGameRanked()) return;
    const PellumMan* pellums = PellumMan::GetInstance();
    if (pellums && pellums->GetCurrentWeaponKind() == static_cast<int32_t>(kMine)) Unlock(17);
    if (s_Events.bHumanFired) Unlock(5);
}

void NetiPhoneTrophies::OnCratePickedUp(int32_t slot, uint32_t kind)
{
    ++s_Events.uCratesPickedUp, s_Events.nLastSlot = slot;
    if (!IsGameRanked() || !IsLocalTurn()) return;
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
    if (g_Counts.uMinesUsedThisTurn >= 3) Unlock(9);
    if (g_Counts.uMinesUsedThisTurn >= 5) Unlock(19);
}

void NetiPhoneTrophies::AddCashSpent(uint32_t amount)
{
    TrophyData* data = Record();
    if (!data) return;
    data->m_uCashSpent += amount;
    if (data->m_uCashSpent >= 1001) Unlock(8);
}

void NetiPhoneTrophies::CacheTrophyData(XContainer* pTrophyData) { XAssignCounted(s_pCached, pTrophyData); }

NetiPhoneTrophies::TrophyFlags& NetiPhoneTrophies::Flags()
{
    if (!s_Flags.bLoaded) LoadFlags();
    return s_Flags;
}

void NetiPhoneTrophies::LoadFlags()
{
    SaveStore* store = SaveStore::GetInstance();
    for (uint32_t n = 0; n < kTrophiesNum; ++n) {
        store->SetBool(FlagKey("unlocked", n).c_str(), false, true);
        store->SetBool(FlagKey("pending", n).c_str(), false, true);
    }
    for (uint32_t n = 0; n < kTrophiesNum; ++n) {
        s_Flags.bUnlocked[n] = store->GetBool(FlagKey("unlocked", n).c_str());
        s_Flags.bPending[n] = store->GetBool(FlagKey("pending", n).c_str());
    }
    s_Flags.bDirty = false;
    s_Flags.bLoaded = true;
    TrophiesThread::getInstance()->startThread();
}

void NetiPhoneTrophies::Update()
{
    Flags();
    TrophiesThread::getInstance()->updateTrophies();
    GameCenterInterface::SubmitNext(true);
}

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
    store->Write();
    flags.bDirty = false;
}

void NetiPhoneTrophies::UpdateLeaderboard(uint32_t n, uint32_t score)
{
    TrophiesThread::getInstance()->updateLeaderboard(n, score);
}
