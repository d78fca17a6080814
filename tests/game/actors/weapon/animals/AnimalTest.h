// The fixture of the animal round tests: the weapon fixture (the 64 x 64 unit landscape at 0.5
// units per pixel with its floor surface at y 7.5 and the block of x 40 to 48 up to y 15.5),
// the held weapon facing the way the animal is to set off, and ticks on the task clock.
#pragma once
#include <cstdint>
#include <vector>

#include "game/framework/TaskMan.h"
#include "tests/game/actors/weapon/WeaponTest.h"

class AnimalTest : public WeaponTest {
protected:
    // Where a walker's feet stand on the floor: 1.001 pixel sizes above its surface.
    static constexpr float kFloor = 7.5f;
    static constexpr float kFeet = 7.5f + 1.001f * 0.5f;

    // The pool round at its entry, launched facing right or left from the point.
    template <class Animal>
    Animal& Release(uint32_t entry, int32_t facing, float x, float y, uint32_t time = 1000)
    {
        W().m_pWeapon->SetFacing(facing);
        Animal& a = static_cast<Animal&>(*W().GetPoolRound(entry));
        const float at[3] = {x, y, 0};
        a.Launch(time, at, false, false);
        return a;
    }
    // Ticks from the time on, 20 ms apart; the time after the last.
    uint32_t Run(Round& round, uint32_t time, uint32_t ticks)
    {
        for (uint32_t t = 0; t < ticks; ++t, time += 20) Step(round, time);
        return time;
    }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }
    // Clears pixels of a rectangle of the landscape.
    void Clear(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        m_land.Paint(left, top, width, height, 0);
        m_land.FlushCellChanges();
    }
    void Fill(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        m_land.Paint(left, top, width, height, 255);
        m_land.FlushCellChanges();
    }
    // The saved block of the round.
    static std::vector<uint8_t> Saved(TaskObject& task)
    {
        std::vector<uint8_t> bytes(task.GetStateSize());
        task.SaveState(bytes.data());
        return bytes;
    }
};
