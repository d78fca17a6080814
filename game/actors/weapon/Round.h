// The base of every weapon round: the flying shells, the bombs of the strikes, the animals,
// mines and magnets, and the invisible rounds of the direct-fire weapons. A round lives for the
// whole match in one of the weapon manager's pools, parked out of the world until a launch puts
// it into play; the physics moves it each tick, and the base adds what every round shares: the
// numbers of its weapon's record, the activity that holds the turn, the fuse and detonation
// deadlines, the explosion, contact handling with a grace period for the firer, the water
// entry, the HUD fuse countdown, its model, trail and sound, and the simulated mode in which
// the computer player flies a trial shot without effects.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/Freezable.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/match/physics/CollidableEntity.h"
#include "src/core/object/QimPtr.h"

class BaseMesh;
class BaseParticleEffect;
class BaseSound;
struct AIShotTrial;
struct ExplosionParams;

// Bits of the round flags.
constexpr uint32_t RF_IN_PLAY = 0x001;
constexpr uint32_t RF_SUBROUND = 0x002;      // launched as a subround: the record's subround block
constexpr uint32_t RF_MODEL_SHOWN = 0x004;   // a model instance is loaded and drawn
constexpr uint32_t RF_TRAIL = 0x008;         // the round has a trail (its class sets it)
constexpr uint32_t RF_IGNORE_FIRER = 0x010;  // the current creature is not hit until the round is clear
constexpr uint32_t RF_SIMULATED = 0x020;     // a trial round of the computer player
constexpr uint32_t RF_SIM_DONE = 0x040;      // a simulated round has left play
constexpr uint32_t RF_COUNTDOWN = 0x080;     // the round may show the HUD fuse countdown
constexpr uint32_t RF_IN_WATER = 0x100;
constexpr uint32_t RF_KNOWN_FLAGS = 0x1FF;

QIM_DECLARE_GUID(CLSID_Round);

class Round : public CollidableEntity, public Freezable<Round> {
    QIM_DECLARE_CLASS(Round)
public:
    // The contact flags of a round's record: everything but the other rounds.
    static constexpr uint32_t kContactFlags = 0xFFFB;
    static constexpr float kParkedAt = -999.0f;
    // The model is drawn at twice its size.
    static constexpr float kModelScale = 2.0f;
    static constexpr uint32_t kEffectTime = 2000;

    // The snapshot block: every member between two guard words, bytes in the first byte of
    // their slot.
    struct State {
        Guarded<Vec3> m_vLaunchPos;
        Guarded<uint32_t> m_uFuseTime;      // game ms; 0 no fuse
        Guarded<uint32_t> m_uDetonateTime;  // game ms; 0 not scheduled
        Guarded<uint32_t> m_uEffectEndTime;
        Guarded<int32_t> m_nActivityId;  // -1 none
        Guarded<PellumByte> m_nFirerClearCount;
        Guarded<float> m_fOutOfPlayHeight;
        Guarded<PellumByte> m_bFrozen;  // Freeze put the round to sleep
        Guarded<uint32_t> m_uRoundFlags;
    };
    static_assert(sizeof(State) == 116);
    static_assert(offsetof(State, m_uFuseTime) == 20 && offsetof(State, m_uDetonateTime) == 32 &&
                  offsetof(State, m_uEffectEndTime) == 44 && offsetof(State, m_nActivityId) == 56 &&
                  offsetof(State, m_nFirerClearCount) == 68 && offsetof(State, m_fOutOfPlayHeight) == 80 &&
                  offsetof(State, m_bFrozen) == 92 && offsetof(State, m_uRoundFlags) == 104);

    Round();
    ~Round();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t frameTime) override;
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic | kTaskFlagsDrawing; }
    void Init() override;
    void Shutdown() override { CollidableEntity::Shutdown(); }
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + CollidableEntity::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;

    // Into play at the point; the firer sets the velocity afterwards.
    virtual void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround);
    virtual void OnEnterWater();
    // One step of a trial: whether the round has finished (it is then out of play).
    virtual bool SimulateStep(uint32_t time);
    virtual void SeedRandom(uint32_t seed);
    virtual void OnFuseExpired(uint32_t time);
    virtual void Detonate();
    virtual void Explode();
    virtual void ExplosionEffect(bool withSound);

    // Every way out of play goes through here: parked, disabled, at rest.
    void RemoveFromPlay();
    void RegisterActivity();
    void RemoveActivity();
    int32_t GetActivityId() const { return m_Round.m_nActivityId.v; }
    void SetSimulationRecord(AIShotTrial* pTrial) { m_pTrial = pTrial; }
    // Whether the explosion effect's time has not yet run out (never in a network match).
    bool IsEffectPlaying(uint32_t now) const;
    void UpdateOrientation();
    // What the explosion would do, into the trial record's five entity slots.
    void ScoreSimulatedExplosion(const ExplosionParams& params);
    // "Name" for index -1, "Name n" otherwise; nothing without a record.
    void SetPoolName(int32_t index);
    Round* AsEntity() { return this; }

    // The world freeze's mark.
    uint8_t& FreezeMark() { return m_Round.m_bFrozen.v.v; }

    const WeaponInfo* GetWeaponInfo() const { return m_pWeaponInfo; }
    int32_t GetKind() const { return m_pWeaponInfo ? m_pWeaponInfo->m_nKind : WeaponKind::None; }
    // The record's block this launch uses: the subround block for a subround.
    const RoundParams& GetParams() const;
    uint32_t GetRoundFlags() const { return m_Round.m_uRoundFlags.v; }
    void SetRoundFlags(uint32_t bits) { m_Round.m_uRoundFlags.v |= bits; }
    void ClearRoundFlags(uint32_t bits) { m_Round.m_uRoundFlags.v &= ~bits; }
    bool IsInPlay() const { return (m_Round.m_uRoundFlags.v & RF_IN_PLAY) != 0; }
    State& GetRoundState() { return m_Round; }
    BaseMesh* GetRoundMesh() const { return m_pRoundMesh.get(); }
    BaseParticleEffect* GetExplosionEffect() const { return m_pExplosionEffect.get(); }

protected:
    // The record of the kind, from the weapon manager (none without one).
    void UseWeaponInfo(int32_t kind);
    // The explosion effect of the next blast by the current team's affiliation: the dark or
    // light form of the name, else the plain one.
    void ChooseExplosionEffect(const char* pPlain, const char* pDark, const char* pLight)
    {
        ChooseEffect(m_pExplosionEffect.get(), pPlain, pDark, pLight);
    }
    // The same for any effect of the round: stopped at once, re-initialised and named.
    void ChooseEffect(BaseParticleEffect* pEffect, const char* pPlain, const char* pDark, const char* pLight);
    // The member replaced by a new effect of the name, initialised, a child task of the round.
    void MakeEffect(QimPtr<BaseParticleEffect>& member, const char* pName);
    // A sound of the "Misc" bank as a child task, in place of the one the member held.
    void AttachMiscSound(QimPtr<BaseSound>& sound, int32_t sample, bool loop);

    const WeaponInfo* m_pWeaponInfo = nullptr;
    AIShotTrial* m_pTrial = nullptr;
    QimPtr<BaseMesh> m_pRoundMesh, m_pSubroundMesh;
    QimPtr<BaseParticleEffect> m_pExplosionEffect, m_pTrailEffect;
    QimPtr<BaseSound> m_pLoopSound;
    uint8_t m_bSilentExplosion = 0;

private:
    BaseMesh* ShownMesh() const;
    // The contact rules: back to the touching point against an entity or the landscape.
    void StepBackTo(CollidableEntity* pOther, const float* pVelocity);
    void StepBackAgainstLandscape(const float* pVelocity);

    State m_Round;
};
