// The fixture of the actor tests: the physics fixture's engine, collision manager and test
// landscape, made again at the test's size and painted by it, with the actor world over them.
#pragma once
#include <memory>

#include "tests/game/InputRoot.h"
#include "tests/game/actors/ActorWorld.h"
#include "tests/game/physics/PhysicsTest.h"

class ActorTest : public PhysicsTest {
protected:
    void QueueTestClasses() override
    {
        PhysicsTest::QueueTestClasses();
        QimClass::QueueRegistration(InputRoot::GetClassObject());
    }
    void TearDown() override
    {
        m_world.reset();
        PhysicsTest::TearDown();
    }
    // A landscape of width x height pixels (multiples of 128), empty until painted.
    void MakeLandscape(uint32_t width, uint32_t height)
    {
        m_landMan.reset();
        Make(width, height);
        m_landMan = std::make_unique<LandscapeMan>(&m_land);
    }
    // The world on the painted landscape.
    ActorWorld& Start(const ActorWorldConfig& config = {})
    {
        m_world = std::make_unique<ActorWorld>(config, m_land, *m_store);
        return *m_world;
    }

    std::unique_ptr<ActorWorld> m_world;
};
