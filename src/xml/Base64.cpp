#include "Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 255;
constexpr uint32_t kPrefixLength = 8;

struct DecodeTable {
    uint8_t value[256];
    constexpr DecodeTable() : value()
    {
        for (uint8_t& v : value) v = kInvalid;
        for (uint8_t i = 0; i < 64; ++i) value[static_cast<uint8_t>(kAlphabet[i])] = i;
    }
};
constexpr DecodeTable kDecode;

bool Reserve(XDynArray<uint8_t>* pOut, uint64_t more)
{
    uint64_t free = pOut->GetCapacity() - pOut->GetCount();
    if (more <= free) return true;
    return more <= 0xFFFFFFFFu && pOut->Grow(static_cast<uint32_t>(more - free));
}

}  // namespace

HRESULT Base64Encode(const uint8_t* pBytes, uint32_t n, XDynArray<uint8_t>* pOut)
{
    if (!Reserve(pOut, (uint64_t(n) + 2) / 3 * 4)) return E_FAIL;
    for (uint32_t i = 0; i < n; i += 3) {
        uint32_t left = n - i;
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
    if (!Reserve(pOut, uint64_t(n) / 4 * 3 + 2)) return E_FAIL;
    for (uint32_t i = 0; i < n; i += 4) {
        uint8_t a = kDecode.value[pText[i]];
        if (a == kInvalid) return E_FAIL;
        if (i + 1 >= n) break;
        uint8_t b = kDecode.value[pText[i + 1]];
        if (b == kInvalid) return E_FAIL;
        pOut->PushBack(static_cast<uint8_t>(a << 2 | b >> 4));
        if (i + 2 >= n) break;
        if (pText[i + 2] == '=') break;
        uint8_t c = kDecode.value[pText[i + 2]];
        if (c == kInvalid) return E_FAIL;
        pOut->PushBack(static_cast<uint8_t>(b << 4 | c >> 2));
        if (i + 3 >= n) break;
        if (pText[i + 3] == '=') break;
        uint8_t d = kDecode.value[pText[i + 3]];
        if (d == kInvalid) return E_FAIL;
        pOut->PushBack(static_cast<uint8_t>(c << 6 | d));
    }
    return S_OK;
}

HRESULT Base64EncodeBlock(const uint8_t* pBytes, uint32_t n, XDynArray<uint8_t>* pOut)
{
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
    HRESULT hr = Base64Decode(pText, kPrefixLength, pOut);
    if (QIM_FAILED(hr)) return hr;
    if (pOut->GetCount() != 4) return E_FAIL;
    const XDynArray<uint8_t>& p = *pOut;
    uint32_t length = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    pOut->Clear();
    hr = Base64Decode(pText + kPrefixLength, n - kPrefixLength, pOut);
    if (QIM_FAILED(hr)) return hr;
    if (length > pOut->GetCount()) return E_FAIL;
    pOut->Resize(length, 0);
    return S_OK;
}
