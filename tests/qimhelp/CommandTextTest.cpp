// The start-up files' texts: the command file's filter and word split, the options they
// carry, and the settings files "local.cfg" written byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "src/core/storage/XLog.h"
#include "src/qimhelp/CommandText.h"
#include "tests/qimhelp/AppTest.h"
#include "tests/support/PlantedFiles.h"

namespace {

using QimHelp::FilterCommandText;
using QimHelp::ParseSettingsKey;
using QimHelp::StringList;

std::vector<std::string> Words(const std::string& text)
{
    StringList list;
    list.SetFromText(text.c_str());
    std::vector<std::string> words;
    for (uint32_t i = 0; i < list.GetCount(); ++i) words.push_back(list[i].c_str());
    return words;
}

TEST(CommandText, FilterTurnsLineEndsToSpacesAndDropsComments)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/W:800\t//H:600\r\n/FS", "/W:800 /FS"},         // the comment's ending tab stays, as a space
        {"\r\n\t/A", "/A"},                                 // none at the start
        {"/A\r\n\r\n/B", "/A /B"},                          // never two in a row
        {"/A  /B", "/A  /B"},                               // spaces themselves are copied
        {"//note: all of it", " all of it"},                // a comment ends at the first space
        {"//\"quoted comment\" /B", " /B"},                 // quotes inside a comment hide its spaces
        {"\"/CONFIG:a//b\" /C", "\"/CONFIG:a\" /C"},        // inside quotes up to the closing quote
        {"\"/T:x y\"", "\"/T:x y\""},
        {"/URL:http://x", "/URL:http:"},
        {"/A//", "/A"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(FilterCommandText(in), out) << in;
}

TEST(CommandText, WordsSplitAtSpacesAndQuotedWordsKeepTheirs)
{
    EXPECT_EQ(Words("  /W:800  /FS "), (std::vector<std::string>{"/W:800", "/FS"}));
    EXPECT_EQ(Words("\"/T:two words\" /X"), (std::vector<std::string>{"/T:two words", "/X"}));
    EXPECT_EQ(Words("\"\" /X \"open to the end"), (std::vector<std::string>{"/X", "open to the end"}));
    EXPECT_EQ(Words("a\tb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Words(""), std::vector<std::string>{});
}

TEST(CommandText, SettingsKeysFromTheirTexts)
{
    struct Case {
        const char* text;
        const char* key;
        const char* value;
        uint8_t disabled;
    };
    const Case cases[] = {
        {"/W:800", "/W", "800", 0},  {"//W:800", "/W", "800", 1}, {"///W", "/W", "", 1},
        {"W:1:2", "W", "1:2", 0},    {"\"/N:a b\"", "/N", "a b", 0}, {"//", "", "", 1},
        {"/", "", "", 0},            {"/K:", "/K", "", 0},        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        const QimHelp::SettingsEntry e = ParseSettingsKey(c.text);
        EXPECT_STREQ(e.key.c_str(), c.key) << c.text;
        EXPECT_STREQ(e.value.c_str(), c.value) << c.text;
        EXPECT_EQ(e.bDisabled, c.disabled) << c.text;
    }
    QimHelp::SettingsEntry line;
    line.key = "/N";
    line.value = "a b";
    EXPECT_EQ(QimHelp::FormatSettingsLine(line), "\"/N:a b\"\r\n");
    line.bDisabled = 1;
    line.value = "";
    EXPECT_EQ(QimHelp::FormatSettingsLine(line), "//N\r\n");
}

using AppOptions = AppTest;

TEST_F(AppOptions, OptionsSetTheirFieldsAndUnknownOnesAreIgnored)
{
    const uint32_t logMask = GetLogMask();
    TestApp a;
    StringList words;
    words.SetFromText("/W /H:600x /REFRESH:75 /LOG:WARN /VSynchEnabled:1 /Bogus:3 /w:9 \"/CONFIG:My File.cfg\"");
    a.ApplyOptions(words);
    EXPECT_EQ(a.GetWidth(), 0u);  // no value
    EXPECT_EQ(a.GetHeight(), 600u);  // read as atoi reads it
    EXPECT_EQ(a.GetRefreshRate(), 75);
    EXPECT_EQ(GetLogMask(), 54u);
    EXPECT_EQ(a.GetDisplayFlags(), QimHelp::kDisplayFullScreen | QimHelp::kDisplayVSync);
    EXPECT_STREQ(a.GetConfigFile().c_str(), "My File.cfg");
    const std::pair<const char*, uint32_t> logs[] = {{"ALL", 63}, {"WARN", 54}, {"all", 20}, {"", 20}};
    for (auto [value, mask] : logs) {
        a.OnCommandOption("/LOG", value);
        EXPECT_EQ(GetLogMask(), mask) << value;
    }
    a.OnCommandOption("/LOG", nullptr);
    EXPECT_EQ(GetLogMask(), 20u);
    SetLogMask(logMask);
    a.OnCommandOption("/WIN", nullptr);
    a.OnCommandOption("/VSynchEnabled", "2");
    EXPECT_EQ(a.GetDisplayFlags(), 0);
    a.OnOption("/FS", nullptr);
    EXPECT_EQ(a.GetDisplayFlags(), QimHelp::kDisplayFullScreen);
    // The display options only are the OnOption hook's.
    a.OnOption("/NOAUDIO", nullptr);
    EXPECT_EQ(a.GetAudioFlags()[0], 0);
    a.OnCommandOption("/NOAUDIO", nullptr);
    EXPECT_EQ((std::array<uint8_t, 3>{a.GetAudioFlags()[0], a.GetAudioFlags()[1], a.GetAudioFlags()[2]}),
              (std::array<uint8_t, 3>{1, 1, 1}));
}

TEST_F(AppOptions, ACommentedOptionIsNotApplied)
{
    WriteGameFile("Options.cfg", "/W:800 //H:600 /FS");
    TestApp a;
    a.OnCommandOption("/WIN", nullptr);
    a.ReadCommandFile("Options.cfg");
    EXPECT_EQ(a.GetWidth(), 800u);
    EXPECT_EQ(a.GetHeight(), 768u);
    EXPECT_EQ(a.GetDisplayFlags(), QimHelp::kDisplayFullScreen);
}

TEST_F(AppOptions, LocalSettingsAreWrittenByteForByte)
{
    TestApp a;
    const std::string local = folders->Writable() + "/local.cfg";
    EXPECT_EQ(a.SaveConfigInt("/W", 800), S_OK);
    EXPECT_EQ(StorageTestFolders::ReadFile(local), "/W:800\r\n");
    EXPECT_FALSE(std::filesystem::exists(folders->Writable() + "/default.cfg"));  // never written
    EXPECT_EQ(a.DisableConfigKey("/W"), S_OK);
    EXPECT_EQ(StorageTestFolders::ReadFile(local), "//W:800\r\n");
    EXPECT_EQ(ParseSettingsKey("//W:800").key, "/W");  // the line reads back as the disabled key
    EXPECT_EQ(a.DisableConfigKey("/W"), 1);            // already disabled
    EXPECT_EQ(a.DisableConfigKey("/H"), 1);            // absent
    EXPECT_EQ(a.SaveConfigUInt("//W", 4000000000u), S_OK);  // found by its key: enabled again
    EXPECT_EQ(a.SaveConfigFloat("/Gamma", 1.5f), S_OK);
    EXPECT_EQ(a.SaveConfigString("/Name", "two words"), S_OK);
    EXPECT_EQ(a.SaveConfigFlag("/FS"), S_OK);
    EXPECT_EQ(a.SaveConfigInt("/Offset", -7), S_OK);
    EXPECT_EQ(StorageTestFolders::ReadFile(local),
              "/W:4000000000\r\n/Gamma:1.500000\r\n\"/Name:two words\"\r\n/FS\r\n/Offset:-7\r\n");
    ASSERT_EQ(a.GetSettings().size(), 2u);
    EXPECT_STREQ(a.GetSettings()[0].name.c_str(), "default.cfg");
    EXPECT_TRUE(a.GetSettings()[0].entries.empty());
}

TEST_F(AppOptions, AnUnwritableSettingsFileKeepsTheOldOne)
{
    TestApp a;
    const std::string local = folders->Writable() + "/local.cfg";
    ASSERT_EQ(a.SaveConfigInt("/W", 800), S_OK);
    // The new file is written beside the old one; where that cannot be opened (every temporary
    // name taken by a folder with something in it), the write fails with the open's code and
    // the old file stays whole.
    for (const std::string suffix : {"", "-1", "-2", "-3", "-4"})
        StorageTestFolders::WriteFile(local + ".saving" + suffix + "/kept", "kept");
    const HRESULT hr = a.SaveConfigInt("/H", 600);
    EXPECT_LT(hr, 0);
    EXPECT_EQ(hr, kStreamOpenFailed);
    EXPECT_EQ(StorageTestFolders::ReadFile(local), "/W:800\r\n");
}

TEST_F(AppOptions, ALinkOrPipeInPlaceOfTheLocalSettingsLeadsNowhere)
{
    const std::string local = folders->Writable() + "/local.cfg";
    const std::string outside = folders->Game() + "/outside.cfg";
    for (PlantedKind kind : {PlantedKind::kLink, PlantedKind::kNamedPipe}) {
        StorageTestFolders::WriteFile(outside, "/Outside:1\r\n");
        std::filesystem::remove(local);
        ASSERT_TRUE(Plant(kind, local, outside));
        TestApp a;
        EXPECT_EQ(a.SaveConfigInt("/W", 800), S_OK);
        EXPECT_EQ(StorageTestFolders::ReadFile(local), "/W:800\r\n") << "a plain file in its place";
        EXPECT_EQ(StorageTestFolders::ReadFile(outside), "/Outside:1\r\n");
    }
}

}  // namespace
