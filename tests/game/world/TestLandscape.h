// A landscape whose pixels are a plain array of packed colours (red in the low byte, alpha in
// the high byte), for tests, fuzzing and benchmarks of the mask store and its queries. The
// drawing slots draw nothing (a drawn picture is only noted, where and how large); chunk
// copies are taken and put back as the device does.
#pragma once
#include <vector>

#include "game/world/landscape/BaseLandscape.h"

class TestLandscape : public BaseLandscape {
public:
    bool LoadLevelImage(const char*) override { return false; }
    void ReleaseLandscape() override;
    void ClearImage() override;
    void FillImage(uint32_t colour) override;
    bool NewLandscape(uint32_t width, uint32_t height, bool clearIfSameSize) override;
    void StoreRegions(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DrawImage(int32_t x, int32_t y, const uint8_t*, const uint8_t*, int32_t width, int32_t height, int32_t,
                   const LandscapeRect*, const uint8_t*) override
    {
        m_Drawn.push_back({x, y, x + width, y + height});
    }
    void PaintImageColour(int32_t, int32_t, const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t,
                          const LandscapeRect*) override {}
    void DrawImageMirrored(int32_t, int32_t, const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t,
                           const LandscapeRect*, const uint8_t*) override {}
    void ClearImageRect(const LandscapeRect&) override {}
    void FinishDrawing() override {}
    void AllocateChunks() override {}
    uint8_t GetPixelAlpha(int32_t column, int32_t row) override { return static_cast<uint8_t>(Pixel(column, row) >> 24); }
    void SetPixelOpaque(int32_t column, int32_t row) override { Pixel(column, row) |= 0xFF000000u; }
    void SetPixelClear(int32_t column, int32_t row) override { Pixel(column, row) &= 0x00FFFFFFu; }
    void WritePixel(int32_t column, int32_t row, uint32_t colour) override { Pixel(column, row) = colour; }
    uint32_t ReadPixel(int32_t column, int32_t row) override { return Pixel(column, row); }
    void RestoreRegions() override;
    uint32_t GetChunkOfPixel(int32_t column, int32_t row, uint32_t* pOffset) override;
    uint8_t GetPixelAlphaAt(int32_t column, int32_t row) override { return GetPixelAlpha(column, row); }

    // The pixel itself, as the device's drawing changes it (the mask does not follow).
    // Pixels of a rectangle as the device's drawing sets them, the cells under it marked dirty.
    void Paint(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t alpha)
    {
        for (int32_t r = top; r < top + height; ++r)
            for (int32_t c = left; c < left + width; ++c) Pixel(c, r) = uint32_t{alpha} << 24 | 0x00336699u;
        MarkCellsDirty(left, top, width - 1, height - 1);
    }
    // The state fuzzers' ground: 128 x 128 pixels at half a unit each, solid from row 100 down,
    // its cells up to date.
    bool NewFlatGround()
    {
        SetUnitsPerPixel(0.5f);
        if (!NewLandscape(128, 128, false)) return false;
        for (int32_t r = 100; r < 128; ++r)
            for (int32_t c = 0; c < 128; ++c) Pixel(c, r) = 0xFF000000u;
        MarkCellsDirty(0, 100, 127, 27);
        FlushCellChanges();
        return true;
    }
    uint32_t& Pixel(int32_t column, int32_t row) { return m_Pixels[size_t(row) * size_t(m_nWidth) + size_t(column)]; }
    uint32_t GetMaskBit(int32_t column, int32_t row) const { return (MaskWord(column, row) >> (column % 32)) & 1u; }
    uint32_t CellStateAt(int32_t column, int32_t row) const { return m_pCellStates[CellOf(column, row)]; }
    const StoredRegion& GetStoredRegion(uint32_t i) const { return m_pStoredRegions[i]; }
    StoredRegion& StoredRegionSlot(uint32_t i) { return m_pStoredRegions[i]; }

    // The pictures drawn, in pixels.
    std::vector<LandscapeRect> m_Drawn;

private:
    std::vector<uint32_t> m_Pixels;
};
