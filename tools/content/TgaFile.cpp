/*
 * Builds a whole TGA file in memory: an 18-byte header, then the pixels as blue, green, red,
 * alpha.
 */
#include "tools/content/TgaFile.h"

#include <cstddef>

std::vector<uint8_t> EncodeTga32(const uint8_t* pRgba, uint32_t width, uint32_t height, bool rowsFromBottom)
{
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    // Sides are stored in 16 bits, low byte first: 300 becomes 44, 1.
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    bytes.reserve(bytes.size() + size_t{width} * height * 4);
    for (uint32_t r = 0; r < height; ++r) {
        // The file starts with the bottom row, so top-first input is read backwards.
        const uint8_t* row = pRgba + size_t{rowsFromBottom ? r : height - 1 - r} * width * 4;
        for (uint32_t x = 0; x < width; ++x, row += 4) bytes.insert(bytes.end(), {row[2], row[1], row[0], row[3]});
    }
    return bytes;
}
