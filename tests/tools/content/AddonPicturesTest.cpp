// The team skin and hat pictures of the content build: every skin slot's picture at its slot
// size, each with see-through pixels (so that the engine's TGA reader gives it the four-byte
// format of the skin placeholders), and the same bytes when painted again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/picture/Picture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Name(const char* format, unsigned n)
{
    char name[32];
    std::snprintf(name, sizeof(name), format, n);
    return name;
}

TEST(AddonPictures, EverySlotPictureHasItsSizeAndSeeThroughPixels)
{
    struct Family {
        std::vector<std::string> names;
        uint16_t width, height;
    };
    std::vector<Family> families(3);
    families[0] = {{"PoisonSmallSkin"}, 256, 128};
    families[1] = {{"PoisonLargeSkin"}, 256, 256};
    families[2] = {{}, 128, 128};
    for (unsigned skin = 0; skin <= 10; ++skin) {
        families[0].names.push_back(Name("SkinSmall%02u", skin));
        families[1].names.push_back(Name("SkinLarge%02u", skin));
    }
    for (unsigned hat = 1; hat <= 89; ++hat) {
        families[2].names.push_back(Name("hat%03u", hat));
        families[2].names.push_back(Name("hat%03uipad", hat));
    }
    for (const Family& f : families)
        for (const std::string& name : f.names) {
            const std::string file = Read(fs::path(QIM_CONTENT_DIR) / "PellumAddons" / (name + ".tga"));
            ASSERT_EQ(file.size(), 18u + 4u * f.width * f.height) << name;
            const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(f.width), uint8_t(f.width >> 8),
                                        uint8_t(f.height), uint8_t(f.height >> 8), 32, 8};
            EXPECT_EQ(file.substr(0, 18), std::string(reinterpret_cast<const char*>(header), 18)) << name;
            bool seeThrough = false;
            for (size_t a = 18 + 3; a < file.size() && !seeThrough; a += 4) seeThrough = uint8_t(file[a]) != 255;
            EXPECT_TRUE(seeThrough) << name;
        }
}

// Hat 1's colour: ((1 x 67) mod 176 + 48, (1 x 131) mod 176 + 48, (1 x 29) mod 176 + 48).
TEST(AddonPictures, AHatPaintedAgainIsTheBuiltOne)
{
    char pattern[] = "/tmp/qim_addons_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const std::string source = QIM_CONTENT_SOURCE_DIR "/addons/Hat.json", out = (dir / "hat.tga").string();
    const char* argv[] = {"pictc", "--set", "COLOUR=115,179,77", "--set", "N=1", source.c_str(), QIM_FONT_FOLDER, out.c_str()};
    std::ostringstream err;
    ASSERT_EQ(RunPictureTool(8, argv, err), 0) << err.str();
    const std::string again = Read(out);
    EXPECT_EQ(again, Read(fs::path(QIM_CONTENT_DIR) / "PellumAddons/hat001.tga"));
    EXPECT_EQ(again, Read(fs::path(QIM_CONTENT_DIR) / "PellumAddons/hat001ipad.tga"));
    // The brim's middle, stored row 127 - 100 = 27 from the bottom, column 64: B, G, R, A.
    EXPECT_EQ(again.substr(18 + (27 * 128 + 64) * 4, 4), std::string("\x4D\xB3\x73\xFF", 4));
    fs::remove_all(dir);
}

}  // namespace
