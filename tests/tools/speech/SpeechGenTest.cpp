// The speech generator: the recipe's refusals with their line and reason, the game's recipe,
// the library's refusals (a voice or variant it lacks, a line longer than 4 s), the filters'
// samples against values worked out by hand, and the built banks spoken again byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/speech/SpeechGen.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kGameRecipe = Read(QIM_CONTENT_SOURCE_DIR "/audio/Speech.recipe");

TEST(SpeechRecipe, TheGameRecipeGivesEveryBankItsVoiceAndOwnTexts)
{
    SpeechRecipe recipe;
    std::string error;
    ASSERT_TRUE(ParseSpeechRecipe(kGameRecipe, &recipe, &error)) << error;
    ASSERT_EQ(recipe.voices.size(), 33u);
    EXPECT_EQ(recipe.voices.front().bank, "Dutch");
    EXPECT_EQ(recipe.voices[14].bank, "Rasta");
    EXPECT_EQ(recipe.voices.back().bank, "ZombieAttack");
    EXPECT_EQ(recipe.Text("Rasta", 0), "Amazing, mon!");
    EXPECT_EQ(recipe.Text("English", 0), "Amazing!");
    EXPECT_EQ(recipe.Text("English", 56), "You'll regret that!");
}

TEST(SpeechRecipe, RefusedLinesNameTheirLineAndReason)
{
    // Each case replaces the game recipe's English voice line (line 6), adds a line after it or
    // (a second text, refused where it stands) adds one at the end, line "END".
    enum Where { kAfter, kReplace, kAtEnd };
    const struct {
        const char* line;
        Where where;
        std::string reason;
    } cases[] = {
        {"voice english en m3 50 50 170 none", kReplace, "line 6: \"english\" is no speech bank of the table"},
        {"voice Misc en m3 50 50 170 none", kReplace, "line 6: \"Misc\" is no speech bank of the table"},
        {"voice English en m3 50 50 170", kReplace, "line 6: a voice line is: voice BANK VOICE VARIANT PITCH RANGE SPEED FILTER"},
        {"voice English en m3 50 50 170 none x", kReplace, "line 6: a voice line is: voice BANK VOICE VARIANT PITCH RANGE SPEED FILTER"},
        {"voice English en m3 100 50 170 none", kReplace, "line 6: pitch and range are 0 to 99"},
        {"voice English en m3 50 -1 170 none", kReplace, "line 6: pitch and range are 0 to 99"},
        {"voice English en m3 50 50 79 none", kReplace, "line 6: the speed is 80 to 450 words a minute"},
        {"voice English en m3 50 50 170 bandpass:3000-300", kReplace, "line 6: the filter \"bandpass:3000-300\" is not understood"},
        {"voice English en m3 50 50 170 ring:5", kReplace, "line 6: the filter \"ring:5\" is not understood"},
        {"voice English en m3 50 50 170 echo:20", kReplace, "line 6: the filter \"echo:20\" is not understood"},
        {"voice Dutch nl m1 48 55 165 none", kAfter, "line 7: bank \"Dutch\" has a voice already"},
        {"say Rasta nosuch Hello", kAfter, "line 7: \"nosuch\" is no speech sample"},
        {"say Rasta amazing", kAfter, "line 7: the text of \"amazing\" is not 1 to 120 printable characters"},
        {"say Rasta amazing caf\xc3\xa9", kAfter, "line 7: the text of \"amazing\" is not 1 to 120 printable characters"},
        {"say * amazing Again!", kAtEnd, "line END: \"amazing\" has a text for every bank already"},
        {"say Rasta amazing Again!", kAtEnd, "line END: \"amazing\" has a text for Rasta already"},
        {"speak English hello", kAfter, "line 7: not understood: speak English hello"},
        {"# English has no voice now", kReplace, "bank \"English\" has no voice line"},
    };
    std::vector<std::string> lines;
    std::istringstream in(kGameRecipe);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines[5].rfind("voice   English", 0), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            text += (i == 5 && c.where == kReplace ? std::string(c.line) : lines[i]) + "\n";
            if (i == 5 && c.where == kAfter) text += std::string(c.line) + "\n";
        }
        if (c.where == kAtEnd) text += std::string(c.line) + "\n";
        std::string reason = c.reason;
        if (reason.rfind("line END", 0) == 0) reason.replace(5, 3, std::to_string(lines.size() + 1));
        SpeechRecipe recipe;
        std::string error;
        EXPECT_FALSE(ParseSpeechRecipe(text, &recipe, &error));
        EXPECT_EQ(error, reason);
    }
    // A sample left without a text for every bank.
    SpeechRecipe recipe;
    std::string error, text = kGameRecipe;
    text.replace(text.find("say * hmm"), 3, "#");
    EXPECT_FALSE(ParseSpeechRecipe(text, &recipe, &error));
    EXPECT_EQ(error, "\"hmm\" has no text for every bank");
}

// speechgen on the game recipe with its English voice line (line 6) replaced and a line added:
// its exit code, and its error line in *pError. Each bank is spoken in a child process, so this
// process never starts the library itself.
int RunOn(const std::string& englishLine, const std::string& extra, const fs::path& out, const char* pBank, std::string* pError)
{
    std::string recipe = kGameRecipe;
    const size_t at = recipe.find("voice   English"), end = recipe.find('\n', at);
    recipe.replace(at, end - at, englishLine);
    const fs::path path = out / "test.recipe";
    fs::create_directories(out);
    std::ofstream(path) << recipe << extra;
    const std::string p = path.string(), o = out.string();
    const char* argv[] = {"speechgen", p.c_str(), o.c_str(), pBank};
    std::ostringstream err;
    const int rc = RunSpeechGenerator(4, argv, err);
    *pError = err.str();
    return rc;
}

TEST(SpeechGen, TheLibraryRefusesWhatItLacksAndLinesPastFourSeconds)
{
    char pattern[] = "/tmp/qim_speech_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const std::string recipe = (root / "test.recipe").string();
    const struct {
        const char* english;
        const char* extra;
        std::string reason;
    } cases[] = {
        {"voice English xx-nosuch m3 50 50 170 none", "", "line 6: bank English: the speech library has no voice \"xx-nosuch\""},
        {"voice English en m99 50 50 170 none", "", "line 6: bank English: the speech library has no variant \"m99\" (voice \"en\")"},
        // Sixteen words at 80 words a minute: about 12 s.
        {"voice English en m3 50 50 80 none",
         "say English hello one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen\n",
         "line 6: bank English: \"hello\" lasts "},
    };
    std::string error;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(RunOn(c.english, c.extra, root, "English", &error), 1);
        EXPECT_EQ(error.rfind("speechgen: " + recipe + ": " + c.reason, 0), 0u) << error;
        EXPECT_FALSE(fs::exists(root / "Audio/Speech/English")) << "nothing of the failing bank is written";
    }
    EXPECT_NE(error.find(" ms, longer than 4 s\n"), std::string::npos) << error;
    EXPECT_EQ(RunOn("voice English en m3 50 50 170 none", "", root, "Misc", &error), 1);
    EXPECT_EQ(error, "speechgen: " + recipe + ": the recipe has no bank \"Misc\"\n");
    fs::remove_all(root);
}

TEST(SpeechGen, FiltersKeepThePeakBelowFullScale)
{
    // Ring modulation at 100 Hz of a constant 1,000 at 8,000 Hz: 1,000 sin(2 pi i / 80).
    std::vector<int16_t> x(81, 1000);
    ApplySpeechFilter({SpeechFilter::kRing, 100.0, 0.0}, 8000, &x);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[10], 707);
    EXPECT_EQ(x[20], 1000);
    EXPECT_EQ(x[60], -1000);
    // A chorus 1 ms behind at 8,000 Hz: 0.6 x[i] + 0.4 x[i - 8], the first 8 at 0.6.
    std::vector<int16_t> y(16, 0);
    y[0] = 1000;
    ApplySpeechFilter({SpeechFilter::kChorus, 1.0, 0.0}, 8000, &y);
    EXPECT_EQ(y[0], 600);
    EXPECT_EQ(y[8], 400);
    EXPECT_EQ(y[9], 0);
    // A full-scale square is scaled to a peak of 30,000.
    std::vector<int16_t> z(100);
    for (size_t i = 0; i < z.size(); ++i) z[i] = i % 10 < 5 ? 32767 : -32768;
    ApplySpeechFilter({}, 8000, &z);
    EXPECT_EQ(z[0], 29999);
    EXPECT_EQ(z[5], -30000);
}

// The build's banks spoken again (each in a process of its own, whether alone or after
// others) give the same bytes: the frame counts, which the game's rules read, and every sample.
TEST(SpeechGen, BuiltBanksAreSpokenAgainByteForByte)
{
    char pattern[] = "/tmp/qim_speech_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const std::string recipe = QIM_CONTENT_SOURCE_DIR "/audio/Speech.recipe", out = root.string();
    const char* argv[] = {"speechgen", recipe.c_str(), out.c_str()};
    std::ostringstream err;
    ASSERT_EQ(RunSpeechGenerator(3, argv, err), 0) << err.str();
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "Audio/Speech")) {
        if (!e.is_regular_file()) continue;
        const fs::path relative = fs::relative(e.path(), root);
        ASSERT_EQ(Read(e.path()), Read(fs::path(QIM_CONTENT_DIR) / relative)) << relative;
        ++files;
    }
    EXPECT_EQ(files, 33u * 57u);
    fs::remove_all(root);
}

}  // namespace
