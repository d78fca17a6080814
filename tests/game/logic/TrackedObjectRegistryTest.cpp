// Ids of tracked objects: reset, wrap at 400, the table's bounds, freed owners and the points
// their records report.
#include <gtest/gtest.h>

#include "game/framework/TrackedObjectRegistry.h"
#include "game/match/physics/CollidableEntity.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/DebugCapture.h"

namespace {

class TrackedObjectRegistryTest : public GameTest {
protected:
    void TearDown() override
    {
        TrackedObjectRegistry::Reset();
        GameTest::TearDown();
    }
    BaseEntity* Entity(size_t i) { return reinterpret_cast<BaseEntity*>(&m_dummies[i]); }
    // Stand-ins for owners: the registry only stores and compares the pointers.
    int m_dummies[402] = {};
};

TEST_F(TrackedObjectRegistryTest, ResetStartsAtZeroWithAClearedTableAndTheCountWrapsAt400)
{
    TrackedObjectRegistry::Reset();
    for (size_t i = 0; i < 5; ++i) TrackedObjectRegistry::Register(Entity(i));
    TrackedObjectRegistry::Reset();
    EXPECT_EQ(TrackedObjectRegistry::Register(Entity(10)), 0);
    EXPECT_EQ(TrackedObjectRegistry::Lookup(0), Entity(10));
    {
        DebugCapture capture;
        EXPECT_EQ(TrackedObjectRegistry::Lookup(1), nullptr) << "cleared by the first registration";
        EXPECT_EQ(capture.Text(), "\n*********ID = 1***********");
    }
    for (size_t i = 1; i < 400; ++i) EXPECT_EQ(TrackedObjectRegistry::Register(Entity(i)), static_cast<int32_t>(i));
    // The 401st takes id 0 again and clears nothing else.
    EXPECT_EQ(TrackedObjectRegistry::Register(Entity(400)), 0);
    EXPECT_EQ(TrackedObjectRegistry::Lookup(0), Entity(400));
    EXPECT_EQ(TrackedObjectRegistry::Lookup(1), Entity(1));
    EXPECT_EQ(TrackedObjectRegistry::Lookup(399), Entity(399));
    EXPECT_EQ(TrackedObjectRegistry::Register(Entity(401)), 1);
}

TEST_F(TrackedObjectRegistryTest, IdsOutsideTheTableAreNone)
{
    TrackedObjectRegistry::Reset();
    TrackedObjectRegistry::Register(Entity(0));
    DebugCapture capture;
    for (int32_t id : {400, 401, 100000, -1}) EXPECT_EQ(TrackedObjectRegistry::Lookup(id), nullptr) << id;
}

TEST_F(TrackedObjectRegistryTest, AFreedOwnerIsNeverReturned)
{
    TrackedObjectRegistry::Reset();
    int32_t id;
    {
        QimPtr<CollidableEntity> body = static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity));
        id = body->GetTrackedId();
        EXPECT_EQ(TrackedObjectRegistry::Lookup(id), body.get());
    }
    // The address sanitizer reports any use of the freed body.
    DebugCapture capture;
    EXPECT_EQ(TrackedObjectRegistry::Lookup(id), nullptr);
    // An entry that was handed on to a newer owner is that owner's.
    QimPtr<CollidableEntity> newer = static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity));
    EXPECT_EQ(TrackedObjectRegistry::Lookup(newer->GetTrackedId()), newer.get());
}

// A body's id reports its position; a second record of an entity its own point; an explosion
// record none; and a freed owner takes its points with it.
TEST_F(TrackedObjectRegistryTest, RecordsReportTheirPointsUntilTheirOwnerIsFreed)
{
    TrackedObjectRegistry::Reset();
    const float corner[3] = {7.0f, 8.0f, 0.0f};
    int32_t bodyId, cornerId;
    {
        QimPtr<CollidableEntity> body = static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity));
        body->SetPositionXY(false, 3.0f, 4.0f);
        bodyId = body->GetTrackedId();
        cornerId = TrackedObjectRegistry::Register(body.get(), corner);
        const int32_t explosion = TrackedObjectRegistry::Register(nullptr, corner);
        const float* at = TrackedObjectRegistry::LookupPoint(bodyId);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at[0], 3.0f);
        EXPECT_EQ(at[1], 4.0f);
        EXPECT_EQ(TrackedObjectRegistry::LookupPoint(cornerId), corner);
        EXPECT_EQ(TrackedObjectRegistry::Lookup(cornerId), body.get());
        EXPECT_EQ(TrackedObjectRegistry::LookupPoint(explosion), nullptr) << "no owner to keep it";
        for (int32_t id : {400, -1}) EXPECT_EQ(TrackedObjectRegistry::LookupPoint(id), nullptr) << id;
    }
    EXPECT_EQ(TrackedObjectRegistry::LookupPoint(bodyId), nullptr);
    EXPECT_EQ(TrackedObjectRegistry::LookupPoint(cornerId), nullptr);
}

}  // namespace
