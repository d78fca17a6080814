// The sprite sets the shop icon and the weapon editor draw with: an instance of the named
// resource in the scene layer, hung under the node, with its sprites at rest (enabled, frame 0,
// white, unrotated, at the origin, of the size) and the frames given as texture origin and size.
#pragma once
#include <cstdint>

#include "src/app/resources/XSpriteSetDescriptor.h"

namespace ModeSprites {

struct TextureFrame {
    XMath::XCoord2f origin;
    XMath::XVector2f size;
};
// The whole texture.
inline constexpr TextureFrame kWholeTexture = {{0.0f, 0.0f}, {1.0f, 1.0f}};

// A frame of pixels (x, y from the top left, w x h) of a texture of tw x th.
TextureFrame PixelFrame(float x, float y, float w, float h, float tw, float th);

// Null when the resource is missing or not a sprite set.
QimPtr<XSpriteSetInstance> Make(const char* pName, uint8_t layer, IXResourceInstance* pNode, uint32_t sprites,
                                const TextureFrame* pFrames, uint32_t frames, const XMath::XVector2f& size);

}  // namespace ModeSprites
