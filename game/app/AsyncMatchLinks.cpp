/*
 * Fills the function pointers through which the seed link and the asynchronous match code reach
 * the game. The lambdas look their managers up when called, not when linked, so the managers may
 * come and go between calls. A query that finds its manager missing answers false, null or -1, and
 * a command does nothing.
 */
#include "game/app/AsyncMatchLinks.h"

#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/GameData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/save/LandscapeSeedLink.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/screens/match/LandscapeScreen.h"
#include "net/async/AsyncMatchLink.h"

void LinkTheAsyncMatches()
{
    // Without a landscape screen the answer is false and the caller's seed is left unwritten.
    LandscapeSeedLink::s_pfnGetSeed = [](uint32_t* pSeed) {
        const LandscapeScreen* screen = LandscapeScreen::GetInstance();
        if (screen) *pSeed = screen->m_uSeed;
        return screen != nullptr;
    };
    LandscapeSeedLink::s_pfnSetSeed = [](uint32_t seed) {
        LandscapeScreen* screen = LandscapeScreen::GetInstance();
        if (screen) screen->m_uSeed = seed;
        return screen != nullptr;
    };
    AsyncMatchLink::s_pfnSetupTurnBasedGame = [](uint32_t participants, const uint32_t* pSeed) {
        if (g_pGameDataMan) g_pGameDataMan->SetupTurnBasedGame(participants, pSeed);
    };
    AsyncMatchLink::s_pfnLoadFromSnapshot = [] {
        if (!g_pGameDataMan) return;
        // Loads nothing by itself: GameFlow tests this value when it enters the match and then
        // reads the saved game.
        g_pGameDataMan->GetDebug().nLoadReplay = 1;
        g_pGameDataMan->SetUIScreen(kMainMenu);
    };
    AsyncMatchLink::s_pfnGetLandSeed = [](uint32_t* pSeed) {
        const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
        if (!game) return false;
        *pSeed = game->GetRandLandSeed();
        return true;
    };
    AsyncMatchLink::s_pfnLoadSeed = &SaveData::LoadSeed;
    AsyncMatchLink::s_pfnLoadTurnNumber = [](const char* pFolder) { return static_cast<int32_t>(SaveData::LoadTurnNumber(pFolder)); };
    // A winner is given only while exactly one alliance lives. Several living alliances and none
    // at all both give -1, so the caller cannot tell a running match from a draw by the winner
    // alone.
    AsyncMatchLink::s_pfnGetStanding = [](uint32_t* pTurnsPlayed, int32_t* pWinner) {
        const TeamLogic* teams = TeamLogic::GetInstance();
        const TurnLogic* turn = TurnLogic::GetInstance();
        if (!teams || !turn || !g_pPlayerMan) return false;
        *pTurnsPlayed = turn->GetTurnCount();
        *pWinner = teams->GetLivingAlliances() == 1 ? teams->GetWinner() : -1;
        return true;
    };
    AsyncMatchLink::s_pfnGetPadBuffer = [](uint32_t* pCount) {
        return g_pPlayerMan ? g_pPlayerMan->GetAsyncPadBuffer(pCount) : nullptr;
    };
    AsyncMatchLink::s_pfnGetCurrentPellumTeam = [] {
        const Pellum* pellum = PellumMan::GetCurrentPellum();
        return pellum ? pellum->GetTeam() : -1;
    };
}
