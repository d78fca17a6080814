/*
 * Builds one fixed landscape, loads the input into it as a mask snapshot and aborts on the first
 * broken expectation. The entry point prepares the landscape and splits the input; Check records
 * pixels, mask and cell states before the load, then compares against them after a refusal or
 * against the snapshot's own bits after an acceptance.
 */
#include "tests/game/world/LandscapeMaskFuzzInput.h"

#include <cstdlib>
#include <vector>

#include "tests/game/world/TestLandscape.h"

namespace {

constexpr int32_t kSide = 128;
// 4 x 8 cells of 32 x 16 pixels, one bit per pixel: 32 cells of 64 bytes, 2048 in all.
constexpr uint32_t kMaskBytes = 32 * 64;

void Require(bool condition)
{
    // Unlike assert, this also holds in builds that define NDEBUG.
    if (!condition) std::abort();
}

std::vector<uint32_t> Pixels(TestLandscape& land)
{
    std::vector<uint32_t> pixels;
    for (int32_t r = 0; r < kSide; ++r)
        for (int32_t c = 0; c < kSide; ++c) pixels.push_back(land.Pixel(c, r));
    return pixels;
}

std::vector<uint8_t> Mask(TestLandscape& land)
{
    std::vector<uint8_t> mask(kMaskBytes);
    // Passing false keeps the stored regions, which Check counts at the end.
    Require(land.SaveMask(mask.data(), kMaskBytes, false) == kMaskBytes);
    return mask;
}

std::vector<uint32_t> States(const TestLandscape& land)
{
    std::vector<uint32_t> states;
    for (uint32_t i = 0; i < land.GetCellCount(); ++i) states.push_back(land.GetCellState(i));
    return states;
}

void Check(TestLandscape& land, const uint8_t* pSnapshot, size_t size, bool restoreRegions)
{
    const std::vector<uint32_t> pixels = Pixels(land);
    const std::vector<uint8_t> mask = Mask(land);
    const std::vector<uint32_t> states = States(land);
    const uint32_t length = static_cast<uint32_t>(size);
    if (!land.LoadMask(pSnapshot, length, restoreRegions)) {
        Require(length != kMaskBytes);
        Require(Pixels(land) == pixels && Mask(land) == mask && States(land) == states);
        return;
    }
    Require(length == kMaskBytes);
    Require(Mask(land) == std::vector<uint8_t>(pSnapshot, pSnapshot + size));
    for (int32_t r = 0; r < kSide; ++r)
        for (int32_t c = 0; c < kSide; ++c) {
            const uint32_t pixel = land.Pixel(c, r);
            const uint32_t bit = land.GetMaskBit(c, r);
            Require(land.IsPixelSolid(c, r) == (bit == 1));
            Require((pixel >> 24) == (bit ? 255u : 0u));
            // The picture's colours come back whether or not its chunk was restored.
            Require((pixel & 0xFFFFFFu) == (static_cast<uint32_t>(c * 3 + r) & 0xFFFFFFu));
        }
    for (uint32_t cell = 0; cell < land.GetCellCount(); ++cell) {
        const uint32_t state = land.GetCellState(cell);
        // Cell 26, for example, starts at column 64 and row 96.
        const int32_t left = static_cast<int32_t>(cell % 4) * 32, top = static_cast<int32_t>(cell / 4) * 16;
        uint32_t solid = 0;
        for (int32_t r = top; r < top + 16; ++r)
            for (int32_t c = left; c < left + 32; ++c) solid += land.GetMaskBit(c, r);
        Require(state == (solid == 0 ? CELL_EMPTY : solid == 512 ? CELL_FULL : CELL_MIXED));
    }
    Require(land.GetStoredRegionCount() == (restoreRegions ? 0u : 1u));
}

}  // namespace

void RunLandscapeMaskFuzzInput(const uint8_t* pData, size_t size)
{
    const uint32_t liveBefore = XPCBitmapLandscape::GetClassObject()->GetLiveCount();
    {
        TestLandscape land;
        Require(land.NewLandscape(kSide, kSide, false));
        // The ground slopes, solid from row 65 at column 0 and from row 96 at column 127, which
        // gives empty, mixed and full cells.
        for (int32_t r = 0; r < kSide; ++r)
            for (int32_t c = 0; c < kSide; ++c)
                land.Pixel(c, r) = (static_cast<uint32_t>(c * 3 + r) & 0xFFFFFFu) | (r > 64 + c / 4 ? 0xFF000000u : 0);
        land.UpdateCollisionMask();
        // This pixel lies in a full cell, so Check starts with a reclassification still pending.
        land.ClearPixel(70, 100);
        land.StoreRegions(0, 0, 1, 1);
        // The colour follows the same formula as the picture, so Check's colour test holds with or
        // without the restore.
        land.Pixel(5, 5) = 0x80000000u | (5 * 3 + 5);  // drawn after the copy: not solid
        const bool restoreRegions = size > 0 && (pData[0] & 1);
        // Inputs of zero or one byte both become an empty snapshot, which must be refused; only
        // 2049 bytes can be accepted.
        Check(land, size > 0 ? pData + 1 : pData, size > 0 ? size - 1 : 0, restoreRegions);
        land.ReleaseLandscape();
    }
    // Counted after the inner scope closes, when the landscape itself is gone.
    Require(XPCBitmapLandscape::GetClassObject()->GetLiveCount() == liveBefore);
}
