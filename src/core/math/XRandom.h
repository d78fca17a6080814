// The engine's pseudo-random generator. It gives the same sequence on every device for the
// same seed, because the match logic draws from one instance whose state is saved in every game
// snapshot and replayed in network matches.
//
// Four 32-bit words are handed out one at a time (Bank counts down from 3), stirred cheaply
// after every four values and regenerated with the MD5 compression function when Rept runs
// out (every 65 draws). All arithmetic is unsigned 32-bit, wrapping.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

class XString;

class XRandom {
public:
    // Snapshot: fixed-output flag (byte 0, bytes 1-3 zero), Count, Bank, Rept, the four
    // words; least significant byte first.
    static constexpr uint32_t kSnapshotSize = 28;

    // Fixed output off; seeded with the millisecond clock.
    XRandom();

    // Count, Bank and Rept 0; the words from the LCG x * 214013 + 2531011 starting at the
    // seed; then a new bank. The fixed-output flag is kept.
    void Seed(uint32_t seed);
    // Adds the MD5 compression of the words (message block: the words four times) to them;
    // Bank 3, Rept 64.
    void NewBank();
    // Stirs the words with shifts and xors; Bank 3.
    void MixBank();
    // The next raw value; 1 (and no change of state) with fixed output.
    uint32_t Next();
    // (Next() & 0xFFFFFE) / 16777215, in [0, 1 - 2^-24]; 0.5 with fixed output.
    float NextFloat();

    void SetFixedOutput(bool bFixed) { m_bFixedOutput = bFixed ? 1 : 0; }
    bool IsFixedOutput() const { return m_bFixedOutput != 0; }
    uint32_t GetCount() const { return m_uCount; }
    int16_t GetBank() const { return m_iBank; }
    int16_t GetRept() const { return m_iRept; }
    uint32_t GetWord(uint32_t i) const { return m_auWords[i & 3]; }

    void SaveState(uint8_t (&snapshot)[kSnapshotSize]) const;
    // Takes a snapshot back byte for byte. A snapshot no generator can be in (flag above 1,
    // padding not zero, Bank outside 0-3, Rept outside 0-64) is refused with E_INVALIDARG
    // and the state kept, so that a damaged snapshot never makes a draw read past the words.
    HRESULT RestoreState(const uint8_t (&snapshot)[kSnapshotSize]);

    // "<tag> -- Count: %d, Bank: %d, Rept: %d -- Data : 0x%.8X 0x%.8X 0x%.8X 0x%.8X"; a null
    // or empty tag reads "XRandom DumpState". Written nowhere: the caller decides.
    XString DumpState(const char* pTag) const;

private:
    uint8_t m_bFixedOutput = 0;  // in a 32-bit slot
    uint32_t m_uCount = 0;       // draws since the last seeding
    int16_t m_iBank = 0;         // the word handed out last
    int16_t m_iRept = 0;         // draws left before the words are regenerated
    uint32_t m_auWords[4] = {};
};
