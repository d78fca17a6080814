// The game's binary save files in the player's save folder: the profile "savegame" and the
// four turn files that resume a local match or carry a turn-based match from turn to turn.
// Each file is the magic 0x12340012 (bytes 12 00 34 12) and its payload, which runs to the
// end of the file. Only the logic thread uses it: one file buffer serves every file.
//
// Writes are atomic: the bytes go to "<name>.tmp" beside the file, every write and the close
// are checked, the file and then its folder are synced, and the rename replaces the old file
// only then; a failed or interrupted save leaves the old file as it was.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

class GameSnapshot;
class SaveGameData;
class tNetStream;

namespace SaveData {

constexpr uint32_t kMagic = 0x12340012u;
// The file buffer of devices with the large landscape, and of every other.
constexpr uint32_t kLargeFileBuffer = 0x190000u;
constexpr uint32_t kSmallFileBuffer = 0x64000u;
constexpr uint32_t kMaxPath = 1024;
constexpr const char* kSaveGameName = "savegame";
// A "savegame" that does not load is kept under this name before the defaults replace it.
constexpr const char* kBadSaveGameName = "savegame.bad";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kLandName = "landdata";
constexpr const char* kSnapshotName = "snapdata";
constexpr const char* kSeedName = "seeddata";
constexpr const char* kTurnNumberName = "turnnumdata";

enum Status : int32_t { kStatusNone = 0, kStatusOk = 1, kStatusFailed = 2 };

// The profile classes in the order of their class indices in "savegame", registered with the
// save stream the first time. E_FAIL when a class is missing (the others are registered).
HRESULT RegisterClasses();
tNetStream& GetSaveStream();
// The landscape mask and task states of the current turn.
GameSnapshot& GetTurnSnapshot();

// Writes the profile as "savegame"; a profile the stream cannot write saves nothing and
// sets status 2.
void SaveSaveGame(SaveGameData* pProfile);
// Refills the profile from "savegame": status 1, or 2 with the profile untouched. A file
// that exists but does not load is moved aside as "savegame.bad".
void LoadSaveGame(SaveGameData* pProfile);
// 1 ok, 2 failed, 0 before any operation: of the last profile load or file write.
int32_t GetStatus();

// "%s/%s" or "%s/%s/%s" of the save folder, the match folder (may be null) and the name;
// false when it does not fit kMaxPath bytes.
bool BuildPath(char* pOut, const char* pName, const char* pFolder);
// The magic and the payload, written atomically; sets the status. False (status 2) when the
// path does not fit, the payload and magic do not fit the file buffer, or any step fails.
bool WriteFile(const void* pPayload, uint32_t length, const char* pName, const char* pFolder);
// Reads the whole file into the destination when it holds at most maxLength bytes and
// returns its size; -1 when it cannot be opened or read, or is larger (never cut short).
int32_t ReadFile(void* pDestination, uint32_t maxLength, const char* pName, const char* pFolder);
// The size of the file last read by ReadFile; 0 when it could not be read.
int32_t GetLastFileSize();
// The longest file a reader takes: the large buffer when the match may use the large
// landscape, else the small one, and never more than the file buffer holds.
uint32_t GetMaxReadLength();

// 1 when the four turn files were written; 0 when the turn snapshot is not complete (or its
// last restore was refused) or any write failed (the caller asks again on a later tick).
uint32_t SaveTurnData(const char* pFolder);
// Loads the landscape and task states, restores them for task group 2 and returns the seed.
// Both parts come back or neither: with "landdata" or "snapdata" missing, unreadable, of a
// length the match cannot take or refused by the restore, nothing is restored, one line is
// logged and the turn snapshot no longer counts as complete.
uint32_t LoadTurnData(const char* pFolder);
// The stored seed, 0 without a readable "seeddata".
uint32_t LoadSeed(const char* pFolder);
// The stored turn count, 0xFFFFFFFF without a readable "turnnumdata".
uint32_t LoadTurnNumber(const char* pFolder);
// Deletes "seeddata" when asked, then starts capturing a new turn snapshot; the last one is
// no longer complete, even when the task service refuses the capture.
void DeleteSeed(const char* pFolder, bool bDelete);
void DeleteSeedFile(const char* pFolder);

// The save prompt's "Size" token.
const char* GetSpaceRequiredStr();
// The profile store's description lines; saves carry none.
void SetSaveDescription(uint32_t line, const char* pText);
// The save prompt's hooks: each gives back its argument.
int32_t EmptyHookA(int32_t value);
int32_t EmptyHookB(int32_t value);

}  // namespace SaveData
