// The invisible round of the kamikaze: it flies straight for its fuse time, touching nothing
// and pushed by nothing, boring a tunnel along its path a little above it and knocking standing
// creatures and any object it passes out of the way; at the end of its fuse it explodes where
// it is. A trial round neither cuts nor pushes on its way; it scores the firer's health as the
// cost of the shot.
#pragma once
#include <cstdint>

#include "game/actors/weapon/rounds/ProjectileRound.h"

QIM_DECLARE_GUID(CLSID_KamikazeRound);

class KamikazeRound : public ProjectileRound {
    QIM_DECLARE_CLASS(KamikazeRound)
public:
    // The tunnel is cut a unit above the path, half a unit wider than the round.
    static constexpr float kTunnelRise = 1.0f, kTunnelMargin = 0.5f;
    // The knock-back: along 70 degrees, towards the way the firer faces.
    static constexpr float kPushCos = 0.34202015f, kPushSin = 0.93969262f;

    uint32_t Update(uint32_t now) override;
    void Init() override;
    void OnCollide(CollidableEntity*, const float*) override {}
    void AddVelocity(const float*) override {}
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void Detonate() override;

private:
    void Bore();
};
