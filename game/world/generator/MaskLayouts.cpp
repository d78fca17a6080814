/*
 * Holds the landscape layouts as small rows that point into one shared array of corners, and finds
 * a row by mask type and index. A row gives its first corner, the number of outlines, the corners
 * in each outline and the flags. Array sizes, the counts per type and the limits in GetMaskLayout
 * state the same numbers, so adding a layout means changing all three.
 */
#include "game/world/generator/MaskLayouts.h"

const OutlinePoint g_OutlinePoints[kOutlinePointCount] = {
#include "game/world/generator/OutlinePointTable.inc"
};

// Indexed by mask type. Types 0 and 4 have no layouts, and the fort type 6 lies past the end, so
// it must not be used as an index here.
const uint8_t g_LayoutsPerType[6] = {0, 20, 18, 21, 0, 18};

namespace {

// Outlines after the first follow the one before, so only the base of a layout is stored.
const MaskLayout kType1[20] = {
    {251, 1, {5}, 1},   {256, 1, {4}, 1},   {260, 1, {4}, 1},   {264, 1, {5}, 1},   {269, 1, {5}, 1},
    {274, 1, {5}, 1},   {279, 1, {3}, 5},   {282, 1, {3}, 5},   {285, 1, {3}, 5},   {288, 1, {6}, 5},
    {294, 1, {6}, 5},   {300, 1, {5}, 5},   {305, 1, {5}, 5},   {310, 1, {8}, 5},   {318, 1, {7}, 5},
    {325, 1, {7}, 5},   {332, 1, {8}, 5},   {340, 1, {6}, 5},   {346, 1, {29}, 5},  {375, 1, {16}, 5},
};
// In the first row, outline 0 takes corners 585 to 588 and outline 1 takes 589 to 592.
const MaskLayout kType2[18] = {
    {585, 2, {4, 4}, 1},  {593, 2, {4, 4}, 5},  {601, 2, {5, 5}, 5},   {611, 2, {6, 6}, 5},   {623, 2, {7, 6}, 5},
    {636, 2, {6, 6}, 5},  {649, 2, {6, 6}, 5},  {661, 2, {6, 6}, 5},   {673, 2, {4, 6}, 5},   {683, 2, {7, 6}, 5},
    {696, 2, {7, 6}, 5},  {709, 2, {6, 6}, 5},  {721, 2, {9, 7}, 5},   {737, 2, {6, 6}, 5},   {749, 2, {9, 9}, 5},
    {767, 2, {10, 10}, 5}, {787, 2, {10, 9}, 5}, {806, 2, {10, 9}, 5},
};
// The row with eight outlines uses 6+6+7+7+6+6+6+5 = 49 corners, from 161 to 209. Only the row at
// 23 sets LAYOUT_RECORD_POINTS (3 = record + invert).
const MaskLayout kType3[21] = {
    {0, 1, {4}, 2},   {4, 1, {5}, 2},   {9, 1, {6}, 2},   {15, 1, {8}, 2},  {23, 1, {13}, 3},
    {36, 1, {10}, 6}, {46, 1, {10}, 6}, {56, 1, {6}, 6},  {62, 1, {9}, 6},  {71, 1, {9}, 6},
    {80, 1, {10}, 6}, {90, 1, {9}, 6},  {99, 1, {10}, 6}, {109, 1, {9}, 6}, {118, 1, {10}, 6},
    {128, 1, {10}, 6}, {138, 1, {13}, 6}, {151, 1, {10}, 6}, {161, 8, {6, 6, 7, 7, 6, 6, 6, 5}, 6},
    {210, 1, {21}, 6}, {231, 1, {20}, 6},
};
// Every row inverts and none records points.
const MaskLayout kType5[18] = {
    {391, 2, {4, 4}, 2}, {399, 2, {4, 4}, 6}, {407, 2, {6, 6}, 6}, {419, 2, {4, 4}, 6}, {427, 2, {6, 6}, 6},
    {439, 2, {8, 6}, 6}, {453, 2, {6, 9}, 6}, {468, 2, {4, 4}, 6}, {476, 2, {4, 4}, 6}, {484, 2, {4, 6}, 6},
    {494, 2, {4, 8}, 6}, {506, 2, {6, 6}, 6}, {518, 2, {4, 5}, 6}, {527, 2, {6, 9}, 6}, {542, 2, {4, 4}, 6},
    {550, 2, {4, 4}, 6}, {558, 2, {6, 7}, 6}, {571, 2, {5, 9}, 6},
};
// Corners 825 to 832, the last of the 833 in the table.
const MaskLayout kFort = {825, 2, {4, 4}, 0};

}  // namespace

// Callers must expect null, for example for type 4 or for type 2 with layout 18.
const MaskLayout* GetMaskLayout(uint32_t type, uint32_t layout)
{
    switch (type) {
    case 1: return layout < 20 ? &kType1[layout] : nullptr;
    case 2: return layout < 18 ? &kType2[layout] : nullptr;
    case 3: return layout < 21 ? &kType3[layout] : nullptr;
    case 5: return layout < 18 ? &kType5[layout] : nullptr;
    case kFortMaskType: return layout == 0 ? &kFort : nullptr;
    default: return nullptr;
    }
}
