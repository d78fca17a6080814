/*
 * Converts the turn record between its fields and the fixed byte layout that travels, and judges
 * what arrives. Write and Read go through the same offsets, so a change to a field has to reach
 * both, and the version number too.
 */
#include "net/async/AsyncMatchData.h"

#include <cstring>

#include "net/session/tNetBytes.h"

void AsyncMatchData::Clear()
{
    m_uSeed = m_nVersion = m_nDeviceType = 0;
    std::memset(m_szPlayerAlias, 0, sizeof(m_szPlayerAlias));
    for (tNetDataGramPadState& pad : m_aPadStates) pad = tNetDataGramPadState();
    m_nNumPadStates = m_nTurnsPlayed = 0;
    m_bExtraWeapons = 0;
}

void AsyncMatchData::Write(uint8_t (&out)[kSize]) const
{
    // Zeroed first, so the three bytes after the extra-weapons flag and the unused pad slots have
    // a fixed value.
    std::memset(out, 0, kSize);
    tNetWriteU32(out + kSeedAt, m_uSeed);
    tNetWriteU32(out + kVersionAt, m_nVersion);
    tNetWriteU32(out + kDeviceTypeAt, m_nDeviceType);
    std::memcpy(out + kAliasAt, m_szPlayerAlias, sizeof(m_szPlayerAlias));
    // Only the used records: the slots after them go out as zeros.
    const uint32_t used = m_nNumPadStates < kMaxPadStates ? m_nNumPadStates : kMaxPadStates;
    std::memcpy(out + kPadStatesAt, m_aPadStates, used * sizeof(tNetDataGramPadState));
    tNetWriteU32(out + kNumPadStatesAt, m_nNumPadStates);
    tNetWriteU32(out + kTurnsPlayedAt, m_nTurnsPlayed);
    out[kExtraWeaponsAt] = m_bExtraWeapons;
}

AsyncRecordRead AsyncMatchData::Read(const uint8_t* pData, size_t size)
{
    // The offsets are written by hand; these stop the build when a pad state or alias changes
    // size. 524 + 2,500 pad states of 20 bytes gives 50,524.
    static_assert(kPadStatesAt + sizeof(m_aPadStates) == kNumPadStatesAt);
    static_assert(kAliasAt + sizeof(m_szPlayerAlias) == kPadStatesAt);
    if (!pData || size != kSize) return AsyncRecordRead::kCorrupt;
    m_uSeed = tNetReadU32(pData + kSeedAt);
    m_nVersion = tNetReadU32(pData + kVersionAt);
    m_nDeviceType = tNetReadU32(pData + kDeviceTypeAt);
    std::memcpy(m_szPlayerAlias, pData + kAliasAt, sizeof(m_szPlayerAlias));
    for (auto& alias : m_szPlayerAlias) alias[kAliasSize - 1] = 0;
    std::memcpy(m_aPadStates, pData + kPadStatesAt, sizeof(m_aPadStates));
    m_nNumPadStates = tNetReadU32(pData + kNumPadStatesAt);
    m_nTurnsPlayed = tNetReadU32(pData + kTurnsPlayedAt);
    m_bExtraWeapons = pData[kExtraWeaponsAt];
    // The version goes first because a count from another format means nothing here. The fields
    // are already overwritten by now, even when the answer is a refusal.
    if (m_nVersion > kVersion) return AsyncRecordRead::kNewer;
    if (m_nVersion < kVersion) return AsyncRecordRead::kOlder;
    return m_nNumPadStates > kMaxPadStates ? AsyncRecordRead::kCorrupt : AsyncRecordRead::kAccepted;
}

const char* AsyncMatchData::GetRefusalText(AsyncRecordRead result)
{
    switch (result) {
    case AsyncRecordRead::kCorrupt: return "FEText.AsyncMatchDataError";
    case AsyncRecordRead::kOlder: return "FEText.AsyncMatchDataIsOld";
    case AsyncRecordRead::kNewer: return "FEText.AsyncAppIsOld";
    case AsyncRecordRead::kAccepted: break;
    }
    return nullptr;
}

bool AsyncMatchData::SetAlias(uint32_t n, const char* pAlias)
{
    if (n >= 2 || !pAlias) return false;
    const size_t length = std::strlen(pAlias);
    // 255 bytes pass and leave room for the terminator; 256 are refused.
    if (length >= kAliasSize) return false;
    // Clears the whole slot, so no tail of a longer earlier alias travels along.
    std::memset(m_szPlayerAlias[n], 0, kAliasSize);
    std::memcpy(m_szPlayerAlias[n], pAlias, length);
    return true;
}
