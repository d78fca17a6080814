// The particle service: its clock, the list of entities with their removal one update after
// the emitter finished and the node one update later, the kill of every emitter releasing
// every object it made, the budget, pause, the birth reset and the death message.
#include <gtest/gtest.h>

#include "src/app/TaskManager.h"
#include "tests/app/particles/ParticleTest.h"

namespace {

using ParticleServiceTest = ParticleTest;

// Drives the service in two ways: FrameUpdate and the task manager pass absolute times whose
// differences move the clock, while Update is given the clock time itself. Times go in as
// milliseconds and the entities keep seconds, so 250 becomes 0.25. Entities returned by Start are
// shared with the service's list, which is why the tests follow reference counts and drop their
// own pointers before checking that something is gone. Removal is spread over several updates, so
// the order and number of Update calls are part of what is tested.
TEST_F(ParticleServiceTest, TheFirstFrameOnlyRecordsTheTimeAndLaterOnesAdvanceTheClock)
{
    EXPECT_EQ(service->GetUpdateFlags(), kTaskPerFrame);
    // Before any frame there is no time to subtract. Taken as a real time, this value would make
    // the first frame at 5000 advance the clock by 5001 instead of 0.
    EXPECT_EQ(service->GetLastFrameTime(), 0xFFFFFFFFu);
    // now -> clock after the frame update
    const std::pair<uint32_t, uint32_t> frames[] = {{5000, 0}, {5040, 40}, {5040, 40}, {5100, 100}};
    // The repeated 5040 is a frame of no length and must leave the clock where it is.
    for (auto [now, clock] : frames) {
        EXPECT_EQ(service->FrameUpdate(now), kTaskEveryFrame);
        EXPECT_EQ(service->GetClock(), clock) << "at " << now;
        EXPECT_EQ(service->GetLastFrameTime(), now);
    }
    EXPECT_EQ(service->AdvanceClock(25), kTaskEveryFrame);
    EXPECT_EQ(service->GetClock(), 125u);
    EXPECT_EQ(service->GetLastFrameTime(), 5100u) << "the frame time is not touched";
    // 32-bit arithmetic across the wrap of the absolute time: 0xFFFFFFF0 -> 0x10 is 32 ms.
    service->FrameUpdate(0xFFFFFFF0u);
    service->FrameUpdate(0x10u);
    EXPECT_EQ(service->GetClock(), 125u + (0xFFFFFFF0u - 5100u) + 32u);
}

TEST_F(ParticleServiceTest, TheTaskManagersPerFramePassRunsTheService)
{
    QimPtr<TaskManager> tm = static_cast<TaskManager*>(static_cast<IXTypedObject*>(QimCreateInstance(CLSID_TaskManager)));
    ASSERT_TRUE(tm);
    ASSERT_EQ(tm->Initialise(TaskLimits()), S_OK);
    tm->SetMode(1);
    // Paused on purpose, so that the reset by the birth message from AddTask can be seen.
    service->SetPaused(true);
    tm->AddTask(service, kRootTaskHandle);
    EXPECT_FALSE(service->GetPaused()) << "the birth resets the service";
    // Started only after AddTask, because the birth also empties the list of emitters.
    QimPtr<XEmitterEntity> e = Start(NewDescription());
    // The pass at 1000 only records the time; the next two add 100 and 150, which makes the 250
    // below.
    for (uint32_t t : {1000u, 1100u, 1250u}) ASSERT_EQ(tm->Update(&t), S_OK);
    EXPECT_EQ(service->GetClock(), 250u);
    EXPECT_EQ(StateOf(e)->m_Now, 0.25f) << "the entity ran at the clock";
    tm = nullptr;  // its shut-down sends the death message
    // The fixture still holds the service here, so it is the death message and not the destructor
    // that clears the instance.
    EXPECT_EQ(ParticleService::GetInstance(), nullptr);
}

// Expiry at 0.1 s with no particles: Finished is set by the update at 0.15 s, the service lets
// go of the entity at 0.2 s and frees the node at 0.25 s.
TEST_F(ParticleServiceTest, AFinishedEmitterIsLetGoOneUpdateLaterAndItsNodeOneMore)
{
    QimPtr<XBasicEmitter> d = NewDescription();
    d->SetLifeSpan(0.1f);
    // With no particles to wait for, the expiry alone decides when this emitter finishes.
    d->SetRate(0.0f);
    QimPtr<XEmitterEntity> a = Start(d), b = Start(NewDescription());
    EXPECT_EQ(a->GetEmitterId(), 0);
    EXPECT_EQ(b->GetEmitterId(), 1);
    EXPECT_EQ(service->GetNextEmitterId(), 2);
    EXPECT_TRUE(a->GetStarted());
    EXPECT_EQ(service->GetEmitterCount(), 2);
    EXPECT_EQ(a->GetRefCount(), 2u) << "the list's and ours";
    // State expected after the update at t: refs counts the references to the first entity, nodes
    // the entries in the service's list, emptied ones included.
    struct Step {
        uint32_t t;
        bool finished, removed;
        uint32_t refs;
        int32_t nodes;
    };
    // At 200 the list's reference goes, so refs falls from 2 to 1, yet the emptied node still
    // counts. At 250 one node is left, that of the second emitter, which has not expired.
    const Step steps[] = {
        {50, false, false, 2, 2}, {150, true, false, 2, 2}, {200, true, true, 1, 2}, {250, true, true, 1, 1}};
    for (const Step& s : steps) {
        service->Update(s.t);
        EXPECT_EQ(StateOf(a)->m_Finished, s.finished) << s.t;
        EXPECT_EQ(a->GetRemoved(), s.removed) << s.t;
        EXPECT_EQ(a->GetRefCount(), s.refs) << s.t;
        EXPECT_EQ(service->GetEmitterCount(), s.nodes) << s.t;
    }
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(a->GetParticleCount(), 0);
    EXPECT_FALSE(b->GetRemoved());
    // A removed entity ignores every setter.
    const float lifeSpan = a->GetDescription()->GetLifeSpan();
    a->SetActive(true);
    a->SetLifeSpan(9.0f);
    EXPECT_FALSE(a->GetDescription()->GetActive());
    EXPECT_EQ(a->GetDescription()->GetLifeSpan(), lifeSpan);
}

TEST_F(ParticleServiceTest, KillingEveryEmitterReleasesEveryObjectTheServiceMade)
{
    const QimClass* classes[] = {XBasicEmitter::GetClassObject(), XMissileTrailEmitter::GetClassObject(),
                                 XSnowEmitter::GetClassObject(), XRainEmitter::GetClassObject(),
                                 XParticleSet::GetClassObject()};
    // Taken before anything is created, so that the comparison at the end shows just what this
    // test left behind.
    std::vector<uint32_t> before;
    for (const QimClass* c : classes) before.push_back(c->GetLiveCount());
    const uint16_t customs = XCustomInstance::GetPoolUsed();
    {
        QimPtr<XBasicEmitter> secondary = NewDescription(), death = NewDescription();
        // Only the first emitter has children. Its description allows 4 particles, which gives the
        // 4 secondary and 4 death emitters counted below.
        QimPtr<XEmitterEntity> held[] = {Start(NewDescription(), secondary, death),
                                         Start(NewDescription<XMissileTrailEmitter>()),
                                         Start(NewDescription<XSnowEmitter>()), Start(NewDescription<XRainEmitter>())};
        for (uint32_t t = 0; t <= 500; t += 50) service->Update(t);
        EXPECT_EQ(service->GetEmitterCount(), 4 + 4 + 4) << "four secondary and four death children";
        EXPECT_GT(service->GetLiveParticleCount(), 0);
        // Every emitter takes one custom instance from the pool, children included: 4 + 4 + 4 =
        // 12.
        EXPECT_EQ(XCustomInstance::GetPoolUsed(), customs + 12u);
        // This only marks the entities. The next update lets go of them, and the one after that
        // frees their nodes.
        service->KillAllEmitters();
        for (const auto& e : held) EXPECT_TRUE(e->GetKillRequested());
        service->Update(0);
        EXPECT_EQ(service->GetLiveParticleCount(), 0);
        EXPECT_EQ(service->GetEmitterCount(), 12) << "the emptied nodes go on the next update";
        // The entities we hold stay valid, no longer updated.
        const int32_t live = held[0]->GetParticleCount();
        service->Update(600);
        EXPECT_EQ(service->GetEmitterCount(), 0);
        // The time moved on to 600, but an entity outside the list is no longer run, so its own
        // count stands still.
        EXPECT_EQ(held[0]->GetParticleCount(), live);
        EXPECT_EQ(held[0]->GetRefCount(), 1u);
        // Calling a setter on an entity the service has let go of must still be allowed for
        // whoever holds it.
        held[0]->SetPosition(XMath::XVector3f{1, 2, 3});
    }
    // Checked outside the block above, because the descriptions and entities held there are alive
    // until it ends.
    for (size_t i = 0; i < std::size(classes); ++i) EXPECT_EQ(classes[i]->GetLiveCount(), before[i]) << classes[i]->GetName();
    EXPECT_EQ(XEmitterEntity::GetLiveCount(), 0u);
    EXPECT_EQ(XCustomInstance::GetPoolUsed(), customs);
    EXPECT_EQ(service->GetParticleBytes(), 0);
}

// Bytes per basic particle here: 20 + 20, none of the extras.
TEST_F(ParticleServiceTest, TheBudgetCountsEveryEmitterAndAnEmitterOverItHasNoParticles)
{
    QimPtr<XBasicEmitter> big = NewDescription();
    // 26214 x 40 bytes. The 160 bytes of a second emitter would bring the total to 1,048,720, more
    // than the budget allows.
    big->SetMaxParticles(26214);  // 1,048,560 bytes
    QimPtr<XEmitterEntity> a = Start(big);
    EXPECT_EQ(StateOf(a)->m_BudgetBytes, 1048560);
    EXPECT_EQ(service->GetParticleBytes(), 1048560);
    QimPtr<XEmitterEntity> b = Start(NewDescription());
    // The emitter is refused its particles, not its start: it gets an entity with a maximum of 0
    // that charges nothing to the budget.
    EXPECT_EQ(b->GetDescription()->GetMaxParticles(), 0u) << "4 x 40 more would pass the budget";
    EXPECT_EQ(StateOf(b)->m_BudgetBytes, 0);
    for (uint32_t t = 0; t <= 1000; t += 100) service->Update(t);
    EXPECT_EQ(b->GetParticleCount(), 0);
    EXPECT_GT(a->GetParticleCount(), 0);
    service->KillAllEmitters();
    service->Update(1000);
    // The update has dropped the list's reference and this drops the last one. As long as we held
    // the entity, its bytes would stay charged.
    a = nullptr;
    EXPECT_EQ(service->GetParticleBytes(), 0) << "an entity's end gives its budget back";
    QimPtr<XEmitterEntity> c = Start(NewDescription());
    EXPECT_EQ(c->GetDescription()->GetMaxParticles(), 4u);
    EXPECT_EQ(service->GetParticleBytes(), 160);
}

TEST_F(ParticleServiceTest, WhilePausedNothingAgesOrEmitsAndTheLifeSpanWaits)
{
    QimPtr<XBasicEmitter> d = NewDescription();
    d->SetLifeSpan(1.0f);
    QimPtr<XEmitterEntity> e = Start(d);
    service->Update(0);    // 1 particle: the first emission is due at once
    service->Update(200);  // 2 more
    const int32_t live = e->GetParticleCount();
    EXPECT_EQ(live, 3);
    service->SetPaused(true);
    // The clock goes from 200 to 2200 during the pause, and these 2000 ms are added to the expiry.
    // Otherwise the emitter, due to end at 1 s, would already be past its life span at the update
    // at 2300.
    service->Update(2200);
    EXPECT_EQ(e->GetParticleCount(), live);
    EXPECT_FLOAT_EQ(StateOf(e)->m_ExpiryTime, 3.0f) << "1 s plus the 2 s paused";
    EXPECT_EQ(e->GetDescription()->GetParticleSet()->GetPositionSize().GetCount(), 3u);
    service->SetPaused(false);
    service->Update(2300);
    EXPECT_EQ(e->GetParticleCount(), 4) << "one more at 10 a second";
}

TEST_F(ParticleServiceTest, TheBirthResetsTheServiceAndTheDeathClearsItsInstance)
{
    QimPtr<XEmitterEntity> e = Start(NewDescription());
    service->AdvanceClock(200);
    service->SetPaused(true);
    ASSERT_EQ(service->GetEmitterCount(), 1);
    // The message carries the handle that the service takes over as its own.
    TaskBirthMessage birth(5);
    EXPECT_EQ(service->HandleMessage(&birth), S_OK);
    EXPECT_EQ(service->GetHandle(), 5u);
    EXPECT_FALSE(service->GetPaused());
    EXPECT_EQ(service->GetEmitterCount(), 0);
    EXPECT_EQ(service->GetParticleBytes(), 0);
    EXPECT_EQ(service->GetNextEmitterId(), 0);
    // The live count is cleared together with the list, without an update in between.
    EXPECT_EQ(service->GetLiveParticleCount(), 0);
    EXPECT_EQ(e->GetRefCount(), 1u) << "the list let go of its entity";
    EXPECT_EQ(service->GetClock(), 200u) << "the clock runs on";
    TaskDeathMessage death;
    EXPECT_EQ(service->HandleMessage(&death), S_OK);
    // The service object itself lives on in the fixture; it has only given up its place as the
    // instance and its handle.
    EXPECT_EQ(ParticleService::GetInstance(), nullptr);
    EXPECT_EQ(service->GetHandle(), kInvalidTaskHandle);
}

TEST_F(ParticleServiceTest, ADestroyedServiceIsNoLongerTheInstance)
{
    // Drops the fixture's reference without a death message, so here the end of the object has to
    // clear the instance.
    service = nullptr;
    EXPECT_EQ(ParticleService::GetInstance(), nullptr);
}

}  // namespace
