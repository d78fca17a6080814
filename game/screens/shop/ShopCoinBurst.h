// The gold shop's show of a purchase: 16 coins launched 62 ms apart from the gold pile, each
// flung off at random and steered onto the bought item, spinning through 8 frames every 50 ms;
// a coin that comes within its arrival radius stops there, and once none is moving all vanish.
// The coins draw from the logic random generator.
#pragma once
#include <cstdint>

#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/math/XMathVectors.h"

class ShopCoinBurst {
public:
    static constexpr uint32_t kCoins = 16;
    static constexpr uint32_t kFrames = 8;
    static constexpr uint32_t kLaunchGap = 62;   // ms
    static constexpr uint32_t kFrameStep = 50;   // ms
    static constexpr float kMaxSpeed = 600.0f;
    static constexpr float kSteering = 3.5714285f;
    static constexpr float kArrivalTime = 0.3f;  // the desired speed is the distance over this
    static constexpr uint8_t kLayer = 26;

    struct Coin {
        XMath::XVector3f position = {0.0f, 0.0f, 0.0f};
        XMath::XVector3f velocity = {0.0f, 0.0f, 0.0f};
        float fArrivalRadius = 0.0f;
        uint32_t uLaunchTime = 0;
        uint32_t uFrame = 0;
        uint8_t bActive = 0;
        uint8_t bLaunched = 0;
        uint8_t bVisible = 0;
    };

    // Every coin at the launch point, hidden, frame 0, at rest; drawn by the "Gold" sprite set
    // (its frames side by side across the sheet) under the node, when there is one.
    void Init(IXResourceInstance* pNode, const XMath::XVector3f& launch);
    // The burst towards the target from the start time; the arrival radius follows the box.
    void Launch(const XMath::XVector3f& target, uint32_t start, float boxWidth, float boxHeight);
    // The frames and the flight at now (ms) over dt seconds; whether any coin is still active.
    bool Update(uint32_t now, float dt);

    Coin m_Coins[kCoins];
    XMath::XVector3f m_Launch = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_Target = {0.0f, 0.0f, 0.0f};
    uint32_t m_uNextFrame = 0;  // 0 not yet started
    QimPtr<XSpriteSetInstance> m_pSprites;

private:
    // The coins' positions, frames and visibility into the sprite set.
    void Draw();
};
