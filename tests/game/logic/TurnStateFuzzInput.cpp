#include "tests/game/logic/TurnStateFuzzInput.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/GameSnapshot.h"
#include "game/world/LandscapeMan.h"
#include "game/world/landscape/iPhoneLandscape.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimPtr.h"
#include "tests/game/logic/TestShapeSets.h"

void RunTurnStateFuzzInput(const uint8_t* pData, size_t size)
{
    if (size == 0) return;
    QimPtr<BaseTask> service;
    if (!g_pTaskMan) service = CreateTask(CLSID_TaskMan);
    GameDataMan store;
    store.CreateDefaultData();
    FillShapeSet(store.GetGirderShapes(), 3);
    FillShapeSet(store.GetBoomerangShapes(), 3);
    for (uint32_t t = 0; t < 2; ++t) {
        QimPtr<TeamData> team = CreateDataObject<TeamData>();
        team->SetNumPellums(2);
        team->SetPlayerID(t);
        store.GetGameData()->m_Team.Append(team.get());
    }
    PellumMan pellums;
    for (int i = 0; i < 4; ++i) AddTestPellum(pellums, 0).SetState(0);

    // A small landscape, so that a queue the restore takes is stamped into it again.
    QimPtr<LandscapeMan> landscape = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
    iPhoneLandscape& land = landscape->GetDeviceLandscape();
    land.SetUnitsPerPixel(0.5f);
    if (!land.NewLandscape(128, 128, false)) std::abort();
    land.FillImage(0);
    land.FlushCellChanges();

    TaskObject* root = CreateTaskObject(CLSID_TurnLogic);
    g_pTaskMan->SetRoot(root);
    g_pTaskMan->TimedUpdate(0);

    GameSnapshot snapshot;
    if (snapshot.Capture(kSnapshotGroup2, 0) != S_OK) std::abort();
    g_pTaskMan->TimedUpdate(0);
    // The header (generator and clock) as captured, then the two blocks and their suspended
    // bytes from the input.
    std::vector<uint8_t> bytes(snapshot.GetTaskStateData(), snapshot.GetTaskStateData() + snapshot.GetTaskStateSize());
    constexpr size_t kHeader = kSnapshotHeaderSize;
    if (bytes.size() != kHeader + 2773 + 1289) std::abort();
    for (size_t i = kHeader; i < bytes.size(); ++i) bytes[i] = pData[(i - kHeader) % size];
    if (snapshot.WriteTaskStateData(0, static_cast<uint32_t>(bytes.size()), bytes.data()) != S_OK) std::abort();
    // Blocks that fail their checks are refused at the call, the rest at the end of the tick.
    const HRESULT restored = snapshot.Restore(kSnapshotGroup2, 0);
    if (restored != S_OK && (restored != E_FAIL || !snapshot.IsComplete() || snapshot.GetResult() != E_FAIL))
        std::abort();
    g_pTaskMan->TimedUpdate(0);
    if (!snapshot.IsComplete()) std::abort();
    if (snapshot.GetResult() == S_OK) {
        // Taken: the blocks are now the input's, and the match goes on from them.
        TurnLogic* turn = TurnLogic::GetInstance();
        if (!turn || std::memcmp(&turn->m_State, bytes.data() + kHeader, sizeof turn->m_State) != 0) std::abort();
        for (int i = 0; i < 10; ++i) g_pTaskMan->TimedUpdate(0);
    }
    g_pTaskMan->ClearRoot();
}
