// The mask store: cell states following the pixels, the upkeep, the geometry, the stored
// regions and the mask snapshot with its byte layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "net/NetworkMan.h"
#include "tests/game/world/LandscapeTest.h"
#include "tests/support/DebugCapture.h"

namespace {

using LandscapeMask = LandscapeTest;

// On a 256 x 128 landscape (8 x 8 cells): cell (column, row) is cell row x 8 + column.
constexpr uint32_t Cell(uint32_t column, uint32_t row) { return row * 8 + column; }

TEST_F(LandscapeMask, CellsFollowThePixels)
{
    Make(256, 128);
    EXPECT_EQ(m_land.GetCellCount(), 64u);
    EXPECT_EQ(m_land.GetCellState(0), CELL_DIRTY) << "a new mask is built from the pixels first";
    Paint(32, 16, 32, 16, 255);  // cell (1, 1), fully opaque
    Paint(64, 16, 32, 16, 201);  // cell (2, 1) at 201 but for one pixel at 200
    m_land.Pixel(70, 20) = 200u << 24;
    m_land.UpdateCollisionMask();
    EXPECT_EQ(m_land.GetCellState(Cell(1, 1)), CELL_FULL);
    EXPECT_EQ(m_land.GetCellState(Cell(2, 1)), CELL_MIXED);
    EXPECT_EQ(m_land.GetMaskBit(70, 20), 0u);
    EXPECT_EQ(m_land.GetMaskBit(71, 20), 1u);
    EXPECT_EQ(m_land.GetCellState(Cell(0, 0)), CELL_EMPTY);

    // A cleared pixel of a full cell reads free at once; the cell is reclassified next tick.
    EXPECT_TRUE(m_land.ClearPixel(40, 20));
    EXPECT_EQ(m_land.GetCellState(Cell(1, 1)), CELL_CHANGED);
    EXPECT_FALSE(m_land.IsPixelSolid(40, 20));
    EXPECT_EQ(m_land.Pixel(40, 20), 0x00336699u) << "carving keeps the colour";
    m_land.UpdateCollisionMask();
    EXPECT_EQ(m_land.GetCellState(Cell(1, 1)), CELL_MIXED);

    // One changed cell per tick, the first in row-major order first.
    m_land.ClearPixel(65, 17);
    m_land.SetPixelColour(3, 3, 0xFF0000FFu);
    m_land.UpdateCollisionMask();
    EXPECT_EQ(m_land.GetCellState(Cell(0, 0)), CELL_MIXED);
    EXPECT_EQ(m_land.GetCellState(Cell(2, 1)), CELL_CHANGED);
    EXPECT_TRUE(m_land.IsPixelSolid(3, 3));
    m_land.UpdateCollisionMask();
    EXPECT_EQ(m_land.GetCellState(Cell(2, 1)), CELL_MIXED);

    // A dirty cell stays dirty through an edit; the rebuild takes the bit from the alpha.
    Paint(96, 16, 32, 16, 255);
    EXPECT_TRUE(m_land.ClearPixel(100, 20));
    EXPECT_EQ(m_land.GetCellState(Cell(3, 1)), CELL_DIRTY);
    m_land.UpdateCollisionMask();
    EXPECT_EQ(m_land.GetCellState(Cell(3, 1)), CELL_MIXED);
    EXPECT_EQ(m_land.GetMaskBit(100, 20), 0u);
    EXPECT_EQ(m_land.GetMaskBit(101, 20), 1u);

    // Colours at alpha 201 and above are solid.
    EXPECT_TRUE(m_land.SetPixelColour(5, 5, 0xC9000000u));
    EXPECT_TRUE(m_land.IsPixelSolid(5, 5));
    EXPECT_TRUE(m_land.SetPixelColour(5, 5, 0xC8FFFFFFu));
    EXPECT_FALSE(m_land.IsPixelSolid(5, 5));
    EXPECT_EQ(m_land.GetPixelColour(5, 5), 0xC8FFFFFFu);

    // Outside the image every edit is refused.
    for (auto [c, r] : {std::pair{-1, 0}, {256, 0}, {0, -1}, {0, 128}}) {
        EXPECT_FALSE(m_land.ClearPixel(c, r));
        EXPECT_FALSE(m_land.SetPixelColour(c, r, 0xFF000000u));
        EXPECT_EQ(m_land.GetPixelColour(c, r), 0u);
    }

    // An indestructible landscape cannot be carved, though it can be drawn on.
    m_land.FlushCellChanges();
    m_land.SetFlags(LANDSCAPE_INDESTRUCTIBLE);
    EXPECT_TRUE(m_land.ClearPixel(33, 17));
    EXPECT_EQ(m_land.Pixel(33, 17), 0xFF336699u);
    EXPECT_EQ(m_land.GetMaskBit(33, 17), 1u);
    EXPECT_EQ(m_land.GetCellState(Cell(1, 1)), CELL_MIXED);
    EXPECT_TRUE(m_land.SetPixelColour(33, 17, 0));
    EXPECT_FALSE(m_land.IsPixelSolid(33, 17));
}

// Random edits, dirty marks and upkeep steps against one byte of alpha per pixel.
TEST_F(LandscapeMask, AgreesWithAPlainPixelModelAfterEveryFlush)
{
    Make(256, 128);
    std::vector<uint8_t> alpha(256 * 128, 0);
    std::mt19937 random(20261227);
    auto pick = [&](int n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    auto checkUniformCells = [&] {
        for (uint32_t cell = 0; cell < 64; ++cell) {
            const uint32_t state = m_land.GetCellState(cell);
            if (state != CELL_EMPTY && state != CELL_FULL) continue;
            const int32_t left = static_cast<int32_t>(cell % 8) * 32, top = static_cast<int32_t>(cell / 8) * 16;
            uint32_t solid = 0;
            for (int32_t r = top; r < top + 16; ++r)
                for (int32_t c = left; c < left + 32; ++c) solid += m_land.GetMaskBit(c, r);
            ASSERT_EQ(solid, state == CELL_FULL ? 512u : 0u) << "cell " << cell;
        }
    };
    for (int round = 0; round < 40; ++round) {
        for (int step = 0; step < 60; ++step) {
            const int32_t c = pick(256), r = pick(128);
            switch (pick(6)) {
            case 0: {  // a whole-cell block, drawn by the device
                const uint8_t a = pick(2) ? 255 : 0;
                const int32_t left = c / 32 * 32, top = r / 16 * 16;
                Paint(left, top, 32, 16, a);
                for (int32_t j = top; j < top + 16; ++j)
                    for (int32_t i = left; i < left + 32; ++i) alpha[size_t(j) * 256 + size_t(i)] = a;
                break;
            }
            case 1: {  // a small rectangle of any alpha around 200
                const uint8_t a = static_cast<uint8_t>(195 + pick(10));
                const int32_t w = 1 + pick(std::min(40, 256 - c)), h = 1 + pick(std::min(20, 128 - r));
                Paint(c, r, w, h, a);
                for (int32_t j = r; j < r + h; ++j)
                    for (int32_t i = c; i < c + w; ++i) alpha[size_t(j) * 256 + size_t(i)] = a;
                break;
            }
            case 2:
                ASSERT_TRUE(m_land.ClearPixel(c, r));
                alpha[size_t(r) * 256 + size_t(c)] = 0;
                break;
            case 3: {
                const uint8_t a = static_cast<uint8_t>(pick(256));
                ASSERT_TRUE(m_land.SetPixelColour(c, r, uint32_t{a} << 24 | 0x123456u));
                alpha[size_t(r) * 256 + size_t(c)] = a;
                break;
            }
            default:
                m_land.UpdateCollisionMask();
                break;
            }
            checkUniformCells();
        }
        m_land.FlushCellChanges();
        checkUniformCells();
        for (uint32_t cell = 0; cell < 64; ++cell) {
            const uint32_t state = m_land.GetCellState(cell);
            ASSERT_TRUE(state == CELL_EMPTY || state == CELL_FULL || state == CELL_MIXED) << "cell " << cell;
        }
        for (int32_t r = 0; r < 128; ++r)
            for (int32_t c = 0; c < 256; ++c)
                ASSERT_EQ(m_land.IsPixelSolid(c, r), alpha[size_t(r) * 256 + size_t(c)] > 200) << c << ", " << r;
    }
}

TEST_F(LandscapeMask, GeometryRefusesSizesOutsideTheGrids)
{
    // Sides must be positive multiples of 128, and the image fit the pixel buffer.
    for (auto [w, h] : {std::pair{100u, 128u}, {128u, 0u}, {0u, 128u}, {256u, 200u}, {1280u, 1792u}, {2560u, 1280u}}) {
        EXPECT_FALSE(m_land.NewLandscape(w, h, false)) << w << " x " << h;
        EXPECT_EQ(m_land.GetWidthPixels(), -1);
        EXPECT_EQ(m_land.GetCellCount(), 0u);
    }
    EXPECT_TRUE(m_land.NewLandscape(128, 17408, false)) << "exactly the buffer's 2,228,224 pixels";
    EXPECT_EQ(m_land.GetCellCount(), 4u * 1088);
    m_land.SetFlags(LANDSCAPE_CAVERN);
    EXPECT_FALSE(m_land.NewLandscape(2560, 1280, false));
    EXPECT_EQ(m_land.GetWidthPixels(), 128) << "a refused size leaves the landscape as it was";
    EXPECT_EQ(m_land.GetFlags(), LANDSCAPE_CAVERN);
    EXPECT_TRUE(m_land.NewLandscape(1280, 640, false));
    EXPECT_EQ(m_land.GetFlags(), 0u) << "new geometry clears the flags";
    EXPECT_EQ(m_land.GetStoredRegionSlots(), 137u);

    SetDeviceType(6);  // the tablet's buffer holds 2560 x 1280
    TestLandscape hd;
    EXPECT_EQ(hd.GetStoredRegionSlots(), 273u);
    EXPECT_TRUE(hd.NewLandscape(2560, 1280, false));
    EXPECT_EQ(hd.GetCellCount(), 6400u);
    hd.ReleaseLandscape();
}

TEST_F(LandscapeMask, WorldToCellConversionsStayInTheGrid)
{
    Make(256, 128);  // 0.5 units per pixel: cell columns are 16 units wide, cell rows 8 high
    EXPECT_EQ(m_land.GetLandToChunkX(40.0f), 2u);
    EXPECT_EQ(m_land.GetLandToChunkX(-5.0f), 0u);
    EXPECT_EQ(m_land.GetLandToChunkX(1e30f), 7u);
    EXPECT_EQ(m_land.GetLandToChunkX(std::nanf("")), 0u);
    EXPECT_EQ(m_land.GetLandToChunkX(INFINITY), 0u);
    EXPECT_EQ(m_land.GetLandToChunkY(60.0f), 0u);  // row 127 - 120 = 7
    EXPECT_EQ(m_land.GetLandToChunkY(0.0f), 7u);   // row 127
    EXPECT_EQ(m_land.GetLandToChunkY(-30.0f), 7u) << "below the image: the last cell row";
    {
        DebugCapture log;
        EXPECT_EQ(m_land.GetLandToChunkY(64.0f), 0u);  // row -1
        EXPECT_EQ(log.Text(), "\n**** GetLandToChunkY!!! ****");
    }
    EXPECT_EQ(m_land.GetChunkToLandX(2), 40.0f);  // column 80
    EXPECT_EQ(m_land.GetChunkToLandY(0), 59.5f);  // row 8
    EXPECT_EQ(m_land.GetChunkToLandY(7), 3.5f);   // row 120
}

TEST_F(LandscapeMask, SaveMaskWritesCellsInRowMajorOrder)
{
    Make(1280, 640);
    m_land.UpdateCollisionMask();
    std::vector<uint8_t> bytes(102400 + 8, 0xEE);
    EXPECT_EQ(m_land.SaveMask(bytes.data(), 102399, false), 0u) << "too small";
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_EQ(m_land.SaveMask(bytes.data(), static_cast<uint32_t>(bytes.size()), false), 102400u);
    EXPECT_EQ(bytes[102400], 0xEE);
    m_land.ReleaseLandscape();

    // Cell 5 of a 128 x 128 landscape is cell column 1 of cell row 1: pixels 32-63, rows 16-31.
    Make(128, 128);
    m_land.UpdateCollisionMask();
    for (auto [c, r] : {std::pair{32, 16}, {63, 16}, {33, 17}, {40, 31}}) m_land.SetPixelColour(c, r, 0xFF000000u);
    const uint8_t expected[64] = {
        0x01, 0x00, 0x00, 0x80,  // row 16: columns 32 and 63
        0x02, 0x00, 0x00, 0x00,  // row 17: column 33
        0x00, 0x00, 0x00, 0x00,  // row 18
        0x00, 0x00, 0x00, 0x00,  // row 19
        0x00, 0x00, 0x00, 0x00,  // row 20
        0x00, 0x00, 0x00, 0x00,  // row 21
        0x00, 0x00, 0x00, 0x00,  // row 22
        0x00, 0x00, 0x00, 0x00,  // row 23
        0x00, 0x00, 0x00, 0x00,  // row 24
        0x00, 0x00, 0x00, 0x00,  // row 25
        0x00, 0x00, 0x00, 0x00,  // row 26
        0x00, 0x00, 0x00, 0x00,  // row 27
        0x00, 0x00, 0x00, 0x00,  // row 28
        0x00, 0x00, 0x00, 0x00,  // row 29
        0x00, 0x00, 0x00, 0x00,  // row 30
        0x00, 0x01, 0x00, 0x00,  // row 31: column 40
    };
    std::vector<uint8_t> small(32 * 64);
    ASSERT_EQ(m_land.SaveMask(small.data(), 32 * 64, false), 2048u);
    EXPECT_EQ(std::memcmp(small.data() + 5 * 64, expected, 64), 0);
    for (size_t i = 0; i < small.size(); ++i)
        if (i < 5 * 64 || i >= 6 * 64) {
            ASSERT_EQ(small[i], 0) << i;
        }

    // Loaded back into the mask, word 1 of cell 4 sets pixel (1, 17).
    small[4 * 64 + 4] = 0x02;
    ASSERT_TRUE(m_land.LoadMask(small.data(), 2048, false));
    EXPECT_TRUE(m_land.IsPixelSolid(1, 17));
    EXPECT_EQ(m_land.GetCellState(4), CELL_MIXED);
    EXPECT_EQ(m_land.GetCellState(0), CELL_EMPTY);
}

TEST_F(LandscapeMask, LoadMaskBringsCarvedPixelsBackWithTheirColours)
{
    Make(256, 128);
    Paint(0, 96, 256, 32, 255);
    m_land.UpdateCollisionMask();
    m_land.SetPixelColour(10, 100, 0xFF2040E0u);
    m_land.FlushCellChanges();
    std::vector<uint8_t> snapshot(64 * 64);
    ASSERT_EQ(m_land.SaveMask(snapshot.data(), 64 * 64, false), 4096u);

    m_land.ClearPixel(10, 100);                       // carved
    m_land.SetPixelColour(10, 50, 0xFF00FF00u);       // drawn into air
    m_land.StoreRegions(0, 0, 1, 1);                  // the chunk under a picture, kept
    m_land.Pixel(20, 20) = 0x80ABCDEFu;               // the picture, not solid
    EXPECT_EQ(m_land.GetStoredRegionCount(), 1u);
    ASSERT_TRUE(m_land.LoadMask(snapshot.data(), 4096, true));
    EXPECT_EQ(m_land.Pixel(10, 100), 0xFF2040E0u) << "alpha 255, colour kept";
    EXPECT_TRUE(m_land.IsPixelSolid(10, 100));
    EXPECT_EQ(m_land.Pixel(10, 50) >> 24, 0u);
    EXPECT_FALSE(m_land.IsPixelSolid(10, 50));
    EXPECT_EQ(m_land.Pixel(20, 20), 0u) << "the stored chunk came back, then its alpha from the mask";
    EXPECT_EQ(m_land.GetStoredRegionCount(), 0u);
    EXPECT_EQ(m_land.GetStoredRegion(0).pPixels, nullptr);
    EXPECT_EQ(m_land.GetCellState(Cell(0, 6)), CELL_FULL);
    EXPECT_EQ(m_land.GetCellState(Cell(0, 0)), CELL_EMPTY);

    // Saving with forget-regions makes the snapshot the new base.
    m_land.StoreRegions(0, 0, 200, 1);
    EXPECT_EQ(m_land.GetStoredRegionCount(), 2u);
    ASSERT_EQ(m_land.SaveMask(snapshot.data(), 4096, true), 4096u);
    EXPECT_EQ(m_land.GetStoredRegionCount(), 0u);
}

TEST_F(LandscapeMask, LoadMaskRefusesEveryOtherLengthAndChangesNothing)
{
    Make(256, 128);
    Paint(0, 96, 256, 32, 255);
    m_land.UpdateCollisionMask();
    m_land.ClearPixel(10, 100);
    Paint(40, 100, 1, 1, 0);
    std::vector<uint8_t> snapshot(4097, 0xFF);
    const std::vector<uint32_t> pixels = [&] {
        std::vector<uint32_t> p;
        for (int32_t r = 0; r < 128; ++r)
            for (int32_t c = 0; c < 256; ++c) p.push_back(m_land.Pixel(c, r));
        return p;
    }();
    std::vector<uint8_t> mask(4096);
    m_land.SaveMask(mask.data(), 4096, false);
    for (uint32_t length : {0u, 1u, 64u, 4095u, 4097u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(m_land.LoadMask(snapshot.data(), length, true)) << length;
        std::vector<uint8_t> after(4096);
        m_land.SaveMask(after.data(), 4096, false);
        EXPECT_EQ(after, mask);
        EXPECT_EQ(m_land.GetCellState(Cell(0, 6)), CELL_CHANGED);
        EXPECT_EQ(m_land.GetCellState(Cell(1, 6)), CELL_DIRTY);
        for (int32_t r = 0, i = 0; r < 128; ++r)
            for (int32_t c = 0; c < 256; ++c, ++i) ASSERT_EQ(m_land.Pixel(c, r), pixels[size_t(i)]);
    }
    EXPECT_FALSE(m_land.LoadMask(nullptr, 4096, false));
    TestLandscape empty;
    EXPECT_FALSE(empty.LoadMask(snapshot.data(), 0, false)) << "no landscape, nothing to restore";
}

// Regions stored while the high-resolution limit held are freed after a network match took
// it away: the whole table is walked.
TEST_F(LandscapeMask, FreeStoredRegionsFreesTheWholeTable)
{
    SetDeviceType(6);
    NetworkMan network;  // present, with no network match open
    TestLandscape land;
    ASSERT_TRUE(land.NewLandscape(256, 128, false));
    for (int i = 0; i < 300; ++i) land.StoreRegions(0, 0, 1, 1);
    EXPECT_EQ(land.GetStoredRegionCount(), 273u);
    EXPECT_NE(land.GetStoredRegion(272).pPixels, nullptr);
    network.SetFlagsForTests({kNetworkMatchOpen});  // a network match begins
    land.FreeStoredRegions();
    EXPECT_EQ(land.GetStoredRegionCount(), 0u);
    for (uint32_t i = 0; i < land.GetStoredRegionSlots(); ++i) {
        ASSERT_EQ(land.GetStoredRegion(i).pPixels, nullptr) << i;
        ASSERT_EQ(land.GetStoredRegion(i).nChunk, -1) << i;
    }
    land.ReleaseLandscape();
}

}  // namespace
