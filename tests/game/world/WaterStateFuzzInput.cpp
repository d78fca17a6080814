#include "tests/game/world/WaterStateFuzzInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/world/WaterMan.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimPtr.h"

namespace {

// A rise closes within its height in ticks, since the check keeps it where a step of one unit
// moves the level; rises too long to wait for are left at the tick limit.
constexpr double kTickLimit = 20000;

bool RiseEnds(WaterMan& water)
{
    const double height = double(water.m_State.m_vTargetLevel.y) - double(water.m_State.m_vLevel.y);
    const double ticks = height > 0 ? std::ceil(height) + 1 : 1;
    for (double t = 0; t < ticks && t < kTickLimit; ++t) water.Update(20);
    return water.m_State.m_nRaiseActivity == -1 || ticks >= kTickLimit;
}

}  // namespace

void RunWaterStateFuzzInput(const uint8_t* pData, size_t size)
{
    // The creatures hang their models and gravestones in the task tree, as in a match.
    QimPtr<BaseTask> taskMan = g_pTaskMan ? nullptr : CreateTask(CLSID_TaskMan);
    PellumMan pellums;
    AddTestPellum(pellums, 0);
    AddTestPellum(pellums, 1);
    QimPtr<ActivityMan> activities(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
    QimPtr<WaterMan> water(static_cast<WaterMan*>(CreateTaskObject(CLSID_WaterMan)));
    activities->Init();
    water->Init();
    water->RaiseWater();
    water->Update(20);

    std::vector<uint8_t> block(water->GetStateSize());
    water->SaveState(block.data());
    std::memcpy(block.data(), pData, std::min(size, block.size()));
    if (!water->CheckState(block.data())) return;
    water->LoadState(block.data());
    water->PostRestore();
    if (!RiseEnds(*water)) std::abort();
    water->RaiseWater();
    if (!activities->HasActivity(water->m_State.m_nRaiseActivity)) std::abort();
    if (!RiseEnds(*water)) std::abort();
}
