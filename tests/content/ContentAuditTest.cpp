// The audit of the staged game folder through the engine itself: in each load scenario the
// graphical resource manager, sized by the engine settings, loads the scenario's bundles as the
// flow does (those of the phase stay while the themes come and go), and every resource the
// contract holds that the scenario loads is created; every clip of the contract and every row
// of the clip-length table is found and measured on the model's instance, and each theme's hi-fi
// model keeps the clips of its model; every text key of the contract is looked up in the English
// banks as the text manager looks them up, and every sample of the contract is opened and read;
// the front end's longest texts fit their text blocks in the built font.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "frontend/framework/windows/TextLayout.h"
#include "game/framework/TextMan.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/storage/XEngineSettings.h"
#include "tests/tools/ToolEngineTest.h"
#include "tools/bundle/BundleCompiler.h"
#include "tools/contentcheck/ContentGate.h"
#include "tools/contentcheck/LoadScenarios.h"
#include "tools/contentcheck/LogicHash.h"
#include "tools/lang/LanguageSource.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ContentAuditTest : public ToolEngineTest {
protected:
    void SetUp() override
    {
        ToolEngineTest::SetUp();
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        grm = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
        ASSERT_TRUE(grm);
        const char* const pools[] = {"GRM.MaxBitmaps", "GRM.MaxMeshes", "GRM.MaxCustom", "GRM.MaxSpriteSets",
                                     "GRM.MaxParticleSets", "GRM.MaxText", "GRM.MaxNulls"};
        for (uint32_t kind = 0; kind < 7; ++kind) {
            uint32_t size = 0;
            GetEngineSetting(pools[kind], &size);
            ASSERT_EQ(grm->SetPoolSize(kind, static_cast<uint16_t>(size)), S_OK) << pools[kind];
        }
        const std::string strings = ReadText(QIM_CONTENT_DIR "/Bundles/BundleStrings.qim");
        ASSERT_EQ(grm->LoadBundleStringTablesEx("bundles:/BundleStrings.qim", strings.data(), static_cast<uint32_t>(strings.size())),
                  S_OK);
        const GateInput input = CheckoutGateInput(QIM_SOURCE_DIR, QIM_CONTENT_DIR);
        StageList stages;
        std::vector<ContractRow> rows;
        std::vector<std::string> faults;
        ASSERT_TRUE(ReadContract(input, &rows, &stages, &faults)) << faults.front();
        for (const ContractRow& row : rows)
            if (!row.bLeftOut && (row.stage.empty() || stages.done.count(row.stage))) due.push_back(row);
    }
    void TearDown() override
    {
        grm = nullptr;
        ToolEngineTest::TearDown();
    }

    void Load(const std::string& file)
    {
        auto [it, fresh] = bytes.emplace(file, std::string());
        if (fresh) it->second = ReadText(game / "Bundles" / file);
        const std::string path = "bundles:/" + file;
        EXPECT_EQ(grm->LoadBundleEx(path.c_str(), it->second.data(), static_cast<uint32_t>(it->second.size())), S_OK) << file;
    }
    void Unload(const std::string& file) { EXPECT_EQ(grm->UnloadBundle(("bundles:/" + file).c_str()), S_OK) << file; }

    // The contract's models (of resource, mesh and clip rows) the manager finds now.
    std::set<std::string> Findable()
    {
        std::set<std::string> found;
        for (const ContractRow& row : due)
            if (const std::string model = ModelOf(row); !model.empty() && grm->FindDescriptor(model.c_str())) found.insert(model);
        return found;
    }
    static std::string ModelOf(const ContractRow& row)
    {
        if (row.kind == "Clips") return row.name.substr(0, row.name.rfind('/'));
        return row.kind == "Resources" || row.kind == "Meshes" ? row.name : std::string();
    }
    static std::string ClipOf(const ContractRow& row) { return row.name.substr(row.name.rfind('/') + 1); }

    // Creates every contract resource the scenario's bundles brought (those the manager did not
    // find before them) and measures every contract clip on it; each one made is marked, each
    // fault kept with the row and its user.
    void Audit(const std::string& scenario, const std::set<std::string>& before)
    {
        for (const ContractRow& row : due) {
            const std::string model = ModelOf(row);
            if (model.empty() || before.count(model) || !grm->FindDescriptor(model.c_str())) continue;
            const std::string what = row.kind + " " + row.name + " for " + row.user + " (" + row.where + ") in " + scenario;
            QimPtr<IXResourceInstance> instance;
            if (grm->CreateInstance(model.c_str(), instance.Receive(), 255, 0) < 0 || !instance) {
                faults.push_back("not made: " + what);
                continue;
            }
            if (row.kind != "Resources" && instance->GetKind() != kResourceMesh) faults.push_back("no mesh: " + what);
            if (row.kind == "Clips" && instance->GetKind() == kResourceMesh) {
                auto* mesh = static_cast<XMeshInstance*>(instance.get());
                uint32_t index = 0;
                if (mesh->FindAnimClip(ClipOf(row).c_str(), &index) < 0) faults.push_back("no clip: " + what);
                else if (!(mesh->GetAnimLength(index) > 0.0f)) faults.push_back("a clip of no length: " + what);
            }
            made.insert(row.kind + " " + row.name);
        }
    }
    // The faults kept so far, one a line.
    std::string Faults() const
    {
        std::string text;
        for (const std::string& f : faults) text += f + "\n";
        return text;
    }

    QimPtr<XGraphicalResourceManager> grm;
    std::vector<ContractRow> due;
    std::map<std::string, std::string> bytes;
    std::set<std::string> made;
    std::vector<std::string> faults;
    fs::path game = QIM_CONTENT_DIR;
};

// The flow's scenarios on each device class: the boot bundles stay; the front end's and the
// match's come and go with their themes.
TEST_F(ContentAuditTest, EveryContractResourceAndClipIsMadeInTheScenariosThatLoadIt)
{
    const std::vector<std::string> phases[2] = {{"NormalFrontend.bdl", "FrontEndBundle.bdl"}, {"NormalGame.bdl", "GameBundle.bdl"}};
    for (uint32_t device : {3u, 7u}) {
        const std::string on = " (device type " + std::to_string(device) + ")";
        std::vector<std::string> boot;
        for (const LoadScenario& s : MakeLoadScenarios())
            if (s.uDeviceType == device && s.name == "boot" + on) boot = s.bundles;
        ASSERT_FALSE(boot.empty());
        for (const std::string& b : boot) Load(b);
        Audit("boot" + on, {});
        for (int match = 0; match < 2; ++match) {
            const std::string phase = match ? "match" : "front end";
            std::set<std::string> before = Findable();
            for (const std::string& b : phases[match]) Load(b);
            Audit(phase + on, before);
            before = Findable();
            for (uint32_t t = 0; t < kThemeCount; ++t) {
                Load(ThemeBundle(t));
                Audit(phase + " " + ThemeName(t) + on, before);
                // The campaign screen's themes 0 to 5 with the current one.
                if (!match) {
                    for (uint32_t k = 0; k < 6; ++k)
                        if (k != t) Load(ThemeBundle(k));
                    Audit("campaign " + std::string(ThemeName(t)) + on, before);
                    for (uint32_t k = 0; k < 6; ++k)
                        if (k != t) Unload(ThemeBundle(k));
                }
                // A theme change: the next theme with this one.
                const uint32_t next = (t + 1) % kThemeCount;
                Load(ThemeBundle(next));
                Audit("theme change " + std::string(ThemeName(t)) + " to " + ThemeName(next) + " in the " + phase + on, before);
                Unload(ThemeBundle(next));
                Unload(ThemeBundle(t));
            }
            for (const std::string& b : phases[match]) Unload(b);
        }
        for (const std::string& b : boot) Unload(b);
    }
    EXPECT_EQ(Faults(), "");
    // Every row was made somewhere.
    for (const ContractRow& row : due) {
        if (ModelOf(row).empty()) continue;
        EXPECT_TRUE(made.count(row.kind + " " + row.name))
            << row.kind << " " << row.name << " for " << row.user << " (" << row.where << "): no scenario loads it";
    }
}

// A clip removed from a staged bundle (the theme's bundle made again by the bundle compiler from
// a copy of its sources in which the splash's clip has another name) fails, with the row and its user.
TEST_F(ContentAuditTest, AClipRemovedFromAStagedBundleFails)
{
    char pattern[] = "/tmp/qim_audit_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    fs::copy(QIM_SOURCE_DIR "/content/bundles", dir / "bundles", fs::copy_options::recursive);
    const fs::path splash = dir / "bundles/splashes/Splash.json";
    std::string source = ReadText(splash);
    ASSERT_NE(source.find("\"Go\""), std::string::npos);
    source.replace(source.find("\"Go\""), 4, "\"Went\"");
    std::ofstream(splash, std::ios::binary | std::ios::trunc) << source;
    nlohmann::json manifest = nlohmann::json::parse(ReadText(dir / "bundles/Bundles.json"));
    nlohmann::json theme;
    for (const nlohmann::json& b : manifest["Bundles"])
        if (b["File"] == "ManhattanTheme.bdl") theme = b;
    manifest["Bundles"] = nlohmann::json::array({theme});
    manifest.erase("ClipLengths");
    manifest.erase("ModelRules");
    std::vector<CompiledFile> files;
    std::string error;
    ASSERT_TRUE(CompileBundles(manifest.dump(), &files, &error, {(dir / "bundles").string(), QIM_FONT_FOLDER})) << error;
    for (const CompiledFile& f : files)
        if (f.name == "ManhattanTheme.bdl") bytes[f.name] = f.bytes;
    fs::remove_all(dir);
    ASSERT_TRUE(bytes.count("ManhattanTheme.bdl"));

    for (const char* b : {"SuperBundle.bdl", "NormalGame.bdl", "GameBundle.bdl"}) Load(b);
    const std::set<std::string> before = Findable();
    Load("ManhattanTheme.bdl");
    Audit("match Manhattan", before);
    EXPECT_EQ(Faults(), "no clip: Clips Splash_Manhattan/Go for the water manager's splash as it plays "
                        "(content/names/Models.csv:12) in match Manhattan\n");
    for (const char* b : {"ManhattanTheme.bdl", "GameBundle.bdl", "NormalGame.bdl", "SuperBundle.bdl"}) Unload(b);
}

// Every row of the clip-length table on the model's instance: the clip is there with the
// table's length, and each theme's hi-fi model keeps its model's clips.
TEST_F(ContentAuditTest, ClipLengthsAndHiFiClipsHoldOnTheInstances)
{
    for (const char* b : {"SuperBundle.bdl", "GameBundle.bdl"}) Load(b);
    auto instance = [&](const std::string& model) {
        QimPtr<IXResourceInstance> made;
        if (grm->CreateInstance(model.c_str(), made.Receive(), 255, 0) < 0 || !made || made->GetKind() != kResourceMesh)
            return QimPtr<XMeshInstance>();
        return QimPtr<XMeshInstance>(static_cast<XMeshInstance*>(made.get()));
    };
    std::istringstream table(ReadText(QIM_SOURCE_DIR "/content/rules/clip_lengths.csv"));
    std::string line;
    std::getline(table, line);
    uint32_t rows = 0;
    for (int number = 2; std::getline(table, line); ++number) {
        std::istringstream fields(line);
        std::string model, clip, frames, length;
        std::getline(fields, model, ',');
        std::getline(fields, clip, ',');
        std::getline(fields, frames, ',');
        std::getline(fields, length, ',');
        const QimPtr<XMeshInstance> mesh = instance(model);
        ASSERT_TRUE(mesh) << "clip_lengths.csv:" << number << ": " << model;
        uint32_t index = 0;
        ASSERT_GE(mesh->FindAnimClip(clip.c_str(), &index), 0) << "clip_lengths.csv:" << number << ": " << model << "/" << clip;
        EXPECT_NEAR(mesh->GetAnimLength(index), std::stod(length), 1e-4) << "clip_lengths.csv:" << number;
        ++rows;
    }
    EXPECT_GE(rows, 304u);
    for (const char* b : {"SuperBundle.bdl", "GameBundle.bdl"}) Unload(b);

    for (uint32_t t = 0; t < kThemeCount; ++t) {
        Load(ThemeBundle(t));
        const QimPtr<XMeshInstance> model = instance(ThemeName(t));
        const QimPtr<XMeshInstance> hiFi = instance(std::string(ThemeName(t)) + "HiFi");
        ASSERT_TRUE(model && hiFi) << ThemeName(t);
        EXPECT_GE(hiFi->GetAnimCount(), model->GetAnimCount()) << ThemeName(t);
        for (const ContractRow& row : due)
            if (row.kind == "Clips" && ModelOf(row) == ThemeName(t)) {
                uint32_t index = 0;
                EXPECT_GE(hiFi->FindAnimClip(ClipOf(row).c_str(), &index), 0) << ThemeName(t) << "HiFi lacks " << ClipOf(row);
            }
        Unload(ThemeBundle(t));
    }
}

// Every text key of the contract, looked up in the English banks as the text manager does.
TEST_F(ContentAuditTest, EveryContractKeyIsFoundInTheEnglishBanks)
{
    XDataResourceManager* drm = XDataResourceManager::CreateWithLimits(XDataResourceManager::kDefaultCapacity, 1);
    ASSERT_TRUE(drm);
    for (uint8_t group : {TextMan::kGameGroup, TextMan::kFrontEndGroup}) {
        const std::string bank = ReadText(std::string(QIM_CONTENT_DIR "/") + (TextMan::kLanguageTables[0][group] + 6));
        EXPECT_GE(drm->LoadBankFromMemory(bank.data(), static_cast<uint32_t>(bank.size()), group, TextMan::kLoadFlags), 0);
    }
    uint32_t keys = 0;
    for (const ContractRow& row : due)
        if (row.kind == "Texts") {
            const char* text = nullptr;
            EXPECT_TRUE(drm->GetString(row.name.c_str(), &text) >= 0 && text)
                << row.name << " for " << row.user << " (" << row.where << ")";
            ++keys;
        }
    EXPECT_GT(keys, 55u);
    drm->Release();
}

// The longest texts of the front end in the built "Font": the longest page of the help book and
// the credits with a version line after them each lay out within the text block's 200 lines at
// their screen's sizes and wrap, no line wider than the wrap.
TEST_F(ContentAuditTest, TheLongestHelpPageAndTheCreditsFitTheTextBlock)
{
    Load("Lang_EU.bdl");
    ASSERT_TRUE(grm->FindDescriptor("Font"));
    std::vector<std::string> problems;
    std::map<std::string, std::string> english;
    for (const LanguageText& t : ReadLanguageSource("en.tsv", ReadText(QIM_SOURCE_DIR "/content/text/en.tsv"),
                                                    LanguageCharacters{{{0, 0x10FFFF}}}, &problems))
        english[t.key] = t.text;
    EXPECT_EQ(problems, std::vector<std::string>{});
    // The lines of the text as the screen lays it out; the widest in *pWidest.
    auto layOut = [](const std::string& text, float textSize, float boxHeight, float wrap, float* pWidest) {
        TextLayout layout;
        layout.Init(0.0f, 48.0f, 23, 1, 1, 0xFFFAFAFAu, 0xFF000000u, 0, textSize, 2.0f, boxHeight);
        XString t(text.c_str());
        layout.SetText(t, 0, wrap);
        *pWidest = layout.GetWidestLine();
        return layout.GetLineCount();
    };

    // The help book's page bodies, 19 high at a wrap of 415 in a box of seven lines.
    const char* const pages[] = {"FE.Tut.Intro1",     "FE.Tut.Rules1",       "FE.Tut.Walk",         "FE.Tut.Jump",
                                 "FE.Tut.CamMove",    "FE.Tut.CamZoom",      "FE.Tut.Cam.Centre",   "FE.Tut.WeapPanel",
                                 "FE.Tut.WeapPanel2", "FE.Tut.Fuse",         "FE.Tut.Aim1",         "FE.Tut.AimReticle",
                                 "FE.Tut.Fire",       "FEText.SecondaryFire", "FE.Tut.GoldenDonkey", "FEText.HUDToggle"};
    std::string longest;
    for (const char* page : pages) {
        ASSERT_TRUE(english.count(page)) << page;
        if (english[page].size() > longest.size()) longest = english[page];
    }
    float widest = 0.0f;
    const uint32_t help = layOut(longest, 19.0f, 138.0f, 415.0f, &widest);
    EXPECT_GE(help, 3u) << longest;
    EXPECT_LE(help, TextLayout::kMaxLines);
    EXPECT_GT(widest, 0.0f);
    EXPECT_LE(widest, 415.0f);

    // The credits and the version line after them, 18 high at a wrap of 385 in a box of eight
    // lines; they name the font and its licence.
    const std::string credits = english["FEXText.Credits"] + "Jan 11 2017 10:00:36 - Ver 1.500 [1.0] (F)";
    EXPECT_NE(credits.find("DejaVu Sans Bold"), std::string::npos);
    EXPECT_NE(credits.find("licence"), std::string::npos);
    const uint32_t lines = layOut(credits, 18.0f, 160.0f, 385.0f, &widest);
    EXPECT_GE(lines, 20u);
    EXPECT_LE(lines, TextLayout::kMaxLines);
    EXPECT_LE(widest, 385.0f);
}

// Every sample of the contract opens as a whole WAVE file with frames in it.
TEST_F(ContentAuditTest, EveryContractSampleOpensWithItsFrames)
{
    uint32_t samples = 0;
    for (const ContractRow& row : due)
        if (row.kind == "Samples") {
            uint64_t frames = 0;
            EXPECT_TRUE(WaveFrameCount(ReadText(fs::path(QIM_CONTENT_DIR) / "Audio" / (row.name + ".wav")), &frames) && frames > 0)
                << row.name << " for " << row.user << " (" << row.where << ")";
            ++samples;
        }
    EXPECT_EQ(samples, 126u + 33u * 57u);
}

}  // namespace
