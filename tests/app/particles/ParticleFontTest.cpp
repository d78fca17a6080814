// The six particle-graph builders: a group over one shape without geometry, shaded by a font
// of n x n frames over the bitmap's image, blended normally or additively; and the custom data
// that names no bitmap.
#include <gtest/gtest.h>

#include "tests/app/particles/ParticleTest.h"

namespace {

// Checks the font graphs that the six init callbacks build while a bundle loads, and those
// CreateParticleFont makes when called directly. SetUp loads ten custom descriptors that differ in
// builder and custom data; the tests look them up by name with Find and walk from the descriptor's
// graph through group and shape to the font. FindAttribute then picks the font's attributes by
// class, so their order does not matter. The casts along the way are unchecked, and the class
// comparison after each one is what confirms the type.
class ParticleFontTest : public ParticleTest {
protected:
    // Loading returns S_OK although four of the ten customs end up without a graph, so a builder
    // that fails does not fail the load. A fatal failure in here keeps the test body from running.
    void SetUp() override
    {
        ParticleTest::SetUp();
        // Init callbacks 0-5 are the six builders; custom data 0 is "spark".
        ASSERT_EQ(LoadMemory("fonts", KindBundle({NewCustom("p1", 0, 0, -1, 0), NewCustom("p1a", 0, 1, -1, 0),
                                                  NewCustom("p2", 0, 2, -1, 0), NewCustom("p2a", 0, 3, -1, 0),
                                                  NewCustom("p4", 0, 4, -1, 0), NewCustom("p4a", 0, 5, -1, 0),
                                                  NewCustom("number", 0, 2, -1, 1), NewCustom("missing", 0, 2, -1, 2),
                                                  NewCustom("custom", 0, 2, -1, 3),
                                                  NewCustom("nodata", 0, 2, -1, -1)})),
                  S_OK);
    }
    XCustomDescriptor* Find(const char* name) { return static_cast<XCustomDescriptor*>(grm->FindDescriptor(name)); }

    // Compares the exact class, so an attribute of a derived class is not found. Returns null when
    // there is none and the last one when there are several; the duplicate is reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    template <class A>
    static A* FindAttribute(XTexFont* font)
    {
        A* found = nullptr;
        for (XAttribute* a : font->m_Attributes)
            if (a && a->GetClass() == A::GetClassObject()) {
                EXPECT_EQ(found, nullptr) << "one of each";
                found = static_cast<A*>(a);
            }
        return found;
    }
};

// One expected frame: k is its index in the font's arrays, u and v the corner with the smallest
// coordinates, w and h its size as a fraction of the image.
struct Frame {
    uint32_t k;
    float u, v, w, h;
};

TEST_F(ParticleFontTest, EachBuilderMakesAFontOfNByNFramesOverTheBitmapsImage)
{
    struct Case {
        const char* name;
        XCustomInitCallback builder;
        uint32_t frames;
        bool additive;
        std::vector<Frame> check;
    };
    // Frames count along rows from the top while v grows upwards, so for n x n frames u = (k % n)
    // / n and v = 1 - (k / n + 1) / n, with k / n in whole numbers. Frame 5 of 4 x 4 is column 1,
    // row 1: u = 0.25 and v = 1 - 2/4 = 0.5.
    const Case cases[] = {
        {"p1", &ParticleService::Create1x1CustomResource, 1, false, {{0, 0, 0, 1, 1}}},
        {"p1a", &ParticleService::Create1x1AdditiveCustomResource, 1, true, {{0, 0, 0, 1, 1}}},
        {"p2", &ParticleService::Create2x2CustomResource, 4, false,
         {{0, 0, 0.5f, 0.5f, 0.5f}, {1, 0.5f, 0.5f, 0.5f, 0.5f}, {2, 0, 0, 0.5f, 0.5f}, {3, 0.5f, 0, 0.5f, 0.5f}}},
        {"p2a", &ParticleService::Create2x2AdditiveCustomResource, 4, true, {{3, 0.5f, 0, 0.5f, 0.5f}}},
        {"p4", &ParticleService::Create4x4CustomResource, 16, false,
         {{0, 0, 0.75f, 0.25f, 0.25f}, {5, 0.25f, 0.5f, 0.25f, 0.25f}, {15, 0.75f, 0, 0.25f, 0.25f}}},
        {"p4a", &ParticleService::Create4x4AdditiveCustomResource, 16, true, {{6, 0.5f, 0.5f, 0.25f, 0.25f}}},
    };
    for (const Case& c : cases) {
        XCustomDescriptor* d = Find(c.name);
        ASSERT_TRUE(d) << c.name;
        EXPECT_EQ(d->GetInitCallback(), c.builder) << c.name;
        // The load has already run the builder once. Running it a second time must succeed on a
        // descriptor that has a graph, and everything checked below is the graph after that second
        // run.
        EXPECT_EQ(c.builder(d), S_OK) << c.name << ": again";
        auto* group = static_cast<XGroup*>(d->GetGraph());
        ASSERT_TRUE(group) << c.name;
        EXPECT_EQ(group->GetClass(), XGroup::GetClassObject()) << c.name;
        ASSERT_EQ(group->GetChildren().GetCount(), 1u) << c.name;
        auto* shape = static_cast<XShape*>(group->GetChildren()[0]);
        ASSERT_EQ(shape->GetClass(), XShape::GetClassObject()) << c.name;
        EXPECT_EQ(shape->GetGeometry(), nullptr) << c.name;
        EXPECT_EQ(shape->GetFlags(), 2u) << c.name;
        const XMath::XBoundSphere& s = shape->GetBounds();
        EXPECT_EQ(s.x, 0.0f);
        EXPECT_EQ(s.y, 0.0f);
        EXPECT_EQ(s.z, 0.0f);
        // With no geometry to measure, the bound is a fixed sphere around the origin.
        EXPECT_EQ(s.Radius, 1e9f) << c.name;

        auto* font = static_cast<XTexFont*>(shape->GetShader());
        ASSERT_EQ(font->GetClass(), XTexFont::GetClassObject()) << c.name;
        ASSERT_EQ(font->m_TextureStages.GetCount(), 1u);
        auto* map = static_cast<XOglTextureMap*>(font->m_TextureStages[0]);
        ASSERT_EQ(map->GetClass(), XOglTextureMap::GetClassObject());
        EXPECT_TRUE(map->GetEnable());
        EXPECT_EQ(map->GetBlend(), kOglBlendModulate);
        ASSERT_TRUE(map->GetTexture()) << c.name;
        EXPECT_EQ(map->GetTexture()->GetWidth(), 4u) << "the bitmap's image";
        // Exactly four attributes, and below one of each of four classes: together this rules out
        // any further attribute on the font.
        ASSERT_EQ(font->m_Attributes.GetCount(), 4u) << c.name;
        XBlendModeGL* blend = FindAttribute<XBlendModeGL>(font);
        XCullFace* cull = FindAttribute<XCullFace>(font);
        XZBufferWriteEnable* zwrite = FindAttribute<XZBufferWriteEnable>(font);
        XDepthTest* depth = FindAttribute<XDepthTest>(font);
        ASSERT_TRUE(blend && cull && zwrite && depth) << c.name;
        EXPECT_EQ(blend->GetSourceFactor(), 6u) << "kBlendFactorSrcAlpha";
        // The destination factor is what sets the additive builders apart: 1 for them, 7 for the
        // others, with the same source factor in both.
        EXPECT_EQ(blend->GetDestFactor(), c.additive ? 1u : 7u) << c.name;
        EXPECT_EQ(cull->GetCullMode(), 0u);
        // Depth is tested but not written: nearer solid things hide the particles, while the
        // particles do not cut each other off by the order they are drawn in.
        EXPECT_FALSE(zwrite->GetEnable());
        EXPECT_TRUE(depth->GetEnable());

        // Both arrays hold one entry per frame. The counts are fatal checks because the loop below
        // indexes the arrays with k.
        ASSERT_EQ(font->m_CharCoords.GetCount(), c.frames) << c.name;
        ASSERT_EQ(font->m_CharSizes.GetCount(), c.frames) << c.name;
        for (const Frame& f : c.check) {
            EXPECT_FLOAT_EQ(font->m_CharCoords[f.k].x, f.u) << c.name << " frame " << f.k;
            EXPECT_FLOAT_EQ(font->m_CharCoords[f.k].y, f.v) << c.name << " frame " << f.k;
            EXPECT_FLOAT_EQ(font->m_CharSizes[f.k].x, f.w) << c.name << " frame " << f.k;
            EXPECT_FLOAT_EQ(font->m_CharSizes[f.k].y, f.h) << c.name << " frame " << f.k;
        }
    }
}

TEST_F(ParticleFontTest, AGridOfOtherShapesCountsAlongRowsFromTheTop)
{
    // 3 across, 2 down: frame 4 is the middle of the bottom row.
    QimPtr<XTexFont> font = ParticleService::CreateParticleFont(image, 3, 2, kBlendFactorSrcAlpha, kBlendFactorOne, false);
    ASSERT_TRUE(font);
    ASSERT_EQ(font->m_CharCoords.GetCount(), 6u);
    // Frame 4 is column 4 % 3 = 1 and row 4 / 3 = 1, so u = 1/3 and v = 1 - 2/2 = 0. Frame 2 ends
    // the top row, where v = 1 - 1/2.
    EXPECT_FLOAT_EQ(font->m_CharCoords[4].x, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(font->m_CharCoords[4].y, 0.0f);
    EXPECT_FLOAT_EQ(font->m_CharCoords[2].y, 0.5f);
    EXPECT_FLOAT_EQ(font->m_CharSizes[4].x, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(font->m_CharSizes[4].y, 0.5f);
    // The depth test can be off with its attribute still in the font.
    EXPECT_FALSE(FindAttribute<XDepthTest>(font)->GetEnable());
    // Each axis is zero once. The result is a font with no frames, not a null pointer.
    for (auto [columns, rows] : {std::pair<uint32_t, uint32_t>{0, 4}, {4, 0}}) {
        QimPtr<XTexFont> none = ParticleService::CreateParticleFont(image, columns, rows, kBlendFactorSrcAlpha,
                                                                    kBlendFactorOne, true);
        ASSERT_TRUE(none);
        EXPECT_EQ(none->m_CharCoords.GetCount(), 0u) << columns << "x" << rows;
        EXPECT_EQ(none->m_CharSizes.GetCount(), 0u);
    }
}

// "12" is a number, "nothing" names no resource, "sparks" a resource that is no bitmap, and
// without custom data there is no name.
TEST_F(ParticleFontTest, CustomDataThatNamesNoBitmapGivesNoGraph)
{
    for (const char* name : {"number", "missing", "custom", "nodata"}) {
        XCustomDescriptor* d = Find(name);
        ASSERT_TRUE(d) << name;
        // Null already after the load; the direct call below must then report the failure and
        // still leave no graph behind.
        EXPECT_EQ(d->GetGraph(), nullptr) << name;
        EXPECT_EQ(ParticleService::Create2x2CustomResource(d), E_FAIL) << name;
        EXPECT_EQ(d->GetGraph(), nullptr) << name;
    }
    EXPECT_EQ(Find("number")->GetCustomData(), 12);
    EXPECT_EQ(ParticleService::CreateParticleSetFromDescriptor(nullptr, 2, false), E_FAIL);
    // Custom data is either a plain number or a value that leads back to a text. The value of "p2"
    // gives "spark", while 0 and the 12 held by "number" have no text.
    EXPECT_STREQ(grm->FindCustomDataText(Find("p2")->GetCustomData()), "spark");
    EXPECT_EQ(grm->FindCustomDataText(0), nullptr);
    EXPECT_EQ(grm->FindCustomDataText(12), nullptr);
}

}  // namespace
