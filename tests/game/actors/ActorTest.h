// The fixture of the actor tests: the physics fixture's engine, collision manager and test
// landscape, made again at the test's size and painted by it, with the actor world over them.
#pragma once
#include <cstring>
#include <memory>

#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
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

    // Past the match start on a 512 x 256 landscape whose ground lies at world y 20: two
    // teams of two real creatures with the match's weapons, all active, standing from x0 on,
    // ten apart.
    ActorWorld& StartArmedOnGround(float x0)
    {
        MakeLandscape(512, 256);
        Paint(0, 216, 512, 40, 255);
        m_land.FlushCellChanges();
        ActorWorldConfig config;
        config.teams = {2, 2};
        config.bRealPellums = true;
        config.bWeapons = true;
        config.bWater = false;
        Start(config);
        m_world->Turn().m_State.uState = 3;
        for (uint32_t i = 0; i < 4; ++i) {
            Pellum& p = *m_world->Pellums().GetPellum(i);
            p.SetActive(true);
            const float at[3] = {x0 + 10.0f * float(i), 20.0f, 0};
            p.SetPosition(at, true);
            std::memcpy(p.GetState().previous.v.v, at, sizeof at);
        }
        return *m_world;
    }
    // The armed world with the first creature current and its team past every weapon's delay.
    ActorWorld& StartArmedAndCurrent(float x0)
    {
        StartArmedOnGround(x0);
        m_world->Pellums().SelectPellum(0);
        TeamLogic::GetInstance()->m_State.teams[0].uTurnsTaken = 10;
        return *m_world;
    }

    std::unique_ptr<ActorWorld> m_world;
};
