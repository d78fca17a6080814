/*
 * Emits bubbles from fixed sources, lets them rise with a sideways wobble and removes them above
 * the water level, showing them through one sprite set. A frame update runs the sources first, so
 * a new bubble is moved and shown in the same frame. Live bubbles fill the front of their array
 * without gaps, and a bubble's index is also its sprite's index. The simulation runs even when the
 * sprites could not be created.
 */
#include "game/world/liquids/BubbleMan.h"

#include <cmath>
#include <string>

#include "game/world/WaterMan.h"
#include "game/world/liquids/BaseWater.h"
#include "game/world/liquids/PCWater.h"
#include "game/world/liquids/SmoothNoise.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_BubbleMan, 0x3F5C2A71, 0x8B4D, 0x4E26, 0xA9, 0x13, 0x6D, 0x52, 0xE7, 0x0B, 0x94, 0xC8);

QIM_BEGIN_INTERFACE_MAP(BubbleMan)
QIM_CHAIN_ENTRY(CustomDraw)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BubbleMan, CustomDraw, &CLSID_BubbleMan)

BubbleMan::BubbleMan() { s_pInstance = this; }

BubbleMan::~BubbleMan()
{
    if (s_pInstance == this) s_pInstance = nullptr;
}

void BubbleMan::AddBubble(float x, float y)
{
    // When the array is full the new bubble is dropped and the older ones stay.
    if (m_uBubbleCount >= kMaxBubbles) return;
    Bubble& b = m_aBubbles[m_uBubbleCount++];
    b.x = x;
    b.y = y;
    b.fRiseSpeed = 10.0f + 20.0f * LocalRandomFloat();
    b.fWobbleFrequency = 0.1f + 0.1f * LocalRandomFloat();
    // Tied to the frequency, so a bubble that wobbles faster also swings wider.
    b.fWobbleAmplitude = 2.0f * b.fWobbleFrequency;
    b.fSize = 0.9f + 0.6f * LocalRandomFloat();
}

void BubbleMan::AddSource(int32_t minInterval, int32_t maxInterval, float x, float y)
{
    if (m_uSourceCount >= kMaxSources) return;
    // The countdown starts at 0, so the source emits at the next update instead of waiting for an
    // interval.
    m_aSources[m_uSourceCount++] = {x, y, minInterval, maxInterval, 0};
}

void BubbleMan::Init()
{
    CustomDraw::Init();
    const std::string name = LiquidTexturePrefix() + "Bubble";
    QimPtr<IXResourceInstance> instance;
    if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance(name.c_str(), instance.Receive(), 255, 0)) && instance &&
        instance->GetKind() == kResourceSpriteSet) {
        // The cast relies on the kind tested above. Reserving a sprite for the largest number of
        // bubbles lets UpdateBubbles index the arrays without a further check.
        m_pSprites = static_cast<XSpriteSetInstance*>(instance.get());
        m_pSprites->SetSpriteCount(kMaxBubbles);
    }
}

uint32_t BubbleMan::FrameUpdate(uint32_t clock)
{
    UpdateSources();
    UpdateBubbles(clock);
    return 0;
}

void BubbleMan::UpdateSources()
{
    for (uint32_t i = 0; i < m_uSourceCount; ++i) {
        Source& s = m_aSources[i];
        s.nCountdown -= kFrameCountdown;
        if (s.nCountdown > 0) continue;
        AddBubble(s.x, s.y);
        const float span = static_cast<float>(s.nMaxInterval - s.nMinInterval) * LocalRandomFloat();
        // An interval of 500 to 1500 with a draw of 0.25 gives 750. The sum must not be negative,
        // because it is converted through an unsigned type.
        s.nCountdown = static_cast<int32_t>(static_cast<uint32_t>(static_cast<float>(s.nMinInterval) + span));
    }
}

void BubbleMan::UpdateBubbles(uint32_t clock)
{
    const float dt = AdvanceFrameClock(&s_fPreviousTime, clock);
    const float level = WaterMan::GetLevel();
    XSpriteSetInstance* sprites = m_pSprites;
    XMath::XCoord3f* positions = sprites ? sprites->GetPositionArray() : nullptr;
    XMath::XVector2f* sizes = sprites ? sprites->GetSizeArray() : nullptr;
    uint8_t* enable = sprites ? sprites->GetEnableArray() : nullptr;
    const bool draw = positions && sizes && enable;
    uint32_t i = 0;
    while (i < m_uBubbleCount) {
        Bubble& b = m_aBubbles[i];
        b.y += dt * b.fRiseSpeed;
        const float m = std::fabs(b.y), a = b.fWobbleAmplitude, f = b.fWobbleFrequency;
        // The noise is read at the bubble's height, so the wobble follows its climb; the second
        // term has twice the frequency and half the strength.
        b.x += a * SmoothNoise(m * f) + 0.5f * a * SmoothNoise(m * 2.0f * f);
        if (b.y > level) {
            // At the surface: the last bubble takes the slot, which is looked at again.
            b = m_aBubbles[--m_uBubbleCount];
            continue;
        }
        if (draw) {
            positions[i] = {b.x, b.y, 0.0f};
            sizes[i] = {b.fSize, b.fSize};
            enable[i] = 1;
        }
        ++i;
    }
    // Enabled sprites form an unbroken run from index 0, so the first cleared flag ends the work.
    // If ten bubbles became seven, flags 7, 8 and 9 are cleared and the loop stops at 10.
    if (draw)
        for (uint32_t k = m_uBubbleCount; k < kMaxBubbles && enable[k]; ++k) enable[k] = 0;
}
