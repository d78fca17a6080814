// The network library's debug registry: 32 named channels with their modes and the sinks of
// debug text (slots 1 to 3; slot 0 is not used). It lives for the whole program.
#pragma once
#include <cstdint>

#include "net/session/tNetDebugSpooler.h"

class tNetDebugRegistry {
public:
    static constexpr uint32_t kChannels = 32;
    static constexpr uint32_t kSlots = 4;
    // Mode 4 asks to keep a known channel's mode; a new channel given it is stored with 2.
    static constexpr int32_t kKeepMode = 4;

    static tNetDebugRegistry* GetInstance();
    // The channel's index. The name (not copied; compared ignoring case) is looked for from
    // index 31 down; a new one takes the highest free index, but not index 0: with 1 to 31
    // taken, 0 is returned and nothing registered.
    int32_t RegisterChannel(const char* pName, int32_t mode);
    // Into the first empty slot of 3, 2 and 1; not stored when all three are taken.
    void AddSpooler(tNetDebugSpooler* pSink);
    // Empties the sink's slot and flushes the sink.
    void RemoveSpooler(tNetDebugSpooler* pSink);

    struct Channel {
        const char* pName;
        int32_t mode;
    };
    const Channel& GetChannel(uint32_t i) const { return m_aChannels[i]; }
    tNetDebugSpooler* GetSpooler(uint32_t slot) const { return m_apSinks[slot]; }
    // Tests: every channel and slot as built.
    void Reset();

private:
    tNetDebugRegistry() { Reset(); }

    tNetDebugSpooler* m_apSinks[kSlots];
    Channel m_aChannels[kChannels];
};
