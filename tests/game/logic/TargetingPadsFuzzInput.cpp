/*
 * Drives the targeting of the turn logic with pads taken from raw bytes. It builds a match of two
 * local teams and four stub creatures, taps through the hot seat until a turn is running, then
 * plays each pad record as one tick. While the turn runs, the chosen weapon and the
 * pending-targeting flag are set again before the pad, so a confirmed target does not end the
 * exercise. After each tick the target point, the pan speeds and the state number are checked.
 */
#include "tests/game/logic/TargetingPadsFuzzInput.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/HeldFireState.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/hud/HudMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/Camera.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimPtr.h"

namespace {

constexpr int32_t kTargetedKinds[] = {1, 6, 16, 17, 20, 21, 26, 32, 35, 40, 45};
// With 13 analogue bytes a record takes 17, so an input of 35 bytes holds the weapon byte and two
// pads; an incomplete record at the end is dropped.
constexpr size_t kPadBytes = 4 + kPadAnalogueCount;
constexpr size_t kMaxPads = 2000;

}  // namespace

void RunTargetingPadsFuzzInput(const uint8_t* pData, size_t size)
{
    if (size == 0) return;
    QimPtr<BaseTask> service;
    if (!g_pTaskMan) service = CreateTask(CLSID_TaskMan);
    QimPtr<PlayerMan> players = static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan));
    players->Init();
    GameDataMan store;
    store.CreateDefaultData();
    QimPtr<SchemeData> scheme = CreateDataObject<SchemeData>();
    GameDataMan::AddNormalWeapons(scheme);
    scheme->SetHotSeatTime(2.0f);
    // This and the round time far exceed the 40 seconds that 2000 pads of 20 ms last, so the
    // clocks do not cut the targeting short.
    scheme->SetTurnTime(1.0e6f);
    scheme->SetRoundTime(1.0e5f);
    store.GetGameData()->SetScheme(scheme);
    store.GetGameData()->SetCurrentTeam(0xFFFFFFFFu);
    PellumMan pellums;
    for (uint32_t t = 0; t < 2; ++t) {
        QimPtr<TeamData> team = CreateDataObject<TeamData>();
        team->SetNumPellums(2);
        Player* player = players->GetMatchPlayer(t);
        team->SetPlayerID(player->m_uSerial);
        player->SetControlKind(kPlayerLocal);
        // Both teams read pad 0, so the injected pads reach the turn's owner whichever team it is.
        player->m_nPadId = 0;
        store.GetGameData()->m_Team.Append(team.get());
    }
    for (uint32_t i = 0; i < 4; ++i) {
        AddTestPellum(pellums, 0).GetPosition()[0] = 20.0f * static_cast<float>(i + 1);
    }
    WeaponMan weapons;
    weapons.m_pWeapon = static_cast<Weapon*>(CreateTaskObject(CLSID_Weapon));
    HudMan hud;
    Camera camera;

    TaskObject* root = CreateTaskObject(CLSID_TurnLogic);
    g_pTaskMan->SetRoot(root);
    TurnLogic* turn = TurnLogic::GetInstance();
    for (int i = 0; i < 200 && turn->GetState() != kTurnInTurn; ++i) {
        if (turn->GetState() == kTurnHotSeat) turn->m_Pads[0].uReleased = kPadTap;
        g_pTaskMan->TimedUpdate(0);
        // This manager has no records: the weapon the creature takes up waits for its shot.
        SetHeldFireState(weapons, 0);
    }
    // Without a running turn the pads would exercise no targeting, so a set-up that does not get
    // there within 200 ticks counts as a failure.
    if (turn->GetState() != kTurnInTurn) std::abort();
    // The remainder keeps any byte inside the table: of eleven entries, byte 13 chooses index 2,
    // weapon 16.
    const int32_t kind = kTargetedKinds[pData[0] % std::size(kTargetedKinds)];

    uint32_t time = 0;
    for (size_t at = 1, n = 0; at + kPadBytes <= size && n < kMaxPads; at += kPadBytes, ++n) {
        if (turn->GetState() == kTurnInTurn) {
            if (Pellum* p = PellumMan::GetCurrentPellum()) p->SelectWeapon(kind);
            turn->m_State.uFlags |= kTurnTargetingPending;
        }
        RawPadState pad;
        std::memcpy(&pad.uButtons, pData + at, 4);
        std::memcpy(pad.aAnalogue, pData + at + 4, kPadAnalogueCount);
        pad.uSource = kPadSourceLocal;
        players->InjectPadState(0, pad);
        players->Update(time += 20);
        hud.m_nPanelTouch = pad.aAnalogue[0];
        g_pTaskMan->TimedUpdate(0);
        SetHeldFireState(weapons, 0);
        for (float f : turn->m_State.vTarget)
            if (!std::isfinite(f)) std::abort();
        if (!std::isfinite(turn->m_State.fPanSpeedX) || !std::isfinite(turn->m_State.fPanSpeedY)) std::abort();
        if (turn->GetState() > kTurnAsyncObserve) std::abort();
    }
    // The root is cleared while the store, creatures and HUD on this stack still exist.
    g_pTaskMan->ClearRoot();
}
