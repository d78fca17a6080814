// A crate or oil barrel of the crate manager's pool. Crates float down on a parachute between
// turns and hold a weapon, a utility or health for the creature that touches them; barrels
// stand about from the start and burst into flames when hit. This class holds the whole
// behaviour (falling, landing, bobbing, shrinking away, exploding); the kinds only fix the
// kind number and the model. Pooled: the manager puts an object into play and takes it back,
// nothing is made or destroyed during play.
#pragma once
#include <cstdint>

#include "game/actors/Freezable.h"
#include "game/actors/pellum/Pellum.h"
#include "game/match/physics/CollidableEntity.h"
#include "src/core/object/QimPtr.h"

class BaseMesh;
class BaseSound;

QIM_DECLARE_GUID(CLSID_Crate);

// The kind of a crate, also its row in the manager's pool.
constexpr int32_t kCrateWeapon = 0, kCrateUtility = 1, kCrateHealth = 2, kCrateBarrel = 3;
constexpr int32_t kCrateKinds = 4;

// The crate flag word.
constexpr uint32_t CF_IN_PLAY = 0x1;
constexpr uint32_t CF_GONE = 0x4;
constexpr uint32_t CF_REMOVING = 0x8;
constexpr uint32_t CF_PARACHUTE = 0x10;
constexpr uint32_t CF_MESH_LOADED = 0x20;
constexpr uint32_t CF_KNOWN_FLAGS = CF_IN_PLAY | CF_GONE | CF_REMOVING | CF_PARACHUTE | CF_MESH_LOADED;

class Crate : public CollidableEntity, public Freezable<Crate> {
    QIM_DECLARE_CLASS(Crate)
public:
    // The saved block: every member between two guard words, in this order.
    struct State {
        Guarded<int32_t> m_nSlot, m_nActivity, m_nKind, m_nContents, m_nAmount;
        Guarded<uint32_t> m_uRemoveTime;
        Guarded<float> m_fScale;
        Guarded<uint32_t> m_uFirstUpdate;
        Guarded<float> m_fBaseScale, m_fLandingY;
        Guarded<uint32_t> m_uCrateFlags, m_nFallTicks;
        Guarded<PellumByte> m_bFrozen;
    };
    static_assert(sizeof(State) == 156);
    static constexpr uint32_t kSavedSize = sizeof(State) + sizeof(CollidableEntity::State) + 1;
    static_assert(kSavedSize == 441);
    // Misc samples of the impact.
    static constexpr int32_t kCrateImpact = 11, kBarrelImpact = 40;

    explicit Crate(int32_t kind = kCrateWeapon);
    ~Crate();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t frameTime) override;
    void Init() override;
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return kSavedSize; }
    void OnCollide(CollidableEntity* pOther, const float* pVelocity) override;
    void SetResting(bool rest) override;

    // Back into play (the manager has set CF_IN_PLAY) with its contents and amount.
    void Activate(int32_t contents, int32_t amount);
    void PlaceAt(bool resting, float x, float y);
    void StartParachute(float x, float landingY, float height);
    void EndParachute();
    // Collected: it shrinks away in its updates.
    void StartRemoval();
    // The end of the shrinking: the model let go, gone and asleep, and the crates resting on it
    // woken.
    void Vanish();
    void PlayClip(const char* pName, bool loop, float startTime);

    // The world freeze's mark.
    uint8_t& FreezeMark() { return m_Crate.m_bFrozen.v.v; }

    int32_t GetSlot() const { return m_Crate.m_nSlot.v; }
    void SetSlot(int32_t slot) { m_Crate.m_nSlot.v = slot; }
    int32_t GetKind() const { return m_Crate.m_nKind.v; }
    int32_t GetContents() const { return m_Crate.m_nContents.v; }
    int32_t GetAmount() const { return m_Crate.m_nAmount.v; }
    uint32_t GetCrateFlags() const { return m_Crate.m_uCrateFlags.v; }
    void SetCrateFlags(uint32_t bits) { m_Crate.m_uCrateFlags.v |= bits; }
    void ClearCrateFlags(uint32_t bits) { m_Crate.m_uCrateFlags.v &= ~bits; }
    uint32_t GetFirstUpdate() const { return m_Crate.m_uFirstUpdate.v; }
    float GetLandingY() const { return m_Crate.m_fLandingY.v; }
    int32_t GetActivity() const { return m_Crate.m_nActivity.v; }
    State& GetCrateState() { return m_Crate; }
    BaseMesh* GetMesh() const { return m_pMesh.get(); }
    BaseSound* GetImpactSound() const { return m_pImpactSound.get(); }

protected:
    // The kind's part of Init.
    void SetModel(const char* pModel);

    QimPtr<BaseSound> m_pImpactSound;

private:
    // The idle clip of the kind, looping from a drawn phase.
    void StartIdleClip();
    void Explode();
    // Removal begins (once): at rest, touching nothing.
    void BeginShrinking();
    void RemoveActivity();
    void WakeCratesOnTop();

    State m_Crate;
    QimPtr<BaseMesh> m_pMesh;
};
