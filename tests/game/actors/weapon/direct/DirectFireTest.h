// The fixture of the direct-fire rounds' tests: the weapon world with a creature manager whose
// first creature, once made, is the current one and the shooter, and small bodies of the test's
// collision types as targets. A round is aimed by launching it at the held weapon's firing
// origin with an orientation angle a, so that it fires along (-cos a, -sin a): a = 0 fires
// exactly to the left.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/direct/DirectFireRound.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"
#include "tests/game/audio/AudioTest.h"
#include "tests/game/physics/RecordingBody.h"

// The creature manager held in an optional: final, so that its end is the exact type's.
class TestPellumMan final : public PellumMan {};

class DirectFireTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        m_pellums.emplace();
        if (m_Sounds.empty()) return;
        // The sounds on the device, and the direct-fire rounds made again to find them there.
        FakeAudioDevice* device = StartTestAudio();
        for (const char* name : m_Sounds) device->m_files[std::string("/res/Audio/Misc/") + name + ".wav"] = {};
        for (uint32_t index : {WeaponMan::kShotgun, WeaponMan::kUzi, WeaponMan::kFirePunch, WeaponMan::kProd,
                               WeaponMan::kBaseballBat}) {
            Round& r = *W().GetPoolRound(index);
            r.Shutdown();
            r.Init();
        }
    }
    void TearDown() override
    {
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        WeaponTest::TearDown();
        if (!m_Sounds.empty()) StopTestAudio();
    }

    // The current creature standing at (x, y), facing right (1) or left (0), with the held
    // weapon's facing and aim alike and its firing origin at the creature: the first creature,
    // made on the first call and on every call idle, still and unhurt again.
    Pellum& Shooter(float x, float y, int32_t facing, float aim = 0)
    {
        if (!m_pShooter) {
            m_pShooter = &AddTestPellum(*m_pellums, 0);
            m_pellums->SelectPellum(int32_t(m_pellums->GetNumPellums()) - 1);
        }
        Pellum& p = *m_pShooter;
        p.SetPositionXY(true, x, y);
        p.SetState(PELLUM_STATE_IDLE);
        p.SetVelocityXY(0, 0);
        p.GetState().pendingDamage.v = 0;
        p.ClearFlags(PF_TURN_SPOILED);
        p.m_Rec.m_nFacing.v = facing;
        p.m_Rec.m_fAimAngle.v = aim;
        Weapon& held = *W().m_pWeapon;
        held.m_nFacing = facing;
        held.m_fAimAngle = aim;
        const float origin[3] = {x, y, 0};
        held.SetFireOrigin(origin);
        return p;
    }
    // Another creature of team 1 at rest at (x, y).
    Pellum& Creature(float x, float y)
    {
        Pellum& p = AddTestPellum(*m_pellums, 1);
        p.SetPositionXY(true, x, y);
        return p;
    }
    template <class R>
    R& Pool(uint32_t index)
    {
        return static_cast<R&>(*W().GetPoolRound(index));
    }
    // The round into play at (x, y), which becomes the held weapon's firing origin, turned to a.
    void Aim(Round& r, float x, float y, float a)
    {
        const float at[3] = {x, y, 0}, turn[3] = {0, 0, a};
        W().m_pWeapon->SetFireOrigin(at);
        r.Launch(1000, at, false, false);
        r.SetOrientation(turn, false, false);
    }
    RecordingBody* Target(uint32_t type, float x, float y, float half = 0.5f) { return Body(type, 0, x, y, half, half); }

    // Misc samples by name: set by a fixture's constructor, they play on a fake device.
    std::vector<const char*> m_Sounds;
    std::optional<TestPellumMan> m_pellums;
    Pellum* m_pShooter = nullptr;
};
