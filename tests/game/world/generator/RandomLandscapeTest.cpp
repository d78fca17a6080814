// The landscape generator: its draws against an outside model of its stream, the layout choice,
// the shaped and filled mask, the state chain and its steps, and one seed giving one mask.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "net/NetworkMan.h"
#include "tests/game/world/generator/GeneratorTest.h"

namespace {

// An outline point jittered as the generator does, computed apart from it in double precision.
int32_t Jitter(uint32_t r, uint32_t amplitude)
{
    return int32_t(std::fabs(double(r & 0xFFFF) / 65536.0 - 0.5) * 2.0 * amplitude) - int32_t(amplitude / 2);
}

TEST_F(Generator, FirstDrawsFollowTheStreamInOrder)
{
    // Texture choice, the discarded float, the layout: for every low seed bit pattern.
    const uint32_t types[8] = {1, 2, 3, 3, 5, 5, 5, 5};
    const uint32_t counts[6] = {0, 20, 18, 21, 0, 18};
    for (uint32_t seed : {0x1000u, 0x2001u, 0x3002u, 0x4003u, 0x5004u, 0x6005u, 0x7006u, 0x8007u}) {
        XRandom model;
        model.Seed(seed);
        const float f = model.NextFloat();
        model.NextFloat();
        const uint32_t layout = model.Next() % counts[types[seed & 7]];
        m_gen->Regenerate(seed, 1);
        m_gen->TimedUpdate(0);
        EXPECT_EQ(m_gen->m_uTextureChoice, int(f * 100.0f) > 50 ? 0u : 1u) << seed;
        EXPECT_EQ(m_gen->m_uMaskType, types[seed & 7]) << seed;
        EXPECT_EQ(m_gen->m_uLayout, layout) << seed;
    }

    // The fort layout draws no discarded float; its jitter follows at once, two raws a point.
    SetForts(true);
    const uint32_t seed = 0xC0FFEE;
    m_gen->m_Random.Seed(seed);
    m_gen->m_uFlags |= RL_FLAG_FORTS;
    m_gen->SetupLayout(kFortMaskType);
    m_gen->BuildSides(0);
    m_gen->JitterOutline(0);
    XRandom model;
    model.Seed(seed);
    model.Next();
    const RandomLandscape::Vec2* p = m_gen->m_JitterPoints;
    EXPECT_EQ(p[0].x, 111.0f);
    EXPECT_EQ(p[0].y, 0.0f);
    // Side (111, 0) to (111, 150) in four pieces of 37.5.
    for (uint32_t j = 1; j <= 2; ++j) {
        const uint32_t r1 = model.Next(), r2 = model.Next();
        EXPECT_EQ(p[j].x, float(111 + Jitter(r1, 40))) << j;
        EXPECT_EQ(p[j].y, float(37.5 * j + Jitter(r2, 40))) << j;
    }
    // Sides of 150, 481, 150 and 481 pixels: 4 + 13 + 4 + 13 points; the bottom side's stay put.
    EXPECT_EQ(m_gen->m_nJitterCount, 34u);
    for (uint32_t j = 0; j < 13; ++j) {
        EXPECT_EQ(p[21 + j].y, 0.0f) << j;
        EXPECT_FLOAT_EQ(p[21 + j].x, 592.0f - 481.0f * float(j) / 13.0f) << j;
    }
    // 18 moved points; a crossing only adds draws.
    EXPECT_GE(m_gen->m_Random.GetCount(), 1u + 36u);
}

TEST_F(Generator, MaskTypesFromTheDebugParameter)
{
    struct Case {
        int32_t useMask;
        uint32_t seed;
        uint32_t type;
    };
    // 21 gives type 2 whatever the seed; a tens digit of 0 or above 5 leaves the seed's type.
    for (const Case& c : {Case{21, 0x10u, 2u}, Case{21, 0x17u, 2u}, Case{31, 0x10u, 3u}, Case{41, 0x10u, 3u},
                          Case{5, 0x11u, 2u}, Case{61, 0x12u, 3u}, Case{-1, 0x14u, 5u}}) {
        Man().GetDebug().nUseMask = c.useMask;
        XRandom model;
        model.Seed(c.seed);
        model.NextFloat();
        model.NextFloat();
        const uint32_t r = model.Next();
        m_gen->Regenerate(c.seed, 1);
        m_gen->TimedUpdate(0);
        EXPECT_EQ(m_gen->m_uMaskType, c.type) << c.useMask;
        EXPECT_EQ(m_gen->m_uLayout, r % m_gen->m_LayoutsPerType[c.type]) << c.useMask;
    }
}

TEST_F(Generator, FortMaskIsTwoFilledPlatforms)
{
    SetForts(true);
    m_gen->Regenerate(77, 0);
    RunMaskSynthesis();
    EXPECT_EQ(m_gen->m_uMaskType, kFortMaskType);
    EXPECT_EQ(m_gen->m_nMaskWidth, 1280u);
    // Platforms 111..592 and 753..1234, 150 high, jittered by at most 20.
    for (uint32_t x : {200u, 350u, 500u, 850u, 1000u, 1150u}) EXPECT_EQ(Gen(x, 70), 255) << x;
    for (uint32_t x : {30u, 672u, 1260u}) EXPECT_EQ(Gen(x, 70), 0) << x;
    for (uint32_t x : {350u, 1000u}) EXPECT_EQ(Gen(x, 300), 0) << x;
}

TEST_F(Generator, RectangularCaveIsInverted)
{
    // A seed whose layout draw picks layout 0 of the caves, found with the model stream.
    Man().GetDebug().nUseMask = 31;
    uint32_t seed = 1;
    for (;; ++seed) {
        XRandom model;
        model.Seed(seed);
        model.NextFloat();
        model.NextFloat();
        if (model.Next() % 21 == 0) break;
    }
    m_gen->Regenerate(seed, 1);
    RunMaskSynthesis();
    ASSERT_EQ(m_gen->m_uLayout, 0u);
    // The cave spans 108..1172 by 168..532, each corner moved by at most 60.
    for (uint32_t x : {300u, 640u, 1000u}) EXPECT_EQ(Gen(x, 350), 0) << x;
    for (uint32_t x : {10u, 640u, 1270u}) EXPECT_EQ(Gen(x, 20), 255) << x;
    EXPECT_EQ(Gen(640, 630), 255);
}

TEST_F(Generator, RegenerateStartsOnlyForANewSeedOrWhenForced)
{
    struct Case {
        bool forts;
        uint32_t seed, force;
        bool restarts;
    };
    for (const Case& c : {Case{false, 5, 0, false}, Case{false, 5, 1, true}, Case{false, 6, 0, true},
                          Case{true, 5, 0, true}}) {
        SetForts(false);
        m_gen->Regenerate(5, 1);
        RunUntil(RandomLandscape::kFillingInTexture);
        SetForts(c.forts);
        m_gen->Regenerate(c.seed, c.force);
        EXPECT_EQ(m_gen->m_State, c.restarts ? uint32_t(RandomLandscape::kGeneratingMask)
                                             : uint32_t(RandomLandscape::kFillingInTexture))
            << c.seed << " " << c.force;
        EXPECT_EQ((m_gen->m_uFlags & RL_FLAG_FORTS) != 0, c.forts);
    }
}

TEST_F(Generator, NoProgressOutsideTheMatchOrPausedOffline)
{
    m_gen->Regenerate(9, 1);
    m_flow.m_eState = kGameFlowToMatch;
    EXPECT_EQ(m_gen->TimedUpdate(0), 1u);
    EXPECT_EQ(m_gen->m_nStep, 0u);
    EXPECT_TRUE(m_gen->m_GenMask.empty());

    m_flow.m_eState = kGameFlowMatch;
    m_gen->m_nPauseCount = 1;
    EXPECT_EQ(m_gen->TimedUpdate(0), 20u);
    EXPECT_TRUE(m_gen->m_GenMask.empty());
    {
        NetworkMan net;
        net.SetFlagsForTests({kNetworkMatchOpen});
        EXPECT_EQ(m_gen->TimedUpdate(0), 20u);
        EXPECT_EQ(m_gen->m_uMaskStage, uint32_t(RandomLandscape::kMaskShaping));
        EXPECT_FALSE(m_gen->m_GenMask.empty());
    }
}

TEST_F(Generator, StopInTopEdgesFreesEverything)
{
    m_gen->Regenerate(11, 1);
    RunUntil(RandomLandscape::kTopEdges);
    m_gen->TimedUpdate(0);
    EXPECT_FALSE(m_gen->m_GenMask.empty());
    m_gen->Stop();
    EXPECT_EQ(m_gen->m_State, uint32_t(RandomLandscape::kIdle));
    EXPECT_TRUE(m_gen->m_GenMask.empty());
    EXPECT_TRUE(m_gen->m_WorkMask.empty());
    EXPECT_NE(m_gen->m_uFlags & RL_FLAG_BUFFERS_FREED, 0u);
}

TEST_F(Generator, SeedsReachTheEndInTheirStepsWithOneMaskPerSeed)
{
    struct Case {
        uint32_t device;
        bool forts;
        uint32_t steps;
    };
    // After the mask: texture 8 rows, shade 18 rows, top edges 18 columns, smooth 8 columns,
    // plus the single steps of states 2, 5, 7 and 8 (7 and 8 fall away with forts, 9 comes in).
    const uint32_t sd = 1 + 80 + 36 + 1 + 72, hd = 1 + 160 + 72 + 1 + 143;
    NetworkMan net;  // a device on its own, so that type 6 builds high resolution
    for (const Case& c : {Case{5, false, sd + 2 + 160}, Case{5, true, sd + 1 + 160}, Case{6, false, hd + 2 + 320},
                          Case{6, true, hd + 1 + 320}}) {
        SetDeviceType(c.device);
        SetForts(c.forts);
        for (uint32_t seed : {0x00000000u, 0x12345675u, 0xFFFFFFFFu}) {
            uint64_t hashes[2];
            for (uint64_t& h : hashes) {
                m_gen->Regenerate(seed, 1);
                RunUntil(c.forts ? RandomLandscape::kPlaceForts : RandomLandscape::kBridges);
                h = WorkHash();
                EXPECT_EQ(RunUntil(RandomLandscape::kFinished), 0u + (c.forts ? 1 : 2) + (c.device == 6 ? 320 : 160));
            }
            EXPECT_EQ(hashes[0], hashes[1]) << seed;
            EXPECT_TRUE(m_gen->m_WorkMask.empty());
        }
        // The mask: the layout, each outline's jitter and repair rounds, its drawing and its
        // fill, the finish, the copy of 8 rows a step, then one step a picture file (the two
        // forts and the base set; or the objects, the base set, the explosions, the girders and
        // the boomerang shapes).
        m_gen->Regenerate(3, 1);
        uint32_t steps = 0, shaping = 0;
        for (; steps < 5000 && m_gen->m_State == RandomLandscape::kGeneratingMask; ++steps) {
            shaping += m_gen->m_uMaskStage == RandomLandscape::kMaskShaping;
            m_gen->TimedUpdate(0);
        }
        const uint32_t outlines = m_gen->m_nOutlineCount, rows = c.device == 6 ? 1280 : 640;
        EXPECT_GE(shaping, outlines);
        EXPECT_EQ(steps, 1 + shaping + 2 * outlines + 1 + rows / 8 + (c.forts ? 3 : 5)) << c.device << c.forts;
        EXPECT_EQ(RunUntil(RandomLandscape::kFinished), c.steps) << c.device << c.forts;
    }
}

}  // namespace

namespace {

TEST(MaskLayoutTable, EveryLayoutFitsTheWorkArraysAndTheGivenRowsAreExact)
{
    const uint32_t counts[7] = {0, 20, 18, 21, 0, 18, 1};
    for (uint32_t type : {1u, 2u, 3u, 5u, kFortMaskType}) {
        for (uint32_t l = 0; l < counts[type]; ++l) {
            const MaskLayout* layout = GetMaskLayout(type, l);
            ASSERT_TRUE(layout) << type << " " << l;
            uint32_t first = layout->uBase;
            for (uint32_t o = 0; o < layout->nOutlines; ++o) {
                const uint32_t size = layout->aSizes[o];
                EXPECT_GE(size, 3u);
                EXPECT_LE(size, RandomLandscape::kMaxSides);
                // Pieces at both resolutions: one per started 40 (80) pixels of every side.
                for (uint32_t scale : {1u, 2u}) {
                    uint32_t n = 0;
                    for (uint32_t i = 0; i < size; ++i) {
                        const OutlinePoint a = g_OutlinePoints[first + i], b = g_OutlinePoints[first + (i + 1) % size];
                        const double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y) * scale;
                        n += uint32_t(len / (40.0 * scale)) + 1;
                    }
                    EXPECT_LE(n, RandomLandscape::kMaxJitterPoints) << type << " " << l;
                }
                for (uint32_t i = 0; i < size; ++i) {
                    EXPECT_LE(g_OutlinePoints[first + i].x, 1279u);
                    EXPECT_LE(g_OutlinePoints[first + i].y, 639u);
                }
                first += size;
            }
        }
    }
    EXPECT_EQ(GetMaskLayout(4, 0), nullptr);
    EXPECT_EQ(GetMaskLayout(1, 20), nullptr);

    struct Row {
        uint32_t type, layout;
        std::vector<std::pair<uint16_t, uint16_t>> points;
    };
    const Row rows[] = {
        {3, 0, {{108, 532}, {1172, 532}, {1172, 168}, {108, 168}}},
        {1, 1, {{158, 411}, {1122, 411}, {1200, 0}, {79, 0}}},
        {1, 6, {{81, 0}, {159, 554}, {1201, 0}}},
        {2, 0, {{56, 0}, {166, 501}, {472, 475}, {582, 0}, {703, 0}, {777, 463}, {1094, 490}, {1209, 0}}},
        {5, 0, {{0, 539}, {1279, 539}, {1279, 401}, {0, 401}, {0, 301}, {1279, 301}, {1279, 161}, {0, 161}}},
        {6, 0, {{111, 0}, {111, 150}, {592, 150}, {592, 0}, {753, 0}, {753, 150}, {1234, 150}, {1234, 0}}},
    };
    for (const Row& r : rows) {
        const MaskLayout* layout = GetMaskLayout(r.type, r.layout);
        for (size_t i = 0; i < r.points.size(); ++i) {
            EXPECT_EQ(g_OutlinePoints[layout->uBase + i].x, r.points[i].first) << r.type << " " << i;
            EXPECT_EQ(g_OutlinePoints[layout->uBase + i].y, r.points[i].second) << r.type << " " << i;
        }
    }
}

}  // namespace

namespace {

TEST_F(Generator, FullWorkArraysDropInsteadOfOverrunning)
{
    m_gen->Regenerate(0x20, 1);
    RunMaskSynthesis();
    const uint32_t width = m_gen->m_nMaskWidth;
    std::vector<uint8_t> mask(size_t(width) * m_gen->m_nMaskHeight, 0);
    // A full ring takes no more neighbours; the span itself is still filled.
    m_gen->m_nRingHead = 5;
    m_gen->m_nRingCount = int32_t(RandomLandscape::kFillRingSize);
    EXPECT_EQ(m_gen->FillSpan(100, 300, mask.data()), 0u);
    EXPECT_EQ(m_gen->m_nRingCount, int32_t(RandomLandscape::kFillRingSize));
    for (uint32_t x : {0u, 99u, 101u, width - 1}) EXPECT_EQ(mask[size_t(300) * width + x], 255) << x;
    EXPECT_EQ(mask[size_t(301) * width + 100], 0);
    // One short of full takes one more, at head + count.
    m_gen->m_nRingCount = int32_t(RandomLandscape::kFillRingSize) - 1;
    std::fill(mask.begin(), mask.end(), 0);
    mask[size_t(300) * width + 99] = 255;
    mask[size_t(300) * width + 101] = 255;
    m_gen->FillSpan(100, 300, mask.data());
    EXPECT_EQ(m_gen->m_nRingCount, int32_t(RandomLandscape::kFillRingSize));
    EXPECT_EQ(m_gen->m_FillRing[(5 + RandomLandscape::kFillRingSize - 1) % RandomLandscape::kFillRingSize].y, 301);

    // The recorded outline points stop at their capacity.
    m_gen->m_uLayoutFlags |= LAYOUT_RECORD_POINTS;
    m_gen->m_nRecordedCount = 20000;
    m_gen->DrawOutline(0);
    EXPECT_EQ(m_gen->m_nRecordedCount, 20000u);
    m_gen->m_nRecordedCount = 0;
    m_gen->DrawOutline(0);
    EXPECT_GT(m_gen->m_nRecordedCount, 100u);
    EXPECT_LE(m_gen->m_nRecordedCount, 20000u);
}

}  // namespace
