// The bank service: names, look-ups, text keys and the loaded-bank table.
#include <gtest/gtest.h>

#include "game/world/audio/SoundBankMan.h"
#include "tests/game/audio/AudioTest.h"

namespace {

// Each test starts a fresh bank service on top of the audio fixture and reaches it both through
// the held pointer and through its static functions. SetUp checks that creating the task also
// fills the global pointer, and TearDown that dropping the last reference clears it. The loading
// test depends on the order of its calls, since each one builds on the slots filled before it.
class SoundBanks : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        m_banks = static_cast<SoundBankMan*>(static_cast<BaseTask*>(CreateTask(CLSID_SoundBankMan)));
        ASSERT_EQ(g_pSoundBankMan, m_banks.get());
    }
    void TearDown() override
    {
        m_banks = nullptr;
        EXPECT_EQ(g_pSoundBankMan, nullptr);
        AudioTest::TearDown();
    }
    QimPtr<SoundBankMan> m_banks;
};

TEST_F(SoundBanks, NamesAndLookUps)
{
    EXPECT_EQ(SoundBankMan::GetNumBanks(), 34u);
    EXPECT_STREQ(SoundBankMan::GetBankName(0), "Misc");
    EXPECT_STREQ(SoundBankMan::GetBankName(33), "ZombieAttack");
    for (uint32_t n : {34u, 100u}) EXPECT_STREQ(SoundBankMan::GetBankName(n), "Dutch");
    EXPECT_EQ(SoundBankMan::FindBank("English"), 2);
    // FindBank compares case and answers -1 on a miss, whereas GetBankIndex answers 1 for the same
    // string.
    EXPECT_EQ(SoundBankMan::FindBank("english"), -1);
    EXPECT_EQ(SoundBankMan::GetBankIndex("english"), 1);
    EXPECT_EQ(SoundBankMan::GetBankIndex("PresidentHalvorn"), 23);
    const char* const* keys = m_banks->GetBankTextKeys();
    EXPECT_STREQ(keys[0], "FEText.Misc");
    EXPECT_STREQ(keys[33], "FEText.ZombieAttack");
    EXPECT_STREQ(m_banks->GetBankTextKeys()[2], "FEText.English");
}

TEST_F(SoundBanks, LoadingCountsUsesAndTheTenthFindsNoSlot)
{
    EXPECT_EQ(m_banks->LoadBank("English"), 0);
    EXPECT_EQ(m_banks->LoadBank("English"), 0);
    EXPECT_EQ(m_banks->GetSlot(0).nUseCount, 2);
    EXPECT_STREQ(m_banks->GetSlot(0).szName, "English");
    // Banks 3 to 10 add eight to English, which makes nine. The repeated load raised a count and
    // took no second slot.
    for (uint32_t n = 3; n < 11; ++n) EXPECT_EQ(m_banks->LoadBank(SoundBankMan::GetBankName(n)), 0);
    EXPECT_EQ(m_banks->GetLoadedCount(), 9);
    EXPECT_EQ(m_banks->LoadBank("Alien"), -1);
    // Releasing lowers no count, so nothing is unloaded.
    m_banks->ReleaseBank(0);
    m_banks->UnloadUnusedBanks();
    EXPECT_EQ(m_banks->GetLoadedCount(), 9);
    m_banks->ResetBanks();
    EXPECT_EQ(m_banks->GetLoadedCount(), 0);
    EXPECT_EQ(m_banks->GetSlot(8).nHandle, -1);
}

}  // namespace
