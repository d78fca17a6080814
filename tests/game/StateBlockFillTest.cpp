// A fresh task's state block holds the task factory's fill byte wherever no constructor writes,
// whatever the allocator's memory held before: two devices, or a save and its reload, see the
// same bytes. Of most worth in the optimised builds, where a compiler may drop stores made to
// an object's storage before its constructor runs.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/GameLogic.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/framework/input/Player.h"
#include "game/match/MiscLogicData.h"
#include "game/match/StatsMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/Camera.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/RandomSound.h"
#include "game/world/background/BaseBackground.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/core/object/QimAlloc.h"
#include "tests/game/GameTestTasks.h"

namespace {

class StateBlockFill : public GameTest {
protected:
    // The block of a task made by class id in memory that held `stale` in every byte just
    // before (the allocator hands the freed block of the same size straight back).
    std::vector<uint8_t> FreshBlock(const GUID& clsid, size_t size, uint8_t stale)
    {
        void* mem = QimNew(static_cast<int32_t>(size));
        // Volatile, or the compiler drops stores that the free makes dead.
        volatile uint8_t* bytes = static_cast<volatile uint8_t*>(mem);
        for (size_t i = 0; i < size; ++i) bytes[i] = stale;
        QimFree(mem);
        // Both blocks number their tracked objects alike: an id is no fill byte, even one of
        // 0xFA.
        TrackedObjectRegistry::Reset();
        QimPtr<TaskObject> task = CreateTaskObject(clsid);
        if (!task) {
            ADD_FAILURE() << "no task of this class";
            return {};
        }
#if !defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer's allocator keeps freed memory back a while; every other build
        // must hand the stale memory to the task, or the test shows nothing.
        EXPECT_EQ(static_cast<void*>(task.get()), mem) << "the task got other memory";
#endif
        std::vector<uint8_t> block(task->GetStateSize());
        EXPECT_EQ(task->SaveState(block.data()), block.size());
        return block;
    }
    GameDataMan m_data;
};

// Made on stale fill bytes, a block shows the fill in every byte no constructor writes; made
// on stale zeros, it must show the fill in each of those bytes too. (Other bytes may differ
// between the two: a count of the tasks made so far, say.)
TEST_F(StateBlockFill, EveryStateBlockHoldsTheFillWhereNoConstructorWrites)
{
    struct Row {
        const char* name;
        const GUID* clsid;
        size_t size;
    };
#define ROW(C) Row{#C, &CLSID_##C, sizeof(C)}
    const Row rows[] = {
        ROW(TestGameTask),     ROW(ActivityMan),    ROW(Player),           ROW(GameLogic),
        ROW(Camera),           ROW(WaterMan),       ROW(BaseMesh),         ROW(BaseSound),
        ROW(RandomSound),      ROW(BaseBackground), ROW(BaseParticleEffect), ROW(TeamLogic),
        ROW(TurnLogic),        ROW(StatsMan),       ROW(ExplosionMan),     ROW(CollisionMan),
        ROW(CollidableEntity), ROW(MiscLogicData),
    };
#undef ROW
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<uint8_t> onZeros = FreshBlock(*row.clsid, row.size, 0x00);
        const std::vector<uint8_t> onFill = FreshBlock(*row.clsid, row.size, 0xFA);
        ASSERT_GT(onZeros.size(), 1u) << "a class with a block of its own";
        ASSERT_EQ(onZeros.size(), onFill.size());
        std::vector<size_t> lost;
        for (size_t i = 0; i < onFill.size(); ++i)
            if (onFill[i] == 0xFA && onZeros[i] != 0xFA) lost.push_back(i);
        EXPECT_EQ(lost, std::vector<size_t>{}) << "offsets in the block without the fill";
    }
}

}  // namespace
