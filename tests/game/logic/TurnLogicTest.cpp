// The turn state machine's cases: timers by mode, retreat times, the end of a retreat, the
// commentary of a turn without damage, sudden death and the water, the stamp queue, the weapon
// choice of the hot seat and the crate drops and wind of a new turn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/ai/AIMan.h"
#include "game/app/PellumsPSPApp.h"
#include "game/match/StatsMan.h"
#include "game/world/audio/SampleNames.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/TrackMan.h"
#include "game/world/background/BackgroundMan.h"
#include "game/world/background/BaseBackground.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/audio/AudioTest.h"
#include "tests/game/hud/LoadedScreenDarken.h"
#include "tests/game/logic/TurnTestMatch.h"
#include "tests/support/DebugCapture.h"

namespace {

// Drives the turn state machine through real ticks. The helpers use ASSERT_ macros, which on
// failure leave only the helper itself: the test that called it runs on, so a failure in ToInTurn
// or FireForRetreat can be followed by more failures that merely result from it.
class TurnLogicTest : public TurnTest {
protected:
    void QueueTestClasses() override
    {
        QueueMeshBundleClasses();
        TurnTest::QueueTestClasses();
    }
    // From the start to the first turn, the hot seat ended with a tap.
    void ToInTurn()
    {
        // The tap is put on the pad for exactly one tick and taken off by hand, so the ticks a
        // test makes afterwards run without it. The hot seat would also end by its own timer, but
        // the tap gets there in one tick.
        ASSERT_TRUE(TickUntil(kTurnHotSeat));
        Turn().m_Pads[0].uReleased = kPadTap;
        Tick();
        Turn().m_Pads[0].uReleased = 0;
        ASSERT_EQ(S().uState, kTurnInTurn);
    }
    // Fires the current weapon; the round comes to rest at once and asks for retreat time.
    void FireForRetreat()
    {
        // Must be called in InTurn. The held fire state stands in for a real round: the first tick
        // sees the weapon go off, the second finds the same state still held and moves on to the
        // retreat. It is then cleared so that later ticks do not find a weapon still asking for
        // retreat time.
        SetHeldFireState(m_weapons, kWeaponFireRetreat);
        Tick();  // InTurn: the weapon went off
        ASSERT_EQ(S().uState, kTurnWeaponFired);
        Tick();  // its after-fire state asks for the retreat
        SetHeldFireState(m_weapons, 0);
        ASSERT_EQ(S().uState, kTurnRetreatTime);
    }
};

TEST_F(TurnLogicTest, TimersByModeAndState)
{
    // The deltas are the changes made by a single InTurn tick of 20 ms. An ordinary turn therefore
    // loses 20 from the round and turn times and gains 20 elapsed, while survival adds the 20 to
    // the round time instead.
    const struct {
        const char* name;
        LogicType type;
        bool network;
        float round0;  // round time in InTurn before the tick
        float roundDelta, elapsedDelta;
        int32_t turnDelta;
    } cases[] = {
        {"ordinary", kLogicTypeTurn, false, 0, -20, 20, -20},
        {"network: no elapsed time", kLogicTypeTurn, true, 0, -20, 0, -20},
        {"firing range: nothing runs in a turn", kLogicTypeFireingRange, false, 0, 0, 0, 0},
        {"survival: the round time counts up", kLogicTypeSurvival, false, 0, 20, 20, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Declared inside the loop so that the network manager goes away at the end of its case
        // and the cases after it run as local matches.
        std::optional<NetworkMan> net;
        tNetPlayer players[2];
        if (c.network) {
            net.emplace();
            net->SetFlagsForTests({kNetworkMatchOpen});
            // Each net player takes the serial of the match player at the same index and is marked
            // local, so both sides of the network match are played on this device.
            for (uint32_t i = 0; i < 2; ++i)
                players[i].SetForTests(static_cast<uint8_t>(m_players->GetMatchPlayer(i)->m_uSerial), {kNetPlayerLocal});
            net->SetPlayersForTests({&players[0], &players[1]});
        }
        Start({{1}, {1}}, c.type);
        // Survival counts its round time up, so it has to begin at zero instead of at a scheme's
        // limit.
        if (c.type == kLogicTypeSurvival) {
            EXPECT_EQ(S().fRoundTime, 0.0f);
        }
        ASSERT_TRUE(TickUntil(kTurnHotSeat));
        const float round = S().fRoundTime;
        const uint32_t turn = S().uTurnTime;
        EXPECT_EQ(turn, 2000u) << "hot-seat time";
        Tick();
        EXPECT_EQ(S().fRoundTime, round) << "the round time stands still in the hot seat";
        EXPECT_EQ(S().uTurnTime, c.type == kLogicTypeFireingRange ? turn : turn - 20);
        Turn().m_Pads[0].uReleased = kPadTap;
        Tick();
        Turn().m_Pads[0].uReleased = 0;
        ASSERT_EQ(S().uState, kTurnInTurn);
        // The starting values are read only after the tick that handled the tap, so the
        // differences below cover one full tick spent in InTurn and nothing of the hot seat.
        const float r = S().fRoundTime, e = S().fElapsedTime;
        const uint32_t t = S().uTurnTime;
        Tick();
        EXPECT_EQ(S().fRoundTime - r, c.roundDelta);
        EXPECT_EQ(S().fElapsedTime - e, c.elapsedDelta);
        // The turn time is unsigned, so a fall of 20 wraps to 2^32 - 20; the cast to a signed type
        // turns that back into -20 for the comparison.
        EXPECT_EQ(static_cast<int32_t>(S().uTurnTime - t), c.turnDelta);
        EXPECT_FALSE(S().uFlags & kTurnSuddenDeath);
    }
}

TEST_F(TurnLogicTest, TheRoundTimeIsWholeSecondsWhenATimedPhaseBeginsAndNeverNegative)
{
    Start({{1}, {1}});
    ASSERT_TRUE(TickUntil(kTurnPreTurn));
    // The time is planted in PreTurn because the rounding happens on the way into the hot seat:
    // 12345 ms loses its 345 ms and becomes 12000.
    S().fRoundTime = 12345.0f;
    ASSERT_TRUE(TickUntil(kTurnHotSeat));
    EXPECT_EQ(S().fRoundTime, 12000.0f);
    Turn().m_Pads[0].uReleased = kPadTap;
    Tick();
    // With 20 ms a tick, 30 goes to 10, and the next tick stops at 0 instead of reaching -10.
    S().fRoundTime = 30.0f;
    Tick();
    EXPECT_EQ(S().fRoundTime, 10.0f);
    Tick();
    EXPECT_EQ(S().fRoundTime, 0.0f);
    // 15 - 20 on the unsigned turn time would wrap to a huge value and give the player an almost
    // endless turn, so it has to stop at 0. The clock shows whole seconds left plus one, which is
    // why 0 ms still reads as 1.
    S().uTurnTime = 15;
    Tick();
    EXPECT_EQ(S().uTurnTime, 0u);
    EXPECT_EQ(Turn().GetTurnTimeSeconds(), 1.0f);
}

TEST_F(TurnLogicTest, RoundTimeZeroStartsSuddenDeathAtTheFirstPreTurnTick)
{
    // Set before Start, so that the match begins with its round time already used up.
    Scheme().SetRoundTime(0.0f);
    Start({{2}, {2}});
    ASSERT_TRUE(TickUntil(kTurnPreTurn));
    // Entering PreTurn does not set the flag yet; the next tick, the first one spent in the state,
    // does. That same tick brings all four creatures down to 1 health.
    EXPECT_FALSE(S().uFlags & kTurnSuddenDeath);
    Tick();
    EXPECT_TRUE(S().uFlags & kTurnSuddenDeath);
    EXPECT_EQ(m_hud.m_nLastCommentary, 4);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Creature(i).GetHealth(), 1);
}

TEST_F(TurnLogicTest, SuddenDeathSoundsAndTellsTheSceneryAndTheMusic)
{
    // The scenery's own sudden-death clip needs its model; the background's tests cover it.
    FakeAudioDevice* device = StartTestAudio();
    device->m_files["/res/Audio/Music/suddendeath.caf"] = {};
    Scheme().SetRoundTime(0.0f);
    Start({{1}, {1}});
    QimPtr<BackgroundMan> backgrounds(static_cast<BackgroundMan*>(CreateTaskObject(CLSID_BackgroundMan)));
    backgrounds->Init();
    // As a task under the turn logic the background manager gets its ticks from the same loop, and
    // it needs one before GetBackground returns anything.
    g_pTaskMan->AddTask(&Turn(), backgrounds.get());
    ASSERT_TRUE(TickUntil(kTurnPreTurn));
    ASSERT_TRUE(backgrounds->GetBackground()) << "built on its first tick";
    // Cleared right before the tick under test, so a sample found afterwards can only have been
    // played by that tick.
    PellumsPSPApp::s_nLastSample = PellumsPSPApp::s_nLastSampleBank = -1;
    Tick();
    ASSERT_TRUE(S().uFlags & kTurnSuddenDeath);
    EXPECT_STREQ(GetEffectSampleEntry(static_cast<uint32_t>(PellumsPSPApp::s_nLastSample)), "suddendeath");
    EXPECT_EQ(PellumsPSPApp::s_nLastSampleBank, SoundBankMan::FindBank("Misc"));
    ASSERT_TRUE(backgrounds->GetMusicTrack());
    EXPECT_STREQ(backgrounds->GetMusicTrack()->GetPath(), "/res/Audio/Music/suddendeath.caf");
    // Once a match.
    PellumsPSPApp::s_nLastSample = -1;
    // Puts the machine back into PreTurn by hand and ticks it with the sudden-death flag already
    // set. The sample must stay at -1: the flag is what keeps the sound from playing again.
    S().uState = kTurnPreTurn;
    S().uSubState = 1;
    Tick();
    EXPECT_EQ(PellumsPSPApp::s_nLastSample, -1);
    // The background holds the music track, so it is taken out of the task tree and released while
    // the audio device still exists.
    g_pTaskMan->RemoveTask(&Turn(), backgrounds.get());
    backgrounds = nullptr;
    StopTestAudio();
}

TEST_F(TurnLogicTest, RetreatStoresTheSecondsUsedAndAFinishedTurnAddsIdlePoints)
{
    // The object is never handed to the turn logic, which has to reach it through g_pStatsMan; the
    // assert checks that this global points at the object made here.
    QimPtr<StatsMan> stats(static_cast<StatsMan*>(CreateTaskObject(CLSID_StatsMan)));
    stats->Init();
    ASSERT_EQ(g_pStatsMan, stats.get());
    // Turn time 30 s less the clock as shown (whole seconds left + 1) at the retreat; the
    // turn's first second uses none.
    const struct {
        // With 21020 the firing tick leaves 21000 ms, shown as 22, and 30 - 22 = 8. With 1020 the
        // clock shows 2, which gives 28. With 30020 it shows 31, and the -1 that would follow is
        // stored as 0.
        uint32_t left;  // ms before the tick that fires
        uint32_t used;
    } cases[] = {{21020, 8}, {1020, 28}, {29020, 0}, {30020, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Restart();
        Start({{1}, {1}});
        ToInTurn();
        S().uTurnTime = c.left;
        stats->TurnStats()[4] = 777;  // stored, not added to
        FireForRetreat();
        EXPECT_EQ(stats->TurnStats()[4], c.used);
        EXPECT_EQ(stats->TurnStats()[6], 0u);
    }
    // A turn the creature finished: five idle points, the seconds used untouched.
    Restart();
    Start({{1}, {1}});
    ToInTurn();
    // The flag ends the turn at the next tick without a shot, so no retreat stores any seconds.
    PellumMan::GetCurrentPellum()->SetFlags(PF_TURN_SPOILED);
    Tick();
    // The turn has just ended, so there may be no current creature any more; the pointer is
    // fetched again and tested before the flag is cleared.
    if (Pellum* p = PellumMan::GetCurrentPellum()) p->ClearFlags(PF_TURN_SPOILED);
    EXPECT_EQ(S().uState, kTurnEndingTurn);
    EXPECT_EQ(stats->TurnStats()[6], 5u);
    EXPECT_EQ(stats->TurnStats()[4], 0u);
}

TEST_F(TurnLogicTest, RetreatTimeByWeapon)
{
    const struct {
        int32_t kind;
        uint32_t ms;
    } cases[] = {{5, 5000}, {13, 5000}, {23, 5000}, {36, 5000}, {27, 10000}, {0, 3000}, {40, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Restart();
        Start({{1}, {1}});
        ToInTurn();
        // The weapon is chosen only once the turn runs, because the hot seat makes a choice of its
        // own that would replace an earlier one.
        ChooseWeapon(c.kind);
        Creature(0).SetFlags(PF_WEAPON_CHOSEN);
        FireForRetreat();
        // The full time is expected to the millisecond: the tick that enters the retreat does not
        // take its own 20 ms from it.
        EXPECT_EQ(S().uTurnTime, c.ms);
        // The weapon is put away: the choice is forgotten.
        EXPECT_FALSE(Creature(0).GetFlags() & PF_WEAPON_CHOSEN);
    }
}

TEST_F(TurnLogicTest, AHitInRetreatEndsTheTurnAndTimeOutEndsItToo)
{
    Start({{1}, {1}});
    ToInTurn();
    FireForRetreat();
    Tick();
    EXPECT_EQ(S().uState, kTurnRetreatTime);
    // A single point of pending damage is enough. The damage has not been taken from the health
    // yet, and nearly all of the retreat time is still left.
    PellumMan::GetCurrentPellum()->GetState().pendingDamage.v = 1;
    Tick();
    EXPECT_EQ(S().uState, kTurnEndingTurn);

    Restart();
    Start({{1}, {1}});
    ToInTurn();
    FireForRetreat();
    // 3000 / 20 is 150 ticks. After 149 of them 20 ms are left and the retreat goes on; the 150th
    // brings the time to 0 and ends the turn.
    for (int i = 0; i < 3000 / 20 - 1; ++i) Tick();
    EXPECT_EQ(S().uState, kTurnRetreatTime);
    Tick();
    EXPECT_EQ(S().uState, kTurnEndingTurn);
}

TEST_F(TurnLogicTest, ATurnWithoutDamageIsCommentedOn)
{
    // Missed: the first enemy says so when the weapon is applied and nobody's health changed.
    Start({{1}, {1}});
    ToInTurn();
    // The round is first busy and then applying, as a real one would be, with no health change in
    // between. That is what makes the shot count as a miss.
    SetHeldFireState(m_weapons, kWeaponFireBusy);
    Tick();
    SetHeldFireState(m_weapons, kWeaponFireApplying);
    Tick();
    ASSERT_EQ(S().uState, kTurnApplyingWeapon);
    EXPECT_EQ(Creature(1).m_nLastSpeech, 30);
    SetHeldFireState(m_weapons, 0);

    // At PostTurn: "oops" from the creature or "boring" from the enemy, by one draw.
    for (uint32_t want : {0u, 1u}) {
        SCOPED_TRACE(want);
        // Tries seeds until one gives the wanted draw, with a new match for each, as the state to
        // be tested lasts only one tick. The loop has no upper bound; it ends at the break or when
        // an assert fails.
        for (uint32_t seed = 1;; ++seed) {
            Restart();
            Start({{1}, {1}});
            ToInTurn();
            Turn().EndingTurn();
            ASSERT_TRUE(TickUntil(kTurnReplay));
            const LogicRandomState before = GetLogicRandomState();
            SeedLogicRandom(seed);
            // Looks ahead at the draw: the seeded state is kept, one number is drawn from it, and
            // the state is put back before the tick so that the turn logic draws the same number.
            // This works only while the commentary's draw is the first one made in that tick.
            const LogicRandomState seeded = GetLogicRandomState();
            const uint32_t draw = LogicRandomBelow(2);
            if (draw != want) {
                SetLogicRandomState(before);
                continue;
            }
            SetLogicRandomState(seeded);
            Creature(0).m_nLastSpeech = Creature(1).m_nLastSpeech = -1;
            Tick();
            ASSERT_EQ(S().uState, kTurnPostTurn);
            if (want)
                EXPECT_EQ(Creature(0).m_nLastSpeech, 37);
            else
                EXPECT_EQ(Creature(1).m_nLastSpeech, 1);
            break;
        }
    }
    // A change of health says nothing.
    Restart();
    Start({{1}, {1}});
    ToInTurn();
    // The change is only reported to the turn logic and no creature is hurt, so the silence comes
    // from the turn's own record of health changes.
    Turn().AddTurnHealthChange(-10, false);
    Turn().EndingTurn();
    ASSERT_TRUE(TickUntil(kTurnReplay));
    Creature(0).m_nLastSpeech = Creature(1).m_nLastSpeech = -1;
    Tick();
    EXPECT_EQ(Creature(0).m_nLastSpeech, -1);
    EXPECT_EQ(Creature(1).m_nLastSpeech, -1);
}

TEST_F(TurnLogicTest, TheWaterRisesAfterEveryTurnByTheSchemesName)
{
    // One scheme name raises the water after every turn even without sudden death; under another
    // name it takes the sudden-death flag.
    const struct {
        const char* scheme;
        bool suddenDeath;
        int32_t rises;
    } cases[] = {{"FEText.SuddenDeath", false, 1}, {"Test", false, 0}, {"Test", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        Restart();
        Scheme().GetSchemeName()->SetName(c.scheme);
        Start({{1}, {1}});
        ToInTurn();
        if (c.suddenDeath) S().uFlags |= kTurnSuddenDeath;
        // Level and target start out equal, so what the target gains is the rise of this turn
        // alone: 45 without a rise, 55 with one.
        m_water.m_State.m_vLevel.y = m_water.m_State.m_vTargetLevel.y = WaterMan::kStartLevel;
        // The next turn's start poisons creature 0, and team 1's totem drains it and heals its own.
        Creature(0).SetFlags2(PF2_POISONED);
        const float altar[3] = {60, 60, 0};
        m_weapons.GetTotem(1)->Launch(0, altar, false, false);
        Turn().EndingTurn();
        ASSERT_TRUE(TickUntil(kTurnReplay));
        EXPECT_EQ(m_water.m_State.m_vTargetLevel.y, 45.0f + 10.0f * float(c.rises));
        // Health less pending damage gives the same result whether a change has already been
        // applied or is still waiting, so the check does not depend on when that happens.
        EXPECT_EQ(Creature(0).GetHealth() - Creature(0).GetPendingDamage(), 90);
        EXPECT_EQ(Creature(1).GetHealth() - Creature(1).GetPendingDamage(), 105);
        // Taken out of play so that the totem does not go on draining in the next case.
        m_weapons.GetTotem(1)->RemoveFromPlay();
    }
}

TEST_F(TurnLogicTest, DeadCreaturesDieOneAfterAnotherAndTheMatchEnds)
{
    // Creatures 0 and 1 form the first team and creature 2 the second. With 1 and 2 given deadly
    // damage, only creature 0 is left and team 0 wins.
    Start({{2}, {1}});
    ToInTurn();
    Creature(2).GetState().pendingDamage.v = 500;
    Creature(1).GetState().pendingDamage.v = 100;
    // Above the water, where a creature that ticks does not drown.
    for (uint32_t c = 0; c < 3; ++c) {
        Creature(c).SetPositionXY(true, 20.0f * float(c + 1), 100);
        Creature(c).SetResting(true);
    }
    Turn().EndingTurn();
    // The dying creatures tick: each death takes its 2 s before its explosion.
    for (int i = 0; i < 600 && S().uState != kTurnResults; ++i) {
        Tick();
        for (uint32_t c = 0; c < 3; ++c)
            if (Creature(c).GetStateWord() == PELLUM_STATE_DYING) Creature(c).Update(g_pTaskMan->m_uGameTime);
    }
    ASSERT_EQ(S().uState, kTurnResults);
    EXPECT_EQ(Creature(1).GetStateWord(), uint32_t(PELLUM_STATE_IDLE)) << "dead and out of play";
    EXPECT_FALSE(Creature(1).GetFlags() & PF_ACTIVE);
    EXPECT_FALSE(Creature(2).GetFlags() & PF_ACTIVE);
    EXPECT_TRUE(Creature(0).GetFlags() & PF_ACTIVE);
    EXPECT_EQ(Teams().GetWinner(), 0);
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uPostMatchUpdates, 1u);
}

TEST_F(TurnLogicTest, TheFiftyFirstStampChangesNothing)
{
    Start({{1}, {1}});
    // Fills the queue to its limit of 50 with all three values of the first argument.
    for (uint32_t i = 0; i < 50; ++i) Turn().QueueGirder(static_cast<uint8_t>(i % 3), static_cast<float>(i), 1.0f);
    // Comparing the whole saved state also catches a write past the last entry into a neighbouring
    // field, which the count alone would not show. Both buffers start zeroed, so bytes that
    // SaveState might leave alone compare equal.
    std::vector<uint8_t> before(Turn().GetStateSize()), after(Turn().GetStateSize());
    Turn().SaveState(before.data());
    Turn().QueueGirder(1, 99.0f, 99.0f);
    Turn().QueueBoomerangShape(1, 99.0f, 99.0f);
    Turn().SaveState(after.data());
    EXPECT_EQ(before, after);
    EXPECT_EQ(S().uStampCount, 50u);
    EXPECT_EQ(S().stampKind.entries[49].value, kStampGirder);
}

TEST_F(TurnLogicTest, TheHotSeatChoosesAUsableWeapon)
{
    // Bit k of the refused mask turns down weapon kind k. 0x1F refuses kinds 0 to 4, which leaves
    // 5 as the first; (1 << 37) - 1 refuses 0 to 36, and the choice falls back to 42.
    const struct {
        const char* name;
        int32_t last;
        bool lastDelayed;   // the last weapon's turn delay still lasts
        uint64_t refused;   // by the creature manager
        int32_t chosen;
    } cases[] = {
        {"the last weapon when it can be used", 9, false, 0, 9},
        {"else the first kind accepted", 9, true, 1ull << 0, 2},
        {"kinds that need a target are skipped", 9, true, 0x1Full, 5},
        {"SkipGo when none is accepted", 9, true, (1ull << 37) - 1, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Start({{1}, {1}});
        Creature(0).m_Rec.m_nLastWeaponKind.v = c.last;
        m_weapons.m_anTurnDelay[9] = c.lastDelayed ? 100 : 0;
        m_pellums->m_uRefusedWeapons = c.refused;
        // No case expects -7, so a hot seat that left the choice untouched would fail in every one
        // of them.
        ChooseWeapon(-7);
        ASSERT_TRUE(TickUntil(kTurnHotSeat));
        EXPECT_EQ(ChosenWeapon(), c.chosen);
    }
}

TEST_F(TurnLogicTest, CrateDrawsAndSpacing)
{
    const struct {
        const char* name;
        uint32_t health, weapon, utility, perTurn;
        bool ground;
        size_t perKind;
    } cases[] = {
        {"100/100/100: one crate of each kind, 18 units apart", 100, 100, 100, 1, true, 1},
        {"0/0/0: none", 0, 0, 0, 3, true, 0},
        {"no point found: no crate", 100, 0, 0, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Each case gets a new crate manager, so crates dropped in an earlier one are not counted
        // again.
        m_cratesHolder.emplace();
        m_crates.Init();
        if (c.ground)
            MakeGround();
        else
            m_landMan.reset();
        Scheme().SetHealthCrateChancePC(c.health);
        Scheme().SetWeaponCrateChancePC(c.weapon);
        Scheme().SetUtilityCrateChancePC(c.utility);
        Scheme().SetCratesPerTurn(c.perTurn);
        Start({{1}, {1}});
        // Has to exist before the ticks, since the message about the missing drop position is
        // written while they run.
        DebugCapture capture;
        ASSERT_TRUE(TickUntil(kTurnPreTurn));
        std::vector<float> xs;
        for (int32_t kind : {kCrateWeapon, kCrateUtility, kCrateHealth}) {
            const std::vector<const Crate*> crates = CratesInPlay(kind);
            EXPECT_EQ(crates.size(), c.perKind) << kind;
            for (const Crate* crate : crates) {
                // On its parachute, up from the drop point, over the ground.
                EXPECT_TRUE(crate->GetCrateFlags() & CF_PARACHUTE);
                EXPECT_EQ(crate->GetLandingY(), 77.5f);
                xs.push_back(crate->GetPosition()[0]);
            }
        }
        // Compares every pair of crates, not just neighbours, because the list is ordered by kind
        // and not by position.
        for (size_t i = 0; i < xs.size(); ++i)
            for (size_t j = i + 1; j < xs.size(); ++j) EXPECT_GE(std::fabs(xs[i] - xs[j]), 18.0f) << xs[i] << " " << xs[j];
        if (c.perKind == 1) {
            EXPECT_EQ(m_hud.m_nLastCommentary, 16);
        }
        if (!c.ground) {
            EXPECT_NE(capture.Text().find("Unable to determine crate drop position"), std::string::npos);
        }
    }
}

TEST_F(TurnLogicTest, ChancesOfHalfDropACrateInTheTurnsTheDrawSays)
{
    // The chances add up in the order utility, weapon, health: 10 gives the limit 0.1, 20 more
    // gives 0.3 and another 20 gives 0.5. The remaining half of the range drops nothing.
    Scheme().SetHealthCrateChancePC(20);
    Scheme().SetWeaponCrateChancePC(20);
    Scheme().SetUtilityCrateChancePC(10);
    Scheme().SetCratesPerTurn(1);
    m_store.GetDebug().fWind = 0.5f;  // no wind draw between the crate draws
    MakeGround();
    Start({{1}, {1}});
    ASSERT_TRUE(TickUntil(kTurnPreTurn));
    // Each turn draws r once: below 0.1 a utility crate, below 0.3 a weapon crate, below 0.5 a
    // health crate, else none.
    uint32_t crates = 0, turns = 0;
    for (int n = 0; n < 40; ++n) {
        // The pool empties between the turns, as the collected crates leave it.
        m_cratesHolder.emplace();
        m_crates.Init();
        // Reads the coming draw and puts the state back, so PreTurn draws the same r. A draw of
        // 0.25 is not below 0.1 but is below 0.3, so exactly one weapon crate must appear.
        const LogicRandomState state = GetLogicRandomState();
        const float r = LogicRandomFloat();
        SetLogicRandomState(state);
        Turn().PreTurn();
        ++turns;
        const int32_t kind = r < 0.1f ? 1 : r < 0.3f ? 0 : r < 0.5f ? 2 : -1;
        for (int32_t k : {kCrateWeapon, kCrateUtility, kCrateHealth})
            ASSERT_EQ(CratesInPlay(k).size(), k == kind ? 1u : 0u) << r << " kind " << k;
        if (kind >= 0) ++crates;
        EXPECT_EQ(S().fWind, 0.5f);
    }
    // About 20 crates are expected in 40 turns. The wide limits only make sure that the draws
    // covered both turns with a crate and turns without one.
    EXPECT_GT(crates, 5u);
    EXPECT_LT(crates, 35u);
}

TEST_F(TurnLogicTest, WindIsTheTuningValueOnlyStrictlyInsideOne)
{
    // 0.3 and -0.99 are used as they are. 1 and -1 themselves already count as outside, as does
    // -10, and lead to a random wind.
    const float cases[] = {0.3f, -0.99f, 1.0f, -1.0f, -10.0f};
    for (float fixed : cases) {
        SCOPED_TRACE(fixed);
        Restart();
        m_store.GetDebug().fWind = fixed;
        Start({{1}, {1}});
        const LogicRandomState state = GetLogicRandomState();
        // A draw from 0 to 1 is stretched to the range from -1 to 1, so 0.25 becomes -0.5. The
        // state is restored afterwards, so the wind has to be the first thing PreTurn draws here.
        const float expected = fixed > -1.0f && fixed < 1.0f ? fixed : LogicRandomFloat() * 2.0f - 1.0f;
        SetLogicRandomState(state);
        Turn().PreTurn();
        EXPECT_EQ(S().fWind, expected);
        EXPECT_GE(S().fWind, -1.0f);
        EXPECT_LE(S().fWind, 1.0f);
        EXPECT_EQ(S().uTurnCount, 1u);
        EXPECT_EQ(S().uState, kTurnPreTurn);
    }
}

TEST_F(TurnLogicTest, ANetworkMatchLogsTheChecksumsAfterEachTaggedStateChange)
{
    NetworkMan net;
    net.SetFlagsForTests({kNetworkMatchOpen});
    tNetPlayer players[2];
    for (uint32_t i = 0; i < 2; ++i)
        players[i].SetForTests(static_cast<uint8_t>(m_players->GetMatchPlayer(i)->m_uSerial), {kNetPlayerLocal});
    net.SetPlayersForTests({&players[0], &players[1]});
    DebugCapture capture;
    Start({{1}, {1}});
    ASSERT_TRUE(TickUntil(kTurnHotSeat));
    // The checksums are logged after a state change and not during it, so the hot seat needs
    // further ticks before its line appears.
    Ticks(2);
    const std::string text = capture.Text();
    EXPECT_NE(text.find("TurnLogic registering snapshot callback"), std::string::npos);
    // The leading line break ties the match to the start of a log line. The search stops before
    // the checksum itself, whose value is not checked.
    EXPECT_NE(text.find("\nTurnLogic(TurnHandingOver) Snapshot Ticks 1 SnapCRC "), std::string::npos);
    EXPECT_NE(text.find("\nTurnLogic(HotSeat) Snapshot Ticks 1 SnapCRC "), std::string::npos);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionBeginTurn);
    EXPECT_EQ(net.GetTurnOwner(), players[0].GetId());
}

TEST_F(TurnLogicTest, TheHotSeatDarkensTheScreenAndComputerTurnsAreAnnounced)
{
    AIMan ai;
    LoadedScreenDarken darken;
    Start({{1}, {1, 0, true}});
    ASSERT_TRUE(TickUntil(kTurnHotSeat));
    EXPECT_EQ(darken->GetState(), ScreenDarken::kDarkening);
    Turn().m_Pads[0].uReleased = kPadTap;
    Tick();
    Turn().m_Pads[0].uReleased = 0;
    ASSERT_EQ(S().uState, kTurnInTurn);
    // The hot seat's end lightens with a fade.
    EXPECT_EQ(darken->GetState(), ScreenDarken::kLightening);
    // A grenade shows the fuse button.
    ChooseWeapon(2);
    Tick();
    EXPECT_TRUE(m_hud.IsShown(13));
    // The buttons follow the current weapon on the next tick: changing the kind hides the one
    // button and shows the other.
    ChooseWeapon(36);
    Tick();
    EXPECT_FALSE(m_hud.IsShown(13));
    EXPECT_TRUE(m_hud.IsShown(14));
    // The first team is played by a person, so no plan may have been made during its turn.
    EXPECT_TRUE(ai.GetPlan().IsEmpty());
    Turn().EndingTurn();
    ASSERT_TRUE(TickUntil(kTurnHotSeat));
    EXPECT_TRUE(darken->IsDark());
    EXPECT_EQ(PellumMan::GetCurrentPellum(), &Creature(1));
    // The computer's turn starts with its plan: crates, then the shot search, then the shot.
    EXPECT_EQ(ai.GetPlan().GetCount(), 3);
    EXPECT_EQ(ai.GetPlan().Peek(0), CRATE_SEARCH);
    // The computer is ready when its creature says so.
    Creature(1).SetFlags(PF_INPUT_USED);
    Tick();
    EXPECT_EQ(S().uState, kTurnInTurn);
    // Ending the turn also throws away the steps that were not carried out, so none are left over
    // for a later turn.
    Turn().EndingTurn();
    EXPECT_TRUE(ai.GetPlan().IsEmpty());
}

}  // namespace
