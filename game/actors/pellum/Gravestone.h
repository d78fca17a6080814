// The stone a creature leaves where it died: hidden and out of play until then, then dropped
// with its team's style, falling and bouncing under ordinary physics, knocking on hard bounces,
// splashing into the water and gently bobbing. A lightning strike on it takes it away again.
#pragma once
#include "game/match/physics/CollidableEntity.h"
#include "src/core/object/QimPtr.h"

class BaseMesh;
class BaseSound;

QIM_DECLARE_GUID(CLSID_Gravestone);

class Gravestone : public CollidableEntity {
    QIM_DECLARE_CLASS(Gravestone)
public:
    static constexpr uint32_t kSavedSize = 12 + sizeof(CollidableEntity::State) + 1;
    static_assert(kSavedSize == 297);
    static constexpr int32_t kCrossImpact = 13;
    static constexpr int32_t kSplash = 51, kSplish = 52;

    Gravestone();
    ~Gravestone();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t frameTime) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return kSavedSize; }
    void OnCollide(CollidableEntity* pOther, const float* pVelocity) override;

    // Style 0 is model "G1"; a stone placed before keeps its first model.
    void Place(uint32_t style);
    bool IsPlaced() const;
    void Remove();
    void SetOwnerIndex(uint32_t index) { m_Owner.v = index; }
    uint32_t GetOwnerIndex() const { return m_Owner.v; }
    BaseMesh* GetMesh() const { return m_pMesh.get(); }
    BaseSound* GetSound() const { return m_pSound.get(); }

private:
    Guarded<uint32_t> m_Owner;
    QimPtr<BaseMesh> m_pMesh;
    QimPtr<BaseSound> m_pSound;
};
