// The particle manager: the list and effect readers, the effects built over a packed bank and
// over XML emitter files, the name hash and the cuts at the table sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/game/world/particles/ParticleFxTest.h"
#include "tests/support/DebugCapture.h"

namespace {

using ParticleManTest = ParticleFxTest;

// Copies the names out, so the result stays valid when the manager parses another list.
std::vector<std::string> Names(const ParticleMan& m)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < m.GetEffectFileCount(); ++i) names.emplace_back(m.GetEffectFile(i).c_str());
    return names;
}

TEST_F(ParticleManTest, TheNameHashIsDjb2WithXor)
{
    // By hand: ((5381 x 33 ^ 'a') x 33 ^ 'b') x 33 ^ 'c' in 32 bits.
    EXPECT_EQ(ParticleMan::HashName("abc"), 0x0B873285u);
    // With no byte to mix in, the start value comes back unchanged.
    EXPECT_EQ(ParticleMan::HashName(""), 5381u);
    // Bytes are unsigned: 5381 x 33 ^ 0xFF.
    EXPECT_EQ(ParticleMan::HashName("\xff"), (5381u * 33u) ^ 0xFFu);
}

// Lines end at '\n' alone, so a '\r' stays in the name, and a last line without an end still
// counts. A line is taken if ".txt" stands anywhere in it, as in "x.txt.bak", and skipped if it
// starts with '/'.
TEST_F(ParticleManTest, TheListTakesLinesNamingTextFilesOnly)
{
    StartManager();
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"", {}},
        {"A.txt\n/B.txt\nnotes\n\nC.txt", {"A.txt", "C.txt"}},
        {"A.txt\r\nB.txt\r\n", {"A.txt\r", "B.txt\r"}},
        {"x.txt.bak\n//x.txt\n", {"x.txt.bak"}},
        {"\n\n\nA.txt\n", {"A.txt"}},
    };
    for (const Case& c : cases) {
        // One manager reads all the cases, so this also shows that each parse replaces the list
        // before it.
        man->ParseEffectList(c.text.data(), c.text.size());
        EXPECT_EQ(Names(*man), c.names) << c.text;
    }
    std::string many;
    // Of 60 names, E0 to E55 fill the 56 places and the last four are dropped.
    for (int i = 0; i < 60; ++i) many += "E" + std::to_string(i) + ".txt\n";
    man->ParseEffectList(many.data(), many.size());
    ASSERT_EQ(man->GetEffectFileCount(), 56u);
    EXPECT_STREQ(man->GetEffectFile(55).c_str(), "E55.txt");
}

TEST_F(ParticleManTest, AnEffectFileIsBlocksClosedByTheirDelay)
{
    StartManager();
    const std::string text =
        "// a comment, File = Nope.xml\n"
        "File = Sparks.xml\nName = Sparks\nDelay = 0.25\n"
        "File = Lost.xml\n"          // no delay: the next file replaces it
        "File = Smoke.xml\nDelay = 0\n"
        "Name = only\nDelay = 1.5";  // a block without a file
    // "File" just sets the name of the open block and "Delay" closes it. Lost.xml is therefore
    // overwritten by Smoke.xml, and the text holds three blocks although it names three files and
    // gives one block none.
    man->ParseEffectFile(text.data(), text.size());
    EXPECT_EQ(man->GetBlockCount(), 3u);
    EXPECT_STREQ(man->GetScratchFile(0).c_str(), "Sparks.xml");
    EXPECT_STREQ(man->GetScratchFile(1).c_str(), "Smoke.xml");
    // The name is cleared between blocks: a block without a file reads as empty, not as the
    // Smoke.xml before it.
    EXPECT_STREQ(man->GetScratchFile(2).c_str(), "");
    EXPECT_EQ(man->GetScratchDelay(0), 250u);
    EXPECT_EQ(man->GetScratchDelay(1), 0u);
    EXPECT_EQ(man->GetScratchDelay(2), 1500u);
    // Index 3 is past the three blocks read and gives an empty name.
    EXPECT_STREQ(man->GetScratchFile(3).c_str(), "");
}

TEST_F(ParticleManTest, DelaysAreDecimalSecondsWhateverTheInput)
{
    StartManager();
    // Seconds become whole milliseconds, cut and not rounded: 0.0015 gives 1. Reading stops at the
    // first character that does not fit, so "0,5" is 0. Negative values and the words "nan" and
    // "inf" give 0, and numbers too large give 2^32 - 1. The result is a float: 4294966000 is not
    // one, and the nearest, a multiple of 256, is 4294966016.
    const std::pair<const char*, uint32_t> cases[] = {
        {"0.25", 250},      {"0", 0},       {"2", 2000},       {" +0.5x", 500},   {"-1", 0},
        {"nan", 0},         {"inf", 0},     {"1e10", 0xFFFFFFFFu}, {"4294968", 0xFFFFFFFFu}, {"abc", 0},
        {"", 0},            {"0,5", 0},     {"0.0015", 1},     {"4294966.0", 4294966016u}, {"1e300", 0xFFFFFFFFu}, {"-inf", 0},
    };
    for (auto [value, ms] : cases) {
        const std::string text = std::string("File = A.xml\nDelay = ") + value;
        man->ParseEffectFile(text.data(), text.size());
        EXPECT_EQ(man->GetScratchDelay(0), ms) << value;
    }
}

TEST_F(ParticleManTest, TheEleventhBlockEndsTheFile)
{
    StartManager();
    std::string text;
    // Twelve blocks are offered and F0 to F9 are kept, so the last valid index is 9.
    for (int i = 0; i < 12; ++i) text += "File = F" + std::to_string(i) + ".xml\nDelay = 1\n";
    man->ParseEffectFile(text.data(), text.size());
    EXPECT_EQ(man->GetBlockCount(), 10u);
    EXPECT_STREQ(man->GetScratchFile(9).c_str(), "F9.xml");
}

TEST_F(ParticleManTest, EffectsFromThePackedBank)
{
    WriteBank({NewEmitter("Sparks"), NewEmitter("Smoke")});
    // This list covers a repeated name, a '\r' at the end, a line starting with '/', a line
    // without ".txt" and a file that does not exist.
    WriteParticleFile("ParticleList.txt", "Fire.txt\nBoom.txt\r\n/Boom.txt\nreadme\nFire.txt\nGone.txt\n");
    WriteParticleFile("Fire.txt", "File = Smoke.xml\nDelay = 0.1\nFile = Unknown.xml\nDelay = 0.2\nFile = Sparks.xml\nDelay = 0.3\n");
    StartManager();
    EXPECT_EQ(man->GetDescriptionCount(), 2u);
    // Descriptions keep the order of the bank, so Sparks is id 0 and Smoke id 1.
    EXPECT_STREQ(man->GetEmitterDescription(0)->GetName().c_str(), "Sparks");
    // Newest first: Gone, Fire (second), "Boom.", Fire (first).
    std::vector<std::string> names;
    for (ParticleEffectDesc* e = man->GetEffects(); e; e = e->pNext) names.emplace_back(e->Name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"Gone", "Fire", "Boom.", "Fire"}));
    ParticleEffectDesc* fire = man->FindEffect("Fire");
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire, man->GetEffects()->pNext) << "the one listed later";
    EXPECT_EQ(fire->uNameHash, ParticleMan::HashName("Fire"));
    // A slot keeps its place and its delay even when its emitter is unknown: Unknown.xml leaves
    // 255 with 200 ms in slot 1. The unused slots hold 255 and a delay of 0.
    const uint8_t ids[10] = {1, 255, 0, 255, 255, 255, 255, 255, 255, 255};
    const uint32_t delays[10] = {100, 200, 300};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(fire->auEmitterIds[k], ids[k]) << k;
        EXPECT_EQ(fire->auDelays[k], delays[k]) << k;
    }
    // The carriage return stayed in the name: "Boom.txt\r" is no file and its effect is empty.
    ParticleEffectDesc* boom = man->FindEffect("Boom.");
    ASSERT_TRUE(boom);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(boom->auEmitterIds[k], 255);
    EXPECT_EQ(man->FindEffect("Boom"), nullptr);
    EXPECT_EQ(man->FindEffect("Missing"), nullptr);
    // The death message empties the effect list while the manager object itself is still held.
    TaskDeathMessage death;
    man->HandleMessage(&death);
    EXPECT_EQ(man->GetEffects(), nullptr);
}

TEST_F(ParticleManTest, WithoutTheBankEachEmitterFileIsLoadedOnce)
{
    WriteXmlEmitter("Sparks.xml", "Sparks");
    WriteXmlEmitter("Smoke.xml", "Smoke");
    WriteParticleFile("ParticleList.txt", "A.txt\nB.txt\n");
    WriteParticleFile("A.txt", "File = Sparks.xml\nDelay = 0\nFile = Missing.xml\nDelay = 0\nFile = Smoke.xml\nDelay = 0.5\n");
    WriteParticleFile("B.txt", "File = Smoke.xml\nDelay = 0\nFile = Sparks.xml\nDelay = 0\n");
    StartManager();
    // Without a bank, ids follow first use: A.txt brings in Sparks as 0 and Smoke as 1, and B.txt
    // names them again without adding any. Missing.xml takes no place in the table.
    ASSERT_EQ(man->GetDescriptionCount(), 2u);
    EXPECT_STREQ(man->GetEmitterDescription(0)->GetName().c_str(), "Sparks");
    EXPECT_STREQ(man->GetEmitterDescription(1)->GetName().c_str(), "Smoke");
    const ParticleEffectDesc* a = man->FindEffect("A");
    const ParticleEffectDesc* b = man->FindEffect("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->auEmitterIds[0], 0);
    EXPECT_EQ(a->auEmitterIds[1], 255) << "a missing file is a slot without an id";
    EXPECT_EQ(a->auEmitterIds[2], 1);
    EXPECT_EQ(a->auDelays[2], 500u);
    EXPECT_EQ(b->auEmitterIds[0], 1);
    EXPECT_EQ(b->auEmitterIds[1], 0);
}

TEST_F(ParticleManTest, NoListGivesNoEffects)
{
    WriteBank({NewEmitter("Sparks")});
    StartManager();
    EXPECT_EQ(man->GetEffects(), nullptr);
    // An empty name is looked up like any other and finds nothing in an empty list.
    EXPECT_EQ(man->FindEffect(""), nullptr);
    WriteParticleFile("ParticleList.txt", "");
    // Here the list file exists but has no bytes, and the second load has to end the same way as
    // with no file.
    man->LoadParticleData();
    EXPECT_EQ(man->GetEffects(), nullptr);
}

TEST_F(ParticleManTest, DamagedParticleFilesAreNamedInTheirLines)
{
    WriteXmlEmitter("Sparks.xml", "Sparks");
    // The file exists but is no readable bank, so the manager reports it and turns to the XML
    // files.
    WriteParticleFile("ParticleData.qim", "MOIK, then nothing of use");
    WriteParticleFile("ParticleList.txt", "A.txt\nB.txt\n");
    WriteParticleFile("A.txt", "File = Sparks.xml\nDelay = 0\n");
    WriteParticleFile("B.txt", "\x01\x02 no block here");
    // The capture has to stand before the manager starts, because the lines are written during its
    // birth.
    DebugCapture log;
    StartManager();
    EXPECT_NE(log.Text().find("ParticleMan: \"common:/Particles/ParticleData.qim\" cannot be loaded"), std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("the emitter files \"common:/Particles/*.xml\" are read instead\n"), std::string::npos);
    EXPECT_NE(log.Text().find("ParticleMan: \"common:/Particles/B.txt\" names no emitter"), std::string::npos)
        << log.Text();
    // A.txt names a good emitter, so the complaint about B.txt must not appear for it as well.
    EXPECT_EQ(log.Text().find("A.txt\" names no emitter"), std::string::npos);
    ASSERT_EQ(man->GetDescriptionCount(), 1u) << "the XML route";
    // Cleared so that a line from the first load cannot satisfy the check below.
    log.Clear();
    // The list has text but no usable line: one is a comment and the other lacks ".txt".
    WriteParticleFile("ParticleList.txt", "// only a comment\nnot a text file\n");
    man->LoadParticleData();
    EXPECT_NE(log.Text().find("ParticleMan: \"common:/Particles/ParticleList.txt\" lists no effect file"),
              std::string::npos)
        << log.Text();
}

TEST_F(ParticleManTest, ABankPastTheTableKeepsItsFirstDescriptions)
{
    std::vector<QimPtr<XBasicEmitter>> emitters;
    for (int i = 0; i < 160; ++i) emitters.push_back(NewEmitter(("E" + std::to_string(i)).c_str()));
    WriteBank(emitters);
    WriteParticleFile("ParticleList.txt", "Last.txt\n");
    // These two files stand on either side of the cut: E155 is the last of 156 descriptions and
    // E156 the first one dropped, so its slot gets 255, the value for no emitter.
    WriteParticleFile("Last.txt", "File = E155.xml\nDelay = 0\nFile = E156.xml\nDelay = 0\n");
    DebugCapture log;
    StartManager();
    EXPECT_EQ(man->GetDescriptionCount(), 156u);
    EXPECT_NE(log.Text().find("160 emitter descriptions"), std::string::npos);
    const ParticleEffectDesc* last = man->FindEffect("Last");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->auEmitterIds[0], 155);
    EXPECT_EQ(last->auEmitterIds[1], 255);
}

TEST_F(ParticleManTest, ABankEntryThatIsNoEmitterDescriptionMatchesNothing)
{
    QimPtr<XDataBank> bank = NewBank({NewEmitter("Smoke")});
    QimPtr<XContainerResourceDetails> other = QimNewContainer<XContainerResourceDetails>();
    other->SetName(XString("Sparks"));
    // The entry has the name an effect asks for, but its value is a data bank instead of an
    // emitter.
    other->SetValue(QimPtr<XDataBank>(QimNewContainer<XDataBank>()).get());
    ASSERT_EQ(bank->AddDetails(other), S_OK);
    WriteParticleFile("ParticleData.qim", Written<XBinaryObjectOut>(bank));
    WriteParticleFile("ParticleList.txt", "A.txt\n");
    WriteParticleFile("A.txt", "File = Sparks.xml\nDelay = 0\nFile = Smoke.xml\nDelay = 0\n");
    StartManager();
    // The foreign entry still takes a place in the table, as a null, so the ids of the others stay
    // equal to their place in the bank.
    EXPECT_EQ(man->GetDescriptionCount(), 2u);
    EXPECT_EQ(man->GetEmitterDescription(1), nullptr);
    const ParticleEffectDesc* a = man->FindEffect("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->auEmitterIds[0], 255);
    EXPECT_EQ(a->auEmitterIds[1], 0);
}

TEST_F(ParticleManTest, TheXmlRouteStopsLoadingWhenTheTableIsFull)
{
    // 16 effects of ten distinct emitter files each: 160 files for 156 slots.
    std::string list;
    // The files are numbered in the order the list reaches them, so En gets id n. F15 holds E150
    // to E159, and the table fills up inside it, after slot 5.
    for (int f = 0; f < 16; ++f) {
        std::string effect;
        for (int k = 0; k < 10; ++k) {
            const std::string name = "E" + std::to_string(f * 10 + k);
            WriteXmlEmitter(name + ".xml", name.c_str());
            effect += "File = " + name + ".xml\nDelay = 0\n";
        }
        WriteParticleFile("F" + std::to_string(f) + ".txt", effect);
        list += "F" + std::to_string(f) + ".txt\n";
    }
    WriteParticleFile("ParticleList.txt", list);
    DebugCapture log;
    StartManager();
    EXPECT_EQ(man->GetDescriptionCount(), 156u);
    EXPECT_STREQ(man->GetEmitterDescription(155)->GetName().c_str(), "E155");
    EXPECT_NE(log.Text().find("the table is full, \"E156.xml\" is not loaded"), std::string::npos);
    const ParticleEffectDesc* last = man->FindEffect("F15");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->auEmitterIds[5], 155);
    EXPECT_EQ(last->auEmitterIds[6], 255);
    EXPECT_EQ(last->auEmitterIds[9], 255);
}

// The game's built particle files give the same effects through the packed bank and, without
// it, through the emitter files: every slot names the same emitter with the same delay.
TEST_F(ParticleManTest, TheBuiltFilesGiveTheSameEffectsWithAndWithoutTheBank)
{
    const std::filesystem::path built = QIM_CONTENT_DIR "/Particles";
    for (const auto& e : std::filesystem::directory_iterator(built)) {
        // Copies the built files flat into the test's game folder, where the bank can be removed
        // later without touching the content itself.
        if (!e.is_regular_file() || e.path().extension() == ".stamp") continue;
        std::ifstream in(e.path(), std::ios::binary);
        WriteParticleFile(e.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Per effect, each slot's emitter name (empty for none) and delay.
    using Slots = std::vector<std::pair<std::string, uint32_t>>;
    // Emitters are compared by name because their ids may differ: the bank numbers them by its own
    // order, the XML route by first use.
    auto effects = [this] {
        std::map<std::string, Slots> all;
        for (ParticleEffectDesc* e = man->GetEffects(); e; e = e->pNext) {
            Slots& slots = all[e->Name.c_str()];
            for (uint32_t k = 0; k < ParticleEffectDesc::kMaxEmitters; ++k) {
                const uint8_t id = e->auEmitterIds[k];
                slots.emplace_back(id == ParticleEffectDesc::kNoEmitter ? "" : man->GetEmitterDescription(id)->GetName().c_str(),
                                   e->auDelays[k]);
            }
        }
        return all;
    };
    StartManager();
    const std::map<std::string, Slots> fromBank = effects();
    const uint32_t descriptions = man->GetDescriptionCount();
    // Two empty results would compare as equal, so the first has to hold a fair number of effects.
    EXPECT_GE(fromBank.size(), 30u);
    // The first manager is told of its death and released before the second is made, since
    // StartManager expects the global pointer to be the new one.
    TaskDeathMessage death;
    man->HandleMessage(&death);
    man = nullptr;
    // An ASSERT, because with the bank still there the second run would read it again and compare
    // it with itself.
    ASSERT_TRUE(std::filesystem::remove(folders.Game() + "/Particles/ParticleData.qim"));
    StartManager();
    EXPECT_EQ(effects(), fromBank);
    EXPECT_EQ(man->GetDescriptionCount(), descriptions) << "every emitter some effect names";
}

}  // namespace
