// The profile file, the mission score from the match's feats, the turn speed bonus and the
// seen flags of the save store.
#include <cstdio>

#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "game/hud/HudMan.h"
#include "game/match/MiscLogicData.h"
#include "game/match/NetiPhoneTrophies.h"
#include "src/core/object/QimDebug.h"

namespace {

// A row's position in the table below is its feat type, so a row carries no number of its own.
struct Feat {
    const char* pText;
    uint32_t uBonus;
};
// Keep the order: type t reads row t here and the match flag kFirstFeat + t, and the header fixes
// types 6 and 12 by number.
const Feat kFeats[GameDataMan::kNumFeats] = {
    {"FEText.DoubleKill", 50},      {"FEText.TripleKill", 100},     {"FEText.MultiKill", 200},
    {"FEText.FirstBlood", 20},      {"FEText.PunchersChance", 200}, {"FEText.Survivor", 100},
    {"FEText.CratesCollected", 20}, {"FEText.Castaway", 300},       {"FEText.10KillStreak", 50},
    {"FEText.20KillStreak", 250},   {"FEText.30KillStreak", 500},   {"FEText.UltraDamage", 300},
    {"FEText.QuickDraw", 250}};

// The lock flags a profile without the full set is given, and the one that marks it.
constexpr int32_t kFirstFullSetFlag = 34;
// The range includes flag 35, the one LoadSaveGame tests, so a profile filled once is not filled
// again on later loads.
constexpr int32_t kLastFullSetFlag = 39;
constexpr uint32_t kAllChallenges = 35;
constexpr uint32_t kAllChallengesTrophy = 18;
constexpr uint32_t kNumBonusHats = 3;
constexpr uint32_t kQuickDrawTurns = 10;

// The key names a stored flag, so changing the format would make hats already seen look new. Hat 2
// gives "SeenFendrillHat2"; even a ten-digit number fits the buffer.
std::string BonusHatKey(uint32_t n)
{
    char key[32];
    std::snprintf(key, sizeof key, "SeenFendrillHat%u", n);
    return key;
}

}  // namespace

uint32_t GameDataMan::LoadSaveGame(bool)
{
    SaveData::RegisterClasses();
    SaveData::LoadSaveGame(m_pSaveGameData);
    // Taken before the saves below, so the stored status describes the reading of the file and not
    // a later write.
    m_nLastLoadStatus = SaveData::GetStatus();
    if (!GetLockFlag(kLockFlagFullSet)) {
        for (int32_t n = kFirstFullSetFlag; n <= kLastFullSetFlag; ++n)
            if (!GetLockFlag(n)) SetLockFlag(n);
        SaveData::SaveSaveGame(m_pSaveGameData);
    }
    // Asks SaveData afresh instead of using the stored copy, so a status changed by the save above
    // counts here.
    if (SaveData::GetStatus() == SaveData::kStatusFailed) SaveData::SaveSaveGame(m_pSaveGameData);
    return 1;
}

// Builds no text: it writes the current profile out, and the fixed result says nothing about
// whether the save worked.
uint32_t GameDataMan::BuildProfileSummaryText(bool)
{
    SaveData::RegisterClasses();
    SaveData::SaveSaveGame(m_pSaveGameData);
    return 1;
}

uint32_t GameDataMan::GetFeatBonus(uint32_t type) const
{
    MiscLogicData* misc = m_pMiscLogicData;
    // The range test must come first, since the type is used as an offset into the match's flags.
    if (type >= kNumFeats || !misc || !misc->Flag(MiscLogicData::kFirstFeat + type)) return 0;
    // The one feat paid per piece: three crates give 3 * 20 = 60.
    if (type == kFeatCratesCollected) return kFeats[type].uBonus * misc->Word(MiscLogicData::kCratesCollected);
    return kFeats[type].uBonus;
}

XString GameDataMan::GetFeatText(uint32_t type) { return type < kNumFeats ? XString(kFeats[type].pText) : XString(); }

// The speed bonus counts even without the feats. First blood (20), three crates (60), a speed
// bonus of 180 and a zero product of the two team 0 figures make 260.
uint32_t GameDataMan::ComputeMatchScore(bool withFeats) const
{
    uint32_t score = 0;
    if (withFeats)
        for (uint32_t t = 0; t < kNumFeats; ++t) score += GetFeatBonus(t);
    const TurnLogic* turns = TurnLogic::GetInstance();
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (turns && teams) score += turns->GetMatchStats(0) * teams->GetTurnsTaken(0);
    if (m_pMiscLogicData) score += m_pMiscLogicData->Word(MiscLogicData::kSpeedBonus);
    return score;
}

void GameDataMan::AddTurnSpeedBonus()
{
    MiscLogicData* misc = m_pMiscLogicData;
    if (!misc) return;
    // Whole seconds: 4,999 ms is still a four-second turn.
    const uint32_t seconds = misc->Word(MiscLogicData::kTurnTime) / 1000;
    // One entry per five-second span: 12,400 ms is 12 seconds, span 2, 60 points. From 30 seconds
    // on a turn earns 5.
    static const uint32_t kBonusBySpan[] = {100, 80, 60, 40, 25, 15};
    const uint32_t span = seconds / 5;
    misc->Word(MiscLogicData::kSpeedBonus) += span < 6 ? kBonusBySpan[span] : 5;
    // Turns under five seconds. A slower turn does not reset the count here, so the fast ones need
    // not follow each other.
    if (span == 0) ++misc->Word(MiscLogicData::kFastTurns);
    uint8_t& quickDraw = misc->Flag(MiscLogicData::kFirstFeat + kFeatQuickDraw);
    // The flag test keeps the message to one showing, although the count stays at ten or more
    // afterwards.
    if (misc->Word(MiscLogicData::kFastTurns) >= kQuickDrawTurns && !quickDraw) {
        quickDraw = 1;
        if (HudMan* hud = HudMan::GetInstance()) hud->ShowMessage("FEText.Comm.QuickDraw");
    }
}

void GameDataMan::OnChallengesCompleted(uint32_t count)
{
    WriteDebugOutputF("Challenges completed: %u\n", count);
    // Only a count of exactly 35 unlocks the trophy.
    if (count == kAllChallenges) NetiPhoneTrophies::Unlock(kAllChallengesTrophy);
}

bool GameDataMan::HasSeenBonusHat(uint32_t n)
{
    SaveStore* store = SaveStore::GetInstance();
    const std::string key = BonusHatKey(n);
    // This write must leave a stored true alone, or every hat would read as unseen; it makes sure
    // the key has a value before the read.
    store->SetBool(key.c_str(), false, true);
    return store->GetBool(key.c_str());
}

void GameDataMan::SetSeenBonusHat(uint32_t n) { SaveStore::GetInstance()->SetBool(BonusHatKey(n).c_str(), true); }

// Stops at the first unseen hat, so the keys of later hats are not touched in that call.
bool GameDataMan::HasSeenAllBonusHats()
{
    for (uint32_t n = 0; n < kNumBonusHats; ++n)
        if (!HasSeenBonusHat(n)) return false;
    return true;
}

bool GameDataMan::HasSeenEnglandTheme()
{
    SaveStore* store = SaveStore::GetInstance();
    store->SetBool("SeenEnglandTheme", false, true);
    return store->GetBool("SeenEnglandTheme");
}

void GameDataMan::SetSeenEnglandTheme() { SaveStore::GetInstance()->SetBool("SeenEnglandTheme", true); }
