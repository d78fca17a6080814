/*
 * Builds requests and screens replies for the game server's datagrams. A request goes through
 * WPBeginPacket, then its fields, then WPFinishPacket, which reads the type back from offset 16
 * and overwrites the last four bytes. WPIsReadable is the gate for replies, with WPReplyBytesRead
 * supplying the minimum length.
 */
#include "net/transport/tWPProtocol.h"

#include <cstring>

#include "net/session/tNetBytes.h"

uint32_t WPCheckValue(uint32_t type, const uint8_t* pFirstFour)
{
    const uint32_t head = tNetReadU32(pFirstFour);
    // The turn is 1 to 31, so neither shift reaches 32, which would be undefined; type 39 gives 39
    // % 31 + 1 = 9, shifting by 9 and 23.
    const uint32_t turn = type % 31 + 1;
    return ((head << turn) | (head >> (32 - turn))) ^ (type * 0x9E3779B1u);
}

void WPBeginPacket(uint8_t* pPacket, uint32_t size, uint32_t type)
{
    // Clearing first leaves padding and unset fields zero; size must be at least the 20-byte
    // header.
    std::memset(pPacket, 0, size);
    std::memcpy(pPacket, kWPMagic, kWPMagicLength);
    tNetWriteU32(pPacket + 8, kWPVersion);
    tNetWriteU32(pPacket + 12, kWPEndianTag);
    tNetWriteU32(pPacket + 16, type);
}

void WPFinishPacket(uint8_t* pPacket, uint32_t size)
{
    tNetWriteU32(pPacket + size - 4, WPCheckValue(tNetReadU32(pPacket + 16), pPacket));
}

void WPWriteText(uint8_t* pField, const char* pText, uint32_t width)
{
    std::memset(pField, 0, width);
    const size_t length = strnlen(pText, width);
    std::memcpy(pField, pText, length);
}

void WPReadText(const uint8_t* pField, uint32_t width, char* pOut)
{
    const size_t length = strnlen(reinterpret_cast<const char*>(pField), width);
    std::memcpy(pOut, pField, length);
    // A text of full width puts this zero at pOut[width], hence the extra byte.
    pOut[length] = 0;
}

uint32_t WPReplyBytesRead(uint32_t type)
{
    switch (type) {
    case eWPT_CLIENT_VERSION_OLD:
    case eWPT_CREATEUSER_ACK_FAIL:
    case eWPT_SEARCH_GAME_ACK_FAIL:
    case eWPT_SEARCH_GAME_NAMED_ACK_FAIL:
    case eWPT_LEAVE_ROOM_ACK_SUCCESS:
    case eWPT_HIDE_ROOM_ACK_SUCCESS:
    case eWPT_HIDE_ROOM_ACK_FAIL:
    case eWPT_KICK_PLAYER_ACK_FAIL: return kWPHeaderSize;
    case eWPT_PEER_DATA_IN_GAME:
    case eWPT_PEER_DATA_IN_LOBBY:
    case eWPT_CREATE_JOIN_GAME_ACK_SUCCESS: return 28;
    case eWPT_CREATEUSER_ACK_SUCCESS: return 29;
    case eWPT_CREATE_JOIN_GAME_ACK_FAIL:
    case eWPT_JOIN_GAME_ACK_FAIL:
    case eWPT_PING_UPDATE_ROOM_ACK_FAIL:
    case eWPT_KICK_PLAYER_ACK_SUCCESS: return 24;
    case eWPT_SEARCH_GAME_ACK_SUCCESS:
    case eWPT_SEARCH_GAME_NAMED_ACK_SUCCESS: return kWPSearchReplySize;
    case eWPT_JOIN_GAME_ACK_SUCCESS: return 156;
    case eWPT_PING_UPDATE_ROOM_ACK_SUCCESS: return 154;
    default: return 0;
    }
}

bool WPIsReadable(const uint8_t* pBytes, size_t size)
{
    if (size < kWPHeaderSize || std::memcmp(pBytes, kWPMagic, kWPMagicLength) != 0) return false;
    // A type 24 reply needs 156 bytes; an unknown type gives 0 and falls back to 20.
    const uint32_t needed = WPReplyBytesRead(tNetReadU32(pBytes + 16));
    // A type the client does not read is still handled (it is reported and ignored).
    return size >= (needed ? needed : kWPHeaderSize);
}
