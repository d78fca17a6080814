// The frames-per-second average over the last 100 samples, each the frames drawn since the
// previous sample and the milliseconds they took.
#pragma once
#include <cstdint>

namespace QimHelp {

class FrameRateAverage {
public:
    static constexpr uint32_t kSamples = 100;

    FrameRateAverage() { Reset(); }
    void Reset();
    // A sample for frame number `frame` taking `ms`; the first sample after a reset counts no
    // frames.
    void AddSample(uint32_t frame, float ms);
    // 1000 x frames / milliseconds over the ring; 0 while the milliseconds are (about) none.
    float GetRate() const;

    // The clock of the frame loop: ResetClock starts it, each call of Lap gives the
    // milliseconds since the previous one (or since ResetClock).
    void ResetClock();
    int32_t Lap();

private:
    struct Sample {
        uint32_t uFrames;
        float fMs;
    };
    Sample m_samples[kSamples];
    uint64_t m_uFrameSum;
    float m_fMsSum;
    uint32_t m_uIndex;
    int64_t m_iLastFrame;
    int32_t m_iLastTime;
};

// The application's one averager.
FrameRateAverage& GetFrameRateAverage();

}  // namespace QimHelp
