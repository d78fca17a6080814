/*
 * Checks the lines the analytics calls leave in AnalyticsEvents.jsonl and the values
 * RemoteConfig.json gives in place of defaults. The fixture makes new storage folders for each
 * test and drops the loaded save store, and Lines() reads the event file back so that a test can
 * compare it whole, order included. The timed event and the received configuration outlive a
 * single test, so set-up and tear-down both clear them. The last test needs no folders, as it
 * hands texts straight to the parser.
 */
#include <gtest/gtest.h>

#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "game/framework/services/AnalyticsEventFile.h"
#include "game/framework/services/RemoteConfig.h"
#include "tests/game/services/RecordingUrlOpener.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestEngine.h"

namespace {

class AnalyticsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A timed event that another test of this program started is still running: end it
        // before this test's folders exist, so its line goes to the earlier folder.
        Analytics::EndTimedEvent();
        m_pFolders = std::make_unique<StorageTestFolders>();
        // Comes after the folders are made, so that nothing an earlier test loaded is still in use
        // when this test first asks for the save store.
        Restart();
        ForgetRemoteConfig();
    }
    void TearDown() override
    {
        // Ended while this test's folders still exist, so the closing line of a timed event left
        // running goes there. The folders are removed only after the stores that were used with
        // them are reset.
        Analytics::EndTimedEvent();
        ForgetRemoteConfig();
        SaveStore::Reset();
        SaveLocationTable::Reset();
        m_pFolders.reset();
        EngineTest::TearDown();
    }
    // A new run: the save store is loaded again from its file.
    static void Restart()
    {
        // Changes that were not written with SaveStore::Write are lost here, which the trophy test
        // relies on.
        SaveStore::Reset();
        SaveLocationTable::Reset();
    }
    std::vector<std::string> Lines() const
    {
        // Reads the file anew on each call, so it can be asked again after more events. The
        // newline that ends the file adds no empty entry, since getline fails when nothing is
        // left.
        std::istringstream in(StorageTestFolders::ReadFile(m_pFolders->Writable() + "/AnalyticsEvents.jsonl"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::unique_ptr<StorageTestFolders> m_pFolders;
};

TEST_F(AnalyticsTest, PlainAndParameterEvents)
{
    Analytics::LogEvent("FortsGame", false);
    Analytics::LogEventWithParameter("Weapon", "weapon", "Air Strike", false);
    // The quote and the line break must come out escaped. A raw line break would split the event
    // over two entries of Lines().
    Analytics::LogEventWithParameter("Single Player", "quickgame", "hard \"x\"\n", false);
    // The byte 0xFF cannot occur in UTF-8. The expected line holds the replacement character
    // U+FFFD (ef bf bd) in its place, so the event is still sent and the file stays valid JSON.
    Analytics::LogEvent("Bad \xff", false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"({"event":"FortsGame","parameters":{},"timed":false,"type":"event"})",
                           R"({"event":"Weapon","parameters":{"weapon":"Air Strike"},"timed":false,"type":"event"})",
                           R"({"event":"Single Player","parameters":{"quickgame":"hard \"x\"\n"},"timed":false,"type":"event"})",
                           "{\"event\":\"Bad \xef\xbf\xbd\",\"parameters\":{},\"timed\":false,\"type\":\"event\"}",
                       }));
    // Events logged with false leave the timed event alone.
    EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "No Timed Event");
}

// The mark that a trophy was sent goes by parameter name and not by value. "12" is sent and "13"
// dropped; the restart loses the unwritten mark, so "14" is sent; after Write the mark survives
// the next restart and "15" is dropped. Medic has a mark of its own, so "16" is sent.
TEST_F(AnalyticsTest, TrophyOncePerDeviceAcrossRuns)
{
    Analytics::LogEventWithParameter("Trophy", "Sharpshooter", "12", false);
    Analytics::LogEventWithParameter("Trophy", "Sharpshooter", "13", false);
    // Not yet written: a new run does not know it was sent.
    Restart();
    Analytics::LogEventWithParameter("Trophy", "Sharpshooter", "14", false);
    // Logging a trophy does not write the store by itself, so the test has to do it before the
    // restart.
    ASSERT_EQ(SaveStore::GetInstance()->Write(), S_OK);
    Restart();
    EXPECT_TRUE(SaveStore::GetInstance()->GetBool("AnalyticsTrophySent.Sharpshooter"));
    Analytics::LogEventWithParameter("Trophy", "Sharpshooter", "15", false);
    Analytics::LogEventWithParameter("Trophy", "Medic", "16", false);
    // Other events with the same parameter name are sent every time.
    Analytics::LogEventWithParameter("Shop", "Sharpshooter", "1", false);
    Analytics::LogEventWithParameter("Shop", "Sharpshooter", "1", false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"({"event":"Trophy","parameters":{"Sharpshooter":"12"},"timed":false,"type":"event"})",
                           R"({"event":"Trophy","parameters":{"Sharpshooter":"14"},"timed":false,"type":"event"})",
                           R"({"event":"Trophy","parameters":{"Medic":"16"},"timed":false,"type":"event"})",
                           R"({"event":"Shop","parameters":{"Sharpshooter":"1"},"timed":false,"type":"event"})",
                           R"({"event":"Shop","parameters":{"Sharpshooter":"1"},"timed":false,"type":"event"})",
                       }));
}

TEST_F(AnalyticsTest, SecondTimedEventReplacesTheFirst)
{
    // Called for its side effect only: a line logged on first use would otherwise land in the
    // capture and spoil the comparison below.
    Analytics::GetCurrentTimedEvent();  // the start-up line logged before the capture
    DebugCapture log;
    Analytics::EndTimedEvent();  // none in progress: nothing sent
    Analytics::LogEvent("HelpPagesRead", true);
    EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "HelpPagesRead");
    // Starting a second timed event puts it in the first one's place without an end line for
    // HelpPagesRead, so the file holds two starts but a single end.
    Analytics::LogEventWithParameter("Frontend", "Help", "HowToPlay", true);
    EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "Frontend");
    // The end line carries the event's name but neither its parameters nor a "timed" member.
    Analytics::EndTimedEvent();
    EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "No Timed Event");
    Analytics::EndTimedEvent();
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"({"event":"HelpPagesRead","parameters":{},"timed":true,"type":"event"})",
                           R"({"event":"Frontend","parameters":{"Help":"HowToPlay"},"timed":true,"type":"event"})",
                           R"({"event":"Frontend","parameters":{},"type":"endTimedEvent"})",
                       }));
    // Of the log, the timed events' lines (each event also opens the event file).
    std::string ends;
    for (const std::string& piece : log.Pieces())
        if (piece.rfind("Opening ", 0) != 0) ends += piece;
    // Each of the three EndTimedEvent calls logs a line, even with nothing in progress, while only
    // the middle one adds to the event file. The replacement of HelpPagesRead logs no ending.
    EXPECT_EQ(ends, "Ending timed event: No Timed Event\nEnding timed event: Frontend\n"
                    "Ending timed event: No Timed Event\n");
}

TEST_F(AnalyticsTest, RemoteDefaultsHoldUntilTheConfigurationArrives)
{
    EXPECT_FALSE(IsRemoteConfigReceived());
    EXPECT_FALSE(GetRemoteConfigBool(kShowBrastowUpsell, false));
    EXPECT_EQ(GetRemoteConfigString(kBrastowAppStoreURL, ""), "");
    EXPECT_EQ(GetRemoteConfigString(kBrastowAppStoreURL, "fallback"), "fallback");
    EXPECT_EQ(LogRemoteConfig(), 0u);
    // An absent file is reported as S_FALSE and not as a failure, unlike the broken one below.
    EXPECT_EQ(RemoteConfigFile::Load(), S_FALSE);
    // A broken file delivers nothing.
    const std::string path = m_pFolders->Writable() + "/RemoteConfig.json";
    StorageTestFolders::WriteFile(path, R"({"ShowBrastowUpsell": true,)");
    EXPECT_EQ(RemoteConfigFile::Load(), E_FAIL);
    EXPECT_FALSE(IsRemoteConfigReceived());
    EXPECT_FALSE(GetRemoteConfigBool(kShowBrastowUpsell, false));

    // Five keys, of which three become values: the null and the list are left out, which is why
    // the count below is 3.
    StorageTestFolders::WriteFile(path, R"({"ShowBrastowUpsell": "YES", "BrastowAppStoreURL": "https://store.example.com/app/1",
        "Count": 0, "Nothing": null, "List": [1]})");
    ASSERT_EQ(RemoteConfigFile::Load(), S_OK);
    EXPECT_TRUE(IsRemoteConfigReceived());
    EXPECT_TRUE(GetRemoteConfigBool(kShowBrastowUpsell, false));
    EXPECT_EQ(GetRemoteConfigString(kBrastowAppStoreURL, ""), "https://store.example.com/app/1");
    EXPECT_TRUE(GetRemoteConfigBool("Nothing", true)) << "a key without a value gives the default";
    // A stored 0 counts as a value, so it wins over the default of true, whereas the null above
    // fell back to its default.
    EXPECT_FALSE(GetRemoteConfigBool("Count", true));
    DebugCapture log;
    EXPECT_EQ(LogRemoteConfig(), 3u);
    // The pairs are listed in key order, not in the order of the file.
    EXPECT_EQ(log.Text(), "App Config Data (3 key/value pairs):\n"
                          "Key: BrastowAppStoreURL, Value: https://store.example.com/app/1\n"
                          "Key: Count, Value: 0\n"
                          "Key: ShowBrastowUpsell, Value: YES\n");
    // The upsell's button opens the configured store address.
    RecordingUrlOpener opener;
    EXPECT_TRUE(OpenURL(GetRemoteConfigString(kBrastowAppStoreURL, "").c_str()));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://store.example.com/app/1"});
}

TEST_F(AnalyticsTest, ARemoteConfigurationFileThatCannotBeReadIsSaidWhatItIs)
{
    const std::string path = m_pFolders->Writable() + "/RemoteConfig.json";
    const std::string outside = m_pFolders->Game() + "/outside.json";
    // A valid configuration, so a load that ended up reading this file would show as a received
    // one.
    StorageTestFolders::WriteFile(outside, R"({"ShowBrastowUpsell": true})");
    for (const PlantedCase& c : kPlantedCases) {
        // Takes away what the round before planted, whatever its kind; finding nothing there is no
        // error.
        std::filesystem::remove_all(path);
        // A kind that Plant reports as not made is skipped, not failed.
        if (!Plant(c.kind, path, outside)) continue;
        DebugCapture log;
        EXPECT_EQ(RemoteConfigFile::Load(), E_FAIL) << c.pName;
        EXPECT_NE(log.Text().find(path + " cannot be read (it is " + c.pUnusableAs + "); the defaults hold\n"),
                  std::string::npos)
            << log.Text();
        EXPECT_FALSE(IsRemoteConfigReceived()) << c.pName;
    }
    // Longer than a configuration may be (a sparse file): refused unread.
    std::filesystem::remove_all(path);
    StorageTestFolders::WriteFile(path, "{");
    // One byte over the limit, 1048577 in all. The content, a brace followed by zero bytes, would
    // not parse either, so E_FAIL alone proves little: the logged reason shows that the size
    // decided.
    std::filesystem::resize_file(path, RemoteConfigFile::kMaxFileSize + 1);
    DebugCapture log;
    EXPECT_EQ(RemoteConfigFile::Load(), E_FAIL);
    EXPECT_NE(log.Text().find("(it is a file of more than 1048576 bytes)"), std::string::npos) << log.Text();
}

TEST(RemoteConfigValues, Readings)
{
    // The expectations fit one rule: leading spaces, a sign and zeros are passed over, then Y, T
    // (in either case) or a digit from 1 to 9 means true. So "007" is true by its 7, while "0.5"
    // stops at the point and is false.
    const std::pair<const char*, bool> texts[] = {
        {"YES", true}, {"yes", true}, {"true", true}, {"T", true}, {"  y", true}, {"1", true}, {"007", true},
        {"+3", true},  {"-2", true},  {"NO", false},  {"", false}, {"0", false}, {"000", false}, {"-0", false},
        {"abc", false}, {" ", false}, {"0.5", false}, {"x1", false},
    };
    for (auto [text, expected] : texts) EXPECT_EQ(RemoteConfigTextAsBool(text), expected) << text;

    struct Case {
        const char* pJson;
        HRESULT hr;
        const char* pText;  // of key "k"
        bool bValue;
    };
    // A JSON number is judged by its value and not by its text: 0.25 is true here, though the text
    // "0.5" is false in the table above. Booleans get the texts "1" and "0".
    const Case cases[] = {
        {R"({"k": true})", S_OK, "1", true},      {R"({"k": false})", S_OK, "0", false},
        {R"({"k": 2})", S_OK, "2", true},          {R"({"k": 0.25})", S_OK, "0.25", true},
        {R"({"k": "no"})", S_OK, "no", false},     {R"({"k": "\u00e9"})", S_OK, "\xc3\xa9", false},
        {R"([1, 2])", E_FAIL, nullptr, false},     {R"("text")", E_FAIL, nullptr, false},
        {"{\"k\": \"\xff\"}", E_FAIL, nullptr, false}, {"", E_FAIL, nullptr, false},
        {R"({"k": 1} {"k": 2})", E_FAIL, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pJson);
        RemoteConfigMap config;
        EXPECT_EQ(RemoteConfigFile::Parse(c.pJson, strlen(c.pJson), &config), c.hr);
        // A null pText marks a text that must be refused; the map must then hold nothing.
        if (!c.pText) {
            EXPECT_TRUE(config.empty());
            continue;
        }
        ASSERT_EQ(config.count("k"), 1u);
        EXPECT_EQ(config["k"].text, c.pText);
        EXPECT_EQ(config["k"].bValue, c.bValue);
    }
    // Well-formed JSON of kMaxFileSize + 8 bytes (six before the value, two after), so its length
    // is the only ground for refusing it.
    const std::string big = "{\"k\":\"" + std::string(RemoteConfigFile::kMaxFileSize, 'a') + "\"}";
    RemoteConfigMap config;
    EXPECT_EQ(RemoteConfigFile::Parse(big.data(), big.size(), &config), E_FAIL);
}

}  // namespace
