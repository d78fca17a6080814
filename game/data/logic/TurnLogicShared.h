// What the turn logic's files share: the match set-up it plays by and small helpers.
#pragma once
#include <initializer_list>

#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/hud/HudMan.h"

// Effect samples of the turn's input: the panel's and the targeting's.
constexpr int32_t kSampleCursorSelect = 14;
constexpr int32_t kSampleShotgunReload = 49;
constexpr int32_t kSampleTwang3 = 62;
constexpr int32_t kSamplePellumSpring = 73;
constexpr int32_t kSampleFeToggle = 89;
constexpr int32_t kSampleFeNegative = 90;
constexpr int32_t kSampleSteal = 126;
constexpr int32_t kSampleSuddenDeath = 54;

// Bits of the creatures' turn-end state.
constexpr uint32_t kTurnEndOver = 1u << 0;
constexpr uint32_t kTurnEndDone = 1u << 1;
constexpr uint32_t kTurnEndRetreat = 1u << 2;
// The statistics counters of the turn: its idle points (5 whenever the turn is found done) and
// the seconds of turn time used.
constexpr uint32_t kIdleStat = 6;
constexpr uint32_t kSecondsUsedStat = 4;

inline GameData* TurnGameData() { return g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr; }
inline SchemeData* TurnScheme() { return g_pGameDataMan ? g_pGameDataMan->GetCurrentScheme() : nullptr; }
inline LogicType TurnLogicType()
{
    const GameData* data = TurnGameData();
    return data ? data->GetLogicType() : kLogicTypeTurn;
}
inline bool IsCampaignLogic(LogicType type) { return type == kLogicTypeChallenge || type == kLogicTypeWarZone; }
inline bool IsGoldenDonkeyMode() { return g_pGameDataMan && g_pGameDataMan->IsGoldenDonkeyMode(); }
inline bool IsAnyActivity() { return g_pActivityMan && g_pActivityMan->GetActivityCount() != 0; }

// Scheme seconds as whole milliseconds (truncated); 0 for what is not a time.
inline uint32_t SecondsToMs(float seconds)
{
    const float ms = seconds * 1000.0f;
    return ms >= 0.0f && ms < 4.0e9f ? static_cast<uint32_t>(ms) : 0;
}

// An effect sample of the "Misc" bank.
void PlayMiscSample(int32_t sample);

class Pellum;
struct TargetMarker;
// The marker in the creature's team colour (white without one).
void SetTeamColour(TargetMarker& marker, const Pellum* pPellum);

// HUD elements by number; nothing without a HUD.
inline void Show(std::initializer_list<uint32_t> elements)
{
    if (HudMan* hud = HudMan::GetInstance())
        for (uint32_t e : elements) hud->ShowElement(e);
}
inline void Hide(std::initializer_list<uint32_t> elements)
{
    if (HudMan* hud = HudMan::GetInstance())
        for (uint32_t e : elements) hud->HideElement(e);
}
