// The custom resource "CustomDraw" through the graphical resource manager: the node under the
// instance's group with a bound around the whole world and a reference to its entity, the
// group's transform, and no node at all when the bundles lack the resource.
#include <gtest/gtest.h>

#include "BubbleMan.h"
#include "CustomDraw.h"
#include "GameTestTasks.h"
#include "Qimmo.h"
#include "SceneModule.h"
#include "XActionClass.h"
#include "XBinaryObjectOut.h"
#include "XBundleStringTables.h"
#include "XCustomDescriptor.h"
#include "XCustomDraw.h"
#include "XGraphSet.h"
#include "XGraphicalResourceManager.h"
#include "XMemoryStream.h"
#include "XShader.h"
#include "XSpriteSet.h"
#include "XSpriteSetDescriptor.h"
#include "XTextureMap.h"
#include "XStateManager.h"
#include "XTransform.h"

namespace {

std::string Bytes(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    writer->SetStream(stream);
    EXPECT_EQ(writer->WriteObject(pRoot, nullptr), S_OK);
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}

QimPtr<IXGraphSet> NewSet()
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    QimPtr<IXGraphSet> set;
    if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
    return set;
}

void Fill(XMFArray<XString>& array, std::initializer_list<const char*> texts)
{
    for (const char* t : texts) {
        const uint32_t n = array.GetCount();
        array.MakeWritable(n + 1)[n] = XString(t);
    }
}

class CustomDrawResource : public GameTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GameTest::QueueTestClasses();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }
    void SetUp() override
    {
        GameTest::SetUp();
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        m_grm = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
        ASSERT_TRUE(m_grm);
        QimPtr<XBundleStringTables> tables = QimNewContainer<XBundleStringTables>();
        Fill(tables->m_BundleNames, {"GameBundle"});
        Fill(tables->m_SceneNames, {"kScenePreBlur"});
        Fill(tables->m_CallbackFunctions, {"CustomDrawCreate", "CustomDrawInstance"});
        QimPtr<IXGraphSet> strings = NewSet();
        strings->AddGraph(&GUID_BundleStringTables, tables.get(), "BundleStrings");
        const std::string stringBytes = Bytes(strings);
        ASSERT_EQ(m_grm->LoadBundleStringTablesEx("strings", stringBytes.data(), uint32_t(stringBytes.size())), S_OK);
        ASSERT_EQ(RegisterCustomDrawCallbacks(m_grm.get()), S_OK);
        m_entity = QimPtr<CustomDraw>(static_cast<CustomDraw*>(CreateTaskObject(CLSID_CustomDraw)));
    }
    // The custom resource, and the bubble sprites of the fallback theme (there is no set-up
    // store here): one frame over the whole texture.
    void LoadCustomDraw()
    {
        QimPtr<XCustomDescriptor> d = QimNewObject<XCustomDescriptor>();
        d->SetResourceId(XString("CustomDraw"));
        d->SetCallbackIndices(0, 1, -1);
        QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
        font->m_CharCoords.MakeWritable(1)[0] = {0, 0};
        font->m_CharSizes.MakeWritable(1)[0] = {1, 1};
        QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
        map->SetEnable(true);
        font->m_TextureStages.Append(map.get());
        QimPtr<XShape> shape = QimNewContainer<XShape>();
        shape->SetGeometry(QimPtr<XSpriteSet>(QimNewContainer<XSpriteSet>()));
        shape->SetShader(font);
        QimPtr<XGroup> group = QimNewContainer<XGroup>();
        group->GetChildren().Append(shape.get());
        QimPtr<XSpriteSetDescriptor> sprites = QimNewObject<XSpriteSetDescriptor>();
        sprites->SetResourceId(XString("Arctic_Bubble"));
        sprites->SetShape(shape);
        sprites->SetGroup(group);
        sprites->SetLayout({{}, 1, 1, 1, 1, 1});
        QimPtr<IXGraphSet> set = NewSet();
        set->AddGraph(&GUID_GeometryGraph, d.get(), d->GetName());
        set->AddGraph(&GUID_GeometryGraph, sprites.get(), sprites->GetName());
        const std::string bytes = Bytes(set);
        ASSERT_EQ(m_grm->LoadBundleEx("customs", bytes.data(), uint32_t(bytes.size())), S_OK);
    }
    void TearDown() override
    {
        m_entity = nullptr;
        m_grm = nullptr;
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GameTest::TearDown();
    }

    QimPtr<XGraphicalResourceManager> m_grm;
    QimPtr<CustomDraw> m_entity;
};

TEST_F(CustomDrawResource, TheNodeHangsUnderTheInstancesGroupAndHoldsItsEntity)
{
    LoadCustomDraw();
    QimPtr<IXResourceInstance> instance;
    const uint16_t before = m_entity->AddRef();
    m_entity->Release();
    XCustomDraw* node = m_entity->CreateDrawNode(instance.Receive(), 14, 1);
    ASSERT_TRUE(node);
    ASSERT_TRUE(instance);
    EXPECT_EQ(node->GetTask(), m_entity.get());
    EXPECT_EQ(node->GetUserId(), 1u);
    EXPECT_EQ(m_entity->AddRef(), before + 1) << "the node holds the entity";
    m_entity->Release();
    XGroup* group = m_entity->GetGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(static_cast<XCustomInstance*>(instance.get())->GetGraph(), group);
    ASSERT_EQ(group->GetChildren().GetCount(), 1u);
    EXPECT_EQ(group->GetChildren()[0], node);
    auto* transform = static_cast<XTransform*>(group->GetCore());
    ASSERT_TRUE(transform);
    EXPECT_EQ(transform->GetClass(), XTransform::GetClassObject());
    EXPECT_EQ(transform->GetScale().x, 1.0f);
    EXPECT_EQ(transform->GetTranslate().y, 0.0f);
    // The box of +-1e8 in each axis: its centre and its half diagonal.
    EXPECT_EQ(node->GetBounds().x, 0.0f);
    EXPECT_FLOAT_EQ(node->GetBounds().Radius, 1.7320508e8f);
    EXPECT_EQ(node->GetBoundMode(), kUpdateModeStatic);
    CustomDraw::ReleaseDrawNode(node);
    EXPECT_EQ(node->GetTask(), nullptr);
}

TEST_F(CustomDrawResource, WithoutTheResourceThereIsNoNodeAndNoInstance)
{
    QimPtr<IXResourceInstance> instance;
    EXPECT_EQ(m_entity->CreateDrawNode(instance.Receive(), 14, 0), nullptr);
    EXPECT_FALSE(instance);
    EXPECT_EQ(m_entity->GetGroup(), nullptr);
}

TEST_F(CustomDrawResource, BubbleSpritesFollowTheBubblesAndGoWithThem)
{
    LoadCustomDraw();
    QimPtr<BubbleMan> bubbles(static_cast<BubbleMan*>(CreateTaskObject(CLSID_BubbleMan)));
    bubbles->Init();
    XSpriteSetInstance* sprites = bubbles->GetSprites();
    ASSERT_TRUE(sprites);
    EXPECT_EQ(sprites->GetSpriteCount(), 256u);
    bubbles->UpdateBubbles(0);
    bubbles->AddBubble(10.0f, 5.0f);
    bubbles->AddBubble(20.0f, 44.5f);
    bubbles->AddBubble(30.0f, 6.0f);
    bubbles->UpdateBubbles(100);  // the second reaches the surface (no water manager: level 45)
    ASSERT_EQ(bubbles->GetBubbleCount(), 2u);
    const uint8_t* enable = sprites->GetEnableArray();
    EXPECT_EQ(enable[0], 1);
    EXPECT_EQ(enable[1], 1);
    EXPECT_EQ(enable[2], 0) << "the removed bubble's sprite";
    const XMath::XCoord3f* positions = sprites->GetPositionArrayConst();
    EXPECT_EQ(positions[1].x, bubbles->GetBubble(1).x) << "the last bubble took slot 1";
    EXPECT_EQ(positions[1].y, bubbles->GetBubble(1).y);
    EXPECT_EQ(sprites->GetSizeArray()[0].x, bubbles->GetBubble(0).fSize);
}

}  // namespace
