// The forts' pictures of the front end and the shop: the team screen's fort and the shop's forts
// show "FortsHD/Fort01.tga" to "Fort26.tga" (high resolution) or "Vidar/Fort01.tga" to
// "Fort26.tga", fort n being fort entry n - 1. A picture is the fort's one shape as its shape file
// holds it at the same resolution, so that a fort looks the same in the match and in the front
// end: the colour plane as red, green and blue, the mask byte as alpha, written as an
// uncompressed 32-bit TGA from the bottom row up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/shapes/ShapeSet.h"

// The fort entries of a team, and so the pictures of each folder.
constexpr uint32_t kFortCount = 26;

// The picture of the drawn shape, held against the bytes of the fort's shape file (named lupName
// in the reasons): false with the reason when the shape has no colour plane or no opaque pixel
// (alpha 255), when the file is no fort's (one shape with its colours), or when the picture's
// size or pixels differ from the file's shape (a file drawn from another recipe or scale).
bool MakeFortPicture(const LandscapeShape& drawn, const std::string& lupName, const uint8_t* pLup, size_t lupSize,
                     std::vector<uint8_t>* pTga, std::string* pError);
