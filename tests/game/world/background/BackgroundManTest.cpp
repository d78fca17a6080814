// The background manager: the first build one tick after Init, an unchanged theme leaving
// scene and music alone, a change removing scenery and water at once and building the new
// ones a tick later, two refreshes in one tick building once, the music paths ("England" as
// m4a, the rest and sudden death as caf), and a set-up naming no theme.
#include <optional>
#include <string>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/app/GameFlow.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/TrackMan.h"
#include "game/world/background/BackgroundMan.h"
#include "game/world/background/BaseBackground.h"
#include "tests/game/audio/AudioTest.h"

namespace {

// Runs a background manager against a real game data store, with the audio player of the base
// fixture to show what is heard. Start names the theme and roots the manager, and the scene
// appears only with the Tick after it. Two creatures of different teams are present throughout.
class Backgrounds : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        m_store.emplace();
        m_store->Init();
        m_activities = QimPtr<ActivityMan>(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
        m_activities->Init();
        AddTestPellum(*m_pellums, 0);
        AddTestPellum(*m_pellums, 1);
        // This flag is global and outlives a fixture, so it is cleared before and after each test;
        // one left set would spoil the checks on it.
        g_bBackgroundRebuildPending = false;
        for (const char* music : {"sport.caf", "england.m4a", "hell.caf", "suddendeath.caf"}) AddMusic(music);
    }
    void TearDown() override
    {
        // The fixture lets go of the manager before the root is cleared, and the store with the
        // set-up is destroyed only after both.
        m_man = nullptr;
        m_activities = nullptr;
        if (g_pTaskMan) g_pTaskMan->ClearRoot();
        m_store.reset();
        m_pellums.reset();
        AudioTest::TearDown();
        g_bBackgroundRebuildPending = false;
    }
    void Theme(const char* pName) { m_store->GetGameData()->SetThemeName(XString(pName)); }
    BackgroundMan& Start(const char* pTheme)
    {
        // The name has to be in the set-up before the manager starts, since the first build takes
        // its theme from there.
        Theme(pTheme);
        m_man = QimPtr<BackgroundMan>(static_cast<BackgroundMan*>(CreateTaskObject(CLSID_BackgroundMan)));
        Man().SetRoot(m_man);  // which starts it
        return *m_man;
    }
    std::string Children() const
    {
        // Class names in sibling order with a space between them, and an empty string when there
        // are no children. Comparing it checks the number and order of the children at once.
        std::string names;
        for (TaskObject* t = m_man->GetFirstChild(); t; t = t->GetNextSibling())
            names += std::string(names.empty() ? "" : " ") + t->GetClass()->GetName();
        return names;
    }
    // Music is looked for on channel 0; an inactive channel gives an empty string, even if a path
    // is still stored there.
    std::string Playing() { return Player().GetChannel(0).bActive ? Player().GetChannel(0).szPath : ""; }

    std::optional<GameDataMan> m_store;
    QimPtr<ActivityMan> m_activities;
    QimPtr<BackgroundMan> m_man;
    std::optional<PellumMan> m_pellums{std::in_place};
    GameFlow m_flow;
};

TEST_F(Backgrounds, TheFirstTickBuildsSceneryWaterAndMusic)
{
    BackgroundMan& man = Start("Sport");
    EXPECT_EQ(g_pBackgroundMan, &man);
    EXPECT_EQ(man.GetTaskFlags(), 2u);
    // Starting only notes that a build is due, in the manager and in the global flag, and no child
    // exists until the tick.
    EXPECT_TRUE(man.IsRebuildPending());
    EXPECT_TRUE(g_bBackgroundRebuildPending);
    EXPECT_EQ(Children(), "");
    Tick();
    EXPECT_FALSE(man.IsRebuildPending());
    EXPECT_EQ(Children(), "BaseBackground WaterMan");
    ASSERT_TRUE(man.GetBackground());
    EXPECT_EQ(man.GetBackground(), man.GetFirstChild());
    EXPECT_EQ(std::string(man.GetBackground()->GetScenery()->GetName()), "Sport");
    EXPECT_EQ(WaterMan::GetInstance()->GetThemeName(), "Sport");
    EXPECT_EQ(man.GetBuiltTheme(), "Sport");
    ASSERT_TRUE(man.GetMusicTrack());
    EXPECT_STREQ(man.GetMusicTrack()->GetPath(), "/res/Audio/Music/sport.caf");
    EXPECT_EQ(Playing(), "/res/Audio/Music/sport.caf") << "the request reached the player";
    EXPECT_EQ(m_flow.m_nCurrentTheme, 2) << "Sport";
    EXPECT_EQ(m_flow.m_nPreviousTheme, -1);
    EXPECT_EQ(man.Update(0), 20u);
}

TEST_F(Backgrounds, AnUnchangedThemeLeavesSceneAndMusicAlone)
{
    BackgroundMan& man = Start("Sport");
    Tick();
    TaskObject* background = man.GetFirstChild();
    TaskObject* water = background->GetNextSibling();
    // With the music stopped, silence after the tick proves that the track was not requested
    // again; had it gone on playing, a restart could not be told apart.
    Audio().StopMusicTrack(man.GetMusicTrack());
    // Cleared by hand so that the check after the refresh tells only what RefreshTheme itself did.
    g_bBackgroundRebuildPending = false;
    man.RefreshTheme();
    EXPECT_FALSE(man.IsRebuildPending());
    EXPECT_FALSE(g_bBackgroundRebuildPending);
    Tick();
    EXPECT_EQ(man.GetFirstChild(), background);
    EXPECT_EQ(background->GetNextSibling(), water);
    EXPECT_EQ(Playing(), "") << "the music was not started again";
}

TEST_F(Backgrounds, AChangeRemovesAtOnceAndBuildsOneTickLater)
{
    BackgroundMan& man = Start("Sport");
    Tick();
    Theme("England");
    man.RefreshTheme();
    EXPECT_EQ(Children(), "") << "scenery and water gone at once";
    EXPECT_EQ(man.GetBackground(), nullptr);
    // Removing the child must also destroy the water manager, so nothing may hold a reference to
    // it between the refresh and the build.
    EXPECT_EQ(WaterMan::GetInstance(), nullptr);
    EXPECT_TRUE(g_bBackgroundRebuildPending);
    EXPECT_EQ(Playing(), "/res/Audio/Music/sport.caf") << "the old music until the build";
    Tick();
    EXPECT_EQ(Children(), "BaseBackground WaterMan");
    EXPECT_EQ(std::string(man.GetBackground()->GetScenery()->GetName()), "England");
    EXPECT_STREQ(man.GetMusicTrack()->GetPath(), "/res/Audio/Music/england.m4a");
    EXPECT_EQ(Playing(), "/res/Audio/Music/england.m4a");
    // The old bundle stayed loaded until the new one was in place.
    EXPECT_EQ(m_flow.m_nCurrentTheme, 5) << "England";
    // The current theme has moved from 2 to 5, and no previous theme is still noted once the build
    // is over.
    EXPECT_EQ(m_flow.m_nPreviousTheme, -1);
}

TEST_F(Backgrounds, TwoRefreshesInOneTickBuildOnce)
{
    BackgroundMan& man = Start("Sport");
    Tick();
    Theme("England");
    man.RefreshTheme();
    // This second change comes while the first build is still pending. The tick reads the name as
    // it then stands, so Hell is built and England is passed over.
    Theme("Hell");
    man.RefreshTheme();
    Tick();
    EXPECT_EQ(Children(), "BaseBackground WaterMan");
    EXPECT_EQ(man.GetBuiltTheme(), "Hell");
    EXPECT_EQ(WaterMan::GetInstance()->GetThemeName(), "Hell");
    EXPECT_STREQ(man.GetMusicTrack()->GetPath(), "/res/Audio/Music/hell.caf");
    // Further ticks would reveal a second build left pending, as another pair of children.
    Tick(3);
    EXPECT_EQ(Children(), "BaseBackground WaterMan");
}

TEST_F(Backgrounds, SuddenDeathPlaysItsOwnTrack)
{
    BackgroundMan& man = Start("England");
    Tick();
    man.PlaySuddenDeathMusic();
    EXPECT_STREQ(man.GetMusicTrack()->GetPath(), "/res/Audio/Music/suddendeath.caf");
    // No tick comes between the call and this check, so unlike a theme's music the track must
    // reach the player at once.
    EXPECT_EQ(Playing(), "/res/Audio/Music/suddendeath.caf");
}

TEST_F(Backgrounds, ASetupNamingNoThemeBuildsTheFirstTheme)
{
    // The store refuses such a name; one that comes through anyway makes no path of its own.
    BackgroundMan& man = Start("../Atlantis");
    Tick();
    // Theme 0 of the store stands in for the unknown name in the scenery, the current theme and
    // the music path alike.
    const std::string first = m_store->GetTheme(0)->Name;
    ASSERT_TRUE(man.GetBackground());
    EXPECT_EQ(std::string(man.GetBackground()->GetScenery()->GetName()), first);
    EXPECT_EQ(m_flow.m_nCurrentTheme, GameFlow::FindTheme(first.c_str()));
    std::string lower = first;
    // The music files have lower-case names. The cast is needed because tolower is undefined for a
    // negative char.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(man.GetMusicTrack()->GetPath()), "/res/Audio/Music/" + lower + ".caf");
    // The built name is the set-up's: an unchanged set-up is no reason to build again.
    man.RefreshTheme();
    // The manager must therefore remember "../Atlantis" and not the theme used in its place;
    // otherwise the names would differ at every refresh and the scene would be rebuilt each time.
    EXPECT_FALSE(man.IsRebuildPending());
}

}  // namespace
