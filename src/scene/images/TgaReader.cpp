/*
 * Decodes 24 and 32-bit colour and 8-bit grayscale TGA pictures, raw or run-length encoded, from a
 * stream into a newly allocated image. LoadTga measures the stream, reads footer and header,
 * refuses what it cannot decode, and compares the sizes with the data present before it allocates.
 * It then reads row by row, placing and mirroring each row as the descriptor and the caller ask.
 * Failures return null and leave their text for GetTgaLastError; a returned image is released with
 * FreeTgaImage. Verbosity, byte total and last error are shared by all calls without locking.
 */
#include "src/scene/images/TgaReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimDebug.h"
#include "src/core/text/IXStream.h"

namespace {

constexpr uint32_t kHeaderBytes = 18;
constexpr uint32_t kFooterBytes = 26;
// A packet's count is seven bits plus one, so 128 pixels is the longest packet and the size
// PacketReader's buffer needs.
constexpr uint32_t kPacketPixels = 128;
constexpr char kSignature[] = "TRUEVISION-XFILE";

// Decoding runs on the main thread only; these are the decoder's module state.
int s_verbosity = 0;
// Feeds the log only. It grows at verbosity 2 and above, and LoadTga does not reset it, so it runs
// on from image to image.
uint32_t s_totalBytes = 0;
// A successful load does not clear the text, so it describes the latest failure, not necessarily
// the latest call.
char s_lastError[256] = "";

void Print(const char* pFormat, va_list args)
{
    char line[320];
    // Leaves one byte spare beyond the terminator: at most 318 characters are kept, so an added
    // newline lands at index 318 and the new terminator at 319, the last byte of the array.
    int n = std::vsnprintf(line, sizeof line - 1, pFormat, args);
    if (n < 0) return;
    size_t length = std::min(static_cast<size_t>(n), sizeof line - 2);
    if (length == 0 || line[length - 1] != '\n') {
        line[length] = '\n';
        line[length + 1] = '\0';
    }
    WriteDebugOutput(line);
}

[[gnu::format(printf, 2, 3)]] void Say(int level, const char* pFormat, ...)
{
    if (s_verbosity < level) return;
    va_list args;
    va_start(args, pFormat);
    Print(pFormat, args);
    va_end(args);
}

// Keeps the message as the last error, prints it when verbose; always null for the caller to
// return.
[[gnu::format(printf, 1, 2)]] TgaImage* Fail(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(s_lastError, sizeof s_lastError, pFormat, args);
    va_end(args);
    // Passed as an argument, not as the format, because the finished text may hold percent signs
    // from the image name.
    if (s_verbosity >= 1) Say(1, "%s", s_lastError);
    return nullptr;
}

// A failed read counts as 0 bytes, so callers need only compare the result with the length they
// asked for.
uint32_t ReadBytes(IXStream* pStream, void* pBuffer, uint32_t length)
{
    uint32_t got = 0;
    return pStream->Read(pBuffer, length, &got) < 0 ? 0 : got;
}

uint32_t Position(IXStream* pStream)
{
    uint32_t position = 0;
    pStream->Seek(0, kSeekCurrent, &position);
    return position;
}

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The state of run-length decoding: a packet that did not fit the caller's request waits in
// the buffer (128 pixels at most) for the next request.
struct PacketReader {
    IXStream* pStream;
    uint32_t uPixelBytes;
    uint8_t* pBuffer = nullptr;
    // Both positions count bytes, not pixels; the buffer is empty when they are equal.
    uint32_t uFill = 0;
    uint32_t uPosition = 0;

    ~PacketReader() { QimFree(pBuffer); }
};

// The whole elements of `count` delivered: all of them, or those before the data ran out.
uint32_t ReadTgaRlePacketPixels(PacketReader& reader, uint8_t* pOut, uint32_t count)
{
    const uint32_t s = reader.uPixelBytes;
    const uint32_t wanted = count * s;
    uint32_t done = 0;
    while (done < wanted) {
        if (reader.uPosition < reader.uFill) {
            uint32_t take = std::min(reader.uFill - reader.uPosition, wanted - done);
            std::memcpy(pOut + done, reader.pBuffer + reader.uPosition, take);
            reader.uPosition += take;
            done += take;
            if (reader.uPosition == reader.uFill) reader.uFill = reader.uPosition = 0;
            continue;
        }
        uint8_t packet = 0;
        if (ReadBytes(reader.pStream, &packet, 1) != 1) {
            Say(1, "TGA: hit EOF while looking for count");
            return done / s;
        }
        // The low seven bits hold the count minus one and the top bit marks a run: 0x83 is one
        // pixel repeated 4 times.
        const uint32_t elements = (packet & 0x7Fu) + 1;
        const uint32_t c = s * elements;
        // A packet that fits goes straight to the output; a longer one goes through the buffer.
        // With 3-byte pixels and 10 left in a row, a 20-pixel packet has 60 bytes against 30
        // wanted: it is buffered, the next turn copies 30, and the call for the next row starts
        // with the other 30.
        const bool direct = c <= wanted - done;
        if (!direct && !reader.pBuffer) {
            reader.pBuffer = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(kPacketPixels * s)));
            if (!reader.pBuffer) return done / s;
        }
        uint8_t* target = direct ? pOut + done : reader.pBuffer;
        if (packet & 0x80) {
            uint32_t got = ReadBytes(reader.pStream, target, s);
            if (got < s) {
                Say(1, "TGA: EOF while reading %d/%lu element RLE packet\n", static_cast<int>(got / s),
                    static_cast<unsigned long>(elements));
                return done / s;
            }
            // A run stores its pixel once. The read above put it in the first place, and the loop
            // fills the remaining places from there.
            for (uint32_t i = s; i < c; i += s) std::memcpy(target + i, target, s);
        } else {
            uint32_t got = ReadBytes(reader.pStream, target, c);
            if (got < c) {
                Say(1, "TGA: EOF while reading %d/%lu element raw packet\n", static_cast<int>(got / s),
                    static_cast<unsigned long>(elements));
                return done / s;
            }
        }
        if (s_verbosity >= 2) s_totalBytes += c;
        Say(3, "TGA: %s packet %d/%d\n", (packet & 0x80) ? "RLE" : "raw", static_cast<int>(c),
            static_cast<int>(s_totalBytes));
        if (direct) {
            done += c;
        } else {
            // done stays as it is; the next turn of the loop copies from the buffer.
            reader.uFill = c;
            reader.uPosition = 0;
        }
    }
    Say(2, "TGA: rle_fread %lu/%d (total %d)\n", static_cast<unsigned long>(wanted), static_cast<int>(done),
        static_cast<int>(s_totalBytes));
    return count;
}

uint32_t ReadTgaRawPixels(IXStream* pStream, uint8_t* pOut, uint32_t count, uint32_t s)
{
    if (s_verbosity >= 2) {
        s_totalBytes += count * s;
        Say(2, "TGA: std_fread %lu (total %d)\n", static_cast<unsigned long>(count), static_cast<int>(s_totalBytes));
    }
    uint32_t got = 0;
    if (pStream->Read(pOut, count * s, &got) < 0) return 0;
    // An incomplete last pixel is not counted: 10 bytes of 3-byte pixels give 3.
    return got / s;
}

// Swaps pixels from both ends towards the middle. The width must not be 0, or width - 1 would
// wrap, and a pixel may take 4 bytes at most, the size of the swap buffer.
void ReverseRow(uint8_t* pRow, uint32_t width, uint32_t s)
{
    uint8_t pixel[4];
    for (uint32_t l = 0, r = width - 1; l < r; ++l, --r) {
        std::memcpy(pixel, pRow + l * s, s);
        std::memcpy(pRow + l * s, pRow + r * s, s);
        std::memcpy(pRow + r * s, pixel, s);
    }
}

}  // namespace

void SetTgaVerbosity(int level) { s_verbosity = level; }
int GetTgaVerbosity() { return s_verbosity; }
const char* GetTgaLastError() { return s_lastError; }

void FreeTgaImage(TgaImage* pImage)
{
    if (!pImage) return;
    QimFree(pImage->pPixels);
    QimFree(pImage->pColorMap);
    QimFree(pImage);
}

TgaImage* LoadTga(IXStream* pStream, const char* pName, bool flip)
{
    // The footer only tells the version. A file too short to hold one (a 1 x 1 picture takes
    // 21 bytes) is an original TGA.
    uint32_t fileSize = 0;
    if (pStream->Seek(0, kSeekEnd, nullptr) < 0) return Fail("TGA: Cannot read footer from \"%s\"", pName);
    fileSize = Position(pStream);
    uint8_t footer[kFooterBytes];
    bool isNew = false;
    if (fileSize >= kFooterBytes) {
        if (pStream->Seek(-static_cast<int32_t>(kFooterBytes), kSeekEnd, nullptr) < 0 ||
            ReadBytes(pStream, footer, kFooterBytes) != kFooterBytes)
            return Fail("TGA: Cannot read footer from \"%s\"", pName);
        // The signature fills bytes 8 to 23 of the footer. The outcome only changes a log message,
        // not the decoding.
        isNew = std::memcmp(footer + 8, kSignature, 16) == 0;
    }
    Say(1, isNew ? "TGA: found New TGA" : "TGA: found Original TGA");

    uint8_t header[kHeaderBytes];
    if (pStream->Seek(0, kSeekSet, nullptr) < 0 || ReadBytes(pStream, header, kHeaderBytes) != kHeaderBytes)
        return Fail("TGA: Cannot read header from \"%s\"", pName);
    const uint32_t idLength = header[0];
    const uint32_t colorMapType = header[1];
    const uint32_t imageType = header[2];
    Say(1, "TGA: idLength=%d, colorMapType=%d\n", static_cast<int>(idLength), static_cast<int>(colorMapType));

    // Either branch has to move the stream past the ID field, because the position after it is
    // taken as the start of the pixels. The length is a single byte, so it cannot exceed 255 and
    // fits the array.
    if (s_verbosity >= 1) {
        // The ID field holds no terminator: it is printed to its length at most.
        char id[256];
        uint32_t got = ReadBytes(pStream, id, idLength);
        if (got < idLength)
            Say(1, "TGA: Cannot read ID field in \"%s\"", pName);
        else
            Say(1, "TGA: ID field: \"%.*s\"\n", static_cast<int>(got), id);
    } else if (pStream->Seek(static_cast<int32_t>(idLength), kSeekCurrent, nullptr) < 0) {
        return Fail("TGA: Cannot skip ID field in \"%s\"", pName);
    }

    const uint32_t width = Word(header + 12);
    const uint32_t height = Word(header + 14);
    const uint32_t depth = header[16];
    const uint32_t descriptor = header[17];
    Say(1, "TGA: width=%d, height=%d, bpp=%d\n", static_cast<int>(width), static_cast<int>(height),
        static_cast<int>(depth));
    if (width == 0 || height == 0 || depth == 0)
        return Fail("TGA: width, height, or bpp is zero in \"%s\"", pName);

    const bool rightToLeft = (descriptor & 0x10) != 0;
    const bool topDown = (descriptor & 0x20) != 0;
    if (rightToLeft) Say(1, "TGA: horizontal reversed");
    if (!topDown) Say(1, "TGA: vertical reversed");
    if (flip) Say(1, "TGA: vertical flip requested");
    // Without flip the bottom row comes first in memory, with flip the top row, whatever order the
    // file uses. For a top-down file without flip, true == false gives false, so the first row
    // read goes to slot height - 1.
    const bool rowsDownward = topDown == flip;

    const bool runLength = imageType == 10 || imageType == 11;
    if (runLength) Say(1, "TGA: run-length encoded");
    uint32_t pixelBytes = 0;
    uint32_t format = 0;
    if (imageType == 2 || imageType == 10) {
        if (depth == 32) {
            Say(1, "TGA: %d bit color image with alpha channel\n", static_cast<int>(depth));
            pixelBytes = 4;
            format = kTgaFormatBgra;
        } else {
            Say(1, "TGA: %d bit color image\n", static_cast<int>(depth));
            if (depth != 24) return Fail("TGA: channel sizes other than 8 bits are unimplemented");
            pixelBytes = 3;
            format = kTgaFormatBgr;
        }
    } else if (imageType == 3 || imageType == 11) {
        Say(1, "TGA: %d bit grayscale image\n", static_cast<int>(depth));
        if (depth != 8) return Fail("TGA: channel sizes other than 8 bits are unimplemented");
        pixelBytes = 1;
        format = kTgaFormatLuminance;
    } else {
        return Fail("TGA: unrecognized image type %d\n", static_cast<int>(imageType));
    }
    // No code here skips a colour map, so a file that declares one is refused instead of having
    // its map read as pixels.
    if (colorMapType != 0)
        return Fail("TGA: non-indexed image has invalid color map type %d\n", static_cast<int>(colorMapType));

    // Sizes in 64 bits, checked against what the stream holds before the pixels are allocated.
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    const uint64_t imageBytes = pixels * pixelBytes;
    const uint32_t bodyStart = Position(pStream);
    const uint64_t bodyBytes = fileSize > bodyStart ? fileSize - bodyStart : 0;
    // The least a run-length body can take is one packet of a count byte and one pixel for every
    // 128 pixels begun. 640 x 480 at 3 bytes is 307200 pixels, or 2400 packets of 4 bytes, so a
    // body under 9600 bytes cannot be complete.
    const uint64_t leastBody =
        runLength ? (pixels + kPacketPixels - 1) / kPacketPixels * (1 + pixelBytes) : imageBytes;
    if (bodyBytes < leastBody)
        return Fail("TGA: error reading (ftell == %u, width=%d)\n", fileSize, static_cast<int>(width));
    // Run-length data can expand greatly (4 bytes to 384 for a full 24-bit run), so the body size
    // says little about the result and a separate limit applies. Either limit must stay within
    // INT32_MAX, because the size is cast to int32_t for QimMalloc.
    if (imageBytes > (runLength ? kTgaMaxRunLengthBytes : static_cast<uint64_t>(INT32_MAX)))
        return Fail("TGA: image of %u x %u pixels is too large in \"%s\"", width, height, pName);

    auto* data = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(imageBytes)));
    auto* record = static_cast<TgaImage*>(QimMalloc(sizeof(TgaImage)));
    if (!data || !record) {
        QimFree(data);
        QimFree(record);
        return Fail("TGA: out of memory for \"%s\"", pName);
    }
    *record = {width, height, pixelBytes, format, 0, nullptr, data, header[7]};

    // One reader serves all rows, since a packet may run past the end of a row and its rest has to
    // reach the next one.
    PacketReader reader{pStream, pixelBytes};
    const uint32_t rowBytes = width * pixelBytes;
    for (uint32_t r = 0; r < height; ++r) {
        uint8_t* row = data + static_cast<size_t>(rowsDownward ? r : height - 1 - r) * rowBytes;
        uint32_t got = runLength ? ReadTgaRlePacketPixels(reader, row, width)
                                 : ReadTgaRawPixels(pStream, row, width, pixelBytes);
        // A short row gives up the whole image; no partly filled picture is returned. Failure to
        // allocate the packet buffer also ends here, as it shows up as a short count.
        if (got < width) {
            FreeTgaImage(record);
            return Fail("TGA: error reading (ftell == %u, width=%d)\n", Position(pStream), static_cast<int>(width));
        }
        if (rightToLeft && width >= 2) ReverseRow(row, width, pixelBytes);
    }
    // Only a probe for the log: data after the pixels, such as the footer of a new-style file,
    // does not affect the result.
    uint8_t extra = 0;
    if (ReadBytes(pStream, &extra, 1) == 1) Say(1, "TGA: too much input data, ignoring extra...");
    return record;
}
