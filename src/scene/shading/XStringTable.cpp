/*
 * Hands out pointers into one shared code-unit array, after checking index and range.
 */
#include "src/scene/shading/XStringTable.h"

#include <algorithm>

QIM_BEGIN_FIELDS(XStringTable)
QIM_ARRAY_FIELD(Uint16, StringData, m_StringData)
QIM_ARRAY_FIELD(Uint32, StringOffset, m_StringOffset)
QIM_ARRAY_FIELD(Uint16, StringLength, m_StringLength)
QIM_END_FIELDS()

uint32_t XStringTable::GetStringCount() const
{
    // Arrays of unequal length count only as many strings as have both entries.
    return std::min(m_StringOffset.GetCount(), m_StringLength.GetCount());
}

const uint16_t* XStringTable::GetString(uint32_t i, uint32_t* pLength) const
{
    *pLength = 0;
    if (i >= GetStringCount()) return nullptr;
    const uint64_t offset = m_StringOffset[i];
    const uint64_t length = m_StringLength[i];
    // Summed in 64 bits: offset 0xFFFFFFFF with length 2 would wrap to 1 in 32 bits and pass.
    if (offset + length > m_StringData.GetCount()) return nullptr;
    *pLength = static_cast<uint32_t>(length);
    return m_StringData.GetData() + offset;
}
