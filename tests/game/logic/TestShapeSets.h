// Shape sets of n one-pixel shapes in one colour, for the stamp queue's tests: the set sizes the
// restore checks against, and a stamp that leaves that colour in the landscape.
#pragma once
#include <cstdint>
#include <vector>

#include "game/data/shapes/ShapeSet.h"

inline void FillShapeSet(ShapeSet& set, uint32_t count, uint32_t rgb = 0x102030u)
{
    std::vector<LandscapeShape> shapes(count);
    for (LandscapeShape& s : shapes) {
        s.uWidth = s.uHeight = 1;
        s.pColours.reset(new uint8_t[3]{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
        s.pMask.reset(new uint8_t[1]{255});
    }
    std::vector<uint8_t> bytes;
    ShapeSet::Write(0, shapes, &bytes);
    set.Read(bytes.data(), bytes.size(), true);
}
