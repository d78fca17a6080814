// The fixture of the tests that draw meshes on the test pbuffer through the render manager:
// the engine with the GL back end, the render and game modules, a graphical resource manager
// with a small pool of mesh instances, and every layer the test asks for under the top-down
// camera at 0.25 units a pixel, cleared to grey.
#pragma once
#include <gtest/gtest.h>

#include "game/app/GameModule.h"
#include "game/framework/SaveStore.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/core/text/XMemoryStream.h"
#include "src/render/XRenderManager.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/render/RenderTest.h"
#include "tests/support/GlTest.h"
#include "tests/support/StorageTestFolders.h"

class MeshRenderTest : public GlTest {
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
        if (SpriteSetPoolSize()) {
            ASSERT_EQ(resources->SetPoolSize(kResourceSpriteSet, SpriteSetPoolSize()), S_OK);
        }
        manager = NewGreyScreenManager(kWidth, kHeight, LayerCount());
        ASSERT_TRUE(manager);
    }
    virtual uint32_t MeshPoolSize() const { return 2; }
    // Sprite-set instances: none unless a test draws them.
    virtual uint16_t SpriteSetPoolSize() const { return 0; }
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

    StorageTestFolders folders;
    QimPtr<XGraphicalResourceManager> resources;
    QimPtr<XIPhoneRenderManager> manager;
};
