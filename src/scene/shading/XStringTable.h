// XStringTable: the UTF-16 strings of a data resource. StringData holds the code units of every
// string; per string, StringOffset and StringLength give where it starts in StringData and how
// many code units it has (no terminator).
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"

class XStringTable : public XContainer {
    QIM_DECLARE_CONTAINER(XStringTable)
public:
    XStringTable() = default;

    uint32_t GetStringCount() const;
    // The code units of string i and their count; null (count 0) for an index past the end
    // or a string whose offset and length lie outside StringData.
    const uint16_t* GetString(uint32_t i, uint32_t* pLength) const;

    XMFArray<uint16_t> m_StringData;
    XMFArray<uint32_t> m_StringOffset;
    XMFArray<uint16_t> m_StringLength;
};
