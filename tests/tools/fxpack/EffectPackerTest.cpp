// The particle packer: the emitter bank, the effect list (bare newlines, and the viewer's copy
// with CRLF) and the effect files of a manifest; refusals with their entry and reason, and
// nothing written; the game's built particle files with their byte-identical rebuild and the
// effect names the game asks for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "src/app/data/XDataBank.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "src/xml/XXmlObjectIn.h"
#include "tests/support/TestEngine.h"
#include "tools/ObjectFileTool.h"
#include "tools/fxpack/EffectPacker.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR bytes, which the comparisons depend on. A file that cannot be opened reads
// as an empty string, so a missing file shows up as a difference from the expected bytes.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a folder of its own and the engine with the packer's classes. Tests either call
// PackEffects in memory or go through Run, which drives the program's entry point with real files.
class EffectPackerTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueObjectFileClasses();
        QueueEffectPackerClasses();
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        // A writable array is needed, since mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/qim_fxpack_XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the folder goes first, then the engine.
        fs::remove_all(m_dir);
        EngineTest::TearDown();
    }
    // fxpack on the manifest text into the folder (checked against the bundle manifest text
    // when one is given); its exit code, the error line in *pError.
    int Run(const std::string& manifest, const fs::path& out, std::string* pError = nullptr, const std::string& bundles = "")
    {
        // The number goes up with each run, so a caller that needs the manifest's path for an
        // expected error must build it from m_n before calling. The first run of a test writes
        // m0.json, the second m1.json.
        const std::string path = (m_dir / ("m" + std::to_string(m_n++) + ".json")).string();
        const std::string bundlePath = (m_dir / "bundles.json").string();
        std::ofstream(path) << manifest;
        // Written on each run, even with empty text, but passed to the program only when the text
        // is not empty. The path stays the same, so a later run replaces the earlier bundle
        // manifest.
        std::ofstream(bundlePath) << bundles;
        // Made here so that a refused run leaves an existing, empty folder: fs::is_empty would
        // throw on a missing one.
        fs::create_directories(out);
        std::ostringstream err;
        const char* plain[] = {"fxpack", path.c_str(), out.c_str()};
        const char* checked[] = {"fxpack", "--bundles", bundlePath.c_str(), path.c_str(), out.c_str()};
        // The counts must match the two arrays: three arguments for the plain form, five with the
        // option and its path.
        const int rc = bundles.empty() ? RunEffectPacker(3, plain, err) : RunEffectPacker(5, checked, err);
        if (pError) *pError = err.str();
        return rc;
    }
    // Returns null when the bytes do not load or the root is not a data bank. ASSERT macros cannot
    // be used in a function that returns a value, so callers assert on the result instead.
    static QimPtr<XDataBank> Bank(const std::string& bytes)
    {
        QimPtr<IXSerializable> root;
        EXPECT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()), S_OK);
        if (!root || !ClassDerivesFrom(root->GetClass(), XDataBank::GetClassObject())) return nullptr;
        return static_cast<XDataBank*>(root.get());
    }

    fs::path m_dir;
    // Number of the next manifest file. It starts from 0 in each test, because gtest builds a new
    // fixture object for each one.
    int m_n = 0;
};

// Holds the variations the first test looks for: fields given as a number, an enum name and a
// nested object, a delay given and one left out, and an effect without emitters.
const char kManifest[] = R"({
  "Emitters": [
    { "Class": "XBasicEmitter", "Name": "Sparks", "MaxParticles": 64, "BlendMode": "kBlendModeAdditive",
      "LifeSpan": 0.1, "InitialColour": { "r": 1, "g": 0.5, "b": 0, "a": 1 } },
    { "Class": "XMissileTrailEmitter", "Name": "Trail", "Rate": 40 } ],
  "Effects": [
    { "Name": "Boom", "Emitters": [ { "Emitter": "Sparks", "Delay": 0.25 }, { "Emitter": "Trail" } ] },
    { "Name": "Puff", "Emitters": [] } ]
})";

TEST_F(EffectPackerTest, PacksTheBankTheListsAndTheEffectFiles)
{
    std::vector<PackedFile> files;
    std::string error;
    ASSERT_TRUE(PackEffects(kManifest, &files, &error)) << error;
    // One bank, one list, two effect files, the viewer's list and two emitter files: 1 + 1 + 2 + 1
    // + 2 = 7. The count is asserted because the lines below index up to files[6].
    ASSERT_EQ(files.size(), 7u);
    // The order is part of the contract here, as the rest of the test picks files by position.
    const char* paths[] = {"Particles/ParticleData.qim", "Particles/ParticleList.txt", "Particles/Boom.txt",
                           "Particles/Puff.txt", "CommonData/Particles/ParticleList.txt", "Particles/Sparks.xml",
                           "Particles/Trail.xml"};
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(files[i].path, paths[i]);
    EXPECT_EQ(files[1].bytes, "// The particle effects, one effect file a line.\nBoom.txt\nPuff.txt\n");
    // Each emitter block is three lines, in the order the manifest lists them. Trail gives no
    // delay and still gets a Delay line, with 0.
    EXPECT_EQ(files[2].bytes,
              "// Boom\nFile = Sparks.xml\nName = Sparks\nDelay = 0.25\nFile = Trail.xml\nName = Trail\nDelay = 0\n");
    // An effect without emitters still gets its file, holding just the heading.
    EXPECT_EQ(files[3].bytes, "// Puff\n");
    EXPECT_EQ(files[4].bytes, "// The particle effects, one effect file a line.\r\nBoom.txt\r\nPuff.txt\r\n");

    QimPtr<XDataBank> bank = Bank(files[0].bytes);
    ASSERT_TRUE(bank);
    ASSERT_EQ(bank->m_ContainerResources.GetCount(), 2u);
    // The counts cannot be negative, so a sum of 0 means that both lists are empty.
    EXPECT_EQ(bank->m_IntResources.GetCount() + bank->m_StringTableResources.GetCount(), 0u);
    XContainerResourceDetails* first = bank->m_ContainerResources[0];
    EXPECT_STREQ(first->GetName().c_str(), "Sparks");
    // The class is checked before the static_cast below, which does no check of its own.
    ASSERT_TRUE(first->GetValue() && ClassDerivesFrom(first->GetValue()->GetClass(), XBasicEmitter::GetClassObject()));
    auto* sparks = static_cast<XBasicEmitter*>(first->GetValue());
    EXPECT_STREQ(sparks->GetName().c_str(), "Sparks") << "the manager matches the description's own name";
    EXPECT_EQ(sparks->GetMaxParticles(), 64u);
    EXPECT_EQ(sparks->GetBlendMode(), kBlendModeAdditive);
    // Exact comparison is meant: 0.1 has no exact binary form, so the stored value must be the
    // same float that the literal 0.1f gives.
    EXPECT_EQ(sparks->GetLifeSpan(), 0.1f);
    EXPECT_EQ(sparks->GetInitialColour()->g, 0.5f);
    EXPECT_EQ(sparks->GetInitialColour()->a, 1.0f);
    EXPECT_EQ(sparks->GetMaxSpreadAngle(), 0.0f) << "a field left out keeps its default";
    XContainerResourceDetails* second = bank->m_ContainerResources[1];
    ASSERT_TRUE(second->GetValue() &&
                ClassDerivesFrom(second->GetValue()->GetClass(), XMissileTrailEmitter::GetClassObject()));
    EXPECT_EQ(static_cast<XMissileTrailEmitter*>(second->GetValue())->GetRate(), 40.0f);

    // Each emitter file reads back as the bank's description: the same binary form.
    for (size_t i = 0; i < 2; ++i) {
        // Emitter files start at index 5 and follow the bank's order, so files[5] is compared with
        // container resource 0 (Sparks) and files[6] with resource 1 (Trail).
        const std::string& xml = files[5 + i].bytes;
        EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << files[5 + i].path;
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(xml.data(), static_cast<uint32_t>(xml.size()));
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        QimPtr<IXSerializable> loaded;
        ASSERT_EQ(reader->SetStream(stream), S_OK);
        ASSERT_EQ(reader->ReadObject(loaded.Receive(), nullptr), S_OK);
        std::string fromXml, fromBank;
        // Both objects are written out by the same function and the bytes compared, which covers
        // all that the binary form holds without naming each field.
        ASSERT_TRUE(BinaryObjectBytes(loaded, &fromXml, &error) && BinaryObjectBytes(bank->m_ContainerResources[i]->GetValue(), &fromBank, &error));
        EXPECT_EQ(fromXml, fromBank) << files[5 + i].path;
    }

    // The program writes the same files.
    ASSERT_EQ(Run(kManifest, m_dir / "out"), 0);
    for (const PackedFile& f : files) EXPECT_EQ(Read(m_dir / "out" / f.path), f.bytes) << f.path;
    // Worked through: 5381 * 33 = 177573, xor 97 gives 177604; times 33, xor 98 gives 5860902;
    // times 33, xor 99 gives 193409669, which is 0x0B873285.
    EXPECT_EQ(ParticleNameHash("abc"), 0x0B873285u) << "((5381 * 33 ^ 'a') * 33 ^ 'b') * 33 ^ 'c'";
}

// Each case is run through the program and must give exit code 1, one exact error line and an
// empty output folder. Entries are counted from 0, and the message carries the entry's name once
// that name has been accepted. For two equal names the second entry is the one reported.
TEST_F(EffectPackerTest, BadManifestsNameEntryAndReasonAndWriteNothing)
{
    const std::string sparks = R"({ "Class": "XBasicEmitter", "Name": "Sparks" })";
    // Puts the two lists' contents between fixed brackets, so a case spells out just the entry at
    // fault. An empty string gives an empty list.
    auto manifest = [&](const std::string& emitters, const std::string& effects) {
        return R"({ "Emitters": [)" + emitters + R"(], "Effects": [)" + effects + "] }";
    };
    // The effect is named Boom each time, so using it twice in one manifest gives the clash of
    // names that the last case expects.
    auto effect = [](const std::string& blocks) { return R"({ "Name": "Boom", "Emitters": [)" + blocks + "] }"; };
    std::string eleven, many;
    // Eleven blocks are one more than the 10 an effect may have. The comma goes before each block
    // but the first, as JSON allows no trailing comma.
    for (int i = 0; i < 11; ++i) eleven += std::string(i ? "," : "") + R"({ "Emitter": "Sparks" })";
    // Makes E0 to E56, 57 effects against a limit of 56. The names differ, so the refusal comes
    // from the count and not from a clash of names.
    for (int i = 0; i < 57; ++i) many += std::string(i ? "," : "") + R"({ "Name": "E)" + std::to_string(i) + R"(", "Emitters": [] })";
    const struct {
        // The reason is the part of the error line after the program name and the manifest's path,
        // which the loop puts in front.
        std::string text, reason;
    } cases[] = {
        {"[1]", "manifest: is not a JSON object"},
        {manifest(R"({ "Class": "XBasicEmitter", "Name": "Sparks", "LifeSpan": 1e400 })", ""),
         "manifest: is not JSON: number overflow parsing '1e400'"},
        {R"({ "Emitters": [] })", "manifest: has no \"Effects\" list"},
        {R"({ "Emitters": [], "Effects": [], "Sounds": [] })", "manifest: unknown key \"Sounds\""},
        {manifest(R"({ "Class": "XBasicEmitter" })", ""), "Emitters[0]: has no \"Name\" string"},
        {manifest(R"({ "Class": "XBasicEmitter", "Name": "Big Bang" })", ""),
         "Emitters[0]: name \"Big Bang\" is not 1 to 60 letters, digits or '_'"},
        {manifest(sparks + "," + sparks, ""), "Emitters[1]: name \"Sparks\" has the name hash of \"Sparks\""},
        {manifest(R"({ "Name": "Sparks" })", ""), "Emitters[0] \"Sparks\": has no class name"},
        {manifest(R"({ "Class": "XBasicEmitter", "Name": "Sparks", "Sparkle": 3 })", ""),
         "Emitters[0] \"Sparks\": unknown field \"Sparkle\""},
        {manifest(R"({ "Class": "XSparkler", "Name": "Sparks" })", ""),
         "Emitters[0] \"Sparks\": \"XSparkler\" is no emitter class"},
        {manifest(R"({ "Class": "XBasicEmitter", "Name": "Sparks", "LifeSpan": "long" })", ""),
         "Emitters[0] \"Sparks\": field \"LifeSpan\" does not take \"long\""},
        {manifest(R"({ "Class": "XBasicEmitter", "Name": "Sparks", "MaxParticles": -5 })", ""),
         "Emitters[0] \"Sparks\": field \"MaxParticles\" does not take -5"},
        {manifest(R"({ "Class": "XBasicEmitter", "Name": "Sparks", "BlendMode": "kBlendModeAdditve" })", ""),
         "Emitters[0] \"Sparks\": field \"BlendMode\" does not take \"kBlendModeAdditve\""},
        {manifest(R"({ "Class": "XBasicEmitter", "Name": "Sparks", "Active": 1 })", ""),
         "Emitters[0] \"Sparks\": field \"Active\" does not take 1"},
        {manifest(R"({ "Class": "XBasicEmitter", "Name": "Sparks", "WindVector": 2 })", ""),
         "Emitters[0] \"Sparks\": field \"WindVector\" does not take 2"},
        {manifest(R"({ "Class": "XGroup", "Name": "Sparks" })", ""), "Emitters[0] \"Sparks\": \"XGroup\" is no emitter class"},
        {manifest(R"({ "Class": "XBasicEmitter", "Name": "Sparks", "WindVector": { "x": [1] } })", ""),
         "Emitters[0] \"Sparks\": WindVector.x is not a value"},
        {manifest(sparks, effect(R"({ "Emitter": "Smoke" })")),
         "Effects[0] \"Boom\" emitter 0: names no emitter of the manifest: \"Smoke\""},
        {manifest(sparks, effect(R"({ "Emitter": "Sparks", "Delay": -0.5 })")),
         "Effects[0] \"Boom\" emitter 0: delay is not 0 to 4000000 seconds"},
        {manifest(sparks, effect(R"({ "Emitter": "Sparks", "Delay": "soon" })")),
         "Effects[0] \"Boom\" emitter 0: delay is not 0 to 4000000 seconds"},
        {manifest(sparks, effect(eleven)), "Effects[0] \"Boom\": more than 10 emitters"},
        {manifest(sparks, many), "Effects: more than 56"},
        {manifest(sparks, effect("") + "," + effect("")), "Effects[1]: name \"Boom\" has the name hash of \"Boom\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both this folder and the path below are built before Run raises m_n. With m_n at 3 they
        // are bad3 and m3.json, and Run then writes that same m3.json.
        const fs::path out = m_dir / ("bad" + std::to_string(m_n));
        std::string error;
        const std::string path = (m_dir / ("m" + std::to_string(m_n) + ".json")).string();
        EXPECT_EQ(Run(c.text, out, &error), 1);
        // Compared whole, so a second message or a missing newline fails too.
        EXPECT_EQ(error, "fxpack: " + path + ": " + c.reason + "\n");
        EXPECT_TRUE(fs::is_empty(out));
    }
}

// With the bundle manifest, every emitter draws with one of its particle descriptors, with no
// more frames than the descriptor's grid, and every particle descriptor is drawn by an emitter.
TEST_F(EffectPackerTest, EmittersDrawWithTheBundlesParticleDescriptors)
{
    // InitCallbackIndex picks from CallbackFunctions: Puffs has index 1, the 2x2 callback with 4
    // frames; Dots has index 2, the 1x1 callback; Land has index 0, Make, which does not count as
    // a particle callback. Land is therefore refused as an emitter's resource although the bundle
    // holds it.
    const std::string bundles = R"({"BundleStrings": {"CallbackFunctions": ["Make", "Create2x2AdditiveParticle", "Create1x1Particle"]},
        "Bundles": [{"File": "S.bdl", "Descriptors": [
            {"Class": "XCustomDescriptor", "ResourceId": "Puffs", "InitCallbackIndex": 1},
            {"Class": "XCustomDescriptor", "ResourceId": "Dots", "InitCallbackIndex": 2},
            {"Class": "XCustomDescriptor", "ResourceId": "Land", "InitCallbackIndex": 0}]}]})";
    // Each argument continues an emitter's object after its name, so it is either empty or starts
    // with a comma.
    auto manifest = [](const std::string& sparks, const std::string& smoke) {
        return R"({ "Emitters": [{ "Class": "XBasicEmitter", "Name": "Sparks")" + sparks +
               R"( }, { "Class": "XBasicEmitter", "Name": "Smoke")" + smoke + R"( }], "Effects": [] })";
    };
    const std::string dots = R"(, "GraphicalResource": "Dots")", puffs = R"(, "GraphicalResource": "Puffs")";
    // In the first three cases Smoke is sound and Sparks is at fault: an unknown resource, none
    // given (reported as an empty name) and a descriptor of another kind. The fourth asks for 5
    // frames of a 4-frame grid, and in the last each emitter is valid but Puffs is left undrawn.
    const struct {
        std::string manifest, reason;
    } cases[] = {
        {manifest(R"(, "GraphicalResource": "Particles")", puffs),
         "Emitters[0] \"Sparks\": \"GraphicalResource\" \"Particles\" is no particle descriptor of the bundles"},
        {manifest("", puffs), "Emitters[0] \"Sparks\": \"GraphicalResource\" \"\" is no particle descriptor of the bundles"},
        {manifest(R"(, "GraphicalResource": "Land")", puffs),
         "Emitters[0] \"Sparks\": \"GraphicalResource\" \"Land\" is no particle descriptor of the bundles"},
        {manifest(dots, puffs + R"(, "NumFrames": 5)"), "Emitters[1] \"Smoke\": \"NumFrames\" 5 is more than the 4 frames of \"Puffs\""},
        {manifest(dots, dots), "bundles: the particle descriptor \"Puffs\" is drawn by no emitter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest);
        const fs::path out = m_dir / ("bad" + std::to_string(m_n));
        const std::string path = (m_dir / ("m" + std::to_string(m_n) + ".json")).string();
        std::string error;
        EXPECT_EQ(Run(c.manifest, out, &error, bundles), 1);
        EXPECT_EQ(error, "fxpack: " + path + ": " + c.reason + "\n");
        EXPECT_TRUE(fs::is_empty(out));
    }
    // The limit itself is allowed: 4 frames fill the 2x2 grid of Puffs.
    EXPECT_EQ(Run(manifest(dots, puffs + R"(, "NumFrames": 4)"), m_dir / "good", nullptr, bundles), 0);
    std::string error;
    // The emitters are the valid ones here and the bundle text is at fault: JSON, but an array.
    // The error must then name bundles.json and not the particle manifest.
    EXPECT_EQ(Run(manifest(dots, puffs), m_dir / "none", &error, "[1]"), 1);
    EXPECT_EQ(error, "fxpack: " + (m_dir / "bundles.json").string() + ": manifest: not a JSON object with a \"Bundles\" list\n");
}

// The effects the game starts by name.
const char* const kAskedFor[] = {
    "Explosion", "ExplosionDark", "ExplosionLight", "Cluster", "ClusterDark", "ClusterLight", "Dynamite",
    "DynamiteDark", "DynamiteLight", "Mine", "MineDark", "MineLight", "GasStrike", "DudMine", "PellumBlastedTrail",
    "markedForDeath01", "markedForDeath02", "markedForDeath03", "mag_attract", "mag_repell", "Teleport",
    "pneumatic_drill", "Lightning", "FlakCloud", "Idol", "DH_PetrolBombFire", "bunkerbombB", "Boomerang",
    "ShotgunHit", "ShotgunShoot", "UziHit", "Uzi", "BazookaTrail", "Meteor", "Supertrail", "DropEffect",
    "BigExplosion", "BigExplosionDark", "BigExplosionLight", "DBallExplosion", "bunkerbombA", "FirePunch",
    "SentryGunBullets", "SentryGunSmoke", "SGDsmoke"};

// Packs the game's manifest twice and compares each file with the second run and with the built
// content, then follows the names from the effect list through the effect files to the bank and
// the emitter files.
TEST_F(EffectPackerTest, GameParticlesAreRebuiltByteForByteAndHoldTheAskedForEffects)
{
    const std::string manifest = Read(QIM_CONTENT_SOURCE_DIR "/particles/Particles.json");
    ASSERT_EQ(Run(manifest, m_dir / "one"), 0);
    ASSERT_EQ(Run(manifest, m_dir / "two"), 0);
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(m_dir / "one")) {
        // The walk also yields folders, which must not enter the count checked below.
        if (!e.is_regular_file()) continue;
        const fs::path relative = fs::relative(e.path(), m_dir / "one");
        const std::string bytes = Read(e.path());
        EXPECT_EQ(bytes, Read(m_dir / "two" / relative)) << relative;
        // If this fails after a change to the manifest or the packer, the built particle files no
        // longer match their source.
        EXPECT_EQ(bytes, Read(fs::path(QIM_CONTENT_DIR) / relative)) << relative;
        ++files;
    }

    // Every asked-for effect is listed, and every emitter its file names is in the bank and has
    // its own file.
    const fs::path built = QIM_CONTENT_DIR "/Particles";
    QimPtr<XDataBank> bank = Bank(Read(built / "ParticleData.qim"));
    ASSERT_TRUE(bank);
    // The 3 are the bank, the list and the viewer's list; the rest is one file per effect and one
    // per emitter. As each asked-for effect must also be listed, an extra effect in the manifest
    // fails here until its name is added to kAskedFor.
    EXPECT_EQ(files, 3u + std::size(kAskedFor) + bank->m_ContainerResources.GetCount());
    std::set<std::string> emitters;
    for (XContainerResourceDetails* d : bank->m_ContainerResources) emitters.insert(d->GetName().c_str());
    std::istringstream list(Read(built / "ParticleList.txt"));
    std::set<std::string> listed;
    // The heading line enters the set too. It does no harm, since the lookups are for exact file
    // names.
    for (std::string line; std::getline(list, line);) listed.insert(line);
    for (const char* name : kAskedFor) {
        SCOPED_TRACE(name);
        ASSERT_EQ(listed.count(std::string(name) + ".txt"), 1u);
        std::istringstream effect(Read(built / (std::string(name) + ".txt")));
        int blocks = 0;
        for (std::string line; std::getline(effect, line);) {
            // Name, Delay and heading lines are passed over, so blocks counts emitters and not
            // lines.
            if (line.rfind("File = ", 0) != 0) continue;
            ++blocks;
            // The prefix "File = " is 7 characters long: "File = Sparks.xml" gives Sparks.xml, and
            // without its last 4 characters Sparks, the name looked up in the bank.
            const std::string file = line.substr(7);
            ASSERT_EQ(file.substr(file.size() - 4), ".xml");
            EXPECT_EQ(emitters.count(file.substr(0, file.size() - 4)), 1u) << file;
            EXPECT_TRUE(fs::is_regular_file(built / file)) << file;
        }
        // The packer accepts an effect without emitters, so this is what keeps an effect the game
        // starts from being empty.
        EXPECT_GE(blocks, 1);
    }
}

TEST_F(EffectPackerTest, WrongCommandLineGivesTheUsage)
{
    std::ostringstream err;
    const char* argv[] = {"fxpack", "only-one"};
    // A wrong command line gives 2, apart from the 1 of a refused manifest.
    EXPECT_EQ(RunEffectPacker(2, argv, err), 2);
    EXPECT_EQ(err.str(), "usage: fxpack [--bundles BUNDLE-MANIFEST] MANIFEST OUT-FOLDER\n");
}

}  // namespace
