#include "src/core/math/XRandom.h"

#include <bit>

#include "src/core/storage/QimClock.h"
#include "src/core/text/XString.h"

static_assert(sizeof(XRandom) == XRandom::kSnapshotSize);

namespace {

// RFC 1321: the sine-derived constants and the shift amounts of the four rounds.
constexpr uint32_t kMd5Constants[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};
constexpr int kMd5Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

XRandom::XRandom() { Seed(GetMillisecondsUnsigned()); }

void XRandom::Seed(uint32_t seed)
{
    m_uCount = 0;
    m_iBank = 0;
    m_iRept = 0;
    uint32_t x = seed;
    for (uint32_t& w : m_auWords) {
        x = x * 214013u + 2531011u;
        w = x;
    }
    NewBank();
}

void XRandom::NewBank()
{
    uint32_t a = m_auWords[0], b = m_auWords[1], c = m_auWords[2], d = m_auWords[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int k;
        switch (i / 16) {
        case 0: f = (b & c) | (~b & d), k = i; break;
        case 1: f = (b & d) | (c & ~d), k = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d, k = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d), k = (7 * i) % 16; break;
        }
        // The message block is the four words repeated: X[k] = w(k mod 4).
        f += a + kMd5Constants[i] + m_auWords[k % 4];
        a = d;
        d = c;
        c = b;
        b += std::rotl(f, kMd5Shifts[i / 16][i % 4]);
    }
    m_auWords[0] += a;
    m_auWords[1] += b;
    m_auWords[2] += c;
    m_auWords[3] += d;
    m_iBank = 3;
    m_iRept = 64;
}

void XRandom::MixBank()
{
    const uint32_t w0 = m_auWords[0], w1 = m_auWords[1], w2 = m_auWords[2], w3 = m_auWords[3];
    m_auWords[0] = w1 ^ ((w3 >> 3) + (w2 << 3));
    m_auWords[1] = w2 ^ ((w3 << 3) + (w0 >> 3));
    m_auWords[2] = w3 ^ ((w1 >> 3) + (w0 << 3));
    m_auWords[3] = w0 ^ ((w2 >> 3) + (w1 << 3));
    m_iBank = 3;
}

uint32_t XRandom::Next()
{
    if (m_bFixedOutput) return 1;
    ++m_uCount;
    if (--m_iRept < 0) NewBank();
    if (--m_iBank < 0) MixBank();
    return m_auWords[m_iBank];
}

float XRandom::NextFloat()
{
    if (m_bFixedOutput) return 0.5f;
    return static_cast<float>(Next() & 0xFFFFFEu) / 16777215.0f;
}

void XRandom::SaveState(uint8_t (&snapshot)[kSnapshotSize]) const
{
    PutU32(snapshot, m_bFixedOutput);
    PutU32(snapshot + 4, m_uCount);
    auto bank = static_cast<uint16_t>(m_iBank), rept = static_cast<uint16_t>(m_iRept);
    PutU32(snapshot + 8, bank | (static_cast<uint32_t>(rept) << 16));
    for (int i = 0; i < 4; ++i) PutU32(snapshot + 12 + 4 * i, m_auWords[i]);
}

HRESULT XRandom::RestoreState(const uint8_t (&snapshot)[kSnapshotSize])
{
    uint32_t flag = GetU32(snapshot);
    uint32_t counters = GetU32(snapshot + 8);
    auto bank = static_cast<int16_t>(counters & 0xFFFF);
    auto rept = static_cast<int16_t>(counters >> 16);
    if (flag > 1 || bank < 0 || bank > 3 || rept < 0 || rept > 64) return E_INVALIDARG;
    m_bFixedOutput = static_cast<uint8_t>(flag);
    m_uCount = GetU32(snapshot + 4);
    m_iBank = bank;
    m_iRept = rept;
    for (int i = 0; i < 4; ++i) m_auWords[i] = GetU32(snapshot + 12 + 4 * i);
    return S_OK;
}

XString XRandom::DumpState(const char* pTag) const
{
    XString line;
    line.Format("%s -- Count: %d, Bank: %d, Rept: %d -- Data : 0x%.8X 0x%.8X 0x%.8X 0x%.8X",
                pTag && *pTag ? pTag : "XRandom DumpState", static_cast<int>(m_uCount), m_iBank, m_iRept,
                m_auWords[0], m_auWords[1], m_auWords[2], m_auWords[3]);
    return line;
}
