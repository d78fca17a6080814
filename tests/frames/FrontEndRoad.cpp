/*
 * Drives a headless game along a player's route, with its saves kept in a folder emptied for the
 * road. The base class switches the folder before the game member is built and restores it after
 * that member is destroyed. Each wait alternates a look at the game under WithGame with one
 * RunFrame, and gives up after kFrameLimit frames. StartOnTitle needs a booted game, and TapTitle
 * needs the title that StartOnTitle leaves on show.
 */
#include "tests/frames/FrontEndRoad.h"

#include <filesystem>

#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/services/UserDefaults.h"
#include "game/screens/menus/AttractScreen.h"
#include "src/app/input/XTouchQueue.h"
#include "src/core/storage/XFileFolders.h"
#include "tests/frames/FrameGallery.h"
#include "tests/frames/WindowTree.h"

namespace {

// The title takes a tap anywhere: the middle of the screen, in portrait points.
constexpr float kTitleTapX = 160.0f, kTitleTapY = 240.0f;

}  // namespace

RoadSaveFolder::RoadSaveFolder(const std::string& road) : m_old(GetWritableFolder())
{
    namespace fs = std::filesystem;
    const std::string folder = m_old + "/front-end-roads/" + road;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    SetWritableFolder(folder);
    SaveLocationTable::Reset();
    UserDefaults::ResetStandard();
}

RoadSaveFolder::~RoadSaveFolder()
{
    SetWritableFolder(m_old);
    SaveLocationTable::Reset();
    UserDefaults::ResetStandard();
}

FrontEndRoad::FrontEndRoad(const char* pRoad) : RoadSaveFolder(pRoad), m_road(pRoad)
{
    std::error_code ignored;
    std::filesystem::create_directories(QIM_FRAMES_DIR, ignored);
}

bool FrontEndRoad::StartOnTitle(const char* pTeamName, std::string* pWhy)
{
    if (!AtFrontEnd("Construction")(run, pWhy)) return false;
    bool added = false;
    run.WithGame([&] {
        SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
        if (!profile) return;
        const uint32_t n = g_pGameDataMan->CreateNewTeam();
        // An index outside the team list counts as no team made; leaving here keeps added false,
        // which the check after the lock turns into a failure.
        if (n >= profile->m_Team.GetCount()) return;
        profile->m_Team[n]->SetTeamName(XString(pTeamName));
        profile->SetCurrentTeamIndex(n);
        added = true;
    });
    if (!added) {
        *pWhy = "the profile took no team";
        return false;
    }
    // The title takes no tap while it contacts the server.
    bool contacting = true;
    for (uint32_t i = 0; i < kFrameLimit && contacting; ++i) {
        run.RunFrame();
        run.WithGame([&] {
            // Any other screen, or none, also ends this wait, because the cast gives null;
            // RunToScreen below then decides whether the title really comes.
            auto* title = dynamic_cast<AttractScreen*>(ShownScreen());
            contacting = title && title->m_bContacting;
        });
    }
    if (contacting || !RunToScreen("AttractScreen")) {
        *pWhy = "the title did not come";
        return false;
    }
    return true;
}

bool FrontEndRoad::TapTitle(std::string* pWhy)
{
    QueueTouchBegan(1, kTitleTapX, kTitleTapY);
    // A frame runs with the finger down before the lift is queued; the lift itself is handled in
    // the frames RunToScreen runs.
    run.RunFrame();
    QueueTouchEnded(1);
    if (RunToScreen("StartScreen")) return true;
    *pWhy = "the title's tap did not open the main menu";
    return false;
}

bool FrontEndRoad::RunToScreen(const char* pName)
{
    for (uint32_t i = 0; i < kFrameLimit; ++i) {
        std::string now;
        run.WithGame([&] { now = ShownScreenName(); });
        // Checked before a frame is run, so a screen already on show returns at once without
        // moving the game on.
        if (now == pName) return true;
        run.RunFrame();
    }
    return false;
}

void FrontEndRoad::Look(const char* pScreen, int frames)
{
    // A failed ASSERT leaves only Look, not the test that called it; the trace puts the screen's
    // name in the failure message.
    SCOPED_TRACE(pScreen);
    for (int i = 0; i < frames; ++i) run.RunFrame();
    std::string why;
    const Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, std::string(QIM_FRAMES_DIR "/") + m_road + "-" + pScreen + ".png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.5);
    std::string tree;
    run.WithGame([&] { tree = DumpShownScreen(); });
    ExpectWindowTree(tree, m_road + "/" + pScreen);
}

void FrontEndRoad::Tap(const char* pId, int after)
{
    std::string why;
    ASSERT_TRUE(TapShownWindow(run, pId, &why)) << why;
    for (int i = 0; i < after; ++i) run.RunFrame();
}
