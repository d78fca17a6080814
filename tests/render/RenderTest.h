// The fixture of the render manager's tests: the engine with the scene and render units, the
// recording device classes, the graphical resource manager whose scene bins are the layers,
// and an in-memory storage for screenshots.
#pragma once
#include <map>
#include <string>

#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/core/text/XMemoryStream.h"
#include "src/render/XRenderManager.h"
#include "src/scene/SceneModule.h"
#include "src/scene/XCamera.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/render/RecordingDevices.h"
#include "tests/support/TestEngine.h"

// Streams by name; writing opens replace the stream. Opens can be made to fail.
class MemoryStorage : public QimObject<IXStorage, QIM::OnHeap> {
    QIM_DECLARE_CLASS(MemoryStorage)
public:
    HRESULT CreateStream(const char* pName, uint32_t flags, IXStream** ppOut) override { return OpenStream(pName, flags, ppOut); }
    HRESULT OpenStream(const char* pName, uint32_t flags, IXStream** ppOut) override
    {
        *ppOut = nullptr;
        opens += std::string(pName) + ((flags & kStorageWrite) ? "(w) " : "(r) ");
        if (flags & kStorageWrite) {
            if (failWrites) return kStreamOpenFailed;
            QimPtr<XMemoryStream> stream = XMemoryStream::Create();
            files[pName] = stream;
            stream->AddRef();
            *ppOut = stream;
            return S_OK;
        }
        auto it = files.find(pName);
        if (it == files.end()) return kStreamOpenFailed;
        it->second->AddRef();
        *ppOut = it->second;
        return S_OK;
    }
    HRESULT CreateStorage(const char*, uint32_t, IXStorage**) override { return E_NOTIMPL; }
    HRESULT OpenStorage(const char*, uint32_t, IXStorage**) override { return E_NOTIMPL; }
    HRESULT EnumElements(IUnknown**) override { return E_NOTIMPL; }
    HRESULT Commit() override { return S_OK; }
    HRESULT EnablePlayback(bool) override { return E_NOTIMPL; }
    HRESULT SetPlaybackFile(const char*) override { return E_NOTIMPL; }
    HRESULT AddAlias(const char*, const char*, IXStorage*) override { return E_NOTIMPL; }
    HRESULT Reserved() override { return S_OK; }
    HRESULT ResolvePath(const char*, XString*, IXStorage**) override { return E_NOTIMPL; }
    HRESULT SetCallbacks(XStorageCallback, XStorageCallback) override { return S_OK; }

    // The bytes of a stored file ("" when there is none).
    std::string Bytes(const std::string& name)
    {
        auto it = files.find(name);
        if (it == files.end()) return {};
        XStreamStat stat{};
        it->second->Stat(&stat);
        std::string bytes(stat.uSize, '\0');
        it->second->Seek(0, kSeekSet, nullptr);
        if (stat.uSize) it->second->Read(bytes.data(), stat.uSize, nullptr);
        return bytes;
    }

    std::map<std::string, QimPtr<XMemoryStream>> files;
    std::string opens;
    bool failWrites = false;
};

// An orthographic camera looking down -z from the origin: view = identity, x and y from -1 to 1.
inline QimPtr<XCamera> NewTopDownCamera()
{
    QimPtr<XCamera> camera = QimNewObject<XCamera>();
    const XMath::XVector3f eye = {0, 0, 0}, target = {0, 0, -1}, up = {0, 1, 0};
    camera->SetEyePosition(&eye);
    camera->SetTargetPosition(&target);
    camera->SetUpVector(&up);
    const XProjectionParameters ortho = {-1, 1, -1, 1, -1, 1, 1};
    EXPECT_EQ(camera->SetProjectionParameters(&ortho), S_OK);
    return camera;
}

// A started render manager over a width x height screen that clears to grey (0.2) and depth 1,
// with the top-down camera over each of its first `cameras` layers; null when it cannot start.
inline QimPtr<XIPhoneRenderManager> NewGreyScreenManager(int width, int height, int32_t cameras)
{
    QimPtr<XIPhoneRenderManager> manager = QimNewObject<XIPhoneRenderManager>();
    if (!manager) return nullptr;
    XScreenSettings settings{};
    settings.width = width;
    settings.height = height;
    manager->SetScreenDescription(&settings);
    if (manager->Initialise() != S_OK || manager->SetCameraCount(cameras) != S_OK) return nullptr;
    const XMath::XColor4f grey = {0.2f, 0.2f, 0.2f, 1.0f};
    manager->SetClearColour(1, &grey);
    manager->SetClearDepth(1, 1.0f);
    for (int32_t layer = 0; layer < cameras; ++layer) manager->SetCamera(layer, NewTopDownCamera());
    return manager;
}

template <class Base>
class RenderTestBase : public Base {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        Base::QueueTestClasses();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueRenderModuleClasses();
        RegisterRenderUnit();
        QueueRecordingDeviceClasses();
        QimClass::QueueRegistration(MemoryStorage::GetClassObject());
    }
    void SetUp() override
    {
        Base::SetUp();
        DeviceTrace().clear();
        RecordingWindow::s_readResult = S_OK;
        // The render manager finds the graphical resource manager as a service when it is made.
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        resources = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
        storage = QimNewObject<MemoryStorage>();
    }
    void TearDown() override
    {
        resources = nullptr;
        storage = nullptr;
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        Base::TearDown();
    }

    QimPtr<XGraphicalResourceManager> resources;
    QimPtr<MemoryStorage> storage;
};
