// The creature tweakables of "Pellum.txt": every key at its default without the file, a key of
// the file over its default, the slopes as tangents and the jump vectors from their keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/framework/TuningArchive.h"
#include "tests/game/TuningArchiveTest.h"

namespace {

class PellumTweaksTest : public TuningArchiveTest {
protected:
    // An archive whose "Pellum.txt" (file 36) holds the text.
    void Load(const std::string& text)
    {
        std::vector<std::string> texts(37);
        texts[36] = text;
        WriteArchive(HandArchive(texts, 37));
        ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
        m_tweaks.Load();
    }

    PellumTweaks m_tweaks;
};

TEST_F(PellumTweaksTest, EveryKeyHasItsDefault)
{
    ASSERT_EQ(FindTuningFile("Pellum.txt"), 36);
    Load("");
    const float defaults[PellumTweaks::kKeys] = {1.5f, 10.0f, 30.0f, 80.0f, -10.0f, 120.0f, 40.0f, 120.0f, 30.0f, 0,
                                                 20.0f, 50.0f, 0,  0.5f, 1.5f,  7.0f,   0.8f,  3.0f,  0.8f,   0.7f,
                                                 0.8f,  0.8f, 20.0f, 0.1f, 5.0f, 0.5f, 1.0f, -16.0f, 0.0f, 1.0f};
    for (uint32_t k = 0; k < PellumTweaks::kKeys; ++k) {
        if (k == 9 || k == 12) continue;  // the slopes, below
        EXPECT_EQ(m_tweaks.Values()[k], defaults[k]) << PellumTweaks::s_apKeys[k];
    }
    // tan 80 degrees = 5.67128182.
    EXPECT_NEAR(m_tweaks.fMaxWalkableSlope, 5.67128182f, 2e-5f);
    EXPECT_NEAR(m_tweaks.fMaxSlideableSlope, 5.67128182f, 2e-5f);
    EXPECT_EQ(std::vector<float>(m_tweaks.vJump, m_tweaks.vJump + 3), (std::vector<float>{30, 80, 0}));
    EXPECT_EQ(std::vector<float>(m_tweaks.vBackflip, m_tweaks.vBackflip + 3), (std::vector<float>{-10, 120, 0}));
}

TEST_F(PellumTweaksTest, TheFilesKeysReplaceTheirDefaults)
{
    Load("Walk Speed = 20\nMaxWalkableSlope = 45\nJumpY = 64\n");
    EXPECT_EQ(m_tweaks.fWalkSpeed, 20.0f);
    EXPECT_NEAR(m_tweaks.fMaxWalkableSlope, 1.0f, 2e-6f) << "tan 45 degrees";
    EXPECT_EQ(m_tweaks.vJump[1], 64.0f);
    EXPECT_EQ(m_tweaks.fPellumScale, 1.5f) << "the others keep their defaults";
    // A second load starts from the defaults again.
    Load("");
    EXPECT_EQ(m_tweaks.fWalkSpeed, 10.0f);
}

}  // namespace
