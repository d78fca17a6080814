// The generator's painting: picture sets read from the built content, the texturing and edge
// passes, bridges, objects and forts over hand-made masks and picture sets, and whole seeds
// painted alike twice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/data/RankData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/framework/LoadMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/background/BackgroundMan.h"
#include "net/NetworkMan.h"
#include "net/session/tNetMirror.h"
#include "src/core/storage/XFileFolders.h"
#include "tests/game/world/generator/GeneratorTest.h"
#include "tests/support/CommonStorage.h"
#include "tests/support/DebugCapture.h"

namespace {

struct Picture {
    uint32_t w, h;
    std::vector<uint32_t> pixels;  // packed RGB with the mask byte on top
    uint32_t ax = 0, ay = 0;
};

// A set through the shape-file writer and reader: colour planes unless masksOnly.
void MakeSet(ShapeSet* pSet, const std::vector<Picture>& pictures, bool masksOnly = false)
{
    std::vector<LandscapeShape> shapes;
    for (const Picture& p : pictures) {
        LandscapeShape s;
        s.uWidth = p.w, s.uHeight = p.h, s.uAnchorX = p.ax, s.uAnchorY = p.ay;
        s.pColours = std::make_unique<uint8_t[]>(size_t(p.w) * p.h * 3 + 1);
        s.pMask = std::make_unique<uint8_t[]>(size_t(p.w) * p.h + 1);
        for (size_t i = 0; i < size_t(p.w) * p.h; ++i) {
            for (uint32_t c = 0; c < 3; ++c) s.pColours[i * 3 + c] = uint8_t(p.pixels[i] >> (8 * c));
            s.pMask[i] = uint8_t(p.pixels[i] >> 24);
        }
        shapes.push_back(std::move(s));
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ShapeSet::Write(masksOnly ? 1 : 0, shapes, &bytes));
    pSet->Read(bytes.data(), bytes.size(), true);
    ASSERT_EQ(pSet->GetCount(), pictures.size());
}

Picture Plain(uint32_t w, uint32_t h, uint32_t colour) { return {w, h, std::vector<uint32_t>(size_t(w) * h, colour)}; }

uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

class Painting : public Generator {
protected:
    void SetUp() override
    {
        Generator::SetUp();
        // The built content is the game folder and its "common:".
        m_oldGameFolder = GetGameFolder();
        SetGameFolder(QIM_CONTENT_DIR);
        MountCommon(QIM_CONTENT_DIR "/");
        MakeManager();
        MakeLandscape(1280, 640);
    }
    // "common:" in the folder, as the default storage.
    void MountCommon(const std::string& folder)
    {
        ASSERT_TRUE(UseCommonStorage(folder));
    }
    void TearDown() override
    {
        m_man = nullptr;
        iPhoneLandscape::ResetPixelBuffer();
        SetGameFolder(m_oldGameFolder);
        Generator::TearDown();
    }
    // A manager whose landscape's pixel buffer is the current device's.
    void MakeManager()
    {
        m_man = nullptr;
        iPhoneLandscape::ResetPixelBuffer();
        m_man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
        ASSERT_TRUE(m_man);
    }
    void MakeLandscape(uint32_t w, uint32_t h)
    {
        Land().SetUnitsPerPixel(0.48f);
        ASSERT_TRUE(Land().NewLandscape(w, h, true));
        Land().ClearImage();
    }
    iPhoneLandscape& Land() { return m_man->GetDeviceLandscape(); }
    uint32_t Pixel(int32_t x, int32_t r) { return Land().GetPixelColour(x, r); }
    // A hand-made standard-resolution working mask, land where the rule says (rows from the top).
    template <class Rule>
    void MakeWorkMask(Rule land)
    {
        m_gen->m_nMaskWidth = 1280, m_gen->m_nMaskHeight = 640;
        m_gen->m_WorkMask.assign(1280 * 640, 0);
        for (uint32_t r = 0; r < 640; ++r)
            for (uint32_t x = 0; x < 1280; ++x) m_gen->m_WorkMask[size_t(639 - r) * 1280 + x] = land(x, r);
        for (std::vector<uint8_t>& c : m_gen->m_ColumnBuffers) c.assign(640, 0);
        m_gen->m_uFlags &= ~RL_FLAG_BUFFERS_FREED;
    }
    void SetTheme(uint32_t r, uint32_t g, uint32_t b)
    {
        m_gen->m_ThemeColour[0] = uint8_t(r), m_gen->m_ThemeColour[1] = uint8_t(g), m_gen->m_ThemeColour[2] = uint8_t(b);
        m_gen->m_ThemeColour[3] = 255;
        m_gen->m_uThemeIndex = 0;
        m_gen->m_ThemeBaseSets.resize(1);
    }
    void Pass(uint32_t state, void (RandomLandscape::*pass)())
    {
        m_gen->m_State = state;
        m_gen->m_nStep = 0;
        for (uint32_t n = 0; n < 1000 && m_gen->m_State == state; ++n) (m_gen.get()->*pass)();
        EXPECT_NE(m_gen->m_State, state);
    }
    // FNV-1a over every pixel of the landscape.
    uint64_t PixelHash()
    {
        uint64_t h = 1469598103934665603ull;
        for (int32_t r = 0; r < Land().GetHeightPixels(); ++r)
            for (int32_t x = 0; x < Land().GetWidthPixels(); ++x) h = (h ^ Pixel(x, r)) * 1099511628211ull;
        return h;
    }
    QimPtr<LandscapeMan> m_man;
    std::string m_oldGameFolder;
};

TEST_F(Painting, LandTakesTheGroundTextureAndAirTheThemeColour)
{
    // A 4 x 2 texture of distinct texels, repeated by AND over the landscape.
    Picture texture{4, 2, {}};
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x) texture.pixels.push_back(Rgba(10 + 40 * x + y, 20 + 50 * y, 30 + x, 255));
    SetTheme(64, 96, 160);
    MakeSet(&m_gen->m_ThemeBaseSets[0], {Plain(2, 2, Rgba(1, 1, 1, 255)), texture});
    MakeWorkMask([](uint32_t x, uint32_t r) -> uint8_t { return (x == 501 && r == 11) ? 128 : (r >= 300 ? 255 : 0); });
    m_gen->m_uTextureChoice = 1;
    Pass(RandomLandscape::kFillingInTexture, &RandomLandscape::TextureRows);
    EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kLeftRightEdges));
    EXPECT_EQ(Pixel(150, 300), Rgba(90, 20, 32, 255));
    EXPECT_EQ(Pixel(151, 301), Rgba(131, 70, 33, 255));
    EXPECT_EQ(Pixel(1279, 639), Rgba(131, 70, 33, 255));
    EXPECT_EQ(Pixel(501, 11), Rgba(51, 70, 31, 128));
    EXPECT_EQ(Pixel(50, 50), Rgba(64, 96, 160, 0));
    EXPECT_TRUE(Land().IsPixelSolid(150, 300));
    EXPECT_FALSE(Land().IsPixelSolid(501, 11));
}

TEST_F(Painting, BaseSetsWithoutTheNeededShapesPaintTheThemeColour)
{
    struct Case {
        const char* what;
        std::vector<Picture> shapes;
        bool masksOnly;
    };
    const Case cases[] = {
        {"no shapes", {}, false},
        {"a ground texture of zero width", {Picture{0, 4, {}}}, false},
        {"no colour planes", {Plain(4, 4, Rgba(9, 9, 9, 255)), Plain(4, 4, Rgba(9, 9, 9, 255)),
                              Plain(4, 4, Rgba(9, 9, 9, 255)), Plain(4, 4, Rgba(9, 9, 9, 255))}, true},
    };
    for (const Case& c : cases) {
        SetTheme(64, 96, 160);
        m_gen->m_ThemeBaseSets[0].Clear();
        if (!c.shapes.empty()) MakeSet(&m_gen->m_ThemeBaseSets[0], c.shapes, c.masksOnly);
        MakeWorkMask([](uint32_t, uint32_t r) -> uint8_t { return r >= 300 ? 255 : (r == 10 ? 90 : 0); });
        m_gen->m_uTextureChoice = 0;
        Pass(RandomLandscape::kFillingInTexture, &RandomLandscape::TextureRows);
        EXPECT_EQ(Pixel(700, 400), Rgba(64, 96, 160, 255)) << c.what;
        EXPECT_EQ(Pixel(700, 10), Rgba(64, 96, 160, 90)) << c.what;
        EXPECT_EQ(Pixel(700, 200), Rgba(64, 96, 160, 0)) << c.what;
        // No strip: the top-edge pass paints nothing, and still ends in its steps.
        Pass(RandomLandscape::kTopEdges, &RandomLandscape::DrawTopEdges);
        EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kBridges)) << c.what;
        EXPECT_EQ(Pixel(700, 299), Rgba(64, 96, 160, 0)) << c.what;
        EXPECT_EQ(Pixel(700, 300), Rgba(64, 96, 160, 255)) << c.what;
    }
}

TEST_F(Painting, SidesOfEveryRunAreShadedTowardsTheThemeColour)
{
    // Red 201 ground under a green 101 theme: channel by channel f x 201 and (1 - f) x 101, with
    // fractions well away from whole numbers.
    SetTheme(0, 101, 0);
    MakeSet(&m_gen->m_ThemeBaseSets[0], {Plain(4, 4, Rgba(201, 0, 0, 255))});
    MakeWorkMask([](uint32_t x, uint32_t r) -> uint8_t {
        if (r == 300) return x >= 100 && x < 200 ? 255 : 0;
        if (r == 310) return x < 50 ? 255 : 0;
        if (r == 320) return x >= 1200 ? 255 : 0;
        return 0;
    });
    m_gen->m_uTextureChoice = 0;
    Pass(RandomLandscape::kFillingInTexture, &RandomLandscape::TextureRows);
    Pass(RandomLandscape::kLeftRightEdges, &RandomLandscape::ShadeSideEdges);
    EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kBottomEdges));
    auto shaded = [](double f) { return Rgba(uint32_t(f * 201), uint32_t((1 - f) * 101), 0, 255); };
    for (uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(Pixel(int32_t(100 + i), 300), shaded(0.1 + 0.09 * i)) << i;
        EXPECT_EQ(Pixel(int32_t(i), 310), shaded(0.1 + 0.09 * i)) << i;
        EXPECT_EQ(Pixel(int32_t(1200 + i), 320), shaded(0.1 + 0.09 * i)) << i;
    }
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(Pixel(int32_t(184 + i), 300), shaded(1.0 - 0.05625 * i)) << i;
        EXPECT_EQ(Pixel(int32_t(34 + i), 310), shaded(1.0 - 0.05625 * i)) << i;
    }
    // The middle of a run, the run at the right border and the air stay as textured.
    EXPECT_EQ(Pixel(150, 300), Rgba(201, 0, 0, 255));
    EXPECT_EQ(Pixel(1279, 320), Rgba(201, 0, 0, 255));
    EXPECT_EQ(Pixel(1270, 320), Rgba(201, 0, 0, 255));
    EXPECT_EQ(Pixel(99, 300), Rgba(0, 101, 0, 0));
}

TEST_F(Painting, TheTopEdgeStripIsCentredOnEveryUpperSurface)
{
    SetTheme(0, 101, 0);
    // Strip rows from the top: masks 16, 17, 255, 128, 255, 0 in colour (200, 100, 50).
    Picture strip{8, 6, {}};
    for (uint32_t a : {16u, 17u, 255u, 128u, 255u, 0u})
        for (uint32_t x = 0; x < 8; ++x) strip.pixels.push_back(Rgba(200, 100, 50, a));
    const Picture ground = Plain(4, 4, Rgba(201, 0, 0, 255));
    MakeSet(&m_gen->m_ThemeBaseSets[0], {ground, ground, ground, strip});
    MakeWorkMask([](uint32_t x, uint32_t r) -> uint8_t { return (x == 150 && r >= 300) || x == 500 ? 255 : 0; });
    m_gen->m_uTextureChoice = 0;
    Pass(RandomLandscape::kFillingInTexture, &RandomLandscape::TextureRows);
    const uint32_t before = m_gen->m_Random.GetCount();
    Pass(RandomLandscape::kTopEdges, &RandomLandscape::DrawTopEdges);
    EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kBridges));
    // One raw for the object counter.
    EXPECT_EQ(m_gen->m_Random.GetCount(), before + 1);
    // Rows 303 .. 298 take strip rows 5 .. 0.
    EXPECT_EQ(Pixel(150, 303), Rgba(201, 0, 0, 255));
    EXPECT_EQ(Pixel(150, 302), Rgba(200, 100, 50, 255));
    EXPECT_EQ(Pixel(150, 301), Rgba(200, 50, 25, 255));  // 128 / 255 of the strip over the ground
    EXPECT_EQ(Pixel(150, 300), Rgba(200, 100, 50, 255));
    EXPECT_EQ(Pixel(150, 299), Rgba(13, 100, 3, 255));  // 17 / 255 over the air: now solid
    EXPECT_EQ(Pixel(150, 298), Rgba(0, 101, 0, 0));
    EXPECT_TRUE(Land().IsPixelSolid(150, 299));
    // A surface on the top row: the lower half only.
    EXPECT_EQ(Pixel(500, 3), Rgba(201, 0, 0, 255));
    EXPECT_EQ(Pixel(500, 2), Rgba(200, 100, 50, 255));
    EXPECT_EQ(Pixel(500, 1), Rgba(200, 50, 25, 255));
    EXPECT_EQ(Pixel(500, 0), Rgba(200, 100, 50, 255));
    EXPECT_EQ(Pixel(149, 299), Rgba(0, 101, 0, 0));
}

TEST_F(Painting, TheFinishedLandscapeAsksTheSessionForANewDataVersion)
{
    for (bool ask : {false, true}) {
        NetworkMan net;
        net.SetFlagsForTests({ask ? kNetworkHost : kNetworkIdle});
        MakeWorkMask([](uint32_t, uint32_t r) -> uint8_t { return r >= 300 ? 255 : 0; });
        uint32_t steps = 0;
        m_gen->m_State = RandomLandscape::kAliasEdges;
        m_gen->m_nStep = 0;
        for (; steps < 1000 && m_gen->m_State == RandomLandscape::kAliasEdges; ++steps) m_gen->SmoothColumns();
        EXPECT_EQ(steps, 160u);
        EXPECT_TRUE(m_gen->HasFinished());
        net.TimedUpdate(0);
        EXPECT_EQ(net.GetDataVersion(), ask ? 1u : 0u);
    }
}

// Two banks of land up to row 200 (from the bottom), the gap between them empty; the
// recorded point on the left bank's edge.
class Bridges : public Painting {
protected:
    void MakeBanks(uint32_t gap, uint32_t landBelow, uint32_t landAbove)
    {
        m_gen->m_nMaskWidth = 1280, m_gen->m_nMaskHeight = 640;
        m_gen->m_GenMask.assign(1280 * 640, 0);
        for (uint32_t y = 0; y <= 200; ++y)
            for (uint32_t x = 0; x < 1280; ++x)
                if (x <= 400 || x >= 401 + gap) m_gen->m_GenMask[size_t(y) * 1280 + x] = 255;
        for (uint32_t x = 401; x < 401 + landBelow; ++x) m_gen->m_GenMask[size_t(170) * 1280 + x] = 255;
        for (uint32_t x = 401; x < 401 + landAbove; ++x) m_gen->m_GenMask[size_t(230) * 1280 + x] = 255;
        m_gen->m_RecordedPoints = {400, 200};
        m_gen->m_nRecordedCount = 1;
        m_gen->m_nBridgeFloor = 0;
        MakeSet(&m_girder, {Plain(48, 10, Rgba(150, 64, 32, 255))});
        m_gen->m_pGirderSet = &m_girder;
    }
    ShapeSet m_girder;
};

TEST_F(Bridges, AGapOfTheShortestLengthWithClearanceGetsOneBridge)
{
    struct Case {
        uint32_t gap, below, above;
        bool bridge;
    };
    for (const Case& c : {Case{99, 0, 0, false}, Case{100, 0, 0, true}, Case{100, 24, 0, true},
                          Case{100, 25, 0, false}, Case{100, 0, 24, true}, Case{100, 0, 25, false}}) {
        MakeLandscape(1280, 640);
        MakeBanks(c.gap, c.below, c.above);
        m_gen->BuildBridge();
        // n = 100 / 52: one tile at columns 394 .. 435 (alpha 254), then the remainder from 452;
        // rows 640 - 200 - 5 + 15 = 450 .. 459.
        const uint32_t tile = Rgba(150, 64, 32, 254), rest = Rgba(150, 64, 32, 255);
        const std::string what = std::to_string(c.gap) + " " + std::to_string(c.below) + " " + std::to_string(c.above);
        EXPECT_EQ(Pixel(394, 450), c.bridge ? tile : 0u) << what;
        EXPECT_EQ(Pixel(435, 459), c.bridge ? tile : 0u) << what;
        EXPECT_EQ(Pixel(452, 455), c.bridge ? rest : 0u) << what;
        EXPECT_EQ(Pixel(493, 455), c.bridge ? rest : 0u) << what;
        EXPECT_EQ(Pixel(436, 455), 0u) << what;
        EXPECT_EQ(Pixel(494, 455), 0u) << what;
        EXPECT_EQ(Pixel(420, 449), 0u) << what;
        EXPECT_EQ(Pixel(420, 460), 0u) << what;
    }
    // Without a girder shape there is no bridge.
    MakeLandscape(1280, 640);
    MakeBanks(100, 0, 0);
    m_girder.Clear();
    m_gen->BuildBridge();
    EXPECT_EQ(Pixel(394, 450), 0u);
}

// The girder of the built file: the bridge's tiles touch, so every column between the banks
// holds girder pixels.
TEST_F(Bridges, TheBuiltGirderLeavesNoGapBetweenTheBanks)
{
    MakeLandscape(1280, 640);
    MakeBanks(200, 0, 0);
    ASSERT_TRUE(m_girder.Load("common:/Landscape/Girder.Lup", true));
    const LandscapeShape& girder = *m_girder.GetShape(0);
    m_gen->BuildBridge();
    const int32_t top = 640 - 200 - int32_t(girder.uHeight / 2) + 15;
    for (int32_t x = 401; x <= 600; ++x) {
        uint32_t pixels = 0;
        for (int32_t r = top; r < top + int32_t(girder.uHeight); ++r) pixels += (Pixel(x, r) >> 24) != 0;
        EXPECT_GT(pixels, 0u) << "column " << x;
    }
}

// Flat ground from landscape row 400 down, in the mask and in the pixels.
class Objects : public Painting {
protected:
    void SetUp() override
    {
        Painting::SetUp();
        MakeWorkMask([](uint32_t, uint32_t r) -> uint8_t { return r >= 400 ? 255 : 0; });
        for (int32_t r = 400; r < 640; ++r)
            for (int32_t x = 0; x < 1280; ++x) Land().SetPixelColour(x, r, Rgba(90, 60, 30, 255));
        m_gen->m_LoadState = 5;
        m_gen->m_State = RandomLandscape::kPlaceObjects;
    }
    // The surface point of the seed's first two draws, found apart from the generator.
    static void ModelPoint(uint32_t seed, int32_t* pX, int32_t* pY)
    {
        XRandom model;
        model.Seed(seed);
        const uint32_t x = model.Next() % 1280, r = model.Next() % 640;
        *pX = int32_t(x);
        *pY = r >= 400 ? 399 : 400;
    }
};

TEST_F(Objects, SurfacePointsFollowTheStream)
{
    for (uint32_t seed : {1u, 77u, 0xDEADBEEFu}) {
        m_gen->m_Random.Seed(seed);
        int32_t x, y, mx, my;
        ASSERT_TRUE(m_gen->FindSurfacePoint(&x, &y));
        ModelPoint(seed, &mx, &my);
        EXPECT_EQ(x, mx) << seed;
        EXPECT_EQ(y, my) << seed;
    }
    // All air: the search gives up after its fixed number of draws.
    MakeWorkMask([](uint32_t, uint32_t) -> uint8_t { return 0; });
    m_gen->m_Random.Seed(5);
    const uint32_t before = m_gen->m_Random.GetCount();
    int32_t x, y;
    EXPECT_FALSE(m_gen->FindSurfacePoint(&x, &y));
    EXPECT_EQ(m_gen->m_Random.GetCount() - before, 2 * RandomLandscape::kMaxSurfaceDraws);
}

TEST_F(Objects, AnObjectStandsOnItsAnchorAndUnusableSetsPlaceNothing)
{
    // A seed whose first point lies well inside the landscape.
    uint32_t seed = 1;
    int32_t sx, sy;
    for (;; ++seed) {
        ModelPoint(seed, &sx, &sy);
        if (sx > 20 && sx < 1260) break;
    }
    Game().SetNumLandscapeObjects(3);
    // 10 x 20 with its anchor at (5, 18): f = 2, so the picture's top-left is (sx - 5, sy - 8).
    Picture tree = Plain(10, 20, Rgba(9, 200, 9, 255));
    tree.ax = 5, tree.ay = 18;
    MakeSet(&m_gen->m_ObjectSet, {tree});
    m_gen->m_Random.Seed(seed);
    m_gen->m_uObjectCounter = 7;
    m_gen->PlaceObject();
    EXPECT_EQ(Pixel(sx, sy - 3), Rgba(9, 200, 9, 255));
    EXPECT_EQ(Pixel(sx - 5, sy - 8), Rgba(9, 200, 9, 255));
    EXPECT_NE(Pixel(sx - 6, sy - 8), Rgba(9, 200, 9, 255));
    // The ground in front stays.
    EXPECT_EQ(Pixel(sx, 405), Rgba(90, 60, 30, 255));
    EXPECT_EQ(m_gen->m_uObjectCounter, 8u);
    EXPECT_EQ(m_gen->m_nStep, 1u);

    // An anchor so low that the free rows (ay - f - 28 = 21) pass the picture's 20: skipped
    // without a draw; an empty set: nothing, no division.
    tree.ay = 51;
    tree.pixels.assign(tree.pixels.size(), Rgba(7, 7, 7, 255));
    MakeSet(&m_gen->m_ObjectSet, {tree});
    const uint32_t before = m_gen->m_Random.GetCount();
    m_gen->PlaceObject();
    EXPECT_EQ(m_gen->m_Random.GetCount(), before);
    m_gen->m_ObjectSet.Clear();
    m_gen->PlaceObject();
    EXPECT_EQ(m_gen->m_Random.GetCount(), before);
    EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kAliasEdges));
    EXPECT_TRUE(m_gen->m_WorkMask.empty());
    for (int32_t r = 0; r < 400; ++r)
        for (int32_t x = 0; x < 1280; ++x) ASSERT_NE(Pixel(x, r), Rgba(7, 7, 7, 255));

    // No objects asked for: one step, the buffers freed.
    MakeWorkMask([](uint32_t, uint32_t r) -> uint8_t { return r >= 400 ? 255 : 0; });
    Game().SetNumLandscapeObjects(0);
    m_gen->m_State = RandomLandscape::kPlaceObjects;
    m_gen->m_nStep = 0;
    m_gen->PlaceObject();
    EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kAliasEdges));
    EXPECT_NE(m_gen->m_uFlags & RL_FLAG_BUFFERS_FREED, 0u);
}

TEST_F(Painting, FortsStandOnTheirSidesByTheSeedsLowBit)
{
    // Fort A red in its first column, fort B blue; the rest grey.
    auto fort = [](uint32_t first) {
        Picture p = Plain(4, 2, Rgba(50, 50, 50, 255));
        p.pixels[0] = p.pixels[4] = first;
        return p;
    };
    const uint32_t red = Rgba(255, 0, 0, 255), blue = Rgba(0, 0, 255, 255), grey = Rgba(50, 50, 50, 255);
    for (uint32_t seed : {10u, 11u}) {
        MakeLandscape(1280, 640);
        m_gen->m_nMaskWidth = 1280, m_gen->m_nMaskHeight = 640;
        m_gen->m_uFlags &= ~RL_FLAG_BUFFERS_FREED;
        MakeSet(&m_gen->m_FortSetA, {fort(red)});
        MakeSet(&m_gen->m_FortSetB, {fort(blue)});
        m_gen->m_uSeed = seed;
        m_gen->m_LoadState = 5;
        m_gen->PlaceForts();
        const bool swapped = seed & 1;
        EXPECT_EQ((m_gen->m_uFlags & RL_FLAG_FORTS_SWAPPED) != 0, swapped);
        // The left fort as drawn, the right one mirrored (its first column at 773).
        EXPECT_EQ(Pixel(128, 74), swapped ? blue : red) << seed;
        EXPECT_EQ(Pixel(129, 75), grey) << seed;
        EXPECT_EQ(Pixel(773, 75), swapped ? red : blue) << seed;
        EXPECT_EQ(Pixel(770, 74), grey) << seed;
        EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kAliasEdges));
        EXPECT_EQ(m_gen->m_FortSetA.GetCount(), 0u);
    }
}

TEST(FortTables, FoldersAndFilesByFortValue)
{
    struct Row {
        uint32_t fort;
        const char *folder, *file;
    };
    for (const Row& r : {Row{0, "Medieval", "Fort.Lup"}, Row{3, "Warzone", "Fort.Lup"}, Row{5, "Construction", "Fort.Lup"},
                         Row{6, "DLC", "Fort1.Lup"}, Row{7, "DLC", "Fort2.Lup"}, Row{15, "DLC", "Fort10.Lup"},
                         Row{16, "ExtraForts", "Fort1.Lup"}, Row{25, "ExtraForts", "Fort10.Lup"},
                         Row{26, "Medieval", "Fort.Lup"}, Row{0xFFFFFFFF, "Medieval", "Fort.Lup"}}) {
        EXPECT_EQ(std::string(RandomLandscape::GetFortFolder(r.fort, false).c_str()),
                  std::string("common:/Landscape/") + r.folder)
            << r.fort;
        EXPECT_EQ(std::string(RandomLandscape::GetFortFolder(r.fort, true).c_str()),
                  std::string("common:/LandscapeHD/") + r.folder)
            << r.fort;
        EXPECT_STREQ(RandomLandscape::GetFortFile(r.fort), r.file) << r.fort;
    }
}

class Pictures : public Painting {
protected:
    void SetTeams(const std::vector<std::pair<uint32_t, uint32_t>>& groupAndFort)
    {
        Game().m_Team.Remove(0, Game().m_Team.GetCount());
        for (const auto& [group, fort] : groupAndFort) {
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetAlliedGroup(group);
            team->SetFort(fort);
            Game().m_Team.Append(team);
        }
    }
    // The first shape's colours of a set and of the file.
    static bool SameAsFile(const ShapeSet& set, const std::string& path)
    {
        ShapeSet file;
        if (!file.Load(path.c_str(), true) || file.GetCount() == 0 || set.GetCount() != file.GetCount()) return false;
        const LandscapeShape *a = set.GetShape(0), *b = file.GetShape(0);
        return a->uWidth == b->uWidth && a->uHeight == b->uHeight &&
               std::equal(a->pColours.get(), a->pColours.get() + size_t(a->uWidth) * a->uHeight * 3, b->pColours.get());
    }
    // As the end of the mask copy does.
    void Load()
    {
        m_gen->m_sFolder.Format(UseHDLandscape(true) ? "common:/LandscapeHD/%s/" : "common:/Landscape/%s/",
                                Game().GetThemeName().c_str());
        m_gen->m_LoadState = 1;
        m_gen->LoadThemePictures();
        EXPECT_EQ(m_gen->m_LoadState, 5u);
    }
};

TEST_F(Pictures, FortsComeFromTheFirstTeamAndTheFirstOfAnotherGroup)
{
    SetForts(true);
    struct Case {
        std::vector<std::pair<uint32_t, uint32_t>> teams;
        uint32_t groupA, fortA, groupB, fortB;
        const char *fileA, *fileB;
    };
    const Case cases[] = {
        // One group: fort B keeps the values it starts with.
        {{{1, 7}, {1, 3}}, 1, 7, 1, 0, "Landscape/DLC/Fort2.Lup", "Landscape/Medieval/Fort.Lup"},
        {{{1, 7}, {1, 2}, {2, 3}}, 1, 7, 2, 3, "Landscape/DLC/Fort2.Lup", "Landscape/Warzone/Fort.Lup"},
        // A peer's fort value past the table is the first fort.
        {{{2, 26}, {1, 17}}, 2, 0, 1, 17, "Landscape/Medieval/Fort.Lup", "Landscape/ExtraForts/Fort2.Lup"},
    };
    for (const Case& c : cases) {
        m_gen->Reset();
        SetTeams(c.teams);
        Load();
        EXPECT_EQ(m_gen->m_FortGroupA, c.groupA);
        EXPECT_EQ(m_gen->m_FortIndexA, c.fortA);
        EXPECT_EQ(m_gen->m_FortGroupB, c.groupB);
        EXPECT_EQ(m_gen->m_FortIndexB, c.fortB);
        EXPECT_TRUE(SameAsFile(m_gen->m_FortSetA, std::string("common:/") + c.fileA)) << c.fileA;
        EXPECT_TRUE(SameAsFile(m_gen->m_FortSetB, std::string("common:/") + c.fileB)) << c.fileB;
        // The theme's base set, no objects.
        EXPECT_EQ(m_gen->m_ThemeBaseSets.size(), Man().GetThemes().size());
        EXPECT_EQ(m_gen->m_ObjectSet.GetCount(), 0u);
    }
}

TEST_F(Pictures, NetworkFortTeamsAreSortedByPlayerIdAndSentTheirGroups)
{
    NetworkMan net;
    net.SetFlagsForTests({kNetworkMatchOpen});
    tNetPlayer players[4];
    const uint32_t ids[4] = {5, 9, 2, 7};
    const char* names[4] = {"T0", "T1", "T2", "T3"};
    for (uint32_t i = 0; i < 4; ++i)
        players[i].SetForTests(static_cast<uint8_t>(ids[i]), {i < 3 ? kNetPlayerJoined : kNetPlayerClosed}, "",
                               static_cast<uint16_t>(3 - i));
    net.SetPlayersForTests({&players[0], &players[1], &players[2], &players[3]});
    // Each player's team in its mirror, as the profile holds one (with its rank records).
    for (uint32_t i = 0; i < 4; ++i) {
        QimPtr<TeamData> team = CreateDataObject<TeamData>();
        team->SetTeamName(XString(names[i]));
        team->SetAlliedGroup(7);
        team->SetDeathMatchRank(CreateDataObject<RankData>());
        team->SetTotalMatchRank(CreateDataObject<RankData>());
        team->SetNetworkRank(CreateDataObject<RankData>());
        net.SendGameDataToPlayer(static_cast<uint16_t>(3 - i), team);
    }
    QimPtr<TeamData> list[RandomLandscape::kMaxFortTeams];
    ASSERT_EQ(m_gen->GetFortTeams(list), 3u);
    // Ids 9, 5, 2: groups 1, 2, 1, each sent back to its player; the closed player's stays.
    const char* order[3] = {"T1", "T0", "T2"};
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_STREQ(list[k]->GetTeamName().c_str(), order[k]) << k;
        EXPECT_EQ(list[k]->GetAlliedGroup(), (k & 1) + 1) << k;
    }
    const uint32_t groups[4] = {2, 1, 1, 7};
    for (uint32_t i = 0; i < 4; ++i) {
        const QimPtr<TeamData> sent = net.GetPlayerGameData<TeamData>(static_cast<uint16_t>(3 - i));
        ASSERT_TRUE(sent) << i;
        EXPECT_STREQ(sent->GetTeamName().c_str(), names[i]);
        EXPECT_EQ(sent->GetAlliedGroup(), groups[i]) << i;
        EXPECT_EQ(players[i].GetMirror()->GetVersion(), i < 3 ? 2u : 1u) << i;
    }
}

TEST_F(Pictures, ObjectsFilesCycleOnHighResolutionOnly)
{
    // Objects file n holds n + 3 shapes.
    Load();
    EXPECT_EQ(m_gen->m_ObjectSet.GetCount(), 4u);
    EXPECT_TRUE(SameAsFile(m_gen->m_ThemeBaseSets[m_gen->GetMatchThemeIndex()],
                           std::string("common:/Landscape/") + Game().GetThemeName().c_str() + "/Base.Lup"));
    Load();
    EXPECT_EQ(m_gen->m_ObjectSet.GetCount(), 4u);
    NetworkMan net;  // a device on its own, so that type 6 builds high resolution
    SetDeviceType(6);
    uint32_t numbers[3];
    for (uint32_t& n : numbers) {
        Load();
        n = m_gen->m_ObjectSet.GetCount() - 3;
    }
    EXPECT_EQ(numbers[1], numbers[0] % 3 + 1);
    EXPECT_EQ(numbers[2], numbers[1] % 3 + 1);
    EXPECT_EQ(m_gen->m_sFolder.c_str(), std::string("common:/LandscapeHD/") + Game().GetThemeName().c_str() + "/");
}

TEST_F(Pictures, ReadingEndsTheLoadingPhaseUnlessABackgroundRebuildIsPending)
{
    m_gen->m_sFolder = "common:/Landscape/Medieval/";
    ShapeSet set;
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_LoadMan);
    ASSERT_TRUE(made && g_pLoadMan);
    EXPECT_EQ(g_pLoadMan->m_uPhase, 3u) << "a phase is open from the start";
    g_bBackgroundRebuildPending = true;
    EXPECT_EQ(m_gen->LoadShapeSet("Base.Lup", &set, nullptr), &set);
    EXPECT_EQ(set.GetCount(), 4u);
    EXPECT_EQ(g_pLoadMan->m_uPhase, 3u) << "the rebuild's own load ends it";
    EXPECT_FALSE(g_bBackgroundRebuildPending);
    EXPECT_EQ(m_gen->LoadShapeSet("Fort.Lup", &set, "common:/LandscapeHD/Sport/"), &set);
    EXPECT_EQ(g_pLoadMan->m_uPhase, 0u);
    EXPECT_EQ(set.GetShape(0)->uWidth, 384u);
    // A missing file ends the phase too, and gives no set.
    g_pLoadMan->m_uPhase = 3;
    EXPECT_EQ(m_gen->LoadShapeSet("Objects09.Lup", &set, nullptr), nullptr);
    EXPECT_EQ(g_pLoadMan->m_uPhase, 0u);
}

TEST_F(Pictures, AnUnknownThemeReadsTheFirstTheme)
{
    Game().SetThemeName(XString("Pirate"));
    EXPECT_EQ(m_gen->GetMatchThemeIndex(), 0u);
    m_gen->Regenerate(3, 1);
    RunUntil(RandomLandscape::kPaddingOutMask);
    const ThemeRecord* first = Man().GetTheme(0);
    EXPECT_EQ(m_gen->m_sFolder.c_str(), std::string("common:/Landscape/") + first->Name + "/");
    EXPECT_EQ(m_gen->m_ThemeColour[2], first->LandscapeColour[2]);
    EXPECT_GT(m_gen->m_ThemeBaseSets[0].GetCount(), 0u);
}

// A new seed or a stop between any two steps of the mask and its pictures: the next mask is
// the new seed's own, drawn from a fresh stream, and a stop leaves no mask, no recorded point
// and no picture set behind.
TEST_F(Painting, RegenerateOrStopBetweenMaskStepsStartsCleanly)
{
    const uint32_t a = 0x12345675u, b = 0x00000002u;  // two caves, then one
    m_gen->Regenerate(b, 1);
    RunUntil(RandomLandscape::kPaddingOutMask);
    const uint64_t reference = WorkHash();
    const uint32_t draws = m_gen->m_Random.GetCount();
    m_gen->Regenerate(a, 1);
    const uint32_t steps = RunUntil(RandomLandscape::kPaddingOutMask);
    ASSERT_EQ(m_gen->m_nOutlineCount, 2u);
    ASSERT_GT(m_gen->m_ObjectSet.GetCount(), 0u);
    for (uint32_t k = 1; k < steps; ++k) {
        // Every step but the plain row copies in the middle.
        if (k > 12 && k + 12 < steps && k % 16 != 0) continue;
        m_gen->Regenerate(a, 1);
        for (uint32_t n = 0; n < k; ++n) m_gen->TimedUpdate(0);
        const uint32_t stage = m_gen->m_uMaskStage;
        m_gen->Regenerate(b, 1);
        RunUntil(RandomLandscape::kPaddingOutMask);
        EXPECT_EQ(WorkHash(), reference) << k << " in stage " << stage;
        EXPECT_EQ(m_gen->m_Random.GetCount(), draws) << k;

        m_gen->Regenerate(a, 1);
        for (uint32_t n = 0; n < k; ++n) m_gen->TimedUpdate(0);
        m_gen->Stop();
        EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kIdle));
        EXPECT_TRUE(m_gen->m_GenMask.empty() && m_gen->m_SecondMask.empty() && m_gen->m_WorkMask.empty()) << k;
        EXPECT_TRUE(m_gen->m_RecordedPoints.empty()) << k;
        uint32_t held = m_gen->m_ObjectSet.GetCount() + m_gen->m_FortSetA.GetCount() + m_gen->m_FortSetB.GetCount();
        for (const ShapeSet& set : m_gen->m_ThemeBaseSets) held += set.GetCount();
        EXPECT_EQ(held, 0u) << k << " in stage " << stage;
        EXPECT_EQ(m_gen->TimedUpdate(0), 20u);
        EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kIdle));
    }
}

// Picture files that cannot be opened take the steps the read ones take, and the land falls
// back to the theme colour.
TEST_F(Painting, PictureFilesThatCannotBeOpenedKeepTheirStepsAndTheThemeColour)
{
    for (bool forts : {false, true}) {
        SetForts(forts);
        m_gen->Regenerate(7, 1);
        const uint32_t steps = RunUntil(RandomLandscape::kPaddingOutMask);
        MountCommon(m_folders.Game() + "/");  // an empty folder
        m_gen->Regenerate(7, 1);
        EXPECT_EQ(RunUntil(RandomLandscape::kPaddingOutMask), steps) << forts;
        EXPECT_EQ(m_gen->m_LoadState, 5u);
        EXPECT_EQ(m_gen->GetBaseShape(false), nullptr);
        DebugCapture log;
        RunUntil(RandomLandscape::kLeftRightEdges);
        EXPECT_NE(log.Text().find("no ground texture; land takes the theme colour"), std::string::npos) << log.Text();
        MountCommon(QIM_CONTENT_DIR "/");
        m_gen->Stop();
    }
}

TEST_F(Painting, SeedsPaintTheSamePixelsTwice)
{
    struct Case {
        uint32_t device;
        bool forts;
    };
    NetworkMan net;  // a device on its own, so that type 6 builds high resolution
    Game().SetNumLandscapeObjects(6);
    for (const Case& c : {Case{5, false}, Case{5, true}, Case{6, false}, Case{6, true}}) {
        SetDeviceType(c.device);
        SetForts(c.forts);
        MakeManager();
        MakeLandscape(c.device == 6 ? 2560 : 1280, c.device == 6 ? 1280 : 640);
        for (uint32_t seed : {0x12345675u, 0xFFFFFFFEu}) {
            // Successive high-resolution landscapes cycle through three objects files: the
            // fourth reads the first one's again.
            const uint32_t runs = c.device == 6 && !c.forts ? 4 : 2;
            uint64_t hashes[4] = {};
            for (uint32_t run = 0; run < runs; ++run) {
                Land().ClearImage();
                m_gen->Regenerate(seed, 1);
                RunUntil(RandomLandscape::kFinished, 20000);
                ASSERT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kFinished));
                hashes[run] = PixelHash();
            }
            hashes[1] = hashes[runs - 1];
            EXPECT_EQ(hashes[0], hashes[1]) << c.device << c.forts << seed;
            // Land and air both, and solid land where the mask had it.
            uint32_t solid = 0;
            for (int32_t x = 0; x < Land().GetWidthPixels(); x += 7) solid += Land().IsPixelSolid(x, Land().GetHeightPixels() - 2);
            EXPECT_GT(solid, 0u) << c.device << c.forts << seed;
        }
    }
}

}  // namespace
