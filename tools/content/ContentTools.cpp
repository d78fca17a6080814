/*
 * Turns a JSON recipe into the bytes of a shape file, a fort's TGA or a level's PNG. Run carries
 * the command-line tools: it parses the arguments, reads the recipe, calls the builder it was
 * given and writes the output last, so a refused recipe leaves an existing output file alone.
 * Shape files and fort pictures share DrawShapes, while levels fill one raster as large as the
 * picture. Steps return false with a reason in *pError, and their callers put the shape, point,
 * lesson or fort in front of it. Recipe sizes are in pixels at scale 1 and are multiplied by the
 * scale as they are read.
 */
#include "tools/content/ContentTools.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "game/data/shapes/ShapeSet.h"
#include "game/world/landscape/LevelPicture.h"
#include "tools/content/FortPicture.h"
#include "tools/content/ShapeRaster.h"

using nlohmann::json;

namespace {

// The command line: an optional "--scale N" (1 to 4), an optional "--shapes I,J,..." (the
// recipe's shapes to write, in that order: a high-resolution set may keep other slots), a
// recipe and an output.
struct Arguments {
    // Multiplies the recipe's pixel sizes: a width of 100 at scale 4 draws 400 pixels.
    uint32_t scale = 1;
    // Empty means that all shapes are written.
    std::vector<uint32_t> pick;
    // A fort's picture ("--tga N", fort 1 to 26) checked against the fort's shape file ("--lup").
    uint32_t fort = 0;
    // For the command line this is the path to open; DrawFortPicture puts only a name for the
    // reasons here. `fort` and `lup` are given together or not at all, and fort 0 stands for "not
    // given".
    std::string lup;
    std::string recipe, out;
};

// Appends the indices in the order given and keeps duplicates, so "2,0,2" writes shape 2 twice.
// Whether an index exists is tested in DrawShapes, once the number of shapes is known.
bool ParsePick(const std::string& text, std::vector<uint32_t>* pPick)
{
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // At most three digits reach std::stoul, so it can neither throw nor overflow. An empty
        // item, as in "3,,1", is refused.
        if (item.empty() || item.size() > 3 || item.find_first_not_of("0123456789") != std::string::npos) return false;
        pPick->push_back(static_cast<uint32_t>(std::stoul(item)));
    }
    return !pPick->empty();
}

// Options come in pairs before the two paths. A repeated "--scale" replaces the earlier one; a
// repeat of the other options is refused.
bool ParseArguments(const std::vector<std::string>& args, Arguments* pArgs)
{
    size_t i = 0;
    // Runs only while at least one argument follows the pair. With "--scale 2 R OUT" it takes one
    // pair and stops at i = 2, leaving exactly the two paths.
    while (i + 2 < args.size()) {
        if (args[i] == "--scale") {
            if (args[i + 1].size() != 1 || args[i + 1][0] < '1' || args[i + 1][0] > '4') return false;
            pArgs->scale = static_cast<uint32_t>(args[i + 1][0] - '0');
        } else if (args[i] == "--shapes") {
            if (!pArgs->pick.empty() || !ParsePick(args[i + 1], &pArgs->pick)) return false;
        } else if (args[i] == "--tga") {
            const std::string& n = args[i + 1];
            // A fort already set is refused here, which works because 0 never passes the range
            // test below.
            if (pArgs->fort || n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos) return false;
            pArgs->fort = static_cast<uint32_t>(std::stoul(n));
            if (pArgs->fort < 1 || pArgs->fort > kFortCount) return false;
        } else if (args[i] == "--lup") {
            if (!pArgs->lup.empty() || args[i + 1].empty()) return false;
            pArgs->lup = args[i + 1];
        } else {
            return false;
        }
        i += 2;
    }
    // The size test comes first and also guards the two reads below: with fewer than two arguments
    // i is still 0 and the sizes differ. The second half demands "--tga" and "--lup" together.
    if (args.size() != i + 2 || (pArgs->fort != 0) != !pArgs->lup.empty()) return false;
    pArgs->recipe = args[i];
    pArgs->out = args[i + 1];
    return true;
}

// The parser is told not to throw, so broken JSON comes back as a discarded value and becomes a
// reason like any other.
bool ReadRecipe(const std::string& path, json* pRecipe, std::string* pError)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *pError = "cannot be opened";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    *pRecipe = json::parse(text.str(), nullptr, false);
    if (pRecipe->is_discarded() || !pRecipe->is_object()) {
        *pError = "is no JSON object";
        return false;
    }
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* pError)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a write that fails only then still shows in the
    // stream's state below.
    out.close();
    if (!out) {
        *pError = "cannot write " + path;
        return false;
    }
    return true;
}

// A positive whole number of the recipe times the scale, at most the limit.
bool ReadSide(const json& object, const char* key, uint32_t scale, uint64_t limit, uint32_t* pValue,
              std::string* pError)
{
    // The order matters: the key must exist before the const object is indexed, and the value must
    // be at least 1 before it is cast to unsigned. The limit holds for the scaled side, while the
    // reason gives the range in recipe units: with a limit of 25728 at scale 2 it says 1 to 12864.
    if (!object.contains(key) || !object[key].is_number_integer() || object[key].get<int64_t>() < 1 ||
        uint64_t(object[key].get<int64_t>()) * scale > limit) {
        *pError = std::string("\"") + key + "\" is no whole number from 1 to " + std::to_string(limit / scale);
        return false;
    }
    *pValue = static_cast<uint32_t>(object[key].get<int64_t>()) * scale;
    return true;
}

// A recipe may say which of the game's files it makes ("kind"): a girder file holds the eight
// girders of the cursor, girder 0 wide enough for the bridge tiles to touch at the file's
// scale; a boomerang file holds its sixteen turns. Other files are not checked further.
bool CheckKind(const json& recipe, uint32_t scale, const std::vector<LandscapeShape>& shapes, std::string* pError)
{
    // Gets the shapes after "--shapes" has picked and reordered them, so the counts and girder 0
    // are those of the file to be written.
    if (!recipe.contains("kind")) return true;
    const std::string kind = ShapeRaster::ReadString(recipe, "kind");
    if (kind == "girder") {
        // Shape widths are already scaled, so the least width is scaled as well.
        const uint32_t least = (kBridgeTileSpacing + kBridgeGirderTrim) * scale;
        if (shapes.size() != kGirderShapeCount) {
            *pError = "a girder file holds " + std::to_string(kGirderShapeCount) + " shapes, not " +
                      std::to_string(shapes.size());
            return false;
        }
        // Read only after the count test, which ensures that there is a shape 0.
        if (shapes[0].uWidth < least) {
            *pError = "girder 0 is " + std::to_string(shapes[0].uWidth) + " pixels wide: bridge tiles touch only from " +
                      std::to_string(least);
            return false;
        }
        return true;
    }
    if (kind == "boomerang") {
        if (shapes.size() == kBoomerangShapeCount) return true;
        *pError = "a boomerang file holds " + std::to_string(kBoomerangShapeCount) + " shapes, not " +
                  std::to_string(shapes.size());
        return false;
    }
    *pError = "\"kind\" is \"girder\" or \"boomerang\" when given";
    return false;
}

// The recipe's shapes at the scale, only the picked ones (in that order) when some are; *pColour
// tells whether they have colour planes.
bool DrawShapes(const json& recipe, const Arguments& args, bool* pColour, std::vector<LandscapeShape>* pShapes,
                std::string* pError)
{
    // Every shape of the recipe is drawn and checked before any is picked, so a fault in a shape
    // that is not picked still refuses the recipe. The two results are set only on success.
    const uint32_t scale = args.scale;
    if (!recipe.contains("colour") || !recipe["colour"].is_boolean()) {
        *pError = "\"colour\" must be true (colour planes) or false (masks only)";
        return false;
    }
    const bool colour = recipe["colour"].get<bool>();
    const json& shapes = recipe.value("shapes", json::array());
    if (!shapes.is_array() || shapes.empty()) {
        *pError = "\"shapes\" must list at least one shape";
        return false;
    }
    // "count" is held against the recipe's own list, not against the number picked.
    if (!recipe.contains("count") || !recipe["count"].is_number_integer() ||
        recipe["count"].get<int64_t>() != static_cast<int64_t>(shapes.size())) {
        *pError = "\"count\" must be the number of shapes (" + std::to_string(shapes.size()) + ")";
        return false;
    }
    std::vector<LandscapeShape> out;
    for (size_t n = 0; n < shapes.size(); ++n) {
        const json& s = shapes[n];
        const std::string where = "shape " + std::to_string(n) + ": ";
        LandscapeShape shape;
        if (!s.is_object() || !ReadSide(s, "width", scale, ShapeSet::kMaxSide, &shape.uWidth, pError) ||
            !ReadSide(s, "height", scale, ShapeSet::kMaxSide, &shape.uHeight, pError)) {
            *pError = where + *pError;
            return false;
        }
        // Multiplied in 64 bits and held against the limit before the raster and the planes are
        // allocated.
        const uint64_t pixels = uint64_t{shape.uWidth} * shape.uHeight;
        if (pixels > ShapeSet::kMaxPixels) {
            *pError = where + "more pixels than any landscape";
            return false;
        }
        ShapeRaster raster(shape.uWidth, shape.uHeight, 0);
        if (!raster.Fill(s.value("fill", json::array()), scale, pError)) {
            *pError = where + *pError;
            return false;
        }
        // Without an anchor the middle is used, in recipe units because it is scaled below like a
        // given one. A recipe width of 101 at scale 2 is 202 pixels: 202 / 2 / 2 = 50, which
        // becomes 100.
        const json anchor = s.value("anchor", json::array({shape.uWidth / scale / 2, shape.uHeight / scale / 2}));
        if (!anchor.is_array() || anchor.size() != 2 || !anchor[0].is_number_integer() ||
            !anchor[1].is_number_integer()) {
            *pError = where + "\"anchor\" is no [x, y] of whole numbers";
            return false;
        }
        shape.uAnchorX = static_cast<uint32_t>(anchor[0].get<int64_t>()) * scale;
        shape.uAnchorY = static_cast<uint32_t>(anchor[1].get<int64_t>()) * scale;
        shape.pMask = std::make_unique<uint8_t[]>(pixels);
        // Without colour the plane stays null, which is how CopyShapes-like code below and
        // MakeFortPicture tell a shape of masks only.
        if (colour) shape.pColours = std::make_unique<uint8_t[]>(pixels * 3);
        bool marked = false;
        for (size_t i = 0; i < pixels; ++i) {
            // A packed pixel has alpha in its top byte and red in its lowest: 0xC8102030 gives the
            // mask byte 200 and the colour bytes 0x30, 0x20, 0x10.
            const uint32_t p = raster.GetPixels()[i];
            shape.pMask[i] = static_cast<uint8_t>(p >> 24);
            marked |= shape.pMask[i] >= 65;
            if (colour)
                for (size_t k = 0; k < 3; ++k) shape.pColours[i * 3 + k] = static_cast<uint8_t>(p >> (8 * k));
        }
        // The landscape takes a mask byte of 65 or more only.
        if (!marked) {
            *pError = where + "no pixel of alpha 65 or more: it would leave no mark";
            return false;
        }
        out.push_back(std::move(shape));
    }
    if (!args.pick.empty()) {
        std::vector<LandscapeShape> picked;
        // An index may be picked more than once, so each pick copies the planes. Moving them would
        // leave null planes for the second pick.
        for (uint32_t i : args.pick) {
            if (i >= out.size()) {
                *pError = "\"--shapes\" names shape " + std::to_string(i) + " of " + std::to_string(out.size());
                return false;
            }
            LandscapeShape& s = out[i];
            LandscapeShape copy{s.uWidth, s.uHeight, s.uAnchorX, s.uAnchorY, nullptr, nullptr};
            // The planes carry no length of their own; it comes from the sides, with three colour
            // bytes to a pixel.
            const size_t pixels = size_t{s.uWidth} * s.uHeight;
            copy.pMask = std::make_unique<uint8_t[]>(pixels);
            std::copy_n(s.pMask.get(), pixels, copy.pMask.get());
            if (s.pColours) {
                copy.pColours = std::make_unique<uint8_t[]>(pixels * 3);
                std::copy_n(s.pColours.get(), pixels * 3, copy.pColours.get());
            }
            picked.push_back(std::move(copy));
        }
        out = std::move(picked);
    }
    *pColour = colour;
    *pShapes = std::move(out);
    return true;
}

bool BuildShapeSet(const json& recipe, const Arguments& args, std::vector<uint8_t>* pBytes, std::string* pError)
{
    bool colour = false;
    std::vector<LandscapeShape> shapes;
    // CheckKind needs the finished shapes, so it runs second, and only when drawing succeeded.
    if (!DrawShapes(recipe, args, &colour, &shapes, pError) || !CheckKind(recipe, args.scale, shapes, pError)) return false;
    // The first argument is 0 for shapes with colour planes and 1 for masks only.
    if (!ShapeSet::Write(colour ? 0 : 1, shapes, pBytes)) {
        *pError = "the shapes do not make a shape file";
        return false;
    }
    return true;
}

// Fort args.fort's picture from the recipe, held against the bytes of its shape file.
bool BuildFortTgaFrom(const json& recipe, const Arguments& args, const std::vector<uint8_t>& lup, std::vector<uint8_t>* pBytes,
                      std::string* pError)
{
    bool colour = false;
    std::vector<LandscapeShape> shapes;
    bool built = DrawShapes(recipe, args, &colour, &shapes, pError);
    // Counted after picking, so a recipe of several shapes serves when "--shapes" names one of
    // them. A failed drawing keeps its own reason.
    if (built && shapes.size() != 1) {
        *pError = "a fort's recipe draws one shape, not " + std::to_string(shapes.size());
        built = false;
    }
    return built && MakeFortPicture(shapes[0], args.lup, lup.data(), lup.size(), pBytes, pError);
}

// Every reason of a fort's picture names the fort.
std::string FortReason(uint32_t fort, const std::string& reason) { return "fort " + std::to_string(fort) + ": " + reason; }

bool BuildFortTga(const json& recipe, const Arguments& args, std::vector<uint8_t>* pBytes, std::string* pError)
{
    // Opened at the end so that tellg gives the size for the buffer; the read then starts again
    // from byte 0. A read that comes up short fails the stream and is refused.
    std::ifstream in(args.lup, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> lup(in ? static_cast<size_t>(in.tellg()) : 0);
    if (!in || !in.seekg(0).read(reinterpret_cast<char*>(lup.data()), static_cast<std::streamsize>(lup.size()))) {
        *pError = args.lup + " cannot be read";
        return false;
    }
    return BuildFortTgaFrom(recipe, args, lup, pBytes, pError);
}

// A level's fixed points, the places its lesson drops crates from or teleports the creature to,
// lie in air: no pixel of the landscape's mask (alpha 201 or more). A "Pixel" point is a pixel
// of the picture at scale 1, multiplied by the scale; a "World" point a world position, at
// 0.48 world units per pixel divided by the scale with y from the bottom row up. Every reason
// names the point (and BuildLevel the recipe's "lesson").
bool CheckLevelPoints(const json& recipe, uint32_t scale, const ShapeRaster& raster, std::string* pError)
{
    // Must run after the raster is filled, because it reads the alpha of the drawn pixels.
    if (!recipe.contains("points")) return true;
    const json& points = recipe["points"];
    if (ShapeRaster::ReadString(recipe, "lesson").empty() || !points.is_array()) {
        *pError = "\"points\" needs a list and the \"lesson\" they are for";
        return false;
    }
    const double unitsPerPixel = 0.48 / scale;
    for (size_t i = 0; i < points.size(); ++i) {
        const json& p = points[i];
        const std::string name = ShapeRaster::ReadString(p, "name");
        const std::string at = "point " + (name.empty() ? std::to_string(i) : "\"" + name + "\"") + ": ";
        // Exactly one of the two keys must be there. With neither, `v` merely refers to the point
        // itself and is refused below before its entries are looked at.
        const bool pixel = p.contains("pixel"), world = p.contains("world");
        const json& v = pixel ? p["pixel"] : world ? p["world"] : p;
        if (pixel == world || !v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            *pError = at + "not one \"pixel\" [column, row] or \"world\" [x, y]";
            return false;
        }
        const double a = v[0].get<double>(), b = v[1].get<double>();
        // Tested before the casts below, since casting a double outside the range of int64_t is
        // undefined.
        if (!ShapeRaster::InRange(a, pError) || !ShapeRaster::InRange(b, pError)) {
            *pError = at + *pError;
            return false;
        }
        // Floor, not truncation, sends -0.5 to column -1 and so outside the picture, where a plain
        // cast would give column 0.
        const int64_t column = static_cast<int64_t>(std::floor(pixel ? a * scale : a / unitsPerPixel));
        // Row 0 is the top, so a world y is taken from the last row. At scale 2 a pixel is 0.24
        // units: in a picture 256 high, y = 12.1 is about 50.4 pixels up, and floor(255 - 50.4)
        // gives row 204.
        const int64_t row = static_cast<int64_t>(std::floor(pixel ? b * scale : (raster.GetHeight() - 1) - b / unitsPerPixel));
        if (column < 0 || row < 0 || column >= raster.GetWidth() || row >= raster.GetHeight()) {
            *pError = at + "pixel (" + std::to_string(column) + ", " + std::to_string(row) + ") lies outside the picture";
            return false;
        }
        const uint32_t alpha = raster.GetPixels()[static_cast<size_t>(row) * raster.GetWidth() + static_cast<size_t>(column)] >> 24;
        if (alpha > 200) {
            *pError = at + "pixel (" + std::to_string(column) + ", " + std::to_string(row) + ") lies in solid ground (alpha " +
                      std::to_string(alpha) + ")";
            return false;
        }
    }
    return true;
}

bool BuildLevelPicture(const json& recipe, const Arguments& args, std::vector<uint8_t>* pBytes, std::string* pError);

// A level picture; a lesson's level names the lesson in every reason it is refused.
bool BuildLevel(const json& recipe, const Arguments& args, std::vector<uint8_t>* pBytes, std::string* pError)
{
    // A wrapper, so that the many refusals of BuildLevelPicture need not add the lesson
    // themselves.
    if (BuildLevelPicture(recipe, args, pBytes, pError)) return true;
    const std::string lesson = ShapeRaster::ReadString(recipe, "lesson");
    if (!lesson.empty()) *pError = lesson + ": " + *pError;
    return false;
}

bool BuildLevelPicture(const json& recipe, const Arguments& args, std::vector<uint8_t>* pBytes, std::string* pError)
{
    const uint32_t scale = args.scale;
    if (!args.pick.empty()) {
        *pError = "a level picture has no shapes to pick";
        return false;
    }
    // The device's texture table and pixel buffer bound every landscape.
    constexpr uint32_t kMaxChunks = 201;
    // Both bounds apply to the scaled picture, so a recipe accepted at scale 1 may be refused at
    // scale 2.
    constexpr uint64_t kMaxPixels = 0x440000;
    uint32_t w = 0, h = 0, background = 0;
    if (!ReadSide(recipe, "width", scale, 128 * kMaxChunks, &w, pError) ||
        !ReadSide(recipe, "height", scale, 128 * kMaxChunks, &h, pError))
        return false;
    // Tested after scaling: a side of 64 passes at scale 2 but not at scale 1.
    if (w % 128 || h % 128) {
        *pError = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + ": sides must be multiples of 128";
        return false;
    }
    // A recipe of 1920 x 896 makes 15 x 7 = 105 chunks at scale 1, but 30 x 14 = 420 at scale 2,
    // more than the 201 allowed. ReadSide has already bounded each side, so the products cannot
    // overflow 64 bits.
    if (uint64_t{w / 128} * (h / 128) > kMaxChunks || uint64_t{w} * h > kMaxPixels) {
        *pError = "the picture is larger than any landscape";
        return false;
    }
    // Without a background the raster starts from 0, whose alpha byte is 0, so undrawn pixels
    // count as air for the points.
    if (recipe.contains("background") && !ShapeRaster::ReadColour(recipe["background"], &background)) {
        *pError = "\"background\" is no colour";
        return false;
    }
    ShapeRaster raster(w, h, background);
    if (!raster.Fill(recipe.value("shapes", json::array()), scale, pError) || !CheckLevelPoints(recipe, scale, raster, pError))
        return false;
    const std::vector<uint8_t> rgba = raster.GetRgba();
    if (!LevelPicture::Encode(rgba.data(), w, h, pBytes)) {
        *pError = "libpng cannot encode the picture";
        return false;
    }
    return true;
}

// `build` is the only part that differs between the tools. The && chain stops at the first
// failure, whose reason is the one printed; 2 is returned for a wrong command line, 1 for any
// later failure.
int Run(const char* pTool, const std::vector<std::string>& args, std::ostream& err,
        bool (*build)(const json&, const Arguments&, std::vector<uint8_t>*, std::string*))
{
    Arguments a;
    if (!ParseArguments(args, &a)) {
        err << "usage: " << pTool << " [--scale N] [--shapes I,J,...] [--tga FORT --lup FORT.Lup] RECIPE.json OUT\n";
        return 2;
    }
    json recipe;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!ReadRecipe(a.recipe, &recipe, &error) || !build(recipe, a, &bytes, &error) ||
        !WriteBytes(a.out, bytes, &error)) {
        // The fort is added here because BuildFortTga leaves it out of its reasons; this way it
        // also precedes a failure to read the recipe or write the output.
        err << pTool << ": " << a.recipe << ": " << (a.fort ? FortReason(a.fort, error) : error) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunLupc(const std::vector<std::string>& args, std::ostream& err)
{
    // The builder is chosen before the arguments are parsed. That does no harm to a malformed
    // line, since Run returns with the usage before it calls the builder.
    const bool tga = std::find(args.begin(), args.end(), "--tga") != args.end();
    return Run("lupc", args, err, tga ? &BuildFortTga : &BuildShapeSet);
}

// Works on bytes in memory and skips ParseArguments, so the caller answers for the ranges. The
// scale must not be 0, because ReadSide and DrawShapes divide by it.
bool DrawFortPicture(const std::string& recipeText, uint32_t scale, uint32_t fort, const std::string& lupName,
                     const std::vector<uint8_t>& lup, std::vector<uint8_t>* pTga, std::string* pError)
{
    const json recipe = json::parse(recipeText, nullptr, false);
    if (recipe.is_discarded() || !recipe.is_object()) {
        *pError = FortReason(fort, "the recipe is no JSON object");
        return false;
    }
    Arguments args;
    args.scale = scale;
    args.fort = fort;
    args.lup = lupName;
    // No Run stands around this call, so the fort is put in front of the reason here.
    if (BuildFortTgaFrom(recipe, args, lup, pTga, pError)) return true;
    *pError = FortReason(fort, *pError);
    return false;
}

int RunLevelPng(const std::vector<std::string>& args, std::ostream& err)
{
    return Run("levelpng", args, err, &BuildLevel);
}
