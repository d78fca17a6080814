// The water manager's part in a theme: the surface it makes (water with bubbles, eight floor
// sources and the light streaks, or lava), the first theme for a name that is none, and the
// splashes.
#include <cstring>
#include <vector>

#include "game/world/liquids/PCWater.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "tests/game/world/liquids/LiquidsTest.h"
#include "tests/game/world/mesh/MeshBundle.h"
#include "tests/support/DebugCapture.h"

namespace {

using WaterTheme = LiquidsTest;

// The leading space lets this follow the surface's class names in one expected list. One BaseMesh
// stands for each of the ten splash slots, which are children of the water manager whether or not
// a model is loaded.
constexpr const char* kSplashes = " BaseMesh BaseMesh BaseMesh BaseMesh BaseMesh BaseMesh BaseMesh BaseMesh BaseMesh BaseMesh";

// With the splash models of the mesh fixture ("Splash_Sport" and "Splash_Medieval", whose "Go"
// lasts 0.5 s) in a graphical resource manager.
class WaterSplashes : public LiquidsTest {
protected:
    void QueueTestClasses() override
    {
        QueueMeshBundleClasses();
        LiquidsTest::QueueTestClasses();
    }
    void SetUp() override
    {
        LiquidsTest::SetUp();
        m_grm = NewMeshResourceManager(WaterMan::kSplashCount);
        ASSERT_TRUE(m_grm);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the references to the water and the graphical resource manager
        // go first, then the mesh bundle state, then the base fixture.
        m_water = nullptr;
        m_grm = nullptr;
        ReleaseMeshBundleState();
        LiquidsTest::TearDown();
    }
    static XMath::XVector3f Position(BaseMesh* pSplash)
    {
        return *pSplash->GetInstance()->GetPosition();
    }
    // Past the end of every clip started so far.
    void EndClips()
    {
        // 1000 ms is twice the 0.5 s of "Go", so one update carries each playing splash past its
        // end. Only the meshes are updated here, not the water manager, so the ended splashes are
        // still waiting for its next Update.
        Man().m_uGameTime += 1000;
        for (uint32_t i = 0; i < WaterMan::kSplashCount; ++i) m_water->GetSplash(i)->Update(Man().m_uGameTime);
    }
    QimPtr<XGraphicalResourceManager> m_grm;
};

TEST_F(WaterTheme, AWaterThemeGetsWaterBubblesFromEightFloorSourcesAndTheLightStreaks)
{
    // A copy taken before Start, so the test can replay the same draws. It matches only while
    // nothing else draws from the local generator before the bubble sources do.
    XRandom expected = GetLocalRandom();
    const LogicRandomState logic = GetLogicRandomState();
    Start("Medieval");
    EXPECT_EQ(Children(), std::string("PCWater BubbleMan LaserLightFantastic") + kSplashes);
    const LogicRandomState after = GetLogicRandomState();
    EXPECT_EQ(std::memcmp(&logic, &after, sizeof logic), 0) << "the streaks leave the match's generator alone";
    BubbleMan* bubbles = BubbleMan::GetInstance();
    ASSERT_TRUE(bubbles);
    ASSERT_EQ(bubbles->GetSourceCount(), 8u);
    const int32_t intervals[4] = {2000, 5000, 1000, 5000};
    for (uint32_t i = 0; i < 8; ++i) {
        // Each source takes two draws in this order, an integer for the interval and a float for
        // x; an extra or swapped draw would shift the sources after it. The low two bits pick the
        // interval: u = 6 gives 6 & 3 = 2, so 1000 to 1001, and f = 0.5 puts the source at x =
        // 420.
        const uint32_t u = expected.Next();
        const float f = expected.NextFloat();
        const BubbleMan::Source& s = bubbles->GetSource(i);
        EXPECT_EQ(s.nMinInterval, intervals[u & 3]) << i;
        EXPECT_EQ(s.nMaxInterval, intervals[u & 3] + 1) << i;
        EXPECT_EQ(s.x, f * 840.0f) << i;
        EXPECT_EQ(s.y, 0.0f);
        EXPECT_EQ(s.nCountdown, 0);
    }
    EXPECT_STREQ(m_water->GetSplash(9)->GetName(), "Splash_Medieval");
    EXPECT_EQ(BaseLava::GetInstance(), nullptr);
}

TEST_F(WaterTheme, ALavaThemeGetsLavaAlone)
{
    for (const char* theme : {"Hell", "Space"}) {
        SCOPED_TRACE(theme);
        Start(theme);
        EXPECT_EQ(Children(), std::string("PCLava") + kSplashes);
        EXPECT_EQ(BubbleMan::GetInstance(), nullptr);
        // The root is emptied so that the next theme starts without this one's children, and the
        // fixture's reference to the old water is dropped with it.
        Man().ClearRoot();
        m_water = nullptr;
    }
}

TEST_F(WaterTheme, ANameThatIsNoThemeGetsTheFirstThemeWithALogLine)
{
    // Must exist before Start, which writes the log line.
    DebugCapture log;
    Start("Atlantis");
    EXPECT_EQ(m_water->GetThemeName(), "Manhattan");
    EXPECT_EQ(Children(), std::string("PCWater BubbleMan LaserLightFantastic") + kSplashes);
    EXPECT_NE(log.Text().find("WaterMan found no theme \"Atlantis\"; it uses \"Manhattan\""), std::string::npos) << log.Text();
    // The textures follow the theme that was used, not the name that was asked for.
    EXPECT_EQ(LiquidTexturePrefix(), "Manhattan_");
}

TEST_F(WaterSplashes, SplashesStandAboveTheLevelByTheme)
{
    // The fixture holds splash models for Medieval and Sport only, so the other two themes must
    // load nothing and leave the active flag clear. Sport's 48 is 3 above the level of 45 at which
    // its water starts.
    struct {
        const char* theme;
        bool shown;
        float height;
    } const rows[] = {{"Arctic", false, 0}, {"Space", false, 0}, {"Medieval", true, 50.5f}, {"Sport", true, 48.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.theme);
        WaterMan& water = Start(row.theme);
        // The y of 999 must not show up in the result: x and z are taken from the caller, the
        // height from the theme.
        water.Splash({12.0f, 999.0f, -3.0f});
        BaseMesh* splash = water.GetSplash(0);
        EXPECT_EQ(splash->IsLoaded(), row.shown);
        EXPECT_EQ(water.m_State.m_bSplashActive, row.shown ? 1 : 0);
        if (row.shown) {
            EXPECT_EQ(ModelMark(splash->GetName()), row.theme[0] == 'M' ? 11.0f : 10.0f);
            const XMath::XVector3f at = Position(splash);
            EXPECT_EQ(at.x, 12.0f);
            EXPECT_EQ(at.y, row.height);
            EXPECT_EQ(at.z, -3.0f);
            EXPECT_EQ(splash->m_State.m_fScale, 0.25f);
            EXPECT_EQ(splash->GetCurrentAnim(), splash->FindAnim("Go"));
            EXPECT_EQ(splash->m_State.m_uMode, 0u) << "once, no return to idle";
        }
        Man().ClearRoot();
        m_water = nullptr;
    }
}

TEST_F(WaterSplashes, TheEleventhSplashIsDroppedAndAnEndedOneIsReleasedOnTheNextTick)
{
    WaterMan& water = Start("Sport");
    // x carries the number of the call, so a slot taken over by the eleventh splash would read 10
    // instead of its own index.
    for (int i = 0; i < 11; ++i) water.Splash({float(i), 0, 0});
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(Position(water.GetSplash(i)).x, float(i)) << "the eleventh went nowhere";
    EndClips();
    // The clips have ended already; this tick releases the models, which frees the slots for the
    // two splashes below, filled again from slot 0.
    water.Update(0);
    for (uint32_t i = 0; i < 10; ++i) EXPECT_FALSE(water.GetSplash(i)->IsLoaded()) << i;
    EXPECT_EQ(water.m_State.m_bSplashActive, 0) << "nothing plays";
    water.Splash({40, 0, 0});
    water.Splash({41, 0, 0});
    EXPECT_EQ(Position(water.GetSplash(0)).x, 40.0f);
    EXPECT_EQ(Position(water.GetSplash(1)).x, 41.0f);
    water.Update(0);
    EXPECT_EQ(water.m_State.m_bSplashActive, 1) << "both still play";
}

TEST_F(WaterTheme, AThemeWithoutASplashModelSplashesNothing)
{
    WaterMan& water = Start("Sport");  // no resource manager holds "Splash_Sport"
    water.Splash({1, 0, 0});
    EXPECT_FALSE(water.GetSplash(0)->IsLoaded());
    EXPECT_EQ(water.m_State.m_bSplashActive, 0);
}

TEST_F(WaterTheme, ARisingLevelRebuildsTheBodyStripEveryTick)
{
    WaterMan& water = Start("Sport");
    // Fetched once before the level rises and read after each change, so the strip has to be
    // rewritten in this same coordinate set.
    const auto* body = static_cast<XCoord3fSet*>(BaseWater::GetInstance()->GetBodyStrip()->GetCoordSet());
    EXPECT_EQ(body->GetElements()[10].y, 45.0f);
    water.RaiseWater();
    water.Update(0);
    EXPECT_EQ(body->GetElements()[10].y, 46.0f);
    // Element 4 lies at half the level: 46 / 2 = 23.
    EXPECT_EQ(body->GetElements()[4].y, 23.0f);
    // The level rises by 1 a tick: 46 after the first, and nine more ticks make 55.
    for (int i = 0; i < 9; ++i) water.Update(0);
    EXPECT_EQ(body->GetElements()[11].y, 55.0f);
}

TEST_F(WaterTheme, ARestoredLevelReachesTheBodyStripThoughTheSurfaceIsInNoSnapshot)
{
    WaterMan& water = Start("Sport");
    EXPECT_EQ(BaseWater::GetInstance()->m_uGroups, 0u);
    EXPECT_EQ(BubbleMan::GetInstance()->m_uGroups, 0u);
    std::vector<uint8_t> block(water.GetStateSize());
    // Level and target are set together, so the saved water is at rest at 50.
    water.m_State.m_vLevel.y = water.m_State.m_vTargetLevel.y = 50.0f;
    water.SaveState(block.data());
    // Back to 45 before loading. Assigning the members does not rebuild the strip, so the 50
    // expected below can only come from the restore.
    water.m_State.m_vLevel.y = water.m_State.m_vTargetLevel.y = 45.0f;
    water.LoadState(block.data());
    water.PostRestore();
    const auto* body = static_cast<XCoord3fSet*>(BaseWater::GetInstance()->GetBodyStrip()->GetCoordSet());
    EXPECT_EQ(body->GetElements()[10].y, 50.0f);
    EXPECT_EQ(body->GetElements()[2].y, 25.0f);
}

}  // namespace
