/*
 * Decodes the advert record byte by byte, so the result depends on neither the alignment nor the
 * byte order of the machine.
 */
#include "game/framework/services/StudioAdvert.h"

#include <cstring>

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

int32_t sADPGetAdvertAckSuccess::GetLocationCode() const
{
    const uint8_t* p = m_Bytes + 20;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void sADPGetAdvertAckSuccess::SetLocationCode(int32_t location)
{
    const uint32_t v = static_cast<uint32_t>(location);
    for (uint32_t i = 0; i < 4; ++i) m_Bytes[20 + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t sADPGetAdvertAckSuccess::GetFrequencyHours() const { return ReadU16(m_Bytes + 26); }

const char* sADPGetAdvertAckSuccess::GetText(TextField field) const
{
    // Two steps: the field says where the 16-bit offset lies, and the offset counts from the
    // pool's start, so 10 means record byte 54.
    const uint32_t offset = ReadU16(m_Bytes + field);
    if (offset >= kPoolSize) return "";
    const char* pText = reinterpret_cast<const char*>(m_Bytes + kPoolOffset + offset);
    // The search stops at the pool's end: offset 510 leaves only 2 bytes to hold the terminator.
    if (!std::memchr(pText, 0, kPoolSize - offset)) return "";
    return pText;
}
