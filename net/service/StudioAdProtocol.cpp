/*
 * Builds the advert request at fixed byte offsets and sorts the server's replies by type. Requests
 * are zeroed, given the header, filled and closed with a check value made from the header's first
 * bytes. Replies pass the size, magic and byte-order tests before their type is looked at.
 */
#include "net/service/StudioAdProtocol.h"

#include <cstring>

#include "net/session/tNetBytes.h"
#include "net/transport/tWPProtocol.h"

namespace {

constexpr uint32_t kCheckMix = 0x5AD5E15Eu;

void CopyText(uint8_t* pField, uint32_t width, const char* pText)
{
    // Writes no terminator: a shorter text relies on the field being zeroed beforehand, and one of
    // full width ends without a zero.
    if (pText) std::memcpy(pField, pText, strnlen(pText, width));
}

}  // namespace

uint32_t ADPCheckValue(const uint8_t* pFirstFour)
{
    const uint32_t v = tNetReadU32(pFirstFour);
    // The shifts by 7 and 25 add up to 32, so the top bits come back at the bottom: 0x80000001
    // rotates to 0xC0 before the mix.
    return (v << 7 | v >> 25) ^ kCheckMix;
}

void ADPWriteHeader(uint8_t* pOut, int32_t type)
{
    std::memcpy(pOut, kADPMagic, kADPMagicLength);
    tNetWriteU32(pOut + 8, kADPVersion);
    tNetWriteU32(pOut + 12, kWPEndianTag);
    tNetWriteU32(pOut + 16, static_cast<uint32_t>(type));
}

void ADPFillGetAdvert(const sADPGetAdvertFields& fields, uint8_t (&out)[kADPGetAdvertSize])
{
    // Also clears the gaps no line below writes, such as bytes 20 to 61 and 169 to 171.
    std::memset(out, 0, sizeof(out));
    ADPWriteHeader(out, eADPT_GET_ADVERT);
    CopyText(out + 62, 64, fields.pProductName);
    CopyText(out + 126, 8, fields.pLocale);
    CopyText(out + 134, 8, fields.pLanguage);
    CopyText(out + 142, 8, fields.pPlatform);
    CopyText(out + 150, 8, fields.pAppVersion);
    // Low byte first: a width of 1136 (0x0470) goes out as 0x70, 0x04.
    out[158] = static_cast<uint8_t>(fields.screenWidth);
    out[159] = static_cast<uint8_t>(fields.screenWidth >> 8);
    out[160] = static_cast<uint8_t>(fields.screenHeight);
    out[161] = static_cast<uint8_t>(fields.screenHeight >> 8);
    tNetWriteU32(out + 164, static_cast<uint32_t>(fields.location));
    out[168] = fields.bWiFi ? 1 : 0;
    // Reads the start of out, so the header must already be there.
    tNetWriteU32(out + 172, ADPCheckValue(out));
}

int32_t ADPReadReply(const uint8_t* pBytes, size_t size, sADPGetAdvertAckSuccess* pAdvert)
{
    if (!pBytes || size < kADPHeaderSize) return 0;
    if (std::memcmp(pBytes, kADPMagic, kADPMagicLength) != 0 || tNetReadU32(pBytes + 12) != kWPEndianTag) return 0;
    const int32_t type = static_cast<int32_t>(tNetReadU32(pBytes + 16));
    // Accepted before the version is compared, since a server on another version must still be
    // able to send this answer.
    if (type == eADPT_CLIENT_VERSION_OLD) return type;
    if (tNetReadU32(pBytes + 8) != kADPVersion) return 0;
    if (type == eADPT_GET_ADVERT_ACK_FAIL) return type;
    // A longer datagram is accepted, but only the first kSize bytes are copied.
    if (type != eADPT_GET_ADVERT_ACK_SUCCESS || size < sADPGetAdvertAckSuccess::kSize) return 0;
    if (pAdvert) std::memcpy(pAdvert->m_Bytes, pBytes, sADPGetAdvertAckSuccess::kSize);
    return type;
}
