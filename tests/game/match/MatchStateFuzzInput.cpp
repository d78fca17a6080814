/*
 * Picks a task class by the first input byte, then checks, loads and saves the rest as its state
 * and compares the bytes.
 */
#include "tests/game/match/MatchStateFuzzInput.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/app/GameLogic.h"
#include "game/match/MiscLogicData.h"
#include "game/match/StatsMan.h"
#include "src/core/object/QimPtr.h"

void RunMatchStateFuzzInput(const uint8_t* pData, size_t size)
{
    if (size < 1) return;
    const GUID* classes[] = {&CLSID_GameLogic, &CLSID_StatsMan, &CLSID_MiscLogicData};
    QimPtr<TaskObject> task = CreateTaskObject(*classes[pData[0] % 3]);
    if (!task) std::abort();
    task->Init();
    const uint8_t* block = pData + 1;
    // The size is compared first, so CheckState sees a block of just the length the class expects.
    if (size - 1 != task->GetStateSize() || !task->CheckState(block)) return;
    if (task->LoadState(block) != size - 1) std::abort();
    task->PostRestore();
    std::vector<uint8_t> again(size - 1);
    if (task->SaveState(again.data()) != size - 1 || std::memcmp(again.data(), block, size - 1) != 0) std::abort();
}
