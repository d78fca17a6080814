/*
 * Checks how ParserMan loads a tuning archive into numbered slots and parses a slot's text into
 * registered variables. The tests write hand-made archives, whole, cut short or malformed, load
 * them and look at the slots, the results and the debug text. For parsing, keys are added first,
 * with a destination and a length; ParseFile then fills the destinations and forgets the keys, so
 * a later parse needs its keys added anew.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/TuningArchiveTest.h"
#include "tests/support/DebugCapture.h"

namespace {

class ParserManTest : public TuningArchiveTest {
protected:
    // Dereferences the global on each call, so g_pParserMan must be set before a test body uses
    // it.
    ParserMan& Parser() { return *g_pParserMan; }
};

TEST_F(ParserManTest, AHandMadeArchiveFillsItsSlots)
{
    WriteArchive(HandArchive({"A = 1", "", "raw\r\ntext"}, 3));
    EXPECT_EQ(Parser().LoadAllFiles(), S_OK);
    EXPECT_EQ(Parser().GetFileSize(0), 5u);
    EXPECT_EQ(std::string(Parser().GetFileData(2), Parser().GetFileSize(2)), "raw\r\ntext");
    EXPECT_NE(Parser().GetFileData(1), nullptr) << "an empty text is still a file";
    EXPECT_EQ(Parser().GetFileData(3), nullptr);
    // Slots run from 0 to 72, so 73 is the first index past the end.
    EXPECT_EQ(Parser().GetFileData(73), nullptr);
    EXPECT_EQ(Parser().GetFileSize(1000), 0u);
    EXPECT_EQ(Parser().GetFileIndex("Weapons/Bazooka.txt"), 2);
    EXPECT_EQ(Parser().GetFileIndex("weapons/bazooka.txt"), -1);
    EXPECT_EQ(Parser().GetFileIndex("Challenges_DLC.txt"), 72);
    int32_t a = -1;
    Parser().AddIntKey("A", &a, 1);
    EXPECT_EQ(Parser().ParseFile(3), 0u) << "an empty slot";
    EXPECT_EQ(a, -1);
    EXPECT_EQ(Parser().GetKeyCount(), 0u) << "forgotten even so";
    EXPECT_EQ(Parser().ParseFile(73), 0u);
    Parser().AddIntKey("A", &a, 1);
    EXPECT_EQ(Parser().ParseFile(0), 1u);
    EXPECT_EQ(a, 1) << "the last line needs no line break";
}

TEST_F(ParserManTest, ParseTable)
{
    // A key matches from the first column, in its exact case and with one space on either side of
    // '='. So of the Speed lines only 6, 7, 8 and the out-of-range number count: four values for
    // the four places in speed.
    const std::string text =
        "Max Range = 12.5\r\n"
        "/Max Range = 99\n"
        " Max Range = 98\n"
        "Speed=3\n"
        "Speed  =  4\n"
        "speed = 5\n"
        "\n\n\r\r"
        "Speed = 6\n"
        "Speed = 7 tail\n"
        "Speed = 8\n"
        "Name = Holy  Hand \n"
        "Name = second\n"
        "Flag = whatever\n"
        "Speed = -2147483649\n"
        "Unknown = 1";
    WriteArchive(HandArchive({text}, 1));
    ASSERT_EQ(Parser().LoadAllFiles(), S_OK);
    int32_t rangeInt[2] = {-1, -1};
    float rangeFloat[2] = {-1, -1};
    int32_t speed[4] = {-1, -1, -1, -1};
    XString names[2];
    Parser().AddIntKey("Max Range", rangeInt, 2);
    Parser().AddFloatKey("Max Range", rangeFloat, 2);  // the first key takes every occurrence
    Parser().AddIntKey("Speed", speed, 4);
    Parser().AddStringKey("Name", names, 2);
    // The text has a Flag line, so the parse meets this null destination and must get through it.
    Parser().AddFlagKey("Flag", nullptr, 1);
    DebugCapture capture;
    // The result is 1 however many lines match; the parse without keys further down gives 1 too.
    EXPECT_EQ(Parser().ParseFile(0), 1u);
    EXPECT_EQ(rangeInt[0], 12);
    EXPECT_EQ(rangeInt[1], -1) << "the comment and the indented line match nothing";
    EXPECT_EQ(rangeFloat[0], -1.0f);
    EXPECT_EQ(speed[0], 6) << "other spacing and other case match nothing";
    EXPECT_EQ(speed[1], 7) << "the number ends where the text stops being one";
    EXPECT_EQ(speed[2], 8);
    // 2147483648 does not fit an int, so the lowest int is spelled as a subtraction.
    EXPECT_EQ(speed[3], -2147483647 - 1) << "out of range: saturated";
    EXPECT_STREQ(names[0].c_str(), "Holy  Hand ");
    EXPECT_STREQ(names[1].c_str(), "second");
    EXPECT_EQ(Parser().GetDroppedValueCount(), 0u);

    // Parsed again without keys: nothing; with a float key and a short array: extras dropped.
    EXPECT_EQ(Parser().ParseFile(0), 1u);
    float one = 0;
    Parser().AddFloatKey("Max Range", &one, 1);
    int32_t twoSpeeds[2] = {};
    Parser().AddIntKey("Speed", twoSpeeds, 2);
    EXPECT_EQ(Parser().ParseFile(0), 1u);
    EXPECT_EQ(one, 12.5f);
    EXPECT_EQ(twoSpeeds[1], 7);
    // Speed has four values for two places: 6 and 7 are stored, 8 and the saturated one are
    // dropped.
    EXPECT_EQ(Parser().GetDroppedValueCount(), 2u);
    EXPECT_NE(capture.Text().find("2 values"), std::string::npos) << capture.Text();
}

TEST_F(ParserManTest, FortyFourKeysAtMost)
{
    int32_t dest[45];
    // One name may be registered again and again: the limit counts keys, not distinct names.
    for (int i = 0; i < 44; ++i) EXPECT_EQ(Parser().AddIntKey("K", &dest[i], 1), S_OK);
    EXPECT_EQ(Parser().AddIntKey("K", &dest[44], 1), E_FAIL);
    EXPECT_EQ(Parser().GetKeyCount(), 44u);
    Parser().ParseFile(0);
    EXPECT_EQ(Parser().AddIntKey("K", &dest[0], 1), S_OK) << "a parse forgets them";
}

TEST_F(ParserManTest, BadArchivesLeaveTheSlotsEmpty)
{
    DebugCapture capture;
    // Nothing has been written yet, so this check must stay ahead of the first WriteArchive.
    EXPECT_EQ(Parser().LoadAllFiles(), E_FAIL) << "missing";
    EXPECT_NE(capture.Text().find("no tuning archive"), std::string::npos);
    // The last case keeps 4 bytes of count, 16 of table (8 for each of two files) and 7 of the 10
    // text bytes. "A = 1" is whole and "B = 2" lacks 3 bytes, which gives S_FALSE with slot 0
    // alone filled.
    const struct {
        const char* name;
        std::string bytes;
        HRESULT result;
        std::vector<uint32_t> present;
    } cases[] = {
        {"empty", "", E_FAIL, {}},
        {"a count only", HandArchive({}, 0), E_FAIL, {}},
        {"a table longer than the file", HandArchive({"A = 1"}, 1000), E_FAIL, {}},
        {"a huge count", HandArchive({"A = 1"}, 0xFFFFFFFF), E_FAIL, {}},
        {"a text past the end", HandArchive({"A = 1", "B = 2"}, 2).substr(0, 4 + 16 + 7), S_FALSE, {0}},
    };
    for (const auto& c : cases) {
        WriteArchive(c.bytes);
        EXPECT_EQ(Parser().LoadAllFiles(), c.result) << c.name;
        std::vector<uint32_t> present;
        for (uint32_t i = 0; i < kTuningFileCount; ++i)
            if (Parser().GetFileData(i)) present.push_back(i);
        EXPECT_EQ(present, c.present) << c.name;
    }
    // The line of an archive cut short names it and the files it lost.
    capture.Clear();
    // Six text bytes hold all of slot 0 and one byte of slot 1, so slots 1 and 2 are the ones
    // reported.
    WriteArchive(HandArchive({"A = 1", "B = 2", "C = 3"}, 3).substr(0, 4 + 24 + 6));
    EXPECT_EQ(Parser().LoadAllFiles(), S_FALSE);
    EXPECT_NE(capture.Text().find("the tuning archive \"common:/AllTxtFiles.bin\" is cut short; outside it: "
                                  "Weapons/BananaBomb.txt Weapons/Bazooka.txt (they keep their defaults)\n"),
              std::string::npos)
        << capture.Text();
    // More than 73 files: the first 73 are loaded.
    std::vector<std::string> texts(80);
    // Each text carries its own index, which shows that slot 72 holds the 73rd text and not a
    // neighbour's.
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = "N = " + std::to_string(i);
    WriteArchive(HandArchive(texts, 80));
    EXPECT_EQ(Parser().LoadAllFiles(), S_OK);
    EXPECT_EQ(std::string(Parser().GetFileData(72), Parser().GetFileSize(72)), "N = 72");
    // Death frees every slot.
    TaskDeathMessage death;
    Parser().HandleMessage(&death);
    EXPECT_EQ(Parser().GetFileData(0), nullptr);
}

}  // namespace
