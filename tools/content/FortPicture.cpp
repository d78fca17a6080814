#include "tools/content/FortPicture.h"

#include <algorithm>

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
    const LandscapeShape* shape = set.GetShape(0);
    if (set.GetCount() != 1 || !shape->pColours) {
        *pError = lupName + " is no fort's shape file (one shape with its colours)";
        return false;
    }
    if (shape->uWidth != drawn.uWidth || shape->uHeight != drawn.uHeight) {
        *pError = "the picture is " + Size(drawn) + " pixels, the shape of " + lupName + " " + Size(*shape);
        return false;
    }
    for (size_t i = 0; i < pixels; ++i)
        if (shape->pMask[i] != drawn.pMask[i] || !std::equal(drawn.pColours.get() + i * 3, drawn.pColours.get() + i * 3 + 3,
                                                              shape->pColours.get() + i * 3)) {
            *pError = "the picture differs from the shape of " + lupName + " at pixel (" + std::to_string(i % drawn.uWidth) +
                      ", " + std::to_string(i / drawn.uWidth) + "): the file is drawn from another recipe or scale";
            return false;
        }
    std::vector<uint8_t> rgba(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        std::copy_n(drawn.pColours.get() + i * 3, 3, rgba.data() + i * 4);
        rgba[i * 4 + 3] = drawn.pMask[i];
    }
    *pTga = EncodeTga32(rgba.data(), drawn.uWidth, drawn.uHeight, false);
    return true;
}
