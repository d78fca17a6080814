// The fixture of emitter-state tests: the scene engine, and descriptions stepped at the
// particle service's millisecond clock.
#pragma once
#include "src/core/object/QimPtr.h"
#include "src/scene/particles/EmitterRandom.h"
#include "src/scene/particles/EmitterState.h"
#include "tests/scene/SceneTest.h"

// The Step overloads pick the update function from the pointer's static type, so tests must keep
// the concrete emitter type.
class EmitterTest : public SceneTest {
protected:
    // Switched on, emitting for ever.
    template <class D>
    static QimPtr<D> New()
    {
        QimPtr<D> d(QimNewContainer<D>());
        d->SetActive(true);
        // A negative life span never runs out; tests of expiry set their own.
        d->SetLifeSpan(-1.0f);
        return d;
    }
    static void Step(XBasicEmitter* d, uint32_t ms, const ParticleServiceView* s = nullptr) { UpdateBasicState(d, ms, s); }
    static void Step(XMissileTrailEmitter* d, uint32_t ms, const ParticleServiceView* s = nullptr)
    {
        UpdateMissileTrailState(d, ms, s);
    }
    static void Step(XSnowEmitter* d, uint32_t ms, const ParticleServiceView* s = nullptr) { UpdateSnowState(d, ms, s); }

    // The cast is unchecked: St must be the state type made for this emitter.
    template <class St>
    static St* StateOf(XParticleEmitter* d)
    {
        return static_cast<St*>(d->GetState());
    }
    // Needs a state, so step the emitter or create its state first.
    static int32_t Live(XParticleEmitter* d) { return d->GetState()->m_LiveCount; }
    static const XMath::XCoord4f& Particle(XParticleEmitter* d, uint32_t i) { return d->GetParticleSet()->GetPositionSize()[i]; }
    // Works on a copy of the matrix and changes only its translation row, so any rotation stays.
    static void MoveTo(XParticleEmitter* d, float x, float y, float z)
    {
        XMath::XMatrix43f m = *d->GetEmitterXForm();
        m.m[3][0] = x;
        m.m[3][1] = y;
        m.m[3][2] = z;
        d->SetEmitterXForm(&m);
    }
};
