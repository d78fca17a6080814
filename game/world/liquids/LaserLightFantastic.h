// A decoration of the water themes: twenty thin light streaks gliding from left to right along
// the water surface, each at its own speed, wrapping round once they have left the landscape on
// the right. Their places and speeds come from the local generator and the entity is in no
// snapshot, so making one changes nothing in a match.
#pragma once
#include <cstdint>

#include "game/framework/BaseEntity.h"
#include "src/core/object/QimPtr.h"

class XSpriteSetInstance;

QIM_DECLARE_GUID(CLSID_LaserLightFantastic);

class LaserLightFantastic : public BaseEntity {
    QIM_DECLARE_CLASS(LaserLightFantastic)
public:
    static constexpr uint32_t kStreaks = 20;
    // A streak's length, and how far past the right edge it goes before it wraps.
    static constexpr float kLength = 60.0f;
    static constexpr float kMinSpeed = 10.0f, kSpeedSpread = 100.0f;

    LaserLightFantastic();
    ~LaserLightFantastic();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    void Shutdown() override {}
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return 1 + BaseEntity::GetStateSize(); }

    float GetX(uint32_t i) const { return m_afX[i]; }
    float GetSpeed(uint32_t i) const { return m_afSpeed[i]; }
    void SetStreak(uint32_t i, float x, float speed) { m_afX[i] = x, m_afSpeed[i] = speed; }
    // None when the bundles lack the "Laser" sprite set: the streaks then glide undrawn.
    XSpriteSetInstance* GetSprites() const { return m_pStreaks.get(); }

private:
    uint8_t m_bSaved = 0;
    QimPtr<XSpriteSetInstance> m_pStreaks;
    float m_afX[kStreaks] = {};
    float m_afSpeed[kStreaks] = {};  // x advance per update
};
