/*
 * Describes the palette's fields to the object system: the data bytes are flagged as bulk data,
 * the API handle as transient, and the format is an enum that defaults to kPaletteFormat_R8G8B8A8.
 */
#include "XPalette.h"

const XSubType g_SubType_PaletteFormatEnum = {"PaletteFormat", nullptr, kPaletteFormatItems};

QIM_BEGIN_FIELDS(XPalette)
QIM_FIELD_EX(Uint32, ApiHandle, m_uApiHandle, kFieldFlagTransient, nullptr, nullptr)
QIM_FIELD(Uint8, IndexSize, m_uIndexSize)
QIM_FIELD(Uint8, Flags, m_uFlags)
QIM_ENUM_FIELD(Format, m_Format, &g_SubType_PaletteFormatEnum, kPaletteFormat_R8G8B8A8)
QIM_ARRAY_FIELD_EX(Uint8, Data, m_Data, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_DEFINE_GUID(CLSID_XPalette, 0xEBFCFD09, 0x03F8, 0x4C35, 0xBB, 0x90, 0xC3, 0xF8, 0x49, 0x46, 0xA9, 0x47);
QIM_IMPLEMENT_CONTAINER_CLASS(XPalette, XContainer, &CLSID_XPalette)
