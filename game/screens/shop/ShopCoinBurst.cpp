/*
 * Simulates a burst of coins in a plain array and copies the result into a sprite set. Init builds
 * the sprites and parks the coins, Launch gives every coin a fresh start towards a new target, and
 * Update turns the frames, steers the coins and reports whether the burst still runs. Without
 * sprites the simulation goes on undrawn, so a caller waiting on Update's result still sees the
 * burst end.
 */
#include "game/screens/shop/ShopCoinBurst.h"

#include <algorithm>
#include <cmath>

#include "frontend/modes/ModeSprites.h"
#include "src/app/AppRandom.h"

namespace {

float Length(const XMath::XVector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

void ShopCoinBurst::Init(IXResourceInstance* pNode, const XMath::XVector3f& launch)
{
    m_Launch = launch;
    m_uNextFrame = 0;
    for (Coin& c : m_Coins) {
        c = Coin();
        c.position = launch;
    }
    ModeSprites::TextureFrame frames[kFrames];
    // Frame f is one eighth of the sheet's width: frame 3 starts at 0.375 and is 0.125 wide.
    for (uint32_t f = 0; f < kFrames; ++f)
        frames[f] = {{static_cast<float>(f) / kFrames, 0.0f}, {1.0f / kFrames, 1.0f}};
    m_pSprites = pNode ? ModeSprites::Make("Gold", kLayer, pNode, kCoins, frames, kFrames, {19.2f, 16.0f}) : nullptr;
    Draw();
}

void ShopCoinBurst::Draw()
{
    if (!m_pSprites) return;
    for (uint32_t j = 0; j < kCoins; ++j) {
        const Coin& c = m_Coins[j];
        m_pSprites->GetPositionArray()[j] = {c.position.x, c.position.y, c.position.z};
        m_pSprites->GetEnableArray()[j] = c.bVisible;
        m_pSprites->GetFrameNumberArray()[j] = static_cast<uint8_t>(c.uFrame);
    }
}

void ShopCoinBurst::Launch(const XMath::XVector3f& target, uint32_t start, float boxWidth, float boxHeight)
{
    const float r = std::min(boxWidth / 2.0f, boxHeight / 2.0f);
    for (uint32_t j = 0; j < kCoins; ++j) {
        Coin& c = m_Coins[j];
        c.position = m_Launch;
        c.bVisible = 0;
        // The mask acts as a modulo because kFrames is a power of two. With the four float draws
        // below, one launch makes 80 calls to the logic generator, so changing their number or
        // order shifts whatever is drawn from it next.
        c.uFrame = LogicRandomU32() & (kFrames - 1);
        c.bActive = 1;
        c.bLaunched = 0;
        c.uLaunchTime = start + kLaunchGap * j;
        // A 64 by 73 box gives r = 32, and a draw of 0.5 then gives a radius of 32 * 0.55 = 17.6.
        c.fArrivalRadius = r * (0.5f * LogicRandomFloat() + 0.3f);
        const float x = (LogicRandomFloat() - 0.5f) * 2.0f;
        const float y = LogicRandomFloat();
        const float k = LogicRandomFloat() * kMaxSpeed;
        c.velocity = {x * k, y * k, 0.0f};
    }
    m_Target = target;
}

bool ShopCoinBurst::Update(uint32_t now, float dt)
{
    if (m_uNextFrame == 0) m_uNextFrame = now;
    while (m_uNextFrame <= now) {
        m_uNextFrame += kFrameStep;
        // A coin that has stopped keeps turning until it is back at frame 0, then rests there.
        for (Coin& c : m_Coins)
            if (c.bActive || c.uFrame != 0) c.uFrame = (c.uFrame + 1) % kFrames;
    }
    bool any = false;
    for (Coin& c : m_Coins) {
        if (!c.bActive) continue;
        if (c.uLaunchTime <= now) {
            c.bLaunched = 1;
            c.bVisible = 1;
        }
        if (c.bLaunched) {
            const XMath::XVector3f d = {m_Target.x - c.position.x, m_Target.y - c.position.y,
                                        m_Target.z - c.position.z};
            const float distance = Length(d);
            XMath::XVector3f steer = {0.0f, 0.0f, 0.0f};
            if (distance > 0.0f) {
                // Dividing by the distance makes d a direction: at 90 units the wanted speed is
                // 300, and from 180 units on the cap of 600 holds.
                const float speed = std::min(distance / kArrivalTime, kMaxSpeed) / distance;
                steer = {d.x * speed - c.velocity.x, d.y * speed - c.velocity.y, d.z * speed - c.velocity.z};
            }
            if (distance > c.fArrivalRadius) {
                c.velocity = {c.velocity.x + steer.x * kSteering * dt, c.velocity.y + steer.y * kSteering * dt,
                              c.velocity.z + steer.z * kSteering * dt};
                const float v = Length(c.velocity);
                if (v > kMaxSpeed) {
                    const float k = kMaxSpeed / v;
                    c.velocity = {c.velocity.x * k, c.velocity.y * k, c.velocity.z * k};
                }
                c.position = {c.position.x + c.velocity.x * dt, c.position.y + c.velocity.y * dt,
                              c.position.z + c.velocity.z * dt};
            } else {
                // An arrived coin keeps its place and stays visible until the last one is in.
                c.bActive = 0;
                c.bLaunched = 0;
            }
        }
        any |= c.bActive != 0;
    }
    if (!any)
        for (Coin& c : m_Coins) c.bVisible = 0;
    Draw();
    return any;
}
