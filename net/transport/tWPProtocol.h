// The online game server's packets: every datagram starts with the 20-byte header (the magic
// "KVTRBLQ ", the protocol version, the byte-order tag and the packet type), multi-byte fields
// low byte first, texts zero-padded to their field's width. A request ends with a check value
// made from the packet's first four bytes by a rule of its type; the server checks it with its
// own copy of the rule. The check values are protocol constants and nothing trusts them.
// Replies are read only when the datagram is at least as long as the bytes read from it and
// carries the magic; the version is not read, since a "version too old" reply has the server's.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr char kWPMagic[] = "KVTRBLQ ";
constexpr uint32_t kWPMagicLength = 8;
constexpr uint32_t kWPVersion = 0x00010019;
constexpr uint32_t kWPEndianTag = 0x0A0B0C0D;
constexpr uint16_t kWPServerPort = 6681;
constexpr uint32_t kWPHeaderSize = 20;
constexpr uint32_t kWPPeerDataHeader = 28;
constexpr uint32_t kWPTextWidth = 32;
constexpr uint32_t kWPMaxGames = 5;
constexpr uint32_t kWPMaxRoomPlayers = 4;

enum eWPPacketType : uint32_t {
    eWPT_CLIENT_VERSION_OLD = 1,
    eWPT_PEER_DATA_IN_GAME = 2,
    eWPT_PEER_DATA_IN_LOBBY = 3,
    eWPT_CREATEUSER_ACK_SUCCESS = 9,
    eWPT_CREATEUSER_ACK_FAIL = 10,
    eWPT_CREATE_GAME = 14,
    eWPT_CREATE_JOIN_GAME_ACK_SUCCESS = 15,
    eWPT_CREATE_JOIN_GAME_ACK_FAIL = 16,
    eWPT_SEARCH_GAME = 17,
    eWPT_SEARCH_GAME_ACK_SUCCESS = 18,
    eWPT_SEARCH_GAME_ACK_FAIL = 19,
    eWPT_SEARCH_GAME_NAMED = 20,
    eWPT_SEARCH_GAME_NAMED_ACK_SUCCESS = 21,
    eWPT_SEARCH_GAME_NAMED_ACK_FAIL = 22,
    eWPT_JOIN_GAME = 23,
    eWPT_JOIN_GAME_ACK_SUCCESS = 24,
    eWPT_JOIN_GAME_ACK_FAIL = 25,
    eWPT_PING_UPDATE_ROOM = 26,
    eWPT_PING_UPDATE_ROOM_ACK_SUCCESS = 27,
    eWPT_PING_UPDATE_ROOM_ACK_FAIL = 28,
    eWPT_LEAVE_ROOM = 29,
    eWPT_LEAVE_ROOM_ACK_SUCCESS = 30,
    eWPT_HIDE_ROOM = 32,
    eWPT_HIDE_ROOM_ACK_SUCCESS = 33,
    eWPT_HIDE_ROOM_ACK_FAIL = 34,
    eWPT_KICK_PLAYER = 35,
    eWPT_KICK_PLAYER_ACK_SUCCESS = 36,
    eWPT_KICK_PLAYER_ACK_FAIL = 37,
    eWPT_CREATEUSER = 39,
};

// Reason codes the client tells apart.
constexpr uint32_t kWPReasonUserUnknown = 0x78EF93AC;
constexpr uint32_t kWPReasonGameFull = 0x24242342;
constexpr uint32_t kWPReasonRemoved = 0x83753984;

// Request sizes.
constexpr uint32_t kWPCreateUserSize = 100;
constexpr uint32_t kWPCreateGameSize = 108;
constexpr uint32_t kWPSearchGameSize = 36;
constexpr uint32_t kWPSearchGameNamedSize = 56;
constexpr uint32_t kWPJoinGameSize = 40;
constexpr uint32_t kWPPingSize = 28;
constexpr uint32_t kWPLeaveRoomSize = 36;
constexpr uint32_t kWPHideRoomSize = 32;
constexpr uint32_t kWPKickPlayerSize = 32;
// The largest request or reply.
constexpr uint32_t kWPSearchReplySize = 424;

// The check value of a packet of that type whose first four bytes are given.
uint32_t WPCheckValue(uint32_t type, const uint8_t* pFirstFour);
// Zeroes size bytes and writes the header of that type.
void WPBeginPacket(uint8_t* pPacket, uint32_t size, uint32_t type);
// Writes the check value into the last four bytes of a finished request.
void WPFinishPacket(uint8_t* pPacket, uint32_t size);
// Copies at most width bytes of the text, zero-padded (a text that fills the field has no zero).
void WPWriteText(uint8_t* pField, const char* pText, uint32_t width);
// The field's text, cut at its width and terminated, into a buffer of width + 1 bytes.
void WPReadText(const uint8_t* pField, uint32_t width, char* pOut);
// How many bytes the client reads from a reply of that type (0: a type it does not read).
uint32_t WPReplyBytesRead(uint32_t type);
// Whether a reply datagram can be read: the magic, and at least the bytes read from its type.
bool WPIsReadable(const uint8_t* pBytes, size_t size);
