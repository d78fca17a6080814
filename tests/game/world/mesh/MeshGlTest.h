// The fixture of the tests that draw meshes on the test pbuffer through the render manager:
// the engine with the GL back end, the render and game modules, and a graphical resource
// manager holding the models of MeshBundle.h; every layer the test asks for is under the
// top-down camera at 0.25 units a pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "game/app/GameModule.h"
#include "game/framework/SaveStore.h"
#include "game/world/BaseMesh.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/core/text/XMemoryStream.h"
#include "src/render/XRenderManager.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"
#include "tests/game/world/mesh/MeshBundle.h"
#include "tests/render/RenderTest.h"
#include "tests/support/GlTest.h"
#include "tests/support/StorageTestFolders.h"

using Rgba = std::array<uint8_t, 4>;

class MeshGlTest : public GlTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GlTest::QueueTestClasses();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueRenderModuleClasses();
        RegisterRenderUnit();
        QueueGameModuleClasses();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }
    void SetUp() override
    {
        GlTest::SetUp();
        SaveStore::Reset();
        // The render manager finds the graphical resource manager as a service when it is made.
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        resources = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
        ASSERT_TRUE(resources);
        ASSERT_EQ(resources->SetPoolSize(kResourceMesh, MeshPoolSize()), S_OK);
        manager = NewGreyScreenManager(kWidth, kHeight, LayerCount());
        ASSERT_TRUE(manager);
        const std::string bytes = MeshBundleBytes();
        ASSERT_EQ(resources->LoadBundleEx("meshes", bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    }
    virtual uint32_t MeshPoolSize() const { return 2; }
    // The layers drawn: 0 to this count - 1.
    virtual int32_t LayerCount() const { return 1; }
    void TearDown() override
    {
        manager = nullptr;
        resources = nullptr;
        SaveStore::Reset();
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GlTest::TearDown();
    }
    static void ExpectAt(std::initializer_list<std::array<int, 2>> pixels, Rgba want, const char* what)
    {
        for (const auto& xy : pixels) {
            const Rgba got = ReadPixel(xy[0], xy[1]);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " at " << xy[0] << "," << xy[1];
        }
    }

    // Sprite sets of one frame over a single white texel, which the sprites' own colours tint.
    void LoadSpriteSets(std::initializer_list<const char*> names)
    {
        QimPtr<IXGraphSet> set = NewCustomDrawGraphSet();
        for (const char* name : names) {
            QimPtr<XImage> image = QimNewContainer<XImage>();
            image->SetFormat(kImageFormat_R5G6B5);
            image->SetWidth(1);
            image->SetHeight(1);
            image->SetMipLevels(1);
            ASSERT_GE(image->UpdateLayout(), 0);
            const uint8_t white[2] = {0xFF, 0xFF};
            std::memcpy(image->MakeDataWritable(), white, sizeof white);
            QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
            map->SetTexture(image);
            map->SetEnable(true);
            map->SetMagFilter(kFilterModeNearest);
            map->SetMinFilter(kFilterModeNearest);
            QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
            font->m_TextureStages.Append(map.get());
            font->m_CharCoords.MakeWritable(1)[0] = {0, 0};
            font->m_CharSizes.MakeWritable(1)[0] = {1, 1};
            QimPtr<XShape> shape = QimNewContainer<XShape>();
            shape->SetGeometry(QimPtr<XSpriteSet>(QimNewContainer<XSpriteSet>()));
            shape->SetShader(font);
            QimPtr<XSpriteSetDescriptor> sprites = QimNewObject<XSpriteSetDescriptor>();
            sprites->SetResourceId(XString(name));
            sprites->SetShape(shape);
            set->AddGraph(&GUID_GeometryGraph, sprites.get(), sprites->GetName());
        }
        const std::string bytes = CustomDrawBundleBytes(set);
        ASSERT_EQ(resources->LoadBundleEx("sprites", bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    }

    StorageTestFolders folders;
    QimPtr<XGraphicalResourceManager> resources;
    QimPtr<XIPhoneRenderManager> manager;
};
