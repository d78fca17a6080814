// The advert's picture as the client keeps it: a downloaded PNG, JPEG or TGA file is decoded
// and written again as an uncompressed 32-bit TGA (18-byte header, top row first, descriptor
// 0x20, pixels blue, green, red, alpha), so that whatever the server sent, only a picture the
// game's TGA reader takes ever lands in the save folder. Pictures wider or taller than
// 1,024 pixels, empty ones and undecodable bytes are refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AdvertPixels {
    uint32_t width = 0;
    uint32_t height = 0;
    // Width x height x 4 bytes, red, green, blue, alpha, top row first.
    std::vector<uint8_t> rgba;
};

class AdvertPicture {
public:
    static constexpr uint32_t kMaxSide = 1024;
    static constexpr uint32_t kTgaHeaderSize = 18;

    enum class Kind { kNone, kPng, kJpeg, kTga };

    // By the name's ending, in any case: ".png"; ".jpg" or ".jpeg"; ".tga"; else kNone.
    static Kind KindOfName(const char* pName);
    // False (and pOut emptied) when the bytes are no picture of that kind the limits allow.
    static bool Decode(Kind kind, const uint8_t* pBytes, size_t size, AdvertPixels* pOut);
    // The TGA file's bytes.
    static std::vector<uint8_t> EncodeTga(const AdvertPixels& pixels);
    // Writes the TGA through a temporary file renamed over the path; false when it cannot.
    static bool WriteTga(const std::string& path, const AdvertPixels& pixels);
};
