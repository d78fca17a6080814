// The tuning archive "common:/AllTxtFiles.bin": a count n, then n (offset, size) pairs of
// 32-bit little-endian words, then the data area holding the 73 tuning and layout texts.
// Offsets count from the start of the data area. File i of the archive is slot i.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "src/core/object/QimTypes.h"

constexpr uint32_t kTuningFileCount = 73;

// The slot names, in slot order (the archive stores no names).
extern const char* const kTuningFileNames[kTuningFileCount];
// Slot of the exact name, or -1.
int32_t FindTuningFile(const char* pName);
// Slots whose texts are "Key = value" lines (the others are the front end's layout texts).
bool IsKeyValueTuningFile(uint32_t slot);

// One slot of a read archive: absent, or the text's place in the archive bytes.
struct TuningSlot {
    bool bPresent = false;
    uint32_t uOffset = 0;  // from the start of the archive bytes
    uint32_t uSize = 0;
};

// Reads the table of an archive of the given bytes. Slots past 73 are not read; a slot whose
// text lies outside the bytes stays absent and is counted in *pBadSlots. E_FAIL (every slot
// absent) when the bytes are too short for their own table or count no files.
HRESULT ReadTuningArchiveTable(const uint8_t* pBytes, uint64_t size, TuningSlot (&slots)[kTuningFileCount],
                               uint32_t* pBadSlots);

// The archive bytes of the texts, in slot order, packed one after the other.
std::vector<uint8_t> BuildTuningArchive(const std::vector<std::string>& texts);
