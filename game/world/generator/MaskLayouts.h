// The layouts a generated landscape starts from: per mask type, the outlines of each layout
// (their sizes, where their corners start in the outline point table) and the layout flags.
#pragma once
#include <cstdint>

constexpr uint32_t LAYOUT_RECORD_POINTS = 1u << 0;
constexpr uint32_t LAYOUT_INVERT = 1u << 1;
// Set by many layouts, read by nothing.
constexpr uint32_t LAYOUT_UNUSED_BIT = 1u << 2;

constexpr uint32_t kMaxOutlines = 10;
constexpr uint32_t kOutlinePointCount = 833;
constexpr uint32_t kFortMaskType = 6;

struct OutlinePoint {
    uint16_t x, y;
};

struct MaskLayout {
    uint16_t uBase;  // first corner in the outline point table
    uint8_t nOutlines;
    uint8_t aSizes[kMaxOutlines];
    uint8_t uFlags;
};

extern const OutlinePoint g_OutlinePoints[kOutlinePointCount];

// The layout of a mask type (1, 2, 3, 5 or the fort type 6) and index; null for any other pair.
const MaskLayout* GetMaskLayout(uint32_t type, uint32_t layout);
// The number of layouts of mask types 0 to 5.
extern const uint8_t g_LayoutsPerType[6];
