// What a creature gets from a crate it takes: ammunition for its team, or health and the end of
// its poisoning; the commentary text, the cheer and the statistics. The phantom of a trial
// only notes which kinds of crate its move reached.
#include <cstdio>

#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/data/GameData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/services/Analytics.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/HudMan.h"
#include "game/match/MiscLogicData.h"
#include "game/match/StatsMan.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"

namespace {

// The phantom's finds by crate kind: weapon, utility, health.
constexpr uint32_t kFindBits[3] = {0x2, 0x4, 0x1};
constexpr uint32_t kCrateWeaponsStat = 8, kCrateHealthStat = 13;
constexpr int32_t kCheer[2] = {6, 28};  // "collect", "laugh"

XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(); }

// The commentary key with its quantity and, for ammunition, the kind's name under its name.
XString CrateText(const char* pKey, int32_t quantity, const char* pKindParam, int32_t kind)
{
    char q[16];
    std::snprintf(q, sizeof q, "%d", quantity);
    XString text = TextMan::ReplaceParam(Text(pKey).c_str(), "Quantity", q);
    if (pKindParam) text = TextMan::ReplaceParam(text.c_str(), pKindParam, Text(WeaponKind::GetTextKey(kind)).c_str());
    return text;
}

void AddStat(uint32_t stat, int32_t amount)
{
    if (g_pStatsMan) g_pStatsMan->TurnStats()[stat] += uint32_t(amount);
}

// Only the device of the turn's own player shows the text of a network match.
bool ShownHere()
{
    const NetworkMan* net = NetworkMan::GetInstance();
    const tNetPlayer* turn = net ? net->GetTurnPlayer() : nullptr;
    return !turn || turn->GetFlag(kNetPlayerLocal);
}

void CountSurvivalCrate()
{
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    MiscLogicData* misc = g_pGameDataMan ? g_pGameDataMan->GetMiscLogicData() : nullptr;
    if (!data || !misc || data->GetLogicType() != kLogicTypeSurvival) return;
    const TeamLogic* teams = TeamLogic::GetInstance();
    const Pellum* current = PellumMan::GetCurrentPellum();
    if (teams && current && teams->IsTeamAI(uint32_t(current->GetTeam()))) return;
    ++misc->Word(MiscLogicData::kCratesCollected);
    misc->Flag(MiscLogicData::kFirstFeat + GameDataMan::kFeatCratesCollected) = 1;
}

}  // namespace

void Pellum::CollectCrate(Crate* pCrate, bool applyNow)
{
    if (!pCrate || (pCrate->GetCrateFlags() & (CF_GONE | CF_REMOVING))) return;
    const int32_t kind = pCrate->GetKind();
    if (IsPhantom()) {
        if (kind >= kCrateWeapon && kind <= kCrateHealth) m_Rec.m_uCrateFinds.v |= kFindBits[kind];
        return;
    }
    if (!g_pCrateMan) return;
    g_pCrateMan->CollectCrate(kind, pCrate->GetSlot());
    CountSurvivalCrate();
    const int32_t q = pCrate->GetAmount(), contents = pCrate->GetContents();
    TeamLogic* teams = TeamLogic::GetInstance();
    const uint32_t team = uint32_t(GetTeam());
    XString text;
    if (kind == kCrateWeapon) {
        AddStat(kCrateWeaponsStat, q);
        if (teams) teams->AddAmmo(team, uint32_t(contents), q);
        text = CrateText("Comm.Crate.Weapon", q, "Weapon", contents);
        TrackEvent("game", "crate", WeaponKind::GetTextKey(contents));
    } else if (kind == kCrateUtility) {
        if (teams) teams->AddAmmo(team, uint32_t(contents), q);
        text = CrateText("Comm.Crate.Utility", q, "Utility", contents);
        TrackEvent("game", "crate", WeaponKind::GetTextKey(contents));
    } else if (kind == kCrateHealth) {
        ClearFlags2(PF2_POISONED);
        RebuildSkin();
        AddStat(kCrateHealthStat, q);
        AddDamage(-q, 0);
        if (applyNow) ApplyPendingDamage();
        text = CrateText("Comm.Crate.Health", q, nullptr, 0);
        TrackEvent("game", "crate", "health");
    }
    if (kind >= kCrateWeapon && kind <= kCrateHealth && teams) teams->ReportPellumEvent(this, uint32_t(kind));
    HudMan* hud = HudMan::GetInstance();
    if (hud && !BaseTutorial::GetInstance() && ShownHere()) hud->ShowMessage(text.c_str(), 0);
    PlaySpeech(kCheer[LogicRandomBelow(2, "CrateCheer")], -1, 1);
}
