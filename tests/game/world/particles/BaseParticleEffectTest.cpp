// The particle effect entity over a real particle service: its slots and their placement, the
// starts, timers and stops, the end of an effect that died out, the state block and restores.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "game/world/particles/BaseParticleEffect.h"
#include "tests/game/world/particles/ParticleFxTest.h"

namespace {

// Adds three emitters and three effects to the particle fixture: "Two" with Sparks and Smoke that
// run for ever, "Brief" that dies out, and "Late" whose delay is past the clock's range.
class BaseParticleEffectTest : public ParticleFxTest {
protected:
    void SetUp() override
    {
        ParticleFxTest::SetUp();
        QimPtr<XBasicEmitter> sparks = NewEmitter("Sparks"), smoke = NewEmitter("Smoke"), brief = NewEmitter("Brief");
        for (XBasicEmitter* d : {sparks.get(), smoke.get()}) d->SetEmitterUsesWorldSpace(true);
        // A tenth of a second of particles that live a tenth of a second.
        brief->SetLifeSpan(0.1f);
        // These values replace the endless span and the one-second life that NewEmitter gives, so
        // this emitter can run out by itself, as Sparks and Smoke cannot.
        brief->SetInitialEnergy(0.1f);
        brief->SetRate(100.0f);
        WriteBank({sparks, smoke, brief});
        WriteParticleFile("ParticleList.txt", "Two.txt\nBrief.txt\nLate.txt\n");
        // Slot 0 at once, slot 1 empty, slot 2 after 40 ms.
        WriteParticleFile("Two.txt", "File = Sparks.xml\nDelay = 0\nDelay = 0\nFile = Smoke.xml\nDelay = 0.04\n");
        WriteParticleFile("Brief.txt", "File = Brief.xml\nDelay = 0\n");
        // 5,000,000 s: past 32 bits of milliseconds, read as 2^32 - 1.
        WriteParticleFile("Late.txt", "File = Sparks.xml\nDelay = 5000000\n");
        // The manager reads the bank, the list and the effect files at its birth, so they all have
        // to be on disk by now.
        StartManager();
    }
    void TearDown() override
    {
        // The effects hold emitters, and the base class expects no live emitter once it has
        // dropped the service, so they have to go first.
        effects.clear();
        ParticleFxTest::TearDown();
    }
    // The pointer returned is borrowed: the vector holds the reference, so it stays valid until
    // TearDown. The check inside is an EXPECT because an ASSERT cannot leave a function that
    // returns a value.
    BaseParticleEffect* NewEffect(const char* pName = "Two")
    {
        QimPtr<BaseParticleEffect> fx = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
        EXPECT_TRUE(fx);
        fx->Init();
        fx->SetEffect(pName);
        effects.push_back(fx);
        return fx.get();
    }
    // The translation is the matrix's last row, so m[3][2] is the emitter's z.
    static float Z(XEmitterEntity* e) { return e->GetDescription()->GetEmitterXForm()->m[3][2]; }
    static uint32_t Word(const uint8_t* p, size_t at)
    {
        // The block is plain bytes, so the word is copied out, which needs no alignment at the
        // offset.
        uint32_t w;
        std::memcpy(&w, p + at, 4);
        return w;
    }
    // The effect's tick and the service's frame at the same time.
    void Tick(BaseParticleEffect* fx, uint32_t t)
    {
        // The effect goes first, so an emitter it switches on or off in this tick is already in
        // that state when the service runs its frame.
        fx->Update(t);
        service->Update(t);
    }

    std::vector<QimPtr<BaseParticleEffect>> effects;
};

TEST_F(BaseParticleEffectTest, SlotsZeroAndTwoOnlyTheSecondHeldPlacedHigher)
{
    BaseParticleEffect* fx = NewEffect();
    EXPECT_EQ(fx->GetTaskFlags(), 6u);
    EXPECT_EQ(fx->m_uGroups, kTaskGroupReplay);
    fx->SetPosition(1, 2, 3);
    fx->Start(1);
    ASSERT_TRUE(fx->GetEmitter(0) && fx->GetEmitter(2));
    EXPECT_EQ(fx->GetEmitter(1), nullptr);
    // Bit 2 is "started" and bit 4 "running"; other tests mask the pair with 6. Start(1) sets
    // both, Start(0) just the first.
    EXPECT_EQ(fx->GetState().uFlags, 0x1Fu);
    EXPECT_FALSE(fx->GetEmitter(0)->IsActive()) << "silent until its timer fires";
    fx->Update(20);
    EXPECT_EQ(Z(fx->GetEmitter(0)), 3.0f);
    // EXPECT_EQ compares floats exactly, so the offset of 0.1 is added in float to the height 3
    // given above.
    EXPECT_EQ(Z(fx->GetEmitter(2)), 3.0f + 0.1f);
    EXPECT_TRUE(fx->GetEmitter(0)->IsActive());
    EXPECT_FALSE(fx->GetEmitter(2)->IsActive());
    // A timer is due as soon as the clock reaches it: 1 + 40 = 41 fires at 41, and did not at 20.
    fx->Update(41);
    EXPECT_TRUE(fx->GetEmitter(2)->IsActive()) << "started at clock 1 with 40 ms delay";
}

TEST_F(BaseParticleEffectTest, TheBlockIs213BytesAtItsOffsets)
{
    BaseParticleEffect* fx = NewEffect();
    ASSERT_EQ(fx->GetStateSize(), 213u);
    fx->SetPosition(1, 2, 3);
    fx->SetRotation(0.5f, 0, 0);
    fx->Start(1);
    fx->Update(20);
    uint8_t block[213];
    // Known zeros make a marker word that SaveState left out show up as 0 instead of as stack
    // leftovers.
    std::memset(block, 0, sizeof(block));
    ASSERT_EQ(fx->SaveState(block), 213u);
    // The same word stands around the fields. Ten timers of 12 bytes begin at 4, each with its
    // start time between two such words, so slot k's time is at 8 + 12k and the last timer ends at
    // 124.
    for (size_t at : {0, 4, 12, 16, 120, 124, 128, 136, 140, 156, 160, 176, 180, 196, 200, 208})
        EXPECT_EQ(Word(block, at), 0xC01EE10Cu) << at;
    // A fired timer and an empty slot both read 0; a waiting one keeps its due time, here 1 + 40 =
    // 41 for slot 2 at 8 + 24 = 32.
    EXPECT_EQ(Word(block, 8), 0u) << "slot 0 fired";
    EXPECT_EQ(Word(block, 20), 0u) << "slot 1 empty";
    EXPECT_EQ(Word(block, 32), 41u) << "slot 2 waits";
    EXPECT_EQ(Word(block, 132), 20u);
    // The vectors are compared as IEEE float bits: 0x3F800000 is x = 1, 0x40400000 is z = 3, and
    // 0x3F000000 is the rotation's 0.5.
    EXPECT_EQ(Word(block, 144), 0x3F800000u);
    EXPECT_EQ(Word(block, 152), 0x40400000u);
    EXPECT_EQ(Word(block, 164), 0x3F000000u);
    EXPECT_EQ(Word(block, 184), 0xFAFAFAFAu) << "no wind given yet";
    EXPECT_EQ(Word(block, 204), 0x1Fu);
    EXPECT_EQ(block[212], 0);
    fx->SetWind(0.25f, 0, 0);
    fx->SaveState(block);
    EXPECT_EQ(Word(block, 184), 0x3E800000u);
}

TEST_F(BaseParticleEffectTest, ASecondStartNeedsForceAndThenReplacesEveryEmitter)
{
    BaseParticleEffect* fx = NewEffect();
    fx->Start(1);
    // The service numbers emitters in the order they are made, so the ids tell old from new: 0 and
    // 1 for the first start, 2 and 3 after the forced one. Slot 1 uses up no number.
    EXPECT_EQ(fx->GetEmitter(0)->GetEmitterId(), 0);
    EXPECT_EQ(fx->GetEmitter(2)->GetEmitterId(), 1);
    fx->Start(1);
    EXPECT_EQ(fx->GetEmitter(0)->GetEmitterId(), 0) << "already started";
    fx->Start(1, true);
    EXPECT_EQ(fx->GetEmitter(0)->GetEmitterId(), 2);
    EXPECT_EQ(fx->GetEmitter(2)->GetEmitterId(), 3);
    EXPECT_EQ(fx->GetEmitter(1), nullptr);
}

TEST_F(BaseParticleEffectTest, DelaysCountFromTheLaterArming)
{
    BaseParticleEffect* fx = NewEffect();
    fx->Update(20);
    // Start(0) makes the emitters but arms no timer, so the updates to 40 and 60 pass without
    // switching anything on.
    fx->Start(0);
    EXPECT_EQ(fx->GetState().uFlags & 6u, 2u) << "started, not running";
    fx->Update(40);
    fx->Update(60);
    EXPECT_FALSE(fx->GetEmitter(0)->IsActive());
    // Arming counts from the clock of the last Update: 60 + 0 for slot 0 and 60 + 40 = 100 for
    // slot 2.
    fx->ArmStopTimers();
    EXPECT_EQ(fx->GetState().aTimers[0].uStartTime, 60u);
    EXPECT_EQ(fx->GetState().aTimers[2].uStartTime, 100u);
    fx->Update(80);
    EXPECT_TRUE(fx->GetEmitter(0)->IsActive());
    EXPECT_FALSE(fx->GetEmitter(2)->IsActive());
    fx->Update(100);
    EXPECT_TRUE(fx->GetEmitter(2)->IsActive());
}

TEST_F(BaseParticleEffectTest, AStartBeforeTheFirstUpdateComesOnAtOnce)
{
    BaseParticleEffect* fx = NewEffect();
    fx->Start(1);
    // A new effect counts from clock 1 until its first Update, giving 1 + 0 and 1 + 40. After an
    // explicit Update(0) the same delays give 1 and 40, as the table in the next test shows.
    EXPECT_EQ(fx->GetState().aTimers[0].uStartTime, 1u) << "a zero delay is still armed";
    EXPECT_EQ(fx->GetState().aTimers[2].uStartTime, 41u);
    fx->Update(50);
    EXPECT_TRUE(fx->GetEmitter(0)->IsActive());
    EXPECT_TRUE(fx->GetEmitter(2)->IsActive());
}

// Clock plus delay stops at 0xFFFFFFFF instead of wrapping. From 0xFFFFFFD7, 40 ms lands exactly
// there; from 0xFFFFFFF0 the sum would wrap to 24 and the emitter would come on at once.
TEST_F(BaseParticleEffectTest, ATimerPastTheEndOfTheClockArmsAtItsLastMillisecond)
{
    const struct {
        const char* effect;
        uint32_t clock;
        uint32_t slot0, slot2;  // start times; 0 for a slot without an emitter
    } cases[] = {
        {"Two", 0xFFFFFFF0u, 0xFFFFFFF0u, 0xFFFFFFFFu},  // 40 ms would wrap to 24
        {"Two", 0xFFFFFFD7u, 0xFFFFFFD7u, 0xFFFFFFFFu},  // 40 ms to the last millisecond exactly
        {"Two", 0xFFFFFFD6u, 0xFFFFFFD6u, 0xFFFFFFFEu},
        {"Two", 0, 1, 40},                               // a zero clock and delay would read as not armed
        {"Late", 1, 0xFFFFFFFFu, 0},
        {"Late", 3000000000u, 0xFFFFFFFFu, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effect << " at " << c.clock);
        // Each case gets a new effect, so no timer or flag carries over from the case before.
        BaseParticleEffect* fx = NewEffect(c.effect);
        fx->Update(c.clock);
        fx->Start(1);
        EXPECT_EQ(fx->GetState().aTimers[0].uStartTime, c.slot0);
        EXPECT_EQ(fx->GetState().aTimers[2].uStartTime, c.slot2);
        // A clock of 0 has to move on to reach the start time 1. The other cases repeat their own
        // clock, where a zero delay is already due and "Late" still waits for 0xFFFFFFFF.
        fx->Update(c.clock == 0 ? 20 : c.clock);
        EXPECT_EQ(fx->GetEmitter(0)->IsActive(), c.slot0 <= (c.clock == 0 ? 20 : c.clock)) << "a zero delay fires at once";
    }
}

TEST_F(BaseParticleEffectTest, StopLetsParticlesLiveOrTakesThemAtOnce)
{
    for (uint32_t options : {0u, 1u}) {
        BaseParticleEffect* fx = NewEffect();
        fx->Start(1);
        // Half a second at ten particles a second, each living one second, leaves some alive at
        // the stop.
        for (uint32_t t = 20; t <= 500; t += 20) Tick(fx, t);
        // The effect empties its slot on Stop, so this reference keeps the emitter readable. The
        // counts below include it: 2 means the service holds the emitter too, 1 means nobody else
        // does.
        QimPtr<XEmitterEntity> held = fx->GetEmitter(0);
        ASSERT_GT(held->GetParticleCount(), 0);
        fx->Stop(options);
        EXPECT_EQ(fx->GetEmitter(0), nullptr);
        EXPECT_EQ(fx->GetState().uFlags & 6u, 0u);
        service->Update(520);
        EXPECT_EQ(held->GetKillRequested(), options == 1);
        if (options == 0) {
            EXPECT_FALSE(held->IsActive());
            EXPECT_GT(held->GetParticleCount(), 0) << "the particles live out their lives";
            EXPECT_EQ(held->GetRefCount(), 2u) << "the service still draws them";
        } else {
            EXPECT_EQ(held->GetRefCount(), 1u) << "the service let go: they vanished";
        }
        // Emitters left by the first round are cleared out before the second one starts.
        service->KillAllEmitters();
        service->Update(600);
    }
}

TEST_F(BaseParticleEffectTest, ACancelledEffectLivesWhileItsParticlesDo)
{
    BaseParticleEffect* fx = NewEffect();
    fx->Start(1);
    for (uint32_t t = 20; t <= 300; t += 20) Tick(fx, t);
    // Cancelling silences the emitters and clears "running" but keeps "started" and the slots,
    // which is what lets ArmStopTimers bring the same effect back later.
    fx->CancelStopTimers();
    EXPECT_FALSE(fx->GetEmitter(0)->IsActive());
    EXPECT_EQ(fx->GetState().uFlags & 6u, 2u);
    EXPECT_TRUE(fx->IsAlive());
    // The last particles were born by 300 and live one second, so 2000 is well past their end.
    for (uint32_t t = 320; t <= 2000; t += 20) Tick(fx, t);
    EXPECT_FALSE(fx->IsAlive()) << "the last particles died";
    ASSERT_TRUE(fx->GetEmitter(0)) << "a silent effect is not released";
    fx->ArmStopTimers();
    fx->Update(2020);
    EXPECT_TRUE(fx->GetEmitter(0)->IsActive());
}

TEST_F(BaseParticleEffectTest, AnEffectThatDiedOutReleasesItself)
{
    BaseParticleEffect* fx = NewEffect("Brief");
    fx->Start(1);
    QimPtr<XEmitterEntity> held = fx->GetEmitter(0);
    uint32_t t = 20;
    // Brief emits for 0.1 s and its particles live 0.1 s, so it should end after about 0.2 s. The
    // limit of 2000 ends the loop if the slot is never emptied.
    for (; t <= 2000 && fx->GetEmitter(0); t += 20) Tick(fx, t);
    EXPECT_EQ(fx->GetEmitter(0), nullptr);
    EXPECT_LT(t, 1000u);
    EXPECT_EQ(fx->GetState().uFlags & 6u, 0u);
    EXPECT_TRUE(held->GetKillRequested());
}

TEST_F(BaseParticleEffectTest, ARestoreRebuildsTheEmittersOfARunningEffect)
{
    BaseParticleEffect* fx = NewEffect();
    fx->SetPosition(0, 0, 5);
    fx->Start(1);
    fx->Update(20);
    uint8_t block[213];
    fx->SaveState(block);
    // The target has emitters of its own before the restore, started but not armed, so the test
    // also sees them replaced.
    BaseParticleEffect* other = NewEffect();
    other->Start(0);
    XEmitterEntity* before = other->GetEmitter(0);
    QimPtr<XEmitterEntity> kept = before;
    // The order is check, load, then PostRestore, which makes the emitters from the loaded state.
    ASSERT_TRUE(other->CheckState(block));
    other->LoadState(block);
    other->PostRestore();
    EXPECT_TRUE(kept->GetKillRequested()) << "the emitter before the restore is asked to go";
    ASSERT_TRUE(other->GetEmitter(0) && other->GetEmitter(2));
    EXPECT_TRUE(other->GetEmitter(0)->IsActive()) << "its timer had fired";
    EXPECT_FALSE(other->GetEmitter(2)->IsActive());
    EXPECT_EQ(Z(other->GetEmitter(2)), 5.1f);
    // The restored timer still holds the saved effect's due time of 41.
    other->Update(41);
    EXPECT_TRUE(other->GetEmitter(2)->IsActive());
    // A block of an effect that was not started empties the slots.
    BaseParticleEffect* idle = NewEffect();
    idle->SaveState(block);
    other->LoadState(block);
    other->PostRestore();
    EXPECT_EQ(other->GetEmitter(0), nullptr);
    EXPECT_EQ(other->GetEmitter(2), nullptr);
}

TEST_F(BaseParticleEffectTest, BlocksWithVectorsThatAreNoNumbersAreRefused)
{
    BaseParticleEffect* fx = NewEffect();
    uint8_t good[213];
    fx->SaveState(good);
    EXPECT_TRUE(fx->CheckState(good));
    const float bad[] = {NAN, INFINITY, -INFINITY};
    // Three vectors of 12 bytes start at 144, 164 and 184, with 8 bytes of marker words after the
    // first two, which the loop skips. That makes nine floats, each tried with three bad values.
    for (size_t at = 144; at < 196; at += 4) {
        if ((at >= 156 && at < 164) || (at >= 176 && at < 184)) continue;
        for (float v : bad) {
            uint8_t block[213];
            // A fresh copy of the good block each time means that a refusal comes from this one
            // float.
            std::memcpy(block, good, sizeof(block));
            std::memcpy(block + at, &v, 4);
            EXPECT_FALSE(fx->CheckState(block)) << at;
        }
    }
}

TEST_F(BaseParticleEffectTest, AFullPoolLeavesTheSlotsEmpty)
{
    BaseParticleEffect* fx = NewEffect();
    ASSERT_EQ(XCustomInstance::Pool().Resize(0), S_OK);
    fx->Start(1);
    EXPECT_EQ(fx->GetEmitter(0), nullptr);
    EXPECT_EQ(fx->GetEmitter(2), nullptr);
    EXPECT_EQ(fx->GetState().uFlags & 6u, 6u) << "the effect runs with the emitters it got";
    // The first Update finds no emitter left to wait for and clears both flags.
    fx->Update(20);
    EXPECT_EQ(fx->GetState().uFlags & 6u, 0u) << "and, having none, is over at once";
}

TEST_F(BaseParticleEffectTest, AnUnknownEffectStartsNothing)
{
    BaseParticleEffect* fx = NewEffect("NoSuchEffect");
    EXPECT_EQ(fx->GetEffect(), nullptr);
    EXPECT_EQ(fx->GetState().uFlags & 1u, 1u);
    fx->Start(1);
    fx->Update(20);
    // Ten is the number of slots an effect has.
    for (uint32_t k = 0; k < 10; ++k) EXPECT_EQ(fx->GetEmitter(k), nullptr);
    EXPECT_EQ(fx->GetState().uFlags & 6u, 0u);
    EXPECT_EQ(service->GetEmitterCount(), 0);
}

}  // namespace
