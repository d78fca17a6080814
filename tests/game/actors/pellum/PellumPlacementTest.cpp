// Where the creature manager puts two teams of three on a landscape 1280 x 256 pixels at 0.5
// units a pixel (640 x 128 units) whose ground has its top at y 60: survival's first four
// between x 100 and 500, the forts' sides by alliance in their columns (swapped when the
// generator mirrored the forts), and the set-up's fixed start points in landscape pixels.
#include <gtest/gtest.h>

#include <optional>

#include "game/data/GameData.h"
#include "game/data/SchemeData.h"
#include "game/data/TeamData.h"
#include "game/world/generator/RandomLandscape.h"
#include "src/app/AppRandom.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/physics/PhysicsTest.h"

namespace {

class PellumPlacementTest : public PhysicsTest {
protected:
    // The team skins the manager builds are shaders of the scene's classes.
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        PhysicsTest::QueueTestClasses();
    }
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_landMan.reset();
        Make(1280, 256);
        Paint(0, 136, 1280, 120, 255);
        m_land.FlushCellChanges();
        m_landMan = std::make_unique<LandscapeMan>(&m_land);
        m_store->CreateDefaultData();
        GameData& data = Data();
        data.m_Team.Remove(0, data.m_Team.GetCount());
        for (uint32_t group : {1u, 2u}) {
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetNumPellums(3);
            team->SetAlliedGroup(group);
            data.m_Team.Append(team.get());
        }
        m_scheme = CreateDataObject<SchemeData>();
        data.SetScheme(m_scheme);
        data.SetNumPellums(6);
        data.SetLogicType(kLogicTypeTurn);
        m_store->GetDebug().uNumDebugPositions = 0;
    }
    void TearDown() override
    {
        Clear();
        m_scheme = nullptr;
        // The scene's state manager keeps what the skins' shaders gave it.
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        PhysicsTest::TearDown();
    }
    GameData& Data() { return *m_store->GetGameData(); }
    void Clear()
    {
        if (!m_pellums) return;
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
    }
    // A new manager from the seed, through its Init and first Update.
    PellumMan& Place(uint32_t seed)
    {
        Clear();
        m_pellums.emplace();
        SeedLogicRandom(seed);
        m_pellums->Init();
        m_pellums->Update(20);
        return *m_pellums;
    }
    float X(uint32_t i) const { return m_pellums->GetPellum(i)->GetPosition()[0]; }
    float Y(uint32_t i) const { return m_pellums->GetPellum(i)->GetPosition()[1]; }

    QimPtr<SchemeData> m_scheme;
    std::optional<PellumMan> m_pellums;
};

// Over a few seeds (a free choice would put all four inside in about one match of five).
TEST_F(PellumPlacementTest, SurvivalsFirstFourStartBetween100And500)
{
    Data().SetLogicType(kLogicTypeSurvival);
    bool laterOutside = false;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Place(seed);
        for (uint32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(Y(i), 60.0f) << seed << " " << i;
            EXPECT_TRUE(m_pellums->GetPellum(i)->IsActive());
            if (i < 4) {
                EXPECT_GE(X(i), 100.0f) << seed << " " << i;
                EXPECT_LE(X(i), 500.0f) << seed << " " << i;
            } else {
                laterOutside = laterOutside || X(i) < 100.0f || X(i) > 500.0f;
            }
        }
    }
    EXPECT_TRUE(laterOutside) << "creatures 4 and on go anywhere";
}

// Team 0's alliance takes columns 64 to 512 (x 32 to 256), the other one 752 to 1201 (x 376 to
// 600.5); mirrored forts swap the sides. Placed by the first Update, not by Init.
TEST_F(PellumPlacementTest, FortsPutEachAllianceOnItsSide)
{
    m_scheme->SetGameType(1);
    QimPtr<RandomLandscape> generator = static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape)));
    ASSERT_EQ(g_pRandomLandscape, generator.get());
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        if (swapped)
            generator->m_uFlags |= RL_FLAG_FORTS_SWAPPED;
        else
            generator->m_uFlags &= ~RL_FLAG_FORTS_SWAPPED;
        Clear();
        m_pellums.emplace();
        m_pellums->Init();
        EXPECT_EQ(X(0), 0.0f) << "not placed by Init";
        m_pellums->Update(20);
        for (uint32_t i = 0; i < 6; ++i) {
            const bool left = (i < 3) != swapped;
            EXPECT_GE(X(i), left ? 32.0f : 376.0f) << i;
            EXPECT_LE(X(i), left ? 256.0f : 600.5f) << i;
            EXPECT_EQ(Y(i), 60.0f) << i;
        }
    }
}

// Point k in pixels (px, py) puts creature k at x = int(px) x 0.5, y = (256 - int(py)) x 0.5;
// a count past the creatures (and past the table's 16) is cut to the creatures.
TEST_F(PellumPlacementTest, FixedStartPointsAreLandscapePixels)
{
    DebugParameters& debug = m_store->GetDebug();
    for (uint32_t k = 0; k < 16; ++k) debug.avDebugPositions[k] = {float(40 * k) + 0.75f, 10.5f, 0};
    debug.avDebugPositions[1] = {100.7f, 50.2f, 0};
    debug.uNumDebugPositions = 40;
    Place(3);
    EXPECT_EQ(X(0), 0.0f);  // int(0.75) x 0.5
    EXPECT_EQ(Y(0), 123.0f);
    EXPECT_EQ(X(1), 50.0f);
    EXPECT_EQ(Y(1), 103.0f);
    for (uint32_t i = 2; i < 6; ++i) {
        EXPECT_EQ(X(i), float(20 * i)) << i;
        EXPECT_EQ(Y(i), 123.0f) << i;
    }
}

}  // namespace
