// One explosion shape for tests and benchmarks of carving: a 32 x 32 disc, a pixel inside when
// its middle lies within the inscribed circle.
#pragma once
#include "game/data/setup/GameDataMan.h"

inline void LoadRoundExplosionShape(GameDataMan& store)
{
    LandscapeShape shape;
    shape.uWidth = shape.uHeight = 32;
    shape.pMask = std::make_unique<uint8_t[]>(32 * 32);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const int32_t dx = 2 * x + 1 - 32, dy = 2 * y + 1 - 32;
            shape.pMask[y * 32 + x] = dx * dx + dy * dy <= 32 * 32 ? 255 : 0;
        }
    std::vector<LandscapeShape> shapes;
    shapes.push_back(std::move(shape));
    std::vector<uint8_t> bytes;
    ShapeSet::Write(1, shapes, &bytes);
    store.GetExplosionShapes().Read(bytes.data(), bytes.size(), false);
}
