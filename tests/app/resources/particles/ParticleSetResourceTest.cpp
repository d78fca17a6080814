// Particle-set resources: the frame grid a descriptor binds from its image, the refusals, the
// instance pool and each instance's own particle set and frame tables, the render switches,
// CopyFrom and the stored fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/app/resources/particles/XParticleSetDescriptor.h"
#include "src/scene/geometry/XGeometry.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "tests/app/resources/KindTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

// Works on descriptors built by hand: New sets the name, image, frame size and flags, and Bind
// then looks the image up by name in the resource manager and builds the template from it. The
// fixture therefore registers two images first and keeps the instance pool at two, small enough to
// run out. Instances are made from a bound descriptor, and each takes a pool slot until its last
// reference goes. Descriptors are counted before and after every test to find any left alive.
class ParticleSets : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        ASSERT_EQ(grm->SetPoolSize(kResourceParticleSet, 2), S_OK);
        // A baseline and not zero, since the count is compared with itself at the end of the test.
        startDescriptors = XParticleSetDescriptor::GetLiveCount();
        resources = GetResourceManager();
        ASSERT_TRUE(resources);
        AddImage("square", 256, 256);
        AddImage("wide", 256, 128);
    }
    void TearDown() override
    {
        // Runs after the test's local pointers are gone but before the base class releases the
        // manager. A descriptor still held by a loaded bundle would therefore be counted as left
        // over, so a test that loads one has to unload it.
        resources->Purge(true);
        resources = nullptr;
        EXPECT_EQ(XParticleSetDescriptor::GetLiveCount(), startDescriptors);
        KindTest::TearDown();
    }
    // The image gets a size and no pixels, which is enough because the frame grid is worked out
    // from width and height.
    void AddImage(const char* name, uint16_t width, uint16_t height)
    {
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetWidth(width);
        image->SetHeight(height);
        ASSERT_EQ(resources->AddImage(name, image), S_OK);
    }
    // Returns an unbound descriptor. A null image leaves the image name unset, which Bind refuses.
    static QimPtr<XParticleSetDescriptor> New(const char* image, uint16_t width, uint16_t height, uint16_t flags = 0)
    {
        QimPtr<XParticleSetDescriptor> d = QimNewObject<XParticleSetDescriptor>();
        d->SetResourceId(XString("sparks"));
        if (image) d->SetImageName(XString(image));
        d->SetFrameSize(width, height);
        d->SetFlags(flags);
        return d;
    }
    // Needs a bound descriptor: without a binding there is no shape to take the shader from.
    static XTexFont* FontOf(XParticleSetDescriptor* d) { return static_cast<XTexFont*>(d->GetShape()->GetShader()); }
    // Finds the first attribute of exactly class A, or null if the shader has none. An attribute
    // of a derived class does not count as a match.
    template <class A>
    static A* Find(XSimpleShader* pShader)
    {
        for (XAttribute* a : pShader->m_Attributes)
            if (a->GetClass() == A::GetClassObject()) return static_cast<A*>(a);
        return nullptr;
    }

    uint32_t startDescriptors = 0;
    // Holds the images by name; Bind can find one only after it has been added here.
    QimPtr<IXResourceManager> resources;
};

// One row of the grid test: the descriptor's input first, then what Bind should make of it.
struct GridCase {
    const char* image;
    uint16_t width, height, flags;
    // Frame size in pixels after Bind, also when the input was given as counts.
    uint16_t frameWidth, frameHeight;
    uint32_t frames;
    // Frames checked: index, u, v.
    std::vector<std::vector<float>> coords;
    // Size of one frame as a share of the image, for example 64 / 256 = 0.25.
    float p, q;
};

TEST_F(ParticleSets, BindCutsTheFrameGridFromTheTopOfTheImage)
{
    // Frames run left to right from the top row, while v grows upwards, so v = 1 - (row + 1) x q.
    // In the first case frame 4 is column 0 of row 1, which gives u = 0 and v = 1 - 2 x 0.25 =
    // 0.5. In the second, frame 5 is column 1 of row 1, which gives u = 0.25 and v = 1 - 2 x 0.5 =
    // 0.
    const GridCase cases[] = {
        {"square", 64, 64, 0, 64, 64, 16, {{0, 0.0f, 0.75f}, {3, 0.75f, 0.75f}, {4, 0.0f, 0.5f}, {15, 0.75f, 0.0f}}, 0.25f, 0.25f},
        // Counts 4 across and 2 down become 64 x 64 pixels.
        {"wide", 4, 2, kParticleFrameCounts, 64, 64, 8, {{0, 0.0f, 0.5f}, {5, 0.25f, 0.0f}, {7, 0.75f, 0.0f}}, 0.25f, 0.5f},
        {"wide", 256, 128, 0, 256, 128, 1, {{0, 0.0f, 0.0f}}, 1.0f, 1.0f},
        // No frames for a zero width, and none for counts of zero.
        {"square", 0, 64, 0, 0, 64, 0, {}, 0.0f, 0.0f},
        {"square", 0, 0, kParticleFrameCounts, 0, 0, 0, {}, 0.0f, 0.0f},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::string(c.image) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        QimPtr<XParticleSetDescriptor> d = New(c.image, c.width, c.height, c.flags);
        // Binding succeeds in the zero cases too: the descriptor is bound but has an empty frame
        // table.
        ASSERT_EQ(d->Bind(), S_OK);
        EXPECT_TRUE(d->IsBound());
        EXPECT_EQ(d->GetFrameWidth(), c.frameWidth);
        EXPECT_EQ(d->GetFrameHeight(), c.frameHeight);
        // The size is in pixels from here on. With the flag still set, a width of 64 would read as
        // 64 frames across.
        EXPECT_EQ(d->GetFlags() & kParticleFrameCounts, 0u) << "cleared by Bind";
        EXPECT_EQ(d->GetFrameCount(), c.frames);
        XTexFont* font = FontOf(d);
        ASSERT_EQ(font->m_CharCoords.GetCount(), c.frames);
        ASSERT_EQ(font->m_CharSizes.GetCount(), c.frames);
        for (const std::vector<float>& f : c.coords) {
            // The index is stored as a float beside the coordinates; such small whole numbers
            // convert back exactly. The coordinates are sums of powers of two, so they can be
            // compared for equality as well.
            const auto k = static_cast<uint32_t>(f[0]);
            EXPECT_EQ(font->m_CharCoords[k].x, f[1]) << k;
            EXPECT_EQ(font->m_CharCoords[k].y, f[2]) << k;
            EXPECT_EQ(font->m_CharSizes[k].x, c.p) << k;
            EXPECT_EQ(font->m_CharSizes[k].y, c.q) << k;
        }
    }
}

TEST_F(ParticleSets, BindBuildsTheTemplateGraph)
{
    QimPtr<XParticleSetDescriptor> d = New("square", 64, 64);
    ASSERT_EQ(d->Bind(), S_OK);
    XGroup* group = d->GetGroup();
    XShape* shape = d->GetShape();
    ASSERT_TRUE(group && shape);
    // The group takes the resource id as its name, while the shape and the font take the image's.
    EXPECT_STREQ(group->GetName().c_str(), "sparks");
    EXPECT_STREQ(shape->GetName().c_str(), "square");
    ASSERT_EQ(group->GetChildren().GetCount(), 1u);
    EXPECT_EQ(group->GetChildren()[0], shape);
    auto* particles = static_cast<XParticleSet*>(shape->GetGeometry());
    // The cast above checks nothing, so the class is compared before the set is used.
    ASSERT_EQ(particles->GetClass(), XParticleSet::GetClassObject());
    EXPECT_EQ(particles->m_uFlags & 0x4000000u, 0x4000000u);
    XTexFont* font = FontOf(d);
    EXPECT_STREQ(font->GetName().c_str(), "square");
    ASSERT_EQ(font->m_TextureStages.GetCount(), 1u);
    auto* map = static_cast<XOglTextureMap*>(font->m_TextureStages[0]);
    EXPECT_TRUE(map->GetEnable());
    EXPECT_EQ(map->GetBlend(), kOglBlendModulate);
    EXPECT_EQ(map->GetAddressModeS(), kAddressModeClamp);
    EXPECT_EQ(map->GetAddressModeT(), kAddressModeClamp);
    EXPECT_EQ(map->GetTexture()->GetWidth(), 256u);
    XLightingEnable* lighting = Find<XLightingEnable>(font);
    ASSERT_TRUE(lighting);
    EXPECT_FALSE(lighting->GetEnable());
    XAlphaTest* alpha = Find<XAlphaTest>(font);
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->GetCompareFunction(), kCompareFunctionGreater);
    EXPECT_TRUE(alpha->GetEnable());
    XCullFace* cull = Find<XCullFace>(font);
    ASSERT_TRUE(cull);
    // With culling off, a particle is drawn whichever way it faces.
    EXPECT_EQ(cull->GetCullMode(), kCullModeOff);
    // Never culled: a sphere of 5e10 round the origin and the box around it.
    EXPECT_EQ(shape->GetBounds().Radius, 5e10f);
    EXPECT_EQ(group->GetBounds().Radius, 5e10f);
    EXPECT_EQ(particles->GetBoundBox().max_x, 5e10f);
    EXPECT_EQ(particles->GetBoundBox().min_x, -5e10f);
    // The shape and its geometry each have a bound mode of their own, so both are checked.
    EXPECT_EQ(shape->GetBoundMode(), kUpdateModeStatic);
    EXPECT_EQ(particles->GetBoundMode(), kUpdateModeStatic);
}

TEST_F(ParticleSets, BindIsRefusedTwiceWithoutAnImageAndForMoreThan255Frames)
{
    QimPtr<XParticleSetDescriptor> d = New("square", 64, 64);
    ASSERT_EQ(d->Bind(), S_OK);
    // The refusal leaves the first binding intact, as the Activate below shows.
    EXPECT_EQ(d->Bind(), E_FAIL) << "already bound";
    EXPECT_EQ(d->Activate(), S_OK);
    // Unbind drops the template shape and makes the descriptor ready for another Bind.
    EXPECT_EQ(d->Unbind(), S_OK);
    EXPECT_FALSE(d->IsBound());
    EXPECT_EQ(d->GetShape(), nullptr);
    EXPECT_EQ(d->Activate(), E_FAIL);
    EXPECT_EQ(d->Bind(), S_OK) << "bound again after Unbind";

    struct {
        const char* image;
        // The first two fail for lack of an image, the others for their frame count: 8 x 8 pixels
        // give 32 x 32 = 1024 frames, and 16 x 15 give 16 x 17 = 272, since 256 / 15 rounds down
        // to 17.
        uint16_t width, height;
    } refused[] = {{nullptr, 64, 64}, {"missing", 64, 64}, {"square", 8, 8}, {"square", 16, 15}};
    for (const auto& r : refused) {
        QimPtr<XParticleSetDescriptor> bad = New(r.image, r.width, r.height);
        EXPECT_EQ(bad->Bind(), E_FAIL) << (r.image ? r.image : "(none)") << " " << r.width;
        EXPECT_FALSE(bad->IsBound());
        EXPECT_EQ(bad->GetShape(), nullptr);
        // A refused Bind leaves nothing half built: no binding, no shape and no frames.
        EXPECT_EQ(bad->GetFrameCount(), 0u);
    }
    // Counts of 32 across and 8 down stay counts when refused.
    QimPtr<XParticleSetDescriptor> many = New("square", 32, 8, kParticleFrameCounts);
    // 32 x 8 = 256 frames, one more than the limit. As pixels the frames would be 8 wide and 32
    // high; the width must still read 32, so the converted size is not kept when Bind fails.
    EXPECT_EQ(many->Bind(), E_FAIL);
    EXPECT_EQ(many->GetFrameWidth(), 32u);
    EXPECT_EQ(many->GetFlags(), kParticleFrameCounts);
    // Frames 16 wide and 15 high make a grid of 16 x 17; 16 wide and 17 high one of 16 x 15.
    EXPECT_EQ(New("square", 16, 17)->Bind(), S_OK);
}

TEST_F(ParticleSets, TheSwitchesReplaceTheSharedAttributesAndSetTheFlags)
{
    // Flags set before Bind choose the attributes the template starts with; the setters further
    // down swap them afterwards.
    QimPtr<XParticleSetDescriptor> d = New("square", 64, 64, kSpriteDepthWrite | kSpriteAdditive);
    ASSERT_EQ(d->Bind(), S_OK);
    XTexFont* font = FontOf(d);
    EXPECT_TRUE(d->GetDepthWrite());
    EXPECT_FALSE(d->GetDepthTest());
    EXPECT_TRUE(d->GetAdditive());
    EXPECT_EQ(Find<XBlendModeGL>(font)->GetDestFactor(), kBlendFactorOne);
    // Without the flag the depth test is still there, with a comparison that lets everything pass.
    EXPECT_EQ(Find<XDepthTest>(font)->GetCompareFunction(), kCompareFunctionAlways);
    EXPECT_TRUE(Find<XZBufferWriteEnable>(font)->GetEnable());

    d->SetAdditive(false);
    d->SetDepthTest(true);
    d->SetDepthWrite(false);
    // Two flags cleared and one set, so the flags end as exactly the one for the depth test.
    EXPECT_EQ(d->GetFlags(), kSpriteDepthLessEqual);
    EXPECT_EQ(Find<XBlendModeGL>(font)->GetSourceFactor(), kBlendFactorSrcAlpha);
    EXPECT_EQ(Find<XBlendModeGL>(font)->GetDestFactor(), kBlendFactorOneMinusSrcAlpha);
    EXPECT_EQ(Find<XDepthTest>(font)->GetCompareFunction(), kCompareFunctionLessEqual);
    EXPECT_FALSE(Find<XZBufferWriteEnable>(font)->GetEnable());
    uint32_t blends = 0;
    // Each comparison adds 1 or 0, so the sum is the number of blend attributes in the list.
    for (XAttribute* a : font->m_Attributes) blends += a->GetClass() == XBlendModeGL::GetClassObject();
    EXPECT_EQ(blends, 1u) << "replaced, not added";

    QimPtr<XParticleSetDescriptor> other = New("square", 64, 64);
    ASSERT_EQ(other->Bind(), S_OK);
    other->SetDepthTest(true);
    // Both shaders point to the same attribute object. Changing its value would change every
    // descriptor that uses it, which is why a switch has to put another object in its place.
    EXPECT_EQ(Find<XDepthTest>(FontOf(other)), Find<XDepthTest>(font)) << "one set for every descriptor";
    EXPECT_EQ(Find<XCullFace>(FontOf(other)), Find<XCullFace>(font));
}

TEST_F(ParticleSets, EachInstanceDrawsItsOwnParticleSetThroughItsOwnFrameTables)
{
    QimPtr<XParticleSetDescriptor> d = New("square", 64, 64);
    d->SetSceneIndex(0);
    ASSERT_EQ(d->Bind(), S_OK);
    // A baseline for the checks after the instances are made and released.
    const uint32_t live = XParticleSetInstance::GetLiveCount();
    QimPtr<IXResourceInstance> a, b, c;
    // Made by the descriptor itself, as it is in no bundle for the manager to find. The scene
    // passed here, 3, decides the bin, although the descriptor's own index is 0.
    ASSERT_EQ(d->CreateInstance(a.Receive(), 3, 0), S_OK);
    ASSERT_EQ(d->CreateInstance(b.Receive(), 3, 0), S_OK);
    EXPECT_EQ(grm->GetFreeInstances(kResourceParticleSet), 0u);
    EXPECT_EQ(d->GetInstanceCount(), 2u);
    // Both slots are taken, so the third request fails and leaves its pointer null.
    EXPECT_EQ(d->CreateInstance(c.Receive(), 3, 0), E_FAIL) << "the pool is empty";
    EXPECT_EQ(c, nullptr);
    // The pool refuses a new size while instances are out, and its capacity stays at 2.
    EXPECT_EQ(XParticleSetInstance::Pool().Resize(4), E_FAIL) << "not while in use";
    EXPECT_EQ(XParticleSetInstance::Pool().GetCapacity(), 2u);

    auto* first = static_cast<XParticleSetInstance*>(a.get());
    auto* second = static_cast<XParticleSetInstance*>(b.get());
    EXPECT_STREQ(first->GetClassName(), "XParticleSetInstance");
    EXPECT_EQ(first->GetKind(), kResourceParticleSet);
    EXPECT_EQ(XParticleSetInstance::GetLiveCount(), live + 2);
    ASSERT_EQ(BinNode(3)->GetChildren().GetCount(), 2u);
    EXPECT_EQ(BinNode(3)->GetChildren()[0], first->GetRoot());
    ASSERT_EQ(first->GetRoot()->GetChildren().GetCount(), 1u);
    EXPECT_EQ(first->GetRoot()->GetChildren()[0], first->GetShape());
    EXPECT_NE(first->GetShape(), d->GetShape());
    ASSERT_TRUE(first->GetParticleSet());
    EXPECT_NE(first->GetParticleSet(), d->GetShape()->GetGeometry());
    EXPECT_NE(first->GetParticleSet(), second->GetParticleSet());
    XTexFont* font = first->GetFont();
    ASSERT_TRUE(font);
    EXPECT_NE(font, FontOf(d));
    ASSERT_EQ(font->m_CharCoords.GetCount(), 16u);
    // Equal contents would not show that the tables are separate, so the addresses of their
    // storage are compared.
    EXPECT_NE(font->m_CharCoords.GetData(), FontOf(d)->m_CharCoords.GetData()) << "its own table";
    // The values are still the template's: frame 0 is in the top row, at v = 1 - 0.25 = 0.75.
    EXPECT_EQ(font->m_CharCoords[0].y, 0.75f);
    EXPECT_EQ(font->m_CharSizes[15].x, 0.25f);
    EXPECT_EQ(font->m_TextureStages[0], FontOf(d)->m_TextureStages[0]) << "the texture is shared";
    EXPECT_TRUE(first->IsVisible());
    // The walk starts at the lowest pool slot in use, whichever instance was made first.
    EXPECT_EQ(d->FindFirstInstance(), static_cast<int32_t>(std::min(first->GetPoolIndex(), second->GetPoolIndex())));

    // This was the last reference: the slot goes back to the pool, the descriptor's count drops
    // and the group leaves the bin. The pointer named first must not be used after this.
    a = nullptr;
    EXPECT_EQ(grm->GetFreeInstances(kResourceParticleSet), 1u);
    EXPECT_EQ(d->GetInstanceCount(), 1u);
    EXPECT_EQ(BinNode(3)->GetChildren().GetCount(), 1u);
    b = nullptr;
    EXPECT_EQ(XParticleSetInstance::GetLiveCount(), live);
    // With both instances gone the same call succeeds, and the four new slots are free at once.
    EXPECT_EQ(XParticleSetInstance::Pool().Resize(4), S_OK);
    EXPECT_EQ(grm->GetFreeInstances(kResourceParticleSet), 4u);

    QimPtr<XParticleSetDescriptor> unbound = New("square", 64, 64);
    EXPECT_EQ(unbound->CreateInstance(c.Receive(), 0, 0), E_FAIL) << "no template";
    EXPECT_EQ(c, nullptr);
    // The refusal costs no slot, otherwise failed requests would slowly drain the pool.
    EXPECT_EQ(grm->GetFreeInstances(kResourceParticleSet), 4u) << "given back";
}

TEST_F(ParticleSets, OnlyNameSectionAndGroupAreStoredAndTheFileLoads)
{
    QimPtr<XParticleSetDescriptor> d = New("square", 64, 64, kSpriteAdditive);
    d->SetSectionId(2);
    ASSERT_EQ(d->Bind(), S_OK);
    RecordingObjectOutputStream out;
    EXPECT_EQ(d->Write(&out), S_OK);
    // The image name, frame size and flags are missing from the list, although this descriptor has
    // them set and is bound.
    const std::vector<std::string> written = {"WriteString ResourceId \"sparks\"", "WriteUint8 SectionId 2",
                                              "WriteObject ParticleSetGroup #1"};
    EXPECT_EQ(out.Calls(), written);

    RecordingObjectInputStream in;
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    // Pushed in the order of the stored fields: id, section, group.
    in.Push(std::string("read"), uint8_t{1}, static_cast<IXSerializable*>(group.get()));
    QimPtr<XParticleSetDescriptor> r = QimNewObject<XParticleSetDescriptor>();
    EXPECT_EQ(r->Read(&in), S_OK);
    EXPECT_STREQ(r->GetResourceId(), "read");
    EXPECT_EQ(r->GetGroup(), group.get());
    RecordingObjectInputStream wrong;
    wrong.Push(std::string("x"), uint8_t{0}, static_cast<IXSerializable*>(d->GetShape()));
    // The same descriptor is read again, so the group from the first read must be gone too and not
    // survive the failure.
    EXPECT_EQ(r->Read(&wrong), E_FAIL) << "a shape is no group";
    EXPECT_EQ(r->GetGroup(), nullptr);

    // The engine's writer and reader take the descriptor whole; loaded, it cannot bind
    // until it has an image, and takes over the run-time settings of the one it replaces.
    ASSERT_EQ(LoadMemory("particles", KindBundle({d})), S_OK);
    auto* loaded = static_cast<XParticleSetDescriptor*>(grm->FindDescriptor("sparks"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetClass(), XParticleSetDescriptor::GetClassObject());
    EXPECT_EQ(loaded->GetKind(), static_cast<uint32_t>(kResourceParticleSet));
    EXPECT_STREQ(loaded->GetKindName(), "ParticleSet");
    EXPECT_EQ(*loaded->GetSectionIdAddress(), 2u);
    // Being found by name is not enough to make instances: without a binding the manager's request
    // below fails.
    EXPECT_FALSE(loaded->IsBound()) << "no image name is stored";
    ASSERT_TRUE(loaded->GetGroup());
    EXPECT_STREQ(loaded->GetGroup()->GetName().c_str(), "sparks");
    QimPtr<IXResourceInstance> none;
    EXPECT_EQ(grm->CreateInstance("sparks", none.Receive(), 0, 0), E_FAIL);
    // Brings over the image name, frame size and flags, which the file lacks, and binds with them.
    // The 64 x 64 frames on the square image give 4 x 4 = 16 again.
    EXPECT_EQ(loaded->CopyFrom(d), S_OK);
    EXPECT_TRUE(loaded->IsBound());
    EXPECT_STREQ(loaded->GetImageName().c_str(), "square");
    EXPECT_EQ(loaded->GetFrameCount(), 16u);
    EXPECT_EQ(loaded->GetFlags(), kSpriteAdditive);
    ASSERT_TRUE(loaded->GetShape());
    // The new template shape hangs in the group that came from the file.
    EXPECT_EQ(loaded->GetShape(), loaded->GetGroup()->GetChildren()[0]);
    // A null source is refused with its own error code, and the descriptor stays bound, since an
    // instance can still be made from it below.
    EXPECT_EQ(loaded->CopyFrom(nullptr), E_INVALIDARG);
    QimPtr<IXResourceInstance> made;
    EXPECT_EQ(grm->CreateInstance("sparks", made.Receive(), 0, 0), S_OK);
    // The instance is released before its bundle goes.
    made = nullptr;
    // Has to happen inside the test, because TearDown counts the live descriptors while the
    // manager still exists.
    EXPECT_EQ(grm->UnloadBundle("particles"), S_OK);
}

}  // namespace
