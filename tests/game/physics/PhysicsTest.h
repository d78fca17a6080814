// The fixture of the physics tests: the collision manager over a 128 x 128 test landscape at
// 0.5 world units per pixel (column c spans world x 0.5c to 0.5c + 0.5, row r spans world y
// 0.5 (127 - r) upwards) with a floor in rows 112-127 (world y below 8) and a block in
// columns 80-95 of rows 96-111 (world x 40 to 48, y 8 to 16); and bodies that log their hooks.
#pragma once
#include <memory>
#include <vector>

#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "tests/game/physics/RecordingBody.h"
#include "tests/game/world/LandscapeTest.h"

class PhysicsTest : public LandscapeTest {
protected:
    void QueueTestClasses() override;
    void SetUp() override;
    void TearDown() override;

    // A body of the given type and flags with a box of half extents hw, hh around its
    // position, awake at (x, y), without drag.
    RecordingBody* Body(uint32_t type, uint32_t flags, float x, float y, float hw = 1, float hh = 1);
    CollisionMan& Coll() { return *g_pCollisionMan; }

    QimPtr<CollisionMan> m_coll;
    std::unique_ptr<LandscapeMan> m_landMan;
    // Holds the round explosion shape that carving uses.
    std::unique_ptr<GameDataMan> m_store;
    std::vector<QimPtr<RecordingBody>> m_bodies;
};
