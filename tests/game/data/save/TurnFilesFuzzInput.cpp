/*
 * Writes one input as all four turn files, works out from the raw bytes what each loader must
 * return, and aborts on a difference.
 */
#include "tests/game/data/save/TurnFilesFuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/data/save/SaveData.h"
#include "game/match/GameSnapshot.h"

namespace {

// Unlike assert, this also stops builds with NDEBUG, and a fuzzer records the abort as a crash.
void Require(bool condition)
{
    if (!condition) std::abort();
}

void Put(const char* pName, const uint8_t* pData, size_t size)
{
    char path[SaveData::kMaxPath];
    Require(SaveData::BuildPath(path, pName, nullptr));
    FILE* f = std::fopen(path, "wb");
    Require(f != nullptr);
    Require(size == 0 || std::fwrite(pData, 1, size, f) == size);
    Require(std::fclose(f) == 0);
}

}  // namespace

void RunTurnFilesFuzzInput(const uint8_t* pData, size_t size)
{
    for (const char* name : {SaveData::kLandName, SaveData::kSnapshotName, SaveData::kSeedName,
                             SaveData::kTurnNumberName})
        Put(name, pData, size);
    uint32_t magic = 0, word = 0;
    if (size >= 4) std::memcpy(&magic, pData, 4);
    if (size >= 8) std::memcpy(&word, pData + 4, 4);
    // Eight bytes with the right magic are whole; seven are not, even if the magic fits.
    const bool whole = size >= 8 && magic == SaveData::kMagic && size <= SaveData::GetMaxReadLength();
    Require(SaveData::LoadSeed(nullptr) == (whole ? word : 0u));
    Require(SaveData::LoadTurnNumber(nullptr) == (whole ? word : 0xFFFFFFFFu));
    Require(SaveData::LoadTurnData(nullptr) == (whole ? word : 0u));
    const GameSnapshot& turn = SaveData::GetTurnSnapshot();
    Require(turn.GetLandscapeSize() <= SaveData::GetMaxReadLength());
    Require(turn.GetTaskStateSize() <= SaveData::GetMaxReadLength());
    // The snapshot is shared, so it is freed to keep one input from affecting the next.
    SaveData::GetTurnSnapshot().Free();
}
