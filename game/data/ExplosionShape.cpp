#include "ExplosionShape.h"

namespace {

constexpr uint32_t kSide = 32;

struct RoundShape {
    uint8_t bytes[kSide * kSide];
    RoundShape()
    {
        // A pixel is inside when its middle lies within the inscribed circle.
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x) {
                const int32_t dx = 2 * int32_t(x) + 1 - int32_t(kSide), dy = 2 * int32_t(y) + 1 - int32_t(kSide);
                bytes[y * kSide + x] = dx * dx + dy * dy <= int32_t(kSide * kSide) ? 255 : 0;
            }
    }
};

}  // namespace

const uint8_t* GetExplosionShape(uint32_t* pWidth, uint32_t* pHeight)
{
    static const RoundShape shape;
    *pWidth = *pHeight = kSide;
    return shape.bytes;
}
