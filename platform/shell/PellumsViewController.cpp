/*
 * Stands between the game service and the player: it signs the player in, raises alerts and
 * records in presented each view that would be shown. viewDidLoad makes this controller the one
 * that the turn-based match hooks reach through s_pPresenting, and the destructor withdraws it.
 * Calls arrive by selector name, through those hooks or as delegate callbacks, and alerts end in
 * Alert. Results from other threads are passed to the main thread through the view's queue.
 */
#include "platform/shell/PellumsViewController.h"

#include <cstdio>
#include <thread>

#include "game/framework/TextMan.h"
#include "net/async/AsyncMatchLink.h"
#include "net/async/AsyncMatchMan.h"
#include "net/service/GameCenterInterface.h"
#include "net/service/GameCenterManager.h"
#include "platform/shell/EAGLView.h"
#include "platform/shell/PellumsiPhonePSNAppDelegate.h"
#include "src/core/object/XViewGlobals.h"

namespace {

// The game service's name as the alerts' title: a blank before the texts are loaded.
std::string GameCenterTitle() { return g_pTextMan ? g_pTextMan->GetText("FEText.GameCenter").c_str() : " "; }

}  // namespace

bool PellumsViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation)
{
    return orientation == InterfaceOrientation::kLandscapeLeft || orientation == InterfaceOrientation::kLandscapeRight;
}

void PellumsViewController::willRotateToInterfaceOrientation(InterfaceOrientation orientation)
{
    std::printf("About to rotate view...\n");
    // Other orientations leave the rotation as it was.
    if (shouldAutorotateToInterfaceOrientation(orientation)) g_fScreenRotation = 0.0f;
}

void PellumsViewController::showLeaderboard()
{
    std::printf("Game service: the leaderboards view is shown\n");
    // The name is empty after viewDidLoad, until a closed leaderboard view has reported its
    // category.
    presented.push_back("leaderboard " + m_pCurrentLeaderboard);
}

void PellumsViewController::showAchievements()
{
    std::printf("Game service: the achievements view is shown\n");
    presented.push_back("achievements");
}

// Maps a selector's name to its method and returns false for a name it does not know. The error
// text matters to processGameCenterAuth alone; the second argument is ignored.
bool PellumsViewController::PerformSelector(const std::string& selector, const std::string*, const std::string& error)
{
    if (selector == "processGameCenterAuth:") processGameCenterAuth(error);
    else if (selector == "ShowGameCenterAuth:") ShowGameCenterAuth();
    else if (selector == "showLeaderboard") showLeaderboard();
    else if (selector == "showAchievements") showAchievements();
    else return false;
    return true;
}

void PellumsViewController::leaderboardViewControllerDidFinish(const std::string& shownCategory)
{
    // Remembered so that the next showLeaderboard opens on the category the player last looked at.
    m_pCurrentLeaderboard = shownCategory;
    presented.push_back("dismissed");
}

namespace {

// The controller that presents for the turn-based matches.
PellumsViewController* s_pPresenting = nullptr;

}  // namespace

PellumsViewController::~PellumsViewController()
{
    GameCenterManager* manager = GameCenterManager::theInstance();
    // Withdrawn only if it is still this controller, as another may have registered since.
    if (manager->GetDelegate() == this) manager->SetDelegate(nullptr);
    // The hooks use s_pPresenting without testing it, so they are cleared along with it; if a
    // later controller has taken over, they belong to that one and stay.
    if (s_pPresenting != this) return;
    s_pPresenting = nullptr;
    AsyncMatchLink::s_pfnShowAlert = nullptr;
    AsyncMatchLink::s_pfnShowMatchmaker = nullptr;
}

void PellumsViewController::viewDidLoad()
{
    std::printf("LOADED!\n");
    m_pCurrentLeaderboard.clear();
    // Set before the hooks, which call through it.
    s_pPresenting = this;
    AsyncMatchLink::s_pfnShowAlert = [](const char* pKey) { s_pPresenting->showGameCenterAlertWithMessage(pKey); };
    AsyncMatchLink::s_pfnShowMatchmaker = [](uint32_t minPlayers, uint32_t maxPlayers, bool invitesSomeone) {
        s_pPresenting->showTurnBasedMatches(minPlayers, maxPlayers, invitesSomeone);
    };
    // Given before the sign-in below, so that its result already has a way back. The id passed is
    // that of the calling thread, so viewDidLoad must run on the main thread. The view is looked
    // up at each call, because it may have gone by then.
    GameCenterManager::theInstance()->SetMainThreadQueue(
        [](std::function<void()> call) {
            if (g_GLView) g_GLView->PerformOnMainThread(std::move(call));
            else std::printf("Game service: no view to call back on\n");
        },
        std::this_thread::get_id());
    GameCenterInterface::Init(this);
    AsyncMatchMan::GetInstance()->Init();
    if (GameCenterInterface::IsAvailable()) GameCenterInterface::AuthenticateLocalUser();
}

void PellumsViewController::showTurnBasedMatches(uint32_t minPlayers, uint32_t maxPlayers, bool bInvitesSomeone)
{
    std::printf("\n*** Showing Game Center turn based multiplayer UI with %u min players and %u max players ***\n\n",
                minPlayers, maxPlayers);
    presented.push_back(bInvitesSomeone ? "turn-based matchmaker" : "turn-based matchmaker with existing matches");
}

void PellumsViewController::Alert(ShellAlert alert)
{
    // Stands in while no presenter is set; being static, it outlives the call.
    static LoggedAlertPresenter s_logged;
    // Nobody is told of the answer.
    (m_pAlerts ? m_pAlerts : &s_logged)->Show(alert, [](int) {});
}

// The argument is the message; the title is the game service's name.
void PellumsViewController::showAlertWithTitle(const std::string& message) { Alert({GameCenterTitle(), message, {"OK"}}); }

void PellumsViewController::showGameCenterAlertWithMessage(const char* pTextKey)
{
    // Before the texts are loaded the alert still appears, with an empty message.
    const std::string message = g_pTextMan ? g_pTextMan->GetText(pTextKey).c_str() : "";
    Alert({GameCenterTitle(), message, {"OK"}});
}

void PellumsViewController::processGameCenterAuth(const std::string& error)
{
    // An empty error means success.
    if (error.empty()) {
        std::printf("******** Successfully logged into Game Center ********\n");
        return;
    }
    // Reached through the delegate when it runs: the controller may be gone by then.
    if (g_GLView)
        g_GLView->PerformOnMainThread([error] {
            // The error was copied into the call, since the caller's string may be gone when it
            // runs.
            if (g_pAppDelegate) g_pAppDelegate->pellumsViewController.showAlertWithTitle(error);
        });
}

void PellumsViewController::achievementMetadataRetreived(bool bHasDescription, const std::string& title,
                                                         const std::string& achieved, const std::string& error)
{
    // Either a missing description or an error is enough for the failure alert, even if a title
    // was delivered.
    if (!bHasDescription || !error.empty()) {
        Alert({"Achievement Earned", "Error in Achievement Earned", {"OK"}});
        return;
    }
    std::printf("Achievement Nofification to user\n");
    Alert({title, "Congratulation you have earned Achievement " + achieved, {"OK"}});
}
