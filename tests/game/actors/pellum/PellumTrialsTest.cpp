// The computer player's trials on the phantom over the ground fixture's floor: a walk, a jump
// and a backflip go as a real creature's would, a knock-back ends by 2 s, a start inside a
// creature is refused, damage is counted per step, the real creature is the awake and current
// one after every call, a rope trial leaves the creatures' rope alone; the lightning strike's
// prediction and the block check of the idle mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/actors/pellum/NinjaRope.h"
#include "game/actors/pellum/PellumGround.h"
#include "game/world/audio/SoundBankMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/pellum/PellumGroundTest.h"

namespace {

class PellumTrialsTest : public PellumGroundTest {
protected:
    // The real creature under trial, selected, at x 5.
    Pellum& Creature()
    {
        Ready();
        Pellum& p = Stand(5);
        MakeCurrent(p);
        return p;
    }
    // After every trial call: the real creature awake and current, the phantom asleep.
    void ExpectSwappedBack(const Pellum& real)
    {
        EXPECT_EQ(real.m_bSuspended, 0);
        EXPECT_EQ(m_pellums->GetPhantom()->m_bSuspended, 1);
        EXPECT_EQ(PellumMan::GetCurrentPellum(), &real);
    }
    Pellum& Phantom() { return *m_pellums->GetPhantom(); }
    static std::vector<float> At(const float* p) { return {p[0], p[1]}; }
};

// The phantom's walk is the real creature's, step for step, from the same point and input.
TEST_F(PellumTrialsTest, AWalkTrialIsTheRealWalk)
{
    for (int32_t kind : {Pellum::kMoveWalkLeft, Pellum::kMoveWalkRight}) {
        SCOPED_TRACE(kind);
        Clear();
        Pellum& real = Creature();
        const float start[3] = {20, kFloor, 0};
        ASSERT_EQ(m_pellums->BeginSimulation(kind, start), 0);
        ExpectSwappedBack(real);
        std::vector<std::vector<float>> trial{At(Phantom().GetPosition())};
        for (int t = 0; t < 30; ++t) {
            const Pellum::PhantomStep step = m_pellums->StepPhantom();
            ExpectSwappedBack(real);
            EXPECT_EQ(step.uClock, uint32_t(20 * (t + 1)));
            EXPECT_EQ(At(step.vStart), trial.back());
            trial.push_back(At(step.vEnd));
        }
        m_pellums->ReleasePhantom(kind == Pellum::kMoveWalkRight ? 1 : 0);
        ExpectSwappedBack(real);
        EXPECT_EQ(Phantom().GetPad().uHeld & (kPadLeft | kPadRight), 0u);
        EXPECT_FALSE(Phantom().IsActive());

        real.SetPositionXY(true, start[0], start[1]);
        real.m_Rec.m_nFacing.v = kind == Pellum::kMoveWalkRight ? 1 : 0;
        real.SetOrientationXYZ(true, 0, kind == Pellum::kMoveWalkRight ? PellumGround::kPi : 0, 0);
        const uint32_t held = kind == Pellum::kMoveWalkRight ? kPadRight : kPadLeft;
        std::vector<std::vector<float>> walked;
        for (int t = 0; t <= 30; ++t) {
            Tick(real, 1, held);
            walked.push_back(At(real.GetPosition()));
        }
        EXPECT_EQ(walked, trial);
        EXPECT_NE(trial.back()[0], start[0]);
    }
}

// The jump goes off at once and then follows the real jump's path to the same landing.
TEST_F(PellumTrialsTest, AJumpTrialSkipsTheTakeOffWaitAndLandsWhereTheRealJumpLands)
{
    Pellum& real = Creature();
    const float start[3] = {15, kFloor, 0};
    ASSERT_EQ(m_pellums->BeginSimulation(Pellum::kMoveJumpRight, start), 0);
    EXPECT_EQ(Phantom().GetPad().uHeld & kPadJump, 0u);
    std::vector<std::vector<float>> trial;
    for (int t = 0; t < 150; ++t) {
        const Pellum::PhantomStep step = m_pellums->StepPhantom();
        if (t == 0) {
            EXPECT_EQ(Phantom().GetStateStep(), 5) << "launched at the first step";
        }
        trial.push_back(At(step.vEnd));
        if (step.uState == PELLUM_STATE_IDLE) break;
    }
    ASSERT_EQ(Phantom().GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
    m_pellums->EndSimulation();
    ExpectSwappedBack(real);

    real.SetPositionXY(true, start[0], start[1]);
    Tick(real, 1, kPadJump);
    std::vector<std::vector<float>> jumped;
    for (int t = 0; t < 200 && real.GetStateWord() != PELLUM_STATE_IDLE; ++t) {
        const bool launched = real.GetStateStep() == 5;
        Tick(real, 1);
        if (launched || real.GetStateStep() == 5) jumped.push_back(At(real.GetPosition()));
    }
    ASSERT_EQ(real.GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
    EXPECT_EQ(jumped, trial);
    EXPECT_GT(trial.back()[0], start[0] + 1.0f);
    EXPECT_NEAR(trial.back()[1], kFloor, 1e-4f);
}

// A backflip facing right starts at the backflip step and goes back (left) on the flip's vector.
TEST_F(PellumTrialsTest, ABackflipTrialTakesTheBackflipStep)
{
    for (int32_t kind : {Pellum::kMoveBackflipRight, Pellum::kMoveBackflipLeft}) {
        SCOPED_TRACE(kind);
        Clear();
        Pellum& real = Creature();
        const float start[3] = {20, kFloor, 0};
        m_pellums->BeginSimulation(kind, start);
        EXPECT_EQ(Phantom().GetStateWord(), uint32_t(PELLUM_STATE_JUMPING));
        EXPECT_EQ(Phantom().GetStateStep(), 4);
        m_pellums->StepPhantom();
        ExpectSwappedBack(real);
        EXPECT_TRUE(Phantom().GetFlags2() & PF2_BACKFLIP);
        // The flip's vector (-10, 120) turned to the facing, less one tick of gravity on y.
        const float vx = kind == Pellum::kMoveBackflipRight ? -10.0f : 10.0f;
        EXPECT_FLOAT_EQ(Phantom().GetVelocity()[0], vx);
        EXPECT_GT(Phantom().GetVelocity()[1], 100.0f);
        m_pellums->EndSimulation();
    }
}

// A restore of the creatures' and their manager's blocks between two steps of a jump trial goes
// on as the uninterrupted trial, with the phantom still asleep between the steps.
TEST_F(PellumTrialsTest, ARestoreBetweenTwoTrialStepsGoesOnAlike)
{
    Pellum& real = Creature();
    const float start[3] = {15, kFloor, 0};
    ASSERT_EQ(m_pellums->BeginSimulation(Pellum::kMoveJumpRight, start), 0);
    for (int t = 0; t < 5; ++t) m_pellums->StepPhantom();
    auto save = [](TaskObject& task) {
        std::vector<uint8_t> block(task.GetStateSize());
        task.SaveState(block.data());
        return block;
    };
    const std::vector<uint8_t> phantom = save(Phantom()), creature = save(real), manager = save(*m_pellums);
    const LogicRandomState random = GetLogicRandomState();
    auto run = [&] {
        std::vector<std::vector<float>> path;
        for (int t = 0; t < 40; ++t) {
            const Pellum::PhantomStep step = m_pellums->StepPhantom();
            ExpectSwappedBack(real);
            path.push_back({step.vEnd[0], step.vEnd[1], float(step.uState), float(step.uClock)});
        }
        return path;
    };
    const std::vector<std::vector<float>> first = run();
    const std::vector<uint8_t> endPhantom = save(Phantom());
    const uint32_t draws = GetLogicRandomState().uCount;
    ASSERT_TRUE(Phantom().CheckState(phantom.data()));
    Phantom().LoadState(phantom.data());
    Phantom().PostRestore();
    real.LoadState(creature.data());
    real.PostRestore();
    m_pellums->LoadState(manager.data());
    SetLogicRandomState(random);
    ExpectSwappedBack(real);
    EXPECT_EQ(run(), first);
    EXPECT_EQ(save(Phantom()), endPhantom);
    EXPECT_EQ(GetLogicRandomState().uCount, draws);
    m_pellums->EndSimulation();
}

TEST_F(PellumTrialsTest, AMoveStartingInsideACreatureIsRefused)
{
    Pellum& real = Creature();
    Pellum& other = Stand(30);
    const float start[3] = {30, kFloor, 0};
    EXPECT_EQ(m_pellums->BeginSimulation(Pellum::kMoveWalkRight, start), 1);
    ExpectSwappedBack(real);
    EXPECT_EQ(Phantom().GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
    EXPECT_EQ(Phantom().GetPad().uHeld, 0u);
    EXPECT_EQ(Phantom().GetTrialClock(), 0u);
    EXPECT_EQ(other.GetPosition()[0], 30.0f);
    m_pellums->EndSimulation();
}

// Launched straight up far enough never to land in 2 s: done at the 101st step, clock 2020.
TEST_F(PellumTrialsTest, AKnockBackTrialEndsAfterTwoSeconds)
{
    Pellum& real = Creature();
    const float up[3] = {0, 400, 0};
    m_pellums->BeginBlastSimulation(&real, up);
    ExpectSwappedBack(real);
    EXPECT_EQ(Phantom().GetStateWord(), uint32_t(PELLUM_STATE_BLASTED));
    EXPECT_EQ(At(Phantom().GetPosition()), At(real.GetPosition()));
    int steps = 0;
    float at[3];
    bool done = false;
    while (!done && steps < 200) {
        done = m_pellums->StepBlastSimulation(at);
        ExpectSwappedBack(real);
        ++steps;
    }
    EXPECT_EQ(steps, 101);
    EXPECT_EQ(Phantom().GetTrialClock(), 2020u);
    EXPECT_FALSE(Phantom().IsActive()) << "out of play when done";
    // A small push comes to rest on the floor well before.
    m_pellums->BeginBlastSimulation(&real, std::vector<float>{3, 10, 0}.data());
    steps = 0;
    while (!m_pellums->StepBlastSimulation(at) && steps < 200) ++steps;
    EXPECT_LT(steps, 100);
    EXPECT_EQ(Phantom().GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
    EXPECT_EQ(real.GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
}

// The phantom takes the health and pending damage; a step reports only what it added.
TEST_F(PellumTrialsTest, TheTrialTakesTheCreaturesHealthAndCountsOnlyTheStepsDamage)
{
    Pellum& real = Creature();
    real.SetTeam(1);
    real.SetHealth(20);
    real.GetState().pendingDamage.v = 7;
    const float start[3] = {20, kFloor, 0};
    m_pellums->BeginSimulation(Pellum::kMoveWalkRight, start);
    EXPECT_EQ(Phantom().GetHealth(), 20);
    EXPECT_EQ(Phantom().GetPendingDamage(), 7);
    EXPECT_EQ(Phantom().GetTeam(), 1);
    EXPECT_EQ(m_pellums->StepPhantom().nDamage, 0);
    Phantom().GetState().pendingDamage.v += 4;
    EXPECT_EQ(m_pellums->StepPhantom().nDamage, 0) << "added between steps";
    m_pellums->ReleasePhantomDirection(1);
    EXPECT_EQ(Phantom().GetPad().uHeld & kPadRight, 0u);
    m_pellums->EndSimulation();
    EXPECT_EQ(real.GetPendingDamage(), 7);
    EXPECT_EQ(real.GetHealth(), 20);
}

// Direction 1 lets go of right, 0 of left, anything else of nothing.
TEST_F(PellumTrialsTest, ClearHeldDirectionByDirection)
{
    Creature();
    const struct {
        int32_t direction;
        uint32_t left;
    } cases[] = {{1, kPadLeft | kPadJump}, {0, kPadRight | kPadJump}, {2, kPadLeft | kPadRight | kPadJump},
                 {-1, kPadLeft | kPadRight | kPadJump}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        Phantom().m_Rec.m_Pad.v.uHeld = kPadLeft | kPadRight | kPadJump;
        Phantom().ClearHeldDirection(c.direction);
        EXPECT_EQ(Phantom().GetPad().uHeld, c.left);
    }
}

// The trial swings the simulation rope; the creatures' rope keeps its block and its place.
TEST_F(PellumTrialsTest, ARopeTrialLeavesTheGameRopeAsItWas)
{
    Pellum& real = Creature();
    NinjaRope* game = m_pellums->GetGameRope();
    ASSERT_TRUE(game && m_pellums->GetSimulationRope());
    std::vector<uint8_t> before(game->GetStateSize()), after(before.size());
    game->SaveState(before.data());
    const float start[3] = {20, kFloor, 0};
    m_pellums->BeginRopeSimulation(start);
    ExpectSwappedBack(real);
    EXPECT_EQ(m_pellums->GetNinjaRope(), game);
    EXPECT_TRUE(Phantom().GetCollisionRecord()->uFlags & 0x84);
    Phantom().SetHeldModel(WeaponKind::Rope);
    Phantom().m_Rec.m_fAimShown.v = 90;
    for (int t = 0; t < 10; ++t) {
        const uint32_t fire = t == 0 ? uint32_t(kPadFire) : 0u;
        Phantom().m_Rec.m_Pad.v.uHeld = Phantom().m_Rec.m_Pad.v.uPressed = fire;
        m_pellums->StepRopeSimulation();
        ExpectSwappedBack(real);
        EXPECT_EQ(m_pellums->GetNinjaRope(), game);
    }
    EXPECT_EQ(Phantom().GetTrialClock(), 200u);
    m_pellums->ResetSimulation();
    game->SaveState(after.data());
    EXPECT_EQ(after, before);
    EXPECT_EQ(m_pellums->GetNinjaRope(), game);
    ExpectSwappedBack(real);
}

// The nearest record centre within 20 units of the (moved) point, of records enabled and owned.
TEST_F(PellumTrialsTest, TheDiagonalStrikeFindsTheNearestRecordWithinTwenty)
{
    Pellum& real = Creature();
    Pellum& target = Stand(30);
    float point[3] = {30, kFloor, 0};
    EXPECT_EQ(real.FindFirstHitOnDiagonal(point, 0), &target);
    float far[3] = {30, kFloor + 25.0f, 0};
    Pellum* none = nullptr;
    // Straight above the target by 25 and out of the ray's way: no centre within 20.
    target.SetCollisionEnabled(false);
    EXPECT_EQ(real.FindFirstHitOnDiagonal(far, 1), none);
    float at[3] = {30, kFloor, 0};
    EXPECT_NE(real.FindFirstHitOnDiagonal(at, 1), &target) << "a disabled record is passed over";
    target.SetCollisionEnabled(true);
    float beside[3] = {30, kFloor + 2.5f + 19.9f, 0};
    EXPECT_EQ(real.FindFirstHitOnDiagonal(beside, 0), &target);
}

// The saved idle mode must be one of the ten; a refused block leaves the creature as it was.
TEST_F(PellumTrialsTest, TheBlockCheckTakesIdleModesZeroToNine)
{
    Pellum& p = Creature();
    std::vector<uint8_t> own(p.GetStateSize()), block(own.size()), after(own.size());
    p.SaveState(own.data());
    const size_t at = offsetof(Pellum::Record, m_nIdleMode) + 4;
    for (int32_t mode : {-1, 0, 9, 10}) {
        SCOPED_TRACE(mode);
        block = own;
        std::memcpy(&block[at], &mode, 4);
        const bool valid = mode >= 0 && mode <= 9;
        EXPECT_EQ(p.CheckState(block.data()), valid);
        p.SaveState(after.data());
        EXPECT_EQ(after, own);
    }
}

// A random line draws first, for the phantom too, and is said from the chosen bank.
TEST_F(PellumTrialsTest, ARandomLineDrawsAlsoForThePhantom)
{
    Pellum& p = Creature();
    p.SetSpeechBank("Scouser", "Speech");
    EXPECT_EQ(p.m_nSpeechBank, SoundBankMan::FindBank("Scouser"));
    static const int32_t kLines[3] = {7, 21, 38};
    for (bool phantom : {false, true}) {
        SCOPED_TRACE(phantom);
        Pellum& who = phantom ? Phantom() : p;
        who.m_nSpeechBank = p.m_nSpeechBank;
        const LogicRandomState before = GetLogicRandomState();
        const uint32_t r = LogicRandomBelow(3);
        SetLogicRandomState(before);
        who.m_nLastSpeech = -1;
        who.PlayRandomSpeech(kLines, 3, -1, 1);
        // One draw of three made: the generator stands where one such draw leaves it.
        const uint32_t next = LogicRandomBelow(1000000);
        SetLogicRandomState(before);
        LogicRandomBelow(3);
        EXPECT_EQ(next, LogicRandomBelow(1000000));
        EXPECT_EQ(who.m_nLastSpeech, phantom ? -1 : kLines[r]);
    }
    // Released: no bank, and an unknown name is the default voice.
    p.SetSpeechBank(nullptr, nullptr);
    EXPECT_EQ(p.m_nSpeechBank, -1);
    p.SetSpeechBank("NoSuchVoice", "");
    EXPECT_EQ(p.m_nSpeechBank, 1);
}

}  // namespace

namespace {

// In the actor world with the match's own creatures, weapons and display: a batch of every
// kind of trial leaves every block of the match as it was, but the phantom's, the simulation
// rope's and the phantom's collision record; nothing is heard.
class PhantomMatchTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(256, 128);
        Paint(0, 100, 256, 28, 255);
        m_land.FlushCellChanges();
        ActorWorldConfig config;
        config.bRealPellums = true;
        config.bWeapons = true;
        Start(config);
        m_world->Pellums().SelectPellum(0);
        AppLink::s_pfnStartSample = [](int32_t, int32_t) -> SoundInstance* {
            ++s_nSamples;
            return nullptr;
        };
    }
    void TearDown() override
    {
        AppLink::s_pfnStartSample = nullptr;
        ActorTest::TearDown();
    }
    // Every task's block in the tree with its suspended byte, the phantom's and the simulation
    // rope's left out. Sleeping and waking reorder the collision manager's records, so the
    // records are taken by content (the phantom's left out) and the entities' blocks without
    // their record index.
    std::vector<std::vector<uint8_t>> Blocks()
    {
        PellumMan& man = m_world->Pellums();
        TaskObject* root = &man;
        while (root->GetParent()) root = root->GetParent();
        std::vector<std::vector<uint8_t>> blocks;
        auto walk = [&](auto& self, TaskObject* task) -> void {
            if (task == man.GetPhantom() || task == man.GetSimulationRope()) return;
            {
                std::vector<uint8_t> block(task->GetStateSize());
                CollidableEntity* entity = dynamic_cast<CollidableEntity*>(task);
                const int32_t index = entity ? entity->GetCollisionIndex() : 0;
                if (entity) entity->SetCollisionIndex(-2);
                task->SaveState(block.data());
                if (entity) entity->SetCollisionIndex(index);
                if (task == g_pCollisionMan) block = Records();
                block.push_back(task->m_bSuspended);
                blocks.push_back(std::move(block));
                m_names.push_back(typeid(*task).name());
            }
            for (TaskObject* child = task->GetFirstChild(); child; child = child->GetNextSibling()) self(self, child);
        };
        walk(walk, root);
        return blocks;
    }
    // The collision records in use but the phantom's, in byte order.
    std::vector<uint8_t> Records()
    {
        const CollisionRecord* phantom = m_world->Pellums().GetPhantom()->GetCollisionRecord();
        std::vector<std::vector<uint8_t>> records;
        for (int32_t i = 0; i < g_pCollisionMan->GetRecordCount(); ++i) {
            const CollisionRecord* r = g_pCollisionMan->GetRecord(i);
            if (phantom && r->nOwner == phantom->nOwner) continue;
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(r);
            records.emplace_back(bytes, bytes + sizeof(CollisionRecord));
        }
        std::sort(records.begin(), records.end());
        std::vector<uint8_t> all{uint8_t(g_pCollisionMan->GetLastActive())};
        for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
        return all;
    }
    static inline int s_nSamples = 0;
    std::vector<std::string> m_names;
};

TEST_F(PhantomMatchTest, ABatchOfEveryTrialLeavesTheMatchUntouched)
{
    PellumMan& man = m_world->Pellums();
    Pellum& real = *man.GetPellum(0);
    real.SetHealth(40);
    real.GetState().pendingDamage.v = 5;
    s_nSamples = 0;
    const uint32_t mask = m_world->m_hud.GetElementMask();
    const std::vector<std::vector<uint8_t>> before = Blocks();
    const float* at = real.GetPosition();
    const float start[3] = {at[0] + 12.0f, at[1], 0};
    for (int32_t kind = Pellum::kMoveWalkLeft; kind <= Pellum::kMoveBackflipLeft; ++kind) {
        man.BeginSimulation(kind, start);
        for (int t = 0; t < 60; ++t) man.StepPhantom();
        if (kind <= Pellum::kMoveWalkRight)
            man.ReleasePhantom(kind);
        else
            man.EndSimulation();
    }
    const float push[3] = {30, 60, 0};
    man.BeginBlastSimulation(&real, push);
    float p[3];
    for (int t = 0; t < 200 && !man.StepBlastSimulation(p); ++t) {
    }
    man.BeginRopeSimulation(start);
    for (int t = 0; t < 20; ++t) man.StepRopeSimulation();
    man.ResetSimulation();
    const std::vector<std::vector<uint8_t>> after = Blocks();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(m_names[i]);
        ASSERT_EQ(after[i].size(), before[i].size());
        size_t at = 0;
        while (at < after[i].size() && after[i][at] == before[i][at]) ++at;
        EXPECT_EQ(at, after[i].size()) << "the first changed byte";
    }
    EXPECT_EQ(m_world->m_hud.GetElementMask(), mask);
    EXPECT_EQ(s_nSamples, 0);
    EXPECT_EQ(PellumMan::GetCurrentPellum(), &real);
}

}  // namespace
