/*
 * Feeds arbitrary bytes to the level picture decoder and to the landscape's loader, and aborts if
 * the two disagree or if the loaded pixels differ from the decoded ones.
 */
#include "tests/game/world/LevelPictureFuzzInput.h"

#include <cstdlib>
#include <cstring>

#include "game/world/landscape/LevelPicture.h"
#include "game/world/landscape/iPhoneLandscape.h"

namespace {

void Require(bool condition)
{
    // Unlike assert, this also stops the run in builds with NDEBUG.
    if (!condition) std::abort();
}

}  // namespace

void RunLevelPictureFuzzInput(const uint8_t* pData, size_t size)
{
    LevelPicture picture;
    const bool decoded = picture.Decode(pData, size, 0x220000);
    if (decoded) {
        Require(picture.GetWidth() % 128 == 0 && picture.GetHeight() % 128 == 0);
        Require(uint64_t{picture.GetWidth()} * picture.GetHeight() <= 0x220000);
    }
    iPhoneLandscape land;
    land.SetUnitsPerPixel(0.5f);
    Require(land.NewLandscape(128, 128, true));
    // A marker pixel: a failed load must leave the previous landscape, size and contents,
    // untouched.
    land.WritePixel(0, 0, 0x12345678u);
    const bool loaded = land.LoadLevelPicture(pData, size, "fuzz");
    Require(loaded == decoded);
    if (!loaded) {
        Require(land.GetWidthPixels() == 128 && land.ReadPixel(0, 0) == 0x12345678u);
        return;
    }
    Require(land.GetWidthPixels() == int32_t(picture.GetWidth()) && land.GetHeightPixels() == int32_t(picture.GetHeight()));
    const uint8_t* p = picture.GetPixels();
    for (int32_t r = 0; r < land.GetHeightPixels(); ++r)
        for (int32_t c = 0; c < land.GetWidthPixels(); ++c, p += 4) {
            uint32_t expected;
            // Copying the bytes avoids alignment and aliasing trouble.
            std::memcpy(&expected, p, 4);
            Require(land.ReadPixel(c, r) == expected);
            // Alpha 200 is still free; 201 is solid.
            Require(land.IsPixelSolid(c, r) == (p[3] > 200));
        }
}
