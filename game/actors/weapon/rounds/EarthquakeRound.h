// The earthquake: a round without body, model or flight. For five seconds from its launch every
// tick throws resting creatures, crates, mines and barrels into the air, while the camera,
// zoomed out, frames what moves; at the end the zoom comes back and the camera follows its
// target again. The quake's own activity and the round's keep the turn waiting meanwhile.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/Round.h"

QIM_DECLARE_GUID(CLSID_EarthquakeRound);

class EarthquakeRound : public Round {
    QIM_DECLARE_CLASS(EarthquakeRound)
public:
    // The snapshot block, the members in this order, raw; the pad bytes are zero.
    struct State {
        uint8_t m_bShaking;
        uint8_t uPad[3];
        uint32_t m_uEndTime;        // game ms
        int32_t m_nQuakeActivity;   // -1 none
    };
    static_assert(sizeof(State) == 12 && offsetof(State, m_uEndTime) == 4 && offsetof(State, m_nQuakeActivity) == 8);

    static constexpr uint32_t kQuakeTime = 5000;
    static constexpr float kJoltStrength = 65.0f, kShakeStrength = 3.0f;
    static constexpr uint32_t kQuakeZoom = 2;

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    void Init() override;
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + Round::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;

    const State& GetQuakeState() const { return m_Quake; }
    int32_t GetSavedZoom() const { return m_nSavedZoom; }

private:
    void Jolt();
    void End();
    void RemoveQuakeActivity();

    State m_Quake{};
    int32_t m_nSavedZoom = 0;
};
