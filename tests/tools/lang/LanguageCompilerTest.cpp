/*
 * Runs the language compiler on small text sources and on the game's own, and checks the banks,
 * the messages and the exit code. Run captures both output streams, and Bank loads a written file
 * back into a map, so that contents are compared apart from the file format. The tests cover a
 * good run and its repeat, the match with the built content, and the refusals, which must leave no
 * output folder behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "src/app/data/XDataBank.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/tools/ToolEngineTest.h"
#include "tools/lang/LanguageCompiler.h"

namespace {

const std::string kFont = QIM_CONTENT_SOURCE_DIR "/fonts/GameFont.txt";

// Sources go in Texts() and results in Out(), both below the test's own game folder. m_out and
// m_err hold the output of the latest Run only.
class LanguageCompilerTest : public ToolEngineTest {
protected:
    std::string Texts() const { return m_folders.Game() + "/text"; }
    std::string Out() const { return m_folders.Game() + "/out"; }
    int Run(std::vector<std::string> args)
    {
        // The program name goes in before the pointers are taken, because inserting may move the
        // strings. args is a copy, so the caller's list is untouched and the pointers stay valid
        // during the call.
        args.insert(args.begin(), "langc");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        const int result = RunLanguageCompiler(static_cast<int>(argv.size()), argv.data(), out, err);
        m_out = out.str();
        m_err = err.str();
        return result;
    }
    // The texts of a bank file, with its section.
    std::map<std::string, std::string> Bank(const std::string& file, uint32_t* pSection)
    {
        // On a failed load or another class the map comes back empty and *pSection is not written.
        // The first test therefore starts its sections at 9, which neither expected value matches.
        std::map<std::string, std::string> texts;
        QimPtr<IXSerializable> root;
        EXPECT_EQ(LoadObjectFromFile((Out() + "/Language/" + file).c_str(), root.Receive()), S_OK) << file;
        if (!root || root->GetClass() != XDataBank::GetClassObject()) return texts;
        auto* bank = static_cast<XDataBank*>(static_cast<XContainer*>(root.get()));
        *pSection = bank->GetSection();
        for (auto* d : bank->m_StringResources) texts[d->GetName().c_str()] = d->GetValue().c_str();
        return texts;
    }

    StorageTestFolders m_folders;
    std::string m_out, m_err;
};

TEST_F(LanguageCompilerTest, WritesBothBanksOfEveryLanguageTheSameEachTime)
{
    // The doubled backslash puts a backslash and an n in the source file; the bank must hold a
    // real newline in their place.
    StorageTestFolders::WriteFile(Texts() + "/en.tsv", "# English\nA\tAlpha\\nbeta\nB\tBe %PellumName%\nC\tSea\nD\tDee\n");
    StorageTestFolders::WriteFile(Texts() + "/fr.tsv", "A\tAlpha fr\nB\tSoit %PellumName%\nD\tD\xC3\xA9\n");
    ASSERT_EQ(Run({kFont, Texts(), Out()}), 0) << m_err;
    EXPECT_EQ(m_err, "");
    // A text missing from a translation is a notice on the normal output, not an error: the run
    // still gives 0. Seven languages are counted although two have sources.
    EXPECT_EQ(m_out, "langc: " + Texts() + "/fr.tsv: no text for C\nlangc: 7 languages, 4 English texts\n");

    // The four texts, each in one of the two banks; both banks are section-numbered by group.
    uint32_t gameSection = 9, frontEndSection = 9;
    std::map<std::string, std::string> english = Bank("English.qim", &gameSection);
    const std::map<std::string, std::string> frontEnd = Bank("EnglishFE.qim", &frontEndSection);
    EXPECT_EQ(gameSection, 0u);
    EXPECT_EQ(frontEndSection, 1u);
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(frontEnd.empty());
    // The banks are merged before comparing, so the test does not fix which of the two a text goes
    // to, just that neither is empty.
    english.insert(frontEnd.begin(), frontEnd.end());
    EXPECT_EQ(english, (std::map<std::string, std::string>{
                           {"A", "Alpha\nbeta"}, {"B", "Be %PellumName%"}, {"C", "Sea"}, {"D", "Dee"}}));
    uint32_t section = 0;
    std::map<std::string, std::string> french = Bank("French.qim", &section);
    const std::map<std::string, std::string> frenchFrontEnd = Bank("FrenchFE.qim", &section);
    french.insert(frenchFrontEnd.begin(), frenchFrontEnd.end());
    // C is absent from the French banks: the English text is not filled in for a single missing
    // key, unlike for a language with no source at all.
    EXPECT_EQ(french, (std::map<std::string, std::string>{
                          {"A", "Alpha fr"}, {"B", "Soit %PellumName%"}, {"D", "D\xC3\xA9"}}));

    // The languages without a source are English's banks byte for byte, and say so.
    const std::string banks[] = {"English.qim", "EnglishFE.qim", "French.qim", "FrenchFE.qim",
                                 "Spanish.qim", "SpanishFE.qim", "German.qim", "GermanFE.qim",
                                 "Italian.qim", "ItalianFE.qim", "Korean.qim", "KoreanFE.qim",
                                 "Dutch.qim",   "DutchFE.qim"};
    std::map<std::string, std::string> first;
    for (const std::string& b : banks) first[b] = StorageTestFolders::ReadFile(Out() + "/Language/" + b);
    EXPECT_TRUE(first["Dutch.qim"] == first["English.qim"]);
    EXPECT_TRUE(first["KoreanFE.qim"] == first["EnglishFE.qim"]);
    EXPECT_FALSE(first["French.qim"] == first["English.qim"]);
    // The first column is a row of the language table and not a running count, so Dutch is 7
    // straight after Korean's 5.
    EXPECT_EQ(StorageTestFolders::ReadFile(Out() + "/Language/Languages.txt"),
              "# The language banks: row of the language table, language, the two banks, and the source.\n"
              "0\tEnglish\tLanguage/English.qim\tLanguage/EnglishFE.qim\ten.tsv\n"
              "1\tFrench\tLanguage/French.qim\tLanguage/FrenchFE.qim\tfr.tsv\n"
              "2\tSpanish\tLanguage/Spanish.qim\tLanguage/SpanishFE.qim\tcopy of English (no es.tsv)\n"
              "3\tGerman\tLanguage/German.qim\tLanguage/GermanFE.qim\tcopy of English (no de.tsv)\n"
              "4\tItalian\tLanguage/Italian.qim\tLanguage/ItalianFE.qim\tcopy of English (no it.tsv)\n"
              "5\tKorean\tLanguage/Korean.qim\tLanguage/KoreanFE.qim\tcopy of English (no ko.tsv)\n"
              "7\tDutch\tLanguage/Dutch.qim\tLanguage/DutchFE.qim\tcopy of English (no nl.tsv)\n");

    // Runs into the folder already filled, so replacing existing banks is tested as well.
    ASSERT_EQ(Run({kFont, Texts(), Out()}), 0) << m_err;
    for (const std::string& b : banks)
        EXPECT_TRUE(StorageTestFolders::ReadFile(Out() + "/Language/" + b) == first[b]) << b << " is built anew the same";
    for (const auto& entry : std::filesystem::directory_iterator(Out() + "/Language"))
        EXPECT_TRUE(entry.path().extension() == ".qim" || entry.path().filename() == "Languages.txt")
            << "no temporary file is left: " << entry.path();
}

TEST_F(LanguageCompilerTest, TheBuiltBanksAreAFreshRunsBytes)
{
    ASSERT_EQ(Run({kFont, QIM_CONTENT_SOURCE_DIR "/text", Out()}), 0) << m_err;
    size_t banks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Out() + "/Language")) {
        const std::string name = entry.path().filename().string();
        // Compared whole, so that a difference does not print both banks.
        EXPECT_TRUE(StorageTestFolders::ReadFile(entry.path().string()) ==
                    StorageTestFolders::ReadFile(QIM_CONTENT_DIR "/Language/" + name))
            << name << " differs from the built one";
        ++banks;
    }
    // Seven languages with two banks each, and Languages.txt. The count also keeps the loop from
    // passing on an empty folder.
    EXPECT_EQ(banks, 15u) << "14 banks and the manifest";
}

TEST_F(LanguageCompilerTest, FaultySourcesAndTooManyTextsWriteNothing)
{
    StorageTestFolders::WriteFile(Texts() + "/en.tsv", "A\tAlpha\nB\tBe %PellumName%\n");
    // Three different faults: a placeholder English lacks, one of English's left out, and an
    // unknown key. All must be reported in one run, each with its line.
    StorageTestFolders::WriteFile(Texts() + "/de.tsv", "A\tAlpha %num%\nB\tsein\nZ\tzed\n");
    EXPECT_EQ(Run({kFont, Texts(), Out()}), 1);
    EXPECT_EQ(m_err, Texts() + "/de.tsv:1: A: its placeholders differ from English's\n" + Texts() +
                         "/de.tsv:2: B: its placeholders differ from English's\n" + Texts() +
                         "/de.tsv:3: Z: a key English does not have\n");
    EXPECT_FALSE(std::filesystem::exists(Out()));

    // Takes the faulty source away, so the runs below depend on the count of texts alone.
    std::filesystem::remove(Texts() + "/de.tsv");
    // 2,200 entries less 300 free leave room for 1,898 other resources beside two texts.
    EXPECT_EQ(Run({"--reserved", "1898", kFont, Texts(), Out()}), 0) << m_err;
    // Cleared after the good run, or the check that the refused run makes no folder would find
    // this one.
    std::filesystem::remove_all(Out());
    // One resource more: 2200 - 2 - 1899 = 299, just under the 300 that must stay free.
    EXPECT_EQ(Run({"--reserved", "1899", kFont, Texts(), Out()}), 1);
    EXPECT_EQ(m_err, "langc: 2 texts and 1899 other data resources leave fewer than 300 of the 2200 entries of "
                     "DRM.MaxInstances free\n");
    EXPECT_FALSE(std::filesystem::exists(Out()));

    // English is the one source that must exist; a missing translation is replaced by a copy of
    // it.
    std::filesystem::remove(Texts() + "/en.tsv");
    EXPECT_EQ(Run({kFont, Texts(), Out()}), 1);
    EXPECT_EQ(m_err, Texts() + "/en.tsv: missing or unreadable\n");
    EXPECT_EQ(Run({kFont + ".none", Texts(), Out()}), 1);
    EXPECT_EQ(m_err, "langc: " + kFont + ".none: missing or unreadable\n");
    // Faults of the command line, a count that is no number or a missing folder, give 2, while
    // faults in the input files give 1.
    EXPECT_EQ(Run({"--reserved", "many", kFont, Texts(), Out()}), 2);
    EXPECT_EQ(Run({kFont, Texts()}), 2);
}

}  // namespace
