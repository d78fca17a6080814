// The fixture of the weapon tests: the physics world (a 64 x 64 unit landscape with a floor
// below y 8 and a block at x 40 to 48, y 8 to 16), activities, explosions and a weapon manager
// made whole with its pools; and a round class of the tests' own that counts its fuse and
// water hooks.
#pragma once
#include <optional>
#include <vector>

#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/Round.h"
#include "game/framework/ActivityMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "tests/game/physics/PhysicsTest.h"

QIM_DECLARE_GUID(CLSID_TestRound);

class TestRound : public Round {
    QIM_DECLARE_CLASS(TestRound)
public:
    void Bind(int32_t kind) { UseWeaponInfo(kind); }
    void OnFuseExpired(uint32_t time) override
    {
        m_Fuses.push_back(time);
        Round::OnFuseExpired(time);
    }
    void OnEnterWater() override
    {
        ++m_nWaterEntries;
        Round::OnEnterWater();
    }
    std::vector<uint32_t> m_Fuses;
    int32_t m_nWaterEntries = 0;
};

class WeaponTest : public PhysicsTest {
protected:
    void QueueTestClasses() override;
    void SetUp() override;
    void TearDown() override;

    WeaponMan& W() { return *m_weapons; }
    // A test round of the kind, initialised, at rest out of play.
    TestRound& MakeRound(int32_t kind);
    // The round ticked at the time, which the task service's clock shows too.
    void Step(Round& round, uint32_t time);

    QimPtr<ActivityMan> m_activities;
    QimPtr<ExplosionMan> m_explosions;
    std::optional<WeaponMan> m_weapons;
    std::vector<QimPtr<TestRound>> m_rounds;
};
