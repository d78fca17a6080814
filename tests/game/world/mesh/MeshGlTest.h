// The fixture of the tests that draw meshes on the test pbuffer through the render manager:
// the engine with the GL back end, the render and game modules, and a graphical resource
// manager holding the models of MeshBundle.h; every layer the test asks for is under the
// top-down camera at 0.25 units a pixel.
#pragma once
#include <gtest/gtest.h>

#include "../../../render/RenderTest.h"
#include "AppModule.h"
#include "BaseMesh.h"
#include "GameModule.h"
#include "GlTest.h"
#include "MeshBundle.h"
#include "Qimmo.h"
#include "SaveStore.h"
#include "SceneModule.h"
#include "StorageTestFolders.h"
#include "XActionClass.h"
#include "XGraphicalResourceManager.h"
#include "XMemoryStream.h"
#include "XRenderManager.h"
#include "XStateManager.h"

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

    StorageTestFolders folders;
    QimPtr<XGraphicalResourceManager> resources;
    QimPtr<XIPhoneRenderManager> manager;
};
