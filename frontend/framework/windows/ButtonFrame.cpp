/*
 * Turns a centre and a size into sprite positions, sizes and colours for a stretchable box. Init
 * writes what stays fixed, the texture rectangles and frame numbers, and ends by calling Update,
 * which works out the enable flags, layout and colours afresh from its arguments. Both rely on the
 * bound sprite set, the shadow flag and the flash count, so Init has to come first; while no set
 * is bound, Update does nothing.
 */
#include "frontend/framework/windows/ButtonFrame.h"

#include <algorithm>
#include <cmath>

#include "game/framework/TaskMan.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

namespace {

struct PixelRect {
    float x, y, w, h;
};

// The slices of the normal and the pressed look on the 128 x 64 texture, y from the top.
constexpr PixelRect kSlices[2 * ButtonFrame::kLayerSprites] = {
    {0, 0, 14, 16},   {20, 0, 3, 16},   {114, 0, 14, 16},  {0, 17, 14, 2},  {20, 17, 2, 2},
    {114, 17, 14, 2}, {0, 19, 14, 13},  {20, 19, 3, 13},   {114, 19, 14, 13}, {0, 32, 14, 16},
    {20, 32, 3, 16},  {114, 32, 14, 16}, {0, 49, 14, 2},   {20, 49, 2, 2},  {114, 49, 14, 2},
    {0, 51, 14, 13},  {20, 51, 3, 13},  {114, 51, 14, 13},
};
constexpr float kTextureWidth = 128.0f;
constexpr float kTextureHeight = 64.0f;

// Below this height every proportion shrinks with the frame; no frame is narrower.
constexpr float kFullHeight = 31.0f;
// At full scale the two corner columns already need 39.2 units, so this bound decides the width
// only for heights below about 24.5.
constexpr float kMinWidth = 31.0f;

struct LayerLook {
    uint8_t grey;
    uint8_t alphaSelected;
    uint8_t alpha;
    float offset;  // right and down
};
// Indexed by layer: normal, pressed, shadow. The shadow reuses the normal slices tinted black, so
// its low alphas set how dark it looks.
constexpr LayerLook kLooks[3] = {{255, 255, 100, 0.0f}, {200, 255, 100, 0.0f}, {0, 25, 10, 5.0f}};
constexpr uint32_t kPressedLayer = 1;

}  // namespace

void ButtonFrame::Init(XSpriteSetInstance* pSprites, float x, float y, float width, float height, bool shown, bool shadow,
                       bool selected)
{
    m_pSprites = pSprites;
    m_bShadow = shadow ? 1 : 0;
    m_nFlashCount = 0;
    if (!pSprites) return;
    const uint32_t n = (shadow ? 3 : 2) * kLayerSprites;
    pSprites->SetSpriteCount(n);
    pSprites->SetFrameCount(n);
    XMath::XCoord2f* coords = pSprites->GetFrameCoordArray();
    XMath::XVector2f* sizes = pSprites->GetFrameSizeArray();
    uint8_t* enable = pSprites->GetEnableArray();
    uint8_t* frames = pSprites->GetFrameNumberArray();
    float* rotation = pSprites->GetRotationArray();
    XMath::XColor4ub* colours = pSprites->GetColorArray();
    if (!coords || !sizes || !enable || !frames || !rotation || !colours) return;
    for (uint32_t i = 0; i < n; ++i) {
        const PixelRect& r = kSlices[i < 2 * kLayerSprites ? i : i - 2 * kLayerSprites];
        // Texture coordinates count from the bottom edge, the slices from the top: slice 0, with y
        // 0 and height 16, starts at (64 - 0 - 16) / 64 = 0.75.
        coords[i] = {r.x / kTextureWidth, (kTextureHeight - r.y - r.h) / kTextureHeight};
        sizes[i] = {r.w / kTextureWidth, r.h / kTextureHeight};
        enable[i] = i / kLayerSprites == kPressedLayer ? 0 : (shown ? 1 : 0);
        frames[i] = static_cast<uint8_t>(i);
        rotation[i] = 0.0f;
        colours[i] = {255, 255, 255, 255};
    }
    Update(x, y, width, height, shown, selected);
}

void ButtonFrame::Update(float x, float y, float width, float height, bool shown, bool selected)
{
    if (!m_pSprites) return;
    const uint32_t layers = m_bShadow ? 3 : 2;
    uint8_t* enable = m_pSprites->GetEnableArray();
    // The loops below index 18 or 27 sprites, so a set holding fewer is left untouched.
    if (!enable || m_pSprites->GetSpriteCount() < layers * kLayerSprites) return;
    bool pressed = false;
    float w = width, h = height;
    // The count also runs down while the frame is hidden, since the return for that comes later. A
    // flash takes precedence over breathing.
    if (m_nFlashCount > 0) {
        --m_nFlashCount;
        pressed = true;
        w -= 2.0f;
        h -= 1.0f;
    } else if (selected) {
        const uint32_t tick = g_pTaskMan ? g_pTaskMan->m_uTickTime : 0;
        // The width swings by 1 either way and the height by 0.5; a full cycle takes about 942
        // units of tick time (2 pi x 150).
        const float p = std::cos(static_cast<float>(tick) / 150.0f);
        w += p;
        h += p / 2.0f;
    }
    // While pressed, only sprites 9 to 17 are on, so the shadow goes out together with the normal
    // look.
    for (uint32_t i = 0; i < layers * kLayerSprites; ++i)
        enable[i] = shown && (i / kLayerSprites == kPressedLayer) == pressed ? 1 : 0;
    if (!shown) return;

    const float k = h < kFullHeight ? h / kFullHeight : 1.0f;
    const float v = 14.0f * 1.4f * k;  // the corner columns' width
    // Never narrower than the two corner columns, so the middle column never turns negative.
    const float a = std::max({w, kMinWidth, 2.0f * v});
    // Half the middle column's width. For w = 100 and h = 40: k = 1, v = 19.6, g = 30.4 and m =
    // 11, and the rows of 16, 11 and 13 add up to 40 again.
    const float g = (a - 2.0f * v) / 2.0f;
    const float m = h - 29.0f * k;
    const float left = x - a / 2.0f, top = y + h / 2.0f;
    const float columnX[3] = {left + v / 2.0f, left + v + g, left + a - v / 2.0f};
    // Half extents, as the sprite sizes are written; g is a half already and so is not divided.
    const float columnHalf[3] = {v / 2.0f, g, v / 2.0f};
    const float rowY[3] = {top - 8.0f * k, top - 16.0f * k - m / 2.0f, top - 16.0f * k - m - 6.5f * k};
    const float rowHalf[3] = {8.0f * k, m / 2.0f, 6.5f * k};

    XMath::XCoord3f* positions = m_pSprites->GetPositionArray();
    XMath::XVector2f* sizes = m_pSprites->GetSizeArray();
    XMath::XColor4ub* colours = m_pSprites->GetColorArray();
    if (!positions || !sizes || !colours) return;
    for (uint32_t layer = 0; layer < layers; ++layer) {
        const LayerLook& look = kLooks[layer];
        const uint8_t alpha = selected ? look.alphaSelected : look.alpha;
        for (uint32_t s = 0; s < kLayerSprites; ++s) {
            const uint32_t i = layer * kLayerSprites + s, row = s / 3, column = s % 3;
            positions[i] = {columnX[column] + look.offset, rowY[row] - look.offset, 0.0f};
            sizes[i] = {columnHalf[column], rowHalf[row]};
            colours[i] = {look.grey, look.grey, look.grey, alpha};
        }
    }
}
