/*
 * Field tables that tie the members of five group cores to field names, types and, for some,
 * default values.
 */
#include "XGroupCores.h"

namespace {

// The null ends the list, so a further mode name has to go before it.
constexpr const char* kDetailModeItems[] = {"kDetailModeDynamic", "kDetailModeStatic", nullptr};

}  // namespace

const XSubType g_SubType_DetailModeEnum = {"DetailMode", nullptr, kDetailModeItems};

QIM_BEGIN_FIELDS(XSwitch)
QIM_FIELD(Bitfield64, ChildMask, m_uChildMask)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XChildSelector)
QIM_FIELD(Uint32, SelectedChild, m_uSelectedChild)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTraversalMask)
QIM_FIELD(Uint32, Mask, m_uMask, 0x7fffffffu)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XDetail)
QIM_FIELD(Float32, Detail, m_fDetail)
QIM_ENUM_FIELD(DetailMode, m_DetailMode, &g_SubType_DetailModeEnum, kDetailModeDynamic)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XDetailSwitch)
QIM_FIELD(Coord3f, Center, m_Center)
QIM_ARRAY_FIELD(Float32, Range, m_Range)
QIM_END_FIELDS()
