/*
 * Proves that a drawn shape equals the one in a fort's shape file, then packs it as a TGA. The
 * cheap refusals come first, and the sizes must agree before the pixels are compared, because the
 * comparisons run over the drawn shape's pixel count on both sides. *pTga is set only on success.
 */
#include "tools/content/FortPicture.h"

#include <algorithm>
#include <cstring>

#include "tools/content/TgaFile.h"

namespace {

std::string Size(const LandscapeShape& s) { return std::to_string(s.uWidth) + " x " + std::to_string(s.uHeight); }

}  // namespace

bool MakeFortPicture(const LandscapeShape& drawn, const std::string& lupName, const uint8_t* pLup, size_t lupSize,
                     std::vector<uint8_t>* pTga, std::string* pError)
{
    const size_t pixels = size_t{drawn.uWidth} * drawn.uHeight;
    if (!drawn.pColours) {
        *pError = "a fort's picture needs the recipe's colour planes (\"colour\": true)";
        return false;
    }
    if (std::find(drawn.pMask.get(), drawn.pMask.get() + pixels, 255) == drawn.pMask.get() + pixels) {
        *pError = "the picture has no opaque pixel (alpha 255)";
        return false;
    }
    ShapeSet set;
    set.Read(pLup, lupSize, true);
    // Taken before the count is known, but looked into only once the count has proved to be 1.
    const LandscapeShape* shape = set.GetShape(0);
    if (set.GetCount() != 1 || !shape->pColours) {
        *pError = lupName + " is no fort's shape file (one shape with its colours)";
        return false;
    }
    if (shape->uWidth != drawn.uWidth || shape->uHeight != drawn.uHeight) {
        *pError = "the picture is " + Size(drawn) + " pixels, the shape of " + lupName + " " + Size(*shape);
        return false;
    }
    if (std::memcmp(shape->pMask.get(), drawn.pMask.get(), pixels) != 0 ||
        std::memcmp(shape->pColours.get(), drawn.pColours.get(), pixels * 3) != 0) {
        // The loop needs no bound, since the comparison above found a difference. In a picture 100
        // wide, i = 250 is reported as pixel (50, 2).
        size_t i = 0;
        while (shape->pMask[i] == drawn.pMask[i] && std::memcmp(shape->pColours.get() + i * 3, drawn.pColours.get() + i * 3, 3) == 0)
            ++i;
        *pError = "the picture differs from the shape of " + lupName + " at pixel (" + std::to_string(i % drawn.uWidth) + ", " +
                  std::to_string(i / drawn.uWidth) + "): the file is drawn from another recipe or scale";
        return false;
    }
    // Interleaves the two planes into four bytes a pixel, with the mask byte as alpha.
    std::vector<uint8_t> rgba(pixels * 4);
    const uint8_t *colours = drawn.pColours.get(), *mask = drawn.pMask.get();
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = rgba.data() + i * 4;
        p[0] = colours[i * 3], p[1] = colours[i * 3 + 1], p[2] = colours[i * 3 + 2], p[3] = mask[i];
    }
    *pTga = EncodeTga32(rgba.data(), drawn.uWidth, drawn.uHeight, false);
    return true;
}
