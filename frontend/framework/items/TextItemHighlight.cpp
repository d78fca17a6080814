/*
 * Lays out a strip of sprites by writing straight into the arrays of a sprite set that its owner
 * keeps. Init comes first: it sizes the set, fetches the arrays and picks the frame through
 * SetStyle. Update then rewrites every sprite, with the pulse or flash worked into the size. When
 * set-up fails m_pPositions is null, which makes HasArrays false, and the later calls skip the
 * arrays.
 */
#include "frontend/framework/items/TextItemHighlight.h"

#include <cmath>

#include "frontend/framework/FrontendMan.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

namespace {

struct PixelRect {
    float x, y, w, h;  // from the texture's top left
};

constexpr float kTextureSize = 128.0f;
// Style 0 (the remove button), then styles 1 to 6.
constexpr PixelRect kStyles[7] = {
    {44, 39, 35, 35}, {49, 1, 37, 35}, {89, 1, 37, 35}, {70, 81, 39, 39},
    {4, 0, 33, 33},   {31, 81, 35, 35}, {7, 34, 31, 44},
};
constexpr float kHeightShare = 0.85f;
constexpr float kFlashScale = 0.8f;
constexpr float kPulse = 0.6f;

}  // namespace

void TextItemHighlight::Init(XSpriteSetInstance* pSprites, const XMath::XVector3f& position, const float* pSize,
                             int32_t style, bool pulse, uint32_t count, uint32_t activeCount)
{
    m_uCount = count;
    m_uActiveCount = activeCount;
    m_pSprites = pSprites;
    m_Position = position;
    m_bPulse = pulse ? 1 : 0;
    m_nStyle = style;
    m_uLastTime = UINT32_MAX;
    m_nFlashCount = 0;
    m_pPositions = nullptr;
    if (!pSprites) return;
    // A count the set cannot take leaves the strip without arrays rather than short ones.
    if (QIM_FAILED(pSprites->SetSpriteCount(count)) || pSprites->GetSpriteCount() != count) return;
    pSprites->SetFrameCount(1);
    // Later calls write m_uCount entries through these kept pointers, so the set must hold this
    // sprite count while the strip is in use.
    m_pPositions = pSprites->GetPositionArray();
    m_pSizes = pSprites->GetSizeArray();
    m_pColours = pSprites->GetColorArray();
    m_pEnable = pSprites->GetEnableArray();
    m_pFrameNumbers = pSprites->GetFrameNumberArray();
    m_pRotations = pSprites->GetRotationArray();
    if (count == 0 || !HasArrays()) {
        m_pPositions = nullptr;
        return;
    }
    // This comes before the layout because it sets m_bMirrored, which decides dir.
    SetStyle(style);
    const float s = pSize ? *pSize : 0.0f, h = s / 2.0f;
    const float dir = m_bMirrored ? -1.0f : 1.0f;
    float x = m_Position.x;
    // Three active sprites at size 17 have h 8.5 and stand at 8.5, 0 and -8.5 from the anchor;
    // mirrored, the signs swap. Inactive ones continue the line, disabled.
    if (activeCount >= 2) x += dir * (h * static_cast<float>(activeCount + 1) / 2.0f - h);
    for (uint32_t i = 0; i < count; ++i) {
        m_pPositions[i] = {x, m_Position.y, m_Position.z};
        m_pEnable[i] = i < activeCount ? 1 : 0;
        m_pFrameNumbers[i] = 0;
        m_pRotations[i] = 0.0f;
        m_pSizes[i] = {s, kHeightShare * s};
        x -= dir * h;
    }
}

void TextItemHighlight::SetStyle(int32_t style)
{
    const PixelRect& r = kStyles[style >= 1 && style <= kStylePellumIcon ? style : kStyleRemove];
    m_bMirrored = style == kStylePellumIcon ? 1 : 0;
    m_FrameSize = {r.w / kTextureSize, r.h / kTextureSize};
    m_nStyle = style;
    if (!m_pSprites) return;
    XMath::XCoord2f* coords = m_pSprites->GetFrameCoordArray();
    XMath::XVector2f* sizes = m_pSprites->GetFrameSizeArray();
    if (!coords || !sizes) return;
    // Texture coordinates count from the bottom, so y is flipped: style 0 gives (128 - 39 - 35) /
    // 128, about 0.42.
    coords[0] = {r.x / kTextureSize, (kTextureSize - r.y - r.h) / kTextureSize};
    sizes[0] = m_FrameSize;
}

void TextItemHighlight::Update(uint32_t now, const XMath::XColor4ub& colour, float size)
{
    float s = size;
    // The flash counts down only in here, so one asked for while the strip is faded waits for full
    // alpha. Size 17 flashes at 13.6 and pulses between 16.4 and 17.6 about every 942 ms.
    if (m_bPulse && colour.a == 255) {
        if (m_nFlashCount > 0) {
            --m_nFlashCount;
            s *= kFlashScale;
        } else {
            s += kPulse * std::cos(static_cast<float>(now) / 150.0f);
        }
    }
    m_uLastTime = now;
    if (!HasArrays()) return;
    const float h = s / 2.0f;
    const uint32_t a = m_uActiveCount;
    float offset = 0.0f, extra = 0.0f;
    if (a >= 2) {
        offset = h * static_cast<float>(a + 1) / 2.0f - h;
        if (m_nStyle == kStylePellumIcon) extra = kMirroredGap;
    }
    const float dir = m_bMirrored ? -1.0f : 1.0f;
    // The gap widens the step but not the start, so three icons at size 17 stand at -8.5, 3 and
    // 14.5 from the anchor.
    const float step = dir * h + (m_bMirrored ? -extra : extra);
    float x = m_Position.x + dir * offset;
    for (uint32_t i = 0; i < m_uCount; ++i) {
        m_pPositions[i] = {x, m_Position.y, m_Position.z};
        m_pEnable[i] = i < a ? 1 : 0;
        m_pSizes[i] = {s, kHeightShare * s};
        m_pColours[i] = colour;
        x -= step;
    }
}

void TextItemHighlight::SetPosition(const XMath::XVector3f& position)
{
    if (HasArrays())
        for (uint32_t i = 0; i < m_uCount; ++i) {
            // Swapping the old anchor for the new keeps each sprite's offset, so m_Position may
            // change only after the loop.
            m_pPositions[i].x = m_pPositions[i].x - m_Position.x + position.x;
            m_pPositions[i].y = position.y;
        }
    m_Position = position;
}

void TextItemHighlight::Flash()
{
    if (m_nFlashCount <= 0 && g_pFrontendMan) g_pFrontendMan->PlayHighlightSound();
    m_nFlashCount = kFlashUpdates;
}
