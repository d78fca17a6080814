// The in-match interface art of the built bundles: the team bars' strips as the HUD and the game
// set-up read them, the weapon icon atlas (its rectangles apart and inside, each icon drawn from
// its kind's recipe, the scheme editor's 32 frames), every clip the interface looks up, and the
// HUD and weapon panel drawn on the test surface (saved beside the frame gallery's pictures).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "tests/tools/bundle/ModelGlTest.h"
#include "tools/picture/Picture.h"

namespace {

namespace fs = std::filesystem;

const std::string kHud = QIM_CONTENT_SOURCE_DIR "/bundles/hud/";
const char kFonts[] = "/usr/share/fonts/truetype/dejavu";

Rgba Texel(const Picture& p, uint32_t x, uint32_t y)
{
    const uint8_t* t = &p.rgba[(size_t{y} * p.width + x) * 4];
    return {t[0], t[1], t[2], t[3]};
}

// The team bars' fills of colours 1 to 4 as the HUD reads them (v = y / 128 from the bottom of
// the texture) and the game set-up's swatches as it reads them (flipped: rows from the top):
// team n's two rectangles meet the same strip, and the four strips differ.
TEST(HudArt, TeamBarsAndSwatchesReadTheSameStrips)
{
    Picture hud2;
    std::string error;
    ASSERT_TRUE(DrawPictureFile(kHud + "HUD2.json", kFonts, &hud2, &error)) << error;
    ASSERT_EQ(hud2.width, 128u);
    ASSERT_EQ(hud2.height, 128u);
    const uint32_t fillY[4] = {100, 71, 10, 41}, swatchY[4] = {5, 35, 96, 65};
    std::vector<Rgba> strips;
    for (int n = 0; n < 4; ++n) {
        // Texture coordinates as the engine takes them, v from the bottom; a texel row from the
        // top is (1 - v) x 128.
        const float v0 = static_cast<float>(fillY[n]) / 128, v1 = v0 + 22.0f / 128;
        const float s0 = static_cast<float>(128 - (swatchY[n] + 22)) / 128, s1 = s0 + 22.0f / 128;
        for (float f : {0.1f, 0.5f, 0.9f}) {
            const auto row = [&](float a, float b) { return static_cast<uint32_t>((1.0f - (a + (b - a) * f)) * 128); };
            const Rgba bar = Texel(hud2, 65 + 28, row(v0, v1)), swatch = Texel(hud2, 66 + 27, row(s0, s1));
            EXPECT_EQ(bar, swatch) << "team " << n << " at " << f;
            EXPECT_EQ(bar[3], 255) << "team " << n;
        }
        strips.push_back(Texel(hud2, 93, static_cast<uint32_t>((1.0f - v0) * 128) - 11));
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(strips[a], strips[b]) << "teams " << a << " and " << b;
    // The background frame (1, 96, 61, 32), v from the bottom: the top 32 rows, opaque.
    EXPECT_GT(Texel(hud2, 30, 16)[3], 200);
}

// The icon rectangles of the 49 weapon kinds in the 128 x 512 atlas: the fixed ones where the HUD,
// the shop and the scheme editor take them, the others ours.
using Rect = std::array<uint32_t, 4>;
const Rect kIcons[49] = {
    {0, 0, 32, 32},    {32, 160, 32, 32}, {32, 0, 32, 32},   {64, 0, 32, 32},   {32, 352, 32, 32}, {96, 0, 32, 32},
    {32, 32, 32, 32},  {0, 32, 32, 31},   {96, 32, 32, 32},  {0, 64, 32, 32},   {32, 64, 32, 32},  {64, 64, 32, 32},
    {96, 64, 32, 32},  {0, 96, 32, 32},   {32, 96, 32, 32},  {64, 96, 32, 32},  {0, 448, 32, 32},  {96, 96, 32, 32},
    {0, 385, 32, 30},  {0, 128, 32, 32},  {32, 128, 32, 32}, {64, 128, 32, 32}, {96, 128, 32, 32}, {0, 160, 32, 32},
    {64, 160, 32, 32}, {96, 160, 32, 32}, {0, 192, 32, 32},  {32, 192, 32, 32}, {64, 192, 32, 32}, {0, 224, 32, 32},
    {0, 256, 32, 32},  {32, 224, 32, 32}, {64, 224, 32, 32}, {32, 416, 32, 32}, {64, 32, 32, 32},  {96, 224, 32, 32},
    {32, 256, 32, 32}, {64, 256, 32, 32}, {96, 256, 32, 32}, {0, 288, 32, 32},  {32, 288, 32, 32}, {64, 288, 32, 32},
    {96, 288, 32, 32}, {0, 320, 32, 32},  {32, 320, 32, 32}, {64, 320, 32, 32}, {96, 320, 32, 32}, {0, 352, 32, 32},
    {96, 194, 32, 28}};
// The recipe each kind's icon is drawn from (the bridge kit's and the emergency teleport's with a
// mark of their own over it).
const char* const kRecipes[49] = {
    "Bazooka", "HomingMissile", "Grenade", "ClusterBomb", "BananaBomb", "Dynamite", "AirStrike", "Shotgun", "Uzi", "FirePunch",
    "DragonBall", "Prod", "BlowTorch", "Mine", "Sheep", "Kamikaze", "ConcreteDonkey", "BunkerBuster", "HolyHandGrenade", "GasPump",
    "SuperBunkerBuster", "GasStrike", "Earthquake", "SentryGun", "Totem", "Ferret", "MarkedForDeath", "Termite", "Boomerang",
    "BaseballBat", "SuperSheep", "PetrolBomb", "Steal", "BuffaloOfLies", "Vorsheen", "NapalmStrike", "Electromagnet", "Rope", "Girder",
    "JetPack", "Teleport", "Parachute", "SkipGo", "Surrender", "PneumaticDrill", "LightningStrike", "Girder", "Invisibility", "Teleport"};

TEST(HudArt, IconRectanglesLieApartInsideTheAtlasEachFromItsKindsRecipe)
{
    const std::map<int, Rect> fixed = {{0, {0, 0, 32, 32}},    {1, {32, 160, 32, 32}}, {7, {0, 32, 32, 31}},
                                       {18, {0, 385, 32, 30}}, {48, {96, 194, 32, 28}}, {4, {32, 352, 32, 32}},
                                       {16, {0, 448, 32, 32}}, {30, {0, 256, 32, 32}}, {33, {32, 416, 32, 32}},
                                       {34, {64, 32, 32, 32}}};
    for (const auto& [kind, rect] : fixed) EXPECT_EQ(kIcons[kind], rect) << "kind " << kind;
    for (int a = 0; a < 49; ++a) {
        const Rect& r = kIcons[a];
        EXPECT_TRUE(r[2] > 0 && r[3] > 0 && r[0] + r[2] <= 128 && r[1] + r[3] <= 512) << "kind " << a;
        for (int b = a + 1; b < 49; ++b) {
            const Rect& o = kIcons[b];
            EXPECT_TRUE(r[0] >= o[0] + o[2] || o[0] >= r[0] + r[2] || r[1] >= o[1] + o[3] || o[1] >= r[1] + r[3])
                << "kinds " << a << " and " << b;
        }
    }
    Picture atlas;
    std::string error;
    ASSERT_TRUE(DrawPictureFile(kHud + "WeaponIcons.json", kFonts, &atlas, &error)) << error;
    ASSERT_EQ(atlas.width, 128u);
    ASSERT_EQ(atlas.height, 512u);
    // Each icon against its recipe's 64-pixel cell drawn alone, the largest square in the rectangle.
    for (int k = 0; k < 49; ++k) {
        const Rect& r = kIcons[k];
        const nlohmann::json one = {{"width", 128u}, {"height", 512u}, {"shapes", {{{"type", "picture"},
                                    {"source", std::string("../weapons/recipes/") + kRecipes[k] + ".json"}, {"from", {0, 0, 64, 64}},
                                    {"to", {r[0], r[1], r[2], r[3]}}}}}};
        Picture alone;
        ASSERT_TRUE(DrawPicture(one, kFonts, &alone, &error, kHud)) << error;
        uint32_t same = 0, drawn = 0;
        for (uint32_t y = r[1]; y < r[1] + r[3]; ++y)
            for (uint32_t x = r[0]; x < r[0] + r[2]; ++x) {
                same += Texel(atlas, x, y) == Texel(alone, x, y);
                drawn += Texel(alone, x, y)[3] != 0;
            }
        EXPECT_GT(drawn, r[2] * r[3] / 32) << "kind " << k << " draws little of " << kRecipes[k];
        // The two marked kinds keep most of their recipe's pixels; the others all.
        EXPECT_GE(same * 10, r[2] * r[3] * (k == 46 || k == 48 ? 8u : 10u)) << "kind " << k;
    }
}

class HudArtGl : public ModelGlTest {
protected:
    uint32_t MeshPoolSize() const override { return 24; }
    uint16_t SpriteSetPoolSize() const override { return 2; }
    void SetUp() override
    {
        ModelGlTest::SetUp();
        LoadBuiltBundle("GameBundle");
        LoadBuiltBundle("SuperBundle");
    }
    void TearDown() override
    {
        placed.clear();
        ModelGlTest::TearDown();
    }
    struct Placed {
        QimPtr<IXResourceInstance> instance;
        XMath::XVector3f anchor, scale, rotation;
    };
    // An instance of the model placed on the 480 x 272 screen at the anchor with the scale.
    XMeshInstance* Place(const char* pName, XMath::XVector3f anchor, XMath::XVector3f scale, XMath::XVector3f rotation = {0, 0, 0})
    {
        QimPtr<IXResourceInstance> made;
        EXPECT_EQ(resources->CreateInstance(pName, made.Receive(), 0, 0), S_OK) << pName;
        if (!made) return nullptr;
        placed.push_back({made, anchor, scale, rotation});
        return static_cast<XMeshInstance*>(made.get());
    }
    static void Clip(XMeshInstance* pMesh, const char* pClip, float time, float weight)
    {
        uint32_t clip = 0;
        ASSERT_EQ(pMesh->FindAnimClip(pClip, &clip), S_OK) << pClip;
        ASSERT_EQ(pMesh->SetAnimClipState(clip, time, weight), S_OK) << pClip;
    }
    // The screen rectangle from (left, bottom), width x height screen units at `per` units a
    // pixel, drawn tile by tile through the 8-pixel surface; rows from the top.
    std::vector<uint8_t> DrawScreen(float left, float bottom, int width, int height, float per, int* pWidth, int* pHeight)
    {
        const int w = static_cast<int>(width / per), h = static_cast<int>(height / per);
        *pWidth = w, *pHeight = h;
        const float k = 0.25f / per;  // view units a screen unit
        std::vector<uint8_t> picture(size_t(w) * h * 4);
        for (int ty = 0; ty * kTile < h; ++ty)
            for (int tx = 0; tx * kTile < w; ++tx) {
                const float cx = left + (tx * kTile + kTile / 2) * per, cy = bottom + height - (ty * kTile + kTile / 2) * per;
                for (const Placed& p : placed) {
                    const XMath::XVector3f at = {(p.anchor.x - cx) * k, (p.anchor.y - cy) * k, 0};
                    const XMath::XVector3f scale = {p.scale.x * k, p.scale.y * k, p.scale.z * k};
                    p.instance->SetPosition(&at, 0);
                    p.instance->SetScale(&scale, 0);
                    p.instance->SetRotation(&p.rotation, 0);
                }
                Render();
                for (int y = 0; y < kTile; ++y)
                    for (int x = 0; x < kTile; ++x) {
                        const int px = tx * kTile + x, py = ty * kTile + kTile - 1 - y;
                        if (px >= w || py >= h) continue;
                        const Rgba c = ReadPixel(x, y);
                        std::copy(c.begin(), c.end(), picture.begin() + (size_t(py) * w + px) * 4);
                    }
            }
        return picture;
    }
    void Save(const std::vector<uint8_t>& picture, int w, int h, const std::string& file)
    {
        std::vector<uint8_t> png;
        ASSERT_TRUE(LevelPicture::Encode(picture.data(), static_cast<uint32_t>(w), static_cast<uint32_t>(h), &png));
        fs::create_directories(QIM_FRAMES_DIR);
        std::ofstream(fs::path(QIM_FRAMES_DIR) / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::vector<Placed> placed;
};

const XMath::XVector3f kButtonScale = {0.528f, 0.4488f, 0.528f};

// A fresh instance of the atlas copies its 32 frames: frame n of the scheme editor's table (6, 7,
// 8, ... 21 for slots 0 to 23, slot k weapon kind k) is that kind's rectangle, read as u = x / 128,
// v = (512 - (y + h)) / 512; the other eight frames are kind 0's.
TEST_F(HudArtGl, TheAtlasKeepsTheSchemeEditorsFramesThroughTheInstance)
{
    QimPtr<IXResourceInstance> made;
    ASSERT_EQ(resources->CreateInstance("HudElements_A2", made.Receive(), 0, 0), S_OK);
    auto* icons = static_cast<XSpriteSetInstance*>(made.get());
    ASSERT_EQ(icons->SetFrameCount(32), S_OK);
    const int table[24] = {6, 7, 8, 9, 10, 17, 20, 11, 12, 13, 14, 16, 22, 18, 19, 15, 31, 30, 29, 28, 24, 23, 25, 21};
    std::array<int, 32> kindOfFrame;
    kindOfFrame.fill(0);
    for (int slot = 0; slot < 24; ++slot) kindOfFrame[table[slot]] = slot;
    const XMath::XCoord2f* coords = icons->GetFrameCoordArray();
    const XMath::XVector2f* sizes = icons->GetFrameSizeArray();
    for (int f = 0; f < 32; ++f) {
        const Rect& r = kIcons[kindOfFrame[f]];
        EXPECT_FLOAT_EQ(coords[f].x, r[0] / 128.0f) << "frame " << f;
        EXPECT_FLOAT_EQ(coords[f].y, (512.0f - (r[1] + r[3])) / 512.0f) << "frame " << f;
        EXPECT_FLOAT_EQ(sizes[f].x, r[2] / 128.0f) << "frame " << f;
        EXPECT_FLOAT_EQ(sizes[f].y, r[3] / 512.0f) << "frame " << f;
    }
    EXPECT_EQ(kindOfFrame[6], 0);
    EXPECT_EQ(kindOfFrame[21], 23);
}

// Every clip the interface looks up by name is found on its mesh.
TEST_F(HudArtGl, EveryNamedClipIsFoundOnItsMesh)
{
    std::map<std::string, std::vector<std::string>> clips = {
        {"HudElements", {"Base", "HudFireClick", "HudFuseClick", "HudTimerClick", "HudWeaponClick", "HudDropClick", "HudGirderClick",
                         "HudMagnetClick", "HudPlay", "HudPause"}},
        {"HudWindBar", {"Base", "Fan", "WindBarGlowAnim", "Left1", "Left2", "Left3", "Left4", "Right1", "Right2", "Right3", "Right4"}},
        {"ScreenDarken", {"Base", "FadeIn", "FadeOut"}},
        {"Dots", {"Default"}},
        {"HudGoldenDonkey", {"CountDown", "Pulse", "BlueGold"}},
        {"PaperArrow", {"PlayArrow"}},
        {"BombsDropping", {"BombLeft", "BombRight", "BombsLeft", "BombsRight"}},
        {"Replay", {"Replay"}},
    };
    // The button numbers of the weapon button table by page.
    const std::map<std::string, std::vector<int>> pages = {
        {"WeaponButtonsA", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {"WeaponButtonsB", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {"WeaponButtonsC", {1, 2, 8, 9, 10, 15, 16}},
    };
    for (const auto& [page, numbers] : pages)
        for (int n : numbers) {
            char name[32];
            std::snprintf(name, sizeof name, "Button%.2d", n);
            clips[page].push_back(name);
            std::snprintf(name, sizeof name, "Unavailable%.2d", n);
            clips[page].push_back(name);
        }
    for (int n = 1; n <= 49; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Buttons%.2d", n);
        clips["WeaponButtonsIpad"].push_back(name);
        std::snprintf(name, sizeof name, "Unavailable%.2d", n);
        clips["WeaponButtonsIpad"].push_back(name);
    }
    for (const char* page : {"WeaponButtonsA", "WeaponButtonsB", "WeaponButtonsC", "WeaponButtonsIpad"}) clips[page].push_back("Base");
    for (const auto& [mesh, names] : clips) {
        XMeshInstance* instance = Place(mesh.c_str(), {0, 0, 0}, {1, 1, 1});
        ASSERT_TRUE(instance) << mesh;
        for (const std::string& clip : names) {
            uint32_t index = 0;
            EXPECT_EQ(instance->FindAnimClip(clip.c_str(), &index), S_OK) << mesh << " " << clip;
        }
        placed.clear();
    }
}

// The HUD as a match shows it: the buttons at their anchors in their rest poses, the timer with
// its pause symbol, the wind bar blowing right at full strength; a click's first frame and the
// wind's direction show. Saved as "hud.png"; the phone panel's first page over the darkened
// screen as "weapon-panel.png".
TEST_F(HudArtGl, TheHudAndThePanelDrawAtTheirAnchors)
{
    struct Button {
        const char* pClick;
        XMath::XVector3f anchor;
    };
    const Button buttons[] = {{"HudFireClick", {480, 0, 0}}, {"HudFuseClick", {345, 0, 0}}, {"HudTimerClick", {480, 272, 0}},
                              {"HudWeaponClick", {0, 0, 0}}};
    std::vector<XMeshInstance*> meshes;
    for (const Button& b : buttons) {
        XMeshInstance* m = Place("HudElements", b.anchor, kButtonScale);
        ASSERT_TRUE(m);
        Clip(m, "Base", 1, 1);
        Clip(m, b.pClick, 1, 1);
        meshes.push_back(m);
    }
    Clip(meshes[2], "HudPause", 1, 1);
    XMeshInstance* wind = Place("HudWindBar", {17, 258, 0}, {1, 0.85f, 1});
    ASSERT_TRUE(wind);
    Clip(wind, "Base", 1, 1);
    Clip(wind, "Fan", 0.1f, 1);
    Clip(wind, "Right4", 0.5f, 1);
    XMeshInstance* donkey = Place("HudGoldenDonkey", {457, 205, 0}, kButtonScale);
    ASSERT_TRUE(donkey);
    Clip(donkey, "CountDown", 1.5f, 1);
    Clip(donkey, "BlueGold", 0, 1);
    XMeshInstance* dots = Place("Dots", {240, 120, 0}, {10, 10, 10}, {0, 0, 3.6f});
    ASSERT_TRUE(dots);
    Clip(dots, "Default", 0.3f, 1);
    XMeshInstance* arrow = Place("PaperArrow", {240, 170, 0}, {3, 3, 3});
    ASSERT_TRUE(arrow);
    Clip(arrow, "PlayArrow", 0, 1);
    int w = 0, h = 0;
    const std::vector<uint8_t> hud = DrawScreen(0, 0, 480, 272, 2, &w, &h);
    Save(hud, w, h, "hud.png");
    const auto at = [&](const std::vector<uint8_t>& p, int sx, int sy) {  // screen units, y up
        const uint8_t* c = p.data() + (size_t(h - 1 - sy / 2) * w + sx / 2) * 4;
        return Rgba{c[0], c[1], c[2], c[3]};
    };
    const Rgba grey = {51, 51, 51, 255};
    EXPECT_NE(at(hud, 450, 24), grey) << "the fire button";
    EXPECT_NE(at(hud, 36, 22), grey) << "the weapon button";
    EXPECT_NE(at(hud, 457, 250), grey) << "the timer";
    EXPECT_EQ(at(hud, 240, 60), grey) << "the middle of the screen";

    // The fire button at its click's start is drawn smaller than at rest.
    const auto fire = [&] {
        int fw = 0, fh = 0;
        return DrawScreen(416, 0, 64, 48, 1, &fw, &fh);
    };
    const std::vector<uint8_t> rest = fire();
    Clip(meshes[0], "HudFireClick", 0, 1);
    EXPECT_NE(fire(), rest) << "\"Base\" 1 with the click at 0 and at 1";
    // The wind bar blowing left and right.
    const auto bar = [&] {
        int bw = 0, bh = 0;
        return DrawScreen(0, 240, 80, 32, 1, &bw, &bh);
    };
    const std::vector<uint8_t> right = bar();
    Clip(wind, "Right4", 0, 0);
    Clip(wind, "Left4", 0.5f, 1);
    EXPECT_NE(bar(), right) << "\"Left4\" and \"Right4\"";

    // A weapon page over the overlay at its fade-in's time, every button of the table up: the
    // page's name, its place and scale, its button clips' format and their count.
    const auto panelOver = [&](float fadeIn, const char* pPage, XMath::XVector3f anchor, XMath::XVector3f scale, const char* pFormat,
                               int buttons) {
        placed.clear();
        XMeshInstance* darken = Place("ScreenDarken", {240, 136, 0}, {1, 1, 1});
        XMeshInstance* page = Place(pPage, anchor, scale);
        if (!darken || !page) return page;
        Clip(darken, "Base", 1, 1);
        Clip(darken, "FadeIn", fadeIn, 1);
        Clip(darken, "FadeOut", 0, 1);
        Clip(page, "Base", 1, 1);
        for (int n = 1; n <= buttons; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, pFormat, n);
            Clip(page, name, 1, 1);
        }
        return page;
    };
    // The phone panel's first page over the darkened screen, button 9 unavailable.
    XMeshInstance* page = panelOver(1, "WeaponButtonsA", {240 - 30, 136 - 23, 0}, {0.7f, 0.7f, 1}, "Button%.2d", 21);
    ASSERT_TRUE(page);
    Clip(page, "Unavailable09", 1, 1);
    const std::vector<uint8_t> panel = DrawScreen(0, 0, 480, 272, 2, &w, &h);
    Save(panel, w, h, "weapon-panel.png");
    // The first button (the bazooka) at strip x 62, y 222 with the strip at (-30, -23).
    EXPECT_NE(at(panel, 62 - 30, 222 - 23), at(panel, 5, 5)) << "the first button";

    // The tablet page at its place and scale over the overlay half way through its fade-in,
    // saved as "weapon-panel-tablet.png": the blinds half closed.
    ASSERT_TRUE(panelOver(0.5f, "WeaponButtonsIpad", {240, 176, 0}, {0.392f, 0.392f * 0.85f, 1}, "Buttons%.2d", 49));
    const std::vector<uint8_t> tablet = DrawScreen(0, 0, 480, 272, 2, &w, &h);
    Save(tablet, w, h, "weapon-panel-tablet.png");
    // A blind 34 units high, half closed about its middle: dark at its middle, clear at its edge.
    EXPECT_NE(at(tablet, 470, 17), at(tablet, 470, 1)) << "the first blind half closed";
    // The bazooka's button at (95, 217).
    EXPECT_NE(at(tablet, 95, 217), at(tablet, 470, 1)) << "the first button";
}

}  // namespace
