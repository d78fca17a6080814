/*
 * Runs the emitters of one effect description by means of two flags: Started says the slots have
 * been filled, Running says the timers are armed. Slot k joins an emitter, its timer and entry k
 * of the description. Start fills the slots with emitters that are switched off, ArmStopTimers
 * turns the delays into absolute times, and Update places the emitters, switches on those whose
 * time has come and notices when all have died out. A snapshot holds m_State but no pointers, so
 * PostRestore makes the emitters anew from the flags and timers.
 */
#include "game/world/particles/BaseParticleEffect.h"

#include <cmath>
#include <cstring>

#include "game/world/particles/ParticleMan.h"
#include "src/app/particles/ParticleService.h"
#include "src/app/resources/XCustomDescriptor.h"

QIM_DEFINE_GUID(CLSID_BaseParticleEffect, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x06, 0x27);

QIM_BEGIN_INTERFACE_MAP(BaseParticleEffect)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseParticleEffect, BaseEntity, &CLSID_BaseParticleEffect)

namespace {

constexpr uint32_t kTick = 20;
constexpr float kEmitterRise = 0.1f;

}  // namespace

BaseParticleEffect::BaseParticleEffect()
{
    // The task factory fills the object with 0xFA; an effect made otherwise must save the same
    // bytes until Init and the first wind.
    std::memset(&m_State, 0xFA, sizeof(m_State));
    for (Timer& t : m_State.aTimers) t.auReserved[0] = t.auReserved[1] = kStateGuardWord;
    for (uint32_t* words : {m_State.auReserved1, m_State.auReserved2, m_State.auReserved3, m_State.auReserved4})
        words[0] = words[1] = kStateGuardWord;
    m_State.auReserved0[0] = m_State.auReserved0[1] = m_State.auReserved0[2] = kStateGuardWord;
    m_State.uReserved5 = kStateGuardWord;
    // The fill pattern would read as flags: 0xFA has the bits 2, 8 and 16 set, so the effect would
    // count as started.
    m_State.uFlags = 0;
    for (XEmitterEntity*& e : m_apEmitters) e = nullptr;
    m_pEffect = nullptr;
    // Effects are presentation of what the replay shows again, not turn state.
    m_uGroups &= static_cast<uint8_t>(~kTaskGroupTurn);
}

BaseParticleEffect::~BaseParticleEffect()
{
    for (XEmitterEntity*& e : m_apEmitters)
        if (e) {
            e->Release();
            e = nullptr;
        }
}

void BaseParticleEffect::SetEffect(const char* pName)
{
    m_pEffect = g_pParticleMan && pName ? g_pParticleMan->FindEffect(pName) : nullptr;
    m_State.uFlags |= kFlagSelected;
}

void BaseParticleEffect::CreateEmitter(uint32_t k)
{
    XEmitterEntity* made = nullptr;
    ParticleService* service = ParticleService::GetInstance();
    const uint8_t id = m_pEffect->auEmitterIds[k];
    if (id != ParticleEffectDesc::kNoEmitter && service && g_pParticleMan)
        made = service->CreateEmitter(g_pParticleMan->GetEmitterDescription(id), nullptr, nullptr, 255);
    // The old emitter is let go, not killed, so a caller that wants its particles gone has to
    // request that first, as PostRestore does.
    if (m_apEmitters[k]) m_apEmitters[k]->Release();
    m_apEmitters[k] = made;
    if (made) made->SetActive(false);
}

void BaseParticleEffect::KillEmitters()
{
    for (XEmitterEntity*& e : m_apEmitters)
        if (e) {
            e->SetKillRequested(true);
            e->Release();
            e = nullptr;
        }
}

void BaseParticleEffect::PlaceEmitters()
{
    uint32_t before = 0;
    for (XEmitterEntity* e : m_apEmitters) {
        if (!e) continue;
        XMath::XVector3f position = m_State.vPosition;
        // Only held emitters are counted: with just slots 0 and 3 filled, the second one sits 0.1
        // up, not 0.3.
        position.z += kEmitterRise * static_cast<float>(before++);
        e->SetPosition(&position);
        e->SetRotation(&m_State.vRotation);
    }
}

void BaseParticleEffect::Start(uint32_t options, bool bForce)
{
    if (!m_pEffect || ((m_State.uFlags & kFlagStarted) && !bForce)) return;
    for (uint32_t k = 0; k < kMaxEmitters; ++k) {
        // A full pool gives fewer emitters rather than a failed effect.
        if (XCustomInstance::GetPoolUsed() >= XCustomInstance::GetPoolSize()) {
            if (m_apEmitters[k]) m_apEmitters[k]->Release();
            m_apEmitters[k] = nullptr;
            continue;
        }
        CreateEmitter(k);
    }
    const bool wasRunning = m_State.uFlags & kFlagRunning;
    m_State.uFlags |= kFlagStarted;
    if (!wasRunning && (options & 1)) ArmStopTimers();
}

void BaseParticleEffect::ArmStopTimers()
{
    if (m_State.uFlags & kFlagRunning) return;
    // An empty slot gets 0, the unarmed value, so Update does not wait for it.
    for (uint32_t k = 0; k < kMaxEmitters; ++k)
        m_State.aTimers[k].uStartTime = m_apEmitters[k] && m_pEffect ? StartTime(m_State.uClock, m_pEffect->auDelays[k]) : 0;
    m_State.uFlags |= kFlagRunning;
}

// The clock and the delay as a start time: held at the last millisecond there is rather than
// wrapping to an early one, and never 0, which marks a timer that is not armed.
uint32_t BaseParticleEffect::StartTime(uint32_t clock, uint32_t delay)
{
    // Added in 64 bits so that an overflow shows: clock 5000 and delay 250 give 5250, 4294967290
    // and 10 give 4294967295, and 0 and 0 give 1.
    const uint64_t at = uint64_t{clock} + delay;
    return at > UINT32_MAX ? UINT32_MAX : at == 0 ? 1u : static_cast<uint32_t>(at);
}

void BaseParticleEffect::CancelStopTimers()
{
    if (!(m_State.uFlags & kFlagRunning)) return;
    for (uint32_t k = 0; k < kMaxEmitters; ++k) {
        if (m_apEmitters[k]) m_apEmitters[k]->SetActive(false);
        m_State.aTimers[k].uStartTime = 0;
    }
    // Started stays set and the emitters stay in their slots, so ArmStopTimers can set them going
    // again with fresh delays.
    m_State.uFlags &= ~kFlagRunning;
}

void BaseParticleEffect::Stop(uint32_t options, bool bForce)
{
    if (!(m_State.uFlags & kFlagStarted) && !bForce) return;
    for (XEmitterEntity*& e : m_apEmitters) {
        if (!e) continue;
        if (options & 1)
            e->SetKillRequested(true);
        else
            e->SetLifeSpan(0.0f);
        // From here on the slot is empty, so IsAlive answers false after Stop even while the last
        // particles live out their lives.
        e->Release();
        e = nullptr;
    }
    m_State.uFlags &= ~(kFlagStarted | kFlagRunning);
}

bool BaseParticleEffect::IsAlive() const
{
    for (const XEmitterEntity* e : m_apEmitters)
        if (e && (e->IsActive() || e->GetParticleCount() > 0)) return true;
    return false;
}

// Only stored: the emitters follow at the next Update of a running effect, whereas SetWind reaches
// them at once.
void BaseParticleEffect::SetPosition(float x, float y, float z) { m_State.vPosition = {x, y, z}; }

void BaseParticleEffect::SetRotation(float x, float y, float z) { m_State.vRotation = {x, y, z}; }

void BaseParticleEffect::SetWind(float x, float y, float z)
{
    m_State.vWind = {x, y, z};
    for (XEmitterEntity* e : m_apEmitters)
        if (e) e->SetWindVector(&m_State.vWind);
}

uint32_t BaseParticleEffect::Update(uint32_t now)
{
    // Kept up to date even when the effect is idle, since the next arming counts from it.
    m_State.uClock = now;
    const uint32_t running = kFlagStarted | kFlagRunning;
    if ((m_State.uFlags & running) != running) return kTick;
    // Done before the timers are looked at, so an emitter switched on below already stands in its
    // place.
    PlaceEmitters();
    uint32_t armed = 0;
    for (uint32_t k = 0; k < kMaxEmitters; ++k) {
        Timer& t = m_State.aTimers[k];
        if (t.uStartTime == 0) continue;
        // A timer that fires in this very pass counts too, so the effect can be found dead only in
        // a later update than its last switch-on.
        ++armed;
        if (t.uStartTime > now) continue;
        if (m_apEmitters[k]) m_apEmitters[k]->SetActive(true);
        t.uStartTime = 0;
    }
    if (armed > 0 || IsAlive()) return kTick;
    m_State.uFlags &= ~kFlagRunning;
    // Without the release flag the effect stays started and keeps its emitters; only Running is
    // cleared.
    if ((m_State.uFlags & (kFlagStarted | kFlagReleaseWhenDead)) == (kFlagStarted | kFlagReleaseWhenDead)) {
        KillEmitters();
        m_State.uFlags &= ~running;
    }
    return kTick;
}

void BaseParticleEffect::Init()
{
    m_State.uFlags = (m_State.uFlags & ~0x1Fu) | kFlagReleaseWhenDead | kFlagSpare;
    m_State.vPosition = {0, 0, 0};
    m_State.vRotation = {0, 0, 0};
    m_State.uClock = 1;
}

void BaseParticleEffect::Shutdown()
{
    m_pEffect = nullptr;
    KillEmitters();
}

uint32_t BaseParticleEffect::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    // The base class's block follows directly after this one; LoadState and CheckState look for it
    // at the same offset.
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t BaseParticleEffect::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

// The vectors go to every emitter and from there into particle positions and the bounds of
// what is drawn: a block that is not a number there would spread through the whole effect.
bool BaseParticleEffect::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    // A wind that was never set still holds 0xFA bytes, which read as a huge but finite number,
    // and so passes.
    for (const XMath::XVector3f& v : {s.vPosition, s.vRotation, s.vWind})
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

void BaseParticleEffect::PostRestore()
{
    BaseEntity::PostRestore();
    if (!m_pEffect) return;
    if (!(m_State.uFlags & kFlagStarted)) {
        KillEmitters();
        return;
    }
    const bool running = m_State.uFlags & kFlagRunning;
    for (uint32_t k = 0; k < kMaxEmitters; ++k) {
        // The emitters held now belong to the time before the restore: their particles are told to
        // vanish, and CreateEmitter then releases them.
        if (m_apEmitters[k]) m_apEmitters[k]->SetKillRequested(true);
        CreateEmitter(k);
        // In a running effect a start time of 0 means that the timer has already fired, so the
        // emitter is switched on at once; the others wait for Update.
        if (m_apEmitters[k] && running && m_State.aTimers[k].uStartTime == 0) m_apEmitters[k]->SetActive(true);
    }
    PlaceEmitters();
}
