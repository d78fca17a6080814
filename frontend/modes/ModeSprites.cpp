/*
 * Turns pixel rectangles into texture frames and makes sprite sets that can be drawn at once.
 */
#include "frontend/modes/ModeSprites.h"

#include "src/qimhelp/ResourceShortcuts.h"

namespace ModeSprites {

// Rows count from the bottom of the texture: a frame 16 high at y 0 of a texture 64 high starts at
// 1 - 0.25 = 0.75.
TextureFrame PixelFrame(float x, float y, float w, float h, float tw, float th)
{
    return {{x / tw, (th - y) / th - h / th}, {w / tw, h / th}};
}

QimPtr<XSpriteSetInstance> Make(const char* pName, uint8_t layer, IXResourceInstance* pNode, uint32_t sprites,
                                const TextureFrame* pFrames, uint32_t frames, const XMath::XVector2f& size)
{
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance(pName, made.Receive(), layer, 0)) || !made ||
        made->GetKind() != kResourceSpriteSet)
        return nullptr;
    QimPtr<XSpriteSetInstance> set(static_cast<XSpriteSetInstance*>(made.get()));
    // The counts are set before the loops write that many entries into the set's arrays. pFrames
    // must hold at least the number of entries given in frames.
    if (QIM_FAILED(set->SetSpriteCount(sprites)) || QIM_FAILED(set->SetFrameCount(frames))) return nullptr;
    for (uint32_t f = 0; f < frames; ++f) {
        set->GetFrameCoordArray()[f] = pFrames[f].origin;
        set->GetFrameSizeArray()[f] = pFrames[f].size;
    }
    for (uint32_t s = 0; s < sprites; ++s) {
        set->GetPositionArray()[s] = {0.0f, 0.0f, 0.0f};
        set->GetSizeArray()[s] = size;
        set->GetFrameNumberArray()[s] = 0;
        set->GetRotationArray()[s] = 0.0f;
        set->GetEnableArray()[s] = 1;
        set->GetColorArray()[s] = {255, 255, 255, 255};
    }
    if (pNode) pNode->AttachChild(set.get(), nullptr);
    return set;
}

}  // namespace ModeSprites
