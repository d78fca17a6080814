// Emitter entities: the kind found from the description's class, the particle set plugged into
// the instance's shape, placing and turning in world and local space, switching and timing,
// the secondary and death children, and descriptions that name no usable resource.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/app/particles/ParticleTest.h"

namespace {

using XMath::XVector3f;

using EmitterEntityTest = ParticleTest;

// Reads the position out of the emitter's matrix: the fourth row holds the translation, the first
// three the rotation.
XVector3f Translation(XParticleEmitter* d)
{
    const XMath::XMatrix43f& m = *d->GetEmitterXForm();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Compares exactly, without a tolerance, so it suits values that are stored and handed back, not
// ones that went through trigonometry. The text tells which of several checks in a test failed.
void ExpectVector(const XVector3f& got, const XVector3f& want, const char* what)
{
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
}

// Runs one entity per description class. The basic, missile trail and snow classes get a state;
// rain, respawning, multiple animation set and the plain base class get kind none, and for those
// the test goes on to show that the entity idles until it is asked to go.
TEST_F(EmitterEntityTest, TheKindComesFromTheDescriptionsClassAndKindNoneHasNoState)
{
    struct Case {
        QimPtr<XParticleEmitter> d;
        EmitterKind kind;
    };
    const Case cases[] = {
        {QimPtr<XParticleEmitter>(NewDescription<XBasicEmitter>()), kEmitterKindBasic},
        {QimPtr<XParticleEmitter>(NewDescription<XMissileTrailEmitter>()), kEmitterKindMissileTrail},
        {QimPtr<XParticleEmitter>(NewDescription<XSnowEmitter>()), kEmitterKindSnow},
        {QimPtr<XParticleEmitter>(NewDescription<XRainEmitter>()), kEmitterKindNone},
        {QimPtr<XParticleEmitter>(NewDescription<XRespawningParticleEmitter>()), kEmitterKindNone},
        {QimPtr<XParticleEmitter>(NewDescription<XMultipleAnimSetEmitter>()), kEmitterKindNone},
        {QimPtr<XParticleEmitter>(NewDescription<XParticleEmitter>()), kEmitterKindNone},
    };
    for (const Case& c : cases) {
        const char* name = c.d->GetClass()->GetName();
        // Far shorter than the 3 s run below, so an entity of kind none is shown to outlast its
        // life span.
        c.d->SetLifeSpan(0.1f);
        QimPtr<XEmitterEntity> e = Start(c.d);
        EXPECT_EQ(e->GetKind(), c.kind) << name;
        EXPECT_NE(e->GetDescription(), c.d.get()) << name << ": the entity runs a clone";
        EXPECT_EQ(c.d->GetState(), nullptr) << name;
        EXPECT_EQ(StateOf(e) != nullptr, c.kind != kEmitterKindNone) << name;
        if (c.kind != kEmitterKindNone) {
            EXPECT_EQ(service->GetParticleBytes() > 0, c.kind != kEmitterKindSnow) << name << ": snow holds no budget";
            // The byte count belongs to the service and is shared by the cases. Without dropping
            // this entity here, the snow case would still see the budget of the missile trail
            // before it and fail its check for zero.
            e = nullptr;
            service->KillAllEmitters();
            service->Update(0);
            continue;
        }
        for (uint32_t t = 0; t <= 3000; t += 100) service->Update(t);
        EXPECT_EQ(e->GetParticleCount(), 0) << name;
        EXPECT_FALSE(e->GetRemoved()) << name << ": only on request";
        EXPECT_EQ(service->GetParticleBytes(), 0) << name;
        e->SetKillRequested(true);
        service->Update(3100);
        // The one reference left is the test's own pointer, so the service has let go of the
        // entity.
        EXPECT_EQ(e->GetRefCount(), 1u) << name;
    }
}

TEST_F(EmitterEntityTest, TheSmallestBirthSizeIsAHundredth)
{
    // InitialSize, InitialSizeDeviation -> the deviation the entity runs with.
    const float cases[][3] = {{0.5f, 0.6f, 0.49f}, {2.0f, 0.5f, 0.5f}, {1.0f, 0.99f, 0.99f}, {1.0f, 0.995f, 0.99f}};
    // The deviation is cut so that size minus deviation stays at 0.01 or more. With size 0.5 and
    // deviation 0.6 the smallest size would be -0.1, so the deviation becomes 0.49; with 2.0 and
    // 0.5 the smallest is 1.5 and nothing changes. The third case sits exactly on the limit.
    for (const auto& c : cases) {
        QimPtr<XBasicEmitter> d = NewDescription();
        d->SetInitialSize(c[0]);
        d->SetInitialSizeDeviation(c[1]);
        QimPtr<XEmitterEntity> e = Start(d);
        EXPECT_FLOAT_EQ(e->GetDescription()->GetInitialSizeDeviation(), c[2]) << c[0] << " " << c[1];
    }
}

TEST_F(EmitterEntityTest, TheInstancesShapeDrawsTheParticleSetWithinTheDescriptionsBounds)
{
    QimPtr<XBasicEmitter> d = NewDescription();
    d->SetBoundsSphereRadius(50.0f);
    // Two entities from one description, to show that neither the clone's particle set nor the
    // shape drawing it is shared between them.
    QimPtr<XEmitterEntity> a = Start(d), b = Start(d);
    ASSERT_TRUE(a->GetInstance());
    XShape* shape = DrawnShape(a);
    EXPECT_EQ(shape->GetGeometry(), a->GetDescription()->GetParticleSet());
    EXPECT_NE(DrawnShape(b)->GetGeometry(), shape->GetGeometry()) << "each instance its own copy";
    const XMath::XBoundSphere& s = shape->GetBounds();
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_EQ(s.y, 0.0f);
    EXPECT_EQ(s.z, 0.0f);
    EXPECT_EQ(s.Radius, 50.0f);
    service->Update(0);
    // The first update, at time 0, already gives birth to one particle, and it shows in the set
    // that the shape draws.
    EXPECT_EQ(a->GetDescription()->GetParticleSet()->GetPositionSize().GetCount(), 1u);

    // In world space every update centres the bounds on the emitter.
    QimPtr<XBasicEmitter> w = NewDescription();
    w->SetEmitterUsesWorldSpace(true);
    QimPtr<XEmitterEntity> e = Start(w);
    e->SetPosition(XVector3f{4, 5, 6});
    service->Update(100);
    const XMath::XBoundSphere& ws = DrawnShape(e)->GetBounds();
    EXPECT_EQ(ws.x, 4.0f);
    EXPECT_EQ(ws.y, 5.0f);
    EXPECT_EQ(ws.z, 6.0f);
    // The test sets no radius on this description, unlike the first one, so this is the radius an
    // emitter has when nobody narrows it.
    EXPECT_EQ(ws.Radius, 10000000.0f);
}

// The XYZ Euler rotation by a quarter turn about z: x goes to y, y to -x.
TEST_F(EmitterEntityTest, PlacingAndTurningMoveTheMatrixInWorldSpaceAndTheInstanceOtherwise)
{
    const XVector3f at = {4, 5, 6}, angles = {0, 0, 1.5707964f};
    // Exactly one of the two carries the placement: the clone's matrix in world space, the
    // instance otherwise. Each branch therefore also checks that the other one was left alone.
    for (bool world : {true, false}) {
        QimPtr<XBasicEmitter> d = NewDescription();
        d->SetEmitterUsesWorldSpace(world);
        QimPtr<XEmitterEntity> e = Start(d);
        XParticleEmitter* clone = e->GetDescription();
        e->SetPosition(&at);
        e->SetRotation(&angles);
        ExpectVector(*e->GetLastRotation(), angles, "last rotation");
        const XMath::XMatrix43f& m = *clone->GetEmitterXForm();
        if (world) {
            ExpectVector(Translation(clone), at, "world: matrix translation");
            const float want[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
            // A tolerance is needed here because the cosine of a quarter turn in single precision
            // is not exactly zero.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], want[r][c], 1e-4f) << r << c;
            ExpectVector(*e->GetInstance()->GetPosition(), {0, 0, 0}, "world: instance stays");
        } else {
            ExpectVector(*e->GetInstance()->GetPosition(), at, "local: instance position");
            ExpectVector(*e->GetInstance()->GetRotation(), angles, "local: instance rotation");
            EXPECT_EQ(memcmp(&m, &XMath::XMatrix43f::kIdentity, sizeof m), 0) << "local: matrix stays";
        }
    }
}

TEST_F(EmitterEntityTest, SwitchingOnAfterTheLifeSpanRanOutRestartsIt)
{
    QimPtr<XBasicEmitter> d = NewDescription();
    d->SetLifeSpan(2.0f);
    QimPtr<XEmitterEntity> e = Start(d);
    // The last update is at 2.5 s, half a second past the expiry but before the particles born
    // late in the first life have died.
    for (uint32_t t = 0; t <= 2500; t += 100) service->Update(t);
    EXPECT_FALSE(e->IsActive()) << "expired at 2 s";
    EXPECT_GT(e->GetParticleCount(), 0) << "its particles still live";
    e->SetActive(true);
    EXPECT_TRUE(e->IsActive());
    // The new life span counts from the moment of switching on: 2.5 s on the clock plus 2 s gives
    // 4.5 s, not 2 s added to the old expiry, which would give 4.
    EXPECT_FLOAT_EQ(StateOf(e)->m_ExpiryTime, 4.5f);
    // Every particle of the first life is gone by 3.1 s.
    for (uint32_t t = 2600; t <= 3500; t += 100) service->Update(t);
    EXPECT_TRUE(e->IsActive());
    // With the first life's particles gone, whatever is alive at 3.5 s was born after the restart.
    EXPECT_GT(e->GetParticleCount(), 0);
    service->Update(4600);
    EXPECT_FALSE(e->IsActive());
}

TEST_F(EmitterEntityTest, TheLifeSpanCountsFromTheServiceClock)
{
    QimPtr<XEmitterEntity> e = Start(NewDescription());
    // The clock is moved before the life span is set, so that the two possible starting points
    // differ: from the clock the expiry is 1.5 + 2 = 3.5 s, from time zero it would be 2 s.
    service->AdvanceClock(1500);
    e->SetLifeSpan(2.0f);
    EXPECT_EQ(e->GetDescription()->GetLifeSpan(), 2.0f);
    EXPECT_FLOAT_EQ(StateOf(e)->m_ExpiryTime, 3.5f);
    const XVector3f wind = {1, 0, -2};
    e->SetWindVector(&wind);
    ExpectVector(*e->GetDescription()->GetWindVector(), wind, "wind");
}

TEST_F(EmitterEntityTest, AMissileTrailSwitchedOnTakesUpItsPathFromWhereItIs)
{
    QimPtr<XMissileTrailEmitter> d = NewDescription<XMissileTrailEmitter>();
    d->SetEmitterUsesWorldSpace(true);
    QimPtr<XEmitterEntity> e = Start(d);
    e->SetPosition(XVector3f{7, 8, 9});
    e->SetActive(true);
    // Switching on makes the current place the last position, so the path does not begin at
    // wherever the emitter was before it was moved.
    ExpectVector(static_cast<MissileTrailEmitterState*>(StateOf(e))->m_LastPosition, {7, 8, 9}, "last position");
}

// Two slots: the secondary child of a live particle is on and sits on it; the death child of
// a slot goes on where its particle died. When the parent finishes its children expire, and
// in the end every one is gone.
TEST_F(EmitterEntityTest, ChildrenFollowTheirParticlesAndExpireWithTheirParent)
{
    QimPtr<XBasicEmitter> d = NewDescription(), secondary = NewDescription(), death = NewDescription();
    d->SetMaxParticles(2);
    d->SetLifeSpan(0.5f);
    d->SetInitialSpeed(10.0f);
    d->SetFinalSpeedFactor(1.0f);  // no drag
    QimPtr<XEmitterEntity> e = Start(d, secondary, death);
    ASSERT_EQ(StateOf(e)->m_SecondaryEmitters.GetCount(), 2u);
    service->Update(0);
    // The parent, two secondary children and two death children, one of each per particle slot.
    // They are counted as emitters of the service although some are switched off.
    EXPECT_EQ(service->GetEmitterCount(), 5);
    auto child = [&](bool second, uint32_t i) {
        return static_cast<XEmitterEntity*>(second ? StateOf(e)->m_SecondaryEmitters[i] : StateOf(e)->m_DeathEmitters[i]);
    };
    for (bool second : {true, false})
        for (uint32_t i = 0; i < 2; ++i) {
            XEmitterEntity* c = child(second, i);
            ASSERT_TRUE(c);
            // A child has to survive its own expiry, since it is switched on again and again as
            // particles come and go in its slot.
            EXPECT_TRUE(c->GetDescription()->GetEmitterStaysAliveWhenExpired());
            // After the update at time 0 only slot 0 holds a particle and none has died, so of the
            // four children just the secondary one of slot 0 is on.
            EXPECT_EQ(c->IsActive(), second && i == 0) << second << i;
        }
    service->Update(300);
    const XMath::XCoord4f p = e->GetDescription()->GetParticleSet()->GetPositionSize()[0];
    ExpectVector(*child(true, 0)->GetInstance()->GetPosition(), {p.x, p.y, p.z}, "the secondary child follows");
    // Guards the check above against passing with both at the origin: at speed 10 without drag,
    // 0.3 s covers about 3 units, which is 9 when squared.
    EXPECT_GT(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f) << "the particle moved";

    service->Update(1100);  // particle 0, born at 0, died
    // The parent's own life span ended at 0.5 s, so the slot is not filled again and its secondary
    // child stays off.
    EXPECT_FALSE(child(true, 0)->IsActive());
    EXPECT_TRUE(child(false, 0)->IsActive());
    // The time limit makes a parent that never finishes fail the next check instead of looping for
    // ever.
    for (uint32_t t = 1200; !e->GetRemoved() && t < 5000; t += 100) service->Update(t);
    ASSERT_TRUE(e->GetRemoved());
    // The finishing parent has taken back the flag that kept its children alive, which lets them
    // expire and be removed in the updates that follow.
    for (bool second : {true, false})
        for (uint32_t i = 0; i < 2; ++i) EXPECT_FALSE(child(second, i)->GetDescription()->GetEmitterStaysAliveWhenExpired());
    for (uint32_t t = 5000; t <= 8000; t += 100) service->Update(t);
    EXPECT_EQ(service->GetEmitterCount(), 0);
    EXPECT_EQ(e->GetRefCount(), 1u);
    // The service has dropped all five, yet they exist: the test holds the parent, and the
    // parent's state holds the four children. Releasing the parent below frees them together.
    EXPECT_EQ(XEmitterEntity::GetLiveCount(), 5u) << "the parent holds its children";
    e = nullptr;
    EXPECT_EQ(XEmitterEntity::GetLiveCount(), 0u);
    EXPECT_EQ(service->GetParticleBytes(), 0);
}

TEST_F(EmitterEntityTest, AnUnknownResourceGivesNoInstanceButTheEmitterStillRunsAndGoes)
{
    // Taken before the start, so that the later comparison shows whether the entity added a group
    // to the scene.
    const size_t groups = GroupsIn(0).size();
    QimPtr<XBasicEmitter> d = NewDescription("no such resource");
    d->SetLifeSpan(0.2f);
    QimPtr<XEmitterEntity> e = Start(d);
    EXPECT_EQ(e->GetInstance(), nullptr);
    EXPECT_EQ(GroupsIn(0).size(), groups) << "nothing drawn";
    // With no instance and no world space there is nothing for the position to act on, and the
    // matrix must stay at the origin.
    e->SetPosition(XVector3f{4, 5, 6});
    const XVector3f angles = {1, 2, 3};
    e->SetRotation(&angles);
    ExpectVector(Translation(e->GetDescription()), {0, 0, 0}, "outside world space nothing moves");
    ExpectVector(*e->GetLastRotation(), angles, "the angles are kept");
    uint32_t t = 0;
    for (; t <= 300; t += 100) service->Update(t);
    // The particles are simulated without anything to draw them, and at 300 ms they outlive the
    // emitter's life span of 0.2 s.
    EXPECT_GT(e->GetParticleCount(), 0);
    for (; !e->GetRemoved() && t < 5000; t += 100) service->Update(t);
    EXPECT_TRUE(e->GetRemoved()) << "expired and finished";
    EXPECT_EQ(e->GetRefCount(), 1u);
}

// Unless the entity took its set out again, the graph all instances share would go on drawing
// the last particles of an emitter long gone, and keep them alive.
TEST_F(EmitterEntityTest, AnEntitysEndTakesItsParticleSetOutOfASharedGraph)
{
    // The baseline for the last check: when the entity has gone, its particle set must have gone
    // too.
    const uint32_t sets = XParticleSet::GetClassObject()->GetLiveCount();
    QimPtr<XEmitterEntity> e = Start(NewDescription("shared"));
    // Walks from the resource itself to the first child of its graph, not from the instance, so
    // the shape is still reachable after the entity and its instance are gone.
    XShape* shape = static_cast<XShape*>(
        static_cast<XGroup*>(static_cast<XCustomDescriptor*>(grm->FindDescriptor("shared"))->GetGraph())->GetChildren()[0]);
    EXPECT_EQ(DrawnShape(e), shape) << "no copy";
    EXPECT_EQ(shape->GetGeometry(), e->GetDescription()->GetParticleSet());
    service->KillAllEmitters();
    service->Update(0);
    // The service gave up its reference in the update above, so this drops the last one and ends
    // the entity; the shape is looked at only afterwards.
    e = nullptr;
    EXPECT_EQ(shape->GetGeometry(), nullptr);
    EXPECT_EQ(XParticleSet::GetClassObject()->GetLiveCount(), sets);
}

// Children stay alive after they expire while their parent runs; a parent that goes on request
// takes them with it, or they would run for ever.
TEST_F(EmitterEntityTest, AParentAskedToGoTakesItsChildrenWithIt)
{
    QimPtr<XEmitterEntity> e = Start(NewDescription(), NewDescription(), NewDescription());
    // AdvanceClock takes a step to add to the clock, while Update takes the time itself. The clock
    // stands at 300 ms after these two calls.
    service->AdvanceClock(0);
    service->AdvanceClock(300);
    // One parent plus a secondary and a death child for each of its four slots makes nine.
    ASSERT_EQ(service->GetEmitterCount(), 9);
    e->SetKillRequested(true);
    // At most 40 steps of 100 ms, so children that outlive their parent show up as a failed count
    // after 4 s and not as an endless loop.
    for (uint32_t t = 0; t < 40 && service->GetEmitterCount() > 0; ++t) service->AdvanceClock(100);
    EXPECT_EQ(service->GetEmitterCount(), 0);
    e = nullptr;
    EXPECT_EQ(XEmitterEntity::GetLiveCount(), 0u);
}

TEST_F(EmitterEntityTest, AGraphWhoseChildIsNoShapeKeepsItsChild)
{
    // A resource of another kind has no graph to fill at all.
    QimPtr<XEmitterEntity> bitmap = Start(NewDescription("spark"));
    ASSERT_TRUE(bitmap->GetInstance());
    EXPECT_EQ(bitmap->GetInstance()->GetKind(), kResourceBitmap);
    service->Update(0);
    // Having no graph to put the set into does not stop the simulation: the first particle is born
    // as usual.
    EXPECT_EQ(bitmap->GetParticleCount(), 1);

    QimPtr<XEmitterEntity> e = Start(NewDescription("nested"));
    auto* instance = static_cast<XCustomInstance*>(e->GetInstance());
    ASSERT_TRUE(instance);
    auto* graph = static_cast<XGroup*>(instance->GetGraph());
    ASSERT_EQ(graph->GetChildren().GetCount(), 1u);
    XContainer* inner = graph->GetChildren()[0];
    // The child is a group where a shape is expected. It must be neither replaced nor filled,
    // since treating it as a shape would write geometry into an object of another class.
    EXPECT_EQ(inner->GetClass(), XGroup::GetClassObject());
    EXPECT_EQ(static_cast<XGroup*>(inner)->GetChildren().GetCount(), 0u);
    service->Update(0);
    EXPECT_EQ(e->GetParticleCount(), 1) << "the emitter runs all the same";
}

TEST_F(EmitterEntityTest, TheServiceCountsTheLiveParticlesAndTheEntityItsPeak)
{
    QimPtr<XEmitterEntity> a = Start(NewDescription()), b = Start(NewDescription());
    service->Update(0);
    service->Update(200);
    // One particle is born at time 0 and two more by 200 ms, so each entity has three and the
    // service, summing over both, has six.
    EXPECT_EQ(a->GetParticleCount(), 3);
    EXPECT_EQ(service->GetLiveParticleCount(), 6);
    EXPECT_EQ(StateOf(a)->m_PeakLiveCount, 3);
    a->ResetPeakLiveCount();
    // The reset sets the peak to zero and not to the three particles alive at the moment.
    EXPECT_EQ(StateOf(a)->m_PeakLiveCount, 0);
    void* p = nullptr;
    EXPECT_EQ(a->QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(p, static_cast<IUnknown*>(a.get()));
    // Gives back the reference that the successful query added; without it the entity would
    // outlive the test's pointers.
    a->Release();
    EXPECT_EQ(a->QueryInterface(IID_IXTypedObject, &p), E_NOINTERFACE);
    // p still held the address from the first query, so this shows that a refused query clears the
    // pointer.
    EXPECT_EQ(p, nullptr);
}

}  // namespace
