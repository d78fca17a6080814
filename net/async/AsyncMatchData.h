// The record one device hands the other through the turn-based service at the end of each turn
// of an asynchronous match: the match's seed, the two participants' aliases, the sender's
// recorded pad states (run-length coded) and the number of turns played. 50,536 bytes as it
// travels, every integer low byte first, format version 11.
#pragma once
#include <cstddef>
#include <cstdint>

#include "net/session/tNetDataGramPadState.h"

// What reading a received record found.
enum class AsyncRecordRead : uint32_t {
    kAccepted,
    // Not 50,536 bytes, or a pad-state count above the record's 2,500 slots.
    kCorrupt,
    // Written by an older program (versions 0 to 10).
    kOlder,
    // Written by a newer program (versions 12 and up).
    kNewer,
};

struct AsyncMatchData {
    static constexpr size_t kSize = 50536;
    static constexpr uint32_t kVersion = 11;
    static constexpr uint32_t kMaxPadStates = 2500;
    static constexpr size_t kAliasSize = 256;
    static constexpr uint32_t kMaxDeviceType = 12;
    // Where each field starts in the travelling bytes.
    static constexpr size_t kSeedAt = 0, kVersionAt = 4, kDeviceTypeAt = 8, kAliasAt = 12, kPadStatesAt = 524,
                            kNumPadStatesAt = 50524, kTurnsPlayedAt = 50528, kExtraWeaponsAt = 50532;

    uint32_t m_uSeed = 0;
    uint32_t m_nVersion = 0;
    uint32_t m_nDeviceType = 0;
    char m_szPlayerAlias[2][kAliasSize] = {};
    tNetDataGramPadState m_aPadStates[kMaxPadStates];
    uint32_t m_nNumPadStates = 0;
    uint32_t m_nTurnsPlayed = 0;
    uint8_t m_bExtraWeapons = 0;

    // Every field back to zero and every pad slot an empty pad datagram.
    void Clear();
    // The record as it travels; the pad slots after the used ones are zeros.
    void Write(uint8_t (&out)[kSize]) const;
    // Takes the bytes when there are exactly kSize of them (else the record is left as it was)
    // and judges them: the version first, then the pad-state count. The aliases are cut at
    // their 256th byte so each is a terminated text.
    AsyncRecordRead Read(const uint8_t* pData, size_t size);
    // The text key of the alert that tells the player why a record was refused; null when it
    // was accepted.
    static const char* GetRefusalText(AsyncRecordRead result);

    // The sender's device type within the known codes (0 to 12), larger ones as 12.
    uint32_t GetDeviceType() const { return m_nDeviceType < kMaxDeviceType ? m_nDeviceType : kMaxDeviceType; }
    // Stores the alias in participant n's slot (0 or 1) when it fits 255 bytes; false otherwise,
    // and the slot keeps what it held.
    bool SetAlias(uint32_t n, const char* pAlias);
};
