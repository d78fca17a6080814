// The picture tool: text blended over flat shapes (values worked out by hand), the sources it
// refuses, its placeholders, and its program's PNG and TGA files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/world/landscape/LevelPicture.h"
#include "tools/content/ShapeRaster.h"
#include "tools/picture/Picture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Packed as the raster keeps colours: red in the low byte.
constexpr uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

TEST(Picture, BlendIsSourceOverDestinationWithoutPremultiplying)
{
    const struct {
        uint32_t under, colour;
        uint8_t coverage;
        uint32_t want;
    } cases[] = {
        // a = 128: red 255 x 128 x 255 / 65025 = 128, blue 255 x 255 x 127 / 65025 = 127, alpha 255.
        {Pack(0, 0, 255, 255), Pack(255, 0, 0, 128), 255, Pack(128, 0, 127, 255)},
        // Over nothing the colour stays and the alpha is the coverage's share: (255 x 64 + 127) / 255 = 64.
        {Pack(0, 0, 0, 0), Pack(255, 0, 0, 255), 64, Pack(255, 0, 0, 64)},
        // a = 128 over alpha 128: alpha (128 x 255 + 128 x 127) / 255 = 191.75 -> 192; green
        // 255 x 128 x 127 / 48896 = 84.8 -> 85 under red 255 x 128 x 255 / 48896 = 170.2 -> 170.
        {Pack(0, 255, 0, 128), Pack(255, 0, 0, 128), 255, Pack(170, 85, 0, 192)},
        // No coverage changes nothing.
        {Pack(1, 2, 3, 4), Pack(255, 255, 255, 255), 0, Pack(1, 2, 3, 4)},
    };
    for (const auto& c : cases) {
        // The raster is a single pixel, so x = 1 is already outside, and pixel 0 shows whether the
        // second call wrote where it should not.
        ShapeRaster raster(1, 1, c.under);
        raster.Blend(0, 0, c.colour, c.coverage);
        raster.Blend(1, 0, c.colour, c.coverage);  // outside: nothing
        // In hexadecimal the packed colours read alpha, blue, green, red from left to right.
        EXPECT_EQ(raster.GetPixels()[0], c.want) << std::hex << c.under << " " << c.colour;
    }
}

TEST(Picture, CentredTextKeepsItsColourAndStandsInTheMiddle)
{
    // The bar covers rows 0 and 1 over the full width, which fixes the byte order and shows that
    // row 0 is the top. The source names no background, so the rest starts out transparent and the
    // text can be told apart by its alpha.
    const json source = json::parse(R"({"width": 200, "height": 40, "shapes": [
        {"type": "rect", "left": 0, "top": 0, "right": 200, "bottom": 2, "colour": [10, 20, 30]},
        {"type": "text", "text": "HIH", "font": "DejaVuSans-Bold.ttf", "height": 32, "x": 100, "y": 4, "align": "centre",
         "colour": [250, 200, 40]}]})");
    Picture picture;
    std::string error;
    ASSERT_TRUE(DrawPicture(source, QIM_FONT_FOLDER, &picture, &error)) << error;
    ASSERT_EQ(picture.rgba.size(), 200u * 40 * 4);
    // Each bound starts beyond the opposite edge, so the first text pixel sets all four. With no
    // text drawn, right - left would be -201 and fail the width check below.
    int left = 200, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint8_t* p = &picture.rgba[(y * 200 + x) * 4];
            if (y < 2) {
                EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{10, 20, 30, 255}));
                continue;
            }
            // A clear pixel shows no colour, so its red, green and blue are not compared.
            if (p[3] == 0) continue;
            // The soft edges of the letters must carry the full colour as well: partial coverage
            // goes into the alpha and does not darken the colour towards the empty background.
            EXPECT_EQ(std::vector<int>(p, p + 3), (std::vector<int>{250, 200, 40})) << x << ", " << y;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // "HIH" is symmetric: as much room on either side; the capitals stand inside the line.
    EXPECT_NEAR(left, 199 - right, 1);
    EXPECT_GT(right - left, 30);
    // The line starts at y = 4 and is 32 high, so it takes rows 4 to 35.
    EXPECT_GE(top, 4);
    EXPECT_LT(bottom, 36);
}

TEST(Picture, SourcesItRefuse)
{
    // The texts are all valid JSON, 1e300 included, so each refusal comes from DrawPicture and not
    // from the parser. Every source has one fault, and the reason has to match to the letter.
    const struct {
        const char* source;
        const char* reason;
    } cases[] = {
        {"[]", "not a JSON object"},
        {R"({"width": 4, "height": 4, "colours": []})", "unknown key \"colours\""},
        {R"({"width": 0, "height": 4})", "\"width\" is not a whole number from 1 to 2048"},
        {R"({"width": 4, "height": 4096})", "\"height\" is not a whole number from 1 to 2048"},
        {R"({"width": 4, "height": 4, "background": [1, 2]})", "\"background\" is no colour"},
        {R"({"width": 4, "height": 4, "shapes": [{"type": "star", "colour": [1, 2, 3]}]})",
         "a shape of unknown type \"star\" (rect, circle, polygon, noise, speckle, blades or fade)"},
        // Names of the wrong type are refused like unknown ones.
        {R"({"width": 4, "height": 4, "shapes": [{"type": 7, "colour": [1, 2, 3]}]})",
         "a shape of unknown type \"\" (rect, circle, polygon, noise, speckle, blades or fade)"},
        {R"({"width": 4, "height": 4, "shapes": [{"type": "text", "text": "A", "font": "DejaVuSans.ttf", "height": 8, "x": 0,
             "y": 0, "colour": [1, 2, 3], "align": 1}]})", "a text's \"align\" is \"left\", \"centre\" or \"right\""},
        // Coordinates past a million pixels would not convert to whole pixels.
        {R"({"width": 4, "height": 4, "shapes": [{"type": "circle", "x": 1e300, "y": 0, "radius": 2, "colour": [1, 2, 3]}]})",
         "a coordinate beyond a million pixels"},
        {R"({"width": 4, "height": 4, "shapes": [{"type": "polygon", "points": [[0, 0], [4, 0], [0, -2e6]], "colour": [1, 2, 3]}]})",
         "a coordinate beyond a million pixels"},
        {R"({"width": 4, "height": 4, "shapes": [{"type": "text", "text": "A", "font": "DejaVuSans.ttf", "height": 8, "x": 0,
             "y": 1e7, "colour": [1, 2, 3]}]})", "a coordinate beyond a million pixels"},
        {R"({"width": 4, "height": 4, "shapes": [{"type": "text", "text": "A", "font": "DejaVuSans.ttf", "x": 0, "y": 0,
             "colour": [1, 2, 3]}]})", "a text lacks \"height\""},
        {R"({"width": 4, "height": 4, "shapes": [{"type": "text", "text": "A", "font": "../DejaVuSans.ttf", "height": 8, "x": 0,
             "y": 0, "colour": [1, 2, 3]}]})", "a text's \"text\" is a string and its \"font\" a file name in the font folder"},
        {R"({"width": 4, "height": 4, "shapes": [{"type": "text", "text": "A", "font": "DejaVuSans.ttf", "height": 300, "x": 0,
             "y": 0, "colour": [1, 2, 3]}]})", "a text's \"height\" is 4 to 255 pixels"},
        {R"({"width": 4, "height": 4, "shapes": [{"type": "text", "text": "A", "font": "DejaVuSans.ttf", "height": 8, "x": 0,
             "y": 0, "colour": [1, 2, 3], "align": "middle"}]})", "a text's \"align\" is \"left\", \"centre\" or \"right\""},
        {R"({"width": 4, "height": 4, "shapes": [{"type": "text", "text": "A", "font": "DejaVuSans.ttf", "height": 8, "x": 0,
             "y": 0}]})", "a text without a colour [r, g, b] or [r, g, b, a] of 0 to 255"},
    };
    for (const auto& c : cases) {
        // A new picture and error for each case, so that no reason is left over from the case
        // before.
        Picture picture;
        std::string error;
        EXPECT_FALSE(DrawPicture(json::parse(c.source), QIM_FONT_FOLDER, &picture, &error)) << c.source;
        EXPECT_EQ(error, c.reason);
    }
    // A character the font lacks (a CJK ideograph), and a font file that is not there.
    Picture picture;
    std::string error;
    const json ideograph = json::parse(R"({"width": 4, "height": 4, "shapes": [{"type": "text", "text": "\u4e00",
        "font": "DejaVuSans.ttf", "height": 8, "x": 0, "y": 0, "colour": [1, 2, 3]}]})");
    EXPECT_FALSE(DrawPicture(ideograph, QIM_FONT_FOLDER, &picture, &error));
    EXPECT_EQ(error, QIM_FONT_FOLDER "/DejaVuSans.ttf: the font lacks character 19968");
    // The same source with a folder that does not exist: the font is read before its characters
    // are looked up, so the complaint is now about the file.
    EXPECT_FALSE(DrawPicture(ideograph, "/nonexistent", &picture, &error));
    EXPECT_EQ(error, "/nonexistent/DejaVuSans.ttf: cannot be read as a font");
}

TEST(Picture, TheProgramWritesThePictureAsPng)
{
    // mkdtemp writes the folder's final name over the six X's, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/qim_pictc_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const std::string source = (dir / "p.json").string(), out = (dir / "p.png").string();
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before the tool opens it.
    std::ofstream(source) << R"({"width": 128, "height": 128, "background": [0, 0, 0, 0], "shapes": [
        {"type": "circle", "x": 64, "y": 64, "radius": 40, "colour": [200, 30, 30]},
        {"type": "text", "text": "Ab", "font": "DejaVuSans.ttf", "height": 20, "x": 10, "y": 10, "colour": [255, 255, 255, 200]}]})";
    std::ostringstream err;
    // The strings behind the c_str() pointers must outlive the calls, which is why the paths are
    // named variables.
    const char* argv[] = {"pictc", source.c_str(), QIM_FONT_FOLDER, out.c_str()};
    ASSERT_EQ(RunPictureTool(4, argv, err), 0) << err.str();
    std::ifstream in(out, std::ios::binary);
    const std::string png(std::istreambuf_iterator<char>(in), {});
    LevelPicture decoded;
    ASSERT_TRUE(decoded.Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 128 * 128));
    Picture picture;
    std::string error;
    ASSERT_TRUE(DrawPictureFile(source, QIM_FONT_FOLDER, &picture, &error)) << error;
    // PNG loses nothing, so the decoded bytes must equal a second drawing of the same source. The
    // text's alpha of 200 and its soft edges over the clear background put partial alphas to the
    // test, too.
    EXPECT_TRUE(std::equal(picture.rgba.begin(), picture.rgba.end(), decoded.GetPixels()));

    const std::string none = (dir / "none.json").string();
    const char* missing[] = {"pictc", none.c_str(), QIM_FONT_FOLDER, out.c_str()};
    std::ostringstream err2;
    // A source that cannot be opened is a failure of the work, code 1. Below, argc cuts the valid
    // argument list to two entries, which is a wrong call, code 2.
    EXPECT_EQ(RunPictureTool(4, missing, err2), 1);
    EXPECT_EQ(err2.str(), "pictc: " + none + ": cannot be opened\n");
    std::ostringstream usage;
    EXPECT_EQ(RunPictureTool(2, argv, usage), 2);
    fs::remove_all(dir);
}

// A shape of a landscape recipe drawn as the landscape stamps it: a 4 x 2 bar in a recipe
// beside the source, its pixels of alpha 65 or more opaque in their colour, the rest (here a
// transparent hole, and a faint corner of alpha 64) left as they were, the middle at (5, 3):
// columns 3 to 6, rows 2 and 3.
TEST(Picture, ALandscapeShapeIsDrawnAsTheLandscapeStampsIt)
{
    char pattern[] = "/tmp/qim_pictc_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    // The picture source names its recipe as "shapes/Bar.json", a path taken from the folder that
    // holds the source.
    fs::create_directories(dir / "shapes");
    // Shapes count from 0, so "shape": 1 is the 4 x 2 bar. Within a recipe a later rectangle
    // replaces what lies under it, alpha included: the one of alpha 0 cuts a hole at (1, 0), and
    // the one of alpha 64 leaves the corner (3, 1) just under the limit, where the bar's own 70 is
    // over it.
    std::ofstream(dir / "shapes" / "Bar.json") << R"({"kind": "girder", "colour": true, "count": 2, "shapes": [
        {"width": 2, "height": 2, "fill": []},
        {"width": 4, "height": 2, "fill": [
            {"type": "rect", "left": 0, "top": 0, "right": 4, "bottom": 2, "colour": [200, 100, 50, 70]},
            {"type": "rect", "left": 1, "top": 0, "right": 2, "bottom": 1, "colour": [0, 0, 0, 0]},
            {"type": "rect", "left": 3, "top": 1, "right": 4, "bottom": 2, "colour": [9, 9, 9, 64]}]}]})";
    const std::string source = (dir / "p.json").string();
    std::ofstream(source) << R"({"width": 8, "height": 6, "background": [0, 0, 255, 255], "shapes": [
        {"type": "landscape shape", "recipe": "shapes/Bar.json", "shape": 1, "x": 5, "y": 3}]})";
    Picture picture;
    std::string error;
    ASSERT_TRUE(DrawPictureFile(source, QIM_FONT_FOLDER, &picture, &error)) << error;
    // Packs the four bytes of a pixel as Pack does, so one comparison covers colour and alpha; a
    // row is 8 pixels.
    const auto at = [&](int x, int y) {
        const uint8_t* p = &picture.rgba[(y * 8 + x) * 4];
        return Pack(p[0], p[1], p[2], p[3]);
    };
    // The bar's alpha is 70 in the recipe but 255 in the picture, because a pixel is either
    // stamped opaque or not at all.
    const uint32_t bar = Pack(200, 100, 50, 255), under = Pack(0, 0, 255, 255);
    // The bar's top left lands at (5 - 4 / 2, 3 - 2 / 2) = (3, 2). The hole at (1, 0) therefore
    // falls on (4, 2) and the faint corner at (3, 1) on (6, 3). The last four pixels lie just
    // outside, one on each side of the bar.
    const struct {
        int x, y;
        uint32_t want;
    } pixels[] = {{3, 2, bar}, {4, 2, under}, {5, 2, bar}, {6, 2, bar}, {3, 3, bar}, {5, 3, bar}, {6, 3, under}, {2, 2, under}, {7, 3, under},
                  {3, 1, under}, {3, 4, under}};
    for (const auto& p : pixels) EXPECT_EQ(at(p.x, p.y), p.want) << p.x << "," << p.y;

    // The recipe has shapes 0 and 1, so 2 is the first index past the end. The last two entries
    // leave out "y" and "recipe" in turn.
    const struct {
        const char* shape;
        const char* error;
    } refused[] = {
        {R"({"type": "landscape shape", "recipe": "shapes/Bar.json", "shape": 2, "x": 0, "y": 0})",
         "\"shape\" is not one of the 2 shapes of \"shapes/Bar.json\""},
        {R"({"type": "landscape shape", "recipe": "shapes/None.json", "shape": 0, "x": 0, "y": 0})",
         "\"shapes/None.json\" is no landscape recipe with \"shapes\""},
        {R"({"type": "landscape shape", "recipe": "shapes/Bar.json", "shape": 1, "x": 0})", "a \"landscape shape\" needs its middle \"x\" and \"y\""},
        {R"({"type": "landscape shape", "shape": 1, "x": 0, "y": 0})", "a \"landscape shape\" needs a \"recipe\" file beside a source file"},
    };
    for (const auto& r : refused) {
        // Each round overwrites the same source file, and the temporary stream closes it before it
        // is drawn.
        std::ofstream(source, std::ios::trunc) << R"({"width": 8, "height": 6, "shapes": [)" << r.shape << "]}";
        EXPECT_FALSE(DrawPictureFile(source, QIM_FONT_FOLDER, &picture, &error)) << r.shape;
        // DrawPictureFile puts the path of the source in front of the reason; DrawPicture, used
        // below, has no path and gives the reason alone.
        EXPECT_EQ(error, source + ": " + r.error);
    }
    // A source that is no file has no folder for the recipe.
    const json inMemory = json::parse(R"({"width": 8, "height": 6, "shapes": [
        {"type": "landscape shape", "recipe": "shapes/Bar.json", "shape": 1, "x": 5, "y": 3}]})");
    EXPECT_FALSE(DrawPicture(inMemory, QIM_FONT_FOLDER, &picture, &error));
    EXPECT_EQ(error, "a \"landscape shape\" needs a \"recipe\" file beside a source file");
    fs::remove_all(dir);
}

// A picture of another source: each pixel the alpha-weighted mean of the source pixels whose
// middles it holds, the largest rectangle of the source's shape centred in "to".
TEST(Picture, APictureOfAnotherSourceIsItsPixelsMeanedDown)
{
    char pattern[] = "/tmp/qim_pictc_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    // 4 x 2: the left half red; at the right only pixel (2, 0) blue, the rest clear.
    std::ofstream(dir / "s.json") << R"({"width": 4, "height": 2, "shapes": [
        {"type": "rect", "left": 0, "top": 0, "right": 2, "bottom": 2, "colour": [255, 0, 0]},
        {"type": "rect", "left": 2, "top": 0, "right": 3, "bottom": 1, "colour": [0, 0, 255]}]})";
    // This source is valid but draws a picture itself, and serves only the refusal further down.
    std::ofstream(dir / "nested.json") << R"({"width": 4, "height": 4, "shapes": [
        {"type": "picture", "source": "s.json", "from": [0, 0, 4, 2], "to": [0, 0, 4, 4]}]})";
    const std::string source = (dir / "p.json").string();
    // "from" and "to" are left, top, width and height, unlike a rectangle's four edges: the second
    // shape takes the red half and puts it at (2, 2), 2 pixels wide and high.
    std::ofstream(source) << R"({"width": 4, "height": 4, "background": [0, 0, 0, 0], "shapes": [
        {"type": "picture", "source": "s.json", "from": [0, 0, 4, 2], "to": [0, 0, 2, 2]},
        {"type": "picture", "source": "s.json", "from": [0, 0, 2, 2], "to": [2, 2, 2, 2]}]})";
    Picture picture;
    std::string error;
    ASSERT_TRUE(DrawPictureFile(source, QIM_FONT_FOLDER, &picture, &error)) << error;
    const auto at = [&](int x, int y) {
        const uint8_t* p = &picture.rgba[(y * 4 + x) * 4];
        return Pack(p[0], p[1], p[2], p[3]);
    };
    // 4 x 2 into 2 x 2: 2 x 1, in rows 0 to 1 from the top at row (2 - 1) / 2 = 0. Pixel 0 holds
    // four reds; pixel 1 one blue and three clear: blue at alpha (255 + 2) / 4 = 64.
    EXPECT_EQ(at(0, 0), Pack(255, 0, 0, 255));
    // Weighting by alpha keeps the blue at 255, since clear pixels have no say in the colour. A
    // plain mean would give a blue of 64 and darken every edge.
    EXPECT_EQ(at(1, 0), Pack(0, 0, 255, 64));
    // The scaled picture is one row high, so row 1 of its "to" rectangle keeps the clear
    // background; the source's shape is never stretched to fill it.
    EXPECT_EQ(at(0, 1), 0u);
    // The red half, square, into the bottom right quarter: all red.
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) EXPECT_EQ(at(x, y), Pack(255, 0, 0, 255)) << x << "," << y;
    // The first case starts at column 2 and is 4 wide, so it would end at column 6 of a source
    // with 4. Because a source that draws a picture is refused as a source, pictures nest one
    // level deep and cannot refer to each other in a circle.
    const struct {
        const char* shape;
        const char* error;
    } refused[] = {
        {R"({"type": "picture", "source": "s.json", "from": [2, 0, 4, 2], "to": [0, 0, 2, 2]})", "a picture's \"from\" reaches outside \"s.json\""},
        {R"({"type": "picture", "source": "s.json", "from": [0, 0, 4, 2], "to": [0, 0, 0, 2]})",
         "a picture's \"to\" is not [left, top, width, height] in whole pixels of 1 to 2048"},
        {R"({"type": "picture", "source": "nested.json", "from": [0, 0, 4, 4], "to": [0, 0, 2, 2]})", "\"nested.json\" draws a picture itself"},
        {R"({"type": "picture", "source": "none.json", "from": [0, 0, 4, 4], "to": [0, 0, 2, 2]})", "\"none.json\" is no picture source"},
        {R"({"type": "picture", "from": [0, 0, 4, 4], "to": [0, 0, 2, 2]})", "a \"picture\" needs a \"source\" file beside a source file"},
    };
    for (const auto& r : refused) {
        std::ofstream(source, std::ios::trunc) << R"({"width": 4, "height": 4, "shapes": [)" << r.shape << "]}";
        // The same picture and error serve all rounds, so each refusal has to replace the reason
        // of the one before.
        EXPECT_FALSE(DrawPictureFile(source, QIM_FONT_FOLDER, &picture, &error)) << r.shape;
        EXPECT_EQ(error, source + ": " + r.error);
    }
    fs::remove_all(dir);
}

TEST(Picture, PlaceholdersTakeTheirValuesAndOtherDollarsStay)
{
    // "E" has an empty value, which is not the same as none: "$(E)0" becomes "0", while an unknown
    // name is an error.
    const PictureValues values = {{"A", "1"}, {"B_2", "22"}, {"E", ""}};
    // A dollar sign that opens no complete placeholder is copied: one before a digit, one with a
    // blank or nothing between the brackets, and one whose bracket never closes. The first ")"
    // ends a name, so "$(A))" keeps the second.
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"$(A)$(B_2)", "122"}, {"[$(A), $(E)0]", "[1, 0]"}, {"cost $5 $( $() $(A", "cost $5 $( $() $(A"},
        {"$(A))", "1)"},       {"", ""},
    };
    for (const auto& c : cases) {
        std::string filled, error;
        ASSERT_TRUE(FillPlaceholders(c.text, values, &filled, &error)) << c.text << ": " << error;
        EXPECT_EQ(filled, c.filled) << c.text;
    }
    std::string filled, error;
    // One name without a value refuses the whole text, even after another was filled in, and the
    // message quotes the placeholder as it was written.
    EXPECT_FALSE(FillPlaceholders("[$(A), $(C)]", values, &filled, &error));
    EXPECT_EQ(error, "\"$(C)\" has no value");
}

// A 2 x 2 picture: the top left pixel (1, 2, 3), the others the background (10, 20, 30, 40).
// The TGA stores the bottom row first, each pixel as B, G, R, A.
TEST(Picture, TheProgramWritesTgaWithItsPlaceholdersFilledIn)
{
    char pattern[] = "/tmp/qim_pictc_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    // The ending is in capitals, so this also checks that the tool recognises the format whatever
    // the case of the ending.
    const std::string source = (dir / "p.json").string(), out = (dir / "p.TGA").string();
    // Until "$(BG)" is replaced this is not valid JSON. The value is put in as plain text, so one
    // placeholder can stand for all four numbers of the array.
    std::ofstream(source) << R"({"width": 2, "height": 2, "background": [$(BG)], "shapes": [
        {"type": "rect", "left": 0, "top": 0, "right": 1, "bottom": 1, "colour": [1, 2, 3]}]})";
    std::ostringstream err;
    const char* argv[] = {"pictc", "--set", "BG=10, 20, 30, 40", source.c_str(), QIM_FONT_FOLDER, out.c_str()};
    ASSERT_EQ(RunPictureTool(6, argv, err), 0) << err.str();
    std::ifstream in(out, std::ios::binary);
    const std::string tga(std::istreambuf_iterator<char>(in), {});
    const uint8_t want[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8,
                            30, 20, 10, 40, 30, 20, 10, 40, 3, 2, 1, 255, 30, 20, 10, 40};
    // The length is passed explicitly because the first byte is zero, which would end a C string
    // at once. The 18 bytes of the header and 4 pixels of 4 bytes make 34, and the comparison also
    // fails on anything after them.
    EXPECT_EQ(tga, std::string(reinterpret_cast<const char*>(want), sizeof(want)));

    std::ostringstream unset;
    const char* without[] = {"pictc", source.c_str(), QIM_FONT_FOLDER, out.c_str()};
    // A placeholder without a value is a fault of the source, so the code is 1 and the message
    // names the file. No usage text is expected here.
    EXPECT_EQ(RunPictureTool(4, without, unset), 1);
    EXPECT_EQ(unset.str(), "pictc: " + source + ": \"$(BG)\" has no value\n");
    // Both counts cut the valid list short: 3 ends after the value of "--set", and 5 has the
    // source and the font folder but no output file.
    for (int argc : {3, 5}) {
        std::ostringstream usage;
        EXPECT_EQ(RunPictureTool(argc, argv, usage), 2) << argc;
        EXPECT_NE(usage.str().find("usage: pictc [--set NAME=VALUE]..."), std::string::npos);
    }
    // A pair whose name is empty counts as a wrong call, so the code is 2 although the number of
    // arguments is right.
    const char* badPair[] = {"pictc", "--set", "=1", source.c_str(), QIM_FONT_FOLDER, out.c_str()};
    std::ostringstream usage;
    EXPECT_EQ(RunPictureTool(6, badPair, usage), 2);
    fs::remove_all(dir);
}

}  // namespace
