// The device landscape: chunks, carving, drawing, chunk copies, smoothing and level pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/world/landscape/LevelPicture.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/game/world/DeviceLandscapeTest.h"

namespace {

using DeviceLandscape = DeviceLandscapeTest;

constexpr uint32_t kSolid = 0xFF336699u;  // red 0x99, green 0x66, blue 0x33, alpha 255

// One row of the case table. CasesTable gives each run a landscape that is made anew at 256 x 128
// pixels and filled with kSolid, so no case sees the changes of another. World lengths are twice
// as long in pixels here, and world y runs up while rows run down.
struct Case {
    const char* pName;
    std::function<void(iPhoneLandscape&)> run;
};

// A picture of one row: column i has red 10 x (i + 1), the mask marks every pixel.
struct Row {
    uint8_t colours[15];
    uint8_t mask[5] = {255, 255, 255, 255, 255};
    Row()
    {
        // Three bytes per column, red first, so the reds are 0x0A, 0x14, 0x1E, 0x28 and 0x32. A
        // pixel read back after a clipped or mirrored draw therefore tells which source column it
        // came from.
        for (int i = 0; i < 5; ++i) colours[i * 3] = uint8_t(10 * (i + 1)), colours[i * 3 + 1] = 0, colours[i * 3 + 2] = 0;
    }
};

// Encodes a PNG of one colour with the given alpha. The bytes 1, 2, 3 are red, green, blue, which
// ReadPixel returns as 0x030201 below the alpha, since red sits in the lowest byte.
std::vector<uint8_t> Picture(uint32_t width, uint32_t height, uint8_t alpha)
{
    std::vector<uint8_t> rgba(size_t{width} * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 1, rgba[i + 1] = 2, rgba[i + 2] = 3, rgba[i + 3] = alpha;
    std::vector<uint8_t> png;
    EXPECT_TRUE(LevelPicture::Encode(rgba.data(), width, height, &png));
    return png;
}

const Case kCases[] = {
    {"a cut of radius 0 clears exactly the centre pixel",
     [](iPhoneLandscape& land) {
         land.CutCircle(50, 30, 0);  // column 100, row 127 - 60
         EXPECT_EQ(ClearPixels(land), (std::vector<std::pair<int32_t, int32_t>>{{100, 67}}));
         // The centre and radius of the last cut are kept in pixels, not in the world units passed
         // in.
         EXPECT_EQ(land.GetCircleX(), 100);
         EXPECT_EQ(land.GetCircleY(), 67);
         EXPECT_EQ(land.GetCircleRadius(), 0);
     }},
    {"a cut clears the disc x^2 + y^2 <= r^2 + r and keeps the colours",
     [](iPhoneLandscape& land) {
         land.CutCircle(50, 30, 5);  // 10 pixels
         const auto clear = ClearPixels(land);
         // The bound is 10 x 10 + 10 = 110. A bound of 100 would give 317 pixels; the extra radius
         // lets in the 32 at offsets such as (1, 10), (2, 10), (3, 10) and (5, 9).
         EXPECT_EQ(clear.size(), 349u);
         for (auto [c, r] : clear) {
             const int32_t dx = c - 100, dy = r - 67;
             EXPECT_LE(dx * dx + dy * dy, 110) << c << ", " << r;
             // A cut clears only the alpha byte, so 0xFF336699 becomes 0x00336699 and the colour
             // stays readable under the hole.
             EXPECT_EQ(land.ReadPixel(c, r), kSolid & 0x00FFFFFFu);
             EXPECT_FALSE(land.IsPixelSolid(c, r));
         }
     }},
    {"an indestructible landscape is not cut",
     [](iPhoneLandscape& land) {
         land.SetFlags(LANDSCAPE_INDESTRUCTIBLE);
         // The same cut clears 349 pixels in the case above; with the flag set it clears none.
         land.CutCircle(50, 30, 5);
         land.SmoothEdges(0, 0, 256, 128);
         EXPECT_TRUE(ClearPixels(land).empty());
     }},
    {"a circle wholly left of the image changes nothing, its scratch included",
     [](iPhoneLandscape& land) {
         // Leaves known values behind, column 20 and row 127 - 20 = 107, so that the missed circle
         // can be seen not to overwrite them. That circle ends at column -40 + 4 = -36, short of
         // column 0.
         land.CutCircle(10, 10, 0);
         land.CutCircle(-20, 30, 2);  // column -40, radius 4
         EXPECT_EQ(ClearPixels(land).size(), 1u);
         EXPECT_EQ(land.GetCircleX(), 20);
         EXPECT_EQ(land.GetCircleY(), 107);
     }},
    {"behind mode paints over alpha 200 but not over 201",
     [](iPhoneLandscape& land) {
         land.SetPixelColour(10, 10, 0xC8000000u);
         land.SetPixelColour(11, 10, 0xC9000000u);
         // The two mode bytes choose how DrawImage works: the first set means behind, the second
         // set means erase, and both zero is a plain draw. Behind mode spares the pixels that
         // count as solid, whose alpha is 201 or more.
         const uint8_t colours[6] = {1, 2, 3, 4, 5, 6}, mask[2] = {255, 255}, behind[2] = {1, 0};
         land.DrawImage(10, 10, colours, mask, 2, 1, 2, nullptr, behind);
         EXPECT_EQ(land.ReadPixel(10, 10), 0xFF030201u);
         EXPECT_EQ(land.ReadPixel(11, 10), 0xC9000000u);
         EXPECT_TRUE(land.IsPixelSolid(10, 10)) << "the mask follows before the call returns";
     }},
    {"a mask byte of 64 leaves its pixel, 65 paints it",
     [](iPhoneLandscape& land) {
         land.ClearImage();
         const uint8_t colours[6] = {1, 2, 3, 4, 5, 6}, mask[2] = {64, 65}, mode[2] = {0, 0};
         land.DrawImage(20, 20, colours, mask, 2, 1, 2, nullptr, mode);
         EXPECT_EQ(land.ReadPixel(20, 20), 0u);
         // The mask byte only decides whether a pixel is painted. It isn't blended or stored: 65
         // still gives alpha 255.
         EXPECT_EQ(land.ReadPixel(21, 20), 0xFF060504u);
         EXPECT_FALSE(land.IsPixelSolid(20, 20));
         EXPECT_TRUE(land.IsPixelSolid(21, 20));
     }},
    {"erase mode clears the marked pixels",
     [](iPhoneLandscape& land) {
         const uint8_t mask[2] = {255, 0}, erase[2] = {0, 1};
         // Erasing needs no source colours, so null is passed for them. As with a cut, only the
         // alpha goes.
         land.DrawImage(30, 30, nullptr, mask, 2, 1, 2, nullptr, erase);
         EXPECT_EQ(land.ReadPixel(30, 30), kSolid & 0x00FFFFFFu);
         EXPECT_EQ(land.ReadPixel(31, 30), kSolid);
         EXPECT_FALSE(land.IsPixelSolid(30, 30));
     }},
    {"a clip cutting off three columns draws from the fourth, mirrored from the fourth from the right",
     [](iPhoneLandscape& land) {
         land.ClearImage();
         const Row row;
         const LandscapeRect clip = {13, 0, 256, 128};
         const uint8_t mode[2] = {0, 0};
         // The image covers columns 10 to 14 and the clip starts at 13, so column 13 takes source
         // column 3 (red 40, 0x28) and column 14 takes source column 4 (red 50, 0x32).
         land.DrawImage(10, 30, row.colours, row.mask, 5, 1, 5, &clip, mode);
         EXPECT_EQ(land.ReadPixel(12, 30), 0u);
         EXPECT_EQ(land.ReadPixel(13, 30), 0xFF000028u);
         EXPECT_EQ(land.ReadPixel(14, 30), 0xFF000032u);
         EXPECT_EQ(land.ReadPixel(15, 30), 0u);
         // Mirrored, columns 10 to 14 show source columns 4 to 0. Clipping applies to the
         // destination, so 13 shows source column 1 (red 20, 0x14) and 14 shows source column 0
         // (red 10, 0x0A).
         land.DrawImageMirrored(10, 40, row.colours, row.mask, 5, 1, 5, &clip, mode);
         EXPECT_EQ(land.ReadPixel(13, 40), 0xFF000014u);
         EXPECT_EQ(land.ReadPixel(14, 40), 0xFF00000Au);
         EXPECT_EQ(land.ReadPixel(15, 40), 0u);
     }},
    {"painting recolours the marked pixels and keeps alpha and mask",
     [](iPhoneLandscape& land) {
         land.SetPixelColour(40, 40, 0x10000000u);
         const uint8_t colours[6] = {7, 8, 9, 1, 1, 1}, mask[2] = {65, 255};
         land.PaintImageColour(40, 40, colours, mask, 2, 1, 2, nullptr);
         EXPECT_EQ(land.ReadPixel(40, 40), 0x10090807u);
         EXPECT_EQ(land.ReadPixel(41, 40), 0xFF010101u);
         EXPECT_FALSE(land.IsPixelSolid(40, 40));
     }},
    {"a rectangle cleared to transparent black, clamped to the image",
     [](iPhoneLandscape& land) {
         land.ClearImageRect({250, -5, 300, 2});
         // Right and bottom are exclusive: after clamping, columns 250 to 255 and rows 0 and 1
         // remain, 6 x 2 = 12 pixels.
         EXPECT_EQ(ClearPixels(land).size(), 12u);
         EXPECT_EQ(land.ReadPixel(255, 1), 0u);
         land.FlushCellChanges();
         EXPECT_FALSE(land.IsPixelSolid(255, 1)) << "the mask follows at the next update";
     }},
    {"one chunk copy per chunk, at most 137 on this device",
     [](iPhoneLandscape& land) {
         land.StoreRegions(5, 5, 10, 10);
         EXPECT_EQ(land.GetStoredRegionCount(), 1u);
         // Storing a chunk again adds another copy instead of replacing the first, so repeats use
         // up the limit too. One copy is there already, and the last of these 137 calls is dropped
         // without an error.
         for (int i = 0; i < 137; ++i) land.StoreRegions(5, 5, 10, 10);
         EXPECT_EQ(land.GetStoredRegionCount(), 137u);
         land.StoreRegions(100, 0, 100, 10);  // two chunks
         EXPECT_EQ(land.GetStoredRegionCount(), 137u);
     }},
    {"restoring puts the oldest copy of a chunk back",
     [](iPhoneLandscape& land) {
         // Two copies of chunk 0 are taken, one before each write. The second holds 0x11111111 at
         // (3, 3), so getting kSolid back shows that the older copy wins. Restoring also empties
         // the list.
         land.StoreRegions(0, 0, 1, 1);
         land.WritePixel(3, 3, 0x11111111u);
         land.StoreRegions(0, 0, 1, 1);
         land.WritePixel(3, 3, 0x22222222u);
         land.RestoreRegions();
         EXPECT_EQ(land.ReadPixel(3, 3), kSolid);
         EXPECT_EQ(land.GetStoredRegionCount(), 0u);
     }},
    {"smoothing leaves an inner pixel and averages one next to a hole",
     [](iPhoneLandscape& land) {
         land.FillImage(0xFF646464u);
         // The hole has alpha 0 but still has a colour, red 10, green 20, blue 30, and that colour
         // counts in the averages below.
         land.WritePixel(49, 50, 0x001E140Au);
         // The rectangle excludes its right and bottom edges, so this smooths the single pixel
         // (60, 60). Its eight neighbours are all opaque, which leaves it alone.
         land.SmoothEdges(60, 60, 61, 61);
         EXPECT_EQ(land.ReadPixel(60, 60), 0xFF646464u);
         land.SmoothEdges(50, 50, 51, 51);
         // (8 x 100 + 10, 8 x 100 + 20, 8 x 100 + 30, 8 x 255 + 0) / 9
         EXPECT_EQ(land.ReadPixel(50, 50), 0xE25C5B5Au);
         land.SmoothEdges(49, 49, 50, 50);
         // Later pixels see the new values of earlier ones: (50, 50) counts as smoothed.
         // (7 x 100 + 90 + 10, 7 x 100 + 91 + 20, 7 x 100 + 92 + 30, 7 x 255 + 226 + 0) / 9
         EXPECT_EQ(land.ReadPixel(49, 49), 0xDF5B5A58u);
     }},
    {"filling with an opaque colour leaves every cell empty",
     [](iPhoneLandscape& land) {
         // Opaque pixels alone don't make solid ground: filling resets the cells to empty, so
         // collision finds nothing although every alpha is 255. Both chunks are still flagged.
         land.FillImage(0xFF00FF00u);
         for (uint32_t cell = 0; cell < land.GetCellCount(); ++cell) EXPECT_EQ(land.GetCellState(cell), CELL_EMPTY);
         EXPECT_FALSE(land.IsPixelSolid(5, 5));
         EXPECT_TRUE(land.IsChunkFlagged(0) && land.IsChunkFlagged(1));
         EXPECT_EQ(land.ReadPixel(255, 127), 0xFF00FF00u);
     }},
    {"a new chunk replaces its pixels and its mask at once",
     [](iPhoneLandscape& land) {
         std::vector<uint32_t> pixels(128 * 128, 0);
         // Chunk pixels are indexed row x 128 + column within the chunk. Column 7 of chunk 1 is
         // landscape column 128 + 7 = 135, and its neighbour 136, solid before, is now clear.
         pixels[5 * 128 + 7] = 0xFF000000u;
         land.SetChunkPixels(1, 0, pixels.data());
         EXPECT_TRUE(land.IsPixelSolid(135, 5));
         EXPECT_FALSE(land.IsPixelSolid(136, 5));
         EXPECT_TRUE(land.IsPixelSolid(127, 5)) << "chunk 0 is untouched";
     }},
};

TEST_F(DeviceLandscape, CasesTable)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pName);
        Make(256, 128);
        FillSolid(kSolid);
        c.run(Land());
        Land().ReleaseLandscape();
    }
}

TEST_F(DeviceLandscape, ChunkLayoutAndSizes)
{
    // Set before the landscape is built, because the strip coordinates checked at the end are in
    // world units and depend on it.
    Land().SetUnitsPerPixel(0.48f);
    ASSERT_TRUE(Land().NewLandscape(1280, 640, false));
    EXPECT_EQ(Land().GetChunkCount(), 50u);
    uint32_t index = 0;
    EXPECT_EQ(Land().GetChunkOfPixel(130, 5, &index), 1u);
    // Pixel (130, 5) is column 130 - 128 = 2 of chunk 1, so its index is 5 x 128 + 2 = 642.
    EXPECT_EQ(index, 642u);
    EXPECT_EQ(Land().GetNode()->GetGeometryChunks().GetCount(), 50u);
    Land().WritePixel(130, 5, 0x01020304u);
    // Pixels lie in memory as red, green, blue, alpha, the reverse of how the hexadecimal value
    // reads.
    EXPECT_EQ(std::memcmp(Land().GetChunkPixels(1) + 642 * 4, "\x04\x03\x02\x01", 4), 0);
    Land().WritePixel(1280, 5, 0xFFFFFFFFu);  // outside: ignored

    // The same size with clearing keeps the node; another size builds anew.
    XPCBitmapLandscape* node = Land().GetNode();
    ASSERT_TRUE(Land().NewLandscape(1280, 640, true));
    EXPECT_EQ(Land().GetNode(), node);
    EXPECT_EQ(Land().ReadPixel(130, 5), 0u);
    ASSERT_TRUE(Land().NewLandscape(256, 128, true));
    EXPECT_NE(Land().GetNode(), nullptr);
    EXPECT_EQ(Land().GetChunkCount(), 2u);

    // Sides off the chunk grid, more chunks than textures, more pixels than the buffer.
    for (auto [w, h] : {std::pair{100u, 128u}, {128u, 0u}, {1280u, 1792u}}) {
        // A refused size must leave the current landscape standing: the strip checks that follow
        // still read the 256 x 128 one.
        EXPECT_FALSE(Land().NewLandscape(w, h, true)) << w << " x " << h;
    }
    // The strip of chunk 1 of the 256 x 128 landscape: x from 64 to 128 world units.
    const auto* strip = Land().GetNode()->GetGeometryChunks()[1];
    const auto* coords = static_cast<const XCoord3sSet*>(strip->GetCoordSet());
    ASSERT_EQ(coords->GetElements().GetCount(), 6u);
    EXPECT_EQ(coords->GetElements()[2].x, 61);  // trunc(128 x 0.48)
    EXPECT_EQ(coords->GetElements()[4].x, 122);
    EXPECT_EQ(coords->GetElements()[4].y, 61);
    EXPECT_EQ(strip->GetStripLength()[0], 5u);
}

TEST_F(DeviceLandscape, LevelPictures)
{
    // Alpha 200 is free, 201 solid.
    for (uint8_t alpha : {200, 201}) {
        const std::vector<uint8_t> png = Picture(256, 128, alpha);
        ASSERT_TRUE(Land().LoadLevelPicture(png.data(), png.size(), "test"));
        EXPECT_EQ(Land().GetWidthPixels(), 256);
        EXPECT_EQ(Land().IsPixelSolid(10, 10), alpha == 201);
        EXPECT_EQ(Land().ReadPixel(10, 10), uint32_t{alpha} << 24 | 0x030201u);
    }
    // Refused pictures leave the landscape as it was.
    const std::vector<uint8_t> offGrid = Picture(100, 128, 255);
    const std::vector<uint8_t> tooLarge = Picture(1280, 1792, 255);  // 140 chunks, the buffer holds 136
    // Begins like the PNG signature but leaves it at the fifth byte.
    const std::vector<uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3};
    std::vector<uint8_t> truncated = Picture(128, 128, 255);
    // The closing IEND chunk of a PNG takes 12 bytes, so losing 20 also damages the chunk before
    // it. The size itself, 128 x 128, would be acceptable.
    truncated.resize(truncated.size() - 20);
    const std::vector<uint8_t>* const refused[] = {&offGrid, &tooLarge, &garbage, &truncated};
    for (const std::vector<uint8_t>* bytes : refused) {
        EXPECT_FALSE(Land().LoadLevelPicture(bytes->data(), bytes->size(), "bad"));
        // None of the refused pictures is 256 wide, so a landscape wrongly rebuilt from one would
        // show here.
        EXPECT_EQ(Land().GetWidthPixels(), 256);
    }
    // Names that would lead out of the level folder are refused before any path is made.
    for (const char* name : {"", "/etc/passwd", "a\\b", "..", "x..y", "Missing"}) EXPECT_FALSE(Land().LoadLevelImage(name)) << name;
}

TEST_F(DeviceLandscape, MoreChunksThanTexturesAreRefusedOnLargeDevices)
{
    SetDeviceType(9);
    // The buffer is shared through static functions, so it is reset after the device type changes
    // and before a landscape is made. The inner block destroys that landscape before the buffer is
    // reset again.
    iPhoneLandscape::ResetPixelBuffer();
    {
        iPhoneLandscape big;
        // 0x440000 pixels are 272 chunks of 128 x 128.
        EXPECT_EQ(iPhoneLandscape::GetMaxPixelCount(true), 0x440000u);
        EXPECT_EQ(iPhoneLandscape::GetPixelScale(true), 2u);
        EXPECT_TRUE(big.NewLandscape(2560, 1280, false));
        EXPECT_EQ(big.GetChunkCount(), 200u);
        const std::vector<uint8_t> wide = Picture(128 * 202, 128, 255);  // inside the buffer of 272 chunks
        // 202 chunks would fit the buffer, so it is the number of textures that refuses them,
        // while the 200 above are accepted.
        EXPECT_FALSE(big.LoadLevelPicture(wide.data(), wide.size(), "wide"));
        EXPECT_EQ(big.GetChunkCount(), 200u);
    }
    iPhoneLandscape::ResetPixelBuffer();
}

TEST_F(DeviceLandscape, TheLandscapeResourceMakesTheSceneObjects)
{
    QimPtr<XCustomDescriptor> descriptor = QimNewObject<XCustomDescriptor>();
    EXPECT_EQ(LandscapeCreateCallback(descriptor), S_OK);
    EXPECT_NE(descriptor->GetGraph(), nullptr);
    {
        XCustomInstance instance;  // no root: the graph is not taken, the objects are made
        EXPECT_EQ(LandscapeInstanceCallback(&instance), S_OK);
    }
    // Holding a reference keeps the first group alive, so the second can't be given the same
    // address and the comparison below means something.
    QimPtr<XGroup> first = g_pLandscapeGroup;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetCore(), static_cast<XCore*>(g_pLandscapeTransform));
    EXPECT_EQ(LandscapeInstanceCallback(nullptr), S_OK);
    EXPECT_NE(g_pLandscapeGroup, first.get()) << "each instance replaces them";
    EXPECT_EQ(g_pLandscapeGroup->GetCore(), static_cast<XCore*>(g_pLandscapeTransform));

    // A resource manager without the resource: the landscape makes them itself and hangs in them.
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
    IXGraphicalResourceManager* manager = static_cast<IXGraphicalResourceManager*>(made.get());
    ASSERT_TRUE(manager);
    EXPECT_EQ(RegisterLandscapeCallbacks(manager), E_FAIL) << "no bundle string tables name the callbacks yet";
    EXPECT_EQ(RegisterLandscapeCallbacks(nullptr), E_POINTER);
    // Although neither registration succeeded, making a landscape still yields a group, with the
    // landscape's node as its only child.
    Make(256, 128);
    ASSERT_TRUE(g_pLandscapeGroup);
    ASSERT_EQ(g_pLandscapeGroup->GetChildren().GetCount(), 1u);
    EXPECT_EQ(g_pLandscapeGroup->GetChildren()[0], Land().GetNode());
    first = nullptr;
    Land().ReleaseLandscape();
}

}  // namespace
