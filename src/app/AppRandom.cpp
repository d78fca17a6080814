/*
 * Keeps the two generators as function-local statics and forwards the draw functions to them,
 * dropping the tag. The logic generator's position passes through XRandom's byte snapshot:
 * GetLogicRandomState unpacks it and SetLogicRandomState packs it at the same offsets, so the two
 * must change together.
 */
#include "src/app/AppRandom.h"

#include "src/core/object/QimFloatToInt.h"
#include "src/core/object/QimNoDestroy.h"
#include "src/core/text/XString.h"

namespace {

void PutU32(uint8_t* p, uint32_t v)
{
    // Low byte first whatever the device's byte order: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

XRandom& GetLogicRandom()
{
    static QimNoDestroy<XRandom> s_random;
    return *s_random;
}

XRandom& GetLocalRandom()
{
    static QimNoDestroy<XRandom> s_random;
    return *s_random;
}

uint32_t LogicRandomU32(const char*) { return GetLogicRandom().Next(); }

float LogicRandomFloat(const char*) { return GetLogicRandom().NextFloat(); }

uint32_t LogicRandomBelow(uint32_t n, const char* pTag)
{
    // The float is at most 1 - 2^-24, so the rounded product stays below n.
    return QimFloatToInt<uint32_t>(static_cast<float>(n) * LogicRandomFloat(pTag));
}

void SeedLogicRandom(uint32_t seed) { GetLogicRandom().Seed(seed); }

LogicRandomState GetLogicRandomState()
{
    // Offsets read below: 4 for the count, 8 and 10 for the 16-bit fields, 12 to 27 for the four
    // words. Bytes 0 to 3 are not carried in the state.
    uint8_t snapshot[XRandom::kSnapshotSize];
    GetLogicRandom().SaveState(snapshot);
    LogicRandomState state;
    state.uCount = GetU32(snapshot + 4);
    state.iBank = static_cast<int16_t>(snapshot[8] | snapshot[9] << 8);
    state.iRept = static_cast<int16_t>(snapshot[10] | snapshot[11] << 8);
    for (int i = 0; i < 4; ++i) state.auWords[i] = GetU32(snapshot + 12 + 4 * i);
    return state;
}

HRESULT SetLogicRandomState(const LogicRandomState& state)
{
    // The fixed-output flag is not part of the position: keep it.
    uint8_t snapshot[XRandom::kSnapshotSize];
    GetLogicRandom().SaveState(snapshot);
    PutU32(snapshot + 4, state.uCount);
    // One word holds both fields, iBank in the low half: iBank 1 and iRept 2 give 0x00020001. The
    // uint16_t casts keep a negative iBank from spreading its sign into iRept's half.
    PutU32(snapshot + 8, static_cast<uint16_t>(state.iBank) | uint32_t{static_cast<uint16_t>(state.iRept)} << 16);
    for (int i = 0; i < 4; ++i) PutU32(snapshot + 12 + 4 * i, state.auWords[i]);
    return GetLogicRandom().RestoreState(snapshot);
}

void DumpLogicRandomState(const char* pTag) { (void)GetLogicRandom().DumpState(pTag); }

uint32_t LocalRandomU32(const char*) { return GetLocalRandom().Next(); }

float LocalRandomFloat(const char*) { return GetLocalRandom().NextFloat(); }
