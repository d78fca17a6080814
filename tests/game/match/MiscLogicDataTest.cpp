/*
 * Saves a MiscLogicData into a 229-byte buffer and reads words back at fixed offsets. The buffer
 * is then loaded into a second instance, which must save the same bytes. Along the way the tests
 * check which instance the fixture's GameDataMan points to, from Init through PostRestore to
 * release.
 */
#include <gtest/gtest.h>

#include "game/data/setup/GameDataMan.h"
#include "game/match/MiscLogicData.h"
#include "tests/game/GameTestTasks.h"

namespace {

// Copies the bytes, since a byte buffer need not be aligned for a direct 32-bit read.
uint32_t WordAt(const uint8_t* p, size_t offset)
{
    uint32_t w;
    std::memcpy(&w, p + offset, 4);
    return w;
}

class MiscLogicDataTest : public GameTest {
protected:
    QimPtr<MiscLogicData> Create()
    {
        QimPtr<MiscLogicData> p = static_cast<MiscLogicData*>(CreateTaskObject(CLSID_MiscLogicData));
        EXPECT_TRUE(p);
        return p;
    }
    GameDataMan m_data;
};

TEST_F(MiscLogicDataTest, InitZeroesTheValuesAndKeepsTheGuards)
{
    QimPtr<MiscLogicData> misc = Create();
    misc->Init();
    EXPECT_EQ(m_data.GetMiscLogicData(), misc.get());
    EXPECT_EQ(misc->GetStateSize(), 229u);
    uint8_t buf[229];
    ASSERT_EQ(misc->SaveState(buf), 229u);
    EXPECT_EQ(WordAt(buf, 0), kStateGuardWord);
    EXPECT_EQ(WordAt(buf, 4), 0u);
    for (size_t k = 0; k < 18; ++k) {
        SCOPED_TRACE(k);
        // Two guards and a value make up 12 bytes, so 8 + 18 * 12 = 224 is where the last guard
        // stands. Word(5) is entry k = 4, at offset 16 + 48 = 64.
        EXPECT_EQ(WordAt(buf, 8 + 12 * k), kStateGuardWord);
        EXPECT_EQ(WordAt(buf, 12 + 12 * k), kStateGuardWord);
        // The word entries are zeroed whole; the flag entries only in their first byte, the
        // spare bytes keep the factory's fill.
        EXPECT_EQ(WordAt(buf, 16 + 12 * k), k < 5 ? 0u : 0xFAFAFA00u);
    }
    EXPECT_EQ(WordAt(buf, 224), kStateGuardWord);
    EXPECT_EQ(buf[228], 0);
}

TEST_F(MiscLogicDataTest, RoundTripKeepsEveryByteAndRegistersTheRestored)
{
    QimPtr<MiscLogicData> misc = Create();
    misc->Init();
    misc->Word(0) = 0x12345678u;
    misc->Word(5) = 77;
    misc->Flag(6) = 1;
    misc->Flag(18) = 0xAB;
    misc->m_bSuspended = 1;
    uint8_t buf[229];
    misc->SaveState(buf);
    EXPECT_EQ(WordAt(buf, 4), 0x12345678u);
    EXPECT_EQ(WordAt(buf, 16 + 12 * 4), 77u);
    EXPECT_EQ(buf[16 + 12 * 5], 1);
    EXPECT_EQ(buf[16 + 12 * 17], 0xAB);

    QimPtr<MiscLogicData> restored = Create();
    restored->Init();
    ASSERT_EQ(restored->LoadState(buf), 229u);
    restored->PostRestore();
    EXPECT_EQ(m_data.GetMiscLogicData(), restored.get());
    uint8_t again[229];
    restored->SaveState(again);
    EXPECT_EQ(std::memcmp(buf, again, sizeof buf), 0);

    // The store never keeps a pointer to a gone instance.
    misc = nullptr;
    // Releasing the older instance must not clear the entry, which belongs to the restored one by
    // now; releasing that one does.
    EXPECT_EQ(m_data.GetMiscLogicData(), restored.get());
    restored = nullptr;
    EXPECT_EQ(m_data.GetMiscLogicData(), nullptr);
    EXPECT_FALSE(IsIPodMusicPlaying());
}

}  // namespace
