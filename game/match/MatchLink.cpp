/*
 * Tracks the most recently built match logic in g_pMatchLink and finds the wind for whoever asks.
 */
#include "game/match/MatchLink.h"

#include "game/data/logic/TurnLogic.h"
#include "game/hud/BaseTutorial.h"

MatchLink* g_pMatchLink = nullptr;

MatchLink::MatchLink() { g_pMatchLink = this; }

MatchLink::~MatchLink()
{
    // A link built later keeps its registration when an older one is destroyed.
    if (g_pMatchLink == this) g_pMatchLink = nullptr;
}

float MatchLink::GetWind()
{
    if (TurnLogic* turn = TurnLogic::GetInstance()) return turn->GetWind();
    if (BaseTutorial* tutorial = BaseTutorial::GetInstance()) return tutorial->GetWind();
    return 0.0f;
}
