/*
 * Stores the profile and the turn files, passing nearly all file contents through one lazily
 * allocated buffer. WriteFile puts the magic in front of a payload and replaces the file in one
 * step; ReadPayload is its counterpart and hands out a pointer into that same buffer. A payload is
 * therefore valid only until the next read or write, which sets the order of work in LoadTurnData.
 * The profile is translated by the shared stream, while a turn is taken from or restored into the
 * shared snapshot, which must be captured before it can be saved.
 */
#include "game/data/save/SaveData.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/data/GameDataClasses.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/save/LandscapeSeedLink.h"
#include "game/data/save/tNetStream.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/framework/SaveLocationTable.h"
#include "game/match/GameSnapshot.h"
#include "game/world/generator/RandomLandscape.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XReplacingFile.h"

namespace SaveData {
namespace {

tNetStream s_Stream;
GameSnapshot s_TurnSnapshot;
uint8_t* s_pFileBuffer = nullptr;
// Stays 0 until the buffer exists, which is why GetMaxReadLength asks for the buffer first.
uint32_t s_uFileBufferSize = 0;
int32_t s_nStatus = kStatusNone;
int32_t s_nLastFileSize = 0;

// Allocates on first use and then keeps the same buffer and size. After a failed allocation the
// pointer stays null and the next call tries again, so callers must check for null.
uint8_t* FileBuffer()
{
    if (!s_pFileBuffer) {
        const uint32_t size = UseHDLandscape(false) ? kLargeFileBuffer : kSmallFileBuffer;
        s_pFileBuffer = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(size)));
        if (s_pFileBuffer) s_uFileBufferSize = size;
    }
    return s_pFileBuffer;
}

// The file's payload when it was read and begins with the magic; null otherwise.
const uint8_t* ReadPayload(const char* pName, const char* pFolder, uint32_t* pLength)
{
    // The returned pointer leads into the shared buffer and the next file operation overwrites it.
    // A caller that needs two payloads at once has to copy the first.
    uint8_t* buffer = FileBuffer();
    const int32_t size = buffer ? ReadFile(buffer, GetMaxReadLength(), pName, pFolder) : -1;
    uint32_t magic = 0;
    // Also catches the -1 of a failed read. A file of exactly 4 bytes passes and gives a payload
    // of length 0, which is not null.
    if (size < 4) return nullptr;
    std::memcpy(&magic, buffer, 4);
    if (magic != kMagic) return nullptr;
    *pLength = static_cast<uint32_t>(size) - 4;
    return buffer + 4;
}

uint32_t ReadWord(const char* pName, const char* pFolder, uint32_t absent)
{
    uint32_t length = 0;
    const uint8_t* payload = ReadPayload(pName, pFolder, &length);
    uint32_t value = absent;
    // A shorter payload counts as absent; of a longer one only the first 4 bytes are used.
    if (payload && length >= 4) std::memcpy(&value, payload, 4);
    return value;
}

bool WriteWord(uint32_t value, const char* pName, const char* pFolder) { return WriteFile(&value, 4, pName, pFolder); }

void MoveAsideBadSaveGame()
{
    char path[kMaxPath], aside[kMaxPath];
    if (!BuildPath(path, kSaveGameName, nullptr) || !BuildPath(aside, kBadSaveGameName, nullptr)) return;
    std::error_code ec;
    // No file is the normal case of a first start, so nothing is moved and nothing is logged.
    if (!DescribeFile(path)) return;
    // The overload with an error code does not throw on failure. An earlier file under the new
    // name is replaced, so only the latest bad profile is kept.
    std::filesystem::rename(path, aside, ec);
    if (ec)
        WriteDebugOutputF("The profile %s does not load and cannot be moved aside\n", path);
    else
        WriteDebugOutputF("The profile %s does not load: moved aside as %s\n", path, aside);
}

}  // namespace

HRESULT RegisterClasses()
{
    // A second registration would add the classes again, so a stream that already has some is left
    // alone.
    if (s_Stream.GetClassCount() != 0) return S_OK;
    // The position in this list is the class index stored in "savegame". Changing the order would
    // make existing profiles read as the wrong classes.
    const QimClass* classes[] = {SaveGameData::GetClassObject(), TeamData::GetClassObject(),
                                 SchemeData::GetClassObject(),   StringName::GetClassObject(),
                                 WeaponSchemeData::GetClassObject(), RankData::GetClassObject(),
                                 TrophyData::GetClassObject()};
    HRESULT result = S_OK;
    for (const QimClass* c : classes)
        if (QIM_FAILED(s_Stream.RegisterContainerClass(*c->GetClassId()))) result = E_FAIL;
    return result;
}

tNetStream& GetSaveStream() { return s_Stream; }
GameSnapshot& GetTurnSnapshot() { return s_TurnSnapshot; }
int32_t GetStatus() { return s_nStatus; }
int32_t GetLastFileSize() { return s_nLastFileSize; }

uint32_t GetMaxReadLength()
{
    // The two sizes can differ, and the smaller counts: a wish for 0x190000 with a buffer of
    // 0x64000 allows 0x64000, and the reverse does too.
    const uint32_t wanted = UseHDLandscape(true) ? kLargeFileBuffer : kSmallFileBuffer;
    // Called only for its effect: before the first allocation the size is 0 and every file would
    // look too large.
    FileBuffer();
    return wanted < s_uFileBufferSize ? wanted : s_uFileBufferSize;
}

bool BuildPath(char* pOut, const char* pName, const char* pFolder)
{
    const char* save = SaveLocationTable::GetInstance()->GetSavePath();
    const int n = pFolder ? std::snprintf(pOut, kMaxPath, "%s/%s/%s", save, pFolder, pName)
                          : std::snprintf(pOut, kMaxPath, "%s/%s", save, pName);
    // snprintf returns the full length it needed, without the final zero. 1023 characters
    // therefore just fit, and 1024 mean the path was cut.
    return n >= 0 && static_cast<uint32_t>(n) < kMaxPath;
}

bool WriteFile(const void* pPayload, uint32_t length, const char* pName, const char* pFolder)
{
    // Failure is assumed from the start, so each early return below leaves the right status; only
    // a completed commit changes it.
    s_nStatus = kStatusFailed;
    uint8_t* buffer = FileBuffer();
    char path[kMaxPath];
    // The buffer is tested first, because without one the size is 0 and the subtraction would wrap
    // to a huge limit. With the small buffer of 0x64000 bytes a payload may have 0x63FFC.
    if (!buffer || length > s_uFileBufferSize - 4 || !BuildPath(path, pName, pFolder)) return false;
    const uint32_t magic = kMagic;
    std::memcpy(buffer, &magic, 4);
    // A payload read into the file buffer may be written back from its place there.
    if (length) std::memmove(buffer + 4, pPayload, length);
    XReplacingFile file;
    if (QIM_FAILED(file.Open(path, kTemporarySuffix))) return false;
    uint32_t written = 0;
    const HRESULT hr = file.GetStream()->Write(buffer, length + 4, &written);
    // A short write counts as a failure even when the call reports success; the new file is given
    // up and the old one stays.
    if (QIM_FAILED(hr) || written != length + 4) {
        file.Abandon();
        return false;
    }
    if (QIM_FAILED(file.Commit())) return false;
    s_nStatus = kStatusOk;
    return true;
}

int32_t ReadFile(void* pDestination, uint32_t maxLength, const char* pName, const char* pFolder)
{
    // Cleared first, so that a read that fails at any point reports a size of 0.
    s_nLastFileSize = 0;
    char path[kMaxPath];
    if (!BuildPath(path, pName, pFolder)) return -1;
    XFile file;
    XStreamStat stat{};
    if (QIM_FAILED(file.Open(path, kStorageRead)) || QIM_FAILED(file.Stat(&stat))) return -1;
    if (stat.uSize > maxLength) {
        WriteDebugOutputF("%s holds %u bytes, more than the %u a save file may: not read\n", path,
                          static_cast<unsigned>(stat.uSize), maxLength);
        return -1;
    }
    uint32_t read = 0;
    // An empty file skips the read and returns 0, which differs from the -1 of a failure. A read
    // that delivers fewer bytes than the file's size is refused.
    if (stat.uSize && (QIM_FAILED(file.Read(pDestination, stat.uSize, &read)) || read != stat.uSize)) return -1;
    s_nLastFileSize = static_cast<int32_t>(stat.uSize);
    return s_nLastFileSize;
}

void SaveSaveGame(SaveGameData* pProfile)
{
    uint32_t length = 0;
    // The profile is turned into bytes completely before a file is touched, so a profile that
    // cannot be written leaves the stored one as it was.
    if (QIM_FAILED(s_Stream.WriteContainer(pProfile))) {
        WriteDebugOutput("The profile cannot be written: nothing saved\n");
        s_nStatus = kStatusFailed;
        return;
    }
    const uint8_t* bytes = s_Stream.GetBuffer(&length);
    // The result is not returned; a caller learns it from GetStatus.
    WriteFile(bytes, length, kSaveGameName, nullptr);
}

void LoadSaveGame(SaveGameData* pProfile)
{
    uint8_t* buffer = FileBuffer();
    // A file shorter than the buffer is then followed by zeros, not by the bytes of the file
    // handled before it.
    if (buffer) std::memset(buffer, 0, s_uFileBufferSize);
    uint32_t length = 0;
    const uint8_t* payload = ReadPayload(kSaveGameName, nullptr, &length);
    if (payload && pProfile) {
        s_Stream.SetReadPointer(payload, length);
        if (QIM_SUCCEEDED(s_Stream.RereadContainer(pProfile))) {
            s_nStatus = kStatusOk;
            return;
        }
    }
    // Reached by a missing file, a wrong magic and a failed reread alike. Moving aside does
    // nothing when there is no file.
    s_nStatus = kStatusFailed;
    MoveAsideBadSaveGame();
}

uint32_t SaveTurnData(const char* pFolder)
{
    // A snapshot whose restore was refused does not hold the match as it is.
    if (!s_TurnSnapshot.IsComplete() || QIM_FAILED(s_TurnSnapshot.GetResult())) return 0;
    // The landscape screen's seed while it exists, else the generator's.
    const RandomLandscape* generator = RandomLandscape::GetInstance();
    // GetSeed overwrites this value only when it succeeds, so the generator's seed, or 0 without a
    // generator, remains as the fallback.
    uint32_t seed = generator ? generator->m_uSeed : 0;
    LandscapeSeedLink::GetSeed(&seed);
    const TurnLogic* turns = TurnLogic::GetInstance();
    // The chain stops at the first failure, and files already written stay on disk. Each file is
    // replaced whole, but the four are not replaced as one.
    const bool written =
        WriteFile(s_TurnSnapshot.GetLandscapeData(), s_TurnSnapshot.GetLandscapeSize(), kLandName, pFolder) &&
        WriteFile(s_TurnSnapshot.GetTaskStateData(), s_TurnSnapshot.GetTaskStateSize(), kSnapshotName, pFolder) &&
        WriteWord(seed, kSeedName, pFolder) &&
        WriteWord(turns ? turns->GetTurnCount() : 0, kTurnNumberName, pFolder);
    return written ? 1 : 0;
}

uint32_t LoadTurnData(const char* pFolder)
{
    // The landscape and the task states come back together or not at all: the blocks of one
    // turn over the landscape of another would be a match that never was. The one file buffer
    // holds one file at a time, so the landscape is kept aside while the states are read.
    uint32_t length = 0;
    // "length" serves both files: it is the landscape's size only until the next ReadPayload, and
    // the states' size from then on.
    const uint8_t* land = ReadPayload(kLandName, pFolder, &length);
    std::vector<uint8_t> landscape = land ? std::vector<uint8_t>(land, land + length) : std::vector<uint8_t>();
    const uint8_t* states = land ? ReadPayload(kSnapshotName, pFolder, &length) : nullptr;
    // The first problem found is kept, and each later step runs only while there is none, so
    // Restore never sees a half-filled snapshot.
    const char* problem = !land     ? "\"landdata\" is missing or unreadable"
                          : !states ? "\"snapdata\" is missing or unreadable"
                                    : nullptr;
    if (!problem && (QIM_FAILED(s_TurnSnapshot.ResizeLandscapeData(static_cast<uint32_t>(landscape.size()))) ||
                     QIM_FAILED(s_TurnSnapshot.WriteLandscapeData(0, static_cast<uint32_t>(landscape.size()),
                                                                   landscape.data()))))
        problem = "\"landdata\" is larger than the landscape";
    if (!problem && (QIM_FAILED(s_TurnSnapshot.ResizeTaskStateData(length)) ||
                     QIM_FAILED(s_TurnSnapshot.WriteTaskStateData(0, length, states))))
        problem = "\"snapdata\" is larger than the match";
    if (!problem && s_TurnSnapshot.Restore(kSnapshotGroup2, 0) != S_OK) problem = "the match refuses it";
    if (problem) {
        WriteDebugOutputF("The stored turn is not restored, %s: the match goes on from its start\n", problem);
        // Not the match as it is: the hand-over takes a snapshot of its own.
        if (!s_TurnSnapshot.IsPending()) s_TurnSnapshot.m_uFlags &= ~kSnapshotComplete;
    }
    // The seed is read even when the restore failed, but only after it: this read reuses the file
    // buffer that "states" points into.
    const uint32_t seed = LoadSeed(pFolder);
    // Mirrors SaveTurnData: the landscape screen takes the seed when it exists, otherwise the
    // generator does.
    if (LandscapeSeedLink::SetSeed(seed)) return seed;
    if (RandomLandscape* generator = RandomLandscape::GetInstance()) generator->m_uSeed = seed;
    return seed;
}

// A missing file and a stored seed of 0 look the same to the caller. LoadTurnNumber uses
// 0xFFFFFFFF instead, since 0 is an ordinary turn count.
uint32_t LoadSeed(const char* pFolder) { return ReadWord(kSeedName, pFolder, 0); }
uint32_t LoadTurnNumber(const char* pFolder) { return ReadWord(kTurnNumberName, pFolder, 0xFFFFFFFFu); }

void DeleteSeedFile(const char* pFolder)
{
    char path[kMaxPath];
    // The result of the removal is ignored, so a file that is already gone is no error.
    if (BuildPath(path, kSeedName, pFolder)) std::remove(path);
}

void DeleteSeed(const char* pFolder, bool bDelete)
{
    if (bDelete) DeleteSeedFile(pFolder);
    // The last turn's snapshot must not stand for this one when the capture is refused.
    if (!s_TurnSnapshot.IsPending()) s_TurnSnapshot.m_uFlags &= ~kSnapshotComplete;
    // Starts the snapshot that a later SaveTurnData writes; until it is complete, SaveTurnData
    // returns 0.
    s_TurnSnapshot.Capture(kSnapshotGroup2, 0);
}

const char* GetSpaceRequiredStr() { return "SaveData::GetSpaceRequiredStr"; }
void SetSaveDescription(uint32_t, const char*) {}
int32_t EmptyHookA(int32_t value) { return value; }
int32_t EmptyHookB(int32_t value) { return value; }

}  // namespace SaveData
