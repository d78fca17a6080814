/*
 * Keeps a ring of samples with running sums, so GetRate needs no loop. The sums must match the
 * slots, which is why Reset clears both. Reset also zeroes the clock, so ResetClock must come
 * before the first Lap.
 */
#include "src/qimhelp/FrameRateAverage.h"

#include <cmath>

#include "src/core/storage/QimClock.h"

namespace QimHelp {

void FrameRateAverage::Reset()
{
    for (Sample& s : m_samples) s = {0, 0.0f};
    m_uFrameSum = 0;
    m_fMsSum = 0.0f;
    m_uIndex = 0;
    m_iLastFrame = -1;
    m_iLastTime = 0;
}

void FrameRateAverage::AddSample(uint32_t frame, float ms)
{
    const uint32_t frames = m_iLastFrame < 0 ? 0 : static_cast<uint32_t>(frame - static_cast<uint32_t>(m_iLastFrame));
    m_iLastFrame = frame;
    Sample& slot = m_samples[m_uIndex];
    // The oldest sample leaves the sums before its slot is overwritten; slots not yet filled hold
    // zeros and change nothing.
    m_uFrameSum = m_uFrameSum - slot.uFrames + frames;
    m_fMsSum = m_fMsSum - slot.fMs + ms;
    slot = {frames, ms};
    m_uIndex = (m_uIndex + 1) % kSamples;
}

float FrameRateAverage::GetRate() const
{
    if (std::fabs(m_fMsSum) <= 0.001f) return 0.0f;
    return 1000.0f * static_cast<float>(m_uFrameSum) / m_fMsSum;
}

void FrameRateAverage::ResetClock() { m_iLastTime = GetMilliseconds(); }

int32_t FrameRateAverage::Lap()
{
    const int32_t now = GetMilliseconds();
    const int32_t ms = now - m_iLastTime;
    m_iLastTime = now;
    return ms;
}

FrameRateAverage& GetFrameRateAverage()
{
    static FrameRateAverage s_average;
    return s_average;
}

}  // namespace QimHelp
