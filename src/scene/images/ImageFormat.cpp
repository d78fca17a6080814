#include "src/scene/images/ImageFormat.h"

namespace {

// One record per format, in item order. The 4-bit intensity and index tile formats are given
// their real 4 bits per pixel, so that their levels have room for the texels they hold.
constexpr ImageFormatInfo s_aFormats[kImageFormat_Count + 1] = {
    {24, kLayoutA, kTransparencyFixedOpaque},  // R8G8B8
    {32, kLayoutA, kTransparencyFromAlphaBytes},  // A8R8G8B8
    {32, kLayoutA, kTransparencyFixedOpaque},  // X8R8G8B8
    {16, kLayoutA, kTransparencyFixedOpaque},  // X1R5G5B5
    {16, kLayoutA, kTransparencyFixedCutOut},  // A1R5G5B5
    {16, kLayoutA, kTransparencyFixedOpaque},  // R5G6B5
    {8, kLayoutA, kTransparencyFixedTranslucent},  // A8
    {8, kLayoutA, kTransparencyFromPalette},  // P8
    {4, kLayoutA, kTransparencyFromPalette},  // P4
    {4, kLayoutA, kTransparencyFixedTranslucent},  // DXT1
    {8, kLayoutA, kTransparencyFixedTranslucent},  // DXT3
    {32, kLayoutB, kTransparencyFixedTranslucent},  // NgcRGBA8
    {16, kLayoutB, kTransparencyFixedTranslucent},  // NgcRGB5A3
    {16, kLayoutB, kTransparencyFixedTranslucent},  // NgcR5G6B5
    {16, kLayoutB, kTransparencyFixedTranslucent},  // NgcIA8
    {8, kLayoutC, kTransparencyFixedTranslucent},  // NgcIA4
    {8, kLayoutC, kTransparencyFixedTranslucent},  // NgcI8
    {4, kLayoutD, kTransparencyFixedTranslucent},  // NgcI4
    {16, kLayoutB, kTransparencyFixedTranslucent},  // NgcCI12A4
    {8, kLayoutC, kTransparencyFromPalette},  // NgcCI8
    {4, kLayoutD, kTransparencyFixedTranslucent},  // NgcCI4
    {24, kLayoutNone, kTransparencyFixedTranslucent},  // NgcCMPR
    {16, kLayoutB, kTransparencyFixedTranslucent},  // NgcIndirect
    {8, kLayoutA, kTransparencyFromPalette},  // P2P8
    {4, kLayoutA, kTransparencyFromPalette},  // P2P4
    {24, kLayoutNone, kTransparencyFixedTranslucent},  // Linear
    {4, kLayoutE, kTransparencyFixedTranslucent},  // PVRCT_V1_RGBA_4bpp
    {2, kLayoutF, kTransparencyFixedTranslucent},  // PVRCT_V1_RGBA_2bpp
    {4, kLayoutE, kTransparencyFixedOpaque},  // PVRCT_V1_RGB_4bpp
    {2, kLayoutF, kTransparencyFixedOpaque},  // PVRCT_V1_RGB_2bpp
    {16, kLayoutA, kTransparencyFixedTranslucent},  // A4R4G4B4
    {0, kLayoutNone, kTransparencyFixedTranslucent},  // Count
};

}  // namespace

const char* const kImageFormatItems[kImageFormat_Count + 2] = {
    "kImageFormat_R8G8B8",
    "kImageFormat_A8R8G8B8",
    "kImageFormat_X8R8G8B8",
    "kImageFormat_X1R5G5B5",
    "kImageFormat_A1R5G5B5",
    "kImageFormat_R5G6B5",
    "kImageFormat_A8",
    "kImageFormat_P8",
    "kImageFormat_P4",
    "kImageFormat_DXT1",
    "kImageFormat_DXT3",
    "kImageFormat_NgcRGBA8",
    "kImageFormat_NgcRGB5A3",
    "kImageFormat_NgcR5G6B5",
    "kImageFormat_NgcIA8",
    "kImageFormat_NgcIA4",
    "kImageFormat_NgcI8",
    "kImageFormat_NgcI4",
    "kImageFormat_NgcCI12A4",
    "kImageFormat_NgcCI8",
    "kImageFormat_NgcCI4",
    "kImageFormat_NgcCMPR",
    "kImageFormat_NgcIndirect",
    "kImageFormat_P2P8",
    "kImageFormat_P2P4",
    "kImageFormat_Linear",
    "kImageFormat_PVRCT_V1_RGBA_4bpp",
    "kImageFormat_PVRCT_V1_RGBA_2bpp",
    "kImageFormat_PVRCT_V1_RGB_4bpp",
    "kImageFormat_PVRCT_V1_RGB_2bpp",
    "kImageFormat_A4R4G4B4",
    "kImageFormat_Count",
    nullptr,
};

const char* const kPaletteFormatItems[kPaletteFormat_Count + 2] = {
    "kPaletteFormat_R8G8B8X8", "kPaletteFormat_R8G8B8A8", "kPaletteFormat_R5G5B5",
    "kPaletteFormat_R5G6B5",   "kPaletteFormat_NgcRGB5A3", "kPaletteFormat_Count", nullptr,
};

const ImageFormatInfo& GetImageFormatInfo(uint32_t format)
{
    return s_aFormats[format < kImageFormat_Count ? format : kImageFormat_Count];
}
