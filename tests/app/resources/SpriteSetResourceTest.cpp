// Sprite-set resources: each instance's own copy of the template shape with a fresh sprite set
// of the template's kind and its own frame tables, the sprite API's arrays, the render switches
// and CopyFrom's flags, and the stored fields.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/app/resources/KindTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

// Loads a bundle of two sprite-set templates, one with a plain sprite set and one with a billboard
// set, and lets the tests make instances of them by name. The instances come from the manager
// through Make, while the templates are reached through the descriptor found after loading. Tests
// of copying and storing build loose descriptors with NewSheet instead, and these stay outside the
// manager.
class SpriteSets : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        image = QimNewContainer<XImage>();
        QimPtr<XSpriteSetDescriptor> billboards = NewSheet("billboards");
        // The geometry is swapped before the bundle is written, so the loaded template already has
        // the billboard kind and its instances must pick that kind up from it.
        billboards->GetShape()->SetGeometry(QimPtr<XBillboardSpriteSet>(QimNewContainer<XBillboardSpriteSet>()));
        ASSERT_EQ(LoadMemory("sheets", KindBundle({NewSheet("sheet", image), billboards})), S_OK);
        // This is the descriptor the loader made from the bytes, a different object from the one
        // NewSheet returned above.
        sheet = static_cast<XSpriteSetDescriptor*>(grm->FindDescriptor("sheet"));
        ASSERT_TRUE(sheet);
    }
    void TearDown() override
    {
        // The fixture's own reference goes before the base class takes the manager and the engine
        // down.
        image = nullptr;
        KindTest::TearDown();
    }
    // Returns a borrowed pointer that is good as long as pHeld keeps its reference. The check is
    // an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    XSpriteSetInstance* Make(const char* name, uint8_t scene, QimPtr<IXResourceInstance>* pHeld)
    {
        EXPECT_EQ(grm->CreateInstance(name, pHeld->Receive(), scene, 0), S_OK);
        return static_cast<XSpriteSetInstance*>(pHeld->get());
    }

    QimPtr<XImage> image;
    // Borrowed from the manager, with no reference of its own.
    XSpriteSetDescriptor* sheet = nullptr;
};

TEST_F(SpriteSets, AnInstanceShowsItsOwnShapeOverAFreshSpriteSetOfTheTemplatesKind)
{
    QimPtr<IXResourceInstance> ha, hb;
    XSpriteSetInstance* a = Make("sheet", 4, &ha);
    XSpriteSetInstance* b = Make("billboards", 4, &hb);
    EXPECT_STREQ(a->GetClassName(), "XSpriteSetInstance");
    ASSERT_EQ(BinNode(4)->GetChildren().GetCount(), 2u);
    EXPECT_EQ(BinNode(4)->GetChildren()[1], b->GetRoot()) << "drawn after the ones made before";
    ASSERT_EQ(a->GetRoot()->GetChildren().GetCount(), 1u);
    EXPECT_EQ(a->GetRoot()->GetChildren()[0], a->GetShape());
    EXPECT_NE(a->GetShape(), sheet->GetShape());
    EXPECT_NE(a->GetSpriteSet(), sheet->GetShape()->GetGeometry());
    // Comparing class objects accepts the exact class and nothing derived from it, so this tells
    // the two kinds of set apart.
    EXPECT_EQ(a->GetSpriteSet()->GetClass(), XSpriteSet::GetClassObject());
    EXPECT_EQ(b->GetSpriteSet()->GetClass(), XBillboardSpriteSet::GetClassObject());
    EXPECT_EQ(a->GetSpriteCount(), 0u);
    EXPECT_NE(a->GetFont(), sheet->GetShape()->GetShader());
    // The sheet has 2 frames across and 2 up, so 2 x 2 = 4 entries.
    EXPECT_EQ(a->GetFont()->m_CharCoords.GetCount(), 4u) << "the template's frames";
    auto* templateMap = static_cast<XTextureMap*>(static_cast<XTexFont*>(sheet->GetShape()->GetShader())->m_TextureStages[0]);
    ASSERT_TRUE(templateMap->GetTexture());
    // The font is the instance's own, yet the image behind it is the same object as the
    // template's.
    EXPECT_EQ(a->GetTextureImage(), templateMap->GetTexture()) << "the template's texture";
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(a->GetScale()->x, 1.0f);
}

TEST_F(SpriteSets, TheSpriteCountSetsTheArraysAndTheOptionalOnesComeZeroFilled)
{
    QimPtr<IXResourceInstance> held;
    XSpriteSetInstance* s = Make("sheet", 0, &held);
    XSpriteSet* set = s->GetSpriteSet();
    // With a count of zero the getters return null, so a caller has to set the count before asking
    // for an array.
    EXPECT_EQ(s->GetRotationArray(), nullptr) << "no sprites";
    EXPECT_EQ(s->GetSizeArray(), nullptr);
    EXPECT_EQ(s->GetColorArray(), nullptr);
    ASSERT_EQ(s->SetSpriteCount(5), S_OK);
    EXPECT_EQ(s->GetSpriteCount(), 5u);
    // Entry 4 is the last of the five: new sprites start enabled.
    EXPECT_EQ(set->GetEnable()[4], 1u);
    EXPECT_EQ(set->m_uFlags & kQimHiddenFlag, 0u);
    // The call itself brings the array to the sprite count, 5 here, and fills it with zeros.
    float* rotation = s->GetRotationArray();
    ASSERT_TRUE(rotation);
    EXPECT_EQ(set->GetRotation().GetCount(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rotation[i], 0.0f);
    XMath::XVector2f* size = s->GetSizeArray();
    XMath::XColor4ub* colour = s->GetColorArray();
    ASSERT_TRUE(size && colour);
    const uint8_t zero[4] = {};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(size[i].x, 0.0f);
        EXPECT_EQ(std::memcmp(&colour[i], zero, 4), 0);
    }
    s->GetPositionArray()[2] = {7, 8, 9};
    s->GetFrameNumberArray()[2] = 3;
    // The mark left by the writes above is cleared, so the next two checks see only what the
    // getters do.
    set->SetChanged(false);
    EXPECT_EQ(s->GetPositionArrayConst()[2].y, 8.0f);
    EXPECT_FALSE(set->IsChanged()) << "reading marks nothing";
    // Asking for the writable array is enough to mark the set changed, even if nothing is written.
    // Code that only reads should use the const getter where there is one.
    rotation = s->GetRotationArray();
    EXPECT_TRUE(set->IsChanged());

    // The same count changes nothing.
    rotation[1] = 2.0f;
    ASSERT_EQ(s->SetSpriteCount(5), S_OK);
    EXPECT_EQ(set->GetRotation()[1], 2.0f);
    EXPECT_EQ(set->GetFrameNumber()[2], 3u);
    // A count of zero hides the whole set and empties the optional arrays, so the getters are back
    // to null as at the start.
    ASSERT_EQ(s->SetSpriteCount(0), S_OK);
    EXPECT_NE(set->m_uFlags & kQimHiddenFlag, 0u);
    EXPECT_EQ(set->GetRotation().GetCount(), 0u);
    EXPECT_EQ(s->GetRotationArray(), nullptr);
    EXPECT_EQ(s->GetSizeArray(), nullptr);
    EXPECT_EQ(s->GetColorArray(), nullptr);
    ASSERT_EQ(s->SetSpriteCount(2), S_OK);
    // Looks at the set directly, because GetRotationArray would create the array and hide the fact
    // that it was empty.
    EXPECT_EQ(set->GetRotation().GetCount(), 0u) << "emptied by a new count";
    EXPECT_EQ(set->GetFrameNumber()[1], 0u);
}

TEST_F(SpriteSets, InstancesHaveIndependentFrameTablesOverOneTexture)
{
    QimPtr<IXResourceInstance> ha, hb;
    XSpriteSetInstance* a = Make("sheet", 0, &ha);
    XSpriteSetInstance* b = Make("sheet", 0, &hb);
    a->GetFrameCoordArray()[1] = {0.9f, 0.9f};
    a->GetFrameSizeArray()[1] = {0.1f, 0.1f};
    // Frame 1 is the second column of a 2 x 2 sheet, so its u is 1 / 2 = 0.5. The write of 0.9
    // through the other instance must not reach it.
    EXPECT_EQ(b->GetFont()->m_CharCoords[1].x, 0.5f);
    EXPECT_EQ(sheet->GetShape()->GetShader() != nullptr, true);
    EXPECT_EQ(static_cast<XTexFont*>(sheet->GetShape()->GetShader())->m_CharSizes[1].x, 0.5f) << "the template unchanged";
    // Growing from 4 to 6 frames keeps entries 0 to 3 and adds 4 and 5, which hold zeros until the
    // caller fills them.
    ASSERT_EQ(a->SetFrameCount(6), S_OK);
    EXPECT_EQ(a->GetFont()->m_CharCoords.GetCount(), 6u);
    EXPECT_EQ(a->GetFont()->m_CharCoords[1].x, 0.9f) << "kept";
    EXPECT_EQ(a->GetFont()->m_CharCoords[5].y, 0.0f) << "new entries zero";
    EXPECT_EQ(b->GetFont()->m_CharCoords.GetCount(), 4u);
    // One texture: a change of its image shows in both.
    EXPECT_EQ(a->GetTextureImage(), b->GetTextureImage());
    a->GetTextureImage()->SetWidth(16);
    EXPECT_EQ(b->GetTextureImage()->GetWidth(), 16u);
}

TEST_F(SpriteSets, RenderSwitchesAndCopyFromFlags)
{
    // Turns the shader's attributes into words in list order, so one string comparison checks the
    // values and the positions together. The words "always" and "alpha" stand for anything other
    // than less-equal and a factor of one.
    auto attributes = [](XSpriteSetDescriptor* d) {
        std::string text;
        for (XAttribute* a : static_cast<XSimpleShader*>(d->GetShape()->GetShader())->m_Attributes) {
            if (ClassDerivesFrom(a->GetClass(), XZBufferWriteEnable::GetClassObject()))
                text += static_cast<XZBufferWriteEnable*>(a)->GetEnable() ? "write " : "nowrite ";
            if (ClassDerivesFrom(a->GetClass(), XDepthTest::GetClassObject()))
                text += static_cast<XDepthTest*>(a)->GetCompareFunction() == kCompareFunctionLessEqual ? "lessequal " : "always ";
            if (ClassDerivesFrom(a->GetClass(), XBlendModeGL::GetClassObject()))
                text += static_cast<XBlendModeGL*>(a)->GetDestFactor() == kBlendFactorOne ? "additive " : "alpha ";
            // Checked for each attribute in the list, including those that add no word.
            EXPECT_NE(a->m_uFlags & kAttributeInternalFlag0, 0u);
        }
        return text;
    };
    QimPtr<XSpriteSetDescriptor> old = NewSheet("old");
    old->SetFlags(0x13 | kSpriteRepeatTexture);
    old->SetSceneIndex(6);
    // Across and up are 9 here, unlike the 2 of the receiving sheet, so the checks below can tell
    // a copied value from a kept one.
    old->SetLayout({{}, 9, 9, 3, 4, 5});
    QimPtr<XSpriteSetDescriptor> fresh = NewSheet("old");
    // The raw pointer stays good after the shape is cleared, because the group still holds the
    // shape as its child. Clearing it makes CopyFrom find the shape again by itself.
    XShape* ownShape = fresh->GetShape();
    fresh->SetShape(nullptr);
    ASSERT_EQ(fresh->CopyFrom(old), S_OK);
    EXPECT_EQ(fresh->GetShape(), ownShape) << "its own group's first child";
    EXPECT_TRUE(fresh->IsBound());
    EXPECT_EQ(fresh->GetSceneIndex(), 6u);
    EXPECT_EQ(fresh->GetLayout().frameWidth, 3u);
    EXPECT_EQ(fresh->GetLayout().frames, 5u);
    EXPECT_EQ(fresh->GetLayout().framesAcross, 2u) << "not copied";
    EXPECT_TRUE(fresh->GetDepthWrite());
    EXPECT_TRUE(fresh->GetDepthTest());
    EXPECT_TRUE(fresh->GetAdditive());
    EXPECT_EQ(attributes(fresh), "lessequal write additive ");
    // The repeat flag has to reach the texture stage of the shape found again, in both directions.
    auto* stage = static_cast<XSimpleShader*>(ownShape->GetShader())->m_TextureStages[0];
    EXPECT_EQ(stage->GetAddressModeS(), kAddressModeRepeat);
    EXPECT_EQ(stage->GetAddressModeT(), kAddressModeRepeat);

    ASSERT_EQ(fresh->SetDepthWrite(false), S_OK);
    ASSERT_EQ(fresh->SetDepthTest(false), S_OK);
    ASSERT_EQ(fresh->SetAdditive(false), S_OK);
    EXPECT_EQ(fresh->GetFlags(), kSpriteRepeatTexture);
    // The same order as before the switches, which shows that each new attribute took the slot of
    // the old one and none was appended.
    EXPECT_EQ(attributes(fresh), "always nowrite alpha ") << "replaced in place";
}

TEST_F(SpriteSets, BindTwiceFailsAndTheWalkFindsTheInstances)
{
    // Loading the bundle has bound the descriptor already, so this is the second Bind.
    EXPECT_EQ(sheet->Bind(), E_FAIL);
    QimPtr<XSpriteSetDescriptor> loose = NewSheet("loose");
    EXPECT_EQ(loose->Activate(), E_FAIL);
    // The value -1 means there is no instance to start a walk from.
    EXPECT_EQ(loose->FindFirstInstance(), -1);
    QimPtr<IXResourceInstance> ha, hb, hc;
    Make("sheet", 0, &ha);
    Make("billboards", 0, &hb);
    Make("sheet", 0, &hc);
    // The position is passed back in on each step: NextInstance returns one instance and moves it
    // on, and null ends the walk. The instance of the other descriptor, made in between, is left
    // out, and the one made last comes first, so callers cannot count on creation order.
    int32_t position = sheet->FindFirstInstance();
    std::vector<IXResourceInstance*> walked;
    while (IXResourceInstance* p = sheet->NextInstance(&position)) walked.push_back(p);
    EXPECT_EQ(walked, (std::vector<IXResourceInstance*>{hc.get(), ha.get()})) << "by pool slot";

    // Unloaded while three instances are still held. The descriptor loses its binding and its
    // template shape at once, without waiting for them.
    ASSERT_EQ(grm->UnloadBundle("sheets"), S_OK);
    EXPECT_FALSE(sheet->IsBound());
    EXPECT_EQ(sheet->GetShape(), nullptr);
    ha = hb = hc = nullptr;
    EXPECT_EQ(XSpriteSetInstance::Pool().GetUsed(), 0u);
}

TEST_F(SpriteSets, TheStoredFieldsInOrder)
{
    QimPtr<XSpriteSetDescriptor> d = NewSheet("stored");
    // 0x91 is 9 x 16 + 1 = 145, the number the recorder prints.
    d->SetFlags(0x91);
    RecordingObjectOutputStream out;
    ASSERT_EQ(d->Write(&out), S_OK);
    // The names, types and order here are the stored form, so a change to any of them changes what
    // a bundle file contains. The recorder numbers objects as they are written, the group first
    // and the shape second.
    const std::vector<std::string> written = {
        "WriteString ResourceId \"stored\"", "WriteUint8 SectionId 0",     "WriteObject SpriteSetGroup #1",
        "WriteObject SpriteSetShape #2",     "WriteUint8 SceneIndex 0",    "WriteUint16 Flags 145",
        "WriteUint16 FramesAcross 2",        "WriteUint16 FramesUp 2",     "WriteUint16 FrameWidth 1",
        "WriteUint16 FrameHeight 1",         "WriteUint16 NumFrames 4",
    };
    EXPECT_EQ(out.Calls(), written);

    // A failing base read ends the read.
    RecordingObjectInputStream failing;
    // Call 0 is the first one the reader makes. A single recorded call shows that Read stopped
    // there and passed the error on.
    failing.FailCall(0, E_FAIL);
    QimPtr<XSpriteSetDescriptor> r = QimNewObject<XSpriteSetDescriptor>();
    EXPECT_EQ(r->Read(&failing), E_FAIL);
    EXPECT_EQ(failing.Calls().size(), 1u);
    // A shape that is not a shape is refused.
    RecordingObjectInputStream wrong;
    // The values are pushed in stored order: id, section, group, shape. The image sits in the
    // shape's place, and after the refusal it must not be left behind as the shape.
    wrong.Push(std::string("x"), uint8_t{0}, static_cast<IXSerializable*>(nullptr), static_cast<IXSerializable*>(image.get()));
    EXPECT_EQ(r->Read(&wrong), E_FAIL);
    EXPECT_EQ(r->GetShape(), nullptr);
}

}  // namespace
