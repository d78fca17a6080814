/*
 * Turns downloaded picture bytes of a known kind into one pixel layout, and writes that layout
 * back out as a TGA file. The kind is picked from the file name, and Decode hands the bytes to the
 * decoder for that kind. Each decoder checks the picture's sides before it sizes the output, and
 * fills the same red, green, blue, alpha rows. The functions share no state, so a caller passes
 * the pixels from Decode on to WriteTga itself.
 */
#include "net/service/AdvertPicture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <jpeglib.h>
#include <png.h>

#include "src/core/object/QimPtr.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/images/TgaReader.h"

namespace {

// Compares the tail of the name in any case. The length test comes first, since a name shorter
// than the ending would put the compare before the start of the string.
bool EndsWith(const char* pName, const char* pEnding)
{
    const size_t n = std::strlen(pName), m = std::strlen(pEnding);
    return n >= m && strcasecmp(pName + n - m, pEnding) == 0;
}

// Bounds what the decoders allocate for pixels: at most 1,024 x 1,024 x 4 bytes, which is 4 MiB.
// It also keeps both sides within the two bytes a TGA header has for each.
bool SizeAllowed(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= AdvertPicture::kMaxSide && height <= AdvertPicture::kMaxSide;
}

bool DecodePng(const uint8_t* pBytes, size_t size, AdvertPixels* pOut)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header, so the sides can be refused before memory for the pixels is taken.
    if (!png_image_begin_read_from_memory(&image, pBytes, size)) return false;
    if (!SizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Asking for this format makes libpng convert palette, grey and 16-bit pictures to four 8-bit
    // channels, so a row is width x 4 bytes. The positive stride puts the top row first.
    image.format = PNG_FORMAT_RGBA;
    pOut->width = image.width;
    pOut->height = image.height;
    pOut->rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    if (!png_image_finish_read(&image, nullptr, pOut->rgba.data(), static_cast<png_int_32>(image.width * 4), nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// The manager must stay the first field: the library hands back only a pointer to it, and
// OnJpegError casts that to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The library expects this handler not to return, and its default one ends the process. The jump
// lands in whichever of StartJpeg or ReadJpegRows is running, which then returns false.
void OnJpegError(j_common_ptr pInfo)
{
    std::longjmp(reinterpret_cast<JpegError*>(pInfo->err)->jump, 1);
}

// Keeps the library's warnings off the error stream.
void OnJpegMessage(j_common_ptr) {}

// Kept apart from the vector's growth so that the long jump leaves no object half made.
bool ReadJpegRows(jpeg_decompress_struct* pInfo, JpegError* pError, uint8_t* pRgb, uint32_t rowBytes)
{
    // Set again here because the jump point made in StartJpeg died when that function returned.
    if (setjmp(pError->jump)) return false;
    while (pInfo->output_scanline < pInfo->output_height) {
        // The library advances output_scanline itself, so the row address follows it: with 100
        // pixels a row, scanline 2 starts at byte 600.
        JSAMPROW row = pRgb + static_cast<size_t>(pInfo->output_scanline) * rowBytes;
        if (jpeg_read_scanlines(pInfo, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(pInfo);
    return true;
}

bool StartJpeg(jpeg_decompress_struct* pInfo, JpegError* pError, const uint8_t* pBytes, size_t size)
{
    if (setjmp(pError->jump)) return false;
    jpeg_mem_src(pInfo, pBytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(pInfo, TRUE) != JPEG_HEADER_OK) return false;
    // Must follow the header read, which sets the default colour space, and precede the start of
    // decompression, which fixes it.
    pInfo->out_color_space = JCS_RGB;
    if (!SizeAllowed(pInfo->image_width, pInfo->image_height)) return false;
    return jpeg_start_decompress(pInfo) && pInfo->output_components == 3;
}

bool DecodeJpeg(const uint8_t* pBytes, size_t size, AdvertPixels* pOut)
{
    if (size > 0xFFFFFFFFu) return false;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &OnJpegError;
    error.manager.output_message = &OnJpegMessage;
    jpeg_create_decompress(&info);
    bool ok = StartJpeg(&info, &error, pBytes, size);
    if (ok) {
        // No scaling is asked for, so these equal the sides StartJpeg has already checked.
        const uint32_t width = info.output_width, height = info.output_height;
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        ok = ReadJpegRows(&info, &error, rgb.data(), width * 3);
        if (ok) {
            pOut->width = width;
            pOut->height = height;
            pOut->rgba.resize(static_cast<size_t>(width) * height * 4);
            for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
                std::memcpy(&pOut->rgba[i * 4], &rgb[i * 3], 3);
                pOut->rgba[i * 4 + 3] = 255;
            }
        }
    }
    // Reached on success and failure alike, since the error jumps end inside the two helpers and
    // not here.
    jpeg_destroy_decompress(&info);
    return ok;
}

bool DecodeTga(const uint8_t* pBytes, size_t size, AdvertPixels* pOut)
{
    if (size > XMemoryStream::kMaxSize) return false;
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(pBytes, static_cast<uint32_t>(size));
    if (!stream) return false;
    TgaImage* pTga = LoadTga(stream, "advert picture", true);
    if (!pTga) return false;
    const bool ok = SizeAllowed(pTga->uWidth, pTga->uHeight);
    if (ok) {
        pOut->width = pTga->uWidth;
        pOut->height = pTga->uHeight;
        const size_t pixels = static_cast<size_t>(pTga->uWidth) * pTga->uHeight;
        pOut->rgba.resize(pixels * 4);
        // Bytes per pixel: 1 is a grey value copied to three channels, otherwise blue comes first.
        // The bytes 10, 20, 30 become 30, 20, 10, 255.
        const uint32_t step = pTga->uBytesPerPixel;
        for (size_t i = 0; i < pixels; ++i) {
            const uint8_t* p = pTga->pPixels + i * step;
            uint8_t* q = &pOut->rgba[i * 4];
            if (step == 1) {
                q[0] = q[1] = q[2] = p[0];
                q[3] = 255;
            } else {
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                q[3] = step == 4 ? p[3] : 255;
            }
        }
    }
    FreeTgaImage(pTga);
    return ok;
}

}  // namespace

AdvertPicture::Kind AdvertPicture::KindOfName(const char* pName)
{
    if (!pName) return Kind::kNone;
    if (EndsWith(pName, ".png")) return Kind::kPng;
    if (EndsWith(pName, ".jpg") || EndsWith(pName, ".jpeg")) return Kind::kJpeg;
    if (EndsWith(pName, ".tga")) return Kind::kTga;
    return Kind::kNone;
}

bool AdvertPicture::Decode(Kind kind, const uint8_t* pBytes, size_t size, AdvertPixels* pOut)
{
    *pOut = AdvertPixels();
    if (!pBytes || size == 0) return false;
    bool ok = false;
    switch (kind) {
    case Kind::kPng: ok = DecodePng(pBytes, size, pOut); break;
    case Kind::kJpeg: ok = DecodeJpeg(pBytes, size, pOut); break;
    case Kind::kTga: ok = DecodeTga(pBytes, size, pOut); break;
    case Kind::kNone: break;
    }
    // A decoder may fail after it has set the sides and sized the pixels, as DecodePng can, so the
    // partial result is dropped here.
    if (!ok) *pOut = AdvertPixels();
    return ok;
}

std::vector<uint8_t> AdvertPicture::EncodeTga(const AdvertPixels& pixels)
{
    const size_t count = static_cast<size_t>(pixels.width) * pixels.height;
    std::vector<uint8_t> out(kTgaHeaderSize + count * 4, 0);
    // Type 2 is uncompressed true colour.
    out[2] = 2;
    out[7] = 32;
    // Sides are stored low byte first: a width of 300 gives 44 here and 1 in the next byte.
    out[12] = static_cast<uint8_t>(pixels.width);
    out[13] = static_cast<uint8_t>(pixels.width >> 8);
    out[14] = static_cast<uint8_t>(pixels.height);
    out[15] = static_cast<uint8_t>(pixels.height >> 8);
    out[16] = 32;
    out[17] = 0x20;
    // The second condition stops at the end of a pixel array shorter than the sides promise; the
    // rest of the file stays zero.
    for (size_t i = 0; i < count && i * 4 + 3 < pixels.rgba.size(); ++i) {
        const uint8_t* p = &pixels.rgba[i * 4];
        uint8_t* q = &out[kTgaHeaderSize + i * 4];
        q[0] = p[2];
        q[1] = p[1];
        q[2] = p[0];
        q[3] = p[3];
    }
    return out;
}

bool AdvertPicture::WriteTga(const std::string& path, const AdvertPixels& pixels)
{
    const std::vector<uint8_t> bytes = EncodeTga(pixels);
    const std::string temporary = path + ".part";
    std::FILE* pFile = std::fopen(temporary.c_str(), "wb");
    if (!pFile) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so its result counts as much as the
    // write's. The rename comes last, so the path never names a half-written file.
    const bool closed = std::fclose(pFile) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
