// The landscape content tools: exact bytes of small recipes, the refusals, the built content
// and its byte-identical rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/data/shapes/ShapeSet.h"
#include "game/world/landscape/LevelPicture.h"
#include "tools/content/ContentTools.h"

namespace {

namespace fs = std::filesystem;

// Runs the recipe tools in-process and compares what they write. Each test gets a temporary
// directory of its own: Recipe() writes JSON text into it, a tool turns that into Out(), and
// Read() brings the bytes back for comparison with literals, with a decoded ShapeSet or
// LevelPicture, or with the files under QIM_CONTENT_DIR. Out() is one fixed path, so within a test
// each successful run replaces the result of the one before.
class ContentTools : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place and returns the same buffer, so the pattern must
        // be a writable array and not a pointer to a literal. The path copies the text before the
        // array goes out of scope.
        char pattern[] = "/tmp/qim_content_XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    // Removes the whole tree, because Out() is a plain file in most tests but a folder of pictures
    // in the liquids' test.
    void TearDown() override { fs::remove_all(m_dir); }
    // Each call takes the next number (r0.json, r1.json and so on), so a path returned earlier
    // stays valid when a test writes several recipes or hands one recipe to a tool twice.
    std::string Recipe(const std::string& text)
    {
        const std::string path = (m_dir / ("r" + std::to_string(m_n++) + ".json")).string();
        // The stream is a temporary that closes at the end of this statement, so the text is
        // flushed to disk before a tool opens the path.
        std::ofstream(path) << text;
        return path;
    }
    // Binary mode and stream iterators keep every byte, zeros and line ends included. A file that
    // cannot be opened gives an empty string, not an error, which is why callers assert the tool's
    // return code before they compare.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path Out() const { return m_dir / "out"; }

    fs::path m_dir;
    // Starts at 0 in every test, since googletest builds a new fixture object for each one.
    int m_n = 0;
};

TEST_F(ContentTools, AShapeFileOfKnownBytes)
{
    // 2 x 2 with the left column red; the anchor given; then a masks-only set.
    const std::string colour = Recipe(R"({"colour": true, "count": 1, "shapes": [
        {"width": 2, "height": 2, "anchor": [1, 0],
         "fill": [{"type": "rect", "left": 0, "top": 0, "right": 1, "bottom": 2, "colour": [255, 0, 0]}]}]})");
    std::ostringstream err;
    ASSERT_EQ(RunLupc({colour, Out().string()}, err), 0) << err.str();
    // The length is passed because the literal holds zero bytes: without it the string would end
    // after the first byte. The 40 bytes are two 32-bit little-endian words, four words for the
    // shape, three colour bytes for each of 4 pixels, then one mask byte for each pixel. The
    // recipe gives no alpha, and the mask comes out as 255 where the rectangle lies.
    const std::string expected("\1\0\0\0\0\0\0\0"                // one shape, colour planes
                               "\2\0\0\0\2\0\0\0\1\0\0\0\0\0\0\0"  // 2 x 2, anchor (1, 0)
                               "\xFF\0\0\0\0\0\xFF\0\0\0\0\0"      // colours
                               "\xFF\0\xFF\0",                    // mask
                               8 + 16 + 12 + 4);
    EXPECT_EQ(Read(Out()), expected);
    // Twice the size: every pixel doubled, the anchor too.
    ASSERT_EQ(RunLupc({"--scale", "2", colour, Out().string()}, err), 0) << err.str();
    ShapeSet set;
    const std::string hd = Read(Out());
    set.Read(reinterpret_cast<const uint8_t*>(hd.data()), hd.size(), true);
    ASSERT_EQ(set.GetCount(), 1u);
    EXPECT_EQ(set.GetShape(0)->uWidth, 4u);
    EXPECT_EQ(set.GetShape(0)->uAnchorX, 2u);
    // The mask is now 4 x 4: the red column has become two columns, so each of the four rows reads
    // FF FF 00 00.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(set.GetShape(0)->pMask.get()), 16),
              std::string("\xFF\xFF\0\0\xFF\xFF\0\0\xFF\xFF\0\0\xFF\xFF\0\0", 16));
}

TEST_F(ContentTools, RefusedRecipesWriteNothing)
{
    // A shape the tool has no quarrel with, so that the rows using it are refused for the field
    // around it, the missing colour flag or the wrong count.
    const std::string shape = R"({"width": 2, "height": 2, "fill": [{"type": "circle", "x": 1, "y": 1, "radius": 1, "colour": [1, 2, 3]}]})";
    struct Case {
        const char* pName;
        std::string text;
        const char* pMessage;
    };
    // pMessage is a fragment that must appear somewhere in the error text. Several rows sit just
    // past a limit: alpha 64 where 65 is the least that marks a pixel, a colour of 256 where a
    // byte ends at 255, and a count of 2 for one shape.
    const Case lup[] = {
        {"not JSON", "{", "is no JSON object"},
        {"no colour flag", R"({"count": 1, "shapes": [)" + shape + "]}", "\"colour\" must be"},
        {"a count that is not the shapes'", R"({"colour": false, "count": 2, "shapes": [)" + shape + "]}", "\"count\" must be the number of shapes (1)"},
        {"no shapes", R"({"colour": false, "count": 0, "shapes": []})", "at least one shape"},
        {"a side past the limit", R"({"colour": false, "count": 1, "shapes": [{"width": 5000, "height": 1}]})", "shape 0: \"width\""},
        {"a shape that leaves no mark", R"({"colour": true, "count": 1, "shapes": [{"width": 2, "height": 2, "fill": [{"type": "rect", "left": 0, "top": 0, "right": 2, "bottom": 2, "colour": [9, 9, 9, 64]}]}]})", "no pixel of alpha 65"},
        {"an unknown shape", R"({"colour": false, "count": 1, "shapes": [{"width": 2, "height": 2, "fill": [{"type": "star", "colour": [1, 1, 1]}]}]})", "unknown type \"star\""},
        {"a colour out of range", R"({"colour": false, "count": 1, "shapes": [{"width": 2, "height": 2, "fill": [{"type": "rect", "colour": [256, 1, 1]}]}]})", "without a colour"},
    };
    for (const Case& c : lup) {
        std::ostringstream err;
        const std::string path = Recipe(c.text);
        EXPECT_EQ(RunLupc({path, Out().string()}, err), 1) << c.pName;
        // rfind with position 0 can match only at the start, so this asks that the message begin
        // with the tool's name and the recipe's path.
        EXPECT_EQ(err.str().rfind("lupc: " + path + ": ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.pMessage), std::string::npos) << c.pName << ": " << err.str();
        // No run earlier in this test has succeeded, so a file here could only come from the
        // refused recipe.
        EXPECT_FALSE(fs::exists(Out())) << c.pName;
    }
    // Girder and boomerang files: the game's counts, and girder 0 as wide as a bridge tile's
    // spacing and trim (52 + 6) at the file's scale.
    auto kind = [](const char* pKind, uint32_t n, uint32_t firstWidth) {
        // Builds a recipe of n shapes in which the first is firstWidth wide and the others 4. The
        // count field always agrees with the list, so a refusal comes from the kind's own rules
        // and not from the general count check.
        std::string text = std::string(R"({"kind": ")") + pKind + R"(", "colour": true, "count": )" + std::to_string(n) +
                           R"(, "shapes": [)";
        // The rectangle runs to column 99, past the widest shape used here (64), so it covers a
        // shape of any width in the table. The accepted rows show that a fill reaching over the
        // edge is no reason to refuse.
        for (uint32_t i = 0; i < n; ++i)
            text += (i ? ", " : "") + std::string(R"({"width": )") + std::to_string(i ? 4 : firstWidth) +
                    R"(, "height": 2, "fill": [{"type": "rect", "left": 0, "top": 0, "right": 99, "bottom": 2, "colour": [1, 2, 3]}]})";
        return text + "]}";
    };
    struct KindCase {
        std::string text;
        const char* pScale;
        const char* pMessage;  // null: accepted
    };
    // The counts are tried on either side of the right one, 7 and 9 around 8. The width limit is
    // tested after scaling: 57 doubled is 114 and falls short of 116, while 58 doubled is exactly
    // 116 and passes.
    const KindCase kinds[] = {
        {kind("girder", 7, 64), "1", "a girder file holds 8 shapes, not 7"},
        {kind("girder", 9, 64), "1", "a girder file holds 8 shapes, not 9"},
        {kind("girder", 8, 57), "1", "girder 0 is 57 pixels wide: bridge tiles touch only from 58"},
        {kind("girder", 8, 57), "2", "girder 0 is 114 pixels wide: bridge tiles touch only from 116"},
        {kind("girder", 8, 58), "1", nullptr},
        {kind("girder", 8, 58), "2", nullptr},
        {kind("boomerang", 15, 4), "1", "a boomerang file holds 16 shapes, not 15"},
        {kind("boomerang", 16, 4), "2", nullptr},
        {kind("girders", 8, 64), "1", "\"kind\" is \"girder\" or \"boomerang\""},
    };
    for (const KindCase& c : kinds) {
        std::ostringstream err;
        // An accepted row leaves a file behind, which would make the next refused row seem to have
        // written one. Removing a path that does not exist is no error, so the first row needs no
        // special case.
        fs::remove(Out());
        const int rc = RunLupc({"--scale", c.pScale, Recipe(c.text), Out().string()}, err);
        EXPECT_EQ(rc, c.pMessage ? 1 : 0) << c.text << ": " << err.str();
        // Checks both directions: an accepted recipe must leave a file and a refused one must not.
        EXPECT_EQ(fs::exists(Out()), !c.pMessage) << c.text;
        if (c.pMessage) {
            EXPECT_NE(err.str().find(c.pMessage), std::string::npos) << err.str();
        }
    }
    // The next table also expects no output file, so it must not depend on which row of this one
    // came last.
    fs::remove(Out());
    // The size rows each break one rule while keeping the others. 2560 x 1408 is on the grid but
    // makes 20 x 11 = 220 chunks; 25856 is 202 x 128, so it is refused for its length and not for
    // the grid. Pixel 128 is one past the last column of a 128-wide picture. In the first points
    // row "free" lies in air at row 90, so the message has to name the second point.
    const Case png[] = {
        {"sides off the chunk grid", R"({"width": 100, "height": 128})", "multiples of 128"},
        {"more chunks than the device has textures", R"({"width": 2560, "height": 1408})", "larger than any landscape"},
        {"a side longer than any landscape", R"({"width": 25856, "height": 128})", "\"width\" is no whole number"},
        {"a bad background", R"({"width": 128, "height": 128, "background": "blue"})", "\"background\""},
        // A lesson's fixed points lie in air: the pixel (10, 120) and the world point (4.8, 4.8),
        // pixel (10, 127 - 10), in the ground of rows 100 to 127.
        {"a drop point in the ground", R"({"lesson": "Lesson 9", "width": 128, "height": 128, "shapes": [
             {"type": "rect", "left": 0, "top": 100, "right": 128, "bottom": 128, "colour": [10, 20, 30, 201]}],
             "points": [{"name": "free", "pixel": [10, 90]}, {"name": "drop 2", "pixel": [10, 120]}]})",
         "Lesson 9: point \"drop 2\": pixel (10, 120) lies in solid ground (alpha 201)"},
        {"a home point in the ground", R"({"lesson": "Lesson 9", "width": 128, "height": 128, "shapes": [
             {"type": "rect", "left": 0, "top": 100, "right": 128, "bottom": 128, "colour": [10, 20, 30, 201]}],
             "points": [{"name": "home", "world": [4.8, 4.8]}]})",
         "Lesson 9: point \"home\": pixel (10, 117) lies in solid ground (alpha 201)"},
        {"a point off the picture", R"({"lesson": "Lesson 9", "width": 128, "height": 128, "points": [{"name": "far", "pixel": [128, 0]}]})",
         "Lesson 9: point \"far\": pixel (128, 0) lies outside the picture"},
        {"points without their lesson", R"({"width": 128, "height": 128, "points": []})", "\"points\" needs a list and the \"lesson\""},
        // A lesson's level names the lesson in every refusal.
        {"a lesson's level off the grid", R"({"lesson": "Lesson 9", "width": 100, "height": 128})",
         "Lesson 9: the picture is 100 x 128: sides must be multiples of 128"},
        {"a lesson's level of more chunks than textures", R"({"lesson": "Lesson 9", "width": 2560, "height": 1408})",
         "Lesson 9: the picture is larger than any landscape"},
    };
    for (const Case& c : png) {
        std::ostringstream err;
        EXPECT_EQ(RunLevelPng({Recipe(c.text), Out().string()}, err), 1) << c.pName;
        EXPECT_NE(err.str().find(c.pMessage), std::string::npos) << c.pName << ": " << err.str();
        EXPECT_FALSE(fs::exists(Out())) << c.pName;
    }
    std::ostringstream err;
    // A command line the tool cannot use gives 2, whereas a recipe it refuses gives 1. Too few
    // paths and a scale of 9 both count as the former.
    EXPECT_EQ(RunLupc({"only-one"}, err), 2);
    EXPECT_EQ(RunLevelPng({"--scale", "9", "a", "b"}, err), 2);
}

// Shapes are painted in list order and a later one replaces the pixels under it, alpha included,
// instead of blending. That is how the circle of alpha 0 cuts a hole in the ground.
TEST_F(ContentTools, ALevelPictureOfFilledShapes)
{
    // A polygon (a triangle) over a circle over a rectangle, on a transparent background.
    const std::string recipe = Recipe(R"({"width": 128, "height": 128, "shapes": [
        {"type": "rect", "left": 0, "top": 100, "right": 128, "bottom": 128, "colour": [10, 20, 30]},
        {"type": "circle", "x": 64, "y": 100, "radius": 10, "colour": [0, 0, 0, 0]},
        {"type": "polygon", "points": [[0, 0], [10, 0], [0, 10]], "colour": [1, 2, 3, 201]}]})");
    std::ostringstream err;
    ASSERT_EQ(RunLevelPng({recipe, Out().string()}, err), 0) << err.str();
    const std::string bytes = Read(Out());
    LevelPicture picture;
    ASSERT_TRUE(picture.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0x220000));
    // Packs a pixel with red in the lowest byte and alpha in the highest, so the ground colour
    // (10, 20, 30) with its default alpha of 255 reads 0xFF1E140A, and the triangle's alpha of 201
    // shows as C9 at the front.
    auto at = [&](int c, int r) {
        const uint8_t* p = picture.GetPixels() + (r * 128 + c) * 4;
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    };
    EXPECT_EQ(at(0, 127), 0xFF1E140Au);
    EXPECT_EQ(at(64, 100), 0u) << "the hole";
    EXPECT_EQ(at(64, 109), 0u) << "(64.5, 109.5): 0.25 + 90.25 <= 100, inside";
    EXPECT_EQ(at(64, 110), 0xFF1E140Au) << "(64.5, 110.5): 0.25 + 110.25 > 100, outside";
    EXPECT_EQ(at(0, 0), 0xC9030201u);
    EXPECT_EQ(at(4, 4), 0xC9030201u) << "(4.5, 4.5): inside";
    // The pixel's centre lies exactly on the slanted side, where x + y = 10, and this edge counts
    // as outside. The circle differs: its test is "at most the radius".
    EXPECT_EQ(at(5, 4), 0u) << "(5.5, 4.5): outside";
    EXPECT_EQ(at(64, 50), 0u);
}

TEST_F(ContentTools, PaintersGiveKnownPixelsAndShapesArePicked)
{
    // Values from an outside model of the painters' hash: noise on a one-pixel lattice takes
    // each lattice value as its blend; blades of heights 2 and 4 fade 255 down towards 17; a
    // fade over three rows; one speckle dot per 64 x 64 at (31, 3).
    const std::string recipe = Recipe(R"({"colour": true, "count": 3, "shapes": [
        {"width": 2, "height": 4, "fill": [
            {"type": "noise", "colour": [0, 0, 0], "colour2": [255, 100, 50], "cell": 1, "seed": 5, "bottom": 2},
            {"type": "fade", "colour": [1, 2, 3], "top": 2, "bottom": 4, "from": 200, "to": 70}]},
        {"width": 2, "height": 4, "fill": [{"type": "blades", "colour": [10, 20, 30], "height": 4, "seed": 1}]},
        {"width": 64, "height": 64, "fill": [{"type": "speckle", "colour": [7, 8, 9], "density": 1, "seed": 2}]}]})");
    std::ostringstream err;
    // The pick sets the order as well as the choice: recipe shape 1, the blades, becomes shape 0
    // of the file, recipe shape 0 becomes shape 1, and the speckle stays at 2.
    ASSERT_EQ(RunLupc({"--shapes", "1,0,2", recipe, Out().string()}, err), 0) << err.str();
    const std::string bytes = Read(Out());
    ShapeSet set;
    set.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true);
    ASSERT_EQ(set.GetCount(), 3u);
    // The index i is row x width + column, so in the shapes two pixels wide an even i is column 0
    // and i = 5 is row 2, column 1. Alpha comes from the separate mask plane.
    auto rgba = [&](uint32_t shape, uint32_t i) {
        const LandscapeShape* s = set.GetShape(shape);
        return std::vector<int>{s->pColours[i * 3], s->pColours[i * 3 + 1], s->pColours[i * 3 + 2], s->pMask[i]};
    };
    // Picked first: the blades (rows top down; column 0 is 2 high, column 1 is 4 high).
    EXPECT_EQ(rgba(0, 6), (std::vector<int>{10, 20, 30, 255}));
    // A blade fades from 255 at its foot by (255 - 17) / height a row, fractions dropped. Height 2
    // steps by 119, so the row above the foot is 136. Height 4 steps by 59.5, giving 195, 136 and
    // 76 going up.
    EXPECT_EQ(rgba(0, 4), (std::vector<int>{10, 20, 30, 136}));
    EXPECT_EQ(rgba(0, 2), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(rgba(0, 7), (std::vector<int>{10, 20, 30, 255}));
    EXPECT_EQ(rgba(0, 5), (std::vector<int>{10, 20, 30, 195}));
    EXPECT_EQ(rgba(0, 3), (std::vector<int>{10, 20, 30, 136}));
    EXPECT_EQ(rgba(0, 1), (std::vector<int>{10, 20, 30, 76}));
    // One blend drives all three channels, each rounded to nearest. Red goes from 0 to 255 and so
    // shows the blend itself: at 249, green is 100 x 249 / 255 = 97.6, stored as 98, and blue is
    // 48.8, stored as 49.
    EXPECT_EQ(rgba(1, 0), (std::vector<int>{249, 98, 49, 255}));
    EXPECT_EQ(rgba(1, 1), (std::vector<int>{44, 17, 9, 255}));
    EXPECT_EQ(rgba(1, 2), (std::vector<int>{130, 51, 25, 255}));
    EXPECT_EQ(rgba(1, 3), (std::vector<int>{217, 85, 43, 255}));
    // The fade covers rows 2 and 3, just below the noise, which stops at "bottom": 2. Its first
    // row has exactly the "from" alpha and its last row exactly the "to" alpha.
    EXPECT_EQ(rgba(1, 4), (std::vector<int>{1, 2, 3, 200}));
    EXPECT_EQ(rgba(1, 7), (std::vector<int>{1, 2, 3, 70}));
    EXPECT_EQ(rgba(2, 3 * 64 + 31), (std::vector<int>{7, 8, 9, 255}));
    EXPECT_EQ(set.GetShape(2)->pMask[3 * 64 + 30], 0);

    // "3" is a well-formed number past the last shape (0 to 2), so the recipe is refused with 1.
    // "0,x" and the empty list cannot be read as numbers at all and give 2, as a bad command line
    // does.
    for (const char* pick : {"3", "0,x", ""}) {
        EXPECT_EQ(RunLupc({"--shapes", pick, recipe, Out().string()}, err), pick[0] == '3' ? 1 : 2) << pick;
    }
    EXPECT_EQ(RunLevelPng({"--shapes", "0", recipe, Out().string()}, err), 1);
}

TEST_F(ContentTools, GeneratorPicturesHaveTheirSlots)
{
    const char* themes[] = {"Manhattan", "Medieval", "Sport",  "Construction", "Cheese", "England", "Warzone",
                            "Arctic",    "London",   "Hawaii", "Space",        "Hell",   "Jungle",  "Vidar"};
    // The buffer of file bytes ends with this call while the returned set is used afterwards.
    auto load = [](const std::string& product) {
        ShapeSet set;
        const std::string bytes = Read(fs::path(QIM_CONTENT_DIR) / product);
        set.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true);
        return set;
    };
    // v & (v - 1) clears the lowest set bit, which leaves zero only for a single bit: 64 & 63 is
    // 0, but 96 & 95 is 64. Zero would pass that test too, so it is ruled out first.
    auto pow2 = [](uint32_t v) { return v != 0 && (v & (v - 1)) == 0; };
    for (const char* theme : themes) {
        for (bool hd : {false, true}) {
            const std::string folder = std::string(hd ? "LandscapeHD/" : "Landscape/") + theme + "/";
            const ShapeSet base = load(folder + "Base.Lup");
            // Ground textures in slots 0 and 1 (one on high resolution), the strip in 3 (1).
            ASSERT_EQ(base.GetCount(), hd ? 2u : 4u) << folder;
            const uint32_t strip = hd ? 1 : 3;
            for (uint32_t i = 0; i < base.GetCount(); ++i) {
                EXPECT_EQ(base.GetColourFlag(), 0u);
                EXPECT_TRUE(pow2(base.GetShape(i)->uWidth)) << folder << i;
                // The strip needs a power of two only across its width; its height is free.
                if (i != strip) {
                    EXPECT_TRUE(pow2(base.GetShape(i)->uHeight)) << folder << i;
                }
            }
            const LandscapeShape* s = base.GetShape(strip);
            uint32_t blends = 0, faint = 0;
            for (uint32_t i = 0; i < s->uWidth * s->uHeight; ++i) {
                // Sorts the strip's partly transparent pixels at alpha 17. There must be more of
                // 17 to 254 than the strip has columns, so a mask of hard edges alone fails, and
                // none may lie from 1 to 16. Fully clear and fully opaque pixels count in neither
                // sum.
                blends += s->pMask[i] >= 17 && s->pMask[i] < 255;
                faint += s->pMask[i] > 0 && s->pMask[i] < 17;
            }
            EXPECT_GT(blends, s->uWidth) << folder;
            EXPECT_EQ(faint, 0u) << folder;
            // High resolution has three object files a theme and the normal size one. File n holds
            // n + 3 shapes, so the counts are 4, 5 and 6.
            for (uint32_t n = 1; n <= (hd ? 3u : 1u); ++n) {
                const ShapeSet objects = load(folder + "Objects0" + std::to_string(n) + ".Lup");
                EXPECT_EQ(objects.GetCount(), n + 3) << folder << n;
                for (uint32_t i = 0; i < objects.GetCount(); ++i)
                    EXPECT_LT(objects.GetShape(i)->uAnchorY, objects.GetShape(i)->uHeight) << folder << n << i;
            }
        }
    }
    uint32_t forts = 0;
    for (bool hd : {false, true}) {
        const std::string root = hd ? "LandscapeHD/" : "Landscape/";
        for (const char* folder : {"Medieval", "Sport", "Manhattan", "Warzone", "Cheese", "Construction"})
            forts += load(root + folder + "/Fort.Lup").GetCount();
        for (const char* folder : {"DLC", "ExtraForts"})
            for (uint32_t n = 1; n <= 10; ++n) forts += load(root + folder + "/Fort" + std::to_string(n) + ".Lup").GetCount();
    }
    // Two resolutions of 6 theme forts and 2 x 10 numbered ones make 52 files, so the sum fits one
    // shape a file. Only the total is checked, not each file's own count.
    EXPECT_EQ(forts, 52u);
}

TEST_F(ContentTools, GirderAndBoomerangFilesHoldTheGamesShapes)
{
    for (bool hd : {false, true}) {
        const std::string folder = hd ? "LandscapeHD/" : "Landscape/";
        ShapeSet girders, boomerangs;
        const std::string g = Read(fs::path(QIM_CONTENT_DIR) / (folder + "Girder.Lup"));
        const std::string b = Read(fs::path(QIM_CONTENT_DIR) / (folder + "Boomerang.Lup"));
        girders.Read(reinterpret_cast<const uint8_t*>(g.data()), g.size(), true);
        boomerangs.Read(reinterpret_cast<const uint8_t*>(b.data()), b.size(), true);
        EXPECT_EQ(girders.GetCount(), 8u) << folder;
        EXPECT_EQ(boomerangs.GetCount(), 16u) << folder;
        // The same least width of girder 0 that the shape tool enforces, 58 and doubled 116, here
        // held against the built files.
        EXPECT_GE(girders.GetShape(0)->uWidth, hd ? 116u : 58u) << folder;
        for (const ShapeSet* set : {&girders, &boomerangs}) {
            EXPECT_EQ(set->GetColourFlag(), 0u) << folder;
            for (uint32_t i = 0; i < set->GetCount(); ++i) EXPECT_TRUE(set->GetShape(i)->pColours) << folder << i;
        }
        // Each boomerang shape is the one before it turned: no two alike.
        for (uint32_t i = 1; i < 16; ++i) {
            const LandscapeShape *a = boomerangs.GetShape(i - 1), *b = boomerangs.GetShape(i);
            const size_t n = size_t(a->uWidth) * a->uHeight;
            // The sizes are compared first and && stops at a difference, so the masks are read
            // only when both hold n bytes. Shapes of unlike size already count as different.
            EXPECT_FALSE(a->uWidth == b->uWidth && a->uHeight == b->uHeight &&
                         std::equal(a->pMask.get(), a->pMask.get() + n, b->pMask.get()))
                << folder << i;
        }
    }
}

TEST_F(ContentTools, TheBuiltContentIsItsRecipesAgain)
{
    struct Product {
        const char* pRecipe;
        const char* pProduct;
        bool hd;
    };
    const Product products[] = {
        {"landscape/Explosions.json", "Landscape/Explosions.Lup", false},
        {"landscape/Explosions.json", "LandscapeHD/Explosions.Lup", true},
        {"landscape/Girder.json", "Landscape/Girder.Lup", false},
        {"landscape/Girder.json", "LandscapeHD/Girder.Lup", true},
        {"landscape/Boomerang.json", "Landscape/Boomerang.Lup", false},
        {"landscape/Boomerang.json", "LandscapeHD/Boomerang.Lup", true},
        {"landscape/objects/Objects02.json", "LandscapeHD/Hell/Objects02.Lup", true},
        {"landscape/forts/Fort3.json", "Landscape/Warzone/Fort.Lup", false},
    };
    for (const Product& p : products) {
        std::ostringstream err;
        std::vector<std::string> args = {std::string(QIM_CONTENT_SOURCE_DIR "/") + p.pRecipe, Out().string()};
        // The options go in front of the two paths, the order used in every call here.
        if (p.hd) args.insert(args.begin(), {"--scale", "2"});
        ASSERT_EQ(RunLupc(args, err), 0) << err.str();
        const std::string built = Read(fs::path(QIM_CONTENT_DIR) / p.pProduct);
        EXPECT_EQ(Read(Out()), built) << p.pProduct;
        ShapeSet set;
        set.Read(reinterpret_cast<const uint8_t*>(built.data()), built.size(), true);
        // The explosion files are the only products here whose colour flag is nonzero; the
        // girders, boomerangs, objects and forts must have 0.
        const bool explosions = std::string(p.pProduct).find("Explosions") != std::string::npos;
        EXPECT_GE(set.GetCount(), 1u) << p.pProduct;
        EXPECT_EQ(set.GetColourFlag() != 0, explosions) << p.pProduct;
        // Only the explosions have a fixed first width, 32 pixels or 64 at scale 2. For the other
        // products the expected value is the shape's own width, so nothing is asked of them here.
        EXPECT_EQ(set.GetShape(0)->uWidth, explosions ? (p.hd ? 64u : 32u) : set.GetShape(0)->uWidth);
    }
    std::ostringstream err;
    // The high-resolution base file takes shapes 0 and 3 of the theme's recipe, one ground texture
    // and the strip. Picking renumbers them, so the strip moves from slot 3 to slot 1.
    ASSERT_EQ(RunLupc({"--scale", "2", "--shapes", "0,3", QIM_CONTENT_SOURCE_DIR "/landscape/themes/Arctic.json",
                       Out().string()},
                      err),
              0)
        << err.str();
    EXPECT_EQ(Read(Out()), Read(fs::path(QIM_CONTENT_DIR) / "LandscapeHD/Arctic/Base.Lup"));
    ASSERT_EQ(RunLevelPng({QIM_CONTENT_SOURCE_DIR "/levels/Island.json", Out().string()}, err), 0) << err.str();
    EXPECT_EQ(Read(Out()), Read(fs::path(QIM_CONTENT_DIR) / "Levels/Island.png"));
    for (const char* lesson : {"Tutorial1", "Tutorial2", "Tutorial3"}) {
        const std::string recipe = std::string(QIM_CONTENT_SOURCE_DIR "/levels/") + lesson + ".json";
        ASSERT_EQ(RunLevelPng({recipe, Out().string()}, err), 0) << err.str();
        EXPECT_EQ(Read(Out()), Read(fs::path(QIM_CONTENT_DIR) / "Levels" / (std::string(lesson) + ".png"))) << lesson;
        // One recipe serves both sizes of a lesson's level, so its fixed points have to lie in air
        // at scale 2 as well as at scale 1.
        ASSERT_EQ(RunLevelPng({"--scale", "2", recipe, Out().string()}, err), 0) << err.str();
        EXPECT_EQ(Read(Out()), Read(fs::path(QIM_CONTENT_DIR) / "Levels" / (std::string(lesson) + "HD.png"))) << lesson;
    }
    // At twice the scale a world point is twice the pixels from the bottom left: (5, 13) lies in
    // row 127 - 27.08 = 99.92, above the ground of rows 100 and on, at scale 1, and in row
    // 255 - 54.17 = 200.83, in the ground of rows 200 and on, at scale 2.
    const std::string doubled = Recipe(R"({"lesson": "Lesson 9", "width": 128, "height": 128, "shapes": [
        {"type": "rect", "left": 0, "top": 100, "right": 128, "bottom": 128, "colour": [10, 20, 30, 201]}],
        "points": [{"name": "home", "world": [5, 13]}]})");
    EXPECT_EQ(RunLevelPng({doubled, Out().string()}, err), 0) << err.str();
    // A fresh stream, so the text searched below can only come from this refused run.
    std::ostringstream refused;
    EXPECT_EQ(RunLevelPng({"--scale", "2", doubled, Out().string()}, refused), 1);
    // Pixel positions drop their fraction: 5 units across is 20.83 pixels at scale 2 and gives
    // column 20, and row 200.83 gives 200, the first row of the ground.
    EXPECT_NE(refused.str().find("Lesson 9: point \"home\": pixel (20, 200) lies in solid ground (alpha 201)"), std::string::npos) << refused.str();
}

// The liquids' pictures: the same bytes as the built ones, uncompressed 32-bit TGA files whose
// first pixels are the palettes' end colours.
TEST_F(ContentTools, TheLiquidPicturesAreTheBuiltOnesAgain)
{
    std::ostringstream err;
    // This tool takes a folder and no recipe: Out() is a directory here, with one TGA file for
    // each picture.
    ASSERT_EQ(RunLiquidTga({Out().string()}, err), 0) << err.str();
    struct Picture {
        const char* pName;
        uint16_t width, height;
        uint8_t firstBgra[4];
    };
    // Colours are in stored order, blue first and alpha last. The zeros of Arctic_LavaBase only
    // fill the field, as its first pixel is not compared.
    const Picture pictures[] = {
        {"Arctic_WaterBack", 64, 64, {90, 40, 10, 200}},      {"Arctic_WaterFront", 64, 64, {120, 60, 20, 210}},
        {"Arctic_WaterTop1", 64, 32, {200, 150, 70, 170}},    {"Arctic_LavaBase", 64, 64, {0, 0, 0, 0}},
        {"Arctic_LavaGradientTop", 64, 16, {30, 150, 250, 255}}, {"Arctic_Bubble", 16, 16, {255, 245, 230, 0}},
        {"Hell_WaterBack", 64, 64, {5, 5, 60, 210}},          {"Hell_LavaGradientTop", 64, 16, {0, 120, 255, 255}},
        {"Hell_Bubble", 16, 16, {150, 200, 255, 0}},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.pName);
        const std::string file = Read(Out() / (std::string(p.pName) + ".tga"));
        // An 18-byte header and four bytes a pixel with nothing after them, 16402 bytes for 64 x
        // 64. This is an assertion because the substr calls below need at least that header to be
        // present.
        ASSERT_EQ(file.size(), 18u + 4u * p.width * p.height);
        EXPECT_EQ(file, Read(fs::path(QIM_CONTENT_DIR) / "Liquids" / (std::string(p.pName) + ".tga")));
        // Type 2 is uncompressed true colour, 32 the bits a pixel and 8 the alpha bits. Sizes are
        // little-endian, and since no side here reaches 256 their high bytes are 0. The descriptor
        // leaves the top-origin bit clear, so rows run from the bottom up and the first stored
        // pixel is the bottom left one.
        const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(p.width), 0, uint8_t(p.height), 0, 32, 8};
        EXPECT_EQ(file.substr(0, 18), std::string(reinterpret_cast<const char*>(header), 18));
        if (std::string(p.pName).find("LavaBase") == std::string::npos) {  // noise: no fixed first pixel
            EXPECT_EQ(file.substr(18, 4), std::string(reinterpret_cast<const char*>(p.firstBgra), 4));
        }
    }
    EXPECT_EQ(RunLiquidTga({}, err), 2);
}

}  // namespace
