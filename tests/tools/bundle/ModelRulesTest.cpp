// The model rules of the bundle compiler: a cut-out model missing a clip or node the game looks
// up, with another clip 0, or with a clip length past the bound the game's timing needs fails the
// build with file, model, clip and reason, and so do rules it cannot read or that name a model
// the manifest does not build; the game's own rules hold for the committed content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/tools/ToolEngineTest.h"
#include "tools/bundle/BundleCompiler.h"
#include "tools/bundle/ModelRules.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A small creature: the clips the rules below ask for, each of the length the game's bounds
// allow at their edges (1/32 s frames: "LookFwdUp" 1.03125 s, "LookAround" 2 s, "Aim" 1 s,
// "AimNinjarope" 2.5 s, "Die" 2 s), and the nodes "Hat1" and "tail2".
const char kRig[] = R"({
  "Picture": {"width": 2, "height": 2, "shapes": [{"type": "rect", "left": 0, "top": 0, "right": 2, "bottom": 2, "colour": [9, 9, 9]}]},
  "Frames": [[0, 0, 2, 2]], "FrameLength": 0.03125,
  "Nodes": [{"Name": "Hat1", "Rect": [0, 0, 1, 1]}, {"Name": "tail2", "Rect": [0, 0, 1, 1]}],
  "Clips": [{"Name": "Base", "Frames": 1}, {"Name": "LookFwdUp", "Frames": 33}, {"Name": "LookAround", "Frames": 64},
            {"Name": "Aim", "Frames": 32}, {"Name": "AimNinjarope", "Frames": 80}, {"Name": "Die", "Frames": 64}]})";
const char kRules[] = R"({"Puppet": {
  "Clips": ["Base", "LookFwdUp", "LookAround", "Aim", "AimNinjarope", "Die"],
  "Nodes": ["Hat1", "tail2"],
  "Lengths": [{"Clips": ["LookFwdUp"], "Above": 1, "Why": "no wrap"}, {"Clips": ["LookAround"], "AtLeast": 2, "Why": "the phase"},
              {"Clips": ["Aim"], "AtLeast": 1}, {"Clips": ["AimNinjarope"], "AtLeast": 2.5}, {"Clips": ["Die"], "AtMost": 2}]}})";
const char kManifest[] = R"({"ModelRules": "rules.json", "BundleStrings": {"SceneNames": ["kSceneWorld"]},
  "Bundles": [{"File": "M.bdl", "Descriptors": [{"Class": "XMeshDescriptor", "ResourceId": "Puppet", "CutOut": "rig.json"}]}]})";

class ModelRulesTest : public ToolEngineTest {
protected:
    void SetUp() override
    {
        ToolEngineTest::SetUp();
        char pattern[] = "/tmp/qim_rules_XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        ToolEngineTest::TearDown();
    }
    // The error of the manifest compiled with the rig and rules, empty on success; a refused
    // manifest gives no file.
    std::string Compile(const json& rig, const json& rules)
    {
        std::ofstream(m_dir / "rig.json") << rig.dump();
        std::ofstream(m_dir / "rules.json") << rules.dump();
        std::vector<CompiledFile> files(1);
        std::string error;
        if (CompileBundles(kManifest, &files, &error, {m_dir.string(), QIM_FONT_FOLDER})) return "";
        EXPECT_TRUE(files.empty()) << error;
        return error.empty() ? "failed" : error;
    }
    fs::path m_dir;
};

TEST_F(ModelRulesTest, AModelBreakingARuleFailsWithFileModelClipAndReason)
{
    EXPECT_EQ(Compile(json::parse(kRig), json::parse(kRules)), "") << "the edges of the bounds hold";
    const std::string rigAt = "M.bdl: descriptor 0: " + (m_dir / "rig.json").string() + ": Puppet: ";
    using Change = std::function<void(json& rig, json& rules)>;
    const auto frames = [](size_t clip, int n) { return [=](json& rig, json&) { rig["Clips"][clip]["Frames"] = n; }; };
    const struct {
        Change change;
        std::string error;
    } cases[] = {
        {frames(1, 32), rigAt + "clip \"LookFwdUp\": 1 s long, but it must be longer than 1 s: no wrap"},
        {frames(2, 63), rigAt + "clip \"LookAround\": 1.96875 s long, but it must be at least 2 s: the phase"},
        {frames(3, 31), rigAt + "clip \"Aim\": 0.96875 s long, but it must be at least 1 s"},
        {frames(4, 79), rigAt + "clip \"AimNinjarope\": 2.46875 s long, but it must be at least 2.5 s"},
        {frames(5, 65), rigAt + "clip \"Die\": 2.03125 s long, but it must be at most 2 s"},
        // An idle clip of no length cannot be built at all.
        {frames(1, 0), rigAt + "clip \"LookFwdUp\": \"Frames\" is not a whole number from 1 to 4096"},
        {[](json& rig, json&) { rig["Clips"].erase(2); }, rigAt + "clip \"LookAround\": the game looks it up, but the rig has no such clip"},
        {[](json& rig, json&) { rig["Clips"][5]["Name"] = "Aim"; }, rigAt + "clip \"Aim\": the name of an earlier clip"},
        {[](json& rig, json&) {
             rig["Clips"][0]["Name"] = "JumpStart";
             rig["Clips"].push_back({{"Name", "Base"}, {"Frames", 1}});
         },
         rigAt + "clip 0 is \"JumpStart\", but the game takes \"Base\" for clip 0"},
        {[](json& rig, json&) { rig["Nodes"][1]["Name"] = "tail3"; }, rigAt + "node \"tail2\": the game looks it up, but the rig has no such node"},
        {[](json&, json& rules) { rules["Ghost"] = json::object(); }, "rules.json: model \"Ghost\" is not built by the manifest as a cut-out model"},
        {[](json&, json& rules) { rules["Puppet"]["Clips"].push_back("Aim"); }, "rules.json: model \"Puppet\": \"Clips\" names \"Aim\" twice"},
        {[](json&, json& rules) { rules["Puppet"]["Lengths"][0]["Clips"] = {"Walk"}; },
         "rules.json: model \"Puppet\": length bound 0: clip \"Walk\" is not one of the model's \"Clips\""},
        {[](json&, json& rules) { rules["Puppet"]["Lengths"][1] = {{"Clips", {"Aim"}}, {"Below", 3}}; },
         "rules.json: model \"Puppet\": length bound 1: \"Below\" is neither a bound of 0 to 3600 s nor the reason"},
        {[](json&, json& rules) { rules["Puppet"]["Lengths"][1] = {{"Clips", {"Aim"}}}; }, "rules.json: model \"Puppet\": length bound 1: bounds nothing"},
        {[](json&, json& rules) { rules["Puppet"]["Bones"] = json::array(); }, "rules.json: model \"Puppet\": unknown key \"Bones\""},
        {[](json&, json& rules) { rules = json::array(); }, "rules.json: not a JSON object of models"},
        // What a model is for is named in every reason it is refused.
        {[](json& rig, json& rules) {
             rules["Puppet"]["For"] = "weapon kind 8 Uzi";
             rig["Nodes"][1]["Name"] = "tail3";
         },
         rigAt + "node \"tail2\": the game looks it up for weapon kind 8 Uzi, but the rig has no such node"},
        {[](json&, json& rules) { rules["Ghost"] = {{"For", "weapon kind 0 Bazooka"}}; },
         "rules.json: model \"Ghost\" (weapon kind 0 Bazooka) is not built by the manifest as a cut-out model"},
        {[](json&, json& rules) { rules["Puppet"]["For"] = 3; }, "rules.json: model \"Puppet\": \"For\" is not a text"},
        // Sprite-set rules.
        {[](json&, json& rules) { rules["Puppet"] = {{"Frames", 1}}; }, rigAt + "the game draws it as a sprite set, not a cut-out model"},
        {[](json&, json& rules) { rules["Girder"] = {{"Frames", 8}}; }, "rules.json: model \"Girder\" is not built by the manifest as a sprite set"},
        {[](json&, json& rules) { rules["Puppet"]["Frames"] = 8; },
         "rules.json: model \"Puppet\": a sprite set's \"Frames\" beside a cut-out model's clips or nodes"},
        {[](json&, json& rules) { rules["Girder"] = {{"Frames", 256}}; }, "rules.json: model \"Girder\": \"Frames\" is not a count of 1 to 255 frames"},
        {[](json&, json& rules) { rules["Girder"] = {{"FramesAcross", 1}}; }, "rules.json: model \"Girder\": \"FramesAcross\" without \"Frames\""},
    };
    for (const auto& c : cases) {
        json rig = json::parse(kRig), rules = json::parse(kRules);
        c.change(rig, rules);
        EXPECT_EQ(Compile(rig, rules), c.error);
    }
    fs::remove(m_dir / "rules.json");
    std::vector<CompiledFile> files;
    std::string error;
    EXPECT_FALSE(CompileBundles(kManifest, &files, &error, {m_dir.string(), QIM_FONT_FOLDER}));
    EXPECT_EQ(error, "rules.json: cannot be opened");
}

// A flat model: a weapon page of two buttons (numbers 1 and 3 of the table) whose rules hold
// exactly their clips, each 1 s long as the panel sets them by time: a page lacking a button's
// clip, holding one for a number the table lacks, or with a clip of another length fails naming
// the page and the clip.
TEST_F(ModelRulesTest, AFlatPageWithoutItsTablesClipsFailsNamingPageAndButton)
{
    const auto clip = [](const std::string& name, double length) {
        return json{{"Name", name}, {"Length", length}, {"Tracks", {{{"Node", "Key"}, {"Field", "Scale"}, {"Axis", "y"}, {"Keys", {{0, 1}}}}}}};
    };
    json page = {{"Nodes", {{{"Name", "Key"}, {"Quads", {{{"Rect", {0, 0, 1, 1}}}}}}}},
                 {"Clips", {clip("Base", 1), clip("Button01", 1), clip("Button03", 1), clip("Unavailable01", 1), clip("Unavailable03", 1)}}};
    const json names = {"Base", "Button01", "Button03", "Unavailable01", "Unavailable03"};
    const json rules = {{"Page", {{"For", "page A"}, {"Clips", names}, {"OnlyClips", true},
                                  {"Lengths", {{{"Clips", names}, {"AtLeast", 1}, {"AtMost", 1}, {"Why", "set by time from 0 to 1"}}}}}}};
    const std::string manifest = R"({"ModelRules": "rules.json", "BundleStrings": {"SceneNames": ["kSceneWorld"]},
      "Bundles": [{"File": "M.bdl", "Descriptors": [{"Class": "XMeshDescriptor", "ResourceId": "Page", "Mesh": "page.json"}]}]})";
    const auto compile = [&](const json& source) {
        std::ofstream(m_dir / "page.json") << source.dump();
        std::ofstream(m_dir / "rules.json") << rules.dump();
        std::vector<CompiledFile> files;
        std::string error;
        return CompileBundles(manifest, &files, &error, {m_dir.string(), QIM_FONT_FOLDER}) ? std::string() : error;
    };
    EXPECT_EQ(compile(page), "");
    const std::string at = "M.bdl: descriptor 0: " + (m_dir / "page.json").string() + ": Page: ";
    const struct {
        std::function<void(json&)> change;
        std::string error;
    } cases[] = {
        {[](json& p) { p["Clips"].erase(2); }, at + "clip \"Button03\": the game looks it up for page A, but the model has no such clip"},
        {[&](json& p) { p["Clips"].push_back(clip("Button02", 1)); },
         at + "clip \"Button02\": the model has it, but the game looks up no such clip for page A"},
        {[&](json& p) { p["Clips"][4] = clip("Unavailable03", 0.5); },
         at + "clip \"Unavailable03\": 0.5 s long, but it must be at least 1 s: set by time from 0 to 1"},
        {[&](json& p) { p["Clips"][1] = clip("Button01", 2); },
         at + "clip \"Button01\": 2 s long, but it must be at most 1 s: set by time from 0 to 1"},
        // Clip 0 of a flat model is its first name: one sorting before "Base" takes its place.
        {[&](json& p) { p["Clips"].push_back(clip("Arrow", 1)); }, at + "clip 0 is \"Arrow\", but the game takes \"Base\" for clip 0 for page A"},
    };
    for (const auto& c : cases) {
        json changed = page;
        c.change(changed);
        EXPECT_EQ(compile(changed), c.error);
    }
}

// A sheet the game draws frame by frame: the girder cursor's 8 frames one above the other, on
// a picture of 4 x 32 pixels; and a frame table the entry's values push past the picture.
TEST_F(ModelRulesTest, ASheetWithoutTheFramesTheGameDrawsFails)
{
    std::ofstream(m_dir / "sheet.json") << R"({"width": 4, "height": 32, "shapes": []})";
    std::ofstream(m_dir / "rules.json") << R"({"Girder": {"For": "the girder cursor", "Frames": 8, "FramesAcross": 1}})";
    const auto compile = [&](const std::string& grid) {
        const std::string manifest = R"({"ModelRules": "rules.json", "BundleStrings": {"SceneNames": ["kSceneWorld"]},
          "Bundles": [{"File": "S.bdl", "Descriptors": [{"Class": "XSpriteSetDescriptor", "ResourceId": "Girder", "Picture": "sheet.json")" +
                                     grid + "}]}]}";
        std::vector<CompiledFile> files;
        std::string error;
        return CompileBundles(manifest, &files, &error, {m_dir.string(), QIM_FONT_FOLDER}) ? std::string() : error;
    };
    const std::string at = "S.bdl: descriptor 0: ";
    const struct {
        const char* grid;
        std::string error;
    } cases[] = {
        {R"(, "FramesUp": 8)", ""},
        {R"(, "FramesUp": 4)", at + "Girder: a sheet of 4 frames, 1 across and 4 up, but the game draws 8 equal frames one above the other for the girder cursor"},
        {R"(, "FramesUp": 4, "FramesAcross": 2)",
         at + "Girder: a sheet of 8 frames, 2 across and 4 up, but the game draws 8 equal frames one above the other for the girder cursor"},
        {R"(, "FramesUp": 16)", at + "Girder: a sheet of 16 frames, 1 across and 16 up, but the game draws 8 equal frames one above the other for the girder cursor"},
        {R"(, "FramesUp": 3)", at + "\"FramesUp\" does not divide the picture's 32 pixels"},
        // The frame table past its arrays: more frames than cells, or cells past the picture.
        {R"(, "FramesUp": 8, "NumFrames": 9)", at + "the frame table of 9 frames, 1 x 8 of 4 x 4 pixels, exceeds its grid or the picture's 4 x 32 pixels"},
        {R"(, "FramesUp": 8, "FrameHeight": 5)", at + "the frame table of 8 frames, 1 x 8 of 4 x 5 pixels, exceeds its grid or the picture's 4 x 32 pixels"},
    };
    for (const auto& c : cases) EXPECT_EQ(compile(c.grid), c.error) << c.grid;
}

// An atlas the game reads by rectangles: a 16 x 8 picture with a button (2, 1, 6, 6) and a
// panel stated in texture units of a 32 x 16 texture. A picture of another size, a rectangle
// outside it or empty, or a picture drawing text fails naming the resource, frame and user;
// a sprite set and a bitmap are checked alike.
TEST_F(ModelRulesTest, AnAtlasOutsideItsUsersRectanglesFailsNamingFrameAndUser)
{
    const json picture = {{"width", 16}, {"height", 8}, {"shapes", json::array()}};
    const json rules = {{"Sheet", {{"For", "the buttons"}, {"Size", {16, 8}},
                                   {"Rects", {{{"Frame", "Ok"}, {"Rect", {2, 1, 6, 6}}, {"For", "the ok button"}},
                                              {{"Frame", "Panel"}, {"Rect", {4, 2, 28, 14}}, {"For", "the search"}, {"In", {32, 16}}}}}}}};
    const auto compile = [&](const json& source, const json& ruleSet, const char* cls) {
        std::ofstream(m_dir / "sheet.json") << source.dump();
        std::ofstream(m_dir / "rules.json") << ruleSet.dump();
        const std::string manifest = std::string(R"({"ModelRules": "rules.json", "BundleStrings": {"SceneNames": ["kSceneWorld"]},
          "Bundles": [{"File": "S.bdl", "Descriptors": [{"Class": ")") + cls + R"(", "ResourceId": "Sheet", "Picture": "sheet.json"}]}]})";
        std::vector<CompiledFile> files;
        std::string error;
        return CompileBundles(manifest, &files, &error, {m_dir.string(), QIM_FONT_FOLDER}) ? std::string() : error;
    };
    const std::string at = "S.bdl: descriptor 0: Sheet: ";
    const auto rect = [](size_t i, json value) { return [=](json&, json& r) { r["Sheet"]["Rects"][i]["Rect"] = value; }; };
    const struct {
        std::function<void(json& picture, json& rules)> change;
        std::string error;
    } cases[] = {
        {[](json&, json&) {}, ""},
        {[](json& p, json&) { p["width"] = 32; }, at + "a 32 x 8 picture, but its users read it as 16 x 8 (the buttons)"},
        {rect(0, {2, 1, 15, 6}), at + "frame \"Ok\" [2, 1, 15, 6] for the ok button reaches outside the 16 x 8 picture"},
        {rect(0, {-1, 1, 6, 6}), at + "frame \"Ok\" [-1, 1, 6, 6] for the ok button reaches outside the 16 x 8 picture"},
        {rect(0, {2, 1, 0, 6}), at + "frame \"Ok\" [2, 1, 0, 6] for the ok button is empty"},
        // (4, 2, 29, 14) of 32 x 16 ends at 16.5 texels of 16.
        {rect(1, {4, 2, 29, 14}), at + "frame \"Panel\" [4, 2, 29, 14] of a 32 x 16 texture for the search reaches outside the 16 x 8 picture"},
        {[](json& p, json&) {
             p["shapes"] = {{{"type", "text"}, {"text", "OK"}, {"font", "DejaVuSans-Bold.ttf"}, {"height", 6}, {"x", 0}, {"y", 0}, {"colour", {255, 255, 255}}}};
         },
         at + "the picture draws text, but its labels are text keys drawn over it"},
        {[](json&, json& r) { r["Sheet"].erase("Size"); }, "rules.json: model \"Sheet\": \"Rects\" without \"Size\""},
        {[](json&, json& r) { r["Sheet"]["Size"] = {16, 0}; }, "rules.json: model \"Sheet\": \"Size\" is not [width, height] of 1 to 2048 pixels"},
        {[](json&, json& r) { r["Sheet"]["Rects"][0].erase("For"); }, "rules.json: model \"Sheet\": rectangle 0: \"For\" is not a text"},
        {[](json&, json& r) { r["Sheet"]["Rects"][1]["In"] = {32}; },
         "rules.json: model \"Sheet\": rectangle 1: \"In\" is not [width, height] of a texture"},
        {rect(0, {2, 1, 6.5, 6}), "rules.json: model \"Sheet\": rectangle 0: \"Rect\" is not [x, y, width, height] in whole texels"},
        {[](json&, json& r) { r["Sheet"]["Clips"] = {"Base"}; },
         "rules.json: model \"Sheet\": a picture's \"Size\" beside a model's clips or nodes"},
        {[](json&, json& r) { r["Other"] = {{"Size", {4, 4}}}; },
         "rules.json: model \"Other\" is not built by the manifest as a sprite set or a bitmap"},
    };
    for (const char* cls : {"XSpriteSetDescriptor", "XBitmapDescriptor"})
        for (const auto& c : cases) {
            json p = picture, r = rules;
            c.change(p, r);
            EXPECT_EQ(compile(p, r, cls), c.error) << cls;
        }
}

// The committed rules name the models (cut-out and flat) and sheets of the game's manifest; the content build applies them
// (a model that broke one would have failed it), so here only that they are the manifest's.
TEST(ModelRulesContent, TheGamesRulesNameItsCutOutModelsAndSheets)
{
    std::ifstream in(QIM_CONTENT_SOURCE_DIR "/rules/model_rules.json");
    ModelRules rules;
    std::string error;
    ASSERT_TRUE(rules.Parse(std::string(std::istreambuf_iterator<char>(in), {}), &error)) << error;
    std::ifstream manifestIn(QIM_CONTENT_SOURCE_DIR "/bundles/Bundles.json");
    const json manifest = json::parse(manifestIn, nullptr, false);
    ASSERT_TRUE(manifest.is_object());
    for (const json& bundle : manifest["Bundles"])
        for (const json& entry : bundle["Descriptors"])
            if (entry.contains("CutOut") || entry.contains("Mesh")) rules.Check(entry["ResourceId"].get<std::string>(), {}, {}, &error);
            else if (entry["Class"] == "XSpriteSetDescriptor") rules.CheckSheet(entry["ResourceId"].get<std::string>(), 0, 0, 0, &error);
            else if (entry["Class"] == "XBitmapDescriptor") rules.CheckAtlas(entry["ResourceId"].get<std::string>(), 0, 0, false, &error);
    EXPECT_EQ(rules.FirstUnchecked(), "");
}

}  // namespace
