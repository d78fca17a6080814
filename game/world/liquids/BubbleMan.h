// The air bubbles that rise through the water and vanish at the surface: from eight sources on
// the sea floor and from objects under water. They are the sprites of one sprite-set instance
// ("<Theme>_Bubble"), drawn by the engine. Presentation only: the local random generator and
// the frame clock, in no snapshot.
#pragma once
#include <cstdint>

#include "game/world/liquids/CustomDraw.h"

class XSpriteSetInstance;

QIM_DECLARE_GUID(CLSID_BubbleMan);

class BubbleMan : public CustomDraw {
    QIM_DECLARE_CLASS(BubbleMan)
public:
    static constexpr uint32_t kMaxSources = 24;
    static constexpr uint32_t kMaxBubbles = 256;
    // A source's countdown drops by this much per drawn frame, whatever the time between frames.
    static constexpr int32_t kFrameCountdown = 20;

    struct Source {
        float x, y;
        int32_t nMinInterval, nMaxInterval;  // ms
        int32_t nCountdown;                  // ms
    };
    struct Bubble {
        float x, y;
        float fRiseSpeed;  // units per second
        float fWobbleAmplitude;
        float fWobbleFrequency;
        float fSize;
    };

    BubbleMan();
    ~BubbleMan();

    static BubbleMan* GetInstance() { return s_pInstance; }
    // Back to the state at program start (tests).
    static void ResetClock() { s_fPreviousTime = 0.0f; }

    // Dropped while the table is full.
    void AddBubble(float x, float y);
    // Emits on the next frame; dropped while the table is full.
    void AddSource(int32_t minInterval, int32_t maxInterval, float x, float y);

    void Init() override;
    uint32_t FrameUpdate(uint32_t clock) override;
    void UpdateSources();
    void UpdateBubbles(uint32_t clock);

    uint32_t GetSourceCount() const { return m_uSourceCount; }
    const Source& GetSource(uint32_t i) const { return m_aSources[i]; }
    uint32_t GetBubbleCount() const { return m_uBubbleCount; }
    const Bubble& GetBubble(uint32_t i) const { return m_aBubbles[i]; }
    // Null when the theme has no bubble sprites: the bubbles then move undrawn.
    XSpriteSetInstance* GetSprites() const { return m_pSprites; }

private:
    Source m_aSources[kMaxSources];
    uint32_t m_uSourceCount = 0;
    Bubble m_aBubbles[kMaxBubbles];
    uint32_t m_uBubbleCount = 0;
    QimPtr<XSpriteSetInstance> m_pSprites;

    static inline BubbleMan* s_pInstance = nullptr;
    static inline float s_fPreviousTime = 0.0f;
};
