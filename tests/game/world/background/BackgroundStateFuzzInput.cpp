/*
 * Lays fuzz input over the saved block of a background in sudden death, restores it and drives the
 * result through more updates. The block has to pass CheckState before PreRestore, LoadState and
 * PostRestore run, in that order. A broken expectation aborts the process, which libFuzzer records
 * as a crash.
 */
#include "tests/game/world/background/BackgroundStateFuzzInput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/data/logic/TurnLogic.h"
#include "game/world/BaseMesh.h"
#include "game/world/background/BaseBackground.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

void RunBackgroundStateFuzzInput(const uint8_t* pData, size_t size)
{
    QimPtr<TurnLogic> turn(static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic)));
    Require(turn);
    QimPtr<BaseBackground> background(static_cast<BaseBackground*>(CreateTaskObject(CLSID_BaseBackground)));
    Require(background);
    background->Init();
    Require(background->GetScenery() && background->GetScenery()->IsLoaded());
    background->StartSuddenDeath(1000);

    std::vector<uint8_t> block(background->GetStateSize());
    Require(block.size() == 25);
    Require(background->SaveState(block.data()) == block.size());
    std::memcpy(block.data(), pData, std::min(size, block.size()));
    // The size is tested first, so byte 25 is read just when it exists: 25 bytes of input give 0,
    // a 26th byte of 0x01 sets the bit.
    turn->m_State.uFlags = size > block.size() && (pData[block.size()] & 1) ? kTurnSuddenDeath : 0;
    // A refused block counts as a pass.
    if (!background->CheckState(block.data())) return;
    background->PreRestore();
    Require(background->LoadState(block.data()) == block.size());
    background->PostRestore();

    for (uint32_t now : {0u, 2901u, 4000000000u, 0xFFFFFFFFu}) background->Update(now);
    background->StartSuddenDeath(50);
    background->Update(5000);
    Require(background->SaveState(block.data()) == block.size());
    background->Shutdown();
    Require(!background->GetScenery()->IsLoaded());
}
