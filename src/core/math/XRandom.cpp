/*
 * Produces a reproducible number stream from four words that two countdowns keep changing. Seed
 * fills the words and calls NewBank; from then on Next lowers both countdowns and, when one runs
 * out, calls NewBank or MixBank before it reads a word. SaveState and RestoreState carry the full
 * state, so a restored generator continues with the same draws.
 */
#include "src/core/math/XRandom.h"

#include "src/core/math/Md5Compress.h"
#include "src/core/storage/QimClock.h"
#include "src/core/text/XString.h"

static_assert(sizeof(XRandom) == XRandom::kSnapshotSize);

namespace {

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
    // One MD5 compression of the four words, its message block the four words repeated.
    uint8_t block[64];
    // The block is built before the call, because Md5Compress changes the words it is made from.
    for (int i = 0; i < 16; ++i) PutU32(block + 4 * i, m_auWords[i % 4]);
    Md5Compress(m_auWords, block);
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
    // Rept is tested first because NewBank also resets Bank, so one draw cannot both regenerate
    // and stir. After seeding, the draws return words 2, 1, 0, then MixBank runs and words 3, 2,
    // 1, 0 follow; the 65th draw takes Rept to -1 and regenerates.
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
    // Narrowed to 16 bits first, so that a negative Bank could not sign-extend into the half that
    // holds Rept.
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
    // Tested before the first assignment, so a refusal cannot leave a half-restored state.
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
