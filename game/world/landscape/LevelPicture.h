// A level picture decoded from PNG bytes into 8-bit red, green, blue, alpha rows of width x 4
// bytes from the top. Only pictures a landscape can be made of are decoded: both sides
// multiples of 128 and no more pixels than the caller allows, checked from the header before
// any pixel is decoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class LevelPicture {
public:
    bool Decode(const uint8_t* pBytes, size_t size, uint32_t maxPixels);
    uint32_t GetWidth() const { return m_uWidth; }
    uint32_t GetHeight() const { return m_uHeight; }
    const uint8_t* GetPixels() const { return m_Pixels.data(); }
    // The PNG bytes of RGBA rows (width x 4 bytes each, from the top); the same pixels give
    // the same bytes. False (nothing written) for an empty picture or one libpng refuses.
    static bool Encode(const uint8_t* pRgba, uint32_t width, uint32_t height, std::vector<uint8_t>* pOut);
    // Why the last Decode failed.
    const char* GetError() const { return m_pError; }

private:
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    std::vector<uint8_t> m_Pixels;
    const char* m_pError = "";
};

// A file name that names no folder: no "/", no "\" and no "..". The empty name is plain.
bool IsPlainFileName(const char* pName);
