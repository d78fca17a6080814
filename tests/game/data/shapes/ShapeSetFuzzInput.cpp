/*
 * Reads the same bytes twice, first without and then with colour planes, and checks each result in
 * two stages. It adds up the file space the kept shapes account for and holds that against the
 * input size, then copies the shapes, writes them out and compares what is read back. Each pass
 * starts from a fresh set, so nothing carries over.
 */
#include "tests/game/data/shapes/ShapeSetFuzzInput.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/data/shapes/ShapeSet.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

void RunShapeSetFuzzInput(const uint8_t* pData, size_t size)
{
    for (bool colours : {false, true}) {
        ShapeSet set;
        set.Read(pData, size, colours);
        uint64_t used = 8;
        if (size < 8) Require(set.GetCount() == 0);
        for (uint32_t i = 0; i < set.GetCount(); ++i) {
            const LandscapeShape& s = *set.GetShape(i);
            // Widened before multiplying, since 0x10000 x 0x10000 would wrap to 0 in 32 bits.
            const uint64_t pixels = uint64_t{s.uWidth} * s.uHeight;
            Require(s.uWidth <= ShapeSet::kMaxSide && s.uHeight <= ShapeSet::kMaxSide && pixels <= ShapeSet::kMaxPixels);
            Require(bool(s.pColours) == (colours && set.GetColourFlag() == 0));
            // A shape takes 16 bytes of sizes and anchors, one mask byte a pixel and three more
            // with colours: 2 x 1 in colour is 16 + 8 = 24.
            used += 16 + pixels * (s.pColours ? 4 : 1);
        }
        Require(used <= (size < 8 ? 8 : size));
        if (size >= 4) {
            uint32_t count;
            std::memcpy(&count, pData, 4);
            Require(set.GetCount() <= count);
        }
        // Written back and read again: the same shapes.
        std::vector<LandscapeShape> copies;
        for (uint32_t i = 0; i < set.GetCount(); ++i) {
            const LandscapeShape& s = *set.GetShape(i);
            LandscapeShape c;
            c.uWidth = s.uWidth, c.uHeight = s.uHeight, c.uAnchorX = s.uAnchorX, c.uAnchorY = s.uAnchorY;
            const size_t pixels = size_t{s.uWidth} * s.uHeight;
            c.pMask = std::make_unique<uint8_t[]>(pixels);
            if (pixels) std::memcpy(c.pMask.get(), s.pMask.get(), pixels);
            if (s.pColours) {
                c.pColours = std::make_unique<uint8_t[]>(pixels * 3);
                if (pixels) std::memcpy(c.pColours.get(), s.pColours.get(), pixels * 3);
            }
            copies.push_back(std::move(c));
        }
        // Flag 0 promises colour planes, and Write refuses it for shapes without them.
        const uint32_t flag = colours && set.GetColourFlag() == 0 ? 0 : 1;
        std::vector<uint8_t> bytes;
        Require(ShapeSet::Write(flag, copies, &bytes));
        ShapeSet again;
        again.Read(bytes.data(), bytes.size(), colours);
        Require(again.GetCount() == set.GetCount());
        for (uint32_t i = 0; i < set.GetCount(); ++i) {
            const LandscapeShape &a = *set.GetShape(i), &b = *again.GetShape(i);
            const size_t pixels = size_t{a.uWidth} * a.uHeight;
            Require(a.uWidth == b.uWidth && a.uHeight == b.uHeight);
            Require(pixels == 0 || std::memcmp(a.pMask.get(), b.pMask.get(), pixels) == 0);
        }
    }
}
