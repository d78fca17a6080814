/*
 * Exercises the save store and the table that picks its folder against real files in test folders.
 * A typical test sets values, calls Write, resets the store and reads the values back through a
 * new GetInstance, so that they come from the file and not from memory. Others spoil the file,
 * make the write fail or change the current user, then check the results, the debug text and what
 * is left on disk. Both objects are shared by the whole process, so the fixture resets them around
 * each test.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "game/framework/PropertyList.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "src/core/storage/XReplacingFile.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/StorageTestFolders.h"

namespace {

class SaveStoreTest : public GameTest {
protected:
    // m_folders is constructed with the fixture, before SetUp, and destroyed after TearDown, so
    // the folders exist during both pairs of resets. Without these a test could see the values or
    // the path of the one before it.
    void SetUp() override
    {
        GameTest::SetUp();
        SaveLocationTable::Reset();
        SaveStore::Reset();
    }
    void TearDown() override
    {
        SaveStore::Reset();
        SaveLocationTable::Reset();
        GameTest::TearDown();
    }
    // The store's file while no current user is named; a valid user name puts it one folder
    // deeper.
    std::string DataPath() const { return m_folders.Writable() + "/SaveData.xml"; }

    StorageTestFolders m_folders;
};

TEST_F(SaveStoreTest, ValuesRoundTripThroughTheFile)
{
    SaveStore* store = SaveStore::GetInstance();
    store->SetBool("bMusic", true);
    store->SetInt("Minus", -1);
    store->SetUInt("Big", 4000000000u);
    // 1234.5625 is 1234 + 9/16, exact in binary, so the checks below can compare with equality.
    store->SetDouble("When", 1234.5625);
    // A hex escape takes every hex digit that follows it. The t ends \xA9 here, but a letter from
    // a to f in its place would be swallowed into the escape.
    store->SetString("Name", "Fish & <Chips> \xC3\xA9t\xC3\xA9");
    ASSERT_EQ(store->Write(), S_OK);
    EXPECT_FALSE(std::filesystem::exists(DataPath() + XReplacingFile::kSuffix));
    // The file as a person reads it: one dictionary, escaped text, plain numbers.
    const std::string text = StorageTestFolders::ReadFile(DataPath());
    // Integers are written unsigned in 32 bits: -1 becomes 4294967295, and GetInt turns it back
    // into -1.
    EXPECT_NE(text.find("<key>Minus</key>\n\t<integer>4294967295</integer>"), std::string::npos) << text;
    EXPECT_NE(text.find("<string>Fish &amp; &lt;Chips&gt; \xC3\xA9t\xC3\xA9</string>"), std::string::npos) << text;
    EXPECT_NE(text.find("<real>1234.5625</real>"), std::string::npos) << text;

    // Reset drops the values in memory, so the checks that follow read what Write put on disk.
    SaveStore::Reset();
    store = SaveStore::GetInstance();
    EXPECT_TRUE(store->GetBool("bMusic"));
    EXPECT_EQ(store->GetInt("Minus"), -1);
    EXPECT_EQ(store->GetUInt("Minus"), 4294967295u);
    EXPECT_EQ(store->GetUInt("Big"), 4000000000u);
    EXPECT_EQ(store->GetDouble("When"), 1234.5625);
    EXPECT_EQ(store->GetString("Name"), "Fish & <Chips> \xC3\xA9t\xC3\xA9");
    // Missing keys, and kinds read as others.
    EXPECT_FALSE(store->GetBool("never"));
    EXPECT_EQ(store->GetInt("never"), 0);
    EXPECT_EQ(store->GetDouble("never"), 0.0);
    EXPECT_EQ(store->GetString("never"), "");
    EXPECT_EQ(store->GetUInt("bMusic"), 1u);
    EXPECT_TRUE(store->GetBool("Big"));
    EXPECT_EQ(store->GetString("Big"), "4000000000");
    // Text read as a number skips the leading spaces and stops at the first character that is no
    // digit.
    store->SetString("Number", "  42 apples");
    EXPECT_EQ(store->GetInt("Number"), 42);
    // Bytes XML cannot hold make the write fail; the file keeps what it had.
    const std::string before = StorageTestFolders::ReadFile(DataPath());
    // In UTF-8 the byte E9 opens a three-byte sequence, but the text ends there, so it is not
    // valid.
    store->SetString("Latin1", "caf\xE9");
    EXPECT_EQ(store->Write(), E_INVALIDARG);
    EXPECT_EQ(StorageTestFolders::ReadFile(DataPath()), before);
}

TEST_F(SaveStoreTest, TheDefaultFlagSetsOnlyAbsentKeys)
{
    SaveStore* store = SaveStore::GetInstance();
    char key[64];
    std::snprintf(key, sizeof key, "BestDonkeyRatingChal%d", 3);
    // With the third argument true the value is only a default: 999 goes in while the key is
    // absent, but does not replace the 12 set afterwards.
    store->SetUInt(key, 999, true);
    EXPECT_EQ(store->GetUInt(key), 999u) << "a new store";
    store->SetUInt(key, 12);
    store->SetUInt(key, 999, true);
    EXPECT_EQ(store->GetUInt(key), 12u) << "an old one";
}

TEST_F(SaveStoreTest, NumbersDoNotDependOnTheLocale)
{
    // German writes a decimal comma, so number formatting that follows the locale would give 0,5.
    // A null result means the locale is not installed and nothing was changed.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    SaveStore::GetInstance()->SetDouble("Half", 0.5);
    // EXPECT, not ASSERT: a failed ASSERT would leave the test before the locale is set back, and
    // it holds for the whole process.
    EXPECT_EQ(SaveStore::GetInstance()->Write(), S_OK);
    SaveStore::Reset();
    EXPECT_EQ(SaveStore::GetInstance()->GetDouble("Half"), 0.5);
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(StorageTestFolders::ReadFile(DataPath()).find("<real>0.5</real>"), std::string::npos);
}

TEST_F(SaveStoreTest, AFailedWriteLeavesTheOldFileIntact)
{
    SaveStore* store = SaveStore::GetInstance();
    store->SetUInt("Score", 1);
    ASSERT_EQ(store->Write(), S_OK);
    const std::string before = StorageTestFolders::ReadFile(DataPath());
    store->SetUInt("Score", 2);
    XReplacingFile::SetCommitHook([](const char*) { return E_FAIL; });  // between write and rename
    EXPECT_NE(store->Write(), S_OK);
    // The hook is static and outlives this test, so it must be taken out before anything else
    // writes.
    XReplacingFile::SetCommitHook(nullptr);
    EXPECT_EQ(StorageTestFolders::ReadFile(DataPath()), before);
    EXPECT_FALSE(std::filesystem::exists(DataPath() + XReplacingFile::kSuffix));
    EXPECT_EQ(store->GetUInt("Score"), 2u) << "the value stays in memory for the next write";
    // Reset does not save: the 2 that was never written is lost, and the file's 1 comes back.
    SaveStore::Reset();
    EXPECT_EQ(SaveStore::GetInstance()->GetUInt("Score"), 1u);
}

TEST_F(SaveStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty)
{
    // The key has no value and the plist element is never closed.
    StorageTestFolders::WriteFile(DataPath(), "<plist><dict><key>a</key></dict>");
    // The capture must start before GetInstance, since opening the store is what reads the file
    // and reports the failure.
    DebugCapture capture;
    SaveStore* store = SaveStore::GetInstance();
    EXPECT_FALSE(store->Has("a"));
    EXPECT_NE(capture.Text().find("cannot be read (it is a file that does not parse): moved to"), std::string::npos)
        << capture.Text();
    bool aside = false;
    // The end of the new name varies, so only its beginning is compared: rfind from position 0
    // finds nothing but a prefix.
    for (const auto& e : std::filesystem::directory_iterator(m_folders.Writable()))
        aside = aside || e.path().filename().string().rfind("SaveData.xml.unreadable-", 0) == 0;
    EXPECT_TRUE(aside);
    store->SetBool("b", true);
    EXPECT_EQ(store->Write(), S_OK);
}

TEST_F(SaveStoreTest, AStoreThatCannotBeOpenedIsSaidWhatItIsAndKeptAside)
{
    // This file lies outside the writable folder, which is emptied for each case, so it lasts
    // through the whole loop. Its one key would show up in the store if a planted entry led the
    // read to it.
    const std::string outside = m_folders.Game() + "/outside.xml";
    StorageTestFolders::WriteFile(outside, "<plist><dict><key>outside</key><true/></dict></plist>");
    for (const PlantedCase& c : kPlantedCases) {
        for (const auto& e : std::filesystem::directory_iterator(m_folders.Writable())) std::filesystem::remove_all(e.path());
        // A case that cannot be planted is passed over, not failed.
        if (!Plant(c.kind, DataPath(), outside)) continue;
        // Both are reset only after the folder has been emptied and planted, so that the new
        // instances meet the planted entry.
        SaveStore::Reset();
        SaveLocationTable::Reset();
        DebugCapture capture;
        SaveStore* store = SaveStore::GetInstance();
        EXPECT_EQ(capture.Text().find("does not exist"), std::string::npos) << c.pName << ": " << capture.Text();
        EXPECT_NE(capture.Text().find(std::string("Secondary save data cannot be read (it is ") + c.pUnusableAs +
                                      "): moved to " + DataPath() + ".unreadable-"),
                  std::string::npos)
            << capture.Text();
        EXPECT_FALSE(store->Has("outside"));
        store->SetUInt("Score", 7);
        ASSERT_EQ(store->Write(), S_OK) << c.pName;
        // Each comparison adds 0 or 1. The count must be exactly 1: the planted entry was moved
        // once, and the later write and reopening moved nothing more.
        size_t aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(m_folders.Writable()))
            aside += e.path().filename().string().rfind("SaveData.xml.unreadable-", 0) == 0;
        EXPECT_EQ(aside, 1u) << c.pName;
        SaveStore::Reset();
        EXPECT_EQ(SaveStore::GetInstance()->GetUInt("Score"), 7u) << c.pName << ": a fresh store in its place";
    }
    // The writes made in the loop must not have reached the outside file through a planted entry.
    EXPECT_NE(StorageTestFolders::ReadFile(outside).find("outside"), std::string::npos);
}

TEST_F(SaveStoreTest, PropertyListsRefuseWhatIsNotOneDictionary)
{
    // Among these, 4294967296 is 2^32, one more than an unsigned 32-bit integer holds; others have
    // a value without a key, an unsupported kind, two dictionaries or an entity of their own.
    const char* bad[] = {
        "",
        "<plist version=\"1.0\"></plist>",
        "<plist><dict><key>a</key><integer>1x</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>4294967296</integer></dict></plist>",
        "<plist><dict><integer>1</integer></dict></plist>",
        "<plist><dict><key>a</key><array/></dict></plist>",
        "<plist><dict><key>a</key><true>x</true></dict></plist>",
        "<plist><dict/><dict/></plist>",
        "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><dict><key>&e;</key><true/></dict></plist>",
    };
    for (const char* text : bad) {
        // The dictionary starts with an entry to show that a failed read empties it and does not
        // leave the old content behind.
        PlistDict dict{{"kept", PlistValue::Bool(true)}};
        EXPECT_EQ(ReadPropertyList(text, std::strlen(text), &dict), E_FAIL) << text;
        EXPECT_TRUE(dict.empty()) << text;
    }
    // A negative integer is accepted and kept as its unsigned 32-bit pattern, and an empty string
    // element gives an empty string.
    const char* good = "<plist><dict><key>m</key><integer>-1</integer><key>s</key><string/></dict></plist>";
    PlistDict dict;
    ASSERT_EQ(ReadPropertyList(good, std::strlen(good), &dict), S_OK);
    EXPECT_EQ(dict["m"].uValue, 0xFFFFFFFFu);
    EXPECT_EQ(dict["s"].strValue, "");
}

TEST_F(SaveStoreTest, TheCurrentUserNamesOneFolderInsideTheWritableFolder)
{
    DebugCapture capture;
    // Creating the table is what writes the missing bindings file, so this comes before the check
    // that it exists.
    SaveLocationTable* table = SaveLocationTable::GetInstance();
    EXPECT_TRUE(std::filesystem::exists(m_folders.Writable() + "/SaveBindings.xml")) << "created when missing";
    EXPECT_EQ(std::string(table->GetSavePath()), m_folders.Writable());

    const std::string bindings = m_folders.Writable() + "/SaveBindings.xml";
    // Writes the bindings with this user, then resets both objects, since the new name takes
    // effect when the table is created again. The path is copied into a string for the caller.
    auto withUser = [&](const std::string& user) {
        std::string text;
        WritePropertyList({{"CurrentUser", PlistValue::String(user)}}, &text);
        StorageTestFolders::WriteFile(bindings, text);
        SaveLocationTable::Reset();
        SaveStore::Reset();
        return std::string(SaveLocationTable::GetInstance()->GetSavePath());
    };
    EXPECT_EQ(withUser("Maud"), m_folders.Writable() + "/Maud");
    EXPECT_EQ(withUser("J\xC3\xBCrgen"), m_folders.Writable() + "/J\xC3\xBCrgen") << "non-ASCII names are kept";
    // The last withUser call left the table on this user, so the store opened here writes into
    // that folder.
    SaveStore::GetInstance()->SetBool("x", true);
    ASSERT_EQ(SaveStore::GetInstance()->Write(), S_OK);
    EXPECT_TRUE(std::filesystem::exists(m_folders.Writable() + "/J\xC3\xBCrgen/SaveData.xml")) << "the folder is made";
    // Names that are empty, mean the folder itself or its parent, hold a separator or a control
    // character, or run to 1100 characters are not used as folders; the path falls back to the
    // writable folder.
    for (const std::string& user : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                    std::string("a\\b"), std::string("tab\there"), std::string(1100, 'n')})
        EXPECT_EQ(withUser(user), m_folders.Writable()) << user;
}

}  // namespace
