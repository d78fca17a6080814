// Carries out every explosion of the match: vibrates the device, holds an activity while the
// blast settles, cuts the hole into the landscape, damages and pushes the entities in range
// and plays one of 80 pooled particle effects. Its damage and push formulas are also offered
// to callers that only want to predict them.
#pragma once
#include <vector>

#include "game/framework/BaseManager.h"
#include "game/match/physics/CollisionRecord.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/core/object/QimPtr.h"

class CollidableEntity;
class RandomSound;

QIM_DECLARE_GUID(CLSID_ExplosionMan);

struct ExplosionParams {
    float fDamageRadius;
    float fFullDamageRadius;
    float fMaxDamage;
    float fMinDamage;
    float fPushRadius;
    float fFullPushRadius;
    float fMaxPush;
    float fMinPush;
    float fX;
    float fY;
    float fHoleRadius;
    float fSpeedLimit;  // bodies already this fast get no push; 0 = no limit
    int32_t nDamageCap;  // no pending damage raised above it; 0 = no cap
    int32_t nEffectFlag;  // 0: the manager plays its effect; else the caller plays its own
};

class ExplosionMan : public BaseManager {
    QIM_DECLARE_CLASS(ExplosionMan)
public:
    static constexpr int32_t kMaxExplosions = 80;
    static constexpr uint32_t kSoundGapMs = 100;

    struct Explosion {
        struct {
            int32_t nId;
            float fRadius;
            float vPosition[3];
        } tracked;
        int32_t nEffectFlag;
        int32_t nActivity;
        uint32_t uEndTime;
    };
    struct State {
        uint32_t uTableGuard;
        Guarded<Explosion> table[kMaxExplosions];
        uint32_t uTableGuardEnd;
        Guarded<uint32_t> count, ring, time, lastSound;
    };
    static_assert(sizeof(Explosion) == 32 && sizeof(State) == 3256);

    ExplosionMan();
    ~ExplosionMan();

    void Init() override;
    uint32_t Update(uint32_t time) override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseManager::GetStateSize(); }

    void Explode(const ExplosionParams& params, CollidableEntity* pExclude);
    void CarveLandscape(float x, float y, float radius);
    void DamageEntities(const ExplosionParams& params, CollidableEntity* pExclude);
    static int32_t GetDamageAt(const float* pPoint, const ExplosionParams& params, float* pDamage);
    static int32_t GetPushAt(const float* pPoint, const ExplosionParams& params, float* pPush);
    void PlayExplosionSound();

    const State& GetState() const { return m_State; }
    BaseParticleEffect& GetEffect(int32_t i) { return *m_apEffects[i].get(); }
    RandomSound* GetSound() { return m_pSound.get(); }

private:
    void Retire(int32_t i);

    State m_State;
    QimPtr<BaseParticleEffect> m_apEffects[kMaxExplosions];  // also child tasks
    QimPtr<RandomSound> m_pSound;  // also the manager's child task
    std::vector<uint32_t> m_ShapeColumns;  // the carve's shape column of each pixel column; its room stays
};

// The one explosion manager (null while none lives).
extern ExplosionMan* g_pExplosionMan;
