// The turn's input played from pad scripts: which consumer gets each tick's pad, the weapon
// panel, stealing, the Dodeda Zaziru and its recharge on an injected clock, and the targeting
// (validity, steering, touch placement, the air-strike direction, confirming).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/FrontendMan.h"
#include "game/app/PellumsPSPApp.h"
#include "game/data/logic/CameraLevelBox.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/match/input/ReplayMan.h"
#include "game/world/CameraMan.h"
#include "game/world/audio/SampleNames.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "net/service/GoldenDonkeyTimer.h"
#include "net/service/LocalNotifications.h"
#include "src/app/AppRandom.h"
#include "src/app/Message.h"
#include "tests/game/logic/TargetingPadsFuzzInput.h"
#include "tests/game/logic/TurnTestMatch.h"

namespace {

// Plays scripted pads against the turn logic and checks who receives them and what they change. A
// test starts a match, walks it by ticks to the wanted state, presses buttons or places touches,
// and then reads the turn state, the stub HUD, the weapons and the last sample played. In one tick
// the input is handled first and the logic's tick runs after it, so a flag seen by a consumer
// belongs to the state before that tick. The recharge tests read an injected clock and the save
// store. Bit 0 of the input flags, kBlocked here, marks a pad that a consumer must not act on.
constexpr uint32_t kBlocked = 1;

// Carries one pad and one running time through a test. The helpers build on each other: PadTick is
// a single step, Press is two of them, and ToInTurn, Choose and ToTargeting chain presses into a
// turn state. An ASSERT that fails in a helper leaves only that helper, which is why tests assert
// the state again where they depend on it.
class TurnInputTest : public TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        SaveLocationTable::Reset();
        SaveStore::Reset();
        // The stores were just reset, so no last use is recorded and the Dodeda Zaziru counts as
        // charged at any clock value until a test writes one.
        s_now = 1.0e9;
        TurnLogic::SetWallClock(&Clock);
        GoldenDonkeyTimer::GetInstance()->Reset();
        LocalNotifications::GetInstance()->Init();
        // -1 stands for no sample, so a test can tell a sound that was played from silence.
        PellumsPSPApp::s_nLastSample = -1;
        m_pad.uSource = kPadSourceLocal;
    }
    void TearDown() override
    {
        // The clock hook outlives the fixture, so it is handed back before the next test, which
        // may not inject a clock.
        TurnLogic::SetWallClock(nullptr);
        SaveStore::Reset();
        SaveLocationTable::Reset();
        TurnTest::TearDown();
    }
    // Passed to the turn logic as a plain function pointer, so it can't reach a fixture object;
    // this is why s_now is static as well.
    static double Clock() { return s_now; }
    // One tick of the script: the turn owner's pad with these buttons held, read by the turn
    // logic's input routing with the incoming flags, then the logic's tick. The player manager
    // advances the pads' tick; the tree's root is the turn logic, whose input this routes
    // itself so that it can pass the flags.
    void PadTick(uint32_t held, uint32_t flags = 0)
    {
        m_pad.uButtons = held;
        m_players->InjectPadState(0, m_pad);
        TaskObject* root = Man().m_pRoot;
        // With no root in the tree, the update moves the pads on but can't deliver this tick's
        // input to the turn logic a second time, without the caller's flags. The root goes back
        // before anything else runs.
        Man().m_pRoot = nullptr;
        m_players->Update(m_uTime);
        Man().m_pRoot = root;
        Turn().HandleInput(m_uTime, flags, 0);
        m_uTime += 20;
        Tick();
    }
    // Down for a tick, then up: released on the second tick.
    void Press(uint32_t button)
    {
        // Actions that fire on the press and actions that fire on the release have both had their
        // tick when this returns. Something that reads the previous tick's pad needs one more
        // PadTick(0).
        PadTick(button);
        PadTick(0);
    }
    void ToInTurn()
    {
        ASSERT_TRUE(TickUntil(kTurnHotSeat));
        Press(kPadTap);
        ASSERT_EQ(S().uState, kTurnInTurn);
    }
    // Chooses the weapon on the panel; a targeted one starts the targeting at once.
    void Choose(int32_t kind)
    {
        Press(kPadWeaponPanel);
        ASSERT_TRUE(Turn().IsWeaponPanelOpen());
        // The round is granted after the panel has opened and before the touch is read, because
        // the choice is taken in the next tick and a weapon without ammunition could be refused
        // there.
        MakeAvailable(kind);
        m_hud.m_nPanelTouch = kind;
        PadTick(0);
    }
    void ToTargeting(int32_t kind)
    {
        ToInTurn();
        Choose(kind);
        ASSERT_EQ(S().uState, kTurnTargeting);
    }
    // The touch-placed point as the pads carry it: the two upper bytes of each float.
    void SetTouchPoint(float x, float y)
    {
        // The upper half of a float holds its sign, exponent and 7 bits of mantissa, so a
        // coordinate may need at most 8 significant bits. 100 is 0x42C80000 and travels as 0xC8
        // and 0x42; 1360 fits too, but 1380 needs 9 bits and would fail the checks below.
        const uint32_t bx = std::bit_cast<uint32_t>(x), by = std::bit_cast<uint32_t>(y);
        ASSERT_EQ(bx & 0xFFFF, 0u);
        ASSERT_EQ(by & 0xFFFF, 0u);
        m_pad.aAnalogue[2] = static_cast<int8_t>(bx >> 16 & 0xFF);
        m_pad.aAnalogue[6] = static_cast<int8_t>(bx >> 24);
        m_pad.aAnalogue[3] = static_cast<int8_t>(by >> 16 & 0xFF);
        m_pad.aAnalogue[7] = static_cast<int8_t>(by >> 24);
    }
    void TouchAt(float x, float y)
    {
        SetTouchPoint(x, y);
        Press(kPadAnyTouch);
    }
    Pellum& Current() { return *PellumMan::GetCurrentPellum(); }

    static inline double s_now = 0.0;
    // Kept from tick to tick. PadTick replaces just the buttons, so analogue bytes set by a test
    // stay in force for its later presses until it writes them again.
    RawPadState m_pad;
    uint32_t m_uTime = 1000;
};

TEST_F(TurnInputTest, RoutingTableByState)
{
    // {state, computer pellum, incoming flags} -> {creatures, statistics}.
    const struct {
        uint32_t state;
        bool computer;
        // 0x10 is an unrelated bit that must come through unchanged, while bit 0 is the block.
        // 0x10 becoming 0x11 means the route added the block; an incoming 0x11 stays 0x11 even in
        // a state that would let the pad through. The states not named for a consumer block both,
        // as targeting does.
        uint32_t flags, creatures, stats;
    } cases[] = {
        {kTurnInTurn, false, 0x10, 0x10, 0x11},       {kTurnWeaponFired, false, 0x10, 0x10, 0x11},
        {kTurnRetreatTime, false, 0x10, 0x10, 0x11},  {kTurnMatchOver, false, 0x10, 0x11, 0x10},
        {kTurnResults, false, 0x10, 0x11, 0x10},      {kTurnHotSeat, false, 0x10, 0x11, 0x11},
        {kTurnHotSeat, true, 0x10, 0x10, 0x11},       {kTurnTargeting, false, 0x10, 0x11, 0x11},
        {kTurnPreTurn, true, 0x10, 0x11, 0x11},       {kTurnEndingTurn, false, 0x10, 0x11, 0x11},
        {kTurnInTurn, false, 0x11, 0x11, 0x11},       {kTurnResults, false, 0x11, 0x11, 0x11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " flags " << c.flags);
        const TurnLogic::InputRoute r = TurnLogic::RouteInput(c.state, c.computer, c.flags);
        EXPECT_EQ(r.uCreatures, c.creatures);
        EXPECT_EQ(r.uStats, c.stats);
    }
}

TEST_F(TurnInputTest, PadScriptRoutesTheCreaturesInputByState)
{
    Start({{1}, {1}});
    ASSERT_TRUE(TickUntil(kTurnHotSeat));
    PadTick(0);
    EXPECT_EQ(m_pellums->m_uInputFlags, kBlocked) << "a human's hot seat";
    Press(kPadTap);
    ASSERT_EQ(S().uState, kTurnInTurn);
    // The tap's last tick may still have routed its input before the state changed, so a fresh
    // tick is needed to see what the creatures get during the turn.
    PadTick(0);
    EXPECT_EQ(m_pellums->m_uInputFlags, 0u);
    PadTick(0, kBlocked);
    EXPECT_EQ(m_pellums->m_uInputFlags, kBlocked) << "blocked from outside";
    SetHeldFireState(m_weapons, kWeaponFireRetreat);
    PadTick(0);
    ASSERT_EQ(S().uState, kTurnWeaponFired);
    // The input is routed while the state is still weapon fired, and the logic's tick then moves
    // on to the retreat. The flags read next therefore belong to weapon fired, although the state
    // asserted after them is already retreat time.
    PadTick(0);
    EXPECT_EQ(m_pellums->m_uInputFlags, 0u) << "weapon fired";
    ASSERT_EQ(S().uState, kTurnRetreatTime);
    SetHeldFireState(m_weapons, 0);
    PadTick(0);
    EXPECT_EQ(m_pellums->m_uInputFlags, 0u) << "retreat time";
    // The open panel takes the pad from the creatures, after the Dodeda Zaziru's use too.
    Restart();
    Start({{1}, {1}});
    ToInTurn();
    Press(kPadWeaponPanel);
    ASSERT_TRUE(Turn().IsWeaponPanelOpen());
    EXPECT_EQ(m_pellums->m_uInputFlags, kBlocked);
    S().uFlags |= kTurnGoldenDonkeyUsed;
    // The incoming 0x20 must survive next to the added block, giving 0x21. The used flag set above
    // would be a reason to let the pad through if the panel did not come first.
    PadTick(0, 0x20);
    EXPECT_EQ(m_pellums->m_uInputFlags, 0x21u);
}

TEST_F(TurnInputTest, FrontEndPadsToggleTheLabelsATapClosesAParachuteOutsideTurnBasedMatches)
{
    Start({{1}, {1}});
    ToInTurn();
    Press(1u << 0);  // front-end player 0 shares pad id 0 with the match players here
    EXPECT_TRUE(m_hud.AreLabelsHidden());
    // A crate swings down on its parachute.
    int32_t& chute = m_crates.m_State.m_nDropAnimState.v;
    chute = CrateMan::kChuteSwinging;
    Press(kPadTap);
    EXPECT_EQ(chute, CrateMan::kChuteSwinging) << "read from the previous tick's pad";
    // Press ends with the release, and the crates see that release one tick late, so the parachute
    // starts closing here and not within Press.
    PadTick(0);
    EXPECT_EQ(chute, CrateMan::kChuteClosing);
    chute = CrateMan::kChuteSwinging;
    AsyncMatchScope async;
    async.PlayAsActive(true);
    Press(kPadTap);
    // The same three ticks that closed the parachute above are played again, so the async match is
    // the one difference that can leave it swinging.
    PadTick(0);
    EXPECT_EQ(chute, CrateMan::kChuteSwinging);
}

TEST_F(TurnInputTest, TheCameraManagerGetsTheTicksInputAndItsZoomButtonZooms)
{
    Start({{1}, {1}});
    ToInTurn();
    float* zooms = m_store.GetDebug().afZoomDistances;
    // Set before the manager is created, because its camera starts at level 0 with the first of
    // these distances. Three distinct values let the target distance confirm the level.
    zooms[0] = 95.0f, zooms[1] = 217.5f, zooms[2] = 340.0f;
    QimPtr<CameraMan> man(static_cast<CameraMan*>(CreateTaskObject(CLSID_CameraMan)));
    ASSERT_TRUE(man);
    man->Init();
    Camera* camera = man->GetCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->m_uZoomLevel, 0u);
    ASSERT_EQ(camera->m_fTargetDistance, 95.0f);
    PadTick(kPadWindBar);
    EXPECT_EQ(camera->GetPad().uPressed, kPadWindBar);
    EXPECT_EQ(camera->m_uZoomLevel, 2u);
    EXPECT_EQ(camera->m_fTargetDistance, 340.0f);
    // The button has to be let go in between, so that the next tick counts as a new press. The
    // first press goes from level 0 to 2, past the middle one, and the second goes back to 0.
    PadTick(0);
    PadTick(kPadWindBar);
    EXPECT_EQ(camera->m_uZoomLevel, 0u);
    EXPECT_EQ(camera->m_fTargetDistance, 95.0f);
    man = nullptr;
}

TEST_F(TurnInputTest, TheHotSeatPassesOnlyAComputerPellumsVirtualPad)
{
    Start({{1, 0, true}, {1}});
    ASSERT_TRUE(TickUntil(kTurnHotSeat));
    // The test would say nothing if the first turn fell to the human team, whose hot seat blocks
    // the pad.
    ASSERT_TRUE(Current().IsAIControlled());
    PadTick(0);
    EXPECT_EQ(m_pellums->m_uInputFlags, 0u);
    // The count proves that an input arrived at all, which the flags alone do not show.
    EXPECT_GE(m_pellums->m_nInputs, 1);
}

TEST_F(TurnInputTest, ThePanelButtonOpensAndClosesThePanelWhenTheWeaponAllowsIt)
{
    Start({{1}, {1}});
    ToInTurn();
    Held().m_nKind = 7;
    Held().m_nShotsLeft = 1;
    Press(kPadWeaponPanel);
    EXPECT_FALSE(Turn().IsWeaponPanelOpen()) << "between the Shotgun's shots";
    EXPECT_EQ(m_hud.m_aHints[kHudHintWeaponPanel], 0u);
    // A full pair of shots counts as not yet begun, so the same weapon that was refused with 1
    // shot left now lets the panel open.
    Held().m_nShotsLeft = 2;
    Press(kPadWeaponPanel);
    ASSERT_TRUE(Turn().IsWeaponPanelOpen());
    EXPECT_TRUE(m_hud.m_bWeaponPanelOpen);
    EXPECT_EQ(TurnLogic::GetPanelTeam(), kPanelOwnTeam);
    EXPECT_EQ(PellumsPSPApp::s_nLastSample, kSampleShotgunReload);
    Press(kPadWeaponPanel);
    EXPECT_FALSE(Turn().IsWeaponPanelOpen());
    EXPECT_FALSE(m_hud.m_bWeaponPanelOpen);
    EXPECT_FALSE(m_hud.IsShown(kHudElementWeaponPanel));
    // The bridge kit keeps it shut once its first piece is laid (fewer than 5 left); a creature
    // in mid-move keeps it shut too.
    Held().m_nKind = 0;
    ChooseWeapon(46);
    Current().m_Rec.m_nGirdersLeft.v = 4;
    Press(kPadWeaponPanel);
    EXPECT_FALSE(Turn().IsWeaponPanelOpen());
    Current().m_Rec.m_nGirdersLeft.v = 5;
    // The girders are back at 5, so the jump is the one thing left that can keep the panel shut.
    // The idle state below then shows that nothing else did.
    Current().SetState(PELLUM_STATE_JUMPING, 2);
    Press(kPadWeaponPanel);
    EXPECT_FALSE(Turn().IsWeaponPanelOpen());
    Current().SetState(PELLUM_STATE_IDLE);
    Press(kPadWeaponPanel);
    EXPECT_TRUE(Turn().IsWeaponPanelOpen());
    // The setting button cycles the weapon's setting on its press.
    ChooseWeapon(2);
    // A single tick with the button down and no release, so the change can only come from the
    // press itself.
    PadTick(kPadFuse);
    EXPECT_EQ(m_weapons.m_State.m_nFuseSetting, 4) << "the grenade's fuse: 3 once chosen, then one up";
    EXPECT_EQ(Current().m_Rec.m_nFuseSetting.v, 4);
    EXPECT_EQ(m_hud.m_LastMessage, "Com.Fuse4");
    EXPECT_EQ(m_hud.m_aHints[kHudHintWeaponSetting], 0u);
}

TEST_F(TurnInputTest, ClosingThePanelMakesTargetingPendingForTheTargetedKinds)
{
    Start({{1}, {1}});
    ToInTurn();
    // One bit for each kind whose choice leads to targeting. The constants are 64 bits wide
    // because kinds run to 48: shifted by 6 the mask has its low bit set and pending is expected,
    // shifted by 7 it has not.
    const uint64_t targeted = 1ull << 1 | 1ull << 6 | 1ull << 16 | 1ull << 17 | 1ull << 20 | 1ull << 21 | 1ull << 26 |
                              1ull << 32 | 1ull << 35 | 1ull << 40 | 1ull << 45;
    for (int32_t kind = 0; kind < 49; ++kind) {
        SCOPED_TRACE(kind);
        // Clears what the previous kind left behind; otherwise a pending flag from kind 1 would
        // still be set when kind 2 is checked.
        S().uFlags &= ~(kTurnTargetingPending | kTurnWeaponPanelOpen);
        Turn().OpenWeaponPanel(kPanelOwnTeam);
        ChooseWeapon(kind);
        Turn().CloseWeaponPanel();
        EXPECT_EQ((S().uFlags & kTurnTargetingPending) != 0, (targeted >> kind & 1) != 0);
    }
    // Closing a closed panel does nothing.
    S().uFlags &= ~kTurnTargetingPending;
    const uint32_t elements = m_hud.GetElementMask();
    Turn().CloseWeaponPanel();
    EXPECT_EQ(m_hud.GetElementMask(), elements);
    EXPECT_FALSE(S().uFlags & kTurnTargetingPending);
}

TEST_F(TurnInputTest, APanelChoiceSelectsTheWeaponOrIsRefused)
{
    Start({{1}, {1}});
    ToInTurn();
    Press(kPadWeaponPanel);
    m_pellums->m_uRefusedWeapons = 1ull << 9;
    m_hud.m_nPanelTouch = 9;
    PadTick(0);
    EXPECT_TRUE(Turn().IsWeaponPanelOpen());
    EXPECT_EQ(PellumsPSPApp::s_nLastSample, kSampleTwang3);
    // Kinds past the weapon tables are no choice at all (the stub creatures would take them).
    for (int32_t kind : {49, 63}) {
        // Back to no sample, as the refusal above left its own sound here and silence could not be
        // told from a repeated refusal.
        PellumsPSPApp::s_nLastSample = -1;
        m_hud.m_nPanelTouch = kind;
        PadTick(0);
        EXPECT_TRUE(Turn().IsWeaponPanelOpen());
        EXPECT_EQ(ChosenWeapon(), 0);
        EXPECT_EQ(PellumsPSPApp::s_nLastSample, -1);
    }
    // The arming and the target set below belong to the weapon being replaced. A successful choice
    // must drop both, or the new weapon would inherit them. Kind 3 is not a targeted one, so the
    // turn stays in its normal state.
    S().uFlags |= kTurnGoldenDonkeyArmed;
    const float chosen[3] = {10, 20, 0};
    m_weapons.SetTarget(chosen);
    m_hud.m_nPanelTouch = 3;
    PadTick(0);
    EXPECT_FALSE(Turn().IsWeaponPanelOpen());
    EXPECT_EQ(ChosenWeapon(), 3);
    EXPECT_FALSE(m_weapons.IsTargetSet());
    EXPECT_FALSE(S().uFlags & kTurnGoldenDonkeyArmed);
    EXPECT_EQ(S().uState, kTurnInTurn);
}

TEST_F(TurnInputTest, StealingMovesOneRoundFromTheVictimsTeamAndClosesThePanel)
{
    Start({{1}, {1}});
    ToInTurn();
    // The two teams are numbered 0 and 1, so the other one is 1 minus the thief's.
    const uint32_t thief = Current().GetTeam(), victim = 1 - thief;
    // Distinct counts on both sides show the direction of the move: the victim goes from 3 to 2,
    // the thief from 2 to 3, and the steal itself from 2 to 1.
    Teams().m_State.teams[victim].anAmmo[5] = 3;
    Teams().m_State.teams[thief].anAmmo[5] = 2;
    Teams().m_State.teams[thief].anAmmo[WeaponKind::Steal] = 2;
    Held().SetWeaponKind(WeaponKind::Steal);
    Held().m_nShotsLeft = 1;
    Turn().OpenWeaponPanel(victim);
    EXPECT_EQ(TurnLogic::GetPanelTeam(), victim);
    m_hud.m_nPanelTouch = 5;
    PadTick(0);
    EXPECT_EQ(Teams().GetAmmo(victim, 5), 2);
    EXPECT_EQ(Teams().GetAmmo(thief, 5), 3);
    // The thief's shot is done: its steal used, the held weapon's last shot made.
    EXPECT_EQ(Teams().GetAmmo(thief, WeaponKind::Steal), 1);
    EXPECT_EQ(Held().m_nFireState, kWeaponLastShotDone);
    EXPECT_TRUE(Held().m_bHasFired);
    EXPECT_EQ(Held().m_nShotsLeft, 0);
    EXPECT_EQ(PellumsPSPApp::s_nLastSample, kSampleSteal);
    EXPECT_FALSE(Turn().IsWeaponPanelOpen());
    EXPECT_FALSE(m_hud.m_bWeaponPanelOpen);
    // A panel team that is no team of the match has nothing to give.
    for (uint32_t team : {2u, 7u, 0xFFFEu}) {
        // The match has teams 0 and 1, so none of these indexes a team. The choice still closes
        // the panel, while the counts stay as the real theft left them, with no further steal
        // paid.
        Turn().OpenWeaponPanel(team);
        m_hud.m_nPanelTouch = 5;
        PadTick(0);
        EXPECT_EQ(Teams().GetAmmo(victim, 5), 2);
        EXPECT_EQ(Teams().GetAmmo(thief, 5), 3);
        EXPECT_EQ(Teams().GetAmmo(thief, WeaponKind::Steal), 1);
        EXPECT_EQ(Held().m_nShotsLeft, 0);
        EXPECT_FALSE(Turn().IsWeaponPanelOpen());
    }
}

TEST_F(TurnInputTest, TheStealTargetStartsAtADrawnIndexAndTakesTheFirstEnemyInPlay)
{
    Start({{2}, {2}, {2}});
    ToInTurn();
    const int32_t own = Current().GetTeam();
    // Every creature gets its own x, 100 to 600, so the target's x alone tells which one was
    // picked.
    for (uint32_t i = 0; i < 6; ++i) Creature(i).GetPosition()[0] = 100.0f * static_cast<float>(i + 1);
    Press(kPadWeaponPanel);
    MakeAvailable(32);
    m_hud.m_nPanelTouch = 32;
    // The index the targeting will draw, found on a copy of the generator's state: the
    // creatures there and after it are hidden and out of play, so the search must go on.
    const LogicRandomState atChoice = GetLogicRandomState();
    const uint32_t start = LogicRandomU32() % 6;
    // Puts the generator back, so that the tick draws the very number just looked at. The panel
    // was opened before the state was saved, which leaves the targeting's draw as the next one.
    ASSERT_EQ(SetLogicRandomState(atChoice), S_OK);
    Creature(start).SetFlags2(PF2_INVISIBLE);
    // Out of play, unless it is the current creature, whose turn that would end: then the next.
    const uint32_t out = &Creature((start + 1) % 6) == &Current() ? (start + 2) % 6 : (start + 1) % 6;
    Creature(out).ClearFlags(PF_ACTIVE);
    int32_t expected = -1;
    // Repeats the expected search independently: from the drawn index upwards, wrapping at 6, to
    // the first creature of another team that is shown and active. With start 4 and another
    // creature than 5 having the turn, 4 is hidden and 5 is out, so 0, 1, 2 and 3 are tried in
    // that order.
    for (uint32_t i = 0; i < 6 && expected < 0; ++i) {
        const Pellum& p = Creature((start + i) % 6);
        if (p.GetTeam() != own && p.IsShown() && (p.GetFlags() & PF_ACTIVE)) expected = static_cast<int32_t>((start + i) % 6);
    }
    // Holds for any draw: two creatures at most are ruled out, and four of the six are enemies.
    ASSERT_GE(expected, 0);
    PadTick(0);
    ASSERT_EQ(S().uState, kTurnTargeting);
    EXPECT_EQ(S().vTarget[0], Creature(expected).GetPosition()[0]);
    // Exactly that one draw.
    const LogicRandomState afterTick = GetLogicRandomState();
    // Replays a single draw from the saved state and compares the whole generator with the one
    // after the tick. A second draw anywhere in that tick would leave another state and fail here.
    ASSERT_EQ(SetLogicRandomState(atChoice), S_OK);
    LogicRandomU32();
    const LogicRandomState oneDraw = GetLogicRandomState();
    EXPECT_EQ(std::memcmp(&afterTick, &oneDraw, sizeof oneDraw), 0);
}

TEST_F(TurnInputTest, MarkedForDeathNeedsACreatureWithinTenUnitsStealAnEnemy)
{
    Start({{2}, {2}});
    ToInTurn();
    Pellum& me = Current();
    // 32 units apart, at points the pads can carry.
    for (uint32_t i = 0; i < 4; ++i) {
        Creature(i).GetPosition()[0] = 32.0f * static_cast<float>(i + 1);
        Creature(i).GetPosition()[1] = 50.0f;
    }
    Choose(26);
    ASSERT_EQ(S().uState, kTurnTargeting);
    EXPECT_EQ(S().vTarget[0], me.GetPosition()[0]);
    const float x = me.GetPosition()[0];
    const struct {
        float dx;
        // The limit is inclusive, so 10 is valid. At 11 from the current creature the nearest
        // other one, 32 units away on its own side, is still 21 off and can't make the point
        // valid.
        bool valid;
    } marks[] = {{11.0f, false}, {9.0f, true}, {-11.0f, false}, {-9.0f, true}, {10.0f, true}};
    // The first four points flip the validity each time, starting from a valid one on the creature
    // itself, so each must bring its own sound. The fifth stays valid, and its sample may be the
    // one left by the fourth.
    for (const auto& m : marks) {
        SCOPED_TRACE(m.dx);
        TouchAt(x + m.dx, 50.0f);
        ASSERT_EQ(S().vTarget[0], x + m.dx);
        PadTick(0);
        EXPECT_EQ(S().bTargetValid, m.valid ? 1 : 0);
        EXPECT_EQ(PellumsPSPApp::s_nLastSample, m.valid ? kSampleFeToggle : kSampleFeNegative);
        const float* c = m_turn->m_Reticule.vColour;
        if (!m.valid) {
            EXPECT_TRUE(c[0] == 1.0f && c[1] == 0.0f && c[2] == 0.0f && c[3] == 1.0f);
        }
    }
    // Invalid: the confirm only complains.
    TouchAt(x + 11.0f, 50.0f);
    Press(kPadFire);
    EXPECT_EQ(S().uState, kTurnTargeting);
    EXPECT_EQ(PellumsPSPApp::s_nLastSample, kSamplePellumSpring);
    EXPECT_FALSE(m_weapons.IsTargetSet());

    // Steal accepts only a creature of another team.
    Restart();
    Start({{2}, {2}});
    ToInTurn();
    for (uint32_t i = 0; i < 4; ++i) {
        Creature(i).GetPosition()[0] = 32.0f * static_cast<float>(i + 1);
        Creature(i).GetPosition()[1] = 50.0f;
    }
    Choose(32);
    ASSERT_EQ(S().uState, kTurnTargeting);
    for (uint32_t i = 0; i < 4; ++i) {
        const Pellum& p = Creature(i);
        SCOPED_TRACE(i);
        // 8 units beside a creature is within reach of it but 24 from the next one, so the verdict
        // depends on this creature's team alone. The thief and its team-mate are both refused.
        TouchAt(p.GetPosition()[0] + 8.0f, 50.0f);
        PadTick(0);
        EXPECT_EQ(S().bTargetValid, p.GetTeam() != Current().GetTeam() ? 1 : 0);
    }
}

TEST_F(TurnInputTest, AValidConfirmSetsTheTargetAndReturnsToTheTurn)
{
    Start({{1}, {1}});
    ToTargeting(6);
    EXPECT_TRUE(m_turn->m_Reticule.bLoaded);
    EXPECT_TRUE(m_turn->m_Bombs.bLoaded);
    EXPECT_STREQ(m_turn->m_Bombs.pClip, "BombRight");
    TouchAt(100.0f, 50.0f);
    Press(kPadFire);
    EXPECT_EQ(S().uState, kTurnInTurn);
    EXPECT_TRUE(S().uFlags & kTurnTargetConfirmed);
    EXPECT_TRUE(m_weapons.IsTargetSet());
    EXPECT_EQ(m_weapons.m_State.m_vTarget[0], 100.0f);
    EXPECT_EQ(m_weapons.m_State.m_vTarget[1], 50.0f);
    // m_Reticule and m_Reticle are two different markers. The first belongs to the aiming and goes
    // with the bombs on confirming; the second is loaded in its place to mark the confirmed point.
    EXPECT_FALSE(m_turn->m_Reticule.bLoaded);
    EXPECT_FALSE(m_turn->m_Bombs.bLoaded);
    EXPECT_TRUE(m_turn->m_Reticle.bLoaded);
    EXPECT_STREQ(m_turn->m_Reticle.pClip, "RetTarget");
    // The target marker stays on the point every tick, until the turn ends.
    AppLink::s_fCx = 10.0f;
    PadTick(0);
    // The marker is placed again from the target and the camera each tick: with the camera at 10
    // it lands at 90 x 240 + 240 = 21840 instead of staying where it was first put.
    EXPECT_EQ(m_turn->m_Reticle.vScreen[0], (100.0f - 10.0f) * 240.0f + 240.0f);
    EXPECT_TRUE(m_turn->m_Reticle.bShown);
    AppLink::s_fCx = 0.0f;
    Turn().EndingTurn();
    EXPECT_FALSE(m_turn->m_Reticle.bLoaded);
    EXPECT_FALSE(S().uFlags & kTurnTargetConfirmed);
}

TEST_F(TurnInputTest, TheEndOfTheTurnClosesTheWeaponPanel)
{
    Start({{1}, {1}});
    ToInTurn();
    Press(kPadWeaponPanel);
    ASSERT_TRUE(m_hud.m_bWeaponPanelOpen);
    // No time left makes the next tick end the turn while the panel is still open. Both the
    // logic's flag and the HUD's own must then be cleared.
    S().uTurnTime = 0;
    PadTick(0);
    EXPECT_EQ(S().uState, kTurnEndingTurn);
    EXPECT_FALSE(Turn().IsWeaponPanelOpen());
    EXPECT_FALSE(m_hud.m_bWeaponPanelOpen);
}

TEST_F(TurnInputTest, TheMarkersFollowTheTargetAndTheCameraFollowsIt)
{
    const struct {
        float x, y;
        // With y at 0 the camera gets 0.01 there, and x is moved only when y was not: the point 0,
        // 0 gives 0, 0.01.
        float followX, followY;  // a coordinate of exactly 0 is moved off it
        bool iPad, hidden;
    } cases[] = {
        {100.0f, 0.0f, 100.0f, 0.01f, false, false},
        {0.0f, 50.0f, 0.01f, 50.0f, true, false},
        {0.0f, 0.0f, 0.0f, 0.01f, false, true},
        {-30.0f, 8.0f, -30.0f, 8.0f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Restart();
        SetDeviceType(c.iPad ? 6 : 5);
        Start({{1}, {1}});
        ASSERT_TRUE(TickUntil(kTurnHotSeat));
        // Moved during the hot seat, because the targeting starts at the current creature's
        // position and has to find it already there.
        Current().GetPosition()[0] = c.x;
        Current().GetPosition()[1] = c.y;
        Current().m_bHideReticle = c.hidden;
        Press(kPadTap);
        Choose(45);
        ASSERT_EQ(S().uState, kTurnTargeting);
        PadTick(0);
        // The stand-in screen mapping: x 240 per unit about 240, y 136 per unit about 136.
        const TargetMarker& reticule = m_turn->m_Reticule;
        EXPECT_EQ(reticule.vScreen[0], c.x * 240.0f + 240.0f);
        EXPECT_EQ(reticule.vScreen[1], c.y * 136.0f + 136.0f);
        EXPECT_EQ(reticule.bShown, !c.hidden);
        EXPECT_EQ(reticule.vScale[0], c.iPad ? 6.006f : 7.7f);
        EXPECT_EQ(reticule.vScale[1], c.iPad ? 4.62f : 7.0f);
        // The bombs stand 20 units to the right of the point: for x = 100 the reticule is at 24240
        // and the bombs at 29040. Their width does not change with the device, unlike the
        // reticule's.
        EXPECT_EQ(m_turn->m_Bombs.vScreen[0], (c.x + 20.0f) * 240.0f + 240.0f);
        EXPECT_EQ(m_turn->m_Bombs.vScale[0], 7.7f);
        EXPECT_EQ(m_camera.m_vTarget.x, c.followX);
        EXPECT_EQ(m_camera.m_vTarget.y, c.followY);
        EXPECT_TRUE(m_camera.m_uFollowFlags & kCameraFollow);
        EXPECT_EQ(S().vTarget[1], c.y) << "the point itself stays";
        EXPECT_TRUE(m_hud.IsShown(12) && m_hud.IsShown(11) && m_hud.IsShown(19));
    }
    // The device type lasts beyond the fixture, and the loop's last case need not be the one that
    // leaves the default.
    SetDeviceType(5);
}

TEST_F(TurnInputTest, ATapFlipsTheAirStrikeDirectionADragDoesNot)
{
    Start({{1}, {1}});
    ToTargeting(6);
    // The touch on the reticule: (0 + 127) / 256 - 63 / 127 = 0.00003 on both axes, inside
    // the dead zones, so the point stays.
    m_pad.aAnalogue[4] = m_pad.aAnalogue[5] = 0;
    m_pad.aAnalogue[11] = m_pad.aAnalogue[12] = 63;
    const float* target = S().vTarget;
    // Copies, since target points into the live state and moves with it.
    const float x0 = target[0], y0 = target[1];
    PadTick(kPadTarget);
    // Held for two ticks, yet still a tap: what counts is that the point did not move, and the
    // release then flips the direction.
    PadTick(kPadTarget);
    PadTick(0);
    EXPECT_EQ(target[0], x0);
    EXPECT_EQ(target[1], y0);
    EXPECT_TRUE(m_weapons.m_State.m_bStrikeDirection) << "a tap";
    EXPECT_STREQ(m_turn->m_Bombs.pClip, "BombLeft");
    Press(kPadTarget);
    EXPECT_FALSE(m_weapons.m_State.m_bStrikeDirection) << "a second tap";
    // A drag: the touch far right of the reticule, (127 + 127) / 256 - 63 / 127 = 0.4961,
    // moves the point.
    m_pad.aAnalogue[4] = 127;
    PadTick(kPadTarget);
    EXPECT_GT(target[0], x0);
    // The release after a move must leave the direction alone. It was false after the second tap,
    // so a flip would show as true.
    PadTick(0);
    EXPECT_FALSE(m_weapons.m_State.m_bStrikeDirection) << "a drag";
}

TEST_F(TurnInputTest, DraggingGrowsTheReticleScaleLettingGoShrinksIt)
{
    Start({{1}, {1}});
    ToTargeting(26);
    m_pad.aAnalogue[4] = 127;
    // The touch is at the far right and the reticule at the left edge, which gives the largest
    // pull in x. In y the two nearly coincide, within the dead zone, so that speed stays 0.
    m_pad.aAnalogue[11] = 0;
    m_pad.aAnalogue[12] = 63;
    m_pad.aAnalogue[5] = 0;
    EXPECT_EQ(S().fReticleScale, 1.0f);
    PadTick(kPadTarget);
    EXPECT_EQ(S().fReticleScale, 1.025f);
    // The first step: dx = 254 / 256 - 0 = 0.9921875, less the dead zone 0.9421875; the speed
    // is half of it times 11.25.
    EXPECT_FLOAT_EQ(S().fPanSpeedX, 0.9421875f * 11.25f * 0.5f);
    EXPECT_EQ(S().fPanSpeedY, 0.0f);
    // At 0.025 a tick the scale needs 50 ticks from 1 to 2.25, and 61 are played, so this checks
    // the cap.
    for (int i = 0; i < 60; ++i) PadTick(kPadTarget);
    EXPECT_EQ(S().fReticleScale, 2.25f);
    // Letting go takes off 0.25 a tick, ten times the growth, and the repeated 1.0 checks the
    // floor.
    const float expected[] = {2.0f, 1.75f, 1.5f, 1.25f, 1.0f, 1.0f};
    for (float e : expected) {
        PadTick(0);
        EXPECT_EQ(S().fReticleScale, e);
    }
}

TEST_F(TurnInputTest, ATouchPlacedTargetComesFromTheAnalogueBytes)
{
    Start({{1}, {1}});
    ToTargeting(1);
    SetTouchPoint(100.0f, 50.0f);
    EXPECT_EQ(static_cast<uint8_t>(m_pad.aAnalogue[2]), 0xC8);
    EXPECT_EQ(static_cast<uint8_t>(m_pad.aAnalogue[6]), 0x42);
    EXPECT_EQ(static_cast<uint8_t>(m_pad.aAnalogue[3]), 0x48);
    EXPECT_EQ(static_cast<uint8_t>(m_pad.aAnalogue[7]), 0x42);
    Press(kPadAnyTouch);
    EXPECT_EQ(S().vTarget[0], 100.0f);
    EXPECT_EQ(S().vTarget[1], 50.0f);
    // Bytes that are no number (a peer's pad) are not taken: infinity, NaN, and each on one
    // axis only.
    const struct {
        // The low byte comes first for each axis. 0x80, 0x7F in x makes 0x7F800000, infinity;
        // 0xC0, 0xFF makes 0xFFC00000, a NaN; 0xC1, 0x7F spoils y alone; the last row is minus
        // infinity on both axes. The earlier point 100, 50 has to remain.
        uint8_t x2, x6, y3, y7;
    } bad[] = {{0x80, 0x7F, 0x48, 0x42}, {0xC0, 0xFF, 0x48, 0x42}, {0xC8, 0x42, 0xC1, 0x7F}, {0x80, 0xFF, 0x80, 0xFF}};
    for (const auto& b : bad) {
        m_pad.aAnalogue[2] = static_cast<int8_t>(b.x2), m_pad.aAnalogue[6] = static_cast<int8_t>(b.x6);
        m_pad.aAnalogue[3] = static_cast<int8_t>(b.y3), m_pad.aAnalogue[7] = static_cast<int8_t>(b.y7);
        Press(kPadAnyTouch);
        EXPECT_EQ(S().vTarget[0], 100.0f);
        EXPECT_EQ(S().vTarget[1], 50.0f);
    }
}

TEST_F(TurnInputTest, TouchedAndSteeredPointsStayInTheCamerasLevel)
{
    Start({{1}, {1}});
    ToTargeting(1);
    // The level box of a 1280 x 640 landscape with side margins of 100 and a top margin of 100.
    m_camera.m_vLevelCentre = {640.0f, 370.0f};
    // Centre and half size give x from -100 to 1380 and y from 0 to 740. The touches pass each of
    // the four edges, the last with finite values near the top of the float range, which must be
    // clamped and not refused as infinities are.
    m_camera.m_vLevelHalfSize = {740.0f, 370.0f};
    const struct {
        float x, y, outX, outY;
    } touches[] = {
        {100.0f, 50.0f, 100.0f, 50.0f},
        {-112.0f, 50.0f, -100.0f, 50.0f},
        {2048.0f, -8.0f, 1380.0f, 0.0f},
        {-0x1p126f, 0x1p126f, -100.0f, 740.0f},
    };
    for (const auto& t : touches) {
        SCOPED_TRACE(testing::Message() << t.x << ", " << t.y);
        TouchAt(t.x, t.y);
        EXPECT_EQ(S().vTarget[0], t.outX);
        EXPECT_EQ(S().vTarget[1], t.outY);
    }
    // Steering right from the right edge keeps the point on it.
    TouchAt(1360.0f, 100.0f);
    // 1360 is used because the pad bytes can carry it, and the right edge at 1380 they cannot. The
    // full pull to the right has to cover the last 20 units.
    m_pad.aAnalogue[4] = 127, m_pad.aAnalogue[11] = 0;
    m_pad.aAnalogue[5] = 0, m_pad.aAnalogue[12] = 63;
    PadTick(kPadTarget);
    EXPECT_GT(S().fPanSpeedX, 5.0f);
    EXPECT_EQ(S().vTarget[0], 1365.2998046875f);  // 1360 + (254 / 256 - 0.05) x 11.25 x 0.5
    // Six steps of the first one's 5.3 would already reach about 1391.8, past the edge, so 1380
    // can only come from the clamp.
    for (int i = 0; i < 5; ++i) PadTick(kPadTarget);
    EXPECT_EQ(S().vTarget[0], 1380.0f);
    EXPECT_EQ(S().vTarget[1], 100.0f);
}

// A camera that keeps the level box the targeting clamps to.
struct BoxCamera {
    // Just the two fields the box is read from, which is all that a camera type has to offer here.
    XMath::XVector2f m_vLevelCentre, m_vLevelHalfSize;
};

TEST(CameraLevelBoxTest, TheLevelBoxClampsAPointLikeASteeredOne)
{
    const BoxCamera camera{{640.0f, 350.0f}, {740.0f, 350.0f}};
    LevelBox box;
    ASSERT_TRUE(GetLevelBox(&camera, &box));
    const struct {
        int axis;
        float in, out;
    } cases[] = {{0, 100.0f, 100.0f}, {0, -100.0f, -100.0f}, {0, -100.5f, -100.0f}, {0, 1.0e30f, 1380.0f},
                 {1, 700.0f, 700.0f}, {1, 700.25f, 700.0f},  {1, -5.0f, 0.0f}};
    // The box runs from -100 to 1380 in x and from 0 to 700 in y. Points on an edge stay as they
    // are, and a quarter unit beyond it is already pulled back.
    for (const auto& c : cases) EXPECT_EQ(box.Clamp(c.axis, c.in), c.out) << c.axis << " " << c.in;
    struct ArrayCamera {
        // Plain arrays must work like vectors, with the axes kept apart: x runs from 9 to 11 and y
        // from 18 to 22, so the same 12 becomes 11 on one and 18 on the other.
        float m_vLevelCentre[2], m_vLevelHalfSize[2];
    } arrays{{10.0f, 20.0f}, {1.0f, 2.0f}};
    ASSERT_TRUE(GetLevelBox(&arrays, &box));
    EXPECT_EQ(box.Clamp(0, 12.0f), 11.0f);
    EXPECT_EQ(box.Clamp(1, 12.0f), 18.0f);
    // A typed null, so that the camera type is still known to the call.
    const BoxCamera* none = nullptr;
    EXPECT_FALSE(GetLevelBox(none, &box));
    // A half size of -1 would put the left edge at 1 and the right at -1. One such axis is enough
    // to refuse the box, though y is in order.
    const BoxCamera insideOut{{0.0f, 0.0f}, {-1.0f, 5.0f}};
    EXPECT_FALSE(GetLevelBox(&insideOut, &box));
    // A match camera that has not framed a level yet (its box holds the guard words) leaves
    // points as they are.
    const Camera unframed;
    EXPECT_FALSE(GetLevelBox(&unframed, &box));
}

TEST_F(TurnInputTest, TheRechargeFollowsTheInjectedClock)
{
    Start({{1}, {1}});
    SaveStore* store = SaveStore::GetInstance();
    float fraction = -1.0f;
    s_now = 5000.0;
    EXPECT_TRUE(Turn().IsGoldenDonkeyCharged(&fraction)) << "never used";
    EXPECT_EQ(fraction, 1.0f);
    store->SetDouble("LastGoldenDonkeyUse", 1000.0);
    // Ten minutes are 600 seconds, so with the last use at 1000 the charge is half full at 1300
    // and complete from 1600 on.
    GoldenDonkeyTimer::SetRechargeMinutes(10);
    const struct {
        int32_t minutes;
        double now;
        float fraction;
        bool charged;
    } cases[] = {
        {10, 1300.0, 0.5f, false},
        {10, 1599.0, static_cast<float>(599.0 / 600.0), false},
        {10, 1600.0, 1.0f, true},
        {10, 9000.0, 1.0f, true},
        {10, 1000.0, 0.0f, false},
        {10, 900.0, 0.0f, false},  // the clock behind the last use
        {0, 2800.0, 0.5f, false},  // no period: an hour
        {-1, 1900.0, 0.25f, false},  // a negative period: an hour too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << " " << c.now);
        GoldenDonkeyTimer::SetRechargeMinutes(c.minutes);
        s_now = c.now;
        // An impossible value, so a case in which the fraction is not written can't pass on the
        // result of the one before.
        fraction = -1.0f;
        EXPECT_EQ(Turn().IsGoldenDonkeyCharged(&fraction), c.charged);
        EXPECT_EQ(fraction, c.fraction);
        // The fraction is optional, and leaving it out must not change the answer.
        EXPECT_EQ(Turn().IsGoldenDonkeyCharged(nullptr), c.charged);
    }
}

TEST_F(TurnInputTest, UsingTheDodedaZaziruRecordsItUnlessAReplayPlays)
{
    // Challenges count from 0 here, while the event recorded further down names this one Mission
    // 5.
    Data().SetCurrentChallenge(4);
    Start({{1}, {1, 0, true}}, kLogicTypeChallenge);
    SaveStore* store = SaveStore::GetInstance();
    GoldenDonkeyTimer::SetRechargeMinutes(120);
    s_now = 123456.0;
    Turn().UseGoldenDonkey();
    EXPECT_TRUE(S().uFlags & kTurnGoldenDonkeyUsed);
    EXPECT_TRUE(Turn().HasSkippedWithGoldenDonkey());
    EXPECT_EQ(store->GetDouble("LastGoldenDonkeyUse"), 123456.0);
    // One notification, id 1, due when the two hours are over; this match has no language
    // tables, so both texts are empty.
    const std::string notifications = m_folders.Writable() + "/" + LocalNotifications::kFileName;
    const std::string line = StorageTestFolders::ReadFile(notifications);
    const std::string head = R"({"action":"","delay":7200.0,"fireTime":)", tail = R"(,"id":1,"message":""})" "\n";
    // Keeps the subtractions below from wrapping round: with a shorter or empty file, the lengths
    // passed to substr would be nonsense.
    ASSERT_GT(line.size(), head.size() + tail.size());
    EXPECT_EQ(line.substr(0, head.size()), head);
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    const double fireTime = std::stod(line.substr(head.size(), line.size() - head.size() - tail.size()));
    // The fire time follows the real clock, not the injected 123456, and is read a moment later
    // than it was written, so a minute of tolerance is allowed.
    EXPECT_NEAR(fireTime, GetSecondsSince1970() + 7200.0, 60.0);
    EXPECT_EQ(store->GetInt("PreGoldenDonkeyNumAI"), 1);
    const std::string event =
        R"({"event":"Dodeda Zaziru Skip","parameters":{"Challenge":"Mission 5"},"timed":false,"type":"event"})"
        "\n";
    EXPECT_EQ(StorageTestFolders::ReadFile(m_folders.Writable() + "/AnalyticsEvents.jsonl"), event);

    // In a replay only the count of living computer creatures is written again.
    QimPtr<ReplayMan> replay = static_cast<ReplayMan*>(CreateTaskObject(CLSID_ReplayMan));
    replay->Init();
    replay->StartReplay();
    // A value the count can't have in this match, so that 1 afterwards proves it was written
    // again. The clock is moved for the same reason: a second record of the use would store
    // 200000.
    store->SetInt("PreGoldenDonkeyNumAI", 9);
    s_now = 200000.0;
    Turn().UseGoldenDonkey();
    EXPECT_EQ(store->GetDouble("LastGoldenDonkeyUse"), 123456.0);
    EXPECT_EQ(StorageTestFolders::ReadFile(notifications), line) << "no second notification";
    EXPECT_EQ(store->GetInt("PreGoldenDonkeyNumAI"), 1);
    EXPECT_EQ(StorageTestFolders::ReadFile(m_folders.Writable() + "/AnalyticsEvents.jsonl"), event);
    replay->StopReplay();
    replay->Shutdown();
}

TEST_F(TurnInputTest, TheDodedaZaziruButtonArmsItAndShowsTheUseScreenOnlyTheFirstTime)
{
    // The first-use screen's tick button is a front-end callback.
    CallbackPool pool;
    // The pool is set up by its birth message, and this comes before the front end and the match
    // so that the screen's button finds it ready.
    TaskBirthMessage birth(0);
    ASSERT_EQ(pool.HandleMessage(&birth), S_OK);
    FrontendMan frontend;
    Start({{1}, {1, 0, true}}, kLogicTypeChallenge);
    ToInTurn();
    // The button has to come from a human's turn, and the opposing team is a computer's.
    ASSERT_FALSE(Current().IsAIControlled());
    Press(kPadGoldenDonkey);
    EXPECT_EQ(ChosenWeapon(), 16);
    EXPECT_TRUE(Turn().HasUsedGoldenDonkey());
    EXPECT_EQ(frontend.GetScreenCount(), 1u);
    EXPECT_TRUE(SaveStore::GetInstance()->GetBool("SeenGoldenDonkeyUsage"));
    ASSERT_EQ(S().uState, kTurnTargeting) << "armed, the concrete donkey is aimed";
    // Armed once per turn; a second arming in another turn shows no screen.
    S().uFlags &= ~kTurnGoldenDonkeyArmed;
    Press(kPadGoldenDonkey);
    EXPECT_EQ(S().uState, kTurnTargeting);
    EXPECT_TRUE(S().uFlags & kTurnGoldenDonkeyArmed);
    EXPECT_STREQ(frontend.GetTopScreen()->name.c_str(), "GoldenDonkeyUseScreen");
    EXPECT_EQ(frontend.GetScreenCount(), 1u);
    // Refused: the weapon cannot be chosen.
    S().uFlags &= ~kTurnGoldenDonkeyArmed;
    m_pellums->m_uRefusedWeapons = 1ull << 16;
    Press(kPadGoldenDonkey);
    EXPECT_FALSE(S().uFlags & kTurnGoldenDonkeyArmed);
    EXPECT_EQ(PellumsPSPApp::s_nLastSample, kSampleTwang3);
    // Not charged: nothing.
    m_pellums->m_uRefusedWeapons = 0;
    // Used ten seconds ago on the injected clock, so it is still recharging. The refusal was
    // lifted just above, which leaves the missing charge as the one reason not to arm.
    SaveStore::GetInstance()->SetDouble("LastGoldenDonkeyUse", s_now - 10.0);
    Press(kPadGoldenDonkey);
    EXPECT_FALSE(S().uFlags & kTurnGoldenDonkeyArmed);
}

TEST_F(TurnInputTest, TheSampleNumbersNameTheirSounds)
{
    // The other tests compare against these numbers alone. If the sample table shifted, they would
    // go on passing with the wrong sounds, and this is where it would show.
    const struct {
        int32_t n;
        const char* name;
    } samples[] = {{kSampleCursorSelect, "cursorselect"}, {kSampleShotgunReload, "shotgunreload"}, {kSampleTwang3, "twang3"},
                   {kSamplePellumSpring, "pellumspring"}, {kSampleFeToggle, "fetoggle"},            {kSampleFeNegative, "fenegative"},
                   {kSampleSteal, "Steal_SFX"}};
    for (const auto& s : samples) EXPECT_STREQ(GetEffectSampleEntry(static_cast<uint32_t>(s.n)), s.name);
}

}  // namespace

namespace {

using TargetingPadsTest = GameTest;

TEST_F(TargetingPadsTest, FuzzCorpusReplays)
{
    // Found relative to this source file, so the test needs the source tree where it was compiled.
    // A missing folder makes the iterator throw, which fails the test.
    const std::filesystem::path corpus = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/targeting_pads";
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        // Nothing is compared here; an input fails through the checks inside the shared runner or
        // by a crash, and the trace then names its file.
        RunTargetingPadsFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // An empty or thinned-out folder would otherwise pass without replaying anything.
    EXPECT_GE(inputs, 7u);
}

}  // namespace
