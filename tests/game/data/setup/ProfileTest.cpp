// The store's profile file, the feats and the speed bonus of a match, and the seen flags.
#include <filesystem>

#include "game/data/save/SaveData.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/hud/HudMan.h"
#include "game/match/MiscLogicData.h"
#include "game/match/NetiPhoneTrophies.h"
#include "tests/game/data/GameDataTest.h"
#include "tests/game/data/setup/GameDataManTest.h"

namespace {

// Runs the store against a profile file on disk and a live set of match counters, then checks what
// it writes back. SetUp makes the store first and then the misc logic data, whose Init must leave
// the store holding that same object, so a value written through Word is the one the store reads.
// The profile tests change the profile in memory, let the store save or load, and read the file
// again through FileProfile.
class ProfileTest : public GameDataManTest {
protected:
    void SetUp() override
    {
        GameDataManTest::SetUp();
        MakeStore();
        m_misc = static_cast<MiscLogicData*>(CreateTaskObject(CLSID_MiscLogicData));
        ASSERT_TRUE(m_misc);
        m_misc->Init();
        ASSERT_EQ(Man().GetMiscLogicData(), m_misc.get());
        // The unlock record is reached without an object, so it outlives a test; without this the
        // trophy test could start from another test's count.
        NetiPhoneTrophies::ClearRecorded();
    }
    void TearDown() override
    {
        m_misc = nullptr;
        GameDataManTest::TearDown();
    }
    std::string SavePath(const char* pName) const
    {
        return std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/" + pName;
    }
    // The profile as the file now holds it.
    QimPtr<SaveGameData> FileProfile()
    {
        // Loading into a new object leaves the store's own profile as it was, so the two can be
        // compared.
        QimPtr<SaveGameData> p = NewData<SaveGameData>();
        SaveData::LoadSaveGame(p);
        EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
        return p;
    }
    uint32_t& Word(uint32_t m) { return m_misc->Word(m); }

    QimPtr<MiscLogicData> m_misc;
};

TEST_F(ProfileTest, AProfileWithoutTheFullSetGetsFlags34To39AndIsSavedAgain)
{
    for (int32_t n = 34; n <= 39; ++n) Man().ClearLockFlag(n);
    // Flags 32 to 63 sit in the second word, so 34 to 39 are its bits 2 to 7, the mask 0xFC. Flag
    // 36 alone is bit 4, which leaves the set incomplete.
    Man().SetLockFlag(36);
    Profile().SetGold(321);
    EXPECT_EQ(Man().BuildProfileSummaryText(false), 1u);
    EXPECT_EQ(FileProfile()->GetnLockFlags2() & 0xFCu, 1u << 4);
    // This gold stays in memory; getting 321 back below shows that the load took the value
    // BuildProfileSummaryText had written to the file.
    Profile().SetGold(5);
    EXPECT_EQ(Man().LoadSaveGame(true), 1u);
    EXPECT_EQ(Profile().GetGold(), 321u);
    EXPECT_EQ(Profile().GetnLockFlags2() & 0xFCu, 0xFCu);
    EXPECT_EQ(FileProfile()->GetnLockFlags2() & 0xFCu, 0xFCu);
    EXPECT_EQ(DeepDifference(FileProfile(), &Profile()), "");
}

TEST_F(ProfileTest, AMissingOrDamagedProfileFileIsReplacedByTheCurrentProfile)
{
    Profile().SetGold(77);
    EXPECT_FALSE(std::filesystem::exists(SavePath("savegame")));
    Man().LoadSaveGame(false);
    EXPECT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    EXPECT_EQ(FileProfile()->GetGold(), 77u);

    // The length must be given: the bytes hold zeros, and a plain string would end after the first
    // byte. The load must then set the broken file aside as savegame.bad, byte for byte, and write
    // the current profile in its place.
    StorageTestFolders::WriteFile(SavePath("savegame"), std::string("\x12\x00\x34\x12\x00\x05", 6));
    Man().LoadSaveGame(false);
    EXPECT_EQ(Profile().GetGold(), 77u);
    EXPECT_EQ(StorageTestFolders::ReadFile(SavePath("savegame.bad")), std::string("\x12\x00\x34\x12\x00\x05", 6));
    EXPECT_EQ(DeepDifference(FileProfile(), &Profile()), "");
}

TEST_F(ProfileTest, SpeedBonusByWholeSeconds)
{
    // The rows sit on both sides of the steps: 4999 ms still pays 100 and counts as fast, 5000 ms
    // pays 80 and does not.
    const struct {
        uint32_t uMs, uBonus;
        bool bFast;
    } rows[] = {{0, 100, true},      {4900, 100, true},   {4999, 100, true}, {5000, 80, false},
                {9999, 80, false},   {10000, 60, false},  {15000, 40, false}, {20000, 25, false},
                {25000, 15, false},  {29999, 15, false},  {30000, 5, false},  {600000, 5, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.uMs);
        // Both counters add up from row to row, so each row is compared with the values before its
        // call.
        const uint32_t bonus = Word(MiscLogicData::kSpeedBonus), fast = Word(MiscLogicData::kFastTurns);
        Word(MiscLogicData::kTurnTime) = r.uMs;
        Man().AddTurnSpeedBonus();
        EXPECT_EQ(Word(MiscLogicData::kSpeedBonus) - bonus, r.uBonus);
        EXPECT_EQ(Word(MiscLogicData::kFastTurns) - fast, r.bFast ? 1u : 0u);
    }
}

TEST_F(ProfileTest, QuickDrawOnceAtTheTenthFastTurn)
{
    HudMan hud;
    for (int turn = 1; turn <= 11; ++turn) {
        Word(MiscLogicData::kTurnTime) = 1200;
        Man().AddTurnSpeedBonus();
        // The eleventh turn shows that the message and the 250 points come once and are not
        // repeated.
        EXPECT_EQ(hud.m_nMessages, turn >= 10 ? 1 : 0) << turn;
        EXPECT_EQ(Man().GetFeatBonus(GameDataMan::kFeatQuickDraw), turn >= 10 ? 250u : 0u) << turn;
    }
    EXPECT_EQ(hud.m_LastMessage, "FEText.Comm.QuickDraw");
    // Eleven fast turns at 100 each; the 250 for the feat is kept out of this counter.
    EXPECT_EQ(Word(MiscLogicData::kSpeedBonus), 1100u);
}

TEST_F(ProfileTest, FeatBonusesTextsAndTheMissionScore)
{
    EXPECT_EQ(Man().ComputeMatchScore(true), 0u);
    for (uint32_t t = 0; t < 13; ++t) m_misc->Flag(MiscLogicData::kFirstFeat + t) = 1;
    Word(MiscLogicData::kCratesCollected) = 3;
    EXPECT_EQ(Man().GetFeatBonus(GameDataMan::kFeatCratesCollected), 60u);
    EXPECT_EQ(Man().GetFeatBonus(13), 0u);
    EXPECT_EQ(Man().ComputeMatchScore(true), 2380u);
    Word(MiscLogicData::kSpeedBonus) = 345;
    EXPECT_EQ(Man().ComputeMatchScore(true), 2725u);
    // Without the feats just the speed bonus counts: 345 here, against 2380 + 345 = 2725 above.
    EXPECT_EQ(Man().ComputeMatchScore(false), 345u);
    m_misc->Flag(MiscLogicData::kFirstFeat + 10) = 0;
    EXPECT_EQ(Man().GetFeatBonus(10), 0u);
    // Clearing feat 10 takes off its 500 points, from 2725 to 2225.
    EXPECT_EQ(Man().ComputeMatchScore(true), 2225u);

    EXPECT_STREQ(GameDataMan::GetFeatText(0).c_str(), "FEText.DoubleKill");
    EXPECT_STREQ(GameDataMan::GetFeatText(6).c_str(), "FEText.CratesCollected");
    EXPECT_STREQ(GameDataMan::GetFeatText(12).c_str(), "FEText.QuickDraw");
    EXPECT_STREQ(GameDataMan::GetFeatText(13).c_str(), "");
}

TEST_F(ProfileTest, AllChallengesUnlockTrophy18)
{
    Man().OnChallengesCompleted(34);
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uUnlocks, 0u);
    Man().OnChallengesCompleted(35);
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uUnlocks, 1u);
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uLastUnlock, 18u);
}

TEST_F(ProfileTest, SeenFlags)
{
    SaveStore* store = SaveStore::GetInstance();
    EXPECT_FALSE(GameDataMan::HasSeenBonusHat(1));
    // Asking is not a pure read: it leaves the key in the store with the value false.
    EXPECT_TRUE(store->Has("SeenFendrillHat1"));
    EXPECT_FALSE(store->GetBool("SeenFendrillHat1"));
    // Testing stops at the first hat not seen.
    EXPECT_FALSE(GameDataMan::HasSeenAllBonusHats());
    EXPECT_TRUE(store->Has("SeenFendrillHat0"));
    EXPECT_FALSE(store->Has("SeenFendrillHat2"));
    GameDataMan::SetSeenBonusHat(0);
    GameDataMan::SetSeenBonusHat(2);
    // Hats 0 and 2 are now seen, so the gap at hat 1 alone must make this fail.
    EXPECT_FALSE(GameDataMan::HasSeenAllBonusHats());
    GameDataMan::SetSeenBonusHat(1);
    EXPECT_TRUE(GameDataMan::HasSeenBonusHat(1));
    EXPECT_TRUE(GameDataMan::HasSeenAllBonusHats());

    EXPECT_FALSE(GameDataMan::HasSeenEnglandTheme());
    EXPECT_TRUE(store->Has("SeenEnglandTheme"));
    GameDataMan::SetSeenEnglandTheme();
    EXPECT_TRUE(GameDataMan::HasSeenEnglandTheme());
}

}  // namespace
