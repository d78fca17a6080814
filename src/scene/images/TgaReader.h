// The Truevision TGA decoder: true-colour (24 and 32 bits) and grey-scale (8 bits) images,
// raw or run-length encoded, version 1 or 2, read from an engine stream into a plain pixel
// record. Colour-mapped images are refused.
//
// TGA files come from bundles and from peers, so every size in the header is checked against
// the bytes the stream holds before anything large is allocated: a raw body must hold width x
// height x bytes per pixel, a run-length body at least one packet per 128 pixels, and a
// run-length image may decode to no more than kTgaMaxRunLengthBytes.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

struct IXStream;

// Pixel-format codes of the record (the OpenGL constants).
constexpr uint32_t kTgaFormatLuminance = 0x1909;
constexpr uint32_t kTgaFormatBgr = 0x80E0;
constexpr uint32_t kTgaFormatBgra = 0x80E1;

// Largest pixel block a run-length image may decode to (64 MB: a 4096 x 4096 32-bit picture).
constexpr uint64_t kTgaMaxRunLengthBytes = 64ull << 20;

struct TgaImage {
    uint32_t uWidth;
    uint32_t uHeight;
    uint32_t uBytesPerPixel;  // 1, 3 or 4
    uint32_t uFormat;         // kTgaFormatLuminance, kTgaFormatBgr or kTgaFormatBgra
    uint32_t uColorMapEntries;
    uint8_t* pColorMap;
    // Width x height x bytes per pixel, rows packed, blue-green-red(-alpha) or grey bytes.
    // Without a flip request row 0 is the bottom row of the picture, with one the top row.
    uint8_t* pPixels;
    uint32_t uColorMapEntrySize;  // header byte 7, copied as it is
};

// A new record (free it with FreeTgaImage), or null when the stream holds no image this decoder
// reads; the reason is then the last-error text. The name stands for the stream in messages.
TgaImage* LoadTga(IXStream* pStream, const char* pName, bool flip);
// Frees the pixels, the colour map and the record; ignores null.
void FreeTgaImage(TgaImage* pImage);

// 0 (the default) is silent; 1 prints progress and failures to the debug output, 2 also a
// running byte total of the reads, 3 also one line per run-length packet.
void SetTgaVerbosity(int level);
int GetTgaVerbosity();
// The message of the last failure, printed or not; empty before the first.
const char* GetTgaLastError();
