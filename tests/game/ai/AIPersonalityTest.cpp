// The computer player's personalities from "CPUCharacter1.txt" to "CPUCharacter5.txt": a file
// without keys, or none, keeps every default; a key changes only its own weight, and
// "LowAmmoPenalty", which the shot and the position weights both have, sets both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIShotSearch.h"
#include "game/framework/TuningArchive.h"
#include "tests/game/HandArchive.h"
#include "tests/game/TuningArchiveTest.h"

namespace {

class AIPersonalityTest : public TuningArchiveTest {
protected:
    void TearDown() override
    {
        TuningArchiveTest::TearDown();
        // Without the tuning service every record is back at its defaults for the other tests.
        AIShotSearch::GetInstance()->LoadPersonalities();
        AIPositionEvaluator::GetInstance()->LoadPersonalities();
    }
    void Load(const std::string& first)
    {
        std::vector<std::string> texts(44);
        texts[39] = first;
        WriteArchive(HandArchive(texts, 44));
        ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
        AIShotSearch::GetInstance()->LoadPersonalities();
        AIPositionEvaluator::GetInstance()->LoadPersonalities();
    }
};

TEST_F(AIPersonalityTest, TheFilesAreTheFiveCharacters)
{
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(FindTuningFile(("CPUCharacter" + std::to_string(i + 1) + ".txt").c_str()),
                  int32_t(AIShotSearch::kFirstPersonalitySlot + i));
}

TEST_F(AIPersonalityTest, AKeyChangesOnlyItsWeightAndLowAmmoSetsBothTables)
{
    Load("NearMissScore = 0.5\nLowAmmoPenalty = -7\nCloseToMineScore = -3\n");
    const AIShotSearch* shots = AIShotSearch::GetInstance();
    const AIPositionEvaluator* places = AIPositionEvaluator::GetInstance();
    for (uint32_t k = 0; k < AIShotSearch::kWeights; ++k) {
        const float expected = k == AIShotSearch::kNearMiss ? 0.5f : k == AIShotSearch::kLowAmmo ? -7.0f
                                                                                                : AIShotSearch::s_afDefaultWeights[k];
        EXPECT_EQ(shots->GetWeights(0)[k], expected) << k;
        EXPECT_EQ(shots->GetWeights(1)[k], AIShotSearch::s_afDefaultWeights[k]) << "an empty file, key " << k;
    }
    for (uint32_t k = 0; k < AIPositionEvaluator::kWeights; ++k) {
        const float expected = k == AIPositionEvaluator::kLowAmmo ? -7.0f
                               : k == AIPositionEvaluator::kCloseToMine ? -3.0f
                                                                        : AIPositionEvaluator::s_afDefaultWeights[k];
        EXPECT_EQ(places->GetWeights(0)[k], expected) << k;
        EXPECT_EQ(places->GetWeights(4)[k], AIPositionEvaluator::s_afDefaultWeights[k]) << k;
    }
    // The defaults as the tables give them.
    EXPECT_EQ(shots->GetWeights(1)[AIShotSearch::kLowAmmo], -12.0f);
    EXPECT_EQ(places->GetWeights(1)[AIPositionEvaluator::kLowAmmo], -20.0f);
    EXPECT_EQ(shots->GetWeights(1)[AIShotSearch::kPellumDied], 150.0f);
    EXPECT_EQ(shots->GetWeights(1)[AIShotSearch::kGravestone], 40.0f);
    // An index outside the five reads the first.
    EXPECT_EQ(shots->GetWeights(7), shots->GetWeights(0));
}

}  // namespace
