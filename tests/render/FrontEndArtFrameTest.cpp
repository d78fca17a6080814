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
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/world/landscape/LevelPicture.h"
#include "src/app/resources/XBitmapDescriptor.h"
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
        {"festuff", "Remove"}, {"feSlider", "Track"}, {"feButtons", "Hidden"}, {"ScreenButtons", "Hidden"},
        // The network icons' peer-to-peer frame as the hosting screen (31 wide) and the games list
        // (32 wide) read it; the first mission icon as the shop's bonus missions show it.
        {"NetworkIcons", "Peer"}, {"CampaignIcons", "BonusMission"}};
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

// A 32-bit TGA file of the game folder as the picture tool writes it, rows from the top, RGBA.
bool ReadTga(const std::string& path, uint32_t* pWidth, uint32_t* pHeight, std::vector<uint8_t>* pRgba)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() < 18 || bytes[2] != 2 || uint8_t(bytes[16]) != 32) return false;
    const auto u16 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
    const uint32_t w = u16(12), h = u16(14);
    const size_t start = 18 + uint8_t(bytes[0]);
    if (bytes.size() < start + size_t{w} * h * 4) return false;
    const bool topDown = (bytes[17] & 0x20) != 0;
    pRgba->assign(size_t{w} * h * 4, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const char* p = &bytes[start + (size_t(topDown ? y : h - 1 - y) * w + x) * 4];
            uint8_t* out = &(*pRgba)[(size_t{y} * w + x) * 4];
            out[0] = uint8_t(p[2]), out[1] = uint8_t(p[1]), out[2] = uint8_t(p[0]), out[3] = uint8_t(p[3]);
        }
    *pWidth = w, *pHeight = h;
    return true;
}

// A screenshot pixel (x, y from the top left) against a picture's texel drawn over the clear
// colour with its alpha: the largest channel difference.
int Difference(const uint8_t* pShot, const uint8_t* pTexel, const XMath::XColor4f& clear)
{
    const float under[3] = {255.0f * clear.r, 255.0f * clear.g, 255.0f * clear.b};
    int most = 0;
    for (int c = 0; c < 3; ++c) {
        const float want = (pTexel[c] * pTexel[3] + under[c] * (255 - pTexel[3])) / 255.0f;
        most = std::max(most, static_cast<int>(std::abs(pShot[c] - want) + 0.5f));
    }
    return most;
}

// The shop's ten hats are bitmaps of the bundle painted from the hat recipe with their TGA files'
// values: each drawn at its size shows the TGA's pixels, and the TGA of the next hat number (whose
// colour and number differ) is not what it shows, as a hat painted with other values would not be.
TEST_F(FrontEndArtFrame, EveryShopHatShowsItsAddonPicturePixelForPixel)
{
    for (const int hat : {33, 35, 37, 39, 51, 53, 55, 57, 61, 63}) {
        char name[16], next[16];
        std::snprintf(name, sizeof(name), "hat%03d", hat);
        std::snprintf(next, sizeof(next), "hat%03d", hat + 1);
        uint32_t w = 0, h = 0, nw = 0, nh = 0;
        std::vector<uint8_t> tga, other;
        ASSERT_TRUE(ReadTga(std::string(QIM_GAME_DATA_DIR "/PellumAddons/") + name + ".tga", &w, &h, &tga)) << name;
        ASSERT_TRUE(ReadTga(std::string(QIM_GAME_DATA_DIR "/PellumAddons/") + next + ".tga", &nw, &nh, &other)) << next;
        ASSERT_EQ(w, 128u);
        ASSERT_EQ(h, 128u);
        QimPtr<IXResourceInstance> picture;
        ASSERT_EQ(resources->CreateInstance(name, picture.Receive(), 255, 0), S_OK) << name;
        ASSERT_EQ(picture->GetKind(), kResourceBitmap) << name;
        const XMath::XVector3f at = {64.0f, kSheetHeight - 64.0f, 0.0f}, half = {64.0f, 64.0f, 1.0f};
        picture->SetPosition(&at, 1);
        picture->SetScale(&half, 1);
        picture->SetVisible(true);
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        const std::vector<uint8_t> shot = Screenshot();
        picture = nullptr;
        int wrong = 0, differing = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* got = &shot[(size_t(kSheetHeight - 1 - y) * kSheetWidth + x) * 4];
                const size_t t = (size_t{y} * w + x) * 4;
                if (Difference(got, &tga[t], kClear) > 1 && wrong++ < 4)
                    ADD_FAILURE() << name << " texel (" << x << ", " << y << ") is not the TGA's";
                differing += Difference(got, &other[t], kClear) > 1;
            }
        EXPECT_GT(differing, 1000) << name << " against " << next;
    }
}

// "GeneralPlaceholder1" to "3" show their plain grey until the shop gives each a fort's picture;
// then, drawn 192 x 432 (half the high-resolution fort's size), every pixel over a block of
// four like opaque texels of "FortsHD/Fort04.tga" ... "Fort06.tga" shows that texel.
TEST_F(FrontEndArtFrame, AGeneralPlaceholderShowsAFortOnceItsImageIsReplaced)
{
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "GeneralPlaceholder" + std::to_string(n);
        const std::string file = QIM_GAME_DATA_DIR "/FortsHD/Fort0" + std::to_string(n + 3) + ".tga";
        uint32_t w = 0, h = 0;
        std::vector<uint8_t> fort;
        ASSERT_TRUE(ReadTga(file, &w, &h, &fort)) << file;
        ASSERT_EQ(w, 384u);
        ASSERT_EQ(h, 864u);
        QimPtr<IXResourceInstance> picture;
        ASSERT_EQ(resources->CreateInstance(name.c_str(), picture.Receive(), 255, 0), S_OK) << name;
        const XMath::XVector3f at = {96.0f, kSheetHeight - 216.0f, 0.0f}, half = {96.0f, 216.0f, 1.0f};
        picture->SetPosition(&at, 1);
        picture->SetScale(&half, 1);
        picture->SetVisible(true);
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        std::vector<uint8_t> shot = Screenshot();
        const uint8_t* middle = &shot[(size_t(kSheetHeight - 1 - 216) * kSheetWidth + 96) * 4];
        EXPECT_EQ(std::vector<uint8_t>(middle, middle + 3), std::vector<uint8_t>({205, 205, 215})) << name << " before";

        auto* bitmap = static_cast<XBitmapDescriptor*>(resources->FindDescriptor(name.c_str()));
        ASSERT_NE(bitmap, nullptr) << name;
        ASSERT_EQ(bitmap->SetTextureImage(file.c_str()), S_OK) << name;
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        shot = Screenshot();
        picture = nullptr;
        int compared = 0, wrong = 0;
        for (uint32_t y = 0; y < 432; ++y)
            for (uint32_t x = 0; x < 192; ++x) {
                const uint8_t* t = &fort[(size_t(2 * y) * w + 2 * x) * 4];
                bool alike = t[3] == 255;
                for (const size_t d : {size_t{4}, size_t{w} * 4, size_t{w} * 4 + 4}) alike = alike && std::equal(t, t + 4, t + d);
                if (!alike) continue;
                ++compared;
                if (Difference(&shot[(size_t(kSheetHeight - 1 - y) * kSheetWidth + x) * 4], t, kClear) > 2 && wrong++ < 4)
                    ADD_FAILURE() << name << " pixel (" << x << ", " << y << ") does not show the fort";
            }
        EXPECT_GT(compared, 5000) << name;
    }
}

// The weapon editor's frames through its texture formula, origin (x / 128, (128 - y) / 128 -
// h / 128) and size (w / 128, h / 128), each drawn 1:1 where its rectangle lies: the digits'
// middle bar is lit exactly for 2 to 6, 8 and 9 (not 0, 1 and 7), the upper right stroke for
// all but 5 and 6, digit 1 has no left stroke, the infinity sign has two rings, and the icons
// are opaque at their middles.
TEST_F(FrontEndArtFrame, TheWeaponEditorsFramesLandOnTheirDigitsThroughItsFormula)
{
    const int table[13][4] = {{4, 3, 16, 27}, {25, 3, 10, 27}, {43, 3, 17, 27}, {64, 3, 17, 27}, {83, 3, 18, 27}, {104, 4, 17, 26},
                              {4, 37, 17, 27}, {24, 37, 16, 26}, {44, 37, 16, 27}, {64, 37, 17, 27}, {84, 40, 29, 20}, {2, 70, 60, 55},
                              {72, 68, 51, 58}};
    QimPtr<IXResourceInstance> made;
    ASSERT_EQ(resources->CreateInstance("AmmoDelay", made.Receive(), 255, 0), S_OK);
    auto* sprites = static_cast<XSpriteSetInstance*>(made.get());
    ASSERT_EQ(sprites->SetSpriteCount(13), S_OK);
    ASSERT_EQ(sprites->SetFrameCount(13), S_OK);
    for (uint32_t i = 0; i < 13; ++i) {
        const auto [x, y, w, h] = table[i];
        sprites->GetPositionArray()[i] = {x + w / 2.0f, kSheetHeight - y - h / 2.0f, 0.0f};
        sprites->GetSizeArray()[i] = {w / 2.0f, h / 2.0f};
        sprites->GetColorArray()[i] = {255, 255, 255, 255};
        sprites->GetEnableArray()[i] = 1;
        sprites->GetFrameNumberArray()[i] = static_cast<uint8_t>(i);
        sprites->GetRotationArray()[i] = 0.0f;
        sprites->GetFrameCoordArray()[i] = {x / 128.0f, (128.0f - y) / 128.0f - h / 128.0f};
        sprites->GetFrameSizeArray()[i] = {w / 128.0f, h / 128.0f};
    }
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    const std::vector<uint8_t> shot = Screenshot();
    Save(shot, "AmmoDelay_formula");
    const auto lit = [&](float x, float y) {  // texels from the top left
        const uint8_t* p = &shot[(size_t(kSheetHeight - 1 - int(y)) * kSheetWidth + int(x)) * 4];
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    };
    for (int d = 0; d < 10; ++d) {
        const auto [x, y, w, h] = table[d];
        const bool middle = d != 0 && d != 1 && d != 7;
        EXPECT_EQ(lit(x + w / 2.0f, y + h / 2.0f), middle) << "digit " << d << "'s middle bar";
        EXPECT_EQ(lit(x + w - 1.5f, y + h * 0.25f), d != 5 && d != 6) << "digit " << d << "'s upper right stroke";
    }
    EXPECT_FALSE(lit(25 + 1.5f, 3 + 27 * 0.25f)) << "digit 1 has no left stroke";
    EXPECT_TRUE(lit(84 + 1.5f, 40 + 10)) << "the infinity sign's left ring";
    EXPECT_FALSE(lit(84 + 7.5f, 40 + 10)) << "the left ring's hole";
    EXPECT_FALSE(lit(84 + 21.5f, 40 + 10)) << "the right ring's hole";
    for (int icon : {11, 12}) {
        const auto [x, y, w, h] = table[icon];
        const uint8_t* p = &shot[(size_t(kSheetHeight - 1 - (y + h / 2)) * kSheetWidth + x + w / 2) * 4];
        EXPECT_NE(std::vector<uint8_t>(p, p + 3), std::vector<uint8_t>({51, 102, 153})) << "icon " << icon;
    }
}

// The turn-sending figure plays its three clips: while sending, an envelope and neither mark;
// at the end of "ASyncTick" a green tick and no envelope; at the end of "ASyncCross" a red
// cross.
TEST_F(FrontEndArtFrame, TheSendingFigurePlaysItsThreeClips)
{
    QimPtr<IXResourceInstance> made;
    ASSERT_EQ(resources->CreateInstance("AsyncSend", made.Receive(), 255, 0), S_OK);
    ASSERT_EQ(made->GetKind(), kResourceMesh);
    auto* figure = static_cast<XMeshInstance*>(made.get());
    const XMath::XVector3f at = {128.0f, 256.0f, 0.0f}, scale = {5.0f, 5.0f, 5.0f};
    figure->SetPosition(&at, 1);
    figure->SetScale(&scale, 1);
    figure->SetVisible(true);
    struct Counts {
        int white = 0, green = 0, red = 0;
    };
    const auto show = [&](const char* clip, uint32_t flags, float seconds) {
        EXPECT_EQ(figure->StopAnim(kMeshNoAnim), S_OK);
        EXPECT_EQ(figure->PlayAnimByName(clip, flags, 1.0f, nullptr), S_OK) << clip;
        for (float t = 0; t < seconds; t += 0.05f) figure->Update(0.05f);
        figure->UpdateAttachments();
        EXPECT_EQ(resources->Update(0.0f), S_OK);
        EXPECT_EQ(manager->RenderFrame(16), S_OK);
        const std::vector<uint8_t> shot = Screenshot();
        Save(shot, std::string("AsyncSend_") + clip);
        Counts c;
        for (size_t p = 0; p < shot.size(); p += 4) {
            const int r = shot[p], g = shot[p + 1], b = shot[p + 2];
            c.white += r > 230 && g > 230 && b > 230;
            c.green += g > 170 && r < 90 && b < 120;
            c.red += r > 190 && g < 70 && b < 70;
        }
        return c;
    };
    const Counts sending = show("ASyncSendInformation", kMeshPlayLoop, 2.0f);
    EXPECT_GT(sending.white, 2000);
    EXPECT_EQ(sending.green, 0);
    EXPECT_EQ(sending.red, 0);
    const Counts tick = show("ASyncTick", 0, 1.0f);
    EXPECT_LT(tick.white, 50);
    EXPECT_GT(tick.green, 1000);
    EXPECT_EQ(tick.red, 0);
    const Counts cross = show("ASyncCross", 0, 1.0f);
    EXPECT_LT(cross.white, 50);
    EXPECT_EQ(cross.green, 0);
    EXPECT_GT(cross.red, 1000);
}

}  // namespace
