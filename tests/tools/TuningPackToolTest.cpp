/*
 * Runs the packing tool in-process with the arguments of a command line and checks its exit code,
 * its messages and the archive it wrote. The packing tests fill a temporary folder with texts,
 * pack it and read the slot table back to compare slots with texts. The last two tests skip the
 * archive and give single texts straight to the lint, whose findings are what makes a pack fail.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/PersonalityKeys.h"
#include "game/framework/TuningArchive.h"
#include "tools/TuningPackTool.h"

namespace {

// A folder of its own for one test. The destructor removes it, so it also goes when a failed
// ASSERT leaves the test early.
struct TempFolder {
    TempFolder()
    {
        char pattern[] = "/tmp/qim_txtpack_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder()
    {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Each slot's text names its slot, so a slot read back in the wrong place shows (a computer
// personality through one of its own keys).
std::string SlotText(unsigned i)
{
    // The lint takes just the known keys in a personality slot, so "Slot" would be refused there
    // and the pack would fail.
    const std::string key = IsPersonalitySlot(i) ? "TimeOut" : "Slot";
    // A key-value text gets a comment line ending in \r\n and a key line ending in \n, so both
    // line ends pass through the tool.
    return IsKeyValueTuningFile(i) ? "/ slot " + std::to_string(i) + "\r\n" + key + " = " + std::to_string(i) + "\n"
                                   : "layout " + std::to_string(i);
}

void WriteFolder(const std::filesystem::path& dir)
{
    for (unsigned i = 0; i < kTuningFileCount; ++i) {
        std::filesystem::path file = dir / kTuningFileNames[i];
        // Some names hold a folder, such as Weapons/Uzi.txt, and a stream does not create folders.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << SlotText(i);
    }
}

// Calls the tool as main would and returns its exit code: 0 for a written archive, 1 for refused
// input, 2 for a wrong command line. Both output strings are replaced on each call.
int RunTool(std::vector<std::string> args, std::string* pOut, std::string* pErr)
{
    args.insert(args.begin(), "txtpack");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so the program name has to be inserted before
    // this loop: a later insert could move the strings and leave the pointers dangling.
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    int rc = RunTuningPackTool(static_cast<int>(argv.size()), argv.data(), out, err);
    *pOut = out.str();
    *pErr = err.str();
    return rc;
}

// A missing file gives an empty vector, so tests that compare two results also check a size or
// read the table.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(TuningPackTool, PacksEverySlotInOrderAndTheSameBytesEachTime)
{
    TempFolder t;
    WriteFolder(t.path / "in");
    std::string out, err;
    ASSERT_EQ(RunTool({(t.path / "in").string(), (t.path / "a.bin").string()}, &out, &err), 0) << err;
    ASSERT_EQ(RunTool({(t.path / "in").string(), (t.path / "b.bin").string()}, &out, &err), 0) << err;
    const std::vector<uint8_t> a = ReadBytes(t.path / "a.bin");
    EXPECT_EQ(a, ReadBytes(t.path / "b.bin"));
    // The archive's name with ".part" must be gone once the pack has succeeded.
    EXPECT_FALSE(std::filesystem::exists(t.path / "a.bin.part"));
    TuningSlot slots[kTuningFileCount];
    // Starts at a value other than the expected 0, so the check below shows that the reader set
    // it.
    uint32_t bad = 9;
    ASSERT_EQ(ReadTuningArchiveTable(a.data(), a.size(), slots, &bad), S_OK);
    EXPECT_EQ(bad, 0u);
    for (unsigned i = 0; i < kTuningFileCount; ++i) {
        ASSERT_TRUE(slots[i].bPresent) << i;
        EXPECT_EQ(std::string(a.begin() + slots[i].uOffset, a.begin() + slots[i].uOffset + slots[i].uSize), SlotText(i));
    }
    // The header by hand: 73, then slot 0 at offset 0 with its size.
    EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + 12),
              (std::vector<uint8_t>{73, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(SlotText(0).size()), 0, 0, 0}));
}

// The build's archive is what a fresh pack of the shipped texts gives, byte for byte, twice; its
// layout slots hold the six front-end layouts as written, the other layout slots nothing.
TEST(TuningPackTool, TheBuiltArchiveIsAFreshPacksBytes)
{
    TempFolder t;
    const std::filesystem::path tuning = QIM_CONTENT_SOURCE_DIR "/tuning";
    std::string out, err;
    ASSERT_EQ(RunTool({"--allow-missing", tuning.string(), (t.path / "a.bin").string()}, &out, &err), 0) << err;
    ASSERT_EQ(RunTool({"--allow-missing", tuning.string(), (t.path / "b.bin").string()}, &out, &err), 0) << err;
    const std::vector<uint8_t> a = ReadBytes(t.path / "a.bin");
    EXPECT_TRUE(a == ReadBytes(t.path / "b.bin"));
    EXPECT_TRUE(a == ReadBytes(QIM_CONTENT_DIR "/AllTxtFiles.bin")) << "the built archive differs from a fresh pack";
    TuningSlot slots[kTuningFileCount];
    uint32_t bad = 9;
    ASSERT_EQ(ReadTuningArchiveTable(a.data(), a.size(), slots, &bad), S_OK);
    // Slots 45 to 70 are the layouts. A slot without a source text has to be empty, and the six
    // numbers listed below are exactly those with text, so a new layout text needs its slot added
    // there.
    for (unsigned i = 45; i <= 70; ++i) {
        const std::filesystem::path source = tuning / kTuningFileNames[i];
        const std::vector<uint8_t> text = std::filesystem::exists(source) ? ReadBytes(source) : std::vector<uint8_t>{};
        EXPECT_EQ(std::vector<uint8_t>(a.begin() + slots[i].uOffset, a.begin() + slots[i].uOffset + slots[i].uSize), text)
            << kTuningFileNames[i];
        EXPECT_EQ(!text.empty(), i == 45 || i == 46 || i == 50 || i == 56 || i == 61 || i == 70) << kTuningFileNames[i];
    }
}

TEST(TuningPackTool, FaultyTextsWriteNothing)
{
    TempFolder t;
    WriteFolder(t.path / "in");
    std::ofstream(t.path / "in" / "GameOptions.txt", std::ios::binary) << "Frontend = 1\nFrontend=1\n Speed = 2\n";
    std::filesystem::remove(t.path / "in" / "Weapons/Uzi.txt");
    std::string out, err;
    EXPECT_EQ(RunTool({(t.path / "in").string(), (t.path / "a.bin").string()}, &out, &err), 1);
    EXPECT_NE(err.find("Weapons/Uzi.txt: missing"), std::string::npos) << err;
    EXPECT_NE(err.find("GameOptions.txt: line 2:"), std::string::npos) << err;
    EXPECT_NE(err.find("GameOptions.txt: line 3:"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(t.path / "a.bin"));
    // One argument is a wrong command line, told from faulty texts by the exit code 2.
    EXPECT_EQ(RunTool({"only-one"}, &out, &err), 2);
}

TEST(TuningPackTool, MissingTextsMayBePackedEmpty)
{
    TempFolder t;
    std::filesystem::create_directories(t.path / "in");
    // The text is 13 bytes with its newline; the sizes below count on that.
    std::ofstream(t.path / "in" / "GameOptions.txt", std::ios::binary) << "Frontend = 1\n";
    std::string out, err;
    const std::string in = (t.path / "in").string(), a = (t.path / "a.bin").string(), b = (t.path / "b.bin").string();
    EXPECT_EQ(RunTool({in, a}, &out, &err), 1) << "not without the option";
    ASSERT_EQ(RunTool({"--allow-missing", in, a}, &out, &err), 0) << err;
    // 73 slots less the one text written above.
    EXPECT_NE(out.find("txtpack: 72 missing texts packed empty"), std::string::npos) << out;
    ASSERT_EQ(RunTool({"--allow-missing", in, b}, &out, &err), 0) << err;
    const std::vector<uint8_t> bytes = ReadBytes(a);
    EXPECT_EQ(bytes, ReadBytes(b));
    // 4 + 73 x 8 table bytes and the one text, which sits in slot 37 at offset 0; every
    // other slot is present and empty.
    ASSERT_EQ(bytes.size(), 4u + 73u * 8u + 13u);
    TuningSlot slots[kTuningFileCount];
    uint32_t bad = 9;
    ASSERT_EQ(ReadTuningArchiveTable(bytes.data(), bytes.size(), slots, &bad), S_OK);
    for (unsigned i = 0; i < kTuningFileCount; ++i) {
        ASSERT_TRUE(slots[i].bPresent) << i;
        EXPECT_EQ(slots[i].uSize, std::string(kTuningFileNames[i]) == "GameOptions.txt" ? 13u : 0u) << i;
    }
    // Even with the option, both the folder and the archive must be named.
    EXPECT_EQ(RunTool({"--allow-missing", in}, &out, &err), 2);
    EXPECT_EQ(RunTool({"--other", in, a}, &out, &err), 2);
    // A folder as the archive: one line saying so, and nothing left in or beside it.
    std::filesystem::create_directories(t.path / "folder");
    EXPECT_EQ(RunTool({"--allow-missing", in, (t.path / "folder").string()}, &out, &err), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "txtpack: " + (t.path / "folder").string() + ": is a folder, not an archive to write\n");
    EXPECT_TRUE(std::filesystem::is_empty(t.path / "folder"));
    EXPECT_FALSE(std::filesystem::exists(t.path / "folder.part"));
}

TEST(TuningPackTool, LintTable)
{
    // The slot 2 cases show the form: a comment, a line of just \r and a second "=" in the value
    // pass. No blank after "=", two blanks before it, an empty value, no "=" and a leading tab
    // fail. Slot 71 is key-value too and reports both of its lines, while layout slot 45 takes
    // free text.
    const struct {
        unsigned slot;
        const char* text;
        size_t problems;
    } cases[] = {
        {2, "Max Range = 12.5\n/ comment=\n\r\nName = a = b", 0},
        {2, "Key =5", 1},
        {2, "Key  = 5", 1},
        {2, "Key = ", 1},
        {2, "just words", 1},
        {2, "\tKey = 1", 1},
        {71, "A=1\nB=2", 2},
        {45, "anything = at all\nFrame{", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LintTuningText(c.slot, c.text).size(), c.problems) << c.text;
    EXPECT_TRUE(LintTuningText(45, std::string(512, '\n')).empty()) << "512 lines";
    EXPECT_EQ(LintTuningText(45, std::string(512, '\n') + "x").size(), 1u) << "513 lines";
}

TEST(TuningPackTool, PersonalitiesHoldTheirOwnKeysOnce)
{
    const struct {
        unsigned slot;
        const char* text;
        std::vector<std::string> problems;
    } cases[] = {
        {39, "ScoreError = 0.2\n/ MaxAimError = 1\nLowAmmoPenalty = -9\nVorsheenScore = 1", {}},
        {43, "ScoreErorr = 0.2", {"line 1: \"ScoreErorr\" is no key of a computer personality"}},
        {41, "MaxAimError = 1\n\nMaxAimError = 2", {"line 3: \"MaxAimError\" again (first on line 1)"}},
        {40, "MinAimError=1", {"line 1: write the key, \" = \" and the value with one space on each side"}},
        {42, "scoreError = 0.2", {"line 1: \"scoreError\" is no key of a computer personality"}},
        // The same lines elsewhere are no personality's business.
        {38, "ScoreErorr = 1\nScoreErorr = 2", {}},
        {44, "MaxAimError = 1\nMaxAimError = 2", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LintTuningText(c.slot, c.text), c.problems) << c.text;
}

}  // namespace
