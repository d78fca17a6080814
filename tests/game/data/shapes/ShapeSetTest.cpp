// Landscape shape sets: the shape-file reader with its limits, the file choice, explosion
// shapes, girder and boomerang stamps with their undo, and girder placement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "game/framework/DeviceInfo.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/LandscapeMan.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/data/setup/GameDataManTest.h"
#include "tests/support/DebugCapture.h"

namespace {

// Little-endian words and bytes of a hand-made shape file.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& W(uint32_t x)
    {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
        return *this;
    }
    Bytes& B(std::initializer_list<uint8_t> b)
    {
        v.insert(v.end(), b);
        return *this;
    }
};

TEST(ShapeSetReader, CountsAndSizesAreCheckedAgainstTheFile)
{
    struct Case {
        const char* pName;
        std::vector<uint8_t> bytes;
        bool colours;
        uint32_t count;
    };
    const Case cases[] = {
        {"an empty file", {}, false, 0},
        {"a header alone, whatever its count", Bytes().W(5).W(1).v, false, 0},
        {"two shapes promised, one there", Bytes().W(2).W(1).W(2).W(1).W(0).W(0).B({1, 2}).W(2).W(1).v, false, 1},
        {"a mask cut short", Bytes().W(1).W(1).W(2).W(2).W(0).W(0).B({1, 2, 3}).v, false, 0},
        {"sides whose product wraps in 32 bits", Bytes().W(1).W(1).W(0x10000).W(0x10000).W(0).W(0).v, false, 0},
        {"a side past the limit", Bytes().W(1).W(1).W(0xFFFFFFFFu).W(1).W(0).W(0).B({1}).v, false, 0},
        {"more pixels than any landscape", Bytes().W(1).W(1).W(4096).W(4096).W(0).W(0).v, false, 0},
        {"a count of 2^32 - 1 with one shape", Bytes().W(0xFFFFFFFFu).W(1).W(1).W(1).W(0).W(0).B({9}).v, false, 1},
        {"a colour plane without its mask", Bytes().W(1).W(0).W(1).W(1).W(0).W(0).B({1, 2, 3}).v, true, 0},
        {"an empty shape", Bytes().W(1).W(1).W(0).W(7).W(0).W(0).v, false, 1},
    };
    for (const Case& c : cases) {
        ShapeSet set;
        set.Read(c.bytes.data(), c.bytes.size(), c.colours);
        EXPECT_EQ(set.GetCount(), c.count) << c.pName;
        EXPECT_EQ(set.GetShape(c.count), nullptr) << c.pName;
    }
}

TEST(ShapeSetReader, ColourPlanesOnlyWhenAskedAndFlagged)
{
    // A 2 x 1 shape with colour flag 0: colours 1..6, then the mask 7, 8; anchors 3 and 4.
    const std::vector<uint8_t> file = Bytes().W(1).W(0).W(2).W(1).W(3).W(4).B({1, 2, 3, 4, 5, 6, 7, 8}).v;
    ShapeSet girders;
    girders.Read(file.data(), file.size(), true);
    ASSERT_EQ(girders.GetCount(), 1u);
    const LandscapeShape& g = *girders.GetShape(0);
    EXPECT_EQ(g.uAnchorX, 3u);
    EXPECT_EQ(g.uAnchorY, 4u);
    ASSERT_TRUE(g.pColours);
    EXPECT_EQ(std::memcmp(g.pColours.get(), "\1\2\3\4\5\6", 6), 0);
    EXPECT_EQ(std::memcmp(g.pMask.get(), "\7\10", 2), 0);
    // The explosion reader never reads colour planes, whatever the flag says.
    ShapeSet holes;
    holes.Read(file.data(), file.size(), false);
    ASSERT_EQ(holes.GetCount(), 1u);
    EXPECT_EQ(holes.GetColourFlag(), 0u);
    EXPECT_FALSE(holes.GetShape(0)->pColours);
    EXPECT_EQ(std::memcmp(holes.GetShape(0)->pMask.get(), "\1\2", 2), 0);

    // Written back, the same bytes.
    std::vector<LandscapeShape> shapes(1);
    shapes[0].uWidth = 2, shapes[0].uHeight = 1, shapes[0].uAnchorX = 3, shapes[0].uAnchorY = 4;
    shapes[0].pColours = std::make_unique<uint8_t[]>(6);
    shapes[0].pMask = std::make_unique<uint8_t[]>(2);
    std::memcpy(shapes[0].pColours.get(), "\1\2\3\4\5\6", 6);
    std::memcpy(shapes[0].pMask.get(), "\7\10", 2);
    std::vector<uint8_t> out;
    ASSERT_TRUE(ShapeSet::Write(0, shapes, &out));
    EXPECT_EQ(out, file);
    shapes[0].pColours.reset();
    EXPECT_FALSE(ShapeSet::Write(0, shapes, &out)) << "a colour set needs every colour plane";
}

// The store over a 256 x 128 device landscape at 0.5 world units per pixel, free above row
// 100 (colour 0x112233, alpha 0) and solid from it, with a collision manager, and two girder
// shapes: 4 x 2 all marked in (10, 20, 30), and 2 x 2 marked on its diagonal in (200, 0, 0).
class ShapeStore : public GameDataManTest {
protected:
    void SetUp() override
    {
        GameDataManTest::SetUp();
        SetDeviceType(5);
        MakeStore();
        m_man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
        Land().SetUnitsPerPixel(0.5f);
        ASSERT_TRUE(Land().NewLandscape(256, 128, false));
        Land().FillImage(0x00332211u);
        for (int32_t r = 100; r < 128; ++r)
            for (int32_t c = 0; c < 256; ++c) Land().SetPixelColour(c, r, 0xFF0000FFu);
        Land().FlushCellChanges();
        m_coll = static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan));
        m_coll->Init();
        WriteShapes("Landscape/Girder.Lup", 0);
        WriteShapes("Landscape/Boomerang.Lup", 0);
        Man().LoadGirderShapes();
        Man().LoadBoomerangShapes();
    }
    void TearDown() override
    {
        for (auto& b : m_bodies) b->Shutdown();
        m_bodies.clear();
        m_coll = nullptr;
        m_man = nullptr;
        GameDataManTest::TearDown();
    }
    iPhoneLandscape& Land() { return m_man->GetDeviceLandscape(); }
    // The two-shape fixture and extra 1 x 1 shapes, with colour planes or (masks) without.
    void WriteShapes(const std::string& name, uint32_t extra, bool masks = false)
    {
        Bytes b;
        b.W(2 + extra).W(masks ? 1 : 0);
        b.W(4).W(2).W(0).W(0);
        for (int i = 0; i < 8 && !masks; ++i) b.B({10, 20, 30});
        b.B({255, 255, 255, 255, 255, 255, 255, 255});
        b.W(2).W(2).W(0).W(0);
        if (!masks) b.B({200, 0, 0, 200, 0, 0, 200, 0, 0, 200, 0, 0});
        b.B({255, 0, 0, 255});
        for (uint32_t i = 0; i < extra; ++i) {
            b.W(1).W(1).W(0).W(0);
            if (!masks) b.B({1, 1, 1});
            b.B({255});
        }
        m_folders.WriteFile(m_folders.Game() + "/" + name,
                            std::string(reinterpret_cast<const char*>(b.v.data()), b.v.size()));
    }
    CollidableEntity* Body(float x, float y, uint32_t type)
    {
        CollidableEntity* b = static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity));
        m_bodies.emplace_back(b);
        b->Init();
        b->SetPositionXY(false, x, y);
        CollisionRecord templ = {};
        templ.uType = type;
        templ.fHalfWidth = templ.fHalfHeight = 1;
        b->AddCollisionRecord(templ);
        b->MoveRecordToPosition();
        return b;
    }

    QimPtr<LandscapeMan> m_man;
    QimPtr<CollisionMan> m_coll;
    std::vector<QimPtr<CollidableEntity>> m_bodies;
};

TEST_F(ShapeStore, TheFileOfTheDeviceAndTheMatch)
{
    // The paths carry a backslash before the file name: "common:/Landscape\Girder.Lup".
    EXPECT_EQ(Man().GetGirderShapes().GetCount(), 2u);
    WriteShapes("LandscapeHD/Girder.Lup", 1);
    WriteShapes("LandscapeHD/Explosions.Lup", 3, true);
    WriteShapes("Landscape/Explosions.Lup", 0, true);
    struct Case {
        uint32_t device;
        bool network, matchOpen;
        uint32_t girders, holes;
    };
    for (const Case& c : {Case{5, true, false, 2, 2}, Case{9, true, false, 3, 5}, Case{9, true, true, 2, 2},
                          Case{9, false, false, 2, 2}}) {
        SetDeviceType(c.device);
        std::unique_ptr<NetworkMan> net;
        if (c.network) net = std::make_unique<NetworkMan>(), net->SetFlagsForTests({c.matchOpen ? kNetworkMatchOpen : kNetworkIdle});
        Man().LoadGirderShapes();
        Man().LoadExplosionShapes();
        EXPECT_EQ(Man().GetGirderShapes().GetCount(), c.girders) << c.device << c.network << c.matchOpen;
        EXPECT_EQ(Man().GetExplosionShapes().GetCount(), c.holes) << c.device << c.network << c.matchOpen;
    }
    SetDeviceType(5);
    std::filesystem::remove(m_folders.Game() + "/Landscape/Girder.Lup");
    Man().LoadGirderShapes();
    EXPECT_EQ(Man().GetGirderShapes().GetCount(), 0u) << "a missing file leaves the set empty";
}

TEST_F(ShapeStore, ADamagedShapeFileIsNamedInItsLine)
{
    const struct {
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {Bytes().W(2).W(1).W(2).W(1).W(0).W(0).B({1, 2}).W(2).W(1).v, "is damaged: 1 of its 2 shapes read\n"},
        {Bytes().W(2).v, "is damaged: too short for its header, no shapes read\n"},
    };
    const std::string path = m_folders.Game() + "/Landscape/Damaged.Lup";
    for (const auto& c : cases) {
        m_folders.WriteFile(path, std::string(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()));
        DebugCapture capture;
        ShapeSet set;
        EXPECT_TRUE(set.Load(path.c_str(), false));
        EXPECT_NE(capture.Text().find("ShapeSet: \"" + path + "\" " + c.line), std::string::npos) << capture.Text();
    }
}

TEST_F(ShapeStore, ExplosionShapes)
{
    uint32_t w = 7, h = 7;
    // Empty: a 0 x 0 mask, nothing drawn, and the carve clears nothing.
    SeedLogicRandom(77);
    EXPECT_EQ(Man().GetExplosionShape(&w, &h), nullptr);
    EXPECT_EQ(w + h, 0u);
    QimPtr<ExplosionMan> blasts = static_cast<ExplosionMan*>(CreateTaskObject(CLSID_ExplosionMan));
    blasts->CarveLandscape(64, 10, 8);
    EXPECT_TRUE(Land().IsPixelSolid(128, 110));
    const float next = LogicRandomFloat();
    SeedLogicRandom(77);
    EXPECT_EQ(LogicRandomFloat(), next) << "nothing was drawn";

    WriteShapes("Landscape/Explosions.Lup", 2, true);  // four shapes: 4 x 2, 2 x 2, 1 x 1, 1 x 1
    Man().LoadExplosionShapes();
    SeedLogicRandom(77);
    const uint32_t expected = LogicRandomBelow(4);
    const uint32_t widths[4] = {4, 2, 1, 1};
    SeedLogicRandom(77);
    ASSERT_NE(Man().GetExplosionShape(&w, &h), nullptr);
    EXPECT_EQ(w, widths[expected]);
    {
        NetworkMan net;
        net.SetFlagsForTests({kNetworkMatchOpen});
        const LogicRandomState before = GetLogicRandomState();
        EXPECT_EQ(Man().GetExplosionShape(&w, &h), Man().GetExplosionShapes().GetShape(1)->pMask.get());
        const LogicRandomState after = GetLogicRandomState();
        EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0) << "no draw in a network match";
        // A set of one shape gives that one.
        Bytes one;
        one.W(1).W(1).W(1).W(1).W(0).W(0).B({255});
        Man().GetExplosionShapes().Read(one.v.data(), one.v.size(), false);
        EXPECT_EQ(Man().GetExplosionShape(&w, &h), Man().GetExplosionShapes().GetShape(0)->pMask.get());
    }
}

TEST_F(ShapeStore, GirdersAndBoomerangShapes)
{
    // Shape 0 centred on (20, 40): top-left column 40 - 2 + 1 = 39, row 128 - 80 - 1 = 47.
    EXPECT_TRUE(Man().StampGirder(0, false, 20, 40));
    EXPECT_EQ(Land().ReadPixel(39, 47), 0xFF1E140Au);
    EXPECT_EQ(Land().ReadPixel(42, 48), 0xFF1E140Au);
    EXPECT_EQ(Land().ReadPixel(43, 48), 0x00332211u);
    EXPECT_EQ(Land().ReadPixel(38, 47), 0x00332211u);
    EXPECT_TRUE(Land().IsPixelSolid(40, 48));
    EXPECT_EQ(Land().GetStoredRegionCount(), 1u);

    // Repainting recolours the marked pixels only: shape 1's diagonal.
    EXPECT_TRUE(Man().StampGirder(1, true, 20, 40));  // column 40 - 1 + 1 = 40, row 47
    EXPECT_EQ(Land().ReadPixel(40, 47), 0xFF0000C8u);
    EXPECT_EQ(Land().ReadPixel(41, 47), 0xFF1E140Au);
    EXPECT_EQ(Land().ReadPixel(41, 48), 0xFF0000C8u);

    // On land (rows 99 and 100 from y = 14) a girder is refused and nothing is stored; the
    // boomerang shape is drawn behind the landscape.
    Land().FreeStoredRegions();
    EXPECT_FALSE(Man().StampGirder(0, false, 30, 14));
    EXPECT_EQ(Land().GetStoredRegionCount(), 0u);
    EXPECT_EQ(Land().ReadPixel(59, 99), 0x00332211u);
    EXPECT_TRUE(Man().StampBoomerangShape(0, false, 30, 14));
    EXPECT_EQ(Land().ReadPixel(59, 99), 0xFF1E140Au);
    EXPECT_EQ(Land().ReadPixel(59, 100), 0xFF0000FFu) << "behind the solid landscape";

    // An index past the set stamps nothing.
    EXPECT_FALSE(Man().StampGirder(2, false, 60, 40));
    EXPECT_FALSE(Man().StampBoomerangShape(9, true, 60, 40));
    EXPECT_EQ(Land().ReadPixel(119, 47), 0x00332211u);
}

TEST_F(ShapeStore, APointThatIsNoPlaceStampsNothing)
{
    const auto pixels = [this] {
        std::vector<uint32_t> all;
        for (int32_t r = 0; r < Land().GetHeightPixels(); ++r)
            for (int32_t c = 0; c < Land().GetWidthPixels(); ++c) all.push_back(Land().ReadPixel(c, r));
        return all;
    };
    const std::vector<uint32_t> before = pixels();
    const float inf = INFINITY;
    const struct {
        float x, y;
    } points[] = {{std::nanf(""), 40}, {20, -inf}, {inf, 40}, {1e20f, 40}, {20, 8388609.0f}, {-8388609.0f, 40}, {20, -3e38f}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_FALSE(Man().StampGirder(0, false, p.x, p.y));
        EXPECT_FALSE(Man().StampGirder(0, true, p.x, p.y));
        EXPECT_FALSE(Man().StampBoomerangShape(0, false, p.x, p.y));
        EXPECT_FALSE(Man().StampBoomerangShape(0, true, p.x, p.y));
        float x = 1, y = 2;
        EXPECT_FALSE(Man().CanPlaceGirder(0, &x, &y, p.x, p.y));
        EXPECT_EQ(x, 1.0f);
        EXPECT_EQ(y, 2.0f);
    }
    EXPECT_EQ(Land().GetStoredRegionCount(), 0u);
    EXPECT_TRUE(pixels() == before);
    // The farthest point there is: the shape lies outside the image, and is clipped away.
    EXPECT_TRUE(Man().StampBoomerangShape(0, false, -8388608.0f, 8388608.0f));
    EXPECT_TRUE(pixels() == before);
}

// The built files: girders 0 to 7 and boomerang shapes 0 to 15 stamp; an older file of two
// shapes (the fixture's) stamps nothing past its count and places no girder there.
TEST_F(ShapeStore, TheBuiltFilesHoldEveryShapeTheGameAsksFor)
{
    EXPECT_FALSE(Man().StampBoomerangShape(15, false, 60, 40));
    float x = 0, y = 0;
    EXPECT_FALSE(Man().CanPlaceGirder(7, &x, &y, 60, 40));
    for (const char* file : {"Landscape/Girder.Lup", "Landscape/Boomerang.Lup"})
        std::filesystem::copy_file(std::string(QIM_CONTENT_DIR "/") + file, m_folders.Game() + "/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
    Man().LoadGirderShapes();
    Man().LoadBoomerangShapes();
    ASSERT_EQ(Man().GetGirderShapes().GetCount(), 8u);
    ASSERT_EQ(Man().GetBoomerangShapes().GetCount(), 16u);
    EXPECT_TRUE(Man().CanPlaceGirder(7, &x, &y, 60, 30));
    // Boomerang shape 15 centred on (60, 30): its picture's rectangle takes some of its colour.
    const LandscapeShape& s = *Man().GetBoomerangShapes().GetShape(15);
    const int32_t column = 120 - int32_t(s.uWidth / 2) + 1, row = 128 - 60 - int32_t(s.uHeight / 2);
    EXPECT_TRUE(Man().StampBoomerangShape(15, false, 60, 30));
    uint32_t marked = 0, changed = 0;
    for (uint32_t r = 0; r < s.uHeight; ++r)
        for (uint32_t c = 0; c < s.uWidth; ++c) {
            marked += s.pMask[r * s.uWidth + c] > 64;
            changed += Land().ReadPixel(column + int32_t(c), row + int32_t(r)) != 0x00332211u;
        }
    EXPECT_GT(marked, 50u);
    EXPECT_EQ(changed, marked);
}

TEST_F(ShapeStore, AStampAfterASnapshotIsUndoneByTheRestore)
{
    std::vector<uint8_t> snapshot(Land().GetCellCount() * BaseLandscape::kMaskBytesPerCell);
    ASSERT_EQ(Land().SaveMask(snapshot.data(), uint32_t(snapshot.size()), true), snapshot.size());
    EXPECT_TRUE(Man().StampGirder(0, false, 20, 40));
    Land().WritePixel(39, 47, 0xFF777777u);  // a later edit of the same chunk
    EXPECT_TRUE(Man().StampGirder(0, false, 25, 40));
    EXPECT_EQ(Land().GetStoredRegionCount(), 2u);
    ASSERT_TRUE(Land().LoadMask(snapshot.data(), uint32_t(snapshot.size()), true));
    EXPECT_EQ(Land().GetStoredRegionCount(), 0u);
    EXPECT_EQ(Land().ReadPixel(39, 47), 0x00332211u) << "the oldest copy of the chunk is the one left";
    EXPECT_FALSE(Land().IsPixelSolid(40, 48));
    EXPECT_TRUE(Land().IsPixelSolid(40, 110));
    EXPECT_EQ(Land().ReadPixel(40, 110), 0xFF0000FFu);
    EXPECT_EQ(Land().ReadPixel(41, 48), 0x00332211u);
    EXPECT_TRUE(Land().IsChunkFlagged(0) && Land().IsChunkFlagged(1)) << "every chunk goes up again";
}

TEST_F(ShapeStore, GirderPlacement)
{
    float x = 0, y = 0;
    EXPECT_TRUE(Man().CanPlaceGirder(0, &x, &y, 20, 40));
    EXPECT_FLOAT_EQ(x, 20.0f);  // 0.5 x (39 + 2 - 1)
    EXPECT_FLOAT_EQ(y, 40.0f);  // 0.5 x (128 - 1 - 47)
    EXPECT_FALSE(Man().CanPlaceGirder(0, &x, &y, 30, 14)) << "on land";

    // A pellum just below the girder (box top 38.5, the girder's bottom 39.5): its box is
    // raised by 1.5 into the girder.
    CollidableEntity* pellum = Body(20.5f, 37.5f, kCollideCreature);
    EXPECT_FALSE(Man().CanPlaceGirder(0, &x, &y, 20, 40));
    pellum->m_bSuspended = 1;
    EXPECT_TRUE(Man().CanPlaceGirder(0, &x, &y, 20, 40)) << "a sleeping entity";
    pellum->m_bSuspended = 0;
    m_coll->SetRecordEnabled(0, false);
    EXPECT_TRUE(Man().CanPlaceGirder(0, &x, &y, 20, 40)) << "a disabled record";
    m_coll->SetRecordEnabled(0, true);
    // A crate at the same height is not raised and misses the girder.
    pellum->SetCollisionType(kCollideCrate);
    EXPECT_TRUE(Man().CanPlaceGirder(0, &x, &y, 20, 40));

    // A box touching only the shape's edge passes the world test and is decided by the mask:
    // shape 1 (2 x 2 at column 40, row 47) has no pixel in its top-right corner.
    const uint8_t* diagonal = Man().GetGirderShapes().GetShape(1)->pMask.get();
    EXPECT_FALSE(GameDataMan::ShapeOverlapsBox(40, 47, 2, 2, diagonal, 20.5f, 40.5f, 0.5f, 0.5f));
    EXPECT_TRUE(GameDataMan::ShapeOverlapsBox(40, 47, 2, 2, diagonal, 20.0f, 40.5f, 0.5f, 0.5f));
    EXPECT_FALSE(GameDataMan::ShapeOverlapsBox(40, 47, 2, 2, diagonal, 21.0f, 40.5f, 0.5f, 0.5f))
        << "touching the right edge, past the mask";
    EXPECT_FALSE(GameDataMan::ShapeOverlapsBox(40, 47, 2, 2, diagonal, 21.6f, 40.5f, 0.5f, 0.5f));
    EXPECT_FALSE(GameDataMan::ShapeOverlapsBox(40, 47, 2, 2, diagonal, 20.0f, 40.5f, 0.4f, 0.5f))
        << "narrower than a pixel";
}

}  // namespace
