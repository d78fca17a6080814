/*
 * Lists the palette's stored fields for the container code, with the API handle marked transient
 * and the entry bytes marked as bulk data.
 */
#include "src/scene/images/XPalette.h"

const XSubType g_SubType_PaletteFormatEnum = {"PaletteFormat", nullptr, kPaletteFormatItems};

QIM_BEGIN_FIELDS(XPalette)
QIM_FIELD_EX(Uint32, ApiHandle, m_uApiHandle, kFieldFlagTransient, nullptr, nullptr)
QIM_FIELD(Uint8, IndexSize, m_uIndexSize)
QIM_FIELD(Uint8, Flags, m_uFlags)
QIM_ENUM_FIELD(Format, m_Format, &g_SubType_PaletteFormatEnum, kPaletteFormat_R8G8B8A8)
QIM_ARRAY_FIELD_EX(Uint8, Data, m_Data, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()
