/*
 * Answers front-end calls by passing them on to the global managers and match screens that hold
 * the real state. Many of those targets may be null, so a getter then falls back to a fixed answer
 * and a setter does nothing. The class adds no fields, which is why its methods can be const
 * although they change the game data behind them. Most work beyond forwarding is in loading a
 * profile, where the volumes are bounded, in the pause test, which weighs screens and turn state
 * in order, and in making a mesh, where the class is checked before a cast.
 */
#include "game/app/GameFrontend.h"

#include <algorithm>
#include <cmath>

#include "game/app/GameFlow.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/hud/HudMan.h"
#include "game/screens/match/AsyncAbortScreen.h"
#include "game/screens/match/AsyncResultsScreen.h"
#include "game/screens/match/AsyncSendingScreen.h"
#include "game/screens/match/GenericScreen.h"
#include "game/screens/match/LandscapeScreen.h"
#include "game/world/BaseMesh.h"
#include "game/world/background/FrontendBackground.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

namespace {

// The turn logic's state from which a turn-based match may pause, and its waiting state on the
// opponent's turn.
constexpr uint32_t kAsyncPauseAfterState = 3;
constexpr uint32_t kAsyncOpponentState = 16;

// A volume the profile file brought, within 0 to 1; a value that is no number is full volume.
float BoundedVolume(float volume, const char* pName)
{
    // The NaN test has to come first: comparisons with NaN are false, so std::clamp cannot be
    // relied on to bound it.
    if (std::isnan(volume)) {
        WriteDebugOutputF("GameFrontend: the profile's %s volume is no number; full volume\n", pName);
        return 1.0f;
    }
    // 1.7 becomes 1.0 and -0.2 becomes 0.0.
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

// The leading :: selects the free function; without it the method would call itself without end.
void GameFrontend::ReadMenuPad(PadState* pPad, uint32_t mode, uint32_t serial) const { ::ReadMenuPad(pPad, mode, serial); }

// True tells the caller that a message was up and took the input. The screen gets player as its
// third argument; extra is dropped.
bool GameFrontend::ForwardToMessageScreen(uint32_t gameTime, uint32_t flags, uint32_t extra, uint32_t player) const
{
    (void)extra;
    GenericScreen* screen = GenericScreen::GetInstance();
    if (!screen || !screen->IsShowingMessage()) return false;
    screen->HandleInput(gameTime, flags, player);
    return true;
}

float GameFrontend::GetAspectB() const
{
    float a = 1.0f, b = 1.0f;
    GetAspectScale(&a, &b);
    return b;
}

// The stored screen is a one-time value: it is read out before being reset to the main menu, so
// the two calls must keep their order.
uint32_t GameFrontend::TakeReturnScreen() const
{
    if (!g_pGameDataMan) return kSplashScreen;
    const uint32_t screen = g_pGameDataMan->GetFeedbackUIScreen();
    g_pGameDataMan->SetFeedbackUIScreenMainMenu();
    return screen;
}

void GameFrontend::SetUIScreen(uint32_t screen) const
{
    if (g_pGameDataMan) g_pGameDataMan->SetUIScreen(static_cast<UIReturnScreen>(screen));
}

uint32_t GameFrontend::GetLogicType() const
{
    const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    return game ? game->GetLogicType() : kLogicTypeTurn;
}

bool GameFrontend::HasUserHumanTeam() const { return g_pGameDataMan && g_pGameDataMan->HasUserHumanTeam(); }

void GameFrontend::ClearTeams() const
{
    if (g_pGameDataMan) g_pGameDataMan->ClearTeams();
}

void GameFrontend::SetupPracticeGame() const
{
    if (g_pGameDataMan) g_pGameDataMan->SetupPracticeGame();
}

void GameFrontend::ClearCheatMask() const
{
    if (g_pGameDataMan) g_pGameDataMan->ClearCheatMask();
}

void GameFrontend::SetCheatBit(uint32_t n) const
{
    if (g_pGameDataMan) g_pGameDataMan->SetCheatBit(n);
}

void GameFrontend::ToggleCheatBit(uint32_t n) const
{
    if (g_pGameDataMan) g_pGameDataMan->ToggleCheatBit(n);
    // The flow is told whichever bit n names, after the toggle has been done.
    if (g_pGameFlow) g_pGameFlow->OnChallengeSoakToggled();
}

bool GameFrontend::IsDemoMatch() const { return g_pGameDataMan && g_pGameDataMan->m_bDemoMatch; }

bool GameFrontend::GetLockFlag(int32_t n) const { return g_pGameDataMan && g_pGameDataMan->GetLockFlag(n); }

// The bounded volumes are written back into the loaded profile, so later readers get values in
// range. ApplyVolumes is a separate call that this method does not make.
void GameFrontend::LoadProfile() const
{
    if (!g_pGameDataMan) return;
    g_pGameDataMan->LoadSaveGame(true);
    SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
    if (!profile) return;
    profile->SetMusicVolume(BoundedVolume(profile->GetMusicVolume(), "music"));
    profile->SetSfxVolume(BoundedVolume(profile->GetSfxVolume(), "effects"));
}

void GameFrontend::SaveProfile() const
{
    if (g_pGameDataMan) g_pGameDataMan->BuildProfileSummaryText(true);
}

int32_t GameFrontend::GetProfileStatus() const { return SaveData::GetStatus(); }

void GameFrontend::ApplyVolumes() const
{
    if (g_pGameDataMan) g_pGameDataMan->ApplyVolumes();
}

bool GameFrontend::MatchAllowsPause() const
{
    // The turn-based status screens are up from their push until the user is done with them.
    if (const AsyncSendingScreen* sending = AsyncSendingScreen::GetCurrent(); sending && !sending->GetButtonState())
        return false;
    if (const AsyncResultsScreen* results = AsyncResultsScreen::GetCurrent(); results && !results->IsDone()) return false;
    if (const AsyncAbortScreen* abort = AsyncAbortScreen::GetCurrent(); abort && !abort->IsExitPressed()) return false;
    const LandscapeScreen* landscape = LandscapeScreen::GetInstance();
    if (landscape && !landscape->m_bSuspended) return false;
    // A network match is decided here and skips the turn tests below. A landscape screen that gets
    // this far is a suspended one, and it must still be ready.
    if (NetworkMan::IsMatchOpen()) return !landscape || landscape->IsReady();
    if (const AsyncMatchMan* async = AsyncMatchMan::GetActive()) {
        const TurnLogic* turn = TurnLogic::GetInstance();
        // Turn states up to 3 refuse the pause. State 5 allows it on the local player's turn but
        // not on the opponent's, where only 16 does. Without turn logic, the local turn may pause
        // and the opponent's may not.
        if (turn && turn->GetState() <= kAsyncPauseAfterState) return false;
        if (!async->IsCurrentPellumLocal()) return turn && turn->GetState() == kAsyncOpponentState;
    }
    return true;
}

void GameFrontend::EndMatch() const
{
    if (g_pGameFlow) g_pGameFlow->RequestTransition(kFlowRequestToFrontEnd);
}

void GameFrontend::HideHudElement(uint32_t n) const
{
    if (HudMan* hud = HudMan::GetInstance()) hud->HideElement(n);
}

void GameFrontend::ShowHudElement(uint32_t n) const
{
    if (HudMan* hud = HudMan::GetInstance()) hud->ShowElement(n);
}

bool GameFrontend::IsWeaponPanelOpen() const
{
    const HudMan* hud = HudMan::GetInstance();
    return hud && hud->m_bWeaponPanelOpen;
}

void GameFrontend::ShowBackgroundModels() const
{
    if (g_pFrontendBackground) g_pFrontendBackground->ShowModels();
}

// ppInstance must not be null. It is cleared first, so a failure returns an empty pointer and
// leaves null there too.
QimPtr<BaseEntity> GameFrontend::MakeMesh(const GUID& clsid, const char* pModel, uint8_t scene,
                                          IXResourceInstance** ppInstance) const
{
    *ppInstance = nullptr;
    QimPtr<TaskObject> made(CreateTaskObject(clsid));
    // The check guards the static_cast below, which would be undefined for an object that is no
    // BaseMesh.
    if (!made || !ClassDerivesFrom(made->GetClass(), BaseMesh::GetClassObject())) {
        WriteDebugOutputF("GameFrontend::MakeMesh the class of \"%s\" makes no mesh\n", pModel ? pModel : "");
        return {};
    }
    QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(made.get()));
    mesh->Init();
    // The model is named before it is loaded, and the instance is asked for only after the load.
    mesh->SetMesh(pModel);
    mesh->LoadMesh(scene);
    *ppInstance = mesh->GetInstance();
    return QimPtr<BaseEntity>(mesh.get());
}
