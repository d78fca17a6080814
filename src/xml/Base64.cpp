/*
 * Converts bytes to Base64 text and back, appending to the caller's array. The block functions put
 * a byte count in front, encoded on its own as eight characters, and the block decoder uses it to
 * set the final size. Each function reserves its space first, so running out of memory shows up
 * before that step appends anything.
 */
#include "src/xml/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 255;
constexpr uint32_t kPrefixLength = 8;

struct DecodeTable {
    uint8_t value[256];
    constexpr DecodeTable() : value()
    {
        for (uint8_t& v : value) v = kInvalid;
        // Inverts the alphabet: 'A' gives 0, 'a' gives 26 and '/' gives 63, while other characters
        // keep kInvalid.
        for (uint8_t i = 0; i < 64; ++i) value[static_cast<uint8_t>(kAlphabet[i])] = i;
    }
};
constexpr DecodeTable kDecode;

bool Reserve(XDynArray<uint8_t>* pOut, uint64_t more)
{
    uint64_t free = pOut->GetCapacity() - pOut->GetCount();
    if (more <= free) return true;
    // Asks for the shortfall only: 10 bytes wanted with 4 free grows by 6. The limit keeps the
    // cast from cutting off high bits.
    return more <= 0xFFFFFFFFu && pOut->Grow(static_cast<uint32_t>(more - free));
}

}  // namespace

HRESULT Base64Encode(const uint8_t* pBytes, uint32_t n, XDynArray<uint8_t>* pOut)
{
    // Four characters for each started group of three bytes: 3 bytes take 4, 4 bytes take 8. The
    // 64-bit sum cannot wrap.
    if (!Reserve(pOut, (uint64_t(n) + 2) / 3 * 4)) return E_FAIL;
    for (uint32_t i = 0; i < n; i += 3) {
        uint32_t left = n - i;
        // The single byte 0x4D gives indices 19 and 16, then two pads: "TQ==".
        uint32_t group = uint32_t(pBytes[i]) << 16;
        if (left > 1) group |= uint32_t(pBytes[i + 1]) << 8;
        if (left > 2) group |= pBytes[i + 2];
        pOut->PushBack(static_cast<uint8_t>(kAlphabet[(group >> 18) & 63]));
        pOut->PushBack(static_cast<uint8_t>(kAlphabet[(group >> 12) & 63]));
        pOut->PushBack(static_cast<uint8_t>(left > 1 ? kAlphabet[(group >> 6) & 63] : '='));
        pOut->PushBack(static_cast<uint8_t>(left > 2 ? kAlphabet[group & 63] : '='));
    }
    return S_OK;
}

HRESULT Base64Decode(const uint8_t* pText, uint32_t n, XDynArray<uint8_t>* pOut)
{
    // The extra 2 covers an unpadded tail, where three characters still give two bytes.
    if (!Reserve(pOut, uint64_t(n) / 4 * 3 + 2)) return E_FAIL;
    auto v = [&](uint32_t i) { return kDecode.value[pText[i]]; };  // 255 outside the alphabet
    for (uint32_t i = 0; i < n; i += 4) {
        if (i + 1 >= n) break;  // a lone last character cannot make a byte
        // For "TQ==", 19 << 2 | 16 >> 4 is 77, the byte 0x4D again; the pad then ends the loop.
        pOut->PushBack(static_cast<uint8_t>(v(i) << 2 | ((v(i + 1) >> 4) & 3)));
        if (i + 2 >= n) break;
        if (pText[i + 2] == '=') break;
        pOut->PushBack(static_cast<uint8_t>(v(i + 1) << 4 | ((v(i + 2) >> 2) & 15)));
        if (i + 3 >= n) break;
        if (pText[i + 3] == '=') break;
        pOut->PushBack(static_cast<uint8_t>(v(i + 2) << 6 | v(i + 3)));
    }
    return S_OK;
}

HRESULT Base64EncodeBlock(const uint8_t* pBytes, uint32_t n, XDynArray<uint8_t>* pOut)
{
    // Lowest byte first whatever the machine's byte order: 300 is stored as 2C 01 00 00.
    const uint8_t prefix[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                               static_cast<uint8_t>(n >> 24)};
    if (!Reserve(pOut, kPrefixLength + (uint64_t(n) + 2) / 3 * 4)) return E_FAIL;
    HRESULT hr = Base64Encode(prefix, 4, pOut);
    return QIM_FAILED(hr) ? hr : Base64Encode(pBytes, n, pOut);
}

HRESULT Base64DecodeBlock(const uint8_t* pText, uint32_t n, XDynArray<uint8_t>* pOut)
{
    pOut->Clear();
    if (n < kPrefixLength) return E_FAIL;
    // The prefix needs its own call, since its padding would stop the decoder before the data.
    HRESULT hr = Base64Decode(pText, kPrefixLength, pOut);
    if (QIM_FAILED(hr)) return hr;
    uint32_t length = 0;
    for (uint32_t i = 0; i < 4 && i < pOut->GetCount(); ++i) length |= uint32_t((*pOut)[i]) << (8 * i);
    // A block never holds more bytes than its text has characters: a larger count would let
    // eight characters demand gigabytes of zero bytes.
    if (length > n) return E_FAIL;
    pOut->Clear();
    hr = Base64Decode(pText + kPrefixLength, n - kPrefixLength, pOut);
    if (QIM_FAILED(hr)) return hr;
    // The stored count decides the final size: surplus bytes are cut and missing ones filled with
    // 0.
    return pOut->Resize(length, 0) ? S_OK : E_FAIL;
}
