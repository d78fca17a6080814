// The TGA files of the content tools: uncompressed 32-bit true colour, stored from the bottom row
// up with eight alpha bits, which the engine's TGA reader takes as they are.
#pragma once
#include <cstdint>
#include <vector>

// The file bytes of RGBA pixels (4 bytes a pixel, rows from the top unless rowsFromBottom);
// sides of 1 to 65,535 pixels.
std::vector<uint8_t> EncodeTga32(const uint8_t* pRgba, uint32_t width, uint32_t height, bool rowsFromBottom);
