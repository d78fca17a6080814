// The application's sample shortcuts: an effect played once by number, and a speech or
// effect sample started and handed back, both by the names of the sample list.
#include <gtest/gtest.h>

#include "game/app/PellumsPSPApp.h"
#include "tests/game/audio/AudioTest.h"

namespace {

using SampleShortcuts = AudioTest;

TEST_F(SampleShortcuts, StartSampleStartsTheNamedFileAndReturnsIt)
{
    struct Case {
        int32_t bank, sample;
        const char* file;  // below "/res/Audio/"
    } cases[] = {
        {0, 13, "Misc/crossimpact"},      // entry 57 + 13
        {0, 0, "Misc/airstrike"},         // the first effect
        {0, 126, "Misc/Steal_SFX"},        // the last
        {2, 0, "Speech/English/amazing"}, // a speech bank's first sample
        {2, 56, "Speech/English/youllregretthat"},
    };
    for (const Case& c : cases) {
        Device().m_opened.clear();
        AddSound(c.file);
        QimPtr<SoundInstance> sound = PellumsPSPApp::StartSample(c.bank, c.sample);
        ASSERT_TRUE(sound) << c.file;
        EXPECT_STREQ(sound->GetSoundData().szName, c.file);
        EXPECT_TRUE(sound->IsPlaying()) << c.file;
        EXPECT_EQ(Device().m_opened, std::vector<std::string>{std::string("/res/Audio/") + c.file + ".wav"});
        sound->Stop();
    }
}

TEST_F(SampleShortcuts, ANumberWithoutANameStartsAndPlaysNothing)
{
    for (auto [bank, sample] : {std::pair{0, 127}, {0, -1}, {2, 184}, {2, -1}, {0, 100000}}) {
        Device().m_opened.clear();
        EXPECT_FALSE(PellumsPSPApp::StartSample(bank, sample)) << bank << " " << sample;
        PellumsPSPApp::PlaySample(bank, sample);
        EXPECT_TRUE(Device().m_opened.empty()) << bank << " " << sample;
        EXPECT_EQ(PellumsPSPApp::s_nLastSample, sample);
    }
}

TEST_F(SampleShortcuts, PlaySamplePlaysTheEffectOnceWithoutOwner)
{
    AddSound("Misc/crossimpact");
    PellumsPSPApp::PlaySample(0, 13);
    EXPECT_EQ(Device().m_opened, std::vector<std::string>{"/res/Audio/Misc/crossimpact.wav"});
    const auto ch = Player().GetChannel(1);
    EXPECT_TRUE(ch.bActive);
    EXPECT_EQ(ch.pOwner, nullptr);
    EXPECT_FALSE(ch.bLoop);
    EXPECT_EQ(PellumsPSPApp::s_nLastSampleBank, 0);
    EXPECT_EQ(PellumsPSPApp::s_nLastSample, 13);
}

}  // namespace
