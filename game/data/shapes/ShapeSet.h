// Landscape shapes of one shape file (".Lup"): the explosion holes, the girders, the boomerang
// shapes and the generator's pictures. A file is a header of two words (count, colour flag)
// and per shape its width, height, two words of anchor the game does not use, an RGB colour plane (only when the colour
// flag is 0 and the reader asks for colours) and a byte mask; numbers are 32-bit, least
// significant byte first.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// What the game asks of two of the files: the girder cursor cycles eight girders and the
// boomerang stamps sixteen turns of pi/8. The generator's bridge lays girder 0 as tiles
// kBridgeTileSpacing pixels apart, each trimmed by kBridgeGirderTrim (both times the pixel
// scale), so the tiles touch only when girder 0 is at least their sum wide.
constexpr uint32_t kGirderShapeCount = 8;
constexpr uint32_t kBoomerangShapeCount = 16;
constexpr uint32_t kBridgeTileSpacing = 52;
constexpr uint32_t kBridgeGirderTrim = 6;

struct LandscapeShape {
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    // The two words after the size: where the shape is held (the game does not use them).
    uint32_t uAnchorX = 0;
    uint32_t uAnchorY = 0;
    std::unique_ptr<uint8_t[]> pColours;  // width x height RGB triples, rows top down, or null
    std::unique_ptr<uint8_t[]> pMask;     // width x height bytes, non-zero where the shape is
};

class ShapeSet {
public:
    // A shape larger than this many pixels, or with a side longer than kMaxSide, is no
    // landscape shape: reading stops before it.
    static constexpr uint32_t kMaxSide = 4096;
    static constexpr uint64_t kMaxPixels = 4456448;

    // Only whole shapes are kept: the count is the number of shapes read, which is below the
    // header's count when the file ends early or holds a shape past the limits. With
    // readColours false the colour planes are never read (the explosion file); then a colour
    // flag of 0 still leaves them out.
    void Read(const uint8_t* pBytes, uint64_t size, bool readColours);
    // Reads the file through the storage layer; false (and an empty set) when it cannot be
    // opened or read.
    bool Load(const char* pPath, bool readColours);
    void Clear();

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Shapes.size()); }
    uint32_t GetColourFlag() const { return m_uColourFlag; }
    // Null past the count.
    const LandscapeShape* GetShape(uint32_t index) const
    {
        return index < m_Shapes.size() ? &m_Shapes[index] : nullptr;
    }

    // The bytes of a shape file; shapes without a colour plane get none written, so a colour
    // flag of 0 needs one in every shape (false otherwise, and nothing written).
    static bool Write(uint32_t colourFlag, const std::vector<LandscapeShape>& shapes, std::vector<uint8_t>* pOut);

private:
    uint32_t m_uColourFlag = 0;
    std::vector<LandscapeShape> m_Shapes;
};
