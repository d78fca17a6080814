/*
 * Exercises the activity table through its calls (add, remove, set owner, list the active
 * entities), then uses the same fixture to check the saved state blocks of the task classes. The
 * fixture creates one manager, which publishes itself in g_pActivityMan, and drops it again after
 * each test. The table tests read the records directly, because their order and the contents of a
 * freed record are part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/framework/ActivityMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "tests/game/GameTestTasks.h"

namespace {

class ActivityManTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_man = static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan));
        ASSERT_NE(m_man, nullptr);
        m_held = m_man;
        EXPECT_EQ(g_pActivityMan, m_man);
        m_man->Init();
    }
    void TearDown() override
    {
        // This has to be the last reference: the global goes null only when the manager is really
        // gone. m_man still holds the old address afterwards.
        m_held = nullptr;
        EXPECT_EQ(g_pActivityMan, nullptr);
        GameTest::TearDown();
    }
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < m_man->GetActivityCount(); ++i) ids.push_back(m_man->GetState().m_Activities[i].uId);
        return ids;
    }

    ActivityMan* m_man = nullptr;
    QimPtr<ActivityMan> m_held;
};

TEST_F(ActivityManTest, RemovingMovesTheLastRecordIntoTheGap)
{
    const int32_t a = m_man->AddActivity("a", 1, nullptr);
    const int32_t b = m_man->AddActivity("b", 1, nullptr);
    const int32_t c = m_man->AddActivity("c", 1, nullptr);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    m_man->RemoveActivity(a);
    // With a, b, c in records 0, 1, 2, removing a copies c into record 0 and clears record 2, so
    // the order becomes c, b. An index is therefore no lasting handle to an activity; its id is.
    EXPECT_EQ(Ids(), (std::vector<int32_t>{c, b}));
    const ActivityMan::Activity& freed = m_man->GetState().m_Activities[2];
    EXPECT_EQ(freed.uId, 0);
    EXPECT_EQ(freed.iOwnerId, -1);
    m_man->RemoveActivity(a);  // twice: found once
    m_man->RemoveActivity(-1);
    EXPECT_EQ(m_man->GetActivityCount(), 2);
    // Ids keep counting across Init (a new match).
    m_man->Init();
    EXPECT_EQ(m_man->AddActivity("d", 0, nullptr), c + 1);
}

TEST_F(ActivityManTest, ThirtyTwoAtMost)
{
    for (int i = 0; i < 32; ++i) ASSERT_GT(m_man->AddActivity("n", 0, nullptr), 0);
    // Ids given out are above 0, so -1 for a full table cannot be mistaken for one.
    EXPECT_EQ(m_man->AddActivity("n", 0, nullptr), -1);
    EXPECT_EQ(m_man->GetActivityCount(), 32);
}

TEST_F(ActivityManTest, ActiveEntitiesByLevelAndOwner)
{
    QimPtr<BaseEntity> e0 = static_cast<BaseEntity*>(CreateTaskObject(CLSID_BaseEntity));
    QimPtr<BaseEntity> e1 = static_cast<BaseEntity*>(CreateTaskObject(CLSID_BaseEntity));
    TrackedObjectRegistry::Reset();
    const int32_t id0 = TrackedObjectRegistry::Register(e0.get());
    const int32_t id1 = TrackedObjectRegistry::Register(e1.get());
    // 0 is a real owner id, which is why AddActivity takes a pointer: null means no owner.
    EXPECT_EQ(id0, 0);
    m_man->AddActivity("none", 9, nullptr);
    m_man->AddActivity("low", 1, &id0);
    const int32_t high = m_man->AddActivity("high", 5, &id1);
    int32_t n = -1;
    BaseEntity** all = m_man->GetActiveEntities(0, &n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(all[0], e0.get());
    EXPECT_EQ(all[1], e1.get());
    m_man->GetActiveEntities(2, &n);
    EXPECT_EQ(n, 1);
    // The activity "none" has level 9 and would pass this limit, but without an owner it has no
    // entity to list.
    m_man->GetActiveEntities(6, &n);
    EXPECT_EQ(n, 0);
    m_man->SetActivityOwner(high, 399);  // an id nobody holds: left out
    m_man->GetActiveEntities(0, &n);
    EXPECT_EQ(n, 1);
    TrackedObjectRegistry::Reset();
}

// Every task class's block is exactly GetStateSize bytes: canaries on both sides stay.
TEST_F(ActivityManTest, EveryTaskClassWritesExactlyItsStateSize)
{
    // Both lists are copied before any task is created, so creating one cannot disturb the walk.
    std::vector<QimClass*> all;
    for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered()) all.push_back(c);
    for (QimClass* c = QimClass::GetFirstRegistered(); c; c = c->GetNextRegistered()) all.push_back(c);
    int classes = 0;
    for (QimClass* c : all) {
        if (!ClassDerivesFrom(c, TaskObject::GetClassObject()) || !c->GetFactory()) continue;
        ++classes;
        QimPtr<TaskObject> task = CreateTaskObject(*c->GetClassId());
        ASSERT_TRUE(task) << c->GetName();
        const uint32_t size = task->GetStateSize();
        // For a 17-byte state the buffer has 49 bytes: the block fills 16 to 32, with 16 guard
        // bytes before and after it.
        std::vector<uint8_t> buffer(size + 32, 0xCD);
        EXPECT_EQ(task->SaveState(buffer.data() + 16), size) << c->GetName();
        for (uint32_t i = 0; i < 16; ++i) {
            EXPECT_EQ(buffer[i], 0xCD) << c->GetName();
            EXPECT_EQ(buffer[16 + size + i], 0xCD) << c->GetName();
        }
        EXPECT_TRUE(task->CheckState(buffer.data() + 16)) << c->GetName() << ": its own block is good";
        EXPECT_EQ(task->LoadState(buffer.data() + 16), size) << c->GetName();
    }
    // Keeps the test from passing when the loop skipped nearly everything.
    EXPECT_GE(classes, 5) << "TaskObject, BaseEntity, BaseManager, ActivityMan and the test task";
}

}  // namespace
