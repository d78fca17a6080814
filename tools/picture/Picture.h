// The picture tool pictc: flat pictures (the logos and other interface art) drawn from a JSON
// source of shapes and lines of text. Shapes are those of the content tools' raster
// (rectangles, circles, polygons: flat colours replacing what is under them); a "text" shape is
// a line set through the font tool's FreeType sizing and blended over what is under it.
//
//   { "width": 256, "height": 128, "background": [0, 0, 0, 0],
//     "shapes": [ { "type": "circle", "x": 64, "y": 64, "radius": 40, "colour": [250, 200, 40] },
//                 { "type": "text", "text": "PELLUMS", "font": "DejaVuSans-Bold.ttf", "height": 40,
//                   "x": 128, "y": 44, "align": "centre", "colour": [255, 255, 255] } ] }
//
// Coordinates are pixels from the top left; a text's (x, y) is the top of its line at its left
// end, its middle ("align": "centre") or its right end ("right"). Fonts are files of the font
// folder. The same source gives the same pixels every time.
//
// A source file may hold placeholders "$(NAME)" that its caller fills in before it is read, so
// that one source paints a family of pictures (the team skins, the numbered hats):
//   "colour": [$(BODY)], "text": "$(N)"
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
    bool drawsText = false;     // a "text" shape drew into it (or into a picture it draws)
};

// False with a reason for a source it refuses: sides of 1 to 2048 pixels, known shapes only.
// A "landscape shape" draws one shape of a landscape shape recipe (lupc's, a file of the folder
// the source lies in) as the landscape stamps it, its middle at (x, y), so that a picture can
// show what a tool cuts:
//   { "type": "landscape shape", "recipe": "../landscape/Girder.json", "shape": 5, "x": 32, "y": 352 }
// A "picture" draws the pixels "from" [left, top, width, height] of another picture source (a
// file beside this one, which draws no pictures itself) into "to" [left, top, width, height],
// as large as fits with their shape kept (but no larger than they are), centred, each pixel the alpha-weighted mean of the
// source pixels whose middles it holds (the weapon icons are so drawn from the kinds' recipes):
//   { "type": "picture", "source": "../weapons/recipes/Bazooka.json", "from": [0, 0, 64, 64], "to": [0, 0, 32, 32] }
// Without a folder (a source that is no file) such shapes are refused.
bool DrawPicture(const nlohmann::json& source, const std::string& fontFolder, Picture* pPicture, std::string* pError,
                 const std::string& folder = "");
// Values of a source's placeholders, by name (letters, digits and '_').
using PictureValues = std::map<std::string, std::string>;
// The source text with every "$(NAME)" replaced by its value; false with the reason for a
// placeholder without one.
bool FillPlaceholders(const std::string& text, const PictureValues& values, std::string* pFilled, std::string* pError);
// The values a source file's "$(NAME)" take from a JSON object of strings (a model's or a bundle
// entry's "PictureValues"); false with the reason for another value.
bool ReadPictureValues(const nlohmann::json& given, PictureValues* pValues, std::string* pError);
// The source file read, filled in and drawn; its reasons start "FILE: ".
bool DrawPictureFile(const std::string& path, const std::string& fontFolder, Picture* pPicture, std::string* pError,
                     const PictureValues& values = {});

// pictc [--set NAME=VALUE]... SOURCE FONT-FOLDER OUT: a 32-bit TGA for an OUT ending in ".tga",
// else a PNG. 0 on success, 1 with one line "pictc: SOURCE: reason" and nothing written, 2 with
// the usage for a wrong command line.
int RunPictureTool(int argc, const char* const* argv, std::ostream& err);
