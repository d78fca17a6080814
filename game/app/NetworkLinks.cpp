/*
 * Fills the network library's function pointers with game functions, so that calls made through
 * them end in the game's data, screens, HUD and turn logic. LinkTheNetwork installs them all and
 * starts with LinkTheNetworkStream, which alone is enough to turn set-ups into bytes and back. The
 * handlers look up the manager or screen they need when called, not when linked, and do nothing or
 * give a neutral answer if it does not exist. Writing and reading set-ups share one static stream.
 */
#include "game/app/NetworkLinks.h"

#include "game/data/GameData.h"
#include "game/data/RankData.h"
#include "game/data/SchemeData.h"
#include "game/data/StringName.h"
#include "game/data/TeamData.h"
#include "game/data/WeaponSchemeData.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/save/tNetStream.h"
#include "game/data/setup/GameDataMan.h"
#include "game/hud/HudMan.h"
#include "game/match/MatchLink.h"
#include "game/match/NetGameSnapshot.h"
#include "game/screens/match/GenericScreen.h"
#include "net/NetworkLink.h"
#include "src/core/object/QimDebug.h"

namespace {

// The tests run from the broadest to the narrowest, and the first that fails names the reason, so
// kUndecided means that all the needed data was there and no team has enough wins.
NetMatchStanding GetMatchStanding()
{
    const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    if (!game || game->GetLogicType() != kLogicTypeTurn) return NetMatchStanding::kNotTurnBased;
    if (!g_pMatchLink) return NetMatchStanding::kNoGameLogic;
    const uint32_t teams = game->m_Team.GetCount();
    if (teams == 0) return NetMatchStanding::kNoTeams;
    const SchemeData* scheme = g_pGameDataMan->GetCurrentScheme();
    // With 3 rounds to win, wins of 1 and 3 give kDecided at the second team. Without a scheme the
    // target is 0, which the first team already meets.
    const uint32_t rounds = scheme ? scheme->GetRoundsToWin() : 0;
    for (uint32_t t = 0; t < teams && t < MatchLink::kMaxNetPlayers; ++t)
        if (g_pMatchLink->m_TeamStats[t].uWins >= rounds) return NetMatchStanding::kDecided;
    return NetMatchStanding::kUndecided;
}

// The stream of the set-ups the mirrors carry: the match set-up, the teams and what they
// refer to, listed once in this order on every device.
tNetStream& SetUpStream()
{
    static tNetStream s_Stream;
    // The class count doubles as the first-use test. A class that fails to register is logged and
    // the loop goes on to the next.
    if (s_Stream.GetClassCount() == 0)
        for (const QimClass* c : {GameData::GetClassObject(), TeamData::GetClassObject(), SchemeData::GetClassObject(),
                                  StringName::GetClassObject(), WeaponSchemeData::GetClassObject(),
                                  RankData::GetClassObject()})
            if (QIM_FAILED(s_Stream.RegisterContainerClass(*c->GetClassId()))) WriteDebugOutputF("The network stream misses a class\n");
    return s_Stream;
}

// On failure neither output is written, so the result must be checked before they are read. On
// success the bytes are the shared stream's buffer, not a copy made here.
bool WriteSetUp(XContainer* pObject, const uint8_t** ppBytes, uint32_t* pLength)
{
    tNetStream& stream = SetUpStream();
    if (QIM_FAILED(stream.WriteContainer(pObject))) return false;
    *ppBytes = stream.GetBuffer(pLength);
    return true;
}

XContainer* ReadSetUp(const uint8_t* pBytes, uint32_t length, const QimClass* pClass)
{
    tNetStream& stream = SetUpStream();
    stream.SetReadPointer(pBytes, length);
    XContainer* object = nullptr;
    if (QIM_FAILED(stream.ReadContainer(&object)) || !object) return nullptr;
    // The class must match exactly; an object of a derived class is released and refused too. A
    // matching object goes to the caller together with its reference.
    if (object->GetClass() == pClass) return object;
    object->Release();
    return nullptr;
}

}  // namespace

void LinkTheNetworkStream()
{
    NetworkLink::s_pfnWriteContainer = &WriteSetUp;
    NetworkLink::s_pfnReadContainer = &ReadSetUp;
    // The cast is unchecked, so the container passed in must be a GameData. It is marked as a
    // warzone game even when there is no manager to take the lock flag.
    NetworkLink::s_pfnPrepareSetUp = [](XContainer* pGameData) {
        if (g_pGameDataMan) g_pGameDataMan->SetLockFlag(GameDataMan::kLockFlagExtraWeapons);
        static_cast<GameData*>(pGameData)->SetWarzoneGame(true);
    };
}

void LinkTheNetwork()
{
    LinkTheNetworkStream();
    // Only adding a message may create the screen. The handlers for removal, the overlay test and
    // the result use the existing one, so asking never brings up an overlay.
    NetworkLink::s_pfnAddMessage = [](const char* pId, const char* pText, float x, float y, float z, bool busy) {
        if (GenericScreen* screen = GenericScreen::GetOrCreate()) screen->AddMessage(pId, pText, {x, y, z}, busy);
    };
    NetworkLink::s_pfnRemoveMessage = [](const char* pId) {
        if (GenericScreen* screen = GenericScreen::GetInstance()) screen->RemoveMessage(pId);
    };
    NetworkLink::s_pfnHasMessageOverlay = [] { return GenericScreen::GetInstance() != nullptr; };
    NetworkLink::s_pfnTakeResult = [](const char* pId) {
        GenericScreen* screen = GenericScreen::GetInstance();
        return screen ? screen->TakeResult(pId) : 0;
    };
    NetworkLink::s_pfnShowHudMessage = [](const char* pText) {
        if (HudMan* hud = HudMan::GetInstance()) hud->ShowMessage(pText, 0);
    };
    NetworkLink::s_pfnOnAllPlayersLeft = [] {
        if (TurnLogic* turn = TurnLogic::GetInstance()) turn->OnAllPlayersLeft();
    };
    NetworkLink::s_pfnReturnToPlayerReview = [] {
        if (!g_pGameDataMan) return;
        g_pGameDataMan->SetUIScreen(kPlayerReview);
        g_pGameDataMan->CopyUIScreenToFeedback();
    };
    // One win by any entry is enough here, whatever the scheme's rounds to win, unlike in
    // GetMatchStanding.
    NetworkLink::s_pfnHasRoundBeenWon = [] {
        if (!g_pMatchLink) return false;
        for (const auto& stats : g_pMatchLink->m_TeamStats)
            if (stats.uWins != 0) return true;
        return false;
    };
    NetworkLink::s_pfnGetMatchStanding = &GetMatchStanding;
    NetworkLink::s_pfnGetSnapshots = [](tNetSnapshot** ppLocal, tNetSnapshot** ppWorking) {
        // Both snapshots are built at the first call and live until the program ends, so each call
        // hands out the same pair and the receiver must not delete them.
        static NetGameSnapshot s_Local, s_Working;
        *ppLocal = &s_Local, *ppWorking = &s_Working;
    };
}
