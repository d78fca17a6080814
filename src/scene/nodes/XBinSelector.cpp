/*
 * Describes the fields of the bin selector, the bin modifier and the platform selector, and names
 * the values of the platform bit set.
 */
#include "src/scene/nodes/XBinSelector.h"

namespace {

// The position of a name is its value, so the order must follow the bits: index 13 is 8 + 4 + 1,
// hence PSP, Xbox and PC. The null ends the list.
constexpr const char* kPlatformItems[] = {
    "kPlatformNone", "kPlatformPC", "kPlatformPS2", "kPlatformPC_PS2", "kPlatformXbox", "kPlatformPC_Xbox",
    "kPlatformPS2_Xbox", "kPlatformPC_PS2_Xbox", "kPlatformPSP", "kPlatformPC_PSP", "kPlatformPSP_PS2",
    "kPlatformPSP_PC_PS2", "kPlatformPSP_Xbox", "kPlatformPSP_PC_Xbox", "kPlatformPSP_PS2_Xbox",
    "kPlatformPC_PS2_PSP_Xbox", "kPlatformIPhone", "kPlatformIPhone_PC", "kPlatformIPhone_PS2",
    "kPlatformIPhone_PC_PS2", "kPlatformIPhone_Xbox", "kPlatformIPhone_PC_Xbox", "kPlatformIPhone_PS2_Xbox",
    "kPlatformIPhone_PC_PS2_Xbox", "kPlatformIPhone_PSP", "kPlatformIPhone_PC_PSP", "kPlatformIPhone_PSP_PS2",
    "kPlatformIPhone_PSP_PC_PS2", "kPlatformIPhone_PSP_Xbox", "kPlatformIPhone_PSP_PC_Xbox",
    "kPlatformIPhone_PSP_PS2_Xbox", "kPlatformAll", nullptr};

}  // namespace

const XSubType g_SubType_PlatformEnum = {"PlatformEnum", nullptr, kPlatformItems};

// The defaults 1 and 2 repeat the member initialisers in the header; change both together.
QIM_BEGIN_FIELDS(XBinSelector)
QIM_FIELD(Uint8, OpaqueBin, m_uOpaqueBin, 1)
QIM_FIELD(Uint8, TransparentBin, m_uTransparentBin, 2)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XBinModifier)
QIM_FIELD(Int8, OpaqueModifier, m_iOpaqueModifier)
QIM_FIELD(Int8, TransparentModifier, m_iTransparentModifier)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPlatformSelector)
QIM_ENUM_FIELD(Platform, m_Platform, &g_SubType_PlatformEnum, kPlatformAll)
QIM_END_FIELDS()
