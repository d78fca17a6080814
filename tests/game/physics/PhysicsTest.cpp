/*
 * Builds the world the physics tests share and takes it down with the bodies first, while the
 * collision manager and landscape still exist. Body hands out a plain pointer, and m_bodies holds
 * the reference that keeps it valid until TearDown.
 */
#include "tests/game/physics/PhysicsTest.h"

#include "tests/game/world/RoundExplosionShape.h"

void PhysicsTest::QueueTestClasses()
{
    LandscapeTest::QueueTestClasses();
    QimClass::QueueRegistration(RecordingBody::GetClassObject());
}

void PhysicsTest::SetUp()
{
    LandscapeTest::SetUp();
    Make(128, 128);
    Paint(0, 112, 128, 16, 255);
    Paint(80, 96, 16, 16, 255);
    m_land.FlushCellChanges();
    m_landMan = std::make_unique<LandscapeMan>(&m_land);
    m_store = std::make_unique<GameDataMan>();
    LoadRoundExplosionShape(*m_store);
    m_coll = static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan));
    ASSERT_TRUE(m_coll);
    m_coll->Init();
}

void PhysicsTest::TearDown()
{
    for (auto& b : m_bodies) b->Shutdown();
    m_bodies.clear();
    m_coll = nullptr;
    m_landMan.reset();
    m_store.reset();
    LandscapeTest::TearDown();
}

RecordingBody* PhysicsTest::Body(uint32_t type, uint32_t flags, float x, float y, float hw, float hh)
{
    QimPtr<RecordingBody> b = RecordingBody::Make(type, flags, x, y, hw, hh);
    // A null body is returned but not stored, since TearDown calls Shutdown on each entry.
    if (b) m_bodies.push_back(b);
    return b.get();
}
