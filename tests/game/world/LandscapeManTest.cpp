// The landscape manager: making the match landscape, the mask upkeep, the border sprites and
// the placement searches, and one logic seed giving one landscape.
#include <gtest/gtest.h>

#include <cstring>

#include "game/framework/DeviceInfo.h"
#include "game/match/GameSnapshot.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "game/world/landscape/LevelPicture.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/data/setup/GameDataManTest.h"

namespace {

// Settings reach the manager only through its Init, so a test writes its level file and sets level
// type, level file and device first, and calls MakeManager last. A later change of level needs
// another MakeManager.
class LandscapeManager : public GameDataManTest {
protected:
    void SetUp() override
    {
        GameDataManTest::SetUp();
        SetDeviceType(5);
        MakeStore();
    }
    void TearDown() override
    {
        // The manager goes first, so its landscape is no longer held here when the device type and
        // the static pixel buffer are reset.
        m_man = nullptr;
        SetDeviceType(5);
        iPhoneLandscape::ResetPixelBuffer();
        GameDataManTest::TearDown();
    }
    // A manager made by class id and initialised from the current set-up.
    void MakeManager()
    {
        // Assigning the new object directly would create it while the old manager was still held;
        // clearing the pointer first gives up the old one before its successor exists.
        m_man = nullptr;
        m_man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
        ASSERT_TRUE(m_man);
        m_man->Init();
    }
    BaseLandscape& Land() { return *m_man->GetLandscape(); }
    // Writes a picture whose rows count from the top: everything above groundRow stays at alpha 0,
    // everything from it down is opaque green. With height 128 and groundRow 100, rows 100 to 127
    // are ground, 28 rows in all.
    void WriteLevel(const std::string& name, uint32_t width, uint32_t height, uint32_t groundRow)
    {
        std::vector<uint8_t> rgba(size_t{width} * height * 4, 0);
        for (size_t r = groundRow; r < height; ++r)
            for (size_t c = 0; c < width; ++c) rgba[(r * width + c) * 4 + 1] = 200, rgba[(r * width + c) * 4 + 3] = 255;
        std::vector<uint8_t> png;
        ASSERT_TRUE(LevelPicture::Encode(rgba.data(), width, height, &png));
        m_folders.WriteFile(m_folders.Game() + "/Levels/" + name + ".png", std::string(png.begin(), png.end()));
    }
    // How many logic draws the call takes.
    template <class F>
    static uint32_t DrawsOf(F call)
    {
        // Runs the call from a fixed seed and keeps the generator state it ends in, then reseeds
        // and draws one number at a time until the state matches; the number of steps is the
        // count. The comparison comes before the draw, so a call that draws nothing gives 0. No
        // match within 100000 steps gives ~0u, which no expected count equals.
        SeedLogicRandom(99);
        call();
        const LogicRandomState after = GetLogicRandomState();
        SeedLogicRandom(99);
        for (uint32_t n = 0; n < 100000; ++n) {
            const LogicRandomState now = GetLogicRandomState();
            if (std::memcmp(&now, &after, sizeof(now)) == 0) return n;
            LogicRandomFloat();
        }
        return ~0u;
    }

    QimPtr<LandscapeMan> m_man;
};

TEST_F(LandscapeManager, MakesTheMatchLandscape)
{
    // Generated levels get a blank landscape, twice the size on a large device playing alone.
    struct Case {
        uint32_t device;
        bool matchOpen;
        int32_t width;
        float unitsPerPixel;
    };
    // Doubling the pixels while halving the units keeps the world the same size: 1280 x 0.48 and
    // 2560 x 0.24 are both 614.4 units.
    for (const Case& c : {Case{5, false, 1280, 0.48f}, Case{9, false, 2560, 0.24f}, Case{9, true, 1280, 0.48f}}) {
        m_man = nullptr;
        SetDeviceType(c.device);
        iPhoneLandscape::ResetPixelBuffer();
        NetworkMan net;
        if (c.matchOpen) net.SetFlagsForTests({kNetworkMatchOpen});
        MakeManager();
        EXPECT_EQ(Land().GetWidthPixels(), c.width) << c.device;
        EXPECT_EQ(Land().GetHeightPixels(), c.width / 2) << c.device;
        EXPECT_FLOAT_EQ(Land().GetUnitsPerPixelX(), c.unitsPerPixel);
    }
    m_man = nullptr;
    SetDeviceType(5);
    iPhoneLandscape::ResetPixelBuffer();

    // A picture level is the picture, and the generator is stopped.
    WriteLevel("Flat", 256, 128, 100);
    Game().SetLevelType(kLevelTypeImageFile);
    Game().SetLevelFile("Flat");
    QimPtr<RandomLandscape> generator(
        static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape))));
    ASSERT_TRUE(generator);
    // Any state but idle will do here; without it the check after MakeManager could pass on a
    // generator that was never stopped.
    generator->m_State = RandomLandscape::kTopEdges;
    MakeManager();
    EXPECT_EQ(generator->m_State, uint32_t(RandomLandscape::kIdle));
    EXPECT_EQ(Land().GetWidthPixels(), 256);
    EXPECT_TRUE(Land().IsPixelSolid(10, 100));
    EXPECT_FALSE(Land().IsPixelSolid(10, 99));

    // A level that cannot be had leaves the blank landscape, cleared.
    for (const char* name : {"Missing", "../Levels/Flat", ""}) {
        // The second name leads back to the existing Flat.png, so a blank result there means the
        // path itself was refused, not that the file was absent. The width tells the cases apart:
        // 1280 is the blank landscape, 256 would be the picture.
        Game().SetLevelFile(name);
        MakeManager();
        EXPECT_EQ(Land().GetWidthPixels(), 1280) << name;
        EXPECT_EQ(Land().GetPixelColour(10, 10), 0u) << name;
        EXPECT_EQ(Land().GetCellState(0), CELL_EMPTY) << name;
    }
}

TEST_F(LandscapeManager, TheTickKeepsTheMaskCurrent)
{
    MakeManager();
    EXPECT_EQ(m_man->GetTaskFlags(), 6u);
    Land().SetPixelColour(5, 5, 0xFF000000u);
    // Cell 0 covers columns 0-31 and rows 0-15, so marking its corner also covers pixel (5, 5).
    // The tick rebuilds the cell from the alphas and finds 1 solid pixel of 512, hence mixed.
    Land().MarkCellsDirty(0, 0, 1, 1);
    EXPECT_EQ(m_man->Update(0), 20u);
    EXPECT_EQ(Land().GetCellState(0), CELL_MIXED);
    m_man->Shutdown();
    EXPECT_EQ(Land().GetCellCount(), 0u);
}

TEST_F(LandscapeManager, BorderSprites)
{
    MakeManager();  // 1280 x 0.48 = 614.4 units wide, 307.2 high
    m_man->SetLevelBorder(true);
    const auto& sprites = m_man->GetLevelBorder();
    // The list runs from right to left in steps of 32: the first sprite is at 611 and the last at
    // 611 - 19 x 32 = 3. The width counts as 614, its fraction dropped; 614.4 would put the last
    // sprite at 3.2.
    ASSERT_EQ(sprites.size(), 20u);
    EXPECT_EQ(sprites.back().x, 3.0f);  // (614 + 32 - 640) / 2
    EXPECT_EQ(sprites.front().x, 611.0f);
    EXPECT_EQ(sprites[18].x - sprites[19].x, 32.0f);
    for (const auto& s : sprites) EXPECT_EQ(s.y, 315.0f);
    m_man->SetLevelBorder(false);
    EXPECT_TRUE(m_man->GetLevelBorder().empty());
}

TEST_F(LandscapeManager, DropPositions)
{
    WriteLevel("Flat", 256, 128, 100);
    Game().SetLevelType(kLevelTypeImageFile);
    Game().SetLevelFile("Flat");
    MakeManager();  // 0.48 units per pixel: 122.88 x 61.44, ground top at (127 - 100) x 0.48
    WaterMan water;
    // The ground top is at 27 x 0.48 = 12.96, so a level of 5 leaves the whole surface dry, and
    // the 20 set further down covers it.
    water.m_State.m_vLevel.y = 5;
    SeedLogicRandom(3);
    const XMath::XVector3f drop = m_man->FindDropPosition(false, true, true, 3.5f, -1);
    EXPECT_GE(drop.x, 16.0f);
    EXPECT_LE(drop.x, 122.88f - 16.0f);
    EXPECT_FLOAT_EQ(drop.y, 27 * 0.48f);
    // z carries the height of the landscape's top, 128 x 0.48, while y is the ground found below
    // it.
    EXPECT_FLOAT_EQ(drop.z, 61.44f);

    // Ground below the water everywhere: 500 fresh columns in the first pass, one more, then
    // the search fails.
    water.m_State.m_vLevel.y = 20;
    XMath::XVector3f failed{};
    EXPECT_EQ(DrawsOf([&] { failed = m_man->FindDropPosition(true, true, true, 3.5f, -1); }), 502u);
    EXPECT_EQ(failed.x, -1.0f);
    EXPECT_EQ(failed.y, -1.0f);
    EXPECT_EQ(failed.z, -1.0f);
}

TEST_F(LandscapeManager, SurfacePointsWithOneTry)
{
    WriteLevel("Flat", 256, 128, 100);
    Game().SetLevelType(kLevelTypeImageFile);
    Game().SetLevelFile("Flat");
    MakeManager();
    WaterMan water;
    water.m_State.m_vLevel.y = 0;
    // n = 0 is exactly one try of two draws; a given flag ends false even when it found.
    bool found = true;
    XMath::XVector3f point{};
    EXPECT_EQ(DrawsOf([&] { point = m_man->FindRandomSurfacePoint(false, 0, &found, 0, 0, 2); }), 2u);
    // The flag went in as true, so false here shows that the call wrote it.
    EXPECT_FALSE(found);
    EXPECT_FLOAT_EQ(point.y, 28 * 0.48f) << "row 99, just above the ground";
    // DrawsOf also seeds with 99, so this repeats the same search; passing no flag must not change
    // the point.
    SeedLogicRandom(99);
    const XMath::XVector3f again = m_man->FindRandomSurfacePoint(false, 0, nullptr, 0, 0, 2);
    EXPECT_EQ(again.x, point.x);
    EXPECT_EQ(again.y, point.y);
    // Several tries, accepted before the last: found.
    EXPECT_TRUE((m_man->FindRandomSurfacePoint(false, 5, &found, 0, 0, 2), found));
    // Under water: never accepted, the result stays (-1, -1, 0).
    water.m_State.m_vLevel.y = 50;
    // The flag is still true from the successful search above, so this call has to clear it.
    const XMath::XVector3f none = m_man->FindRandomSurfacePoint(false, 3, &found, 10, 200, 2);
    EXPECT_FALSE(found);
    EXPECT_EQ(none.x, -1.0f);
    EXPECT_EQ(none.y, -1.0f);
}

TEST_F(LandscapeManager, OneSeedOneLandscape)
{
    WriteLevel("Flat", 256, 128, 60);
    Game().SetLevelType(kLevelTypeImageFile);
    Game().SetLevelFile("Flat");
    // One girder of 6 x 3 pixels.
    std::vector<LandscapeShape> shapes(1);
    shapes[0].uWidth = 6, shapes[0].uHeight = 3;
    // Three colour bytes and one mask byte per pixel: 6 x 3 = 18 pixels, so 54 and 18 bytes.
    shapes[0].pColours = std::make_unique<uint8_t[]>(54);
    shapes[0].pMask = std::make_unique<uint8_t[]>(18);
    std::memset(shapes[0].pColours.get(), 90, 54);
    std::memset(shapes[0].pMask.get(), 255, 18);
    std::vector<uint8_t> file;
    ASSERT_TRUE(ShapeSet::Write(0, shapes, &file));
    m_folders.WriteFile(m_folders.Game() + "/Landscape/Girder.Lup", std::string(file.begin(), file.end()));
    Man().LoadGirderShapes();
    ASSERT_EQ(Man().GetGirderShapes().GetCount(), 1u);
    auto run = [&] {
        MakeManager();
        // Seeded after MakeManager, so draws made while setting up cannot shift the sequence.
        // MakeManager also reloads the picture, so the second run starts from uncut ground.
        SeedLogicRandom(2024);
        float sum = 0;
        for (int i = 0; i < 40; ++i) {
            Land().CutCircle(LogicRandomFloat() * 122.0f, LogicRandomFloat() * 61.0f, 1 + LogicRandomFloat() * 6);
            sum += Man().StampGirder(0, false, LogicRandomFloat() * 122.0f, LogicRandomFloat() * 61.0f);
            m_man->Update(0);
            const XMath::XVector3f p = m_man->FindDropPosition(true, true, true, 3.5f, -1);
            sum += p.x + p.y;
            Land().SmoothEdges(0, 0, 256, 128);
        }
        // Settles the cells that the single ticks in the loop left pending, before the mask is
        // saved.
        Land().FlushCellChanges();
        std::vector<uint8_t> mask(Land().GetCellCount() * BaseLandscape::kMaskBytesPerCell);
        Land().SaveMask(mask.data(), uint32_t(mask.size()), false);
        // The checksum covers the final ground, the sum the girder and drop results along the way.
        // Both are compared for exact equality, since the same operations in the same order must
        // give the same bits.
        return std::pair{SnapshotCrc32(mask.data(), mask.size()), sum};
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

}  // namespace
