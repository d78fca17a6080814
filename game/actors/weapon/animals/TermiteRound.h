// The termites: three of them leave the nest at the launch point, sniff for 30 ticks, each
// tick trying five random paths through the rock around the nest and keeping the three that
// stay longest in it, and then eat their way along the kept paths one unit a tick, leaving
// tunnels of radius 4.48. Two seconds after the last one has stopped the round leaves play.
// A point is rock for a termite when a disc of radius 16 pixels around it is solid.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/direct/DirectFireRound.h"

class BaseMesh;

QIM_DECLARE_GUID(CLSID_TermiteRound);

class TermiteRound : public DirectFireRound {
    QIM_DECLARE_CLASS(TermiteRound)
public:
    enum : int32_t { eSniffing = 0, eTunnelling = 1, eFinishing = 2, eDone = 3 };
    static constexpr int32_t kTermites = 3, kSegments = 25, kSegmentSteps = 4;
    static constexpr int32_t kMaxSteps = kSegments * kSegmentSteps;
    static constexpr int32_t kSniffTicks = 30, kTrialPaths = 5, kDirections = 36;
    static constexpr int32_t kDiscSize = 32;
    static constexpr float kNestReach = 10.0f, kTunnelRadius = 4.48f;
    static constexpr uint32_t kFinishTime = 2000;

    // The snapshot block, the members in this order, raw.
    struct State {
        int32_t m_nState;
        float m_afHeading[kTermites];
        int32_t m_anScore[kTermites];  // steps of the kept path
        float m_afTurns[kTermites][kSegments];
        float m_avPos[kTermites][3];
        int32_t m_nStep;  // sniffing ticks, then steps taken
    };
    static_assert(sizeof(State) == 368 && offsetof(State, m_afTurns) == 28 && offsetof(State, m_nStep) == 364);

    ~TermiteRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override { return SaveWith(pBuffer, m_Termites); }
    uint32_t LoadState(const uint8_t* pBuffer) override { return LoadWith(pBuffer, m_Termites); }
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + Round::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;

    // Whether some direction from the point has rock 10 units away: the termites may start.
    static bool CanStart(const float* pPoint);
    // Whether the disc of radius 16 pixels about the world point lies wholly in solid landscape.
    static bool IsRock(float x, float y);
    // One sniffing tick: five trial paths, the three longest kept.
    void PlanPaths();
    // One tunnelling tick: each termite still going eats one unit on.
    void Tunnel();

    const State& GetTermiteState() const { return m_Termites; }
    State& GetTermiteState() { return m_Termites; }
    BaseMesh* GetTermiteMesh(int32_t k) const { return k >= 0 && k < kTermites ? m_apTermiteMesh[k].get() : nullptr; }

private:
    // The nest's open directions: the angles of rock 10 units away, their count.
    int32_t FindOpenings(float* pAngles) const;
    void PlayClips(int32_t clip);
    void OpenPassages();
    void Finish(int32_t k);

    State m_Termites{};
    int32_t m_nRunClip = -1, m_nSniffClip = -1;
    QimPtr<BaseMesh> m_apTermiteMesh[kTermites];
    QimPtr<BaseParticleEffect> m_apBurrowEffect[kTermites];
};
