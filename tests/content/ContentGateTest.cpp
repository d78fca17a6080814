// The content gate on the game folder this build staged: it passes and names every row's user;
// and each fault planted in a copy of the folder or of the sources fails, naming the row and
// its user. A copy is a tree of links to the staged files with only the planted file real.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/data/shapes/ShapeSet.h"
#include "tests/tools/ToolEngineTest.h"
#include "tools/bundle/BundleCompiler.h"
#include "tools/lang/LanguageCompiler.h"
#include "tools/contentcheck/ContentGate.h"
#include "tools/contentcheck/SourceScan.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text)
{
    fs::remove(path);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A tree of links to every file below the source.
void LinkTree(const fs::path& from, const fs::path& to)
{
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / e.path().lexically_relative(from);
        if (e.is_directory()) fs::create_directories(target);
        else fs::create_symlink(e.path(), target);
    }
}

class ContentGateTest : public ToolEngineTest {
public:
    void SetUp() override
    {
        ToolEngineTest::SetUp();
        char pattern[] = "/tmp/qim_gate_XXXXXX";
        m_dir = mkdtemp(pattern);
        input = CheckoutGateInput(QIM_SOURCE_DIR, QIM_CONTENT_DIR);
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        ToolEngineTest::TearDown();
    }
    // The game folder's copy, planted by the caller.
    fs::path CopyGameFolder()
    {
        LinkTree(QIM_CONTENT_DIR, m_dir / "game");
        input.gameFolder = (m_dir / "game").string();
        return m_dir / "game";
    }
    fs::path CopyContent()
    {
        LinkTree(QIM_SOURCE_DIR "/content", m_dir / "content");
        input.contentDir = (m_dir / "content").string();
        return m_dir / "content";
    }
    bool Run()
    {
        out.str("");
        err.str("");
        return RunContentGate(input, out, err, &counts);
    }

    fs::path m_dir;
    GateInput input;
    GateCounts counts;
    std::ostringstream out, err;
};

TEST_F(ContentGateTest, TheStagedGameFolderPassesAndTheReportNamesEveryRowsUser)
{
    EXPECT_TRUE(Run()) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(counts.uFailed, 0u);
    EXPECT_GT(counts.uPassed, 2000u);
    const std::string report = out.str();
    // A patterned row and a row of the code, each with what asks for it.
    EXPECT_NE(report.find("Samples Speech/%s/%s (1881 names): found; for each voice's speech \"Speech/<bank>/<name>\" "
                          "(content/names/Audio.csv:5)"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Resources NewLandscape: found; for the code at game/world/landscape/iPhoneLandscape.cpp:"),
              std::string::npos);
    // The rows of the stages still open, and the names the code asks for before they are made,
    // are reported and counted as not yet due, never as passed.
    EXPECT_GT(counts.uNotDue, 0u);
    EXPECT_NE(report.find("Layouts %s (8 names): not yet due (c12); for the network lobby screens' layout texts"),
              std::string::npos);
    EXPECT_EQ(counts.uLeftOut, 13u);
    EXPECT_NE(report.find("Bundles Temp.bdl: left out: the flow's table names it, but nothing loads it"), std::string::npos);
    EXPECT_NE(report.find("Layouts %s (12 names): left out: no screen builds from these slots"), std::string::npos);
    EXPECT_NE(report.find("name index: at most "), std::string::npos);
    EXPECT_NE(report.find("match: at most 124 mesh instances of 128 (GRM.MaxMeshes)"), std::string::npos);
}

// The planted faults: each in a copy, each failing with the row and its user.
TEST_F(ContentGateTest, EachPlantedFaultFailsNamingTheRowAndItsUser)
{
    const struct {
        const char* what;
        std::function<void(ContentGateTest*)> plant;
        std::vector<std::string> failure;  // all in one line of the errors
    } cases[] = {
        {"a removed sample",
         [](ContentGateTest* t) { fs::remove(t->CopyGameFolder() / "Audio/Speech/Dutch/ouch.wav"); },
         {"content/names/Audio.csv:5: the Samples name \"Speech/Dutch/ouch\", for each voice's speech",
          "no file Audio/Speech/Dutch/ouch.wav"}},
        {"a removed clip",
         [](ContentGateTest* t) {
             const fs::path model = t->CopyContent() / "bundles/markers/Reticle.json";
             std::string text = ReadText(model);
             text.replace(text.find("\"RetTarget\""), 11, "\"RetAimed\"");
             WriteText(model, text);
         },
         {"content/names/Models.csv:", "the Clips name \"Reticle/RetTarget\", for the target marker as it is set",
          "the model Reticle has no clip RetTarget"}},
        {"a renamed key",
         [](ContentGateTest* t) {
             // The English banks built again from the texts with one key renamed.
             const fs::path game = t->CopyGameFolder(), texts = t->m_dir / "text", built = t->m_dir / "built";
             std::string english = ReadText(QIM_SOURCE_DIR "/content/text/en.tsv");
             english.replace(english.find("\nTUTText.2.3\t"), 13, "\nTUTText.2.03\t");
             WriteText(texts / "en.tsv", english);
             const std::string font = QIM_SOURCE_DIR "/content/fonts/GameFont.txt", in = texts.string(), out = built.string();
             char* argv[] = {const_cast<char*>("langc"), const_cast<char*>(font.c_str()), const_cast<char*>(in.c_str()),
                             const_cast<char*>(out.c_str())};
             std::ostringstream said;
             ASSERT_EQ(RunLanguageCompiler(4, argv, said, said), 0) << said.str();
             for (const char* bank : {"English.qim", "EnglishFE.qim"})
                 WriteText(game / "Language" / bank, ReadText(built / "Language" / bank));
         },
         {"content/names/Texts.csv:4: the Texts name \"TUTText.2.3\", for the second tutorial's steps",
          "the English banks have no such key"}},
        {"a hi-fi model without a clip of its model",
         [](ContentGateTest* t) {
             const fs::path content = t->CopyContent();
             std::string model = ReadText(content / "bundles/themes/Manhattan.json");
             model.replace(model.find("\"SDLoop\""), 8, "\"SDHold\"");
             WriteText(content / "bundles/themes/ManhattanHiFi.json", model);
             std::string manifest = ReadText(content / "bundles/Bundles.json");
             const size_t entry = manifest.find("\"ResourceId\": \"ManhattanHiFi\", \"Mesh\": \"themes/Manhattan.json\"");
             ASSERT_NE(entry, std::string::npos);
             manifest.replace(manifest.find("themes/Manhattan.json", entry), 21, "themes/ManhattanHiFi.json");
             WriteText(content / "bundles/Bundles.json", manifest);
         },
         {"the model ManhattanHiFi lacks the clip SDLoop of Manhattan"}},
        {"a 129th mesh instance",
         [](ContentGateTest* t) {
             const fs::path peaks = t->CopyContent() / "rules/peak_instances.csv";
             WriteText(peaks, ReadText(peaks) + "match,mesh,5,the extra sheep\n");
             },
         {"129 mesh instances at the peak of match Manhattan (device type 3) but GRM.MaxMeshes is 128",
          "5 the extra sheep (content/rules/peak_instances.csv:"}},
        {"a tuning text no slot holds",
         [](ContentGateTest* t) { WriteText(t->CopyContent() / "tuning/Weapons/SentryGun.txt", "Damage = 10\n"); },
         {"content/tuning/Weapons/SentryGun.txt: no slot of the tuning archive has this name"}},
        {"a binary file among the sources",
         [](ContentGateTest* t) { WriteText(t->CopyContent() / "levels/Island.png", std::string("\x89PNG\0\0", 6)); },
         {"content/levels/Island.png: a binary file among the sources"}},
        {"a changed mask byte",
         [](ContentGateTest* t) {
             const fs::path file = t->CopyGameFolder() / "Landscape/Explosions.Lup";
             const std::string bytes = ReadText(file);
             ShapeSet set;
             set.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true);
             std::vector<LandscapeShape> shapes(set.GetCount());
             for (uint32_t i = 0; i < set.GetCount(); ++i) {
                 const LandscapeShape* s = set.GetShape(i);
                 const size_t n = size_t{s->uWidth} * s->uHeight;
                 shapes[i] = {s->uWidth, s->uHeight, s->uAnchorX, s->uAnchorY, nullptr, std::make_unique<uint8_t[]>(n)};
                 std::copy(s->pMask.get(), s->pMask.get() + n, shapes[i].pMask.get());
                 if (s->pColours) {
                     shapes[i].pColours = std::make_unique<uint8_t[]>(n * 3);
                     std::copy(s->pColours.get(), s->pColours.get() + n * 3, shapes[i].pColours.get());
                 }
             }
             shapes[0].pMask[0] ^= 1;
             std::vector<uint8_t> planted;
             ASSERT_TRUE(ShapeSet::Write(set.GetColourFlag(), shapes, &planted));
             WriteText(file, std::string(planted.begin(), planted.end()));
         },
         {"the logic content's hash is ", ", content/rules/logic_hash.txt records ",
          "is taken on there by a commit of its own"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        input.contentDir = QIM_SOURCE_DIR "/content";
        input.gameFolder = QIM_CONTENT_DIR;
        c.plant(this);
        EXPECT_FALSE(Run()) << c.what;
        bool named = false;
        std::istringstream lines(err.str());
        for (std::string line; std::getline(lines, line);) {
            bool all = true;
            for (const std::string& part : c.failure) all = all && line.find(part) != std::string::npos;
            named = named || all;
        }
        EXPECT_TRUE(named) << c.what << ":\n" << err.str();
    }
}

// Two bundles loaded together whose resources fold to one name: each alone is sound (the bundle
// compiler checks that), together the name index holds only one of them.
TEST_F(ContentGateTest, FoldedEqualNamesOfBundlesLoadedTogetherFail)
{
    const fs::path game = CopyGameFolder();
    const std::string manifest = R"({"BundleStrings": {"SceneNames": ["kScene3D"], "CallbackFunctions": [], "CustomData": []},
        "Bundles": [{"File": "NormalFrontend.bdl", "Descriptors": [{"Class": "XNullDescriptor", "ResourceId": "Star.Bo"}]}]})";
    std::vector<CompiledFile> files;
    std::string error;
    ASSERT_TRUE(CompileBundles(manifest, &files, &error)) << error;
    for (const CompiledFile& f : files)
        if (f.name == "NormalFrontend.bdl") WriteText(game / "Bundles" / f.name, f.bytes);
    // "Star.Bo" is no fold of the front end's "Star".
    EXPECT_TRUE(Run()) << err.str();
    const std::string renamed = std::string(manifest).replace(manifest.find("Star.Bo"), 7, "STAR");
    files.clear();
    ASSERT_TRUE(CompileBundles(renamed, &files, &error)) << error;
    for (const CompiledFile& f : files)
        if (f.name == "NormalFrontend.bdl") WriteText(game / "Bundles" / f.name, f.bytes);
    EXPECT_FALSE(Run());
    EXPECT_NE(err.str().find("contentcheck: the resources \"STAR\" of NormalFrontend.bdl and \"Star\" of FrontEndBundle.bdl "
                             "are one name to the name index, and both bundles are loaded in front end Manhattan (device type 3)"),
              std::string::npos)
        << err.str();
}

// A literal the code asks for that the contract lacks: a clip literal names no model, so a
// row of content/names must hold it.
TEST_F(ContentGateTest, ACodeLiteralAbsentFromTheContractFails)
{
    WriteText(m_dir / "code/Somersault.cpp", "void Play(BaseMesh* m) { m->PlayAnim(m->FindAnim(\"Somersault\"), 0); }\n");
    input.codeFolders = CodeFolders();
    input.codeFolders.push_back((m_dir / "code").string());
    EXPECT_FALSE(Run());
    EXPECT_NE(err.str().find("Somersault.cpp:1 asks for the clip \"Somersault\", which no contract row of content/names holds"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(counts.uFailed, 1u) << err.str();
}

// The contract is checked before anything is read: a faulty row fails with the game folder
// absent, and with nothing but the row's fault.
TEST_F(ContentGateTest, AFaultyContractFailsBeforeAnyContentIsRead)
{
    const fs::path content = CopyContent();
    WriteText(content / "names/Planted.csv", "Resources,G%d,1-31,c7,\n");
    input.gameFolder = (m_dir / "nowhere").string();
    EXPECT_FALSE(Run());
    EXPECT_EQ(err.str(), "contentcheck: content/names/Planted.csv:1: the row of \"G%d\" names no user\n");
}

// No manifest: one message, never a pass.
TEST_F(ContentGateTest, AMissingManifestFailsWithOneMessage)
{
    const fs::path content = CopyContent();
    fs::remove(content / "bundles/Bundles.json");
    EXPECT_FALSE(Run());
    EXPECT_EQ(err.str(), "contentcheck: " + (content / "bundles/Bundles.json").string() +
                             ": the bundle manifest is missing or unreadable\n");
    WriteText(content / "bundles/Bundles.json", "{\"Bundles\": ");
    EXPECT_FALSE(Run());
    EXPECT_NE(err.str().find("the bundle manifest is no object"), std::string::npos) << err.str();
}

TEST_F(ContentGateTest, AWrongCommandLineGivesTheUsage)
{
    const char* argv[] = {"contentcheck", "--hash"};
    EXPECT_EQ(RunContentCheck(2, argv, out, err), 2);
    EXPECT_NE(err.str().find("usage: contentcheck [--hash] CHECKOUT GAME-FOLDER"), std::string::npos);
}

}  // namespace
