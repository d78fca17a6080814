/*
 * Turns raw bytes into one DrawFortPicture call and aborts unless its result and its outputs
 * agree.
 */
#include "tests/tools/content/FortPictureFuzzInput.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/content/ContentTools.h"

void RunFortPictureFuzzInput(const uint8_t* pData, size_t size)
{
    const uint8_t* end = pData + size;
    const uint8_t* split = std::find(pData, end, 0);
    const std::string recipe(reinterpret_cast<const char*>(pData), static_cast<size_t>(split - pData));
    // With no zero byte, split is end and the shape bytes are empty.
    const std::vector<uint8_t> lup(split == end ? end : split + 1, end);
    // The recipe keeps this byte too: a leading '{' (0x7B, odd) draws at 2, a leading space (0x20)
    // at 1.
    const uint32_t scale = size && (pData[0] & 1) ? 2 : 1;
    std::vector<uint8_t> tga;
    std::string error;
    if (!DrawFortPicture(recipe, scale, 9, "fuzz.Lup", lup, &tga, &error)) {
        if (error.rfind("fort 9: ", 0) != 0) std::abort();
        return;
    }
    if (!error.empty() || tga.size() < 18 || tga[2] != 2 || tga[16] != 32 || tga[17] != 8) std::abort();
    const size_t width = tga[12] | size_t{tga[13]} << 8, height = tga[14] | size_t{tga[15]} << 8;
    // A 2 x 2 picture must be exactly 18 + 16 = 34 bytes.
    if (width == 0 || height == 0 || tga.size() != 18 + width * height * 4) std::abort();
}
