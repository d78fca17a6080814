// The advertising server's packets: every datagram starts with the 20-byte header (the magic
// "STDADSE ", the protocol version, the byte-order tag of the game-server protocol and the
// packet type), multi-byte fields low byte first, texts zero-padded to their field's width.
// The client sends the 176-byte advert request; the server answers with the 556-byte advert,
// "no advert" or "client version too old".
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/framework/services/StudioAdvert.h"

constexpr char kADPMagic[] = "STDADSE ";
constexpr uint32_t kADPMagicLength = 8;
constexpr uint32_t kADPVersion = 0x00110015;
constexpr uint16_t kADPServerPort = 6680;
constexpr uint32_t kADPHeaderSize = 20;
constexpr uint32_t kADPGetAdvertSize = 176;

enum eADPPacketType : int32_t {
    eADPT_CLIENT_VERSION_OLD = 1,
    eADPT_GET_ADVERT = 2,
    eADPT_GET_ADVERT_ACK_SUCCESS = 3,
    eADPT_GET_ADVERT_ACK_FAIL = 4,
};

// The texts and numbers of one advert request; each text is cut to its field's width.
struct sADPGetAdvertFields {
    const char* pProductName = "";
    const char* pLocale = "";
    const char* pLanguage = "";
    const char* pPlatform = "ios";
    const char* pAppVersion = "";
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
    int32_t location = -1;
    bool bWiFi = false;
};

// The check value of a request, made from its first four bytes: those bytes as a number,
// rotated left by 7 bits and mixed with a constant the server shares.
uint32_t ADPCheckValue(const uint8_t* pFirstFour);

void ADPWriteHeader(uint8_t* pOut, int32_t type);
void ADPFillGetAdvert(const sADPGetAdvertFields& fields, uint8_t (&out)[kADPGetAdvertSize]);

// The type of a datagram from the server, or 0 when it is refused: shorter than its type's
// record (the header for "version too old" and "no advert", 556 bytes for an advert), another
// magic or byte-order tag, or, but for "version too old", another version. An advert reply's
// record is copied to pAdvert.
int32_t ADPReadReply(const uint8_t* pBytes, size_t size, sADPGetAdvertAckSuccess* pAdvert);
