// The written contract: patterns expand to exactly the names they stand for, and a faulty row
// or stage list fails before any content is read, naming the line.
#include <gtest/gtest.h>

#include "tools/contentcheck/ContractRows.h"

namespace {

// A refused pattern is recorded without stopping the test, so the caller's comparison still runs
// on whatever names came back.
std::vector<std::string> Expand(const std::string& pattern, const std::string& over)
{
    // Two banks and three names, so "@Banks @Names" must give 2 x 3 = 6 names.
    const std::map<std::string, std::vector<std::string>> tables = {{"Banks", {"English", "Dutch"}},
                                                                    {"Names", {"ouch", "oops", "hello"}}};
    std::vector<std::string> names;
    std::string error;
    EXPECT_TRUE(ExpandPattern(pattern, over, tables, &names, &error)) << pattern << ": " << error;
    return names;
}

TEST(ContractRows, PatternsExpandToEveryNameInOrder)
{
    EXPECT_EQ(Expand("G%d", "1-3"), (std::vector<std::string>{"G1", "G2", "G3"}));
    // The width is a minimum filled with zeros: 8 becomes hat008 and 10 becomes hat010.
    EXPECT_EQ(Expand("hat%03d", "8-10"), (std::vector<std::string>{"hat008", "hat009", "hat010"}));
    EXPECT_EQ(Expand("Fort%02d.tga", "1-2"), (std::vector<std::string>{"Fort01.tga", "Fort02.tga"}));
    // Spaces part the items, which fill the conversions from left to right, and | parts the words
    // within one item. The last conversion turns fastest, so Small meets 1 and 2 before Large
    // begins.
    EXPECT_EQ(Expand("Team%s%uSkin", "Small|Large 1-2"),
              (std::vector<std::string>{"TeamSmall1Skin", "TeamSmall2Skin", "TeamLarge1Skin", "TeamLarge2Skin"}));
    // A table's words keep the order they are given in, here English before Dutch, and are not
    // sorted.
    EXPECT_EQ(Expand("Speech/%s/%s", "@Banks @Names"),
              (std::vector<std::string>{"Speech/English/ouch", "Speech/English/oops", "Speech/English/hello",
                                        "Speech/Dutch/ouch", "Speech/Dutch/oops", "Speech/Dutch/hello"}));
    EXPECT_EQ(Expand("TUTText.%d.%d", "1-2 0-1"),
              (std::vector<std::string>{"TUTText.1.0", "TUTText.1.1", "TUTText.2.0", "TUTText.2.1"}));
    // A pattern without conversions takes an empty list and stands for itself, so NULL is a name
    // like the others.
    EXPECT_EQ(Expand("NULL", ""), (std::vector<std::string>{"NULL"}));
    // An empty table makes no names and is refused.
    std::vector<std::string> names;
    std::string error;
    EXPECT_FALSE(ExpandPattern("Speech/%s", "@Banks", {{"Banks", {}}}, &names, &error));
    EXPECT_EQ(error, "the table @Banks is empty");
    EXPECT_TRUE(names.empty());
}

// The text after # is no part of the stage's line, and c9 is open, so the done set holds only c2
// and c3.
const char kStages[] = "c2 done\nc3 done  # landscape\nc9 open\n";

TEST(ContractRows, EveryRowGivesItsNamesWithItsUserAndStage)
{
    StageList stages;
    std::vector<std::string> faults;
    ASSERT_TRUE(ReadStageList(kStages, &stages, &faults));
    EXPECT_EQ(stages.done, (std::set<std::string>{"c2", "c3"}));
    std::vector<ContractRow> rows;
    // Only the first four commas part the fields, so the user's text may hold commas of its own.
    ASSERT_TRUE(ReadContractRows({{"a.csv", "# kind,name,over,stage,user\n"
                                            "Tables,Voices,Dutch English,c2,the voices\n"
                                            "Samples,Speech/%s/hello,@Voices,c3,the greeting, in every voice\n"
                                            "Bundles,Temp.bdl,,out,left out: nothing loads it\n"}},
                                 stages, &rows, &faults));
    // Two names from the Samples pattern and one from the Bundles row; the Tables row gives none.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Speech/Dutch/hello");
    EXPECT_EQ(rows[1].name, "Speech/English/hello");
    EXPECT_EQ(rows[1].user, "the greeting, in every voice");
    EXPECT_EQ(rows[1].where, "a.csv:3");
    EXPECT_EQ(rows[1].stage, "c3");
    // The stage "out" is accepted although the stage list has no such entry, and it sets the flag.
    EXPECT_TRUE(rows[2].bLeftOut);
}

TEST(ContractRows, AFaultyRowFailsNamingItsLine)
{
    // The expected faults are whole messages, so a change of wording in the reader must be made
    // here too. The row that is too large would make 100 x 100 x 11 = 110000 names, above the
    // limit of 100000.
    const struct {
        const char* row;
        const char* fault;
    } cases[] = {
        {"Resources,G%d,1-31,c2,", "a.csv:3: the row of \"G%d\" names no user"},
        {"Resources,G%d,1-31,c2", "a.csv:3: a row is kind,name,over,stage,user"},
        {"Resources,G%d,,c2,graves", "a.csv:3: the pattern \"G%d\": 1 conversions but 0 items to fill them"},
        {"Resources,G,1-3,c2,graves", "a.csv:3: the pattern \"G\": 0 conversions but 1 items to fill them"},
        {"Resources,G%d,31-1,c2,graves", "a.csv:3: the pattern \"G%d\": \"31-1\" is no range FIRST-LAST of a number conversion"},
        {"Resources,G%d,@Voices,c2,graves", "a.csv:3: the pattern \"G%d\": table @Voices fills a number"},
        {"Resources,G%s,@Nobody,c2,graves", "a.csv:3: the pattern \"G%s\": no table @Nobody"},
        {"Resources,G%x,1-3,c2,graves", "a.csv:3: the pattern \"G%x\": a conversion must be %d, %u, %0Nd or %s"},
        {"Resources,G%s,a||b,c2,graves", "a.csv:3: the pattern \"G%s\": \"a||b\" has an empty word"},
        {"Texts,T.%d.%d.%d,0-99 0-99 0-10,c2,a table too large",
         "a.csv:3: the pattern \"T.%d.%d.%d\": it makes more than 100000 names"},
        {"Resources,G1,,c7,graves", "a.csv:3: the row of \"G1\" names the stage \"c7\", which content/stage.txt lacks"},
        {"Sounds,G1,,c2,graves", "a.csv:3: no kind \"Sounds\""},
        {"Samples,Speech/Dutch/hello,,c2,the greeting",
         "a.csv:3: the Samples name \"Speech/Dutch/hello\" is also given at a.csv:2"},
    };
    StageList stages;
    std::vector<std::string> faults;
    ASSERT_TRUE(ReadStageList(kStages, &stages, &faults));
    for (const auto& c : cases) {
        std::vector<ContractRow> rows;
        // One vector serves all the cases, so it is emptied to keep an earlier fault out of this
        // comparison.
        faults.clear();
        EXPECT_FALSE(ReadContractRows({{"a.csv", std::string("Tables,Voices,Dutch English,c2,the voices\n"
                                                              "Samples,Speech/%s/hello,Dutch|English,c2,hello\n") +
                                                      c.row}},
                                      stages, &rows, &faults))
            << c.row;
        // Comparing the whole list also proves that one faulty row gives one fault, with no others
        // following from it.
        EXPECT_EQ(faults, std::vector<std::string>{c.fault}) << c.row;
    }
}

TEST(ContractRows, AStageListLineIsOneNewStageDoneOrOpen)
{
    // In turn: a stage given twice, even with another state; an unknown state; no state; and a
    // word too many.
    for (const char* text : {"c2 done\nc2 open\n", "c2 finished\n", "c2\n", "c2 done now\n"}) {
        StageList stages;
        std::vector<std::string> faults;
        EXPECT_FALSE(ReadStageList(text, &stages, &faults)) << text;
        // This must stop the test on failure, because the next line reads the first fault.
        ASSERT_EQ(faults.size(), 1u) << text;
        EXPECT_NE(faults[0].find("content/stage.txt:"), std::string::npos);
    }
}

}  // namespace
