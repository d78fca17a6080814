// Bitmap resources: sprite slots shared per scene and reused, the scene group hidden while no
// instance shows, the matrix decomposition, colours, render flags, the texture image and the
// descriptor's stored form.
#include <gtest/gtest.h>

#include <cstring>

#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/text/IXStream.h"
#include "src/scene/resources/XResourceManager.h"
#include "tests/app/resources/KindTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

using XMath::XColor4ub;
using XMath::XMatrix43f;
using XMath::XVector3f;

// Loads one bitmap, "icon" of section 9, through the bundle "bitmaps", so every test starts with a
// descriptor that the load has already bound. The icon member borrows the manager's pointer and
// holds no reference of its own.
class Bitmaps : public KindTest {
protected:
    // The reference goes to pHeld and the returned pointer only borrows it, so the result is valid
    // no longer than the caller keeps *pHeld. The cast is unchecked, so name must be that of a
    // bitmap. A failed creation is recorded but does not stop the test.
    XBitmapInstance* Make(const char* name, uint8_t scene, QimPtr<IXResourceInstance>* pHeld)
    {
        EXPECT_EQ(grm->CreateInstance(name, pHeld->Receive(), scene, 0), S_OK);
        return static_cast<XBitmapInstance*>(pHeld->get());
    }
    void SetUp() override
    {
        KindTest::SetUp();
        ASSERT_EQ(LoadMemory("bitmaps", KindBundle({NewBitmap("icon", 9)})), S_OK);
        icon = static_cast<XBitmapDescriptor*>(grm->FindDescriptor("icon"));
        ASSERT_TRUE(icon);
    }
    // Takes the entry in the descriptor's own scene list, not a scene number: with instances in
    // scenes 3 and then 7, entry 0 is scene 3 and entry 1 is scene 7.
    static XSpriteSet* Sprites(XBitmapDescriptor* d, uint32_t entry)
    {
        return static_cast<XSpriteSet*>(d->GetSceneShape(entry)->GetGeometry());
    }

    XBitmapDescriptor* icon = nullptr;
};

TEST_F(Bitmaps, InstancesOfADescriptorShareOneSpriteSetPerSceneAndReuseSlots)
{
    QimPtr<IXResourceInstance> held[4];
    XBitmapInstance* a = Make("icon", 3, &held[0]);
    Make("icon", 3, &held[1]);
    Make("icon", 3, &held[2]);
    ASSERT_EQ(icon->GetSceneCount(), 1u);
    XSpriteSet* set = Sprites(icon, 0);
    EXPECT_EQ(set->GetPosition().GetCount(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<XBitmapInstance*>(held[i].get())->GetSpriteIndex(), static_cast<uint32_t>(i));
    // The frame is 32 x 16, so the half sizes are 16 and 8. The instance's scale and the sprite's
    // size in the shared set must agree.
    EXPECT_EQ(a->GetScale()->x, 16.0f) << "half the frame width";
    EXPECT_EQ(a->GetScale()->y, 8.0f);
    EXPECT_EQ(a->GetScale()->z, 0.0f);
    EXPECT_EQ(set->GetSize()[0].x, 16.0f);
    EXPECT_EQ(set->GetEnable()[1], 1u);
    EXPECT_EQ(icon->GetInstanceCount(), 3u);
    EXPECT_EQ(set->GetRotation().GetCount(), 0u) << "no rotation array until one turns";
    EXPECT_EQ(set->GetColor().GetCount(), 0u);

    // Releasing an instance only disables its slot. The arrays must not shrink or close up,
    // because the instance at index 2 goes on using its own index.
    held[1] = nullptr;
    EXPECT_EQ(set->GetEnable()[1], 0u);
    EXPECT_EQ(icon->GetInstanceCount(), 2u);
    XBitmapInstance* again = Make("icon", 3, &held[3]);
    EXPECT_EQ(again->GetSpriteIndex(), 1u) << "the slot given back";
    EXPECT_EQ(set->GetPosition().GetCount(), 3u) << "the arrays keep their entries";
    EXPECT_EQ(set->GetEnable()[1], 1u);

    // A second scene gets its own entry and sprite set, appended in order of first use, so the set
    // of scene 3 stays where it was.
    QimPtr<IXResourceInstance> other;
    Make("icon", 7, &other);
    ASSERT_EQ(icon->GetSceneCount(), 2u);
    EXPECT_EQ(icon->GetSceneOfEntry(0), 3u);
    EXPECT_EQ(icon->GetSceneOfEntry(1), 7u);
    EXPECT_NE(Sprites(icon, 1), set);
    EXPECT_EQ(GroupsIn(7).size(), 1u);
    // Starts at 1 so that the 0 expected below has to come from the call. The 9 is the section id
    // that SetUp gave the bitmap.
    uint8_t unused = 1;
    ASSERT_EQ(grm->IsBundleUnused(9, &unused), S_OK);
    EXPECT_EQ(unused, 0u);
}

TEST_F(Bitmaps, TheSceneGroupHidesWhenItsLastInstanceGoes)
{
    QimPtr<IXResourceInstance> a, b;
    Make("icon", 2, &a);
    Make("icon", 2, &b);
    XGroup* group = icon->GetSceneGroup(0);
    XSpriteSet* set = Sprites(icon, 0);
    EXPECT_EQ(group->m_uFlags & kQimHiddenFlag, 0u);
    EXPECT_EQ(BinNode(2)->GetChildren()[0], group);
    // One of two instances goes and the group must still show, since b is drawn from the same set.
    // Only the release of b sets the hidden flag, on the group and on the sprite set alike.
    a = nullptr;
    EXPECT_EQ(group->m_uFlags & kQimHiddenFlag, 0u);
    b = nullptr;
    EXPECT_NE(group->m_uFlags & kQimHiddenFlag, 0u);
    EXPECT_NE(set->m_uFlags & kQimHiddenFlag, 0u);
    // A new instance in the same scene reuses the hidden group and set, so both flags have to be
    // cleared again. Clearing one alone would leave the sprite undrawn.
    Make("icon", 2, &a);
    EXPECT_EQ(group->m_uFlags & kQimHiddenFlag, 0u);
    EXPECT_EQ(set->m_uFlags & kQimHiddenFlag, 0u);
}

// Expected values by hand: the angle is atan(m1 / m0) (plus pi for m0 < 0), turned into the
// sprite's z rotation -angle; the size the lengths of the first two rows, the second negative
// unless m0 m4 - m3 m1 > 0.
TEST_F(Bitmaps, ApplyMatrixTurnsTheMatrixBackIntoAngleSizeAndPosition)
{
    QimPtr<IXResourceInstance> held;
    XBitmapInstance* b = Make("icon", 0, &held);
    XSpriteSet* set = Sprites(icon, 0);
    // The "30 degrees" row worked through: atan(1 / 1.7320508) is 0.5235988, stored negated; the
    // first row's length is sqrt(3 + 1) = 2, the second's sqrt(2.25 + 6.75) = 3; 4.5 + 1.5 = 6 is
    // above 0, so the height stays positive. In "determinant 0" the product is exactly 0, which is
    // not above 0, so the height turns to -1.
    const struct {
        const char* what;
        float m0, m1, m3, m4;
        float rotation, width, height;
    } cases[] = {
        {"scaled", 2, 0, 0, 3, -0.0f, 2, 3},
        // 2 (cos 30, sin 30) and 3 (-sin 30, cos 30)
        {"30 degrees", 1.7320508f, 1.0f, -1.5f, 2.5980762f, -0.5235988f, 2, 3},
        // atan(1) + pi = 5 pi / 4, where atan2 would give -3 pi / 4; determinant 1 + 1
        {"both negative", -1, -1, 1, -1, -3.9269908f, 1.4142135f, 1.4142135f},
        {"m0 = 0, m1 > 0", 0, 2, -1, 0, -1.5707964f, 2, 1},
        {"m0 = 0, m1 < 0", 0, -2, 1, 0, 1.5707964f, 2, 1},
        {"mirrored", 1, 0, 0, -1, -0.0f, 1, -1},
        {"determinant 0", 1, 0, 1, 0, -0.0f, 1, -1},
    };
    // All cases run on the same sprite, so each must overwrite what the one before left. The
    // changed flag is cleared every time, because otherwise the first case's mark would satisfy
    // the later checks.
    for (const auto& c : cases) {
        // The fourth row is the translation, which is why 7 is expected as the sprite's z.
        const XMatrix43f m = {{{c.m0, c.m1, 0}, {c.m3, c.m4, 0}, {0, 0, 1}, {5, 6, 7}}};
        set->SetChanged(false);
        ASSERT_EQ(b->ApplyMatrix(m), S_OK) << c.what;
        EXPECT_TRUE(set->IsChanged());
        EXPECT_NEAR(set->GetRotation()[0], c.rotation, 1e-6) << c.what;
        EXPECT_NEAR(set->GetSize()[0].x, c.width, 1e-6) << c.what;
        EXPECT_NEAR(set->GetSize()[0].y, c.height, 1e-6) << c.what;
        EXPECT_EQ(set->GetPosition()[0].z, 7.0f) << c.what;
    }
    EXPECT_EQ(set->GetRotation().GetCount(), 1u) << "made at the position count";
    // No x and y in the first row: size 0, rotation and position untouched.
    const XMatrix43f flat = {{{0, 0, 4}, {1, 1, 0}, {0, 0, 1}, {9, 9, 9}}};
    // Succeeds although no angle can be derived. The rotation is still that of the loop's last
    // case, and the position is still x = 5 from the loop, not the 9 of this matrix.
    ASSERT_EQ(b->ApplyMatrix(flat), S_OK);
    EXPECT_EQ(set->GetSize()[0].x, 0.0f);
    EXPECT_EQ(set->GetSize()[0].y, 0.0f);
    EXPECT_EQ(set->GetRotation()[0], -0.0f);
    EXPECT_EQ(set->GetPosition()[0].x, 5.0f);
}

TEST_F(Bitmaps, ApplySlotsAndColourWriteTheInstancesSprite)
{
    // Two instances are made so that b owns index 1 and index 0 shows whether a write spills over
    // to a neighbour.
    QimPtr<IXResourceInstance> ha, hb;
    Make("icon", 0, &ha);
    XBitmapInstance* b = Make("icon", 0, &hb);
    XSpriteSet* set = Sprites(icon, 0);
    const XVector3f p = {1, 2, 3}, r = {0, 0, 0.5f}, s = {4, 5, 6};
    // Of the rotation vector the z component, 0.5, is what reaches the sprite's single angle.
    b->SetPosition(&p, 0);
    b->SetRotation(&r, 0);
    b->SetScale(&s, 0);
    EXPECT_EQ(set->GetPosition()[1].y, 2.0f);
    // The first rotation creates the array for both sprites at once, not just up to the one that
    // turned, so the arrays stay parallel by sprite index.
    ASSERT_EQ(set->GetRotation().GetCount(), 2u);
    EXPECT_EQ(set->GetRotation()[0], 0.0f) << "made zero-filled";
    EXPECT_EQ(set->GetRotation()[1], 0.5f);
    EXPECT_EQ(set->GetSize()[1].y, 5.0f);
    EXPECT_EQ(b->SetVisible(false), S_OK);
    EXPECT_EQ(set->GetEnable()[1], 0u);

    // As with rotation, the first colour creates the whole array, but filled with white instead of
    // zero: zero bytes would make the other sprites black and fully transparent.
    const XColor4ub red = {255, 0, 0, 128};
    ASSERT_EQ(b->SetColour(red), S_OK);
    ASSERT_EQ(set->GetColor().GetCount(), 2u);
    EXPECT_EQ(std::memcmp(&set->GetColor()[0], "\xFF\xFF\xFF\xFF", 4), 0) << "the others white";
    EXPECT_EQ(std::memcmp(&set->GetColor()[1], &red, 4), 0);
    set->SetChanged(false);
    // Taken before the repeated call. Both the set's changed flag and the array's write counter
    // must stay as they are, so an equal colour causes no needless update.
    const uint16_t writes = set->GetColor().GetArray()->GetWriteCounter();
    ASSERT_EQ(b->SetColour(red), S_OK);
    EXPECT_FALSE(set->IsChanged()) << "the stored colour writes nothing";
    EXPECT_EQ(set->GetColor().GetArray()->GetWriteCounter(), writes);

    // A reused slot starts unturned and white again.
    hb = nullptr;
    // Slot 1 last held the angle 0.5 and the colour red. Since both arrays exist by now, taking
    // the slot again has to reset its entries, or the new instance would inherit the old look.
    XBitmapInstance* c = Make("icon", 0, &hb);
    ASSERT_EQ(c->GetSpriteIndex(), 1u);
    EXPECT_EQ(set->GetRotation()[1], 0.0f);
    EXPECT_EQ(std::memcmp(&set->GetColor()[1], "\xFF\xFF\xFF\xFF", 4), 0);
    const XColor4ub colour = c->GetColour();
    EXPECT_EQ(std::memcmp(&colour, "\xFF\xFF\xFF\xFF", 4), 0);
}

TEST_F(Bitmaps, BindTwiceAndAnEmptyPoolFail)
{
    // A descriptor can be bound once, and loading a bundle already does it.
    EXPECT_EQ(icon->Bind(), E_FAIL) << "bound by the load";
    QimPtr<XBitmapDescriptor> loose = NewBitmap("loose");
    // Activation requires a bound descriptor. The refused second Bind leaves the first in force,
    // so Activate then succeeds.
    EXPECT_EQ(loose->Activate(), E_FAIL);
    EXPECT_EQ(loose->Bind(), S_OK);
    EXPECT_EQ(loose->Bind(), E_FAIL);
    EXPECT_EQ(loose->Activate(), S_OK);

    // With no slot in the pool the creation fails even on a bound descriptor, and the out pointer
    // stays null.
    ASSERT_EQ(grm->SetPoolSize(kResourceBitmap, 0), S_OK);
    IXResourceInstance* out = nullptr;
    EXPECT_EQ(Bound(NewBitmap("none"))->CreateInstance(&out, 0, 0), E_FAIL);
    EXPECT_EQ(out, nullptr);
    // The bitmap pool is built anew even at its size.
    ASSERT_EQ(grm->SetPoolSize(kResourceBitmap, 2), S_OK);
    XBitmapInstance* first = XBitmapInstance::Pool().At(0);
    // Marks the slot with a value other than the 7 of a new instance. After the next SetPoolSize
    // the slot is fetched again instead of read through first, which points into the replaced
    // pool.
    first->SetTransformFlags(1);
    ASSERT_EQ(grm->SetPoolSize(kResourceBitmap, 2), S_OK);
    EXPECT_EQ(XBitmapInstance::Pool().At(0)->GetTransformFlags(), 7u);
}

TEST_F(Bitmaps, CopyFromTakesTheLayoutAndPutsTheFlagsRenderStatesIntoTheShader)
{
    QimPtr<XBitmapDescriptor> old = NewBitmap("old");
    // With kBitmapSizeFromCounts the frame size is computed from the frame counts and the image
    // size; without it, as at the end of this test, the counts are computed from the frame size.
    old->SetFlags(0x13 | kBitmapSizeFromCounts | kBitmapRenderHint);
    old->SetLayout({{}, 4, 2, 0, 0, 8});
    old->SetSceneIndex(5);
    QimPtr<XBitmapDescriptor> fresh = NewBitmap("old");
    // The image size is set on the receiving descriptor, because CopyFrom divides that one's size
    // by the source's counts.
    fresh->SetImageSize(128, 64);
    ASSERT_EQ(fresh->CopyFrom(old), S_OK);
    EXPECT_TRUE(fresh->IsBound());
    EXPECT_EQ(fresh->GetSceneIndex(), 5u);
    EXPECT_EQ(fresh->GetLayout().frameWidth, 32u) << "128 / 4";
    EXPECT_EQ(fresh->GetLayout().frameHeight, 32u) << "64 / 2";
    ASSERT_EQ(fresh->GetSceneCount(), 1u);
    // CopyFrom binds the descriptor and already creates the group for its scene, but hidden, as no
    // instance exists yet.
    EXPECT_NE(fresh->GetSceneGroup(0)->m_uFlags & kQimHiddenFlag, 0u);
    EXPECT_EQ(Sprites(fresh, 0)->GetRenderHints(), 1u);
    XTexFont* shader = fresh->GetSpriteShader();
    ASSERT_TRUE(shader);
    bool depthWrite = false, lessEqual = false, additive = false;
    // The three booleans start false, so each attribute must really be found with the right
    // setting. Together with the count of 3 below, this proves there is one of each kind and
    // nothing else.
    for (XAttribute* a : shader->m_Attributes) {
        EXPECT_NE(a->m_uFlags & kAttributeInternalFlag0, 0u);
        if (ClassDerivesFrom(a->GetClass(), XZBufferWriteEnable::GetClassObject()))
            depthWrite = static_cast<XZBufferWriteEnable*>(a)->GetEnable();
        if (ClassDerivesFrom(a->GetClass(), XDepthTest::GetClassObject()))
            lessEqual = static_cast<XDepthTest*>(a)->GetCompareFunction() == kCompareFunctionLessEqual;
        if (ClassDerivesFrom(a->GetClass(), XBlendModeGL::GetClassObject()))
            additive = static_cast<XBlendModeGL*>(a)->GetDestFactor() == kBlendFactorOne;
    }
    EXPECT_EQ(shader->m_Attributes.GetCount(), 3u);
    EXPECT_TRUE(depthWrite);
    EXPECT_TRUE(lessEqual);
    EXPECT_TRUE(additive);

    // Without the counts flag the counts come from the frame size; a zero divisor gives 0.
    QimPtr<XBitmapDescriptor> bySize = NewBitmap("size");
    // The source's counts of 9 must be ignored: 64 / 16 gives 4 across, and the frame height of 0
    // gives 0 up instead of a division by zero.
    old->SetFlags(0);
    old->SetLayout({{}, 9, 9, 16, 0, 1});
    bySize->SetImageSize(64, 64);
    ASSERT_EQ(bySize->CopyFrom(old), S_OK);
    EXPECT_EQ(bySize->GetLayout().framesAcross, 4u);
    EXPECT_EQ(bySize->GetLayout().framesUp, 0u);
}

TEST_F(Bitmaps, SetTextureImageNeedsABoundDescriptorAndAnImageTheResourceManagerHas)
{
    QimPtr<XBitmapDescriptor> loose = NewBitmap("loose");
    EXPECT_EQ(loose->SetTextureImage("picture"), E_FAIL) << "not bound";
    EXPECT_STREQ(loose->GetSpriteShader()->GetName().c_str(), "");

    QimPtr<IXResourceManager> resources = GetResourceManager();
    ASSERT_TRUE(resources);
    XTexFont* shader = icon->GetSpriteShader();
    XTextureStage* before = shader->m_TextureStages[0];
    // The manager's request handler finds no such file.
    EXPECT_EQ(icon->SetTextureImage("missing"), kStreamOpenFailed);
    // The name is stored before the image is looked up, so a failed call leaves the new name next
    // to the old texture stage.
    EXPECT_STREQ(shader->GetName().c_str(), "missing");
    EXPECT_EQ(shader->m_TextureStages[0], before) << "only the name changed";

    QimPtr<XImage> image = QimNewContainer<XImage>();
    ASSERT_EQ(resources->AddImage("picture", image), S_OK);
    // Gives the attribute array an entry and a write counter to compare. The texture change must
    // raise that counter although it adds no attribute.
    shader->m_Attributes.Append(QimNewAttribute<XDepthTest>());
    const uint16_t writes = shader->m_Attributes.GetArray()->GetWriteCounter();
    ASSERT_EQ(icon->SetTextureImage("picture"), S_OK);
    EXPECT_STREQ(shader->GetName().c_str(), "picture");
    ASSERT_EQ(shader->m_TextureStages.GetCount(), 1u);
    // The stage is replaced by a new texture map, not edited in place, so pointers to the old
    // stage, such as before, no longer name the current one. Clamp and nearest are carried over
    // from it.
    auto* map = static_cast<XOglTextureMap*>(shader->m_TextureStages[0]);
    EXPECT_NE(map, before);
    EXPECT_EQ(map->GetTexture(), image.get());
    EXPECT_EQ(map->GetApiHandle(), 0u);
    EXPECT_EQ(map->GetAddressModeS(), kAddressModeClamp) << "the old stage's settings";
    EXPECT_EQ(map->GetMagFilter(), kFilterModeNearest);
    EXPECT_TRUE(map->GetEnable());
    EXPECT_NE(shader->m_Attributes.GetArray()->GetWriteCounter(), writes) << "the attributes marked changed";
    QimPtr<IXResourceInstance> held;
    XBitmapInstance* b = Make("icon", 0, &held);
    EXPECT_EQ(b->GetImage(), image.get());
    image = nullptr;
    resources->Purge(true);
}

TEST_F(Bitmaps, TheBinaryFormWritesSpriteShaderAndReadsSpriteSceneInTheSamePlace)
{
    QimPtr<XBitmapDescriptor> d = NewBitmap("stored", 12);
    d->SetFlags(0x0813);
    d->SetSceneIndex(2);
    RecordingObjectOutputStream out;
    ASSERT_EQ(d->Write(&out), S_OK);
    // Names, order and widths are all part of the expectation, since the recorder keeps each call
    // as text. Flags 0x0813 appear in decimal as 2067.
    const std::vector<std::string> written = {
        "WriteString ResourceId \"stored\"", "WriteUint8 SectionId 12",   "WriteObject SpriteShader #1",
        "WriteUint16 ImageWidth 64",         "WriteUint16 ImageHeight 32", "WriteUint8 SceneIndex 2",
        "WriteUint16 Flags 2067",            "WriteUint16 FramesAcross 2", "WriteUint16 FramesUp 1",
        "WriteUint16 FrameWidth 32",         "WriteUint16 FrameHeight 16", "WriteUint16 NumFrames 2",
    };
    EXPECT_EQ(out.Calls(), written);

    RecordingObjectInputStream in;
    QimPtr<XTexFont> font = NewSheetFont();
    // The values are queued in the order Read asks for them: id, section, shader, image size 10 x
    // 20, scene 4, flags 1, then 5 x 6 frames of 7 x 8 and 9 frames in total. A field read out of
    // order would meet a value of another type or number.
    in.Push(std::string("read"), uint8_t{3}, static_cast<IXSerializable*>(font.get()), uint16_t{10}, uint16_t{20}, uint8_t{4},
            uint16_t{1}, uint16_t{5}, uint16_t{6}, uint16_t{7}, uint16_t{8}, uint16_t{9});
    QimPtr<XBitmapDescriptor> r = QimNewObject<XBitmapDescriptor>();
    ASSERT_EQ(r->Read(&in), S_OK);
    ASSERT_GE(in.Calls().size(), 3u);
    // rfind with position 0 tests for a prefix. Index 2 is the third call, where the writer put
    // SpriteShader.
    EXPECT_EQ(in.Calls()[2].rfind("ReadObject SpriteScene", 0), 0u) << in.Calls()[2];
    EXPECT_EQ(r->GetSpriteShader(), font.get());
    EXPECT_EQ(r->GetLayout().framesAcross, 5u);
    EXPECT_EQ(r->GetLayout().frames, 9u);

    // Through the binary writer and reader: the shader comes back.
    QimPtr<IXGraphSet> set = NewSet();
    set->AddGraph(&GUID_GeometryGraph, d.get(), "stored");
    const std::string bytes = Bytes(set);
    QimPtr<IXSerializable> root;
    ASSERT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()), S_OK);
    void* p = nullptr;
    // QueryInterface hands back a counted reference through p. Attach takes it over without
    // counting again, which also frees p for the second query below.
    ASSERT_EQ(root->QueryInterface(IID_IXGraphSet, &p), S_OK);
    QimPtr<IXGraphSet> loaded;
    loaded.Attach(static_cast<IXGraphSet*>(p));
    QimPtr<IXSerializable> graph;
    GUID type;
    ASSERT_EQ(loaded->GetGraph(0, &type, graph.Receive(), nullptr), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IXBaseResourceDescriptor, &p), S_OK);
    QimPtr<IXBaseResourceDescriptor> desc;
    desc.Attach(static_cast<IXBaseResourceDescriptor*>(p));
    auto* b = static_cast<XBitmapDescriptor*>(desc.get());
    ASSERT_TRUE(b->GetSpriteShader());
    EXPECT_EQ(b->GetSpriteShader()->m_CharCoords.GetCount(), 4u);
    EXPECT_EQ(b->GetFlags(), 0x0813u);
    EXPECT_EQ(b->GetSceneIndex(), 2u);
    EXPECT_EQ(b->GetLayout().frameHeight, 16u);
}

TEST_F(Bitmaps, AReadShaderOfAnotherClassIsRefused)
{
    RecordingObjectInputStream in;
    QimPtr<XSimpleShader> plain = QimNewContainer<XSimpleShader>();
    // The input ends at the shader: a simple shader is no XTexFont, so Read has to stop there with
    // E_FAIL and must not keep the object.
    in.Push(std::string("x"), uint8_t{0}, static_cast<IXSerializable*>(plain.get()));
    QimPtr<XBitmapDescriptor> r = QimNewObject<XBitmapDescriptor>();
    EXPECT_EQ(r->Read(&in), E_FAIL);
    EXPECT_EQ(r->GetSpriteShader(), nullptr);
}

}  // namespace
