// The forts' pictures of the content build: each of the 52 read back through the engine's TGA
// reader is its fort's shape file at the same resolution (mask as alpha, colour plane as
// colours), painted again it is the same bytes, a small picture has bytes worked out by hand,
// and the refusals name the recipe and the fort and write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/shapes/ShapeSet.h"
#include "src/scene/images/TgaReader.h"
#include "tests/tools/ToolEngineTest.h"
#include "tools/content/ContentTools.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fort entry e: its shape file's folder and name (the landscape's fort tables) and the recipe
// the content build draws it from (six designs: the six theme forts in order, the DLC forts
// 1 to 10 from design (n - 1) mod 6, the extra forts from (n + 2) mod 6).
struct FortEntry {
    std::string folder, file;
    int design;
};

FortEntry Entry(int e)
{
    static const char* const kThemeFolders[] = {"Medieval", "Sport", "Manhattan", "Warzone", "Cheese", "Construction"};
    if (e < 6) return {kThemeFolders[e], "Fort.Lup", e};
    if (e < 16) return {"DLC", "Fort" + std::to_string(e - 5) + ".Lup", (e - 6) % 6};
    return {"ExtraForts", "Fort" + std::to_string(e - 15) + ".Lup", (e - 13) % 6};
}

std::string PictureName(int e) { return std::string(e < 9 ? "Fort0" : "Fort") + std::to_string(e + 1) + ".tga"; }

class FortPictures : public ToolEngineTest {
protected:
    void SetUp() override
    {
        ToolEngineTest::SetUp();
        char pattern[] = "/tmp/qim_forts_XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        ToolEngineTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The engine's reading of a TGA file's bytes: rows from the bottom, blue, green, red, alpha.
    static TgaImage* Decode(const std::string& file)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(file.data(), static_cast<uint32_t>(file.size()));
        return LoadTga(stream, "fort", false);
    }

    fs::path m_dir;
};

TEST_F(FortPictures, EveryPictureReadsBackAsItsFortsShapeFile)
{
    const struct {
        const char* pPictures;
        const char* pLandscape;
    } resolutions[] = {{"Vidar", "Landscape"}, {"FortsHD", "LandscapeHD"}};
    for (const auto& r : resolutions)
        for (int e = 0; e < 26; ++e) {
            const FortEntry entry = Entry(e);
            SCOPED_TRACE(std::string(r.pPictures) + "/" + PictureName(e));
            const std::string file = Read(fs::path(QIM_CONTENT_DIR) / r.pPictures / PictureName(e));
            const std::string lupBytes = Read(fs::path(QIM_CONTENT_DIR) / r.pLandscape / entry.folder / entry.file);
            ShapeSet lup;
            lup.Read(reinterpret_cast<const uint8_t*>(lupBytes.data()), lupBytes.size(), true);
            ASSERT_EQ(lup.GetCount(), 1u);
            const LandscapeShape& shape = *lup.GetShape(0);
            const uint32_t w = shape.uWidth, h = shape.uHeight;
            // Type 2, 32 bits with 8 of alpha, from the bottom row up; the fort's size.
            const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 32, 8};
            ASSERT_GE(file.size(), 18u);
            EXPECT_EQ(file.substr(0, 18), std::string(reinterpret_cast<const char*>(header), 18));
            TgaImage* image = Decode(file);
            ASSERT_TRUE(image) << GetTgaLastError();
            ASSERT_EQ(image->uWidth, w);
            ASSERT_EQ(image->uHeight, h);
            ASSERT_EQ(image->uBytesPerPixel, 4u);
            size_t opaque = 0, wrong = 0;
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    const uint8_t* p = image->pPixels + (size_t{h - 1 - y} * w + x) * 4;
                    const size_t i = size_t{y} * w + x;
                    const uint8_t* c = shape.pColours.get() + i * 3;
                    opaque += p[3] == 255;
                    wrong += p[3] != shape.pMask[i] || p[0] != c[2] || p[1] != c[1] || p[2] != c[0];
                }
            FreeTgaImage(image);
            EXPECT_EQ(wrong, 0u);
            // A fort fills a good part of its picture: more than a fifth and not all of it.
            EXPECT_GT(opaque, size_t{w} * h / 5);
            EXPECT_LT(opaque, size_t{w} * h);
        }
}

TEST_F(FortPictures, PaintedAgainEveryPictureIsTheBuiltOne)
{
    for (const auto& [pictures, landscape, scale] : {std::tuple{"Vidar", "Landscape", "1"}, std::tuple{"FortsHD", "LandscapeHD", "2"}})
        for (int e = 0; e < 26; ++e) {
            const FortEntry entry = Entry(e);
            SCOPED_TRACE(std::string(pictures) + "/" + PictureName(e));
            const std::string out = (m_dir / "again.tga").string();
            const std::string recipe = QIM_CONTENT_SOURCE_DIR "/landscape/forts/Fort" + std::to_string(entry.design) + ".json";
            const std::string lup = (fs::path(QIM_CONTENT_DIR) / landscape / entry.folder / entry.file).string();
            std::ostringstream err;
            ASSERT_EQ(RunLupc({"--scale", scale, "--tga", std::to_string(e + 1), "--lup", lup, recipe, out}, err), 0) << err.str();
            EXPECT_EQ(Read(out), Read(fs::path(QIM_CONTENT_DIR) / pictures / PictureName(e)));
        }
}

// A 2 x 2 fort: the top row red (alpha 255) and clear, the bottom row blue at alpha 128 and
// green at 255. The file holds the bottom row first, each pixel blue, green, red, alpha; a clear
// pixel keeps the canvas's black.
TEST_F(FortPictures, ASmallFortHasTheBytesOfItsPixels)
{
    const std::string recipe = Write("small.json", R"({"colour": true, "count": 1, "shapes": [{"width": 2, "height": 2, "fill": [
        {"type": "rect", "left": 0, "top": 0, "right": 1, "bottom": 1, "colour": [255, 0, 0]},
        {"type": "rect", "left": 0, "top": 1, "right": 1, "bottom": 2, "colour": [0, 0, 255, 128]},
        {"type": "rect", "left": 1, "top": 1, "right": 2, "bottom": 2, "colour": [0, 255, 0]}]}]})");
    const std::string lup = (m_dir / "small.Lup").string(), tga = (m_dir / "small.tga").string();
    std::ostringstream err;
    ASSERT_EQ(RunLupc({recipe, lup}, err), 0) << err.str();
    ASSERT_EQ(RunLupc({"--tga", "3", "--lup", lup, recipe, tga}, err), 0) << err.str();
    const std::string expected("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x20\x08"
                               "\xFF\0\0\x80"
                               "\0\xFF\0\xFF"
                               "\0\0\xFF\xFF"
                               "\0\0\0\0",
                               18 + 16);
    EXPECT_EQ(Read(tga), expected);
}

TEST_F(FortPictures, RefusalsNameTheRecipeAndTheFortAndWriteNothing)
{
    const auto recipe = [](const std::string& size, const std::string& colour, bool colourPlanes = true) {
        return std::string(R"({"colour": )") + (colourPlanes ? "true" : "false") + R"(, "count": 1, "shapes": [{)" + size +
               R"(, "fill": [{"type": "rect", "left": 0, "top": 0, "right": 9, "bottom": 9, "colour": )" + colour + "}]}]}";
    };
    const std::string twoByTwo = R"("width": 2, "height": 2)";
    const std::string fort = Write("fort.json", recipe(twoByTwo, "[200, 100, 50]"));
    const std::string fortLup = (m_dir / "fort.Lup").string();
    std::ostringstream made;
    ASSERT_EQ(RunLupc({fort, fortLup}, made), 0) << made.str();
    Write("garbage.Lup", "no shape file");
    Write("empty.Lup", "");
    struct Case {
        const char* pName;
        std::string recipeText;  // empty: the fort recipe above
        std::string lup;
        std::vector<std::string> options;
        std::string reason;
    };
    const std::string two = R"({"colour": true, "count": 2, "shapes": [{"width": 2, "height": 2, "fill": [{"type": "rect",
        "left": 0, "top": 0, "right": 2, "bottom": 2, "colour": [1, 2, 3]}]}, {"width": 2, "height": 2, "fill": [{"type": "rect",
        "left": 0, "top": 0, "right": 2, "bottom": 2, "colour": [1, 2, 3]}]}]})";
    const Case cases[] = {
        {"not JSON", "{", fortLup, {}, "fort 7: is no JSON object"},
        {"no opaque pixel", recipe(twoByTwo, "[200, 100, 50, 254]"), fortLup, {}, "fort 7: the picture has no opaque pixel"},
        {"no pixel the landscape takes", recipe(twoByTwo, "[200, 100, 50, 64]"), fortLup, {}, "fort 7: shape 0: no pixel of alpha 65"},
        {"masks only", recipe(twoByTwo, "[200, 100, 50]", false), fortLup, {}, "fort 7: a fort's picture needs the recipe's colour planes"},
        {"two shapes", two, fortLup, {}, "fort 7: a fort's recipe draws one shape, not 2"},
        {"a picture of another size", recipe(R"("width": 2, "height": 3)", "[200, 100, 50]"), fortLup, {},
         "fort 7: the picture is 2 x 3 pixels, the shape of " + fortLup + " 2 x 2"},
        {"a shape file of the other scale", "", fortLup, {"--scale", "2"}, "fort 7: the picture is 4 x 4 pixels, the shape of " + fortLup + " 2 x 2"},
        {"a shape file of another recipe (its top row only)", R"({"colour": true, "count": 1, "shapes": [{"width": 2, "height": 2,
         "fill": [{"type": "rect", "left": 0, "top": 0, "right": 2, "bottom": 1, "colour": [200, 100, 50]}]}]})", fortLup, {},
         "fort 7: the picture differs from the shape of " + fortLup + " at pixel (0, 1)"},
        {"a shape file of other colours", recipe(twoByTwo, "[200, 100, 51]"), fortLup, {},
         "fort 7: the picture differs from the shape of " + fortLup + " at pixel (0, 0)"},
        {"no shape file", "", (m_dir / "missing.Lup").string(), {}, "fort 7: " + (m_dir / "missing.Lup").string() + " cannot be read"},
        {"not a shape file", "", (m_dir / "garbage.Lup").string(), {}, "fort 7: " + (m_dir / "garbage.Lup").string() + " is no fort's shape file"},
        {"an empty shape file", "", (m_dir / "empty.Lup").string(), {}, "fort 7: " + (m_dir / "empty.Lup").string() + " is no fort's shape file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const std::string path = c.recipeText.empty() ? fort : Write("case" + std::to_string(n++) + ".json", c.recipeText);
        const std::string out = (m_dir / "Fort07.tga").string();
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--tga", "7", "--lup", c.lup, path, out});
        std::ostringstream err;
        EXPECT_EQ(RunLupc(args, err), 1);
        const std::string line = err.str();
        EXPECT_EQ(line.rfind("lupc: " + path + ": " + c.reason, 0), 0u) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_FALSE(fs::exists(out));
    }
    // The fort number runs from 1 to 26 and comes with its shape file.
    const std::vector<std::string> lines[] = {{"--tga", "7", fort, "out.tga"},
                                              {"--lup", fortLup, fort, "out.tga"},
                                              {"--tga", "0", "--lup", fortLup, fort, "out.tga"},
                                              {"--tga", "27", "--lup", fortLup, fort, "out.tga"},
                                              {"--tga", "x", "--lup", fortLup, fort, "out.tga"}};
    for (const std::vector<std::string>& line : lines) {
        std::ostringstream err;
        EXPECT_EQ(RunLupc(line, err), 2) << line[1];
        EXPECT_EQ(err.str().rfind("usage: lupc ", 0), 0u);
    }
}

// What the fuzz target feeds the fort-picture step: a recipe's text and a shape file's bytes;
// the step gives a whole TGA file or a reason naming the fort.
TEST_F(FortPictures, TheInMemoryStepGivesAFileOrAReason)
{
    const std::string text = R"({"colour": true, "count": 1, "shapes": [{"width": 3, "height": 1, "fill": [{"type": "rect",
        "left": 0, "top": 0, "right": 3, "bottom": 1, "colour": [9, 8, 7]}]}]})";
    const std::string recipe = Write("r.json", text), lup = (m_dir / "r.Lup").string();
    std::ostringstream err;
    ASSERT_EQ(RunLupc({recipe, lup}, err), 0) << err.str();
    const std::string lupText = Read(lup);
    const std::vector<uint8_t> lupBytes(lupText.begin(), lupText.end());
    std::vector<uint8_t> tga;
    std::string error;
    ASSERT_TRUE(DrawFortPicture(text, 1, 12, "r.Lup", lupBytes, &tga, &error)) << error;
    EXPECT_EQ(tga.size(), 18u + 12u);
    EXPECT_FALSE(DrawFortPicture("[", 1, 12, "r.Lup", lupBytes, &tga, &error));
    EXPECT_EQ(error, "fort 12: the recipe is no JSON object");
    EXPECT_FALSE(DrawFortPicture(text, 2, 12, "r.Lup", lupBytes, &tga, &error));
    EXPECT_EQ(error, "fort 12: the picture is 6 x 2 pixels, the shape of r.Lup 3 x 1");
}

}  // namespace
