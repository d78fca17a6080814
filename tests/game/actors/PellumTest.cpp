// The creature's record, state rule, activation and snapshot; the creature manager's registry,
// turn-start effects, speech throttle and restore checks; the gravestone's block.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "game/actors/WeaponMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/world/WaterMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/GameTestTasks.h"

namespace {

// Holds a creature manager that is constructed but not initialised, so its table has just the
// creatures a test enters through Make. The fixture keeps a reference to each of them, which makes
// the returned Pellum& valid until TearDown.
class PellumTest : public GameTest {
protected:
    void TearDown() override
    {
        // The references go before the manager, and both before the base TearDown, whose count of
        // live objects would otherwise still find the creatures.
        m_made.clear();
        m_pellums.reset();  // before the fixture counts the live objects
        GameTest::TearDown();
    }
    // A creature from the class factory, initialised and entered in the manager's table.
    Pellum& Make(int32_t team = 0)
    {
        QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
        p->Init();
        p->SetTeam(team);
        p->SetActive(true);
        // Creatures take table slots in the order they are made, so the first one of a test is
        // index 0 for SelectPellum.
        m_pellums->AddPellum(p.get());
        m_made.push_back(p);
        return *p;
    }

    std::optional<PellumMan> m_pellums{std::in_place};
    std::vector<QimPtr<Pellum>> m_made;
};

// Copies the four bytes out rather than casting the pointer, so the offset needs no alignment. The
// caller must keep offset + 4 within the block.
uint32_t Word(const uint8_t* p, uint32_t offset)
{
    uint32_t w;
    std::memcpy(&w, p + offset, 4);
    return w;
}

// Every value offset of the record, counted by hand from the member sizes (4 bytes of guard
// before each value, 4 after).
TEST_F(PellumTest, TheRecordKeepsEveryMemberAtItsOffsetBetweenGuards)
{
    Pellum& p = Make();
    struct Case {
        uint32_t offset;
        void* pValue;
    } cases[] = {
        {4, p.m_Rec.m_Stats.v},          {92, &p.m_Rec.m_uPrevState.v},  {104, &p.m_Rec.m_uState.v},
        {116, &p.m_Rec.m_nStateStep.v},  {224, &p.m_Rec.m_bTouchAim.v},  {308, &p.m_Rec.m_nTeam.v},
        {344, &p.m_Rec.m_nUtilityKind.v}, {416, &p.m_Rec.m_vSlidePrev.v}, {508, &p.m_Rec.m_vGirderPos.v},
 {636, &p.m_Rec.m_nRopeShots.v}, {752, &p.m_Rec.m_uFlags.v},
        {764, &p.m_Rec.m_uFlags2.v},     {1004, &p.m_Rec.m_nMoveClip.v}, {1028, &p.m_Rec.m_fSize.v},
        {1040, &p.m_Rec.m_Pad.v},        {1088, &p.m_Rec.tracked.v},     {1128, &p.m_Rec.m_nLastAttacker.v},
        {1176, &p.m_Rec.m_nMarkedStage.v}, {1188, &p.m_Rec.m_bNoSlide.v},
    };
    std::vector<uint8_t> block(p.GetStateSize());
    uint32_t distinct = 0x51000000;
    // Each member gets its own bit pattern, 0x51000001, 0x51000002 and so on, copied raw because
    // only its place matters here, not its type. The counter is reset before the second loop,
    // which walks the cases in the same order, so a shifted or swapped member shows up at its
    // offset.
    for (const Case& c : cases) std::memcpy(c.pValue, &++distinct, 4);
    ASSERT_EQ(p.SaveState(block.data()), 1481u);
    distinct = 0x51000000;
    for (const Case& c : cases) {
        EXPECT_EQ(Word(block.data(), c.offset), ++distinct) << c.offset;
        EXPECT_EQ(Word(block.data(), c.offset - 4), 0xC01EE10Cu) << c.offset;
    }
    // This guard ends the record at byte 1196. The remaining 285 of the 1481 bytes are as many as
    // follow the 12-byte record of a gravestone block.
    EXPECT_EQ(Word(block.data(), 1192), 0xC01EE10Cu) << "the last guard";
    // Byte members sit in a 32-bit slot whose other bytes keep the task fill.
    EXPECT_EQ(block[552], 1) << "m_bGirderTap";
    EXPECT_EQ(block[553], 0xFA);
    EXPECT_EQ(block[555], 0xFA);
    EXPECT_EQ(block[728], 1) << "m_bFuelTick";
    EXPECT_EQ(block[731], 0xFA);
}

TEST_F(PellumTest, InitLeavesTheCreatureFallingWithItsDefaults)
{
    Pellum& p = Make();
    EXPECT_EQ(p.GetStateWord(), PELLUM_STATE_FALLING);
    EXPECT_EQ(p.GetPrevState(), PELLUM_STATE_IDLE);
    EXPECT_EQ(p.m_Rec.m_nUtilityKind.v, -1);
    EXPECT_EQ(p.m_Rec.m_nActivity.v, -1);
    EXPECT_EQ(p.m_Rec.m_nRopeShots.v, 999);
    EXPECT_EQ(p.m_Rec.uReserved836.v, 1000u);
    EXPECT_EQ(p.GetHealth(), 100);
    EXPECT_EQ(p.GetSize(), 1.0f);
    // 2.5 above the feet plus sqrt(1 + 6.25).
    EXPECT_NEAR(p.GetBoundingRadius(), 5.1925824f, 1e-6f);
    EXPECT_EQ(p.GetState().mass.v, 5.0f);
    EXPECT_EQ(p.GetTakeOffTime(), 100u) << "no model: no JumpStart";
}

TEST_F(PellumTest, AStateChangeKeepsThePreviousStateOnlyWhenItDiffers)
{
    Pellum& p = Make();
    // Init left the creature falling, so the first change to walking records falling as the
    // previous state; repeating the same state must not overwrite that with walking.
    p.SetState(PELLUM_STATE_WALKING, 3);
    EXPECT_EQ(p.GetPrevState(), PELLUM_STATE_FALLING);
    p.SetState(PELLUM_STATE_WALKING, 0);
    EXPECT_EQ(p.GetPrevState(), PELLUM_STATE_FALLING) << "same state: previous kept";
    EXPECT_EQ(p.GetStateStep(), 0) << "but the step reset";
    for (uint32_t teleport : {PELLUM_STATE_TELEPORTING, PELLUM_STATE_EMERGENCY_TELEPORT}) {
        p.SetState(teleport);
        // The flag is cleared by hand after the teleport state is entered, so finding it set
        // afterwards proves that leaving the state put it back.
        p.ClearFlags(PF_VISIBLE);
        p.SetState(PELLUM_STATE_IDLE);
        EXPECT_TRUE(p.GetFlags() & PF_VISIBLE) << teleport;
    }
    p.ClearFlags(PF_VISIBLE);
    p.SetState(PELLUM_STATE_JUMPING);
    EXPECT_FALSE(p.GetFlags() & PF_VISIBLE) << "only leaving a teleport shows it";
}

TEST_F(PellumTest, SwitchingIntoPlayTwiceChangesNothing)
{
    Pellum& p = Make();
    // The spoiled flag is the marker here: a repeated activation leaves it alone, while switching
    // out of play clears it together with the active and visible flags and turns gravity off.
    p.SetFlags(PF_TURN_SPOILED);
    p.SetActive(true);
    EXPECT_TRUE(p.GetFlags() & PF_TURN_SPOILED) << "already active";
    p.SetActive(false);
    EXPECT_EQ(p.GetFlags() & (PF_ACTIVE | PF_VISIBLE | PF_TURN_SPOILED), 0u);
    EXPECT_EQ(p.GetState().gravityScale.v, 0.0f);
    // Activating a phantom restores gravity and the active flag but not visibility.
    p.SetPhantom(true);
    p.SetActive(true);
    EXPECT_EQ(p.GetFlags() & (PF_ACTIVE | PF_VISIBLE), PF_ACTIVE) << "the phantom stays hidden";
    EXPECT_EQ(p.GetState().gravityScale.v, 1.0f);
}

TEST_F(PellumTest, ASnapshotLoadedIntoAnotherCreatureSavesTheSameBytes)
{
    // The two creatures start on different teams and only the first is changed afterwards, so
    // equal bytes at the end mean that the load carried everything over.
    Pellum& a = Make(1);
    Pellum& b = Make(0);
    a.SetState(PELLUM_STATE_JUMPING, 4);
    a.Stats()[3] = 77;
    a.SetPositionXY(true, 12.5f, 30.25f);
    std::vector<uint8_t> first(a.GetStateSize()), second(b.GetStateSize());
    a.SaveState(first.data());
    // The order is that of a restore: check, load, then PostRestore. Saving after PostRestore also
    // shows that it alters none of the saved bytes.
    ASSERT_TRUE(b.CheckState(first.data()));
    EXPECT_EQ(b.LoadState(first.data()), 1481u);
    b.PostRestore();
    b.SaveState(second.data());
    EXPECT_EQ(first, second);
    EXPECT_EQ(b.GetStateStep(), 4);
}

TEST_F(PellumTest, ABadBlockIsRefusedAndChangesNothing)
{
    Pellum& p = Make();
    std::vector<uint8_t> good(p.GetStateSize());
    p.SaveState(good.data());
    const float nan = __builtin_nanf("");
    const float zero = 0.0f;
    // The zero in badGuard serves twice: at offset 0 it breaks the first guard, and at 104 it is a
    // state word with no state set. There twoStates is the opposite error, two states at once.
    const uint32_t twoStates = PELLUM_STATE_IDLE | PELLUM_STATE_WALKING, badGuard = 0, team = 7, shape = 8;
    struct Case {
        uint32_t offset;
        const void* pValue;
    } cases[] = {
        {0, &badGuard}, {104, &twoStates}, {104, &badGuard}, {308, &team}, {528, &shape}, {140, &nan}, {1028, &zero},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy of the good block, so a refusal can only come from
        // the one word written into it.
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + c.offset, c.pValue, 4);
        EXPECT_FALSE(p.CheckState(bad.data())) << c.offset;
    }
    EXPECT_TRUE(p.CheckState(good.data()));
}

TEST_F(PellumTest, TheManagerBlockIs117BytesAndRefusesAnotherMatch)
{
    Make();
    Make();
    std::vector<uint8_t> block(m_pellums->GetStateSize());
    ASSERT_EQ(block.size(), 117u);
    EXPECT_EQ(m_pellums->SaveState(block.data()), 117u);
    EXPECT_EQ(Word(block.data(), 0), 0xC01EE10Cu);
    EXPECT_EQ(Word(block.data(), 4), 0xFFFFFFFFu) << "none selected";
    EXPECT_EQ(Word(block.data(), 16), 2u) << "the count";
    EXPECT_TRUE(m_pellums->CheckState(block.data()));
    // Selection past the count, another count, a weapon past the kinds, a guard.
    const uint32_t cases[][2] = {{4, 2}, {16, 3}, {96, 49}, {100, 0}};
    // With two creatures the indices are 0 and 1, so a selection of 2 is the smallest that names
    // nobody, and a count of 3 does not match the table.
    for (const auto& [offset, value] : cases) {
        std::vector<uint8_t> bad = block;
        std::memcpy(bad.data() + offset, &value, 4);
        EXPECT_FALSE(m_pellums->CheckState(bad.data())) << offset;
    }
}

TEST_F(PellumTest, PoisonTotemsAndMarksAtATurnStart)
{
    Pellum& poisoned = Make(0);
    Pellum& weak = Make(0);
    poisoned.SetHealth(3);
    poisoned.SetFlags2(PF2_POISONED);
    weak.SetHealth(1);
    weak.SetFlags2(PF2_POISONED);
    m_pellums->ApplyPoisonDamage();
    // Health 3 gives 2 pending and health 1 gives 0, so in both cases the poison leaves one point.
    EXPECT_EQ(poisoned.GetPendingDamage(), 2);
    EXPECT_EQ(weak.GetPendingDamage(), 0);

    WeaponMan weapons;
    weapons.Init();
    Pellum& healed = Make(1);
    Pellum& both = Make(2);
    healed.SetHealth(248);
    both.SetHealth(50);
    const float altar[3] = {40, 60, 0};
    // Both totems are in play for the first round, so for team 1 the healing of its own and the
    // drain of the other cancel out to 0.
    weapons.GetTotem(1)->Launch(0, altar, false, false);
    weapons.GetTotem(2)->Launch(0, altar, false, false);
    m_pellums->ApplyTotemEffects();
    EXPECT_EQ(healed.GetPendingDamage(), 0) << "team 1 is drained by team 2's totem too";
    weapons.GetTotem(2)->RemoveFromPlay();
    m_pellums->ApplyTotemEffects();
    // Negative pending damage is healing: 248 gets 2 points, which bring it to 250. The creature
    // of team 2, its own totem gone, takes 5 from the one left.
    EXPECT_EQ(healed.GetPendingDamage(), -2);
    EXPECT_EQ(both.GetPendingDamage(), 5) << "drained only now";

    // One call moves stage 1 to 2 and holds 2 there, so this step alone does not lead on to 3;
    // stage 3 falls back to 0.
    struct Mark {
        int32_t from, to;
    } marks[] = {{3, 0}, {1, 2}, {2, 2}, {0, 0}};
    for (const Mark& m : marks) {
        poisoned.SetMarkedStage(m.from);
        m_pellums->AdvanceMarkedForDeath();
        EXPECT_EQ(poisoned.GetMarkedStage(), m.to) << m.from;
    }
}

TEST_F(PellumTest, TheTurnEndCodeOfTheCurrentCreature)
{
    EXPECT_EQ(m_pellums->GetTurnEndState(), 1u) << "none current";
    Pellum& p = Make();
    m_pellums->SelectPellum(0);
    EXPECT_EQ(m_pellums->GetTurnEndState(), 0u);
    // The code is made of bits: the first two flags together give 3, and since SetFlags keeps
    // them, the girder flag adds 4 and makes it 7.
    p.SetFlags(PF_TURN_SPOILED | PF_SURRENDER_COMMITTED);
    EXPECT_EQ(m_pellums->GetTurnEndState(), 3u);
    p.SetFlags(PF_GIRDERS_USED);
    EXPECT_EQ(m_pellums->GetTurnEndState(), 7u);
    EXPECT_EQ(PellumMan::GetCurrentPellum(), &p);
    m_pellums->SelectPellum(-1);
    EXPECT_EQ(PellumMan::GetCurrentPellum(), nullptr);
}

TEST_F(PellumTest, SpeechIsThrottledAndTheUziWaitsLongerEvenWhenForced)
{
    Make();
    WeaponMan weapons;
    weapons.Init();
    Weapon& held = *weapons.m_pWeapon;
    // For kind 0 the gap must exceed 400 ms, so 400 is refused and 401 passes, and force lifts the
    // limit. For kind 8 it must exceed 1000 ms, and force does not help.
    struct Case {
        int32_t kind;
        uint32_t after;
        bool force, played;
    } cases[] = {
        {0, 400, false, false}, {0, 401, false, true}, {0, 10, true, true}, {8, 1000, true, false}, {8, 1001, false, true},
    };
    for (const Case& c : cases) {
        held.m_nKind = c.kind;
        g_pTaskMan->m_uGameTime = 5000;
        // Stopping first lets the opening line through whatever the case before left behind, so
        // each case measures its gap from 5000.
        m_pellums->StopSpeech();
        m_pellums->PlaySpeech(2, 1, false);
        g_pTaskMan->m_uGameTime = 5000 + c.after;
        m_pellums->PlaySpeech(2, 1, c.force);
        // The time of the last line moves only when a line is really played, which makes it the
        // witness: 5401 for the second case, still 5000 for the first.
        EXPECT_EQ(m_pellums->GetLastSpeechTime(), c.played ? 5000 + c.after : 5000u) << c.kind << " " << c.after;
    }
}

TEST_F(PellumTest, SkinColoursRefuseIndicesOutOfRange)
{
    uint8_t rgba[4] = {};
    EXPECT_TRUE(PellumMan::GetSkinColour(4, false, rgba));
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 4), (std::vector<uint8_t>{194, 148, 100, 255}));
    // The flag picks another colour for the same index, and both come back with full alpha.
    EXPECT_TRUE(PellumMan::GetSkinColour(4, true, rgba));
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 4), (std::vector<uint8_t>{121, 190, 69, 255}));
    EXPECT_FALSE(PellumMan::GetSkinColour(-1, false, rgba));
    EXPECT_FALSE(PellumMan::GetSkinColour(11, false, rgba));
    EXPECT_EQ(m_pellums->GetVictoryAnim(-1), -1);
    EXPECT_EQ(m_pellums->GetVictoryAnim(8), -1);
}

TEST_F(PellumTest, AGravestoneBlockIs297BytesWithItsOwnerBetweenGuards)
{
    QimPtr<Gravestone> g(static_cast<Gravestone*>(CreateTaskObject(CLSID_Gravestone)));
    g->Init();
    g->SetOwnerIndex(5);
    std::vector<uint8_t> block(g->GetStateSize());
    ASSERT_EQ(g->SaveState(block.data()), 297u);
    EXPECT_EQ(Word(block.data(), 0), 0xC01EE10Cu);
    EXPECT_EQ(Word(block.data(), 4), 5u);
    EXPECT_EQ(Word(block.data(), 8), 0xC01EE10Cu);
    EXPECT_FALSE(g->IsPlaced()) << "never placed: nothing drawn";
    EXPECT_TRUE(g->CheckState(block.data()));
    // One wrong byte in the first guard is enough for the check to refuse the whole block.
    block[0] = 0;
    EXPECT_FALSE(g->CheckState(block.data()));
    g->Shutdown();
}

// The manager's Init with a set-up of no creatures of its own: the phantom and the shared
// meshes are made; the random draws thrown away before placing depend on the set-up.
class PellumManInit : public PellumTest {
protected:
    void SetUp() override
    {
        PellumTest::SetUp();
        m_store.emplace();
        m_store->CreateDefaultData();
    }
    void TearDown() override
    {
        // The manager is released before the store its Init read from, and the store before the
        // base TearDown with its count of live objects.
        m_made.clear();
        m_pellums.reset();
        m_store.reset();
        PellumTest::TearDown();
    }
    GameData& Data() { return *m_store->GetGameData(); }
    std::optional<GameDataMan> m_store;
};

TEST_F(PellumManInit, TheRandomOffsetBeforePlacingDependsOnTheSetUp)
{
    // The expected draws fit the current team modulo 97 for turn and survival matches: 5 gives 5,
    // 100 gives 3 and 96 stays 96. Challenge and war zone draw nothing.
    struct Case {
        LogicType type;
        uint32_t team, draws;
    } cases[] = {{kLogicTypeTurn, 5, 5}, {kLogicTypeTurn, 100, 3}, {kLogicTypeChallenge, 5, 0}, {kLogicTypeWarZone, 5, 0},
                 {kLogicTypeSurvival, 96, 96}};
    for (const Case& c : cases) {
        // With no creatures to place, no placement draws are mixed into the count.
        Data().SetNumPellums(0);
        Data().SetLogicType(c.type);
        Data().SetCurrentTeam(c.team);
        m_pellums.emplace();
        // Seeding directly before Init sets the count back to 0, so what it shows afterwards is
        // what Init drew.
        SeedLogicRandom(77);
        m_pellums->Init();
        EXPECT_EQ(GetLogicRandomState().uCount, c.draws) << c.type << " " << c.team;
        EXPECT_EQ(m_pellums->GetNumPellums(), 0u);
        ASSERT_TRUE(m_pellums->GetPhantom());
        EXPECT_TRUE(m_pellums->GetPhantom()->IsPhantom());
        EXPECT_EQ(m_pellums->GetPhantom()->m_bSuspended, 1) << "asleep";
        EXPECT_FALSE(m_pellums->GetPhantom()->IsActive());
        m_pellums.reset();
    }
}

TEST_F(PellumManInit, MoreThanSixteenCreaturesAreCutToSixteen)
{
    Data().SetNumPellums(40);
    // Replaces the fixture's manager with a new one, so that Init runs on an empty table after the
    // store has its number.
    m_pellums.emplace();
    m_pellums->Init();
    EXPECT_EQ(m_pellums->GetNumPellums(), 16u);
    // Looks each creature up by index and back again, so a duplicate or misplaced entry would
    // fail; index 16 is past the end and gives null.
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(m_pellums->GetSlotIndex(m_pellums->GetPellum(i)), int32_t(i));
    EXPECT_EQ(m_pellums->GetPellum(16), nullptr);
    EXPECT_EQ(m_pellums->GetPellum(0)->m_sName, "Pellum 0");
}

TEST_F(PellumManInit, TheAwakePhantomIsCurrentForTheCreatureItStandsIn)
{
    Data().SetNumPellums(0);
    m_pellums->Init();
    // Init made no creatures, so this one takes slot 0, the one selected next.
    Pellum& real = Make();
    m_pellums->SelectPellum(0);
    Pellum* phantom = m_pellums->GetPhantom();
    // Two things must hold for the phantom to be current: it has an original and it is awake. The
    // selection itself keeps naming the real creature throughout.
    m_pellums->SetPhantomOriginal(&real);
    EXPECT_EQ(PellumMan::GetCurrentPellum(), &real) << "asleep";
    phantom->Wake();
    EXPECT_EQ(PellumMan::GetCurrentPellum(), phantom);
    EXPECT_EQ(m_pellums->GetSelectedPellum(), &real);
    EXPECT_TRUE(PellumMan::IsCurrentPellum(phantom));
    EXPECT_FALSE(PellumMan::IsCurrentPellum(&real));
    EXPECT_EQ(m_pellums->GetTurnEndState(), 0u) << "the phantom's turn never ends";
    m_pellums->SetPhantomOriginal(nullptr);
    EXPECT_EQ(PellumMan::GetCurrentPellum(), &real) << "standing in for no one";
    phantom->Sleep();
}

// Only resting creatures in play, not falling or blasted, within their record's radius plus
// the given one, are woken; the current one only when it is not skipped.
TEST_F(PellumTest, WakingNearAPointTakesTheRecordsRadiusAndTheCreaturesState)
{
    QimPtr<CollisionMan> collisions(static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan)));
    collisions->Init();
    struct Case {
        float x;
        uint32_t state;
        bool active, current, woken;
    } cases[] = {
        {0, PELLUM_STATE_IDLE, true, false, true},       {13.2f, PELLUM_STATE_IDLE, true, false, false},
        {0, PELLUM_STATE_FALLING, true, false, false},   {0, PELLUM_STATE_BLASTED, true, false, false},
        {0, PELLUM_STATE_IDLE, false, false, false},     {0, PELLUM_STATE_IDLE, true, true, false},
    };
    // The record's centre is 2.5 above the feet, its radius sqrt(7.25): 2.69 + 4 reaches 6.69,
    // so 6.5 away is woken and 6.7 away is not.
    const float point[3] = {6.5f, 2.5f, 0};
    for (const Case& c : cases) {
        Pellum& p = Make();
        p.SetPositionXY(true, c.x, 0);
        p.SetActive(c.active);
        p.SetState(c.state);
        p.SetResting(true);
        // The index is looked up because creatures of earlier cases stay in the table, so this one
        // is not at 0 after the first case.
        if (c.current) m_pellums->SelectPellum(m_pellums->GetPellumIndex(&p));
        m_pellums->WakePellumsNear(point, nullptr, true, 4.0f);
        EXPECT_EQ(!p.IsResting(), c.woken) << c.x << " " << c.state << " " << c.active << c.current;
        // The creature stays in the table, so it is deselected, taken out of play and shut down
        // with its gravestone before the next case searches the same spot.
        m_pellums->SelectPellum(-1);
        p.SetActive(false);
        p.Shutdown();
        p.GetGravestone()->Shutdown();
    }
}

// Exactly 2 above the water the creature starts drowning; a little higher it does not.
TEST_F(PellumTest, DrowningStartsAtTheWaterLevelPlusTwo)
{
    WaterMan water;
    for (float above : {2.0f, 2.001f}) {
        Pellum& p = Make();
        p.SetState(PELLUM_STATE_IDLE);
        // Without gravity the creature keeps its height through the tick; even a slight fall would
        // bring the 2.001 case down to the limit and blur the boundary.
        p.GetState().gravityScale.v = 0;
        p.SetPositionXY(false, 50, WaterMan::GetLevel() + above);
        p.SetResting(true);
        p.Update(20);
        EXPECT_EQ(p.GetStateWord() == PELLUM_STATE_DROWNING, above == 2.0f) << above;
    }
}

// A creature that keeps thinking schedules its next thought 1000 + (U32 mod 3000) ms ahead,
// then draws the thought with Below(15) when the time has come: two draws of the logic stream.
TEST_F(PellumTest, RandomThoughtsDrawTheirTimeAndThenTheirKind)
{
    Pellum& p = Make();
    // Standing, so that no landing line draws a number.
    p.SetState(PELLUM_STATE_IDLE);
    p.SetFlags(PF_THINKING | PF_KEEP_THINKING);
    SeedLogicRandom(4242);
    const LogicRandomState start = GetLogicRandomState();
    // Draws the two numbers ahead and then rewinds the stream, so the test knows what the creature
    // is about to get. Restoring the state puts the draw count back as well.
    const uint32_t u = LogicRandomU32();
    const uint32_t kind = LogicRandomBelow(15);
    ASSERT_EQ(SetLogicRandomState(start), S_OK);
    p.Update(10000);
    // The time falls between 11000 and 13999; a remainder of 1234, for instance, gives 12234.
    EXPECT_EQ(p.m_Rec.m_nThinkTime.v, int32_t(10000 + 1000 + u % 3000));
    EXPECT_EQ(GetLogicRandomState().uCount, start.uCount + 1);
    // One tick of 20 ms before the time nothing may be drawn; at the exact time the kind is drawn
    // and the time goes back to 0.
    p.Update(uint32_t(p.m_Rec.m_nThinkTime.v) - 20);
    EXPECT_EQ(GetLogicRandomState().uCount, start.uCount + 1) << "not yet";
    p.Update(uint32_t(p.m_Rec.m_nThinkTime.v));
    EXPECT_EQ(p.m_Rec.m_nThoughtShown.v, int32_t(kind));
    EXPECT_EQ(p.m_Rec.m_nThinkTime.v, 0);
    EXPECT_EQ(GetLogicRandomState().uCount, start.uCount + 2);
    p.ClearFlags(PF_KEEP_THINKING);
    // At least 6001 ms after the thought, as that came no later than 13999. With the keep flag
    // gone no new thought follows it.
    p.Update(20000);
    EXPECT_FALSE(p.GetFlags() & PF_THINKING) << "the bubble is done: the thinking ends";
}

// A gravestone is named by its style + 1 on its first placing and keeps that model; removed it
// waits at (-999, -999); passing under the water's surface draws one logic random value.
TEST_F(PellumTest, AGravestoneKeepsItsFirstModelAndSplashesOnce)
{
    QimPtr<Gravestone> g(static_cast<Gravestone*>(CreateTaskObject(CLSID_Gravestone)));
    g->Init();
    EXPECT_STREQ(g->GetMesh()->GetName(), "");
    g->Place(1);
    EXPECT_STREQ(g->GetMesh()->GetName(), "G2");
    g->Remove();
    EXPECT_EQ(g->GetPosition()[0], -999.0f);
    EXPECT_EQ(g->GetPosition()[1], -999.0f);
    // Style 3 would be named G4, so the unchanged name proves that the second placing chose no
    // model.
    g->Place(3);
    EXPECT_STREQ(g->GetMesh()->GetName(), "G2") << "the first model is kept";

    WaterMan water;
    const float level = WaterMan::GetLevel();
    // With gravity off the speed is not increased: from 1 above the surface the first tick leads
    // to 0.2 above it and the second to 0.6 below.
    g->GetState().gravityScale.v = 0;
    g->SetPositionXY(false, 10, level + 1);
    g->SetVelocityXY(0, -40);  // 0.8 a tick: under the surface on the second tick
    SeedLogicRandom(5);
    std::vector<uint32_t> draws;
    for (int t = 0; t < 4; ++t) {
        g->Update(20 * uint32_t(t + 1));
        draws.push_back(GetLogicRandomState().uCount);
    }
    // The count is 0 after seeding and rises once, on the tick that crosses the surface; sinking
    // further draws nothing more.
    EXPECT_EQ(draws, (std::vector<uint32_t>{0, 1, 1, 1}));
    g->Shutdown();
}

}  // namespace
