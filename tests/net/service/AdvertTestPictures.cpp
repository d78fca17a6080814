/*
 * Encodes RGBA pixels, top row first, into complete PNG or JPEG files in memory, each function
 * working alone with no shared state. The pixel vector must hold width times height times 4 bytes,
 * which is not checked.
 */
#include "tests/net/service/AdvertTestPictures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

std::vector<uint8_t> MakeTestPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const png_int_32 stride = static_cast<png_int_32>(width * 4);
    // The call without a buffer only works out the size needed; the second one writes and sets
    // size to the bytes really used, hence the resize. A failure gives an empty vector.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), stride, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), stride, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<uint8_t> MakeTestJpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The standard handler ends the process on a libjpeg error, so no failure returns to the
    // caller.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* pBuffer = nullptr;
    unsigned long size = 0;
    // With no buffer given, libjpeg allocates one itself and leaves it to the caller to free.
    jpeg_mem_dest(&info, &pBuffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(width * 3);
    for (uint32_t y = 0; y < height; ++y) {
        // Takes three of each pixel's four bytes: the second pixel moves from offset 4 to offset
        // 3.
        for (uint32_t x = 0; x < width; ++x) std::memcpy(&row[x * 3], &rgba[(y * width + x) * 4], 3);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    // The pointer and the size are final only after jpeg_finish_compress, and the copy must come
    // before the free.
    std::vector<uint8_t> out(pBuffer, pBuffer + size);
    jpeg_destroy_compress(&info);
    std::free(pBuffer);
    return out;
}
