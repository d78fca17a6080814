// The save files: their bytes, the profile and turn round trips, and what damaged, oversized
// or unwritable files do. Saves replace their files atomically: failures before the rename
// and a process killed in the middle of a save leave the old file loading.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/data/save/SaveData.h"
#include "game/data/save/tNetStream.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveLocationTable.h"
#include "game/match/GameSnapshot.h"
#include "game/screens/match/LandscapeScreen.h"
#include "game/world/generator/RandomLandscape.h"
#include "game/world/LandscapeMan.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "src/core/storage/XReplacingFile.h"
#include "tests/game/data/GameDataTest.h"
#include "tests/game/data/setup/GameDataManTest.h"
#include "tests/game/world/TestLandscape.h"
#include "tests/support/DebugCapture.h"

namespace {

// Gives each test the save folder and helpers that read and write its files directly, so that
// expected bytes are checked without going through SaveData's own code.
class SaveDataTest : public GameDataManTest {
protected:
    void SetUp() override
    {
        GameDataManTest::SetUp();
        // The save stream is shared by the whole process, so a later test may find the classes
        // already registered. The count of seven is then checked on either path.
        if (SaveData::GetSaveStream().GetClassCount() == 0) {
            ASSERT_EQ(SaveData::RegisterClasses(), S_OK);
        }
        ASSERT_EQ(SaveData::GetSaveStream().GetClassCount(), 7u);
    }
    void TearDown() override
    {
        // The hook is static state. A test that stops early at a failed ASSERT would otherwise
        // leave its hook in place and make the saves of the next test fail.
        XReplacingFile::SetCommitHook(nullptr);
        // The turn snapshot is shared as well; a leftover one would break the test that expects
        // "no snapshot yet".
        SaveData::GetTurnSnapshot().Free();
        GameDataManTest::TearDown();
    }
    // The name may carry a folder of its own, as in "AsyncSnapshots/m2/seeddata".
    std::string Path(const std::string& name) const { return std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/" + name; }
    std::string FileBytes(const std::string& name) const { return StorageTestFolders::ReadFile(Path(name)); }
    void PutFile(const std::string& name, const std::string& bytes) const { StorageTestFolders::WriteFile(Path(name), bytes); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    // The length is given because the second byte is zero: without it the string would end after
    // "\x12". Read as a little-endian word the bytes are 0x12340012.
    static std::string Magic() { return std::string("\x12\x00\x34\x12", 4); }
};

TEST_F(SaveDataTest, ProfileBytesAndRoundTrip)
{
    QimPtr<SaveGameData> profile = GameDataTest::PopulatedProfile();
    SaveData::SaveSaveGame(profile);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    const std::string bytes = FileBytes("savegame");
    ASSERT_GE(bytes.size(), 5u);
    // The byte after the magic is the index of the container's class in the registered list, here
    // the first one.
    EXPECT_EQ(bytes.substr(0, 5), Magic() + std::string(1, '\0'));
    // The container size leaves out the five leading bytes, four of magic and one of class index.
    EXPECT_EQ(bytes.size(), 5u + SaveData::GetSaveStream().GetContainerSize(profile));
    EXPECT_FALSE(Exists("savegame.tmp"));

    QimPtr<SaveGameData> back = NewData<SaveGameData>();
    SaveData::LoadSaveGame(back);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    EXPECT_EQ(DeepDifference(profile, back), "");
    // The reported size is that of the whole file, magic included, and not of the payload alone.
    EXPECT_EQ(SaveData::GetLastFileSize(), static_cast<int32_t>(bytes.size()));
}

TEST_F(SaveDataTest, SeedAndTurnNumberFiles)
{
    // With no file the two defaults differ: 0 stands for no seed, but 0 is a real turn number, so
    // a missing one reads as 0xFFFFFFFF.
    EXPECT_EQ(SaveData::LoadSeed(nullptr), 0u);
    EXPECT_EQ(SaveData::LoadTurnNumber(nullptr), 0xFFFFFFFFu);
    const uint32_t seed = 7;
    // The caller passes only the payload and WriteFile puts the magic in front, so four bytes make
    // a file of eight.
    ASSERT_TRUE(SaveData::WriteFile(&seed, 4, "seeddata", nullptr));
    EXPECT_EQ(FileBytes("seeddata"), Magic() + std::string("\x07\x00\x00\x00", 4));
    EXPECT_EQ(SaveData::LoadSeed(nullptr), 7u);
    // Each case breaks one thing: the last byte of the magic, no payload, a cut magic, or two
    // payload bytes where four are needed. The lengths are explicit because the strings contain
    // zero bytes.
    const struct {
        const char* pName;
        std::string bytes;
    } damaged[] = {{"wrong magic", std::string("\x12\x00\x34\x13\x07\x00\x00\x00", 8)},
                   {"magic only", Magic()},
                   {"three bytes", std::string("\x12\x00\x34", 3)},
                   {"short payload", Magic() + std::string("\x07\x00", 2)}};
    // Both files have the same layout, magic and one word, so the same damaged bytes serve for
    // both and each must fall back to its own default.
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.pName);
        PutFile("seeddata", d.bytes);
        PutFile("turnnumdata", d.bytes);
        EXPECT_EQ(SaveData::LoadSeed(nullptr), 0u);
        EXPECT_EQ(SaveData::LoadTurnNumber(nullptr), 0xFFFFFFFFu);
    }
    SaveData::DeleteSeedFile(nullptr);
    EXPECT_FALSE(Exists("seeddata"));
}

TEST_F(SaveDataTest, FailedWritesSetStatus2AndKeepTheOldFile)
{
    QimPtr<SaveGameData> profile = GameDataTest::PopulatedProfile();
    SaveData::SaveSaveGame(profile);
    const std::string old = FileBytes("savegame");
    // The changed gold makes the new bytes differ from the old ones; without it a save that
    // wrongly went through would pass the comparison below.
    profile->SetGold(4242);

    // The hook runs when the new file is written but not yet renamed. Failing there must leave the
    // old file alone and also remove the temporary one.
    XReplacingFile::SetCommitHook([](const char*) { return E_FAIL; });
    SaveData::SaveSaveGame(profile);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusFailed);
    // Cleared at once, so that the failures that follow come from their own causes and not from
    // the hook.
    XReplacingFile::SetCommitHook(nullptr);
    EXPECT_EQ(FileBytes("savegame"), old);
    EXPECT_FALSE(Exists("savegame.tmp"));

    // A profile the stream cannot write saves nothing.
    QimPtr<SaveGameData> broken = NewData<SaveGameData>();
    SaveData::SaveSaveGame(broken);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusFailed);
    EXPECT_EQ(FileBytes("savegame"), old);

    // A payload that does not fit the file buffer with its magic, and a path too long.
    std::vector<uint8_t> big(SaveData::kLargeFileBuffer - 3);
    // The payload is kLargeFileBuffer - 3 bytes; with the four of the magic that is one byte more
    // than the buffer holds, the smallest size that must be refused.
    EXPECT_FALSE(SaveData::WriteFile(big.data(), static_cast<uint32_t>(big.size()), "big", nullptr));
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusFailed);
    EXPECT_FALSE(Exists("big"));
    const std::string longFolder(1100, 'f');
    std::filesystem::create_directories(Path(longFolder.substr(0, 200)));
    const uint32_t seed = 9;
    EXPECT_FALSE(SaveData::WriteFile(&seed, 4, "seeddata", longFolder.c_str()));
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusFailed);
    // The old payload vector serves as the destination and has ample room for 100 bytes, so -1 can
    // only come from the path.
    EXPECT_EQ(SaveData::ReadFile(big.data(), 100, "seeddata", longFolder.c_str()), -1);
    EXPECT_EQ(SaveData::LoadSeed(longFolder.c_str()), 0u);
    // A match folder that does not exist.
    EXPECT_FALSE(SaveData::WriteFile(&seed, 4, "seeddata", "AsyncSnapshots/none"));

    QimPtr<SaveGameData> back = NewData<SaveGameData>();
    // After all the failures the first save still loads: the gold is that of the populated
    // profile, not 4242, and the status goes back from failed to OK.
    SaveData::LoadSaveGame(back);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    EXPECT_EQ(back->GetGold(), GameDataTest::PopulatedProfile()->GetGold());
}

// A child process saves and stops in the commit hook, the parent waits for its signal on a pipe,
// kills it there and then inspects the folder. This gives a real death at a known point instead of
// a simulated error.
TEST_F(SaveDataTest, ASaveKilledBeforeItsRenameLeavesTheOldFile)
{
    QimPtr<SaveGameData> profile = GameDataTest::PopulatedProfile();
    SaveData::SaveSaveGame(profile);
    const std::string old = FileBytes("savegame");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The hook lambda captures nothing, so it reaches the pipe through a static. It is set before
    // the fork so that the child inherits the value.
    static int s_readyFd;
    s_readyFd = ready[1];
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit or the kill. Returning from here would run the rest of
    // the tests a second time in the copied process.
    if (child == 0) {
        // The whole new file is written and synced; the child stops short of the rename.
        XReplacingFile::SetCommitHook([](const char*) {
            const char byte = 1;
            if (write(s_readyFd, &byte, 1) != 1) _exit(2);
            // The hook never returns, so the rename cannot happen; the return after the loop only
            // gives the lambda its result type.
            for (;;) pause();
            return S_OK;
        });
        // Changes the child's copy only. The parent's profile keeps its gold and can still be
        // compared with the old file further down.
        profile->SetGold(1);
        SaveData::SaveSaveGame(profile);
        // Reached only if the save got past the hook. The child then exits normally, and the
        // WIFSIGNALED check in the parent fails.
        _exit(3);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and the
    // test fail. Left open, the read would wait for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or cleanup code of the child gets to remove the
    // temporary file.
    kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the files are looked at, and waiting also collects its process
    // entry.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    // The leftover temporary file shows that the child died between writing and renaming, which is
    // the moment under test.
    EXPECT_TRUE(Exists("savegame.tmp"));
    EXPECT_EQ(FileBytes("savegame"), old);

    QimPtr<SaveGameData> back = NewData<SaveGameData>();
    SaveData::LoadSaveGame(back);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    EXPECT_EQ(DeepDifference(profile, back), "");
    // The next save writes over the stale temporary file.
    profile->SetGold(5);
    SaveData::SaveSaveGame(profile);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    EXPECT_FALSE(Exists("savegame.tmp"));
}

TEST_F(SaveDataTest, ASaveGameThatDoesNotLoadIsMovedAside)
{
    QimPtr<SaveGameData> profile = GameDataTest::PopulatedProfile();
    SaveData::SaveSaveGame(profile);
    const std::string good = FileBytes("savegame");
    // Seven classes are registered, with indices 0 to 6, so "\x07" is the first index outside the
    // list. The last case is four bytes over the buffer: a full buffer of zeros plus the magic.
    const struct {
        const char* pName;
        std::string bytes;
    } cases[] = {{"wrong magic", "\x13" + good.substr(1)},
                 {"cut short", good.substr(0, good.size() - 1)},
                 {"index past the list", Magic() + "\x07"},
                 {"magic only", Magic()},
                 {"too large", Magic() + std::string(SaveData::kLargeFileBuffer, '\0')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        PutFile("savegame", c.bytes);
        // The target starts with real contents and a gold of 31, so a load that changed even part
        // of it before failing would show against the clone.
        QimPtr<SaveGameData> target = GameDataTest::PopulatedProfile();
        target->SetGold(31);
        QimPtr<SaveGameData> before = static_cast<SaveGameData*>(XContainer::Clone(target));
        SaveData::LoadSaveGame(target);
        EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusFailed);
        EXPECT_EQ(DeepDifference(before, target), "");
        EXPECT_FALSE(Exists("savegame"));
        // The rejected bytes are kept unchanged under the new name. From the second case on, a
        // savegame.bad from the round before already exists and has to be replaced.
        EXPECT_EQ(FileBytes("savegame.bad"), c.bytes);
    }
    // No file at all: nothing to move.
    std::filesystem::remove(Path("savegame.bad"));
    QimPtr<SaveGameData> target = NewData<SaveGameData>();
    SaveData::LoadSaveGame(target);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusFailed);
    EXPECT_FALSE(Exists("savegame.bad"));
}

TEST_F(SaveDataTest, TurnFilesPastTheMaximumReadLengthAreRefused)
{
    // A tablet in an asynchronous match reads at most 409,600 bytes.
    SetDeviceType(6);
    AsyncMatchScope match;
    match.PlayAsActive(true);
    EXPECT_EQ(SaveData::GetMaxReadLength(), 409600u);
    const std::string seven = std::string("\x07\x00\x00\x00", 4);
    // Four bytes of magic, four of seed and 409,592 of padding come to exactly 409,600, which is
    // still read. The next file has one byte of padding more and is refused.
    PutFile("seeddata", Magic() + seven + std::string(409600 - 8, '\0'));
    EXPECT_EQ(SaveData::LoadSeed(nullptr), 7u);
    PutFile("seeddata", Magic() + seven + std::string(409600 - 7, '\0'));
    EXPECT_EQ(SaveData::LoadSeed(nullptr), 0u);
    // A refused file reports size 0 and not its real length.
    EXPECT_EQ(SaveData::GetLastFileSize(), 0);
}

// Adds what a turn consists of: a task tree with one task whose m_State.nValue shows whether task
// states came back, and a 128 by 128 landscape whose pixels show the same for the land.
class TurnDataTest : public SaveDataTest {
protected:
    void SetUp() override
    {
        SaveDataTest::SetUp();
        m_root = Make("root");
        GameTest::Man().SetRoot(m_root);
        m_task = Make("turn");
        GameTest::Man().AddTask(m_root, m_task);
        ASSERT_TRUE(m_landscape.NewLandscape(128, 128, false));
        m_landscape.FlushCellChanges();
    }
    void TearDown() override
    {
        // Released before the base class tears down the services the landscape was made under.
        m_landscape.ReleaseLandscape();
        SaveDataTest::TearDown();
    }
    TestGameTask* m_root = nullptr;
    TestGameTask* m_task = nullptr;
    TestLandscape m_landscape;
    // Must stay declared after m_landscape: it takes that member's address, and members are
    // destroyed in reverse order.
    LandscapeMan m_landscapeMan{&m_landscape};
};

TEST_F(TurnDataTest, SavedTurnLoadsWithTheSameChecksums)
{
    GameSnapshot& turn = SaveData::GetTurnSnapshot();
    EXPECT_EQ(SaveData::SaveTurnData(nullptr), 0u) << "no snapshot yet";
    m_task->m_State.nValue = 41;
    m_landscape.SetPixelColour(3, 3, 0xFF000000u);
    m_landscape.FlushCellChanges();
    PutFile("seeddata", "old");
    // Despite its name this call also starts the turn's snapshot. The landscape is followed by the
    // task states only at the next Tick, and until then SaveTurnData returns 0 and writes no file.
    SaveData::DeleteSeed(nullptr, true);
    EXPECT_FALSE(Exists("seeddata"));
    EXPECT_EQ(SaveData::SaveTurnData(nullptr), 0u) << "task states not stored yet";
    EXPECT_FALSE(Exists("landdata"));
    Tick();
    ASSERT_TRUE(turn.IsComplete());
    // Taken from the live snapshot before saving, as the reference for the one rebuilt from the
    // files.
    uint32_t landCrc = 0, stateCrc = 0;
    turn.ComputeCrcs(&landCrc, &stateCrc);
    EXPECT_EQ(SaveData::SaveTurnData(nullptr), 1u);
    EXPECT_EQ(FileBytes("landdata").size(), 4u + turn.GetLandscapeSize());
    EXPECT_EQ(FileBytes("snapdata").size(), 4u + turn.GetTaskStateSize());
    EXPECT_EQ(SaveData::LoadTurnNumber(nullptr), 0u);

    // The task value is changed and the snapshot freed, so whatever comes back below can only have
    // come from the files.
    m_task->m_State.nValue = 5;
    turn.Free();
    // The result is the stored seed, which is 0 here. A failed load returns 0 too, so the
    // checksums have to prove that this one worked.
    EXPECT_EQ(SaveData::LoadTurnData(nullptr), 0u);
    // These start at 1 while the reference values start at 0, so a ComputeCrcs that wrote nothing
    // could not pass as a match.
    uint32_t landAfter = 1, stateAfter = 1;
    turn.ComputeCrcs(&landAfter, &stateAfter);
    EXPECT_EQ(landAfter, landCrc);
    EXPECT_EQ(stateAfter, stateCrc);
    // Loading only prepares the task states; the tasks take them during the next Tick.
    Tick();
    EXPECT_EQ(m_task->m_State.nValue, 41);
}

TEST_F(TurnDataTest, AStoredTurnComesBackWholeOrNotAtAll)
{
    m_task->m_State.nValue = 41;
    m_landscape.SetPixelColour(3, 3, 0xFF000000u);
    m_landscape.FlushCellChanges();
    SaveData::DeleteSeed(nullptr, false);
    Tick();
    ASSERT_EQ(SaveData::SaveTurnData(nullptr), 1u);
    const std::string land = FileBytes("landdata"), states = FileBytes("snapdata");
    // The landscape is stored as one bit for each pixel: 128 * 128 / 8 = 2048 bytes, and 2052 with
    // the magic.
    ASSERT_EQ(land.size(), 4u + 128 * 128 / 8);
    std::string badBlock = states;
    badBlock[4 + 28 + 17 + 8] = 0x7F;  // the turn task's count, far past its limit
    // An empty bytes string means that the file is removed, so this table cannot express a file of
    // length zero. The log column is text the refusal must print.
    const struct {
        const char* what;
        const char* name;
        std::string bytes;  // none: the file is removed
        const char* log;
    } cases[] = {
        {"no landdata", "landdata", "", "\"landdata\" is missing"},
        {"landdata of the magic only", "landdata", Magic(), "the match refuses it"},
        {"landdata a byte short", "landdata", land.substr(0, land.size() - 1), "the match refuses it"},
        {"landdata a byte long", "landdata", land + '\0', "\"landdata\" is larger than the landscape"},
        {"no snapdata", "snapdata", "", "\"snapdata\" is missing"},
        {"snapdata a byte short", "snapdata", states.substr(0, states.size() - 1), "the match refuses it"},
        {"snapdata a byte long", "snapdata", states + '\0', "\"snapdata\" is larger than the match"},
        {"snapdata with a bad block", "snapdata", badBlock, "the match refuses it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both good files are written again in each round, so that only the file named by the case
        // is wrong.
        PutFile("landdata", land);
        PutFile("snapdata", states);
        if (c.bytes.empty())
            std::filesystem::remove(Path(c.name));
        else
            PutFile(c.name, c.bytes);
        // The live match is made to differ from the stored one in three places: the value is 5
        // instead of 41, pixel (3, 3) is clear and pixel (9, 9) is solid. Restoring either half
        // would be noticed.
        m_task->m_State.nValue = 5;
        m_landscape.SetPixelColour(3, 3, 0u);
        m_landscape.SetPixelColour(9, 9, 0xFF000000u);
        m_landscape.FlushCellChanges();
        DebugCapture capture;
        EXPECT_EQ(SaveData::LoadTurnData(nullptr), 0u);
        // Task states would arrive only now, so checking the value before this Tick would prove
        // nothing.
        Tick();
        EXPECT_EQ(m_task->m_State.nValue, 5) << "no task state restored";
        EXPECT_FALSE(m_landscape.IsPixelSolid(3, 3)) << "nor the landscape";
        EXPECT_TRUE(m_landscape.IsPixelSolid(9, 9));
        // The snapshot must not stay complete after a refusal, or the next SaveTurnData would
        // write the refused turn out as the current one.
        EXPECT_FALSE(SaveData::GetTurnSnapshot().IsComplete()) << "not to be saved as the match";
        EXPECT_EQ(SaveData::SaveTurnData(nullptr), 0u);
        const std::string text = capture.Text();
        EXPECT_NE(text.find(c.log), std::string::npos) << text;
        // The second search starts one character after the first hit, so it finds only a repeated
        // message.
        const size_t line = text.find("The stored turn is not restored");
        EXPECT_NE(line, std::string::npos);
        EXPECT_EQ(text.find("The stored turn is not restored", line + 1), std::string::npos) << "one line";
    }
    // The whole set restores both.
    PutFile("landdata", land);
    PutFile("snapdata", states);
    // The loop left the value at 5 with (3, 3) clear and (9, 9) solid. Seeing all three change
    // back shows that the checks above can detect a restore.
    SaveData::LoadTurnData(nullptr);
    EXPECT_TRUE(m_landscape.IsPixelSolid(3, 3));
    EXPECT_FALSE(m_landscape.IsPixelSolid(9, 9));
    Tick();
    EXPECT_EQ(m_task->m_State.nValue, 41);
}

TEST_F(TurnDataTest, AnyFailedTurnWriteGivesZero)
{
    SaveData::DeleteSeed(nullptr, false);
    Tick();
    ASSERT_TRUE(SaveData::GetTurnSnapshot().IsComplete());
    // The last of the four files cannot be made: every temporary name it may take is a folder
    // with something in it.
    for (const std::string suffix : {"", "-1", "-2", "-3", "-4"})
        std::filesystem::create_directories(Path("turnnumdata.tmp") + suffix + "/kept");
    // The other files can still be written, yet the result is 0: the return value stands for the
    // complete set.
    EXPECT_EQ(SaveData::SaveTurnData(nullptr), 0u);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusFailed);
    // Files written before the failure stay in place, so the presence of one turn file does not
    // mean that the turn was saved.
    EXPECT_TRUE(Exists("seeddata"));
    for (const std::string suffix : {"", "-1", "-2", "-3", "-4"})
        std::filesystem::remove_all(Path("turnnumdata.tmp") + suffix);
    // The failed save did not use up the snapshot; the same one is saved again without another
    // DeleteSeed and Tick.
    EXPECT_EQ(SaveData::SaveTurnData(nullptr), 1u);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    // An asynchronous match's folder.
    std::filesystem::create_directories(Path("AsyncSnapshots/m1"));
    // The folder has to exist beforehand, because writing does not create it.
    EXPECT_EQ(SaveData::SaveTurnData("AsyncSnapshots/m1"), 1u);
    EXPECT_EQ(SaveData::LoadTurnNumber("AsyncSnapshots/m1"), 0u);
    EXPECT_EQ(SaveData::LoadTurnNumber(nullptr), 0u);
}

// An asynchronous turn carries the landscape screen's seed while that screen exists (the
// generator's otherwise), and loading the turn gives the stored seed back to the screen.
TEST_F(TurnDataTest, AnAsynchronousTurnCarriesTheLandscapeScreensSeed)
{
    AsyncMatchScope match;
    match.PlayAsActive(true);
    const char* folder = "AsyncSnapshots/m2";
    std::filesystem::create_directories(Path(folder));
    QimPtr<RandomLandscape> generator =
        static_cast<RandomLandscape*>(CreateTask(CLSID_RandomLandscape));
    ASSERT_TRUE(generator);
    // Differs from each seed given to the screen, so the result tells which of the two objects it
    // came from.
    generator->m_uSeed = 4444;
    SaveData::DeleteSeed(folder, false);
    Tick();
    {
        // The block limits the screen's life: at its end the instance is gone, and the second half
        // runs with the generator alone.
        QimPtr<LandscapeScreen> screen = static_cast<LandscapeScreen*>(CreateTaskObject(CLSID_LandscapeScreen));
        ASSERT_TRUE(screen);
        ASSERT_EQ(LandscapeScreen::GetInstance(), screen.get());
        screen->m_uSeed = 123456789;
        ASSERT_EQ(SaveData::SaveTurnData(folder), 1u);
        // 123456789 is 0x075BCD15, stored with its low byte first.
        EXPECT_EQ(FileBytes(std::string(folder) + "/seeddata"), Magic() + std::string("\x15\xCD\x5B\x07", 4));
        EXPECT_EQ(SaveData::LoadSeed(folder), 123456789u);

        const uint32_t stored = 987654321;  // 0x3ADE68B1
        // Only the seed file is replaced, so the value returned by the load must come from this
        // file and not from the earlier save.
        ASSERT_TRUE(SaveData::WriteFile(&stored, 4, "seeddata", folder));
        screen->m_uSeed = 1;
        EXPECT_EQ(SaveData::LoadTurnData(folder), stored);
        EXPECT_EQ(screen->m_uSeed, stored);
        EXPECT_EQ(generator->m_uSeed, 4444u) << "the screen takes the seed, not the generator";
    }
    // Without the screen the generator's seed travels and comes back.
    ASSERT_EQ(LandscapeScreen::GetInstance(), nullptr);
    // Lets the turn loaded above run its course before DeleteSeed starts a new snapshot; the Tick
    // after that completes it.
    Tick();
    SaveData::DeleteSeed(folder, false);
    Tick();
    ASSERT_EQ(SaveData::SaveTurnData(folder), 1u);
    EXPECT_EQ(SaveData::LoadSeed(folder), 4444u);
    // Cleared so that 4444 can only return from the stored file.
    generator->m_uSeed = 0;
    EXPECT_EQ(SaveData::LoadTurnData(folder), 4444u);
    EXPECT_EQ(generator->m_uSeed, 4444u);
}

}  // namespace
