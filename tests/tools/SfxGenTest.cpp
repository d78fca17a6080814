// The sound generator: recipe lines and their errors, synthesis, the WAV and CAF bytes, and the
// game's recipe giving the same files on every run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/SfxGen.h"
#include <zlib.h>

namespace {

// Reads in binary so that the bytes come unchanged. A file that cannot be opened gives an empty
// string, which differs from the content of any file that holds something.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Parses three good lines at once, then seven bad ones singly. The file line comes after the group
// line that already made Misc/fuse.wav, so it must change that entry where it stands: index 24
// stays fuse and the effects stay 126.
TEST(SfxGen, RecipeGroupsExpandAndLaterLinesReplaceEarlierOnes)
{
    std::vector<SfxSpec> specs;
    std::string error;
    ASSERT_TRUE(ParseSfxRecipe("# effects\neffects wav 1 44100 300 tone 440\n"
                               "file Misc/fuse.wav wav 2 22050 1500 noise 1000  # lasts\n"
                               "speech English wav 1 22050 400 chirp 100\n",
                               &specs, &error))
        << error;
    // 127 effects with crowd1 twice (one file, so fuse is the 25th), 57 speech samples.
    ASSERT_EQ(specs.size(), 126u + 57u);
    EXPECT_EQ(specs[0].path, "Misc/airstrike.wav");
    // The second file of a group line gets 1.01 times the line's 440 Hz, so neighbours in a group
    // differ in pitch.
    EXPECT_EQ(specs[1].hz, 440.0 * 1.01);
    EXPECT_EQ(specs[24].path, "Misc/fuse.wav");
    EXPECT_EQ(specs[24].channels, 2u);
    EXPECT_EQ(specs[24].ms, 1500u);
    EXPECT_EQ(specs[126].path, "Speech/English/amazing.wav");
    EXPECT_EQ(specs.back().path, "Speech/English/youllregretthat.wav");

    // In turn: no frequency, an unknown format, three channels, no length, an unknown wave, an
    // unknown first word, and a word too many.
    const char* const bad[] = {"effects wav 1 44100 300 tone",   "file x.wav mp3 1 44100 300 tone 440",
                               "file x.wav wav 3 44100 300 tone 440", "file x.wav wav 1 44100 0 tone 440",
                               "file x.wav wav 1 44100 300 square 440", "music x wav 1 44100 300 tone 440",
                               "file x.wav wav 1 44100 300 tone 440 extra"};
    for (const char* line : bad) {
        specs.clear();
        // The newline in front puts the bad line second, so the number in the error has to count
        // empty lines too.
        EXPECT_FALSE(ParseSfxRecipe(std::string("\n") + line, &specs, &error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

TEST(SfxGen, ToneSamplesAndTheWavAndCafBytes)
{
    // Channels and rate keep their defaults; 100 ms giving 4410 samples fits one channel at 44100
    // Hz.
    SfxSpec spec;
    spec.ms = 100;
    spec.wave = "tone";
    spec.hz = 441.0;
    const std::vector<int16_t> s = SynthesiseSfx(spec);
    // Half-scale sine with 5 ms (220-frame) fades, worked out apart from the generator.
    ASSERT_EQ(s.size(), 4410u);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[1], 5);
    // 441 Hz at 44100 Hz has a period of 100 frames, so frame 25 is a peak of the sine, still
    // inside the fade: 16383.5 x 25 / 220 = 1861.8.
    EXPECT_EQ(s[25], 1862);
    EXPECT_EQ(s[220], 15582);
    // The last frame has 1/220 of its level left, not zero: 16383.5 x 0.5358 / 220 = 39.9.
    EXPECT_EQ(s[4409], 40);
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size() * 2)), 0x42E5A84Du);

    // Two samples over two channels are one frame. The -2 shows the byte order: FE FF in the WAV,
    // FF FE in the CAF.
    const std::vector<int16_t> two = {1, -2};
    const std::vector<uint8_t> wav = EncodeWav(two, 2, 22050);
    // The RIFF size is 36 header bytes + 4 sample bytes = 40, and the byte rate 22050 x 2 x 2 =
    // 88200, which is 0x00015888 with its low byte first.
    const std::vector<uint8_t> wavHead = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                          16, 0, 0, 0, 1, 0, 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0,
                                          4, 0, 16, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 0, 0xFE, 0xFF};
    EXPECT_EQ(wav, wavHead);
    const std::vector<uint8_t> caf = EncodeCaf(two, 2, 44100);
    // CAF numbers have their high byte first and the rate is a 64-bit float. The data size is 8
    // because it counts the four-byte edit count before the 4 sample bytes.
    const std::vector<uint8_t> cafBytes = {
        'c', 'a', 'f', 'f', 0, 1, 0, 0, 'd', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 32,
        0x40, 0xE5, 0x88, 0x80, 0, 0, 0, 0, 'l', 'p', 'c', 'm', 0, 0, 0, 0, 0, 0, 0, 4,
        0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 16, 'd', 'a', 't', 'a', 0, 0, 0, 0, 0, 0, 0, 8,
        0, 0, 0, 0, 0, 1, 0xFF, 0xFE};
    EXPECT_EQ(caf, cafBytes);
}

TEST(SfxGen, TheGameRecipeMakesTheSameFilesEveryRun)
{
    // mkdtemp writes the made name over the X's, so this has to be a writable array, not a pointer
    // to a literal.
    char pattern[] = "/tmp/qim_sfx_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    const std::string recipe = std::filesystem::path(__FILE__).parent_path() / "../../content/audio/Sounds.recipe";
    std::string error;
    for (const char* run : {"a", "b"}) ASSERT_TRUE(GenerateSfx(recipe, root / run, &error)) << error;
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "a")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const auto relative = std::filesystem::relative(entry.path(), root / "a");
        ASSERT_EQ(ReadFile(entry.path()), ReadFile(root / "b" / relative)) << relative;
    }
    // 126 effect files, 14 theme tracks and sudden death (the speech is spoken by speechgen).
    EXPECT_EQ(files, 126u + 15u);
    // An effect made by the group line: its bytes as worked out apart from the generator.
    const std::string banana = ReadFile(root / "a/Misc/bananaimpact.wav");
    // 44 header bytes and 13230 samples of two bytes: 44 + 26460 = 26504.
    EXPECT_EQ(banana.size(), 26504u);
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(banana.data()), uInt(banana.size())), 0x4F4937B9u);
    // The track is named .m4a but holds a CAF, so its first bytes, not its name, tell the format.
    EXPECT_EQ(ReadFile(root / "a/Music/england.m4a").substr(0, 4), "caff");
    EXPECT_FALSE(GenerateSfx((root / "none.recipe").string(), (root / "c").string(), &error));
    std::filesystem::remove_all(root);
}

TEST(SfxGen, NoFileOutsideTheOutputFolderAndNoFolderAsRecipe)
{
    // Climbing out, an absolute path, climbing out after going down, and two that end in ".." and
    // so name a folder.
    const char* const outside[] = {"../../x.wav", "/tmp/x.wav", "a/../../x.wav", "..", "Misc/.."};
    for (const char* path : outside) {
        std::vector<SfxSpec> specs;
        std::string error;
        EXPECT_FALSE(ParseSfxRecipe(std::string("file ") + path + " wav 1 8000 10 tone 440\n", &specs, &error)) << path;
        EXPECT_EQ(error, std::string("line 1: ") + path + " would leave the output folder");
    }
    std::vector<SfxSpec> specs;
    std::string error;
    EXPECT_FALSE(ParseSfxRecipe("# a bank\nspeech ../../Bank wav 1 8000 10 tone 440\n", &specs, &error));
    EXPECT_EQ(error, "line 2: ../../Bank would leave the output folder");
    EXPECT_TRUE(ParseSfxRecipe("file a/b..c/x.wav wav 1 8000 10 tone 440\n", &specs, &error)) << "only a whole \"..\"";

    char pattern[] = "/tmp/qim_sfx_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    // The output folder lies two levels down, so "../../x.wav" would land in root itself, where
    // the test can look for it and remove_all still clears it.
    std::filesystem::create_directories(root / "in" / "out");
    // The unnamed stream closes at the end of this statement, so the recipe is on disk before
    // GenerateSfx reads it.
    std::ofstream(root / "in" / "bad.recipe") << "file ../../x.wav wav 1 8000 10 tone 440\n";
    EXPECT_FALSE(GenerateSfx((root / "in" / "bad.recipe").string(), (root / "in" / "out").string(), &error));
    EXPECT_FALSE(std::filesystem::exists(root / "x.wav"));
    EXPECT_FALSE(GenerateSfx((root / "in").string(), (root / "in" / "out").string(), &error));
    EXPECT_EQ(error, "cannot read " + (root / "in").string() + ": it is no file");
    EXPECT_TRUE(std::filesystem::is_empty(root / "in" / "out"));
    std::filesystem::remove_all(root);
}

}  // namespace
