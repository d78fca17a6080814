// Pixel formats of images and palettes, their item names in object files, and what the engine
// knows about each image format: its bits per pixel, the rule that lays out its mip levels and
// where its transparency class comes from. Formats are stored as the index of their item.
#pragma once
#include <cstdint>

enum ImageFormat : uint32_t {
    kImageFormat_R8G8B8 = 0,         // bytes red, green, blue
    kImageFormat_A8R8G8B8 = 1,       // bytes red, green, blue, alpha
    kImageFormat_X8R8G8B8 = 2,       // bytes red, green, blue, unused
    kImageFormat_X1R5G5B5 = 3,       // 16-bit words, low byte first: red bits 0-4, green 5-9, blue 10-14
    kImageFormat_A1R5G5B5 = 4,       // as X1R5G5B5 with alpha in bit 15
    kImageFormat_R5G6B5 = 5,         // red bits 0-4, green 5-10, blue 11-15
    kImageFormat_A8 = 6,             // one alpha byte
    kImageFormat_P8 = 7,             // palette indices, one byte each
    kImageFormat_P4 = 8,             // palette indices, two to a byte
    kImageFormat_DXT1 = 9,
    kImageFormat_DXT3 = 10,
    kImageFormat_NgcRGBA8 = 11,      // console tiles (see ImageConversion.h)
    kImageFormat_NgcRGB5A3 = 12,
    kImageFormat_NgcR5G6B5 = 13,
    kImageFormat_NgcIA8 = 14,
    kImageFormat_NgcIA4 = 15,
    kImageFormat_NgcI8 = 16,
    kImageFormat_NgcI4 = 17,
    kImageFormat_NgcCI12A4 = 18,
    kImageFormat_NgcCI8 = 19,
    kImageFormat_NgcCI4 = 20,
    kImageFormat_NgcCMPR = 21,
    kImageFormat_NgcIndirect = 22,
    kImageFormat_P2P8 = 23,
    kImageFormat_P2P4 = 24,
    kImageFormat_Linear = 25,
    kImageFormat_PVRCT_V1_RGBA_4bpp = 26,  // PVRTC version 1 compressed data
    kImageFormat_PVRCT_V1_RGBA_2bpp = 27,
    kImageFormat_PVRCT_V1_RGB_4bpp = 28,
    kImageFormat_PVRCT_V1_RGB_2bpp = 29,
    kImageFormat_A4R4G4B4 = 30,
    kImageFormat_Count = 31,
};

enum PaletteFormat : uint32_t {
    kPaletteFormat_R8G8B8X8 = 0,
    kPaletteFormat_R8G8B8A8 = 1,  // four bytes per entry: red, green, blue, alpha
    kPaletteFormat_R5G5B5 = 2,
    kPaletteFormat_R5G6B5 = 3,
    kPaletteFormat_NgcRGB5A3 = 4,
    kPaletteFormat_Count = 5,
};

// Item names as object files and tools write them, indexed by the enumerations' values; the
// last item is the count, and a null ends each list.
extern const char* const kImageFormatItems[kImageFormat_Count + 2];
extern const char* const kPaletteFormatItems[kPaletteFormat_Count + 2];

// How the mip levels of a format are laid out (w, h: a level's size in pixels, b: bits per pixel;
// ceil4 and ceil8 round up to a multiple of 4 or 8):
enum ImageLayoutRule : uint8_t {
    kLayoutNone,  // no layout: the image keeps the strides, offsets and data it has
    kLayoutA,     // rows of b * w bits, h rows
    kLayoutB,     // rows of b * ceil4(w) bits, ceil4(h) rows (4 x 4 tiles)
    kLayoutC,     // rows of b * ceil8(w) bits, ceil4(h) rows (8 x 4 tiles)
    kLayoutD,     // rows of b * ceil8(w) bits, ceil8(h) rows (8 x 8 tiles)
    kLayoutE,     // one block of (max(w, 8) * max(h, 8) * 4 + 7) / 8 bytes
    kLayoutF,     // one block of (max(w, 16) * max(h, 8) * 2 + 7) / 8 bytes
};

// Transparency class, kept in bits 1-2 of an image's flags.
enum TransparencyClass : uint8_t {
    kTransparencyOpaque = 0,
    kTransparencyTranslucent = 1,  // alpha values other than 0 and 255 occur
    kTransparencyCutOut = 2,       // alpha only 0 or 255, with at least one 0
};

constexpr uint16_t kTransparencyFlagsMask = 0x0006;

constexpr TransparencyClass TransparencyClassOfFlags(uint16_t flags)
{
    return static_cast<TransparencyClass>((flags & kTransparencyFlagsMask) >> 1);
}
constexpr uint16_t FlagsWithTransparencyClass(uint16_t flags, TransparencyClass cls)
{
    return static_cast<uint16_t>((flags & ~kTransparencyFlagsMask) | (cls << 1));
}

// Where a format's transparency class comes from.
enum TransparencySource : uint8_t {
    kTransparencyFixedOpaque,
    kTransparencyFixedTranslucent,
    kTransparencyFixedCutOut,
    kTransparencyFromAlphaBytes,  // the fourth byte of every level-0 pixel
    kTransparencyFromPalette,     // the palette entries the level-0 indices use
};

struct ImageFormatInfo {
    uint8_t bitsPerPixel;
    ImageLayoutRule layout;
    TransparencySource transparency;
};

// The record of a format; formats at or past kImageFormat_Count give a record without layout.
const ImageFormatInfo& GetImageFormatInfo(uint32_t format);
