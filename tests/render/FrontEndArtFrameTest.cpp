// The front end's art as the content build makes it: every atlas of the built bundles drawn on a
// pbuffer as a contact sheet, each rectangle its users read as one sprite at its own texel place
// (frame coordinates by the engine's frame maths: texels from the top left, texture coordinates
// from the bottom), the screenshot showing the picture source's pixels there and each frame some
// opaque ones; the sheets are saved beside the frame gallery's pictures. The rectangles of
// different uses overlap only where one picture serves both; every clip and node the front end
// looks up is found on its model, and the box's frame hangs at the wipe model's node.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/world/landscape/LevelPicture.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "tests/render/ContentFrameTest.h"
#include "tools/picture/Picture.h"

namespace {

using nlohmann::json;
constexpr int kSheetWidth = 256, kSheetHeight = 512;
const char* const kBundles[] = {"SuperBundle.bdl", "FrontEndBundle.bdl", "GameBundle.bdl"};

json ReadJson(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return json::parse(in, nullptr, false);
}

struct Frame {
    std::string name, user;
    int x, y, w, h;
};
struct Atlas {
    std::string name, source;
    std::vector<Frame> frames;
};

// The atlases of the front end's art: each sprite set of the manifest drawn from a front-end
// picture, with the rectangles (in texels of its own picture) that the model rules give it.
std::vector<Atlas> FrontEndAtlases()
{
    const json rules = ReadJson(QIM_CONTENT_SOURCE_DIR "/rules/model_rules.json");
    const json manifest = ReadJson(QIM_CONTENT_SOURCE_DIR "/bundles/Bundles.json");
    std::vector<Atlas> atlases;
    for (const json& bundle : manifest["Bundles"])
        for (const json& entry : bundle["Descriptors"]) {
            const std::string picture = entry.value("Picture", "");
            const std::string name = entry["ResourceId"];
            if (picture.rfind("frontend/", 0) != 0 || !rules.contains(name) || !rules[name].contains("Rects")) continue;
            Atlas atlas{name, QIM_CONTENT_SOURCE_DIR "/bundles/" + picture, {}};
            for (const json& r : rules[name]["Rects"])
                if (!r.contains("In"))
                    atlas.frames.push_back({r["Frame"], r["For"], r["Rect"][0], r["Rect"][1], r["Rect"][2], r["Rect"][3]});
            atlases.push_back(atlas);
        }
    return atlases;
}

class FrontEndArtFrame : public ContentFrameTest {
protected:
    void SetUp() override
    {
        ContentFrameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenPixelFrame(kSheetWidth, kSheetHeight, kClear, &manager));
        ASSERT_EQ(resources->LoadBundleStringTables("bundles:/BundleStrings.qim"), S_OK);
        const json manifest = ReadJson(QIM_CONTENT_SOURCE_DIR "/bundles/Bundles.json");
        for (const json& scene : manifest["BundleStrings"]["SceneNames"])
            ASSERT_EQ(resources->RegisterSceneName(scene.get<std::string>().c_str(), 0), S_OK) << scene;
        for (const char* bundle : kBundles) ASSERT_EQ(resources->LoadBundle((std::string("bundles:/") + bundle).c_str()), S_OK) << bundle;
    }
    void TearDown() override
    {
        for (const char* bundle : kBundles) resources->UnloadBundle((std::string("bundles:/") + bundle).c_str());
        manager = nullptr;
        ContentFrameTest::TearDown();
    }
    std::vector<uint8_t> Screenshot()
    {
        std::vector<uint8_t> shot(size_t{kSheetWidth} * kSheetHeight * 4);
        g_gl.ReadPixels(0, 0, kSheetWidth, kSheetHeight, xgl::RGBA, xgl::UNSIGNED_BYTE, shot.data());
        return shot;
    }
    // The screenshot (rows from the bottom) as a PNG file of the frame gallery's folder.
    static void Save(const std::vector<uint8_t>& shot, const std::string& name)
    {
        std::vector<uint8_t> rows(shot.size()), png;
        for (int y = 0; y < kSheetHeight; ++y) std::copy_n(&shot[size_t(kSheetHeight - 1 - y) * kSheetWidth * 4], kSheetWidth * 4, &rows[size_t(y) * kSheetWidth * 4]);
        ASSERT_TRUE(LevelPicture::Encode(rows.data(), kSheetWidth, kSheetHeight, &png));
        std::filesystem::create_directories(QIM_FRAMES_DIR);
        std::ofstream(std::string(QIM_FRAMES_DIR "/FrontEnd_") + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    static constexpr XMath::XColor4f kClear = {0.2f, 0.4f, 0.6f, 1.0f};
    QimPtr<XIPhoneRenderManager> manager;
};

// Each atlas with every named frame as one sprite where its rectangle lies on the picture
// (the picture's top left at the screen's top left): a texel drawn opaque or clear amid texels
// of its colour shows that colour over the clear colour exactly (one a frame's overlapping
// neighbour drew again too), and every frame holds opaque texels.
TEST_F(FrontEndArtFrame, EveryAtlasDrawsEachNamedFrameAtItsTexels)
{
    const std::vector<Atlas> atlases = FrontEndAtlases();
    std::set<std::string> names;
    for (const Atlas& a : atlases) names.insert(a.name);
    for (const char* name : {"WindowBox", "SelectBack", "Flags", "ScreenButtons", "feSlider", "festuff", "VolumeGauge", "feButtons",
                             "feIcons", "febuttonsmore", "GDonkeyStar", "tutorial_aim", "GDonkeyFirstUse"})
        EXPECT_EQ(names.count(name), 1u) << name;
    for (const Atlas& atlas : atlases) {
        Picture picture;
        std::string error;
        ASSERT_TRUE(DrawPictureFile(atlas.source, QIM_FONT_FOLDER, &picture, &error)) << error;
        ASSERT_LE(picture.width, uint32_t{kSheetWidth});
        ASSERT_LE(picture.height, uint32_t{kSheetHeight});
        const float pw = static_cast<float>(picture.width), ph = static_cast<float>(picture.height);
        QimPtr<IXResourceInstance> instance;
        ASSERT_EQ(resources->CreateInstance(atlas.name.c_str(), instance.Receive(), 255, 0), S_OK) << atlas.name;
        ASSERT_EQ(instance->GetKind(), kResourceSpriteSet) << atlas.name;
        auto* sprites = static_cast<XSpriteSetInstance*>(instance.get());
        const uint32_t n = static_cast<uint32_t>(atlas.frames.size());
        ASSERT_EQ(sprites->SetSpriteCount(n), S_OK);
        ASSERT_EQ(sprites->SetFrameCount(n), S_OK);
        for (uint32_t i = 0; i < n; ++i) {
            const Frame& f = atlas.frames[i];
            sprites->GetPositionArray()[i] = {f.x + f.w / 2.0f, kSheetHeight - f.y - f.h / 2.0f, 0.0f};
            sprites->GetSizeArray()[i] = {f.w / 2.0f, f.h / 2.0f};
            sprites->GetColorArray()[i] = {255, 255, 255, 255};
            sprites->GetEnableArray()[i] = 1;
            sprites->GetFrameNumberArray()[i] = static_cast<uint8_t>(i);
            sprites->GetRotationArray()[i] = 0.0f;
            sprites->GetFrameCoordArray()[i] = {f.x / pw, (ph - f.y - f.h) / ph};
            sprites->GetFrameSizeArray()[i] = {f.w / pw, f.h / ph};
        }
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        const std::vector<uint8_t> shot = Screenshot();
        Save(shot, atlas.name);
        for (const Frame& f : atlas.frames) {
            int wrong = 0, opaque = 0;
            for (int y = f.y; y < f.y + f.h; ++y)
                for (int x = f.x; x < f.x + f.w; ++x) {
                    const uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
                    if (p[3] != 0 && p[3] != 255) continue;
                    opaque += p[3] == 255;
                    // Texels on an edge of their colour are left out: filtering the sprite's
                    // texture coordinates may reach a neighbour there.
                    bool inner = x > f.x && y > f.y && x + 1 < f.x + f.w && y + 1 < f.y + f.h;
                    for (const int d : {-4, 4, -4 * int(picture.width), 4 * int(picture.width)})
                        inner = inner && std::equal(p, p + 4, p + d);
                    if (!inner) continue;
                    const uint8_t* got = &shot[(size_t(kSheetHeight - 1 - y) * kSheetWidth + x) * 4];
                    const float clear[3] = {kClear.r, kClear.g, kClear.b};
                    for (int c = 0; c < 3; ++c) {
                        const float want = p[3] ? p[c] : 255.0f * clear[c];
                        if (std::abs(got[c] - want) > 2.0f && wrong++ < 4)
                            ADD_FAILURE() << atlas.name << " frame " << f.name << " (" << f.user << ") texel (" << x << ", " << y << ") channel "
                                          << c << ": " << int(got[c]) << ", want " << want;
                    }
                }
            EXPECT_GT(opaque, 0) << atlas.name << " frame " << f.name << " shows nothing";
        }
    }
}

// Two rectangles of an atlas overlap only when one picture serves both: the same user's frames
// (the gauge's four levels, the option box's flipped rows), or a frame below with another: each
// a picture that a second user reads too (the hidden texels lie on a button's face, the track
// on the cap's bar).
TEST(FrontEndArt, RectanglesOfDifferentUsesOverlapOnlyWhereOnePictureServesBoth)
{
    const std::set<std::pair<std::string, std::string>> shared = {
        // The window box's frame pieces as the box, the pop-up and the keyboard read them.
        {"WindowBox", "Box"}, {"WindowBox", "PopUp"}, {"WindowBox", "KeyboardBackdrop"},
        {"festuff", "Remove"}, {"feSlider", "Track"}, {"feButtons", "Hidden"}, {"ScreenButtons", "Hidden"}};
    const auto sharing = [&](const std::string& atlas, const std::string& frame) {
        for (const auto& [a, prefix] : shared)
            if (a == atlas && frame.rfind(prefix, 0) == 0) return true;
        return false;
    };
    size_t pairs = 0;
    for (const Atlas& atlas : FrontEndAtlases())
        for (size_t i = 0; i < atlas.frames.size(); ++i)
            for (size_t j = i + 1; j < atlas.frames.size(); ++j) {
                const Frame &a = atlas.frames[i], &b = atlas.frames[j];
                const bool apart = a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h;
                if (apart || a.user == b.user) continue;
                ++pairs;
                EXPECT_TRUE(sharing(atlas.name, a.name) || sharing(atlas.name, b.name))
                    << atlas.name << ": " << a.name << " (" << a.user << ") overlaps " << b.name << " (" << b.user << ")";
            }
    EXPECT_GT(pairs, 0u) << "the window box's pieces are read by the box and the pop-up alike";
}

// The search panel's rectangle (5, 5, 114, 121) of a 128 x 256 texture, in texture units of the
// 64 x 128 window box, falls on its filled panel: every texel it takes is opaque.
TEST(FrontEndArt, TheSearchPanelFallsOnTheWindowBoxsFill)
{
    Picture box;
    std::string error;
    ASSERT_TRUE(DrawPictureFile(QIM_CONTENT_SOURCE_DIR "/bundles/frontend/WindowBox.json", QIM_FONT_FOLDER, &box, &error)) << error;
    ASSERT_EQ(box.width, 64u);
    ASSERT_EQ(box.height, 128u);
    // u from 5/128 to 119/128, rows from the top 5/256 to 126/256 of the texture: texels 2 to 59
    // across and 2 to 62 down (those whose middles it holds).
    for (uint32_t y = 2; y <= 62; ++y)
        for (uint32_t x = 2; x <= 59; ++x) ASSERT_EQ(box.rgba[(size_t(y) * 64 + x) * 4 + 3], 255) << x << ", " << y;
}

// Every clip the front end plays by name or number is found on its model; the box's frame hangs
// at the wipe model's node "MenuLocator" and at no other.
TEST_F(FrontEndArtFrame, EveryNamedClipAndNodeIsFoundOnItsModel)
{
    std::map<std::string, std::vector<std::string>> clips = {
        {"MenuButtons", {"Base", "Arrow", "Test", "Question", "Start"}},
        {"GDonkeyDrop", {"Go"}},
        {"BrastowPellum", {"Breathe"}},
        {"BrastowLogo", {"Loop"}},
    };
    for (int n = 1; n <= 14; ++n) clips["MenuButtons"].push_back("Theme" + std::to_string(n));
    for (int n = 0; n <= 5; ++n) clips["MenuButtons"].push_back("Landscape" + std::to_string(n));
    for (int n = 1; n <= 4; ++n) clips["MenuButtons"].push_back("Mine" + std::to_string(n));
    for (int n = 1; n <= 4; ++n) clips["MenuButtons"].push_back("Objects" + std::to_string(n));
    for (const auto& [model, names] : clips) {
        QimPtr<IXResourceInstance> made;
        ASSERT_EQ(resources->CreateInstance(model.c_str(), made.Receive(), 0, 0), S_OK) << model;
        ASSERT_EQ(made->GetKind(), kResourceMesh) << model;
        auto* mesh = static_cast<XMeshInstance*>(made.get());
        for (const std::string& clip : names) {
            uint32_t index = 0;
            EXPECT_EQ(mesh->FindAnimClip(clip.c_str(), &index), S_OK) << model << " " << clip;
        }
    }
    QimPtr<IXResourceInstance> wipe, frame;
    ASSERT_EQ(resources->CreateInstance("MenuWipes", wipe.Receive(), 255, 0), S_OK);
    ASSERT_EQ(resources->CreateInstance("WindowBox", frame.Receive(), 21, 0), S_OK);
    auto* wipes = static_cast<XMeshInstance*>(wipe.get());
    // The box plays clips 5 to 7 by number, keeping no id; the landscape screen any of them at
    // random.
    EXPECT_EQ(wipes->PlayAnim(7, 0, 1.0f, nullptr), S_OK);
    EXPECT_NE(wipes->PlayAnim(8, 0, 1.0f, nullptr), S_OK) << "eight clips";
    EXPECT_EQ(wipes->AttachChild(frame.get(), "MenuLocator"), S_OK);
    QimPtr<IXResourceInstance> other;
    ASSERT_EQ(resources->CreateInstance("WindowBox", other.Receive(), 21, 0), S_OK);
    EXPECT_NE(wipes->AttachChild(other.get(), "NoSuchNode"), S_OK);
}

}  // namespace
