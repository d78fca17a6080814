/*
 * Runs the particles of the basic, missile-trail and snow emitters. One slot index names the same
 * particle in the state's arrays and in the particle set's arrays, and a size (w) of 0 marks a
 * free slot. The first update only creates the state; later ones age the particles, run the kind's
 * motion and life passes, sweep out the dead and then emit. Births and the sweep together keep the
 * highest slot, the live count and the free-slot hint in step, and everything else relies on those
 * three.
 */
#include "src/scene/particles/EmitterState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "src/core/math/XMath.h"
#include "src/core/object/QimFloatToInt.h"
#include "src/scene/particles/EmitterRandom.h"

QIM_BEGIN_INTERFACE_MAP(BaseEmitterState)
QIM_INTERFACE_ENTRY(IID_IUnknown, IUnknown)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(BaseEmitterState, BaseEmitterState, nullptr, kClassKindPlain, nullptr)
QIM_CONTAINER_MAP(BasicEmitterState, BaseEmitterState)
QIM_IMPLEMENT_CLASS(BasicEmitterState, BaseEmitterState, nullptr, kClassKindPlain, nullptr)
QIM_CONTAINER_MAP(MissileTrailEmitterState, BaseEmitterState)
QIM_IMPLEMENT_CLASS(MissileTrailEmitterState, BaseEmitterState, nullptr, kClassKindPlain, nullptr)
QIM_CONTAINER_MAP(SnowEmitterState, BaseEmitterState)
QIM_IMPLEMENT_CLASS(SnowEmitterState, BaseEmitterState, nullptr, kClassKindPlain, nullptr)

BaseEmitterState::~BaseEmitterState()
{
    m_Velocities.Free();
    m_Energies.Free();
    m_SecondaryEmitters.Free();
    m_DeathEmitters.Free();
}

namespace {

using XMath::XColor4f;
using XMath::XCoord4f;
using XMath::XVector3f;

// Pi divided by 180.
constexpr float kDegreesToRadians = 0.017453292f;

// S gives about -1 to 1 and U gives 0 to 1, ends included. Each call advances the shared
// generator, so adding or reordering draws changes every later value.
float S() { return GetEmitterRandom().Signed(); }
float U() { return GetEmitterRandom().Unsigned(); }

// Row 3 holds the translation, as points are row vectors here; BeginBirth turns velocities by the
// same convention.
XVector3f Translation(const XMath::XMatrix43f& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }
void SetTranslation(XMath::XMatrix43f& m, const XVector3f& t)
{
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
}
float Clamp01(float t) { return std::min(std::max(t, 0.0f), 1.0f); }
// Sets the last emission one interval back, so that a whole particle is already due: rate 10 at
// time 2.0 gives 1.9. A rate of 0 has no interval and gives the time itself.
float LastEmissionFor(float rate, float now) { return rate > 0.0f ? now - 1.0f / rate : now; }

// The kind's own run-time arrays, beside the base state's.
void FreeKindArrays(BasicEmitterState* s)
{
    // Overloads chosen by the state's type, so that MakeState can undo a failed allocation for any
    // kind.
    s->m_RotationRates.Free();
    s->m_BaseSizes.Free();
}
void FreeKindArrays(MissileTrailEmitterState* s)
{
    s->m_RotationRates.Free();
    s->m_BaseSizes.Free();
}
void FreeKindArrays(SnowEmitterState* s) { s->m_LastDisturbEnergy.Free(); }

bool AllocateKindArrays(BasicEmitterState* s, const XBasicEmitter* d, uint32_t n)
{
    // An array the description does not need stays empty, and later passes test for that.
    // FinishBirth, however, indexes m_RotationRates on the direction alone, so a direction that is
    // None here must stay None while the state lives.
    return (d->GetRotationDirection() == kRotationDirectionNone || s->m_RotationRates.Resize(n, 0.0f)) &&
           (d->GetInitialSizeDeviation() == 0.0f || s->m_BaseSizes.Resize(n, 0.0f));
}
bool AllocateKindArrays(MissileTrailEmitterState* s, const XMissileTrailEmitter* d, uint32_t n)
{
    // The rates are allocated whatever the direction, which is why the byte count of this kind
    // always includes them.
    return s->m_RotationRates.Resize(n, 0.0f) && (d->GetInitialSizeDeviation() == 0.0f || s->m_BaseSizes.Resize(n, 0.0f));
}
bool AllocateKindArrays(SnowEmitterState* s, const XSnowEmitter*, uint32_t n)
{
    return s->m_LastDisturbEnergy.Resize(n, 0.0f);
}

// The fields that size, colour, frame and spin read: the basic and missile-trail kinds name
// them alike.
template <class D>
bool StagesDivide(const D* d)
{
    // TwoStageSize and Colour divide by start minus end of each stage, so a stage from 0.8 to 0.8
    // would divide by 0. Stages that the mode does not use are not tested.
    bool sizeStages = d->GetSizeChange() != kSizeChangeTwoStage ||
                      (d->GetFirstSizeChangeStart() - d->GetFirstSizeChangeEnd() != 0.0f &&
                       d->GetSecondSizeChangeStart() - d->GetSecondSizeChangeEnd() != 0.0f);
    bool colourStages = d->GetColourChange() != kColourChangeTwoStage ||
                        (d->GetFirstColourChangeStart() - d->GetFirstColourChangeEnd() != 0.0f &&
                         d->GetSecondColourChangeStart() - d->GetSecondColourChangeEnd() != 0.0f);
    return sizeStages && colourStages;
}
// Snow runs neither the two-stage size pass nor the colour pass.
bool StagesDivide(const XSnowEmitter*) { return true; }

// Whether every change the description uses has a divisor other than 0.
template <class D>
bool DescriptionDivides(const D* d, bool bAlwaysFadesOut)
{
    float e0 = d->GetInitialEnergy();
    // Written as a negation so that a NaN energy is refused too. The size and colour passes divide
    // by this energy.
    if (!(e0 > 0.0f)) return false;
    // Snow fades out whatever mode it stores, so the test must follow the mode that will really
    // run. The combined fade needs no test, because Alpha keeps both of its spans above 0.
    FadeMode fade = bAlwaysFadesOut ? kFadeModeFadeOut : d->GetFadeMode();
    if (fade == kFadeModeFadeIn && e0 - d->GetFadeInEnergy() == 0.0f) return false;
    if (fade == kFadeModeFadeOut && d->GetFadeOutEnergy() == 0.0f) return false;
    return StagesDivide(d);
}

// The common part of state creation (steps of every kind): budget, reset and per-slot arrays.
// A description that cannot run gets MaxParticles 0 and no budget.
template <class St, class D>
St* MakeState(D* d, float now, const ParticleServiceView* pService, uint32_t particleBytes, bool bAlwaysFadesOut)
{
    St* s = QimNewObject<St>();
    if (!s) return nullptr;
    // Attached before the checks, so a description that cannot run still has a state; BeginUpdate
    // then does not try to create one again at each update.
    d->SetState(s);
    if (!d->GetParticleSet()) d->SetParticleSet(QimNewContainer<XParticleSet>());

    // This alters the description itself. With MaxParticles 0 the arrays get no entries and
    // EmitOne refuses every birth.
    if (!DescriptionDivides(d, bAlwaysFadesOut)) d->SetMaxParticles(0);
    // Multiplied in 64 bits: 100 bytes for 50,000,000 particles is 5,000,000,000, which would wrap
    // in 32 bits.
    uint64_t bytes = uint64_t{particleBytes} * d->GetMaxParticles();
    // The first limit is what the signed 32-bit m_BudgetBytes can hold. The second applies only
    // when a service view is given.
    if (bytes > 0x7FFFFFFFu || (pService && pService->uBudgetTotal + bytes > kParticleBudgetBytes)) {
        d->SetMaxParticles(0);
        bytes = 0;
    }
    s->m_BudgetBytes = static_cast<int32_t>(bytes);

    // A life span of -1 means no expiry; otherwise a span of 5 begun at time 12 expires at 17.
    s->m_ExpiryTime = d->GetLifeSpan() == -1.0f ? -1.0f : now + d->GetLifeSpan();
    s->m_LastEmissionTime = LastEmissionFor(d->GetRate(), now);
    s->m_Now = now;
    // Angles become fractions of 180 degrees, so 90 gives 0.5. BeginBirth subtracts them from 1 to
    // get the height of the direction.
    s->m_MinSpreadFactor = d->GetMinSpreadAngle() / 180.0f;
    s->m_MaxSpreadFactor = d->GetMaxSpreadAngle() / 180.0f;

    uint32_t n = d->GetMaxParticles();
    // The chain stops at the first failure. The two child arrays are allocated only if the
    // description names such an emitter, so an empty array later means that there are no children
    // of that sort.
    bool ok = s->m_Velocities.Resize(n, EmitterVelocity{}) && s->m_Energies.Resize(n, 0.0f) &&
              (!d->GetSecondaryEmitter() || s->m_SecondaryEmitters.Resize(n, nullptr)) &&
              (!d->GetDeathEmitter() || s->m_DeathEmitters.Resize(n, nullptr)) && AllocateKindArrays(s, d, n);
    // Part of the arrays may have been allocated, so all are freed and the limit drops to 0; no
    // pass or birth then indexes a missing entry.
    if (!ok) {
        d->SetMaxParticles(0);
        s->m_BudgetBytes = 0;
        s->m_Velocities.Free();
        s->m_Energies.Free();
        s->m_SecondaryEmitters.Free();
        s->m_DeathEmitters.Free();
        FreeKindArrays(s);
    }
    // No slot is in use yet, so the set starts without position entries.
    if (XParticleSet* set = d->GetParticleSet()) set->GetPositionSize().MakeWritable(0);
    return s;
}

// Writable views of the particle set's arrays for one pass, each with HighestSlot + 1 entries
// (null when the array is not used or cannot be had).
template <class T>
T* Writable(XMFArray<T>& a, int32_t highest)
{
    // The count is one more than the slot index, so a highest slot of -1 asks for 0 entries.
    return a.MakeWritable(static_cast<uint32_t>(highest + 1));
}

// What the kind's passes and births need to know of the kind.
struct KindFlags {
    // Each flag says whether births write that optional array, so the array has to grow along with
    // the positions.
    bool bColour;
    bool bRotation;
    bool bFrames;
};
template <class D>
KindFlags FlagsOf(const D* d)
{
    // A single frame needs no frame array; Frames and FinishBirth use the same threshold of two.
    return {d->GetColourChange() != kColourChangeNone, d->GetRotationDirection() != kRotationDirectionNone,
            d->GetNumFrames() >= 2};
}
KindFlags FlagsOf(const XSnowEmitter*) { return {false, false, false}; }

// Slot count changes go to every array the kind writes, keeping the entries below.
void ResizeSetArrays(XParticleSet* set, int32_t highest, const KindFlags& k, bool bTrim)
{
    // Growth follows what the kind uses, while trimming follows what an array already holds, so
    // that trimming does not bring an unused array into being.
    Writable(set->GetPositionSize(), highest);
    if (!bTrim || set->GetAlpha().GetCount()) Writable(set->GetAlpha(), highest);
    if (bTrim ? set->GetColor().GetCount() != 0 : k.bColour) Writable(set->GetColor(), highest);
    if (bTrim ? set->GetFrame().GetCount() != 0 : k.bFrames) Writable(set->GetFrame(), highest);
    if (bTrim ? set->GetRotation().GetCount() != 0 : k.bRotation) Writable(set->GetRotation(), highest);
}

void Age(BaseEmitterState* s)
{
    // Energy is the remaining life in seconds. Free slots are aged too, which does no harm: the
    // sweep passes over size 0 and a birth sets the energy anew.
    for (int32_t i = 0; i <= s->m_HighestSlot; ++i) s->m_Energies[i] -= s->m_TimeStep;
}

// Drag, velocity and gravity for every slot (basic and snow).
void Move(BaseEmitterState* s, XParticleEmitter* d, float speedFactorPerSecond)
{
    // Positions advance with the velocity after drag but before this step's gravity and wind.
    // Children in the secondary array follow their particle.
    if (s->m_HighestSlot < 0) return;
    XCoord4f* ps = Writable(d->GetParticleSet()->GetPositionSize(), s->m_HighestSlot);
    if (!ps) return;
    float dt = s->m_TimeStep;
    // Raising the per-second factor to the time step makes drag independent of the update rate:
    // 0.25 per second over half a second gives 0.5. A factor close to 1 skips the power.
    float f = std::fabs(speedFactorPerSecond - 1.0f) > 1e-5f ? std::pow(speedFactorPerSecond, dt) : 1.0f;
    float g = -dt * d->GetGravity();
    XVector3f gravity = {0, g, 0};
    if (!d->GetEmitterUsesWorldSpace()) {
        // Particles kept in the emitter's space need gravity expressed there. Row 1 scaled by g is
        // the vector (0, g, 0) turned by this matrix.
        const XMath::XMatrix3f& m = *d->GetGravityMatrix();
        gravity = {g * m.m[1][0], g * m.m[1][1], g * m.m[1][2]};
    }
    // A recurring linear velocity is added to the motion at each step and never stored, so drag
    // does not touch it. Otherwise BeginBirth has put it into the velocity once; adding it in both
    // places would count it twice.
    XVector3f l = d->GetRecurringLinearVelocityUpdate() ? *d->GetLinearVelocity() : XVector3f{0, 0, 0};
    bool children = !s->m_SecondaryEmitters.IsEmpty();
    for (int32_t i = 0; i <= s->m_HighestSlot; ++i) {
        EmitterVelocity& v = s->m_Velocities[i];
        v.x *= f;
        v.y *= f;
        v.z *= f;
        ps[i].x += dt * (l.x + v.x);
        ps[i].y += dt * (l.y + v.y);
        ps[i].z += dt * (l.z + v.z);
        if (children && s->m_SecondaryEmitters[i]) s->m_SecondaryEmitters[i]->SetPosition({ps[i].x, ps[i].y, ps[i].z});
    }
    const XVector3f& wind = *d->GetWindVector();
    // A separate loop after the move, so what is added here first shifts the particles at the next
    // update.
    for (int32_t i = 0; i <= s->m_HighestSlot; ++i) {
        EmitterVelocity& v = s->m_Velocities[i];
        v.x += gravity.x + wind.x;
        v.y += gravity.y + wind.y;
        v.z += gravity.z + wind.z;
    }
}

// Scales from the full size at birth to FinalSizeFactor times InitialSize at energy 0. It starts
// from InitialSize, not from the size the particle was born with.
void SingleStageSize(BaseEmitterState* s, XParticleEmitter* d)
{
    XCoord4f* ps = Writable(d->GetParticleSet()->GetPositionSize(), s->m_HighestSlot);
    if (!ps) return;
    float size0 = d->GetInitialSize(), factor = d->GetFinalSizeFactor() - 1.0f, e0 = d->GetInitialEnergy();
    for (int32_t i = 0; i <= s->m_HighestSlot; ++i) {
        // Giving a free slot a size would make it look alive.
        if (ps[i].w == 0.0f) continue;
        float e = s->m_Energies[i];
        // Size 2, final factor 3, full energy 4 and remaining energy 1 give 2 * (1 + 2 * 3 / 4) =
        // 5. The floor keeps a shrinking particle above 0, since at 0 the sweep would pass over it
        // and never lower the live count.
        ps[i].w = std::max(size0 * (1.0f + factor * (e0 - e) / e0), 1e-4f);
    }
}

template <class St, class D>
void TwoStageSize(St* s, D* d)
{
    XCoord4f* ps = Writable(d->GetParticleSet()->GetPositionSize(), s->m_HighestSlot);
    if (!ps) return;
    float a1 = d->GetFirstSizeChangeStart(), b1 = d->GetFirstSizeChangeEnd();
    float a2 = d->GetSecondSizeChangeStart(), b2 = d->GetSecondSizeChangeEnd();
    float target = d->GetTargetSizeFactor(), final = d->GetFinalSizeFactor(), size0 = d->GetInitialSize();
    bool bases = !s->m_BaseSizes.IsEmpty();
    for (int32_t i = 0; i <= s->m_HighestSlot; ++i) {
        // Live particles are kept at 1e-4 or more, so this skips free slots alone.
        if (ps[i].w <= 1e-5f) continue;
        float e = s->m_Energies[i];
        // Stages are given as energies, which fall with age, so a start lies above its end: from 3
        // to 2, an energy of 2.5 is halfway, 0.5. The clamp holds 0 before the stage and 1 after
        // it.
        float t1 = Clamp01((a1 - e) / (a1 - b1));
        float t2 = Clamp01((a2 - e) / (a2 - b2));
        // The base sizes exist only if the initial size varies; without them all particles share
        // InitialSize.
        float b = bases ? s->m_BaseSizes[i] : size0;
        // In the first stage the size goes from b to target * b: b 2, target 1.5 and t1 0.5 give
        // 2.5. The floor again keeps the particle visible to the sweep.
        ps[i].w = std::max(b + (target - 1.0f) * b * t1 + (final * size0 * b - target * b) * t2, 1e-4f);
    }
}

void Alpha(BaseEmitterState* s, XParticleEmitter* d, FadeMode mode)
{
    // Without a fade the alpha given at birth stays.
    if (mode == kFadeModeNone || s->m_HighestSlot < 0) return;
    float* alpha = Writable(d->GetParticleSet()->GetAlpha(), s->m_HighestSlot);
    if (!alpha) return;
    float ai = d->GetInitialAlpha(), at = d->GetTargetAlpha(), af = d->GetFinalAlpha(), e0 = d->GetInitialEnergy();
    float fadeIn = d->GetFadeInEnergy(), fadeOut = d->GetFadeOutEnergy();
    const float* energies = s->m_Energies.begin();
    int32_t n = s->m_HighestSlot + 1;
    if (mode == kFadeModeFadeIn) {
        // The final alpha is reached when the energy has fallen to FadeInEnergy: with full energy
        // 4 and fade-in energy 3, an energy of 3.5 is halfway.
        for (int32_t i = 0; i < n; ++i) alpha[i] = ai + (af - ai) * std::min((e0 - energies[i]) / (e0 - fadeIn), 1.0f);
    } else if (mode == kFadeModeFadeOut) {
        // Alpha holds its initial value until the energy drops below FadeOutEnergy: with 1 there,
        // an energy of 0.25 is three quarters of the way to the final alpha.
        for (int32_t i = 0; i < n; ++i) alpha[i] = ai + (af - ai) * std::max(1.0f - energies[i] / fadeOut, 0.0f);
    } else {
        // DescriptionDivides lets this mode through untested, so the spans are kept above 0 here.
        float inSpan = std::max(e0 - fadeIn, 1e-5f), outSpan = std::max(fadeOut, 1e-5f);
        // The first term leads from the initial to the target alpha, the second from the target to
        // the final one as the energy runs out.
        for (int32_t i = 0; i < n; ++i)
            alpha[i] = ai + (at - ai) * std::min((e0 - energies[i]) / inSpan, 1.0f) +
                       (af - at) * std::max(1.0f - energies[i] / outSpan, 0.0f);
    }
}

template <class D>
void Colour(BaseEmitterState* s, D* d)
{
    // A mode outside the two stages leaves the colours as births wrote them.
    ColourChange mode = d->GetColourChange();
    if ((mode != kColourChangeSingleStage && mode != kColourChangeTwoStage) || s->m_HighestSlot < 0) return;
    XColor4f* c = Writable(d->GetParticleSet()->GetColor(), s->m_HighestSlot);
    if (!c) return;
    const XColor4f ic = *d->GetInitialColour(), tc = *d->GetTargetColour(), fc = *d->GetFinalColour();
    float e0 = d->GetInitialEnergy();
    float a1 = d->GetFirstColourChangeStart(), b1 = d->GetFirstColourChangeEnd();
    float a2 = d->GetSecondColourChangeStart(), b2 = d->GetSecondColourChangeEnd();
    const float* energies = s->m_Energies.begin();
    int32_t n = s->m_HighestSlot + 1;
    if (mode == kColourChangeSingleStage) {
        float alpha = d->GetInitialAlpha();
        for (int32_t i = 0; i < n; ++i) {
            // The fraction of life used up: energy 1 of 4 gives 0.75.
            float t = 1.0f - energies[i] / e0;
            // This mode rewrites the fourth component with InitialAlpha; the two-stage mode below
            // leaves there what the birth copied from the initial colour.
            c[i] = {ic.r + (fc.r - ic.r) * t, ic.g + (fc.g - ic.g) * t, ic.b + (fc.b - ic.b) * t, alpha};
        }
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        float t1 = Clamp01((a1 - energies[i]) / (a1 - b1));
        float t2 = Clamp01((a2 - energies[i]) / (a2 - b2));
        // With both stages complete the target cancels out and the final colour remains.
        c[i].r = ic.r + (tc.r - ic.r) * t1 + (fc.r - tc.r) * t2;
        c[i].g = ic.g + (tc.g - ic.g) * t1 + (fc.g - tc.g) * t2;
        c[i].b = ic.b + (tc.b - ic.b) * t1 + (fc.b - tc.b) * t2;
    }
}

template <class D>
void Frames(BaseEmitterState* s, D* d)
{
    // Below one frame a second the pass does nothing, so the frame chosen at birth stays. The
    // negated comparison also stops a NaN rate.
    if (d->GetNumFrames() < 2 || !(d->GetAnimationFrameRate() >= 1.0f) || s->m_HighestSlot < 0) return;
    float* frame = Writable(d->GetParticleSet()->GetFrame(), s->m_HighestSlot);
    if (!frame) return;
    float rate = d->GetAnimationFrameRate(), e0 = d->GetInitialEnergy();
    // The mask acts as a remainder only if NumFrames is a power of two: 8 frames give mask 7, so
    // step 10 shows frame 2.
    uint32_t mask = d->GetNumFrames() - 1;
    for (int32_t i = 0; i <= s->m_HighestSlot; ++i)
        frame[i] = static_cast<float>(static_cast<uint32_t>(QimFloatToInt<int32_t>(rate * (e0 - s->m_Energies[i]))) & mask);
}

template <class St, class D>
void Spin(St* s, D* d)
{
    RotationDirection dir = d->GetRotationDirection();
    // The range test relies on the three turning directions being consecutive enum values.
    if (dir < kRotationDirectionClockwise || dir > kRotationDirectionAny || s->m_HighestSlot < 0) return;
    if (s->m_RotationRates.IsEmpty()) return;
    float* rotation = Writable(d->GetParticleSet()->GetRotation(), s->m_HighestSlot);
    if (!rotation) return;
    // Rates are in radians per second, already converted by RotationRate, and carry their
    // direction in the sign.
    for (int32_t i = 0; i <= s->m_HighestSlot; ++i) rotation[i] += s->m_TimeStep * s->m_RotationRates[i];
}

// The life-time passes the basic and missile-trail kinds share, in their order.
template <class St, class D>
void LifePasses(St* s, D* d)
{
    // The size passes do not test for an empty set themselves; the four passes below do.
    if (s->m_HighestSlot >= 0) {
        if (d->GetSizeChange() == kSizeChangeSingleStage) SingleStageSize(s, d);
        else if (d->GetSizeChange() == kSizeChangeTwoStage) TwoStageSize(s, d);
    }
    Alpha(s, d, d->GetFadeMode());
    Colour(s, d);
    Frames(s, d);
    Spin(s, d);
}

// The common part of a birth: alpha, energy, direction, velocity and the children.
void BeginBirth(BaseEmitterState* s, XParticleEmitter* d, int32_t i, float* alpha)
{
    // Writes every common value of the slot, since a reused slot still holds those of its former
    // particle. It has to run before ShapeBirth, which reads the velocity for a sphere.
    alpha[i] = d->GetInitialAlpha();
    s->m_Energies[i] = d->GetInitialEnergy() + d->GetEnergyDeviation() * S();
    XVector3f dir;
    // The height lies between 1 - max and 1 - min: spread angles 0 and 90 give factors 0 and 0.5,
    // so y runs from 0.5 to 1. A maximum of 180 reaches down to y = 0.
    dir.y = (1.0f - s->m_MaxSpreadFactor) + (s->m_MaxSpreadFactor - s->m_MinSpreadFactor) * U();
    // What y leaves of 1 is shared between x and z, so the absolute values add up to 1 and
    // Normalize has a length to work with. A height of 0.6 leaves 0.4.
    float r = 1.0f - std::fabs(dir.y);
    dir.x = r * S();
    // The magnitude of z is what x left over; a fresh draw decides its sign.
    dir.z = S() >= 0.0f ? r - std::fabs(dir.x) : std::fabs(dir.x) - r;
    dir.Normalize();
    float speed = d->GetInitialSpeed() + d->GetInitialSpeedDeviation() * S();
    XVector3f v = {speed * dir.x, speed * dir.y, speed * dir.z};
    // World-space particles no longer follow the emitter, so the velocity takes the emitter's
    // rotation and scale now. The translation row is left out because a velocity has no place.
    if (d->GetEmitterUsesWorldSpace()) {
        const XMath::XMatrix43f& m = *d->GetEmitterXForm();
        v = {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
             v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
    }
    // Added after the turn above, so the linear velocity is not rotated with the emitter.
    if (!d->GetRecurringLinearVelocityUpdate()) {
        const XVector3f& l = *d->GetLinearVelocity();
        v = {v.x + l.x, v.y + l.y, v.z + l.z};
    }
    s->m_Velocities[i] = {v.x, v.y, v.z, 0.0f};
    // Children stay with the slot. A new particle wakes its secondary emitter and silences the
    // death emitter, which the slot's last death may have started.
    if (!s->m_SecondaryEmitters.IsEmpty() && s->m_SecondaryEmitters[i]) s->m_SecondaryEmitters[i]->SetActive(true);
    if (!s->m_DeathEmitters.IsEmpty() && s->m_DeathEmitters[i]) s->m_DeathEmitters[i]->SetActive(false);
}

// A size too small to be swept would keep its slot alive for ever.
float BirthSize(XParticleEmitter* d) { return std::max(d->GetInitialSize() + d->GetInitialSizeDeviation() * S(), 0.01f); }

float ShapeRadius(XParticleEmitter* d)
{
    // Minimum 2, maximum 5 and a draw of 0.5 give 3.5; without a positive minimum the range starts
    // at 0. The spread is even in radius, not in area, so particles lie denser near the centre.
    float lo = d->GetMinEmitterRadius(), hi = d->GetMaxEmitterRadius();
    return lo > 0.0f ? lo + (hi - lo) * U() : hi * U();
}
XVector3f DiscPosition(float r)
{
    float sine, cosine;
    // The angle covers minus pi to pi, a full circle in the xz plane.
    XMath::SinCos(3.1415927f * S(), sine, cosine);
    return {r * cosine, 0.0f, r * sine};
}

// Position and size of a birth from the emitter's shape.
XCoord4f ShapeBirth(BaseEmitterState* s, XParticleEmitter* d, int32_t i)
{
    XVector3f p = {0, 0, 0};
    EmitterShape shape = d->GetEmitterShape();
    // Any other shape emits from the origin.
    if (shape == kEmitterShapeDisc || shape == kEmitterShapeSphere || shape == kEmitterShapeCylinder) {
        float r = ShapeRadius(d);
        if (shape == kEmitterShapeSphere) {
            // A sphere places the particle along its own velocity, so that it flies outward from
            // the surface.
            const EmitterVelocity& v = s->m_Velocities[i];
            XVector3f dir = {v.x, v.y, v.z};
            // A velocity of almost 0 gives no direction to normalize, so a random one takes its
            // place.
            if (!(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z > 1e-10f)) {
                dir.x = S();
                dir.y = S();
                dir.z = S();
            }
            // A negative speed has already reversed the velocity against the drawn direction.
            // Turning it back puts the particle on the far side, from where it flies inward.
            if (d->GetInitialSpeed() < 0.0f) dir = {-dir.x, -dir.y, -dir.z};
            dir.Normalize();
            p = {dir.x * r, dir.y * r, dir.z * r};
        } else {
            p = DiscPosition(r);
            if (shape == kEmitterShapeCylinder) {
                float h = d->GetCylinderEmitterMinHeight();
                if (h > 0.0f) {
                    // Minimum 2 and maximum 5 with a draw of 0.5 give t = 1.5 and y = 3.5; a draw
                    // of -0.5 gives -3.5. The band between -2 and 2 stays empty.
                    float t = (d->GetCylinderEmitterMaxHeight() - h) * S();
                    p.y = t >= 0.0f ? h + t : t - h;
                } else {
                    p.y = d->GetCylinderEmitterMaxHeight() * S();
                }
            }
        }
    }
    return {p.x, p.y, p.z, BirthSize(d)};
}

template <class D>
float RotationRate(const D* d)
{
    float lo = d->GetMinRotationRate(), hi = d->GetMaxRotationRate();
    // With equal limits the product below would be 0 and lose its sign, and a counter-clockwise
    // particle would turn the wrong way. The small difference keeps the sign.
    if (hi == lo) hi += 0.001f;
    RotationDirection dir = d->GetRotationDirection();
    float t = dir == kRotationDirectionClockwise          ? U()
              : dir == kRotationDirectionCounterClockwise ? GetEmitterRandom().NegativeUnsigned()
                                                          : S();
    float sv = (hi - lo) * t;
    // The sign selects the side on which the minimum is added: limits 30 and 90 with t = -0.5 give
    // -30, then -60 degrees, returned in radians.
    return (sv >= 0.0f ? sv + lo : sv - lo) * kDegreesToRadians;
}

// Base size, rotation, colour and frame of a birth (basic and missile trail).
template <class St, class D>
void FinishBirth(St* s, D* d, int32_t i, float size)
{
    XParticleSet* set = d->GetParticleSet();
    // Kept because TwoStageSize overwrites the visible size and must scale from the original.
    if (!s->m_BaseSizes.IsEmpty()) s->m_BaseSizes[i] = size;
    if (d->GetRotationDirection() != kRotationDirectionNone) {
        float r = RotationRate(d);
        s->m_RotationRates[i] = r;
        // The same number also serves as the starting angle, so particles with different rates
        // start turned differently.
        if (float* rotation = Writable(set->GetRotation(), s->m_HighestSlot)) rotation[i] = r;
    }
    if (d->GetColourChange() != kColourChangeNone)
        if (XColor4f* c = Writable(set->GetColor(), s->m_HighestSlot)) c[i] = *d->GetInitialColour();
    if (d->GetNumFrames() >= 2) {
        float f = 0.0f;
        // A draw of exactly 1 would give one frame too many: 4 frames would yield 4, which the
        // minimum brings back to 3.
        if (d->GetRandomStartFrame())
            f = std::min(std::floor(static_cast<float>(d->GetNumFrames()) * U()), static_cast<float>(d->GetNumFrames() - 1));
        if (float* frame = Writable(set->GetFrame(), s->m_HighestSlot)) frame[i] = f;
    }
}

void Birth(BasicEmitterState* s, XBasicEmitter* d, int32_t i, XCoord4f* ps, float* alpha)
{
    BeginBirth(s, d, i, alpha);
    XCoord4f p = ShapeBirth(s, d, i);
    // The shape gave a position relative to the emitter. World-space particles add its translation
    // once, here; the others stay relative.
    if (d->GetEmitterUsesWorldSpace()) {
        XVector3f t = Translation(*d->GetEmitterXForm());
        p.x += t.x;
        p.y += t.y;
        p.z += t.z;
    }
    ps[i] = p;
    if (!s->m_SecondaryEmitters.IsEmpty() && s->m_SecondaryEmitters[i]) s->m_SecondaryEmitters[i]->SetPosition({p.x, p.y, p.z});
    FinishBirth(s, d, i, p.w);
}

void Birth(MissileTrailEmitterState* s, XMissileTrailEmitter* d, int32_t i, XCoord4f* ps, float* alpha)
{
    BeginBirth(s, d, i, alpha);
    // The place is always the emitter's translation, whatever shape is set; EmitAlongPath moves
    // the transform before each birth to spread the trail.
    XVector3f t = Translation(*d->GetEmitterXForm());
    ps[i] = {t.x, t.y, t.z, BirthSize(d)};
    if (!s->m_SecondaryEmitters.IsEmpty() && s->m_SecondaryEmitters[i]) s->m_SecondaryEmitters[i]->SetPosition(t);
    FinishBirth(s, d, i, ps[i].w);
}

void Birth(SnowEmitterState* s, XSnowEmitter* d, int32_t i, XCoord4f* ps, float* alpha)
{
    BeginBirth(s, d, i, alpha);
    // Snow falls from a disc around the emitter, whatever shape is set.
    XVector3f p = DiscPosition(ShapeRadius(d));
    XVector3f t = Translation(*d->GetEmitterXForm());
    ps[i] = {p.x + t.x, p.y + t.y, p.z + t.z, BirthSize(d)};
    // Replaces the sideways parts chosen by BeginBirth with a random sway and leaves the vertical
    // speed alone.
    s->m_Velocities[i].x = d->GetMaxDisturbAmount() * S();
    s->m_Velocities[i].z = d->GetMaxDisturbAmount() * S();
    // Starts the sway interval at birth; UpdateSnowState measures the energy lost since this
    // value.
    s->m_LastDisturbEnergy[i] = s->m_Energies[i];
}

// One particle by the slot rule, while there is room.
template <class St, class D>
void EmitOne(St* s, D* d)
{
    if (s->m_LiveCount >= static_cast<int32_t>(d->GetMaxParticles())) return;
    XParticleSet* set = d->GetParticleSet();
    int32_t slot;
    // A hint of -1 says that no slot below the highest is free, so the particle takes a new one
    // and the arrays grow by an entry.
    if (s->m_FreeSlotHint == -1) {
        slot = ++s->m_HighestSlot;
        ResizeSetArrays(set, s->m_HighestSlot, FlagsOf(d), false);
    } else {
        slot = s->m_FreeSlotHint;
        const XCoord4f* ps = set->GetPositionSize().GetData();
        int32_t hint = -1;
        // Looks for another hole only if one remains after this birth. Highest slot 4 with 3 live
        // means 5 slots and 4 particles, so one is left; with 4 live there is none, and the hint
        // becomes -1.
        if (s->m_LiveCount + 1 <= s->m_HighestSlot) {
            // Searches downward from the slot just taken, then the slots above it. The highest
            // slot is in use by definition, so the second search starts one below it.
            for (int32_t j = slot - 1; j >= 0 && hint == -1; --j)
                if (ps[j].w == 0.0f) hint = j;
            for (int32_t j = s->m_HighestSlot - 1; j > slot && hint == -1; --j)
                if (ps[j].w == 0.0f) hint = j;
        }
        s->m_FreeSlotHint = hint;
    }
    // Fetched again because growth may have moved the arrays.
    XCoord4f* ps = Writable(set->GetPositionSize(), s->m_HighestSlot);
    float* alpha = Writable(set->GetAlpha(), s->m_HighestSlot);
    if (!ps || !alpha) return;
    Birth(s, d, slot, ps, alpha);
    // Moved only by an actual birth, so that at a low rate the elapsed time adds up over several
    // updates until a particle is due.
    s->m_LastEmissionTime = s->m_Now;
    ++s->m_LiveCount;
    s->m_PeakLiveCount = std::max(s->m_PeakLiveCount, s->m_LiveCount);
}

void Sweep(BaseEmitterState* s, XParticleEmitter* d, const KindFlags& k)
{
    XParticleSet* set = d->GetParticleSet();
    if (s->m_HighestSlot < 0) return;
    XCoord4f* ps = Writable(set->GetPositionSize(), s->m_HighestSlot);
    if (!ps) return;
    int32_t highest = s->m_HighestSlot;
    for (int32_t i = 0; i <= s->m_HighestSlot; ++i) {
        // Requires a size above 0, so a slot that is already free is not counted out twice.
        if (!(s->m_Energies[i] <= 0.0f) || !(ps[i].w > 0.0f)) continue;
        ps[i].w = 0.0f;
        --s->m_LiveCount;
        // When the top particle dies, the highest slot falls past the free ones below it: with 0
        // live, 1 and 2 free and 3 dying, it becomes 0. This also ends the loop.
        if (i == s->m_HighestSlot) {
            int32_t h = i - 1;
            while (h >= 0 && ps[h].w == 0.0f) --h;
            s->m_HighestSlot = h;
            // The hint now points above the highest slot and would lead a birth outside the range,
            // so the nearest hole below is sought, or -1 if there is none.
            if (h < s->m_FreeSlotHint) {
                int32_t hint = h;
                while (hint >= 0 && ps[hint].w != 0.0f) --hint;
                s->m_FreeSlotHint = hint;
            }
        } else {
            s->m_FreeSlotHint = i;
        }
        if (!s->m_SecondaryEmitters.IsEmpty() && s->m_SecondaryEmitters[i]) {
            s->m_SecondaryEmitters[i]->SetActive(false);
            s->m_SecondaryEmitters[i]->ResetPeakLiveCount();
        }
        if (!s->m_DeathEmitters.IsEmpty() && s->m_DeathEmitters[i]) {
            // The death emitter starts where the particle ended. Only w was cleared, so x, y and z
            // still hold that place.
            s->m_DeathEmitters[i]->SetActive(true);
            s->m_DeathEmitters[i]->SetPosition({ps[i].x, ps[i].y, ps[i].z});
        }
    }
    // Trimmed after the loop, because the positions of slots above the new highest are still read
    // inside it.
    if (s->m_HighestSlot != highest) ResizeSetArrays(set, s->m_HighestSlot, k, true);
}

// Expiry, sweep and the time-based count. False when the update ends here (the emitter has
// just finished); otherwise *pCount is the number of particles the elapsed time makes.
template <class St, class D>
bool ExpireAndSweep(St* s, D* d, int32_t* pCount)
{
    if (d->GetLifeSpan() != -1.0f) {
        // While the emitter is switched off its expiry moves along with the clock, so idle time
        // does not use up the life span.
        if (!d->GetActive() && s->m_Now <= s->m_ExpiryTime) s->m_ExpiryTime += s->m_TimeStep;
        if (s->m_Now > s->m_ExpiryTime) {
            d->SetActive(false);
            // An expired emitter finishes once its last particle is gone. The count dates from
            // before this sweep, so the end comes one update after the last death. m_Finished
            // makes this return happen once.
            if (s->m_LiveCount == 0 && !d->GetEmitterStaysAliveWhenExpired() && !s->m_Finished) {
                s->m_Finished = true;
                return false;
            }
        }
    }
    // Runs before the count, so that slots freed now can serve this update's births.
    Sweep(s, d, FlagsOf(d));
    float elapsed = std::max(s->m_Now - s->m_LastEmissionTime, 0.0f);
    *pCount = QimFloatToInt<int32_t>(elapsed * (d->GetRate() + s->m_RateSample));
    // Drawn for the next update; the count above used the previous sample.
    s->m_RateSample = d->GetRateDeviation() * S();
    // Keeps the last emission close to now while inactive, so that switching on again does not
    // release a burst for the idle time.
    if (!d->GetActive()) s->m_LastEmissionTime = LastEmissionFor(d->GetRate(), s->m_Now);
    return true;
}

// False when the emitter has just finished and the update ends.
template <class St, class D>
bool EmitByTime(St* s, D* d)
{
    int32_t n = 0;
    if (!ExpireAndSweep(s, d, &n)) return false;
    if (!d->GetActive()) return true;
    // The smaller of the free places and the particles due. A result of 0 or less makes no births.
    int32_t room = static_cast<int32_t>(std::min<int64_t>(int64_t{d->GetMaxParticles()} - s->m_LiveCount, n));
    for (int32_t k = 0; k < room; ++k) EmitOne(s, d);
    return true;
}

void EmitAlongPath(MissileTrailEmitterState* s, XMissileTrailEmitter* d)
{
    // Copied because the loop below overwrites the emitter's transform for each birth.
    XMath::XMatrix43f xform = *d->GetEmitterXForm();
    XVector3f current = Translation(xform);
    XVector3f& last = s->m_LastPosition;
    // A last position at the origin counts as not yet known: nothing is emitted and the current
    // place is recorded.
    if (last.x * last.x + last.y * last.y + last.z * last.z > 1e-10f) {
        XVector3f delta = {current.x - last.x, current.y - last.y, current.z - last.z};
        float dist = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        // Moves outside this range lay no trail, and the last position jumps to the current one; a
        // teleport therefore draws no line of particles.
        if (dist >= 0.001f && dist <= 1000.0f) {
            float gaps = dist / d->GetMaxParticleGap();
            if (!(gaps >= 1.0f)) return;  // short moves add up until they make a gap
            // Iterations past the free slots could emit nothing; a tiny gap must not make
            // billions of them.
            int64_t room = std::max<int64_t>(int64_t{d->GetMaxParticles()} - s->m_LiveCount, 0);
            int32_t count = QimFloatToInt<int32_t>(gaps + 0.5f);
            // Divided before the count is cut to the free slots, so a full emitter shortens the
            // trail but keeps its spacing. Distance 10 and count 4 give steps of 2.5.
            XVector3f step = {delta.x / count, delta.y / count, delta.z / count};
            count = static_cast<int32_t>(std::min<int64_t>(count, room));
            float offset = d->GetRandomParticleOffset();
            float s1 = S(), s2 = S(), s3 = S();
            for (int32_t k = 0; k < count; ++k) {
                XMath::XMatrix43f placed = xform;
                // The random offset goes into the placed copy alone, so the path itself stays
                // straight. The first particle sits at the last position and an uncut series ends
                // one step short of the current one, where the next begins.
                SetTranslation(placed, {last.x + offset * s1, last.y + offset * s2, last.z + offset * s3});
                d->SetEmitterXForm(&placed);
                EmitOne(s, d);
                last = {last.x + step.x, last.y + step.y, last.z + step.z};
                s1 = S();
                s2 = S();
                s3 = S();
            }
            // The births read their place from the description, so its true transform must be put
            // back.
            d->SetEmitterXForm(&xform);
        }
    }
    last = current;
}

// The common head of every update: the state to advance, or null when the update ends here.
template <class St, class D>
St* BeginUpdate(D* d, uint32_t timeMs, const ParticleServiceView* pService, HRESULT (*create)(D*, float, const ParticleServiceView*))
{
    float now = static_cast<float>(timeMs) / 1000.0f;
    if (!d->GetState()) {
        // Creation takes up the whole update; particles come from the next one on. If it fails
        // there is still no state, and the next update tries again.
        create(d, now, pService);
        return nullptr;
    }
    // The cast relies on the state having been made by the create function of the same kind.
    St* s = static_cast<St*>(d->GetState());
    // The step needs the old time, so it is taken before m_Now moves on.
    s->m_TimeStep = now - s->m_Now;
    s->m_Now = now;
    if (pService && pService->bPaused) {
        // A pause pushes the expiry back by its own length, and m_Now has already advanced, so
        // resuming makes no jump. For an emitter without expiry the shift has no effect, as the
        // life span is tested first.
        s->m_ExpiryTime += s->m_TimeStep;
        s->m_LastEmissionTime = LastEmissionFor(d->GetRate(), now);
        return nullptr;
    }
    return s;
}

}  // namespace

uint32_t BasicEmitterParticleBytes(const XBasicEmitter* d)
{
    // The terms follow the arrays that births and AllocateKindArrays use, so change them together.
    // A plain particle costs 20 + 20 = 40; one that rotates costs 24 + 20 + 4 = 48.
    bool rotation = d->GetRotationDirection() != kRotationDirectionNone;
    return (rotation ? 24 : 20) + (d->GetColourChange() != kColourChangeNone ? 16 : 0) + (d->GetNumFrames() >= 2 ? 4 : 0) +
           (d->GetSecondaryEmitter() ? 24 : 20) + (d->GetDeathEmitter() ? 4 : 0) + (rotation ? 4 : 0) +
           (d->GetInitialSizeDeviation() != 0.0f ? 4 : 0);
}

uint32_t MissileTrailEmitterParticleBytes(const XMissileTrailEmitter* d)
{
    // The last term covers the rotation rates, present in every case, and the optional base sizes:
    // a plain particle costs 20 + 20 + 4 = 44.
    return (d->GetRotationDirection() != kRotationDirectionNone ? 24 : 20) +
           (d->GetColourChange() != kColourChangeNone ? 16 : 0) + (d->GetNumFrames() >= 2 ? 4 : 0) +
           (d->GetSecondaryEmitter() ? 24 : 20) + (d->GetDeathEmitter() ? 4 : 0) +
           (d->GetInitialSizeDeviation() != 0.0f ? 8 : 4);
}

HRESULT CreateBasicState(XBasicEmitter* d, float now, const ParticleServiceView* pService)
{
    BasicEmitterState* s = MakeState<BasicEmitterState>(d, now, pService, BasicEmitterParticleBytes(d), false);
    if (!s) return E_FAIL;
    float e0 = d->GetInitialEnergy();
    // Chosen so that the speed is multiplied by FinalSpeedFactor over one full life: a factor of
    // 0.25 with energy 2 gives 0.5 per second. An energy of 0 gets this far, hence the test.
    s->m_SpeedFactorPerSecond = e0 > 0.0f ? std::pow(d->GetFinalSpeedFactor(), 1.0f / e0) : 1.0f;
    if (d->GetSizeChange() != kSizeChangeNone) {
        // Raises tiny factors in the description itself, so that a particle does not shrink to 0.
        if (d->GetSizeChange() == kSizeChangeTwoStage && d->GetTargetSizeFactor() < 1e-5f) d->SetTargetSizeFactor(1e-5f);
        if (d->GetFinalSizeFactor() < 1e-5f) d->SetFinalSizeFactor(1e-5f);
    }
    return S_OK;
}

HRESULT CreateMissileTrailState(XMissileTrailEmitter* d, float now, const ParticleServiceView* pService)
{
    // Set before MakeState, which reads the rate. It does not space the particles: the time-based
    // count is discarded and EmitAlongPath goes by distance.
    d->SetRate(10000.0f);
    d->SetRateDeviation(0.0f);
    MissileTrailEmitterState* s =
        MakeState<MissileTrailEmitterState>(d, now, pService, MissileTrailEmitterParticleBytes(d), false);
    if (!s) return E_FAIL;
    // The trail begins where the emitter stands at creation.
    s->m_LastPosition = Translation(*d->GetEmitterXForm());
    return S_OK;
}

HRESULT CreateSnowState(XSnowEmitter* d, float now, const ParticleServiceView* pService)
{
    // Passes 0 bytes per particle, so snow records no budget of its own, and asks for the fade-out
    // test whatever mode is stored.
    SnowEmitterState* s = MakeState<SnowEmitterState>(d, now, pService, 0, true);
    if (!s) return E_FAIL;
    // UpdateSnowState scales the radii from these at each update; scaling the description's own
    // values would shrink them again and again.
    s->m_BaseMaxRadius = d->GetMaxEmitterRadius();
    s->m_BaseMinRadius = d->GetMinEmitterRadius();
    return S_OK;
}

void UpdateBasicState(XBasicEmitter* d, uint32_t timeMs, const ParticleServiceView* pService)
{
    BasicEmitterState* s = BeginUpdate<BasicEmitterState>(d, timeMs, pService, &CreateBasicState);
    if (!s) return;
    // Ageing comes first because every later pass reads the energy. Emission comes last, so new
    // particles are not aged or moved in the update that makes them.
    Age(s);
    Move(s, d, s->m_SpeedFactorPerSecond);
    LifePasses(s, d);
    EmitByTime(s, d);
}

void UpdateMissileTrailState(XMissileTrailEmitter* d, uint32_t timeMs, const ParticleServiceView* pService)
{
    MissileTrailEmitterState* s = BeginUpdate<MissileTrailEmitterState>(d, timeMs, pService, &CreateMissileTrailState);
    if (!s) return;
    // An inactive emitter drags its last position along, so that switching it on does not lay a
    // trail across the distance moved meanwhile.
    if (!d->GetActive()) s->m_LastPosition = Translation(*d->GetEmitterXForm());
    Age(s);
    LifePasses(s, d);
    int32_t unused = 0;
    // There is no move pass for this kind: its particles stay where they were born.
    if (ExpireAndSweep(s, d, &unused) && d->GetActive()) EmitAlongPath(s, d);
}

void UpdateSnowState(XSnowEmitter* d, uint32_t timeMs, const ParticleServiceView* pService)
{
    SnowEmitterState* s = BeginUpdate<SnowEmitterState>(d, timeMs, pService, &CreateSnowState);
    if (!s) return;
    XMath::XMatrix43f xform = *d->GetEmitterXForm();
    XVector3f camera = Translation(*d->GetCameraMatrix());
    // The emitter hangs above the camera and follows it, so snow falls around the viewer wherever
    // the camera goes.
    XVector3f position = {camera.x, camera.y + d->GetHeightAboveCamera(), camera.z};
    SetTranslation(xform, position);
    d->SetEmitterXForm(&xform);
    Age(s);
    XVector3f delta = {position.x - s->m_LastPosition.x, position.y - s->m_LastPosition.y,
                       position.z - s->m_LastPosition.z};
    // 360000 is 600 squared: a shift of less than 600 units counts as normal camera movement, and
    // the particles fall on undisturbed.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z < 360000.0f) {
        Move(s, d, 1.0f);
    } else if (s->m_HighestSlot >= 0) {
        // A camera cut: the whole field goes with the camera.
        if (XCoord4f* ps = Writable(d->GetParticleSet()->GetPositionSize(), s->m_HighestSlot))
            for (int32_t i = 0; i <= s->m_HighestSlot; ++i) {
                ps[i].x += delta.x;
                ps[i].y += delta.y;
                ps[i].z += delta.z;
            }
    }
    if (s->m_HighestSlot >= 0) SingleStageSize(s, d);
    Alpha(s, d, kFadeModeFadeOut);
    for (int32_t i = 0; i <= s->m_HighestSlot; ++i) {
        // With an interval of 0.5, a flake last disturbed at energy 3.0 gets a new sideways
        // velocity once it is below 2.5.
        if (!(s->m_LastDisturbEnergy[i] - s->m_Energies[i] > d->GetDisturbIntervalEnergy())) continue;
        s->m_LastDisturbEnergy[i] = s->m_Energies[i];
        s->m_Velocities[i].x = d->GetMaxDisturbAmount() * S();
        s->m_Velocities[i].z = d->GetMaxDisturbAmount() * S();
    }
    if (!EmitByTime(s, d)) return;
    // Close to 1 when row 2 of the camera matrix is level and 0 when it is vertical. A y part of
    // 0.8 gives 0.2: the minimum radius shrinks to a fifth, while the maximum stops at half.
    float m = 1.0f - std::fabs(d->GetCameraMatrix()->m[2][1]);
    d->SetMinEmitterRadius(s->m_BaseMinRadius * m);
    d->SetMaxEmitterRadius(s->m_BaseMaxRadius * std::max(m, 0.5f));
    // The next update measures the camera's shift from here, so this comes after delta has been
    // used.
    s->m_LastPosition = position;
}
