// The art of the modes, network screens and promotions against the rules its users read: the
// sizes and rectangles the screens state (written here from the screens' own numbers, not read
// from the rules), and the build refusing a picture of another size, a rectangle outside its
// picture (naming resource and frame) and a coin sheet of fewer than eight frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/ToolEngineTest.h"
#include "tools/bundle/BundleCompiler.h"
#include "tools/picture/Picture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kFrontEnd = QIM_CONTENT_SOURCE_DIR "/bundles/frontend/";

json ReadJson(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return json::parse(in, nullptr, false);
}

// A frame as a screen states it: texels [x, y, w, h] from the top left.
struct Rect {
    double x, y, w, h;
};
struct Sheet {
    const char* name;
    uint32_t width, height;
    std::vector<Rect> frames;
};

// The sheets with the sizes and frames their screens give. The platform chooser states its two
// frames in texture units (0.48 and 0.5 of the width), which are 30.72 and 32 texels of the 64.
std::vector<Sheet> Sheets()
{
    std::vector<Sheet> sheets = {
        {"NetworkIcons", 64, 32, {{0, 0, 31, 32}, {0, 0, 32, 32}, {32, 0, 32, 32}, {0, 0, 0.48 * 64, 32}, {0.5 * 64, 0, 0.5 * 64, 32}}},
        {"CampaignIcons", 128, 256, {{0, 0, 64, 64}, {64, 0, 64, 64}, {64, 64, 64, 64}, {0, 128, 64, 64}, {0, 64, 64, 64}, {64, 128, 64, 64}}},
        {"CampaignIconStars", 128, 128, {}},
        {"Padlock", 64, 64, {{0, 0, 64, 64}}},
        {"AmmoDelay", 128, 128, {{4, 3, 16, 27}, {25, 3, 10, 27}, {43, 3, 17, 27}, {64, 3, 17, 27}, {83, 3, 18, 27}, {104, 4, 17, 26},
                                 {4, 37, 17, 27}, {24, 37, 16, 26}, {44, 37, 16, 27}, {64, 37, 17, 27}, {84, 40, 29, 20}, {2, 70, 60, 55},
                                 {72, 68, 51, 58}}},
        {"NewFame", 64, 64, {{0, 0, 64, 64}}},
        {"AnyWayUp", 64, 64, {{0, 0, 64, 64}}},
        {"SixPest", 64, 64, {{0, 0, 64, 64}}},
    };
    for (int n = 0; n < 6; ++n) sheets[2].frames.push_back({0, 21.0 * n, 128, 21});
    return sheets;
}

// Every frame of every sheet lies inside its picture, which has the stated size, and holds
// opaque texels (those whose middles the frame holds); the rules the build checks give the same
// size and rectangles.
TEST(ModesArt, EveryStatedFrameLiesInsideItsPictureAndShowsSomething)
{
    const json rules = ReadJson(QIM_CONTENT_SOURCE_DIR "/rules/model_rules.json");
    for (const Sheet& sheet : Sheets()) {
        Picture picture;
        std::string error;
        ASSERT_TRUE(DrawPictureFile(kFrontEnd + sheet.name + ".json", QIM_FONT_FOLDER, &picture, &error)) << error;
        EXPECT_EQ(picture.width, sheet.width) << sheet.name;
        EXPECT_EQ(picture.height, sheet.height) << sheet.name;
        EXPECT_FALSE(picture.drawsText) << sheet.name;
        ASSERT_TRUE(rules.contains(sheet.name)) << sheet.name;
        EXPECT_EQ(rules[sheet.name]["Size"], json({sheet.width, sheet.height})) << sheet.name;
        std::vector<Rect> ruled;
        for (const json& r : rules[sheet.name]["Rects"]) {
            const double sx = r.contains("In") ? sheet.width / r["In"][0].get<double>() : 1;
            const double sy = r.contains("In") ? sheet.height / r["In"][1].get<double>() : 1;
            ruled.push_back({r["Rect"][0].get<double>() * sx, r["Rect"][1].get<double>() * sy, r["Rect"][2].get<double>() * sx,
                             r["Rect"][3].get<double>() * sy});
        }
        for (size_t f = 0; f < sheet.frames.size(); ++f) {
            const Rect& r = sheet.frames[f];
            const std::string at = std::string(sheet.name) + " frame " + std::to_string(f);
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= sheet.width && r.y + r.h <= sheet.height) << at;
            bool found = false;
            for (const Rect& q : ruled) found = found || (q.x == r.x && q.y == r.y && q.w == r.w && q.h == r.h);
            EXPECT_TRUE(found) << at << " is not among the rules' rectangles";
            int opaque = 0;
            for (uint32_t y = static_cast<uint32_t>(r.y); y + 0.5 < r.y + r.h && y < picture.height; ++y)
                for (uint32_t x = static_cast<uint32_t>(r.x); x + 0.5 < r.x + r.w && x < picture.width; ++x)
                    opaque += picture.rgba[(size_t{y} * picture.width + x) * 4 + 3] == 255;
            EXPECT_GT(opaque, 0) << at << " shows nothing";
        }
    }
}

// The built bundles made from the art, in a folder of their own: the pictures' sources copied
// beside a manifest of the art's entries, with the content's rules for them.
class ModesArtBuild : public ToolEngineTest {
protected:
    void SetUp() override
    {
        ToolEngineTest::SetUp();
        char pattern[] = "/tmp/qim_modesart_XXXXXX";
        m_dir = mkdtemp(pattern);
        fs::create_directories(m_dir / "frontend");
        const json all = ReadJson(QIM_CONTENT_SOURCE_DIR "/rules/model_rules.json");
        for (const char* name : {"NetworkIcons", "CampaignIcons", "AmmoDelay", "Gold"}) {
            m_rules[name] = all[name];
            m_sources[name] = ReadJson(kFrontEnd + name + ".json");
        }
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        ToolEngineTest::TearDown();
    }
    // The error of the compiled entries, empty on success.
    std::string Compile()
    {
        json descriptors = json::array();
        for (const auto& [name, source] : m_sources.items()) {
            std::ofstream(m_dir / "frontend" / (name + ".json")) << source.dump();
            json entry = {{"Class", "XSpriteSetDescriptor"}, {"ResourceId", name}, {"Picture", "frontend/" + name + ".json"}};
            if (name == "Gold") entry["FramesAcross"] = source["width"].get<uint32_t>() / 32;
            descriptors.push_back(entry);
        }
        std::ofstream(m_dir / "rules.json") << m_rules.dump();
        const json manifest = {{"ModelRules", "rules.json"}, {"BundleStrings", {{"SceneNames", {"kSceneFrontendWindow"}}}},
                               {"Bundles", {{{"File", "FrontEndBundle.bdl"}, {"Descriptors", descriptors}}}}};
        std::vector<CompiledFile> files;
        std::string error;
        if (CompileBundles(manifest.dump(), &files, &error, {m_dir.string(), QIM_FONT_FOLDER})) return "";
        return error.empty() ? "failed" : error;
    }
    fs::path m_dir;
    json m_rules = json::object(), m_sources = json::object();
};

TEST_F(ModesArtBuild, APictureOfAnotherSizeARectangleOutsideOrTooFewCoinsFailNamingResourceAndFrame)
{
    ASSERT_EQ(Compile(), "");
    using Change = std::function<void(json& sources, json& rules)>;
    const struct {
        Change change;
        std::string error;
    } cases[] = {
        {[](json& s, json&) { s["NetworkIcons"]["height"] = 64; },
         "NetworkIcons: a 64 x 64 picture, but its users read it as 64 x 32 (the network screens' connection icons)"},
        {[](json& s, json&) { s["AmmoDelay"]["width"] = 64; },
         "AmmoDelay: a 64 x 128 picture, but its users read it as 128 x 128 (the weapon editor's digits and icons)"},
        // A rectangle moved past the picture's edge.
        {[](json&, json& r) { r["AmmoDelay"]["Rects"][5]["Rect"] = {104, 4, 25, 26}; },
         "AmmoDelay: frame \"Digit5\" [104, 4, 25, 26] for the weapon editor's digit 5 reaches outside the 128 x 128 picture"},
        {[](json&, json& r) { r["CampaignIcons"]["Rects"][3]["Rect"] = {0, 224, 64, 64}; },
         "CampaignIcons: frame \"Icon3\" [0, 224, 64, 64] for the mission icon of frame 3 (open, rated) reaches outside the 128 x 256 "
         "picture"},
        {[](json&, json& r) { r["NetworkIcons"]["Rects"][3]["Rect"] = {0, 0, 26, 1}; },
         "NetworkIcons: frame \"ChooserPeer\" [0, 0, 26, 1] of a 25 x 1 texture for the platform chooser's spinning peer-to-peer icon, "
         "0.48 of the width reaches outside the 64 x 32 picture"},
        {[](json&, json& r) { r["AmmoDelay"]["Rects"][10]["Rect"] = {84, 40, 0, 20}; },
         "AmmoDelay: frame \"Infinity\" [84, 40, 0, 20] for the weapon editor's infinite ammo is empty"},
        // Seven coins of the same size: the eighth frame a draw picks would be missing.
        {[](json& s, json&) { s["Gold"]["width"] = 224; },
         "Gold: a sheet of 7 frames, 7 across and 1 up, but the game draws 8 equal frames for the shop's flying coins, whose frame is the "
         "low 3 bits of a logic draw and steps on from 7 to 0"},
    };
    for (const auto& c : cases) {
        json sources = m_sources, rules = m_rules;
        c.change(sources, rules);
        std::swap(sources, m_sources);
        std::swap(rules, m_rules);
        const std::string error = Compile();
        std::swap(sources, m_sources);
        std::swap(rules, m_rules);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A bitmap entry paints its picture file with the entry's "PictureValues", as the picture tool's
// --set does (the shop's hats from the hat recipe); values that are not texts, or a placeholder
// left without one, fail the entry.
TEST_F(ModesArtBuild, ABitmapEntryPaintsItsPictureWithTheEntrysValues)
{
    fs::create_directories(m_dir / "addons");
    fs::copy_file(QIM_CONTENT_SOURCE_DIR "/addons/Hat.json", m_dir / "addons" / "Hat.json");
    const auto compile = [&](const json& values) {
        json entry = {{"Class", "XBitmapDescriptor"}, {"ResourceId", "hat033"}, {"Picture", "addons/Hat.json"}};
        if (!values.is_null()) entry["PictureValues"] = values;
        const json manifest = {{"BundleStrings", {{"SceneNames", {"kSceneFrontendWindow"}}}},
                               {"Bundles", {{{"File", "FrontEndBundle.bdl"}, {"Descriptors", {entry}}}}}};
        std::vector<CompiledFile> files;
        std::string error;
        return CompileBundles(manifest.dump(), &files, &error, {m_dir.string(), QIM_FONT_FOLDER}) ? std::string() : error;
    };
    EXPECT_EQ(compile({{"COLOUR", "223,201,85"}, {"N", "33"}}), "");
    const std::string at = "FrontEndBundle.bdl: descriptor 0: ";
    EXPECT_EQ(compile({{"COLOUR", "223,201,85"}, {"N", 33}}), at + "\"PictureValues\": N is not a string");
    EXPECT_EQ(compile(json::array({"N"})), at + "\"PictureValues\" is not an object of strings");
    EXPECT_EQ(compile({{"COLOUR", "223,201,85"}}), at + (m_dir / "addons" / "Hat.json").string() + ": \"$(N)\" has no value");
    EXPECT_EQ(compile(json()), at + (m_dir / "addons" / "Hat.json").string() + ": \"$(COLOUR)\" has no value");
}

}  // namespace
