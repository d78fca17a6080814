// The built speech banks as the game reads them: one folder per speech bank named exactly as the
// bank table spells it and nothing else, 57 files in each that libsndfile opens, none silent and
// every peak under full scale, and the frame counts of all 1,881 files, which the game's rules
// read as speech lengths, held by a CRC worked out apart from the build: a library that speaks
// other lengths fails here until the CRC is updated on purpose.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "game/world/audio/SampleNames.h"
#include "game/world/audio/SoundBankMan.h"
#include "platform/SndFileAudioFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSpeech = fs::path(QIM_CONTENT_DIR) / "Audio" / "Speech";

TEST(SpeechBanks, OneFolderForEachSpeechBankOfTheTableAsItIsSpelt)
{
    std::set<std::string> built, table;
    for (const auto& e : fs::directory_iterator(kSpeech)) built.insert(e.path().filename().string());
    for (uint32_t b = 1; b < SoundBankMan::GetNumBanks(); ++b) table.insert(SoundBankMan::GetBankName(b));
    EXPECT_EQ(built, table);
    EXPECT_EQ(built.size(), 33u);
}

TEST(SpeechBanks, EveryLineOpensIsHeardAndStaysUnderFullScale)
{
    uLong crc = crc32(0, nullptr, 0);
    size_t files = 0;
    std::vector<int16_t> frames(4096);
    for (uint32_t b = 1; b < SoundBankMan::GetNumBanks(); ++b) {
        for (uint32_t n = 0; n < kSpeechSampleCount; ++n) {
            const fs::path path = kSpeech / SoundBankMan::GetBankName(b) / (std::string(GetSampleEntry(n)) + ".wav");
            SCOPED_TRACE(path.string());
            std::unique_ptr<AudioFile> f = OpenSndFile(path.c_str());
            ASSERT_TRUE(f);
            EXPECT_EQ(f->GetChannels(), 1u);
            EXPECT_EQ(f->GetFileRate(), 22050u);
            const uint32_t count = static_cast<uint32_t>(f->GetFileFrames());
            uint8_t le[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
            crc = crc32(crc, le, 4);
            int peak = 0;
            for (uint32_t got; (got = f->Read(frames.data(), static_cast<uint32_t>(frames.size()))) > 0;)
                for (uint32_t i = 0; i < got; ++i) peak = std::max(peak, std::abs(int{frames[i]}));
            EXPECT_GT(peak, 1000) << "silent";
            EXPECT_LT(peak, 32767) << "at full scale";
            EXPECT_LE(count, 4u * 22050u) << "longer than 4 s";
            ++files;
        }
    }
    EXPECT_EQ(files, 33u * 57u);
    // The frame counts in bank and sample order as 32-bit little-endian numbers, through CRC-32.
    EXPECT_EQ(crc, 0x0B8A4FD0u);
}

}  // namespace
