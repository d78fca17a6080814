// Survival between turns: the computer pellums that died come back stronger by the wave of the
// human team's kills, with the once-per-match commentary and the score after each such turn.
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/hud/HudMan.h"
#include "game/match/MiscLogicData.h"
#include "game/match/SurvivalWaves.h"

namespace {

constexpr uint32_t kHumanTeam = 0;
constexpr uint32_t kComputerTeam = 1;
constexpr int32_t kFirstBloodHealth = 200;

// The message flags are the match's feats in its miscellaneous data, one to an entry; the
// waves read them as one row for the call and the row is put back.
struct LentFlags {
    LentFlags()
    {
        if (m_pMisc)
            for (uint32_t i = 0; i < SurvivalWaves::kMessageFlags; ++i) m_aFlags[i] = m_pMisc->Flag(MiscLogicData::kFirstFeat + i);
    }
    ~LentFlags()
    {
        if (m_pMisc)
            for (uint32_t i = 0; i < SurvivalWaves::kMessageFlags; ++i) m_pMisc->Flag(MiscLogicData::kFirstFeat + i) = m_aFlags[i];
    }
    LentFlags(const LentFlags&) = delete;
    LentFlags& operator=(const LentFlags&) = delete;

    MiscLogicData* m_pMisc = g_pGameDataMan ? g_pGameDataMan->GetMiscLogicData() : nullptr;
    uint8_t m_aFlags[SurvivalWaves::kMessageFlags] = {};
};

void ShowMessages(const std::vector<SurvivalMessage>& messages)
{
    HudMan* hud = HudMan::GetInstance();
    if (!hud) return;
    for (const SurvivalMessage& m : messages) hud->ShowMessage(m.sText.c_str(), m.uStyle);
}

bool IsComputer(const Pellum* p) { return p && p->IsAIControlled(); }

}  // namespace

void TurnLogic::CountSurvivalKills()
{
    PellumMan* pm = PellumMan::GetInstance();
    if (!pm) return;
    const bool computerTurn = IsComputer(PellumMan::GetCurrentPellum());
    uint32_t n = 0;
    for (uint32_t i = 0; i < pm->GetNumPellums(); ++i) {
        Pellum* p = pm->GetPellum(i);
        if (!IsComputer(p) || p->GetHealth() != 0) continue;
        // The human turn that made the kills ended: its speed earns the bonus.
        if (computerTurn && g_pGameDataMan) {
            g_pGameDataMan->AddTurnSpeedBonus();
            if (MiscLogicData* misc = g_pGameDataMan->GetMiscLogicData()) misc->Word(MiscLogicData::kTurnTime) = 0;
        }
        RespawnSurvivalPellum(p);
        ++n;
    }
    const Pellum* first = pm->GetPellum(0);
    std::vector<SurvivalMessage> messages;
    {
        LentFlags flags;
        const uint32_t punchers = flags.m_pMisc ? flags.m_pMisc->Word(MiscLogicData::kPunchersChanceCount) : 0;
        const uint32_t survivalMs = flags.m_pMisc ? flags.m_pMisc->Word(MiscLogicData::kSurvivalTime) : 0;
        SurvivalWaves(flags.m_aFlags, m_aWaveMessagesShown)
            .CountKills(n, first && first->GetHealth() == kFirstBloodHealth, computerTurn, punchers, survivalMs, messages);
    }
    // The score counts the feats the commentary has just earned.
    const uint32_t score = g_pGameDataMan ? g_pGameDataMan->ComputeMatchScore(true) : 0;
    messages.push_back(SurvivalWaves::ScoreLine(static_cast<int32_t>(score)));
    ShowMessages(messages);
}

void TurnLogic::RespawnSurvivalPellum(Pellum* pPellum)
{
    if (!pPellum) return;
    // The human team's kills and its damage to others, from the creatures' match statistics.
    uint32_t kills = 0;
    int32_t damage = 0;
    const PellumMan* pm = PellumMan::GetInstance();
    if (const TeamLogic* teams = TeamLogic::GetInstance(); teams && pm) {
        for (uint32_t j = 0; j < teams->GetNumPellums(kHumanTeam) && j < TeamLogic::kMaxPellums; ++j) {
            const Pellum* p = pm->GetPellum(teams->GetPellumIndex(kHumanTeam, j));
            if (!p) continue;
            kills += p->Stats()[kPellumStatKills];
            damage += static_cast<int32_t>(p->Stats()[kPellumStatDamage] - p->Stats()[kPellumStatSelfDamage]);
        }
    }
    LentFlags flags;
    std::vector<SurvivalMessage> messages;
    SurvivalWave wave{};
    if (SurvivalWaves(flags.m_aFlags, m_aWaveMessagesShown).Respawn(kills, damage, &wave, messages)) {
        if (GameData* data = TurnGameData(); data && data->m_Team.GetCount() > kComputerTeam && data->m_Team[kComputerTeam])
            data->m_Team[kComputerTeam]->SetControl(wave.uControl);
        pPellum->RespawnWithNewName(static_cast<int32_t>(wave.uHealth));
    }
    ShowMessages(messages);
}
