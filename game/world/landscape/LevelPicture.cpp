/*
 * Turns PNG bytes into RGBA rows and back with libpng's simplified API. Decode reads the header,
 * applies the size limits and only then allocates and fills the pixels; it sets the sides last, so
 * they stay 0 after a failure. Encode is static and shares no state with a decoded picture.
 */
#include "game/world/landscape/LevelPicture.h"

#include <png.h>

#include <cstring>

// Null gives false. The two dots are looked for anywhere, so "a..b" is refused as well, while
// "a.b" passes.
bool IsPlainFileName(const char* pName)
{
    return pName && !std::strchr(pName, '/') && !std::strchr(pName, '\\') && !std::strstr(pName, "..");
}

bool LevelPicture::Decode(const uint8_t* pBytes, size_t size, uint32_t maxPixels)
{
    m_uWidth = m_uHeight = 0;
    m_Pixels.clear();
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!pBytes || !png_image_begin_read_from_memory(&image, pBytes, size)) {
        m_pError = "not a PNG picture";
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width % 128 != 0 || image.height % 128 != 0) {
        m_pError = "its sides are not multiples of 128";
        png_image_free(&image);
        return false;
    }
    // Multiplied in 64 bits: in 32 bits, 65,536 x 65,536 would wrap to 0 and pass the limit.
    if (uint64_t{image.width} * image.height > maxPixels) {
        m_pError = "it has more pixels than the landscape holds";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    m_Pixels.resize(size_t{image.width} * image.height * 4);
    if (!png_image_finish_read(&image, nullptr, m_Pixels.data(), static_cast<png_int_32>(image.width * 4), nullptr)) {
        m_pError = "its pixels cannot be decoded";
        png_image_free(&image);
        m_Pixels.clear();
        return false;
    }
    m_uWidth = image.width;
    m_uHeight = image.height;
    m_pError = "";
    return true;
}

bool LevelPicture::Encode(const uint8_t* pRgba, uint32_t width, uint32_t height, std::vector<uint8_t>* pOut)
{
    pOut->clear();
    // libpng takes the row stride as a signed 32-bit number, so width x 4 must stay within
    // 0x7FFFFFFF.
    if (!pRgba || width == 0 || height == 0 || width > 0x7FFFFFFFu / 4) return false;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const png_int_32 stride = static_cast<png_int_32>(width * 4);
    // With a null buffer libpng just reports the size needed; the second call writes the bytes and
    // sets size to the count written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pRgba, stride, nullptr)) return false;
    pOut->resize(size);
    if (!png_image_write_to_memory(&image, pOut->data(), &size, 0, pRgba, stride, nullptr)) {
        pOut->clear();
        return false;
    }
    pOut->resize(size);
    return true;
}
