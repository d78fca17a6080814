// The base of the rounds through which guns and blows hit at once instead of flying: the
// shotgun, the uzi, the melee blows and the tools that work at the muzzle. Such a round sits at
// the held weapon's firing origin while it is in play, without gravity, wind or collision, and
// its class decides when to strike. A strike collects the entities in a cone along the round's
// facing that the firer can see, then pushes and hurts each with a fall-off by distance, or,
// for a computer player's trial, writes what the hits would do into the trial record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/Round.h"
#include "game/framework/TaskObject.h"
#include "src/core/math/XMathVectors.h"

QIM_DECLARE_GUID(CLSID_DirectFireRound);

class DirectFireRound : public Round {
    QIM_DECLARE_CLASS(DirectFireRound)
public:
    static constexpr uint32_t kMaxTargets = 16;
    // What neither the central ray nor a sight line stops at: rounds and mines.
    static constexpr uint32_t kSightMask = kCollideRound | kCollideMine;

    DirectFireRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    bool SimulateStep(uint32_t time) override;

    // The entities in the cone along the facing that the firer sees, up to "Max Range" and
    // within half the "Spread Angle" either way, none of the excluded collision types; at most
    // 16, in the collision manager's order. The count.
    uint32_t FindTargets(uint32_t excludeMask);
    // Every kept target pushed and hurt, falling off with its distance, with an extra upward
    // push of the share of the push.
    void ApplyHits(float upShare);

    CollidableEntity* GetTarget(uint32_t n) const { return n < kMaxTargets ? m_apTargets[n] : nullptr; }
    float GetTargetDistance(uint32_t n) const { return n < kMaxTargets ? m_afTargetDist[n] : 0.0f; }

protected:
    // The facing (-cos a, -sin a) of the orientation angle a.
    void GetFacing(float* pDirection);
    // The snapshot of a class's own raw block before the round's blocks.
    template <class Block>
    uint32_t SaveWith(uint8_t* pBuffer, const Block& block)
    {
        WriteStateBlock(pBuffer, block);
        return sizeof(Block) + Round::SaveState(pBuffer + sizeof(Block));
    }
    template <class Block>
    uint32_t LoadWith(const uint8_t* pBuffer, Block& block)
    {
        block = ReadStateBlock<Block>(pBuffer);
        return sizeof(Block) + Round::LoadState(pBuffer + sizeof(Block));
    }
    // The member replaced by a new sound of the "Misc" bank attached to the round.
    void MakeSound(QimPtr<BaseSound>& member, int32_t sample, bool loop);
    bool IsSimulated() const { return (GetRoundFlags() & RF_SIMULATED) != 0; }

private:
    void ClearTargets();

    CollidableEntity* m_apTargets[kMaxTargets];
    float m_afTargetDist[kMaxTargets];
    XMath::XVector3f m_avTargetPoint[kMaxTargets];
};

// The pad bytes of a raw block are saved as zeros; a restore refuses any other.
template <size_t N>
bool PadIsClear(const uint8_t (&pad)[N])
{
    for (uint8_t b : pad)
        if (b != 0) return false;
    return true;
}
