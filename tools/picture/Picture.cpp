/*
 * Turns a JSON description into pixels and, for the command line, encodes them into a file.
 * Control runs from the tool's arguments to the source file, whose placeholders are filled in
 * before parsing, and on to a loop that paints the shapes in list order, later ones over earlier
 * ones. Text, landscape shapes and nested pictures have painters of their own; a nested picture
 * runs the same drawing function again, one level deep at most. A failure travels back as false
 * with a reason, to which the outer steps add the file's name.
 */
#include "tools/picture/Picture.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "game/world/landscape/LevelPicture.h"
#include "tools/FontCompiler.h"
#include "tools/content/ShapeRaster.h"
#include "tools/content/TgaFile.h"

using nlohmann::json;

namespace {

// Bounds pictures, landscape shapes and both rectangles of a nested picture. The error texts spell
// 2048 out, so a change here has to reach them too.
constexpr uint32_t kMaxSide = 2048;

// The number is compared as 64 bits before it is narrowed, so 4294967297 is refused and does not
// wrap round to 1. 64.0 and -64 fail the unsigned test.
bool ReadSide(const json& source, const char* key, uint32_t* pSide, std::string* pError)
{
    if (!source.contains(key) || !source[key].is_number_unsigned() || source[key].get<uint64_t>() < 1 ||
        source[key].get<uint64_t>() > kMaxSide) {
        *pError = std::string("\"") + key + "\" is not a whole number from 1 to 2048";
        return false;
    }
    *pSide = source[key].get<uint32_t>();
    return true;
}

bool DrawText(const json& shape, const std::string& fontFolder, ShapeRaster* pRaster, std::string* pError)
{
    uint32_t colour = 0;
    const char* keys[] = {"text", "font", "height", "x", "y"};
    for (const char* key : keys)
        if (!shape.contains(key)) {
            *pError = std::string("a text lacks \"") + key + "\"";
            return false;
        }
    if (!shape["text"].is_string() || !shape["font"].is_string() || shape["font"].get<std::string>().find('/') != std::string::npos) {
        *pError = "a text's \"text\" is a string and its \"font\" a file name in the font folder";
        return false;
    }
    if (!shape["height"].is_number_unsigned() || shape["height"].get<uint64_t>() < 4 || shape["height"].get<uint64_t>() > 255) {
        *pError = "a text's \"height\" is 4 to 255 pixels";
        return false;
    }
    if (!shape["x"].is_number() || !shape["y"].is_number()) {
        *pError = "a text's \"x\" and \"y\" are numbers";
        return false;
    }
    if (!ShapeRaster::InRange(shape["x"].get<double>(), pError) || !ShapeRaster::InRange(shape["y"].get<double>(), pError)) return false;
    if (!shape.contains("colour") || !ShapeRaster::ReadColour(shape["colour"], &colour)) {
        *pError = "a text without a colour [r, g, b] or [r, g, b, a] of 0 to 255";
        return false;
    }
    const std::string align = shape.contains("align") ? ShapeRaster::ReadString(shape, "align") : "left";
    if (align != "left" && align != "centre" && align != "right") {
        *pError = "a text's \"align\" is \"left\", \"centre\" or \"right\"";
        return false;
    }
    TextLine line;
    if (!RenderTextLine(fontFolder + "/" + shape["font"].get<std::string>(), shape["height"].get<uint32_t>(),
                        shape["text"].get<std::string>(), &line, pError))
        return false;
    double left = shape["x"].get<double>();
    if (align == "centre") left -= line.width / 2.0;
    if (align == "right") left -= line.width;
    // floor(v + 0.5) rounds the same way on both sides of zero; a plain cast would pull -0.7 and
    // 0.7 both to 0.
    const int64_t x0 = static_cast<int64_t>(std::floor(left + 0.5)), y0 = static_cast<int64_t>(std::floor(shape["y"].get<double>() + 0.5));
    for (uint32_t y = 0; y < line.height; ++y)
        for (uint32_t x = 0; x < line.width; ++x)
            if (const uint8_t c = line.coverage[size_t{y} * line.width + x]) pRaster->Blend(x0 + x, y0 + y, colour, c);
    return true;
}

// The landscape takes the pixels of a shape's mask of 65 or more only.
constexpr uint32_t kStampedAlpha = 65;

// Shape n of the landscape recipe, each of its pixels that the stamp marks drawn in its colour
// with the shape's middle at (x, y).
bool DrawLandscapeShape(const json& shape, const std::string& folder, ShapeRaster* pRaster, std::string* pError)
{
    const std::string file = ShapeRaster::ReadString(shape, "recipe");
    if (folder.empty() || file.empty()) {
        *pError = "a \"landscape shape\" needs a \"recipe\" file beside a source file";
        return false;
    }
    std::ifstream in(folder + "/" + file, std::ios::binary);
    const json recipe = in ? json::parse(in, nullptr, false) : json();
    if (!in || !recipe.is_object() || !recipe.contains("shapes") || !recipe["shapes"].is_array()) {
        *pError = "\"" + file + "\" is no landscape recipe with \"shapes\"";
        return false;
    }
    const json& shapes = recipe["shapes"];
    const json index = shape.value("shape", json());
    if (!index.is_number_unsigned() || index.get<uint64_t>() >= shapes.size()) {
        *pError = "\"shape\" is not one of the " + std::to_string(shapes.size()) + " shapes of \"" + file + "\"";
        return false;
    }
    const json& s = shapes[index.get<size_t>()];
    uint32_t width = 0, height = 0;
    double x = 0, y = 0;
    if (!s.is_object() || !ReadSide(s, "width", &width, pError) || !ReadSide(s, "height", &height, pError)) {
        *pError = "shape " + index.dump() + " of \"" + file + "\": " + (pError->empty() ? "no object" : *pError);
        return false;
    }
    const bool placed = shape.contains("x") && shape["x"].is_number() && shape.contains("y") && shape["y"].is_number();
    if (placed) x = shape["x"].get<double>(), y = shape["y"].get<double>();
    if (!placed || !ShapeRaster::InRange(x, pError) || !ShapeRaster::InRange(y, pError)) {
        *pError = "a \"landscape shape\" needs its middle \"x\" and \"y\"";
        return false;
    }
    // The shape is painted alone on a clear raster first, since the threshold applies to its own
    // finished alpha and not to the picture under it.
    ShapeRaster drawn(width, height, 0);
    if (!drawn.Fill(s.value("fill", json::array()), 1, pError)) return false;
    const int64_t left = std::llround(x - width / 2.0), top = std::llround(y - height / 2.0);
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t column = 0; column < width; ++column) {
            const uint32_t p = drawn.GetPixels()[size_t{row} * width + column];
            // Alpha sits in the top byte. A pixel of alpha 64 is dropped and one of 65 is drawn at
            // full strength, so no half-transparent edge is left.
            if ((p >> 24) >= kStampedAlpha) pRaster->Blend(left + column, top + row, p | 0xFF000000u, 255);
        }
    return true;
}

// A "picture": the pixels [left, top, width, height] of another picture source (a file beside
// this one) drawn into the rectangle "to", as large as fits with their shape kept and centred
// there (never larger than they are), blended over what is under them. Each pixel drawn is the mean of the source pixels
// whose middles fall inside it (weighted by their alpha), so the same sources give the same
// pixels. The picture drawn may not draw pictures itself.
bool DrawSubPicture(const json& shape, const std::string& fontFolder, const std::string& folder, ShapeRaster* pRaster,
                    bool* pDrawsText, std::string* pError)
{
    const std::string file = ShapeRaster::ReadString(shape, "source");
    if (folder.empty() || file.empty()) {
        *pError = "a \"picture\" needs a \"source\" file beside a source file";
        return false;
    }
    int64_t from[4] = {}, to[4] = {};
    // Inside the pairs the arrays decay to pointers, so out writes straight into from and to. The
    // limit of 4096 keeps the later sums of offsets and sizes small.
    for (auto [key, out] : {std::pair{"from", from}, std::pair{"to", to}}) {
        const json v = shape.value(key, json());
        bool ok = v.is_array() && v.size() == 4;
        for (size_t i = 0; ok && i < 4; ++i) ok = v[i].is_number_integer() && std::llabs(v[i].get<int64_t>()) <= 4096;
        if (ok) for (size_t i = 0; i < 4; ++i) out[i] = v[i].get<int64_t>();
        if (!ok || out[2] < 1 || out[3] < 1 || out[2] > kMaxSide || out[3] > kMaxSide) {
            *pError = std::string("a picture's \"") + key + "\" is not [left, top, width, height] in whole pixels of 1 to 2048";
            return false;
        }
    }
    std::ifstream in(folder + "/" + file, std::ios::binary);
    const json source = in ? json::parse(in, nullptr, false) : json();
    if (!in || !source.is_object()) {
        *pError = "\"" + file + "\" is no picture source";
        return false;
    }
    // This check ends the recursion: DrawPicture comes back here for each "picture" shape, so a
    // file that names itself would otherwise be drawn without end.
    for (const json& inner : source.value("shapes", json::array()))
        if (ShapeRaster::ReadString(inner, "type") == "picture") {
            *pError = "\"" + file + "\" draws a picture itself";
            return false;
        }
    Picture drawn;
    // The inner source gets its own folder, so the files it names are looked for beside it and not
    // beside the outer source.
    if (!DrawPicture(source, fontFolder, &drawn, pError, std::filesystem::path(folder + "/" + file).parent_path().string())) {
        *pError = "\"" + file + "\": " + *pError;
        return false;
    }
    *pDrawsText = *pDrawsText || drawn.drawsText;
    // The inner picture's size is known only once it is drawn, so the test stands here. It keeps
    // the index into drawn.rgba below in bounds.
    if (from[0] < 0 || from[1] < 0 || from[0] + from[2] > drawn.width || from[1] + from[3] > drawn.height) {
        *pError = "a picture's \"from\" reaches outside \"" + file + "\"";
        return false;
    }
    // The largest rectangle of the source's shape inside "to", in whole pixels, centred.
    int64_t w = to[2], h = from[3] * to[2] / from[2];
    // The full width is tried first; if the height that follows is too tall, the height rules. 64
    // x 32 pixels put into 32 x 32 give 32 x 16, while 32 x 64 give h = 64 at first, then 16 x 32.
    if (h > to[3]) h = to[3], w = from[2] * to[3] / from[3];
    // Never larger than the source's pixels (each drawn pixel means at least one of them).
    w = std::clamp<int64_t>(w, 1, from[2]), h = std::clamp<int64_t>(h, 1, from[3]);
    // The clamp above also lifts a side the division made 0: 2048 x 1 into 32 x 32 gives h = 32 /
    // 2048 = 0, then 1. An odd pixel left over goes to the right or the bottom.
    const int64_t left = to[0] + (to[2] - w) / 2, top = to[1] + (to[3] - h) / 2;
    std::vector<uint64_t> sums(static_cast<size_t>(w * h) * 5, 0);  // alpha-weighted red, green, blue; alpha; count
    for (int64_t y = 0; y < from[3]; ++y)
        for (int64_t x = 0; x < from[2]; ++x) {
            // The middle of source column x, x + 0.5, is scaled by w / from[2], with both sides
            // doubled to stay in whole numbers. From 64 to 32 columns, x = 1 gives 96 / 128 = 0
            // and x = 2 gives 160 / 128 = 1; the last, 63, gives 31, so the index stays below w.
            const int64_t dx = (2 * x + 1) * w / (2 * from[2]), dy = (2 * y + 1) * h / (2 * from[3]);
            const uint8_t* p = &drawn.rgba[(static_cast<size_t>(from[1] + y) * drawn.width + static_cast<size_t>(from[0] + x)) * 4];
            uint64_t* s = &sums[static_cast<size_t>(dy * w + dx) * 5];
            for (int c = 0; c < 3; ++c) s[c] += uint64_t{p[c]} * p[3];
            s[3] += p[3];
            s[4] += 1;
        }
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            const uint64_t* s = &sums[static_cast<size_t>(y * w + x) * 5];
            // Pixels without any alpha are left alone, which also keeps the divisions below from
            // dividing by zero.
            if (!s[4] || !s[3]) continue;
            uint32_t colour = 0;
            // Adding half the divisor rounds to the nearest. An opaque red pixel and a clear one
            // give red 65025 / 255 = 255 and alpha 255 / 2, rounded to 128: the colour stays full
            // and only the cover is halved.
            for (int c = 0; c < 3; ++c) colour |= static_cast<uint32_t>((s[c] + s[3] / 2) / s[3]) << (8 * c);
            const uint8_t alpha = static_cast<uint8_t>((s[3] + s[4] / 2) / s[4]);
            pRaster->Blend(left + x, top + y, colour | 0xFF000000u, alpha);
        }
    return true;
}

}  // namespace

// Paints onto a local raster and fills pPicture at the very end, so a refused source leaves the
// caller's picture as it was. An unknown key at the top level is an error, which catches misspelt
// ones.
bool DrawPicture(const json& source, const std::string& fontFolder, Picture* pPicture, std::string* pError, const std::string& folder)
{
    if (!source.is_object()) {
        *pError = "not a JSON object";
        return false;
    }
    for (const auto& [key, value] : source.items())
        if (key != "width" && key != "height" && key != "background" && key != "shapes") {
            *pError = "unknown key \"" + key + "\"";
            return false;
        }
    uint32_t width = 0, height = 0, background = 0;
    if (!ReadSide(source, "width", &width, pError) || !ReadSide(source, "height", &height, pError)) return false;
    if (source.contains("background") && !ShapeRaster::ReadColour(source["background"], &background)) {
        *pError = "\"background\" is no colour";
        return false;
    }
    const json shapes = source.value("shapes", json::array());
    if (!shapes.is_array()) {
        *pError = "\"shapes\" is no list";
        return false;
    }
    ShapeRaster raster(width, height, background);
    bool drawsText = false;
    for (const json& shape : shapes) {
        const std::string type = ShapeRaster::ReadString(shape, "type");
        // A type not named here goes to the raster's Fill as a list of one, so which other types
        // exist is decided there.
        const bool drawn = type == "text"              ? DrawText(shape, fontFolder, &raster, pError)
                           : type == "landscape shape" ? DrawLandscapeShape(shape, folder, &raster, pError)
                           : type == "picture"         ? DrawSubPicture(shape, fontFolder, folder, &raster, &drawsText, pError)
                                                       : raster.Fill(json::array({shape}), 1, pError);
        if (!drawn) return false;
        drawsText = drawsText || type == "text";
    }
    pPicture->drawsText = drawsText;
    pPicture->width = width;
    pPicture->height = height;
    pPicture->rgba = raster.GetRgba();
    return true;
}

// Copies the text up to a "$(", puts the value in and goes on behind the ")". Values go in as raw
// text and are not searched again: "[$(BODY)]" with BODY = "250, 200, 40" becomes "[250, 200,
// 40]", and a value holding "$(N)" stays as it is. pFilled is set only on success.
bool FillPlaceholders(const std::string& text, const PictureValues& values, std::string* pFilled, std::string* pError)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t start = text.find("$(", i);
        if (start == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, start - i);
        // The cast to unsigned char is needed because isalnum is undefined for the negative values
        // that a char of UTF-8 text can have.
        size_t end = start + 2;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
        if (end == start + 2 || end >= text.size() || text[end] != ')') {
            out.append("$(");  // no placeholder: left for the JSON reader to judge
            // Only these two characters are passed over, so a placeholder inside is still found:
            // "$($(N))" with N = 7 becomes "$(7)".
            i = start + 2;
            continue;
        }
        const std::string name = text.substr(start + 2, end - start - 2);
        const auto it = values.find(name);
        if (it == values.end()) {
            *pError = "\"$(" + name + ")\" has no value";
            return false;
        }
        out += it->second;
        i = end + 1;
    }
    *pFilled = std::move(out);
    return true;
}

// Adds to what the map holds, a new string replacing an old one of the same name. Values stored
// before a faulty one stay in the map.
bool ReadPictureValues(const json& given, PictureValues* pValues, std::string* pError)
{
    if (!given.is_object()) {
        *pError = "\"PictureValues\" is not an object of strings";
        return false;
    }
    for (const auto& [key, value] : given.items()) {
        if (!value.is_string()) {
            *pError = "\"PictureValues\": " + key + " is not a string";
            return false;
        }
        (*pValues)[key] = value.get<std::string>();
    }
    return true;
}

// Filling comes before parsing because a placeholder may stand where JSON wants a number, which
// the parser would refuse.
bool DrawPictureFile(const std::string& path, const std::string& fontFolder, Picture* pPicture, std::string* pError,
                     const PictureValues& values)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    std::string filled;
    if (in && !FillPlaceholders(text.str(), values, &filled, pError)) {
        *pError = path + ": " + *pError;
        return false;
    }
    const json source = in ? json::parse(filled, nullptr, false) : json();
    if (!in || source.is_discarded()) {
        *pError = path + ": " + (in ? "not JSON" : "cannot be opened");
        return false;
    }
    if (!DrawPicture(source, fontFolder, pPicture, pError, std::filesystem::path(path).parent_path().string())) {
        *pError = path + ": " + *pError;
        return false;
    }
    return true;
}

int RunPictureTool(int argc, const char* const* argv, std::ostream& err)
{
    PictureValues values;
    int first = 1;
    // Each --set takes two arguments, so one pair moves first from 1 to 3. The split is at the
    // first '=', so a value may hold more of them or be empty; a repeated name keeps its last
    // value.
    for (; first + 1 < argc && std::string(argv[first]) == "--set"; first += 2) {
        const std::string pair = argv[first + 1];
        const size_t equals = pair.find('=');
        // A pair without a name or '=' leaves first at its "--set", which the "--" test below
        // turns into the usage text even when just three arguments remain.
        if (equals == 0 || equals == std::string::npos) break;
        values[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    if (argc - first != 3 || std::string(argv[first]).rfind("--", 0) == 0) {
        err << "usage: pictc [--set NAME=VALUE]... SOURCE FONT-FOLDER OUT\n"
               "  draws the picture SOURCE describes (its \"$(NAME)\" filled in) into OUT, a 32-bit TGA file\n"
               "  when OUT ends in \".tga\", else a PNG file\n";
        return 2;
    }
    const std::string source = argv[first], fonts = argv[first + 1], out = argv[first + 2];
    Picture picture;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!DrawPictureFile(source, fonts, &picture, &error, values)) {
        err << "pictc: " << error << "\n";
        return 1;
    }
    const bool tga = out.size() >= 4 && strcasecmp(out.c_str() + out.size() - 4, ".tga") == 0;
    if (tga) bytes = EncodeTga32(picture.rgba.data(), picture.width, picture.height, false);
    else if (!LevelPicture::Encode(picture.rgba.data(), picture.width, picture.height, &bytes)) {
        err << "pictc: " << source << ": libpng cannot encode the picture\n";
        return 1;
    }
    // OUT is opened only once the bytes are ready, so a failed drawing or encoding leaves an
    // existing file untouched.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    // The flush brings out errors, such as a full disk, that a buffered write may not show yet.
    if (!file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
        err << "pictc: " << out << ": cannot be written\n";
        return 1;
    }
    return 0;
}
