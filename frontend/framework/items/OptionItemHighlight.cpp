/*
 * Animates a pair of arrows and a stretchable box by writing straight into a sprite set's arrays.
 * Init sizes the set, fetches the array pointers and fills in the texture frames. SetPressed only
 * starts timers; Update runs them down and turns them into arrow slides and the flipped box, then
 * lays out all the sprites. Sprites 0 and 1 are the arrows, 2 to 10 the upright box and 11 to 19
 * the flipped one. Update rewrites the arrow colours, so SetArrowColours has to come after it in a
 * frame.
 */
#include "frontend/framework/items/OptionItemHighlight.h"

#include <algorithm>
#include <cmath>

#include "src/app/resources/XSpriteSetDescriptor.h"

namespace {

struct PixelRect {
    float x, y, w, h;  // from the texture's top left; a negative h takes the rows above y, upside down
};

constexpr float kTextureSize = 128.0f;
constexpr PixelRect kFrames[OptionItemHighlight::kSprites] = {
    {1, 78, 25, 37},   {1, 78, 25, 37},                                        // the arrows
    {87, 38, 9, 9},    {95, 38, 9, 9},    {115, 38, 9, 9},                     // box top row
    {87, 47, 9, 18},   {95, 47, 9, 18},   {115, 47, 9, 18},                    // middle row
    {87, 66, 9, 10},   {95, 66, 9, 10},   {115, 66, 9, 10},                    // bottom row
    {87, 47, 9, -9},   {95, 47, 9, -9},   {115, 47, 9, -9},                    // flipped rows
    {87, 65, 9, -18},  {95, 65, 9, -18},  {115, 65, 9, -18},
    {87, 76, 9, -10},  {95, 76, 9, -10},  {115, 76, 9, -10},
};
constexpr XMath::XColor4ub kArrowStart = {255, 0, 0, 255};
constexpr float kArrowAspect = 0.6756757f;  // 25 / 37
constexpr float kBoxHeight = 1.8f;
constexpr float kFullBoxHeight = 37.0f;
constexpr uint32_t kNormalBox = 2;
constexpr uint32_t kFlippedBox = 11;

}  // namespace

void OptionItemHighlight::Init(XSpriteSetInstance* pSprites, const XMath::XVector3f& left,
                               const XMath::XVector3f& right, bool boxShown, bool arrowsShown)
{
    m_pSprites = pSprites;
    m_Left = left;
    m_Right = right;
    m_bBoxShown = boxShown ? 1 : 0;
    m_bArrowsShown = arrowsShown ? 1 : 0;
    m_uLeftTimer = m_uRightTimer = m_uFlashTimer = 0;
    m_bPreviousLeft = m_bPreviousRight = m_bPreviousFlash = 0;
    m_uLastTime = 0;
    m_bActive = 1;
    m_BoxColour = {0, 174, 87, 255};
    // Null positions mark the strip as unusable: HasArrays then fails, and Update and
    // SetArrowColours leave the arrays alone. This also drops pointers kept from an earlier Init
    // if the set-up below fails.
    m_pPositions = nullptr;
    if (!pSprites || QIM_FAILED(pSprites->SetSpriteCount(kSprites)) || pSprites->GetSpriteCount() != kSprites ||
        QIM_FAILED(pSprites->SetFrameCount(kSprites)))
        return;
    // The arrays are fetched only after both counts are set, so that they match the new sizes.
    m_pPositions = pSprites->GetPositionArray();
    m_pSizes = pSprites->GetSizeArray();
    m_pColours = pSprites->GetColorArray();
    m_pEnable = pSprites->GetEnableArray();
    m_pFrameNumbers = pSprites->GetFrameNumberArray();
    m_pRotations = pSprites->GetRotationArray();
    XMath::XCoord2f* coords = pSprites->GetFrameCoordArray();
    XMath::XVector2f* frameSizes = pSprites->GetFrameSizeArray();
    if (!HasArrays() || !coords || !frameSizes) {
        m_pPositions = nullptr;
        return;
    }
    for (uint32_t i = 0; i < kSprites; ++i) {
        const PixelRect& r = kFrames[i];
        // The table counts y down from the top, the texture coordinates up from the bottom. The
        // upright corner {87, 38, 9, 9} starts at 81/128 and rises 9/128; its flipped twin {87,
        // 47, 9, -9} starts at 90/128 and falls 9/128, so both cover the same pixels.
        coords[i] = {r.x / kTextureSize, (kTextureSize - r.y - r.h) / kTextureSize};
        frameSizes[i] = {r.w / kTextureSize, r.h / kTextureSize};
        if (i < kNormalBox) {
            m_pColours[i] = kArrowStart;
            m_pEnable[i] = m_bArrowsShown;
        } else {
            m_pColours[i] = m_BoxColour;
            if (!m_bBoxShown) m_pEnable[i] = 0;
        }
        m_pFrameNumbers[i] = static_cast<uint8_t>(i);
        m_pRotations[i] = 0.0f;
    }
    m_pPositions[0] = {left.x, left.y, left.z};
    m_pPositions[1] = {right.x, right.y, right.z};
}

void OptionItemHighlight::Update(uint32_t now, const XMath::XColor4ub& colour, bool active, float height)
{
    // A last time of 0 means no update yet, so the first call takes nothing off the timers. After
    // a call at clock 0 the next one counts as first again. Unsigned subtraction stays right when
    // the clock wraps.
    const uint32_t elapsed = m_uLastTime != 0 ? now - m_uLastTime : 0;
    m_uLastTime = now;
    m_bActive = active ? 1 : 0;
    if (!HasArrays()) return;
    const float d = m_Right.x - m_Left.x;
    float g = height - 2.0f;
    // The width is taken before g starts to breathe, so the arrows' pulse doesn't reach the box.
    // With the arrows 200 apart and a height of 40, g is 38 and the box 131.6 wide.
    float boxWidth = m_bArrowsShown ? d - 1.8f * g : d;
    const uint8_t arrowAlpha = active ? colour.a : kInactiveAlpha;
    for (uint32_t i = 0; i < kNormalBox; ++i) m_pColours[i] = {colour.r, colour.g, colour.b, arrowAlpha};

    // Each arrow slides outward by half its half width of the previous frame while its timer runs.
    float leftX = m_Left.x;
    // The arrows breathe by 1 either way, and only while the strip is active and neither timer
    // runs; both share g, so one sliding arrow stops the pulse of both.
    if (m_uLeftTimer == 0 && active) {
        if (m_uRightTimer == 0) g += std::cos(static_cast<float>(now) / 150.0f);
    } else if (elapsed < m_uLeftTimer) {
        m_uLeftTimer -= elapsed;
        leftX -= std::fabs(m_pSizes[0].x) / 2.0f;
    } else {
        m_uLeftTimer = 0;
    }
    float rightX = m_Right.x;
    if (elapsed < m_uRightTimer) {
        m_uRightTimer -= elapsed;
        rightX += std::fabs(m_pSizes[1].x) / 2.0f;
    } else {
        m_uRightTimer = 0;
    }
    m_pPositions[0] = {leftX, m_Left.y, m_Left.z};
    m_pPositions[1] = {rightX, m_Right.y, m_Right.z};
    // The negative width mirrors the shared arrow picture for the left side, which is why the
    // slide above takes the absolute value.
    m_pSizes[0] = {-kArrowAspect * g, g};
    m_pSizes[1] = {kArrowAspect * g, g};

    float boxHeight = kBoxHeight * height;
    bool flipped = false;
    // While the flash timer runs, the box is flipped, slightly smaller and doesn't breathe.
    if (elapsed < m_uFlashTimer) {
        m_uFlashTimer -= elapsed;
        flipped = true;
        boxHeight -= 5.0f;
        boxWidth -= 2.0f;
    } else {
        if (active) {
            const float c = std::cos(static_cast<float>(now) / 150.0f);
            boxHeight -= 0.5f * c;
            boxWidth -= c;
        }
        m_uFlashTimer = 0;
    }
    for (uint32_t i = 0; i < kSprites; ++i)
        m_pEnable[i] = i < kNormalBox ? m_bArrowsShown : (m_bBoxShown && (i < kFlippedBox) != flipped) ? 1 : 0;

    // Borders shrink with a low box but never grow past their texture size. A box 72 high has k =
    // 1, a top of 9, a bottom of 10 and a middle of 53; at 18 high k is about 0.49 and the three
    // rows still add up to 18.
    const float k = std::min(boxHeight / kFullBoxHeight, 1.0f);
    const float v = 9.0f * k, b = 10.0f * k, m = boxHeight - v - b;
    const float cx = m_Left.x + d / 2.0f, cy = (m_Left.y + m_Right.y) / 2.0f;
    const float columnX[3] = {cx - boxWidth / 2.0f + v / 2.0f, cx - boxWidth / 2.0f + v + (boxWidth - 2.0f * v) / 2.0f,
                              cx + boxWidth / 2.0f - v / 2.0f};
    const float halfWidth[3] = {v / 2.0f, (boxWidth - 2.0f * v) / 2.0f, v / 2.0f};
    const float top = cy + boxHeight / 2.0f, bottom = cy - boxHeight / 2.0f;
    const float normalY[3] = {top - v / 2.0f, top - v - m / 2.0f, top - v - m - b / 2.0f};
    // The flipped box stacks the same rows from the bottom up, so its first row lies lowest.
    const float flippedY[3] = {bottom + v / 2.0f, bottom + v + m / 2.0f, bottom + v + m + b / 2.0f};
    const float halfHeight[3] = {v / 2.0f, m / 2.0f, b / 2.0f};
    const XMath::XColor4ub boxColour = {m_BoxColour.r, m_BoxColour.g, m_BoxColour.b,
                                        static_cast<uint8_t>(active ? 255 : kInactiveAlpha)};
    // Both boxes are laid out every time, so flipping only takes a change of the enable flags.
    for (uint32_t s = 0; s < 9; ++s) {
        const uint32_t row = s / 3, column = s % 3;
        for (uint32_t layer : {kNormalBox, kFlippedBox}) {
            const uint32_t i = layer + s;
            m_pPositions[i] = {columnX[column], layer == kNormalBox ? normalY[row] : flippedY[row], 0.0f};
            m_pSizes[i] = {halfWidth[column], halfHeight[row]};
            m_pColours[i] = boxColour;
        }
    }
}

// A tap seen in one call sets 950 ms, and the next call without it cuts that to 150 ms, so a short
// tap gives a short slide. Later calls without a trigger let the timer run out in Update.
void OptionItemHighlight::SetPressed(bool left, bool right, bool flash)
{
    struct Trigger {
        bool now;
        uint8_t* pPrevious;
        uint32_t* pTimer;
    };
    for (const Trigger& t : {Trigger{left, &m_bPreviousLeft, &m_uLeftTimer},
                             Trigger{right, &m_bPreviousRight, &m_uRightTimer},
                             Trigger{flash, &m_bPreviousFlash, &m_uFlashTimer}}) {
        if (t.now || *t.pPrevious) *t.pTimer = t.now ? kPressedMs : kReleasedMs;
        *t.pPrevious = t.now ? 1 : 0;
    }
}

void OptionItemHighlight::SetArrowColours(const XMath::XColor4ub& left, const XMath::XColor4ub& right)
{
    if (!HasArrays()) return;
    m_pColours[0] = left;
    m_pColours[1] = right;
    // The active flag is the one given to the last Update.
    if (!m_bActive) m_pColours[0].a = m_pColours[1].a = kInactiveAlpha;
}

// Only the stored places change; the sprites follow at the next Update.
void OptionItemHighlight::Shift(float dx)
{
    m_Left.x += dx;
    m_Right.x += dx;
}
