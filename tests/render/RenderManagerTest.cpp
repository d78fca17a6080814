// The render manager over recording device classes: the frame's call sequence, the layer
// loop, options, scene gathering, default render state and screenshots.
#include "src/render/XRenderManager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include <cstdio>
#include <tuple>

#include "src/core/object/QimDebug.h"
#include "src/core/storage/XReplacingFile.h"
#include "src/render/BmpWriter.h"
#include "src/scene/XCamera.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XSceneCamera.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "tests/render/RenderTest.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/StorageTestFolders.h"

QIM_DEFINE_GUID(CLSID_MemoryStorage, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x7E, 0x06);
QIM_BEGIN_INTERFACE_MAP(MemoryStorage)
QIM_INTERFACE_ENTRY(IID_IXStorage, IXStorage)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(MemoryStorage, MemoryStorage, &CLSID_MemoryStorage, kClassKindPlain, nullptr)

namespace {

// Gives each test a manager over the recording devices with a 640 by 480 screen, but not yet
// initialised, so a test can choose what happens before Initialise. The resource manager and the
// in-memory storage come from the base fixture.
class RenderManager : public RenderTestBase<EngineTest> {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the manager lives wholly inside what the
        // base provides.
        RenderTestBase::SetUp();
        manager = QimNewObject<XIPhoneRenderManager>();
        ASSERT_TRUE(manager);
        manager->SetDeviceClasses(&kRecordingDevices);
        // Zeroed first, so the mode-changed byte is 0 and no mode restore is expected unless a
        // test sets it.
        XScreenSettings settings{};
        settings.width = 640;
        settings.height = 480;
        manager->SetScreenDescription(&settings);
    }
    void TearDown() override
    {
        manager = nullptr;
        RenderTestBase::TearDown();
    }
    // Initialised, with `layers` cameras.
    void Start(int32_t layers)
    {
        // A failed ASSERT returns from Start only; the calling test goes on with a manager that is
        // not ready.
        ASSERT_EQ(manager->Initialise(), S_OK);
        ASSERT_EQ(manager->SetCameraCount(layers), S_OK);
        for (int32_t i = 0; i < layers; ++i) {
            // The local handle ends with each round, and the manager's own reference then keeps
            // the camera.
            QimPtr<XCamera> camera = QimNewObject<XCamera>();
            ASSERT_EQ(manager->SetCamera(i, camera), S_OK);
        }
        // Drops the calls made by Initialise, so a test sees only what it causes itself.
        DeviceTrace().clear();
    }
    // The node of the scene bin, where instances hang their graphs.
    XInteriorNode* BinNode(uint8_t bin) { return static_cast<XInteriorNode*>(resources->GetSceneBin(bin)->GetChildren()[0]); }

    QimPtr<XIPhoneRenderManager> manager;
};

// The base manager keeps cameras without any device, while the operations that need one answer
// E_NOTIMPL.
TEST_F(RenderManager, TheGenericManagerHasNoDevice)
{
    QimPtr<XRenderManager> generic = QimNewObject<XRenderManager>();
    EXPECT_EQ(generic->Initialise(), E_NOTIMPL);
    EXPECT_EQ(generic->Shutdown(), E_NOTIMPL);
    EXPECT_EQ(generic->RenderFrame(16), E_NOTIMPL);
    EXPECT_EQ(generic->SetCameraCount(2), S_OK);
    EXPECT_EQ(generic->GetCameraCount(), 2);
    EXPECT_EQ(generic->SaveScreenShot(nullptr, storage), E_FAIL);  // no window to read
    EXPECT_TRUE(storage->files.empty());
    // The fixture's manager was made earlier, so this shows that the manager created last becomes
    // the global one.
    EXPECT_EQ(GetRenderManager(), static_cast<IXRenderManager*>(generic.get()));
}

TEST_F(RenderManager, InitialiseBuildsTheDevicesAndTheDefaultState)
{
    ASSERT_EQ(manager->Initialise(), S_OK);
    // The screen offers output devices of types 1 and 2, and only type 2 is activated. The window
    // takes its size from the screen description and is then handed to the context, which must be
    // current before the viewport and clear colour are set.
    EXPECT_EQ(DeviceTrace(),
              "Activate(type 2) Window(640x480) Initialise(window) MakeCurrent Viewport(0,0,640,480) ClearColour(0,0,0,1) ");
    EXPECT_EQ(manager->GetCullSortAction()->GetBinCount(), 183u);
    // With 183 bins, 182 is the last valid index.
    EXPECT_EQ(manager->GetCullSortAction()->GetBinSortMode(182), 4);
    EXPECT_EQ(resources->QueryInitialised(), E_NOTIMPL) << "initialised with the cull-and-sort action";

    uint32_t count = 0;
    XAttribute* const* list = manager->GetDrawAction()->GetDefaultAttributeList(&count);
    ASSERT_EQ(count, 5u);
    const QimClass* classes[] = {XCullFace::GetClassObject(), XShadeMode::GetClassObject(),
                                 XFillMode::GetClassObject(), XIgnoreVertexAlpha::GetClassObject(),
                                 XStencilTest::GetClassObject()};
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(list[i]->GetClass(), classes[i]) << i;
        EXPECT_NE(list[i]->m_uFlags & 0x1000000u, 0u) << i;
    }
    // The casts by position rely on the class order checked in the loop above.
    EXPECT_EQ(static_cast<XCullFace*>(list[0])->GetCullMode(), kCullModeBack);
    EXPECT_EQ(static_cast<XFillMode*>(list[2])->GetFillMode(), kFillModeSolid);

    // A second manager's defaults are replaced by the equal attributes registered by the first.
    std::vector<XAttribute*> first(list, list + count);
    QimPtr<XIPhoneRenderManager> second = QimNewObject<XIPhoneRenderManager>();
    second->SetDeviceClasses(&kRecordingDevices);
    ASSERT_EQ(second->Initialise(), S_OK);
    XAttribute* const* shared = second->GetDrawAction()->GetDefaultAttributeList(&count);
    ASSERT_EQ(count, 5u);
    // Compares addresses rather than values, since the point is that both managers share the same
    // attribute objects.
    for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(shared[i], first[i]) << i;
}

TEST_F(RenderManager, FailuresBeforeAndDuringInitialise)
{
    EXPECT_EQ(manager->RenderFrame(16), E_FAIL);  // before Initialise
    // Works on a copy, because kRecordingDevices is constant and shared with the other tests.
    XRenderDeviceClasses missing = kRecordingDevices;
    missing.pDrawAction = nullptr;
    manager->SetDeviceClasses(&missing);
    EXPECT_EQ(manager->Initialise(), E_FAIL);
    // A failed Initialise leaves no context behind, and frames are refused as they were before the
    // first attempt.
    EXPECT_EQ(manager->GetRenderContext(), nullptr);
    EXPECT_EQ(manager->RenderFrame(16), E_FAIL);
    missing = kRecordingDevices;
    // This id can be created, so the failure comes from asking the object for the window interface
    // and not from making it.
    missing.pWindow = &CLSID_RecordingContext;  // a class without the window interface
    manager->SetDeviceClasses(&missing);
    EXPECT_EQ(manager->Initialise(), E_FAIL);
    EXPECT_EQ(manager->RenderFrame(16), E_FAIL);
}

TEST_F(RenderManager, CameraIndicesAreChecked)
{
    // Camera slots need no device, so these checks run without Initialise. With a count of 2, only
    // indices 0 and 1 are valid: the setter refuses others with E_INVALIDARG and the getter
    // answers null.
    EXPECT_EQ(manager->SetCameraCount(-1), E_INVALIDARG);
    ASSERT_EQ(manager->SetCameraCount(2), S_OK);
    QimPtr<XCamera> camera = QimNewObject<XCamera>();
    EXPECT_EQ(manager->SetCamera(2, camera), E_INVALIDARG);
    EXPECT_EQ(manager->SetCamera(-1, camera), E_INVALIDARG);
    EXPECT_EQ(manager->SetCamera(1, camera), S_OK);
    EXPECT_EQ(manager->GetCamera(1), static_cast<IXCamera*>(camera.get()));
    EXPECT_EQ(manager->GetCamera(2), nullptr);
    EXPECT_EQ(manager->GetCamera(-5), nullptr);
}

TEST_F(RenderManager, SuspendedFramesTouchNothing)
{
    Start(1);
    // The instance is on the stack and registered by address, so it has to be removed again before
    // the test ends.
    RecordingInstance instance;
    ASSERT_EQ(resources->AddUpdatable(&instance), S_OK);
    manager->SetRenderingSuspended(1);
    EXPECT_EQ(manager->RenderFrame(16), S_OK);
    // A suspended frame still reports S_OK. It skips the updates as well as the drawing, so time
    // stands still for the instances.
    EXPECT_EQ(DeviceTrace(), "");
    EXPECT_TRUE(instance.updates.empty());
    EXPECT_EQ(resources->RemoveUpdatable(&instance), S_OK);
}

TEST_F(RenderManager, AFrameClearsProjectsDrawsAndPresentsUnlocked)
{
    Start(2);
    RecordingInstance instance;
    ASSERT_EQ(resources->AddUpdatable(&instance), S_OK);
    // The argument is in milliseconds and becomes seconds. 250 gives 0.25, which a float holds
    // exactly, so the checks below can test for equality.
    EXPECT_EQ(manager->RenderFrame(250), S_OK);
    // Camera 0's projection and view, as the camera gives them.
    IXCamera* camera = manager->GetCamera(0);
    // Uses the same truncating cast as the recorder. Two cameras are set, but the expected trace
    // has one projection and one draw, both taken from camera 0.
    const std::string projection = "Projection(" + std::to_string(static_cast<int>(camera->GetProjectionMatrix()->m[0][0])) +
                                   ") Draw(view " + std::to_string(static_cast<int>(camera->GetViewMatrix()->m[0][0])) + ")";
    // Clear(3) is colour (1) plus depth (2). Present comes after EndFrame and must find the engine
    // lock free, so that other threads are not held up while the frame is shown.
    EXPECT_EQ(DeviceTrace(), "BeginFrame Clear(3) " + projection + " EndFrame Present(unlocked) ");
    EXPECT_EQ(instance.updates, std::vector<float>{0.25f});
    EXPECT_EQ(manager->GetCullSortAction()->GetTime(), 0.25f);
    EXPECT_EQ(manager->GetDrawAction()->GetTime(), 0.25f);

    struct Case {
        uint32_t colour, depth;
        const char* clear;
    };
    // Each switch removes its own bit from the clear flags. With both off the call is left out
    // altogether, instead of being made with 0.
    for (const Case& c : {Case{0, 1, "Clear(2) "}, Case{1, 0, "Clear(1) "}, Case{0, 0, ""}}) {
        manager->SetClearColour(c.colour, nullptr);
        manager->SetClearDepth(c.depth, 1.0f);
        // Cleared after the two setters, so whatever they call themselves does not count as part
        // of the frame.
        DeviceTrace().clear();
        EXPECT_EQ(manager->RenderFrame(16), S_OK);
        EXPECT_EQ(DeviceTrace(), std::string("BeginFrame ") + c.clear + projection + " EndFrame Present(unlocked) ");
    }
    EXPECT_EQ(manager->GetClearColourEnabled(), 0u);
    EXPECT_EQ(resources->RemoveUpdatable(&instance), S_OK);
}

TEST_F(RenderManager, ReducedViewportFollowsTheScreenWidthEveryFrame)
{
    struct Case {
        int32_t width;
        const char* viewport;
    };
    // The two widths sit on either side of the limit: 480 still gets a height of 256 and 481 gets
    // 512. The height of 320 is the same in both, so the width alone decides.
    for (const Case& c : {Case{480, "Viewport(0,0,512,256)"}, Case{481, "Viewport(0,0,512,512)"}}) {
        XScreenSettings settings{};
        settings.width = c.width;
        settings.height = 320;
        manager->SetScreenDescription(&settings);
        Start(1);
        manager->SetReducedViewport(1);
        // The trace is emptied before each frame, so a viewport set only in the first frame would
        // fail the second round.
        for (int frame = 0; frame < 3; ++frame) {
            DeviceTrace().clear();
            manager->RenderFrame(16);
            EXPECT_NE(DeviceTrace().find(c.viewport), std::string::npos) << c.width << " frame " << frame;
        }
        // Masked, so other option bits may be set without failing the check.
        EXPECT_EQ(manager->GetDeviceOptions() & kRenderReducedViewport, kRenderReducedViewport);
    }
}

TEST_F(RenderManager, DebugTextLineIsWrittenOnlyWhenShown)
{
    Start(1);
    manager->ShowDebugText(1);
    manager->RenderFrame(16);
    // Each number is right-aligned in six columns, and the line break is part of the text.
    EXPECT_STREQ(manager->GetDebugText(), "cull:     0 draw:     0 wait:     0  tri#:     0\n");
    manager->ShowDebugText(0);
    manager->RenderFrame(16);
    EXPECT_STREQ(manager->GetDebugText(), "");
}

TEST_F(RenderManager, GatherSceneVisitsEveryLayerWithARoot)
{
    ASSERT_EQ(manager->SetCameraCount(3), S_OK);
    // Cameras go into bins 0, 2 and 3, while a camera count of 3 covers bins 0 to 2. Two are
    // therefore found: bin 1 holds no camera and bin 3 is out of reach.
    for (uint8_t layer : {0, 2, 3}) {
        QimPtr<XSceneCamera> camera = QimNewContainer<XSceneCamera>();
        BinNode(layer)->GetChildren().Append(camera.get());
    }
    ASSERT_EQ(manager->GatherScene(), S_OK);
    ASSERT_TRUE(manager->GetScene());
    EXPECT_EQ(manager->GetScene()->GetCameraCount(), 2u) << "bins 0 to camera count - 1 only";
    // Without clearing the scene first, this second pass would bring the count to 4.
    ASSERT_EQ(manager->GatherScene(), S_OK);  // cleared first
    EXPECT_EQ(manager->GetScene()->GetCameraCount(), 2u);
}

TEST_F(RenderManager, ScreenShotsTakeTheFirstFreeNumber)
{
    // Three pixels across make a row of 9 bytes, which needs padding, so the small size also tests
    // the row layout.
    XScreenSettings settings{};
    settings.width = 3;
    settings.height = 2;
    manager->SetScreenDescription(&settings);
    ASSERT_EQ(manager->Initialise(), S_OK);

    // The counter belongs to the process: find where it stands first.
    ASSERT_EQ(manager->SaveScreenShot(nullptr, storage), S_OK);
    ASSERT_EQ(storage->files.size(), 1u);
    const std::string firstName = storage->files.begin()->first;
    // "Screen" is six letters long, so the three digits start at index 6: "Screen007.bmp" gives 7.
    // The test relies on the counter staying below 1000.
    const int first = std::stoi(firstName.substr(6, 3));
    char expected[3][16];
    for (int i = 0; i < 3; ++i) snprintf(expected[i], sizeof expected[i], "Screen%03d.bmp", first + i);
    EXPECT_EQ(firstName, expected[0]);
    ASSERT_EQ(manager->SaveScreenShot(nullptr, storage), S_OK);
    ASSERT_EQ(manager->SaveScreenShot(nullptr, storage), S_OK);
    EXPECT_EQ(storage->files.size(), 3u);
    EXPECT_EQ(storage->files.count(expected[1]), 1u);
    EXPECT_EQ(storage->files.count(expected[2]), 1u);
    // Each call tries the counter's number first and moves past the names that exist.
    const std::string n0 = expected[0], n1 = expected[1], n2 = expected[2];
    // A name is free when opening it for reading fails. The counter does not move on after a
    // write, so the second shot probes the first name again, finds it taken and goes to the next.
    // The third starts at the second name, not at the first.
    EXPECT_EQ(storage->opens, n0 + "(r) " + n0 + "(w) " + n0 + "(r) " + n1 + "(r) " + n1 + "(w) " + n1 + "(r) " + n2 +
                                  "(r) " + n2 + "(w) ");

    // The file holds the read-back: pixel (x, y) = (x, y, x + y), as blue, green, red.
    const std::string bytes = storage->Bytes(expected[0]);
    // A BMP has 54 bytes of headers, and each row of 3 pixels takes 9 bytes, padded to 12.
    ASSERT_EQ(bytes.size(), 54u + 2u * 12u);
    const std::string rows = bytes.substr(54);
    // The lengths are given because the literals contain zero bytes, which would otherwise end the
    // strings. Row 0 comes first in the file. Pixel (2, 1) is read as red 2, green 1, blue 3 and
    // stored as 3, 1, 2.
    const std::string want = std::string("\0\0\0\1\0\1\2\0\2\0\0\0", 12) + std::string("\1\1\0\2\1\1\3\1\2\0\0\0", 12);
    EXPECT_EQ(rows, want);

    // A given name is used as it stands, and the same picture yields the same bytes.
    ASSERT_EQ(manager->SaveScreenShot("Named.bmp", storage), S_OK);
    EXPECT_EQ(storage->Bytes("Named.bmp"), bytes);
}

TEST_F(RenderManager, FailedScreenShotsWriteNothing)
{
    ASSERT_EQ(manager->Initialise(), S_OK);
    // This setting is shared by the whole process. Only EXPECT checks stand between here and the
    // reset below, so a failing check cannot skip the reset and upset later tests.
    RecordingWindow::s_readResult = E_FAIL;
    EXPECT_EQ(manager->SaveScreenShot("Shot.bmp", storage), E_FAIL);
    EXPECT_TRUE(storage->files.empty());
    // The pixels are read before the storage is touched, so a failed read does not even open a
    // file.
    EXPECT_EQ(storage->opens, "");
    RecordingWindow::s_readResult = S_OK;
    storage->failWrites = true;
    EXPECT_EQ(manager->SaveScreenShot("Shot.bmp", storage), kStreamOpenFailed);
    EXPECT_TRUE(storage->files.empty());
}

TEST_F(RenderManager, AShotInTheDefaultStorageReplacesItsFileOnlyWhenWhole)
{
    // A null storage argument makes the manager write to the default storage, whose writable
    // folder this object provides for the test.
    StorageTestFolders folders;
    XScreenSettings settings{};
    settings.width = 3;
    settings.height = 2;
    manager->SetScreenDescription(&settings);
    ASSERT_EQ(manager->Initialise(), S_OK);
    const std::string path = folders.Writable() + "/LastFrame.bmp";
    StorageTestFolders::WriteFile(path, "the frame before");
    {
        // A full disk: no file may grow past 60 bytes, less than the 78 of the shot.
        FileSizeLimit full(60);
        // The shot needs 54 + 24 = 78 bytes, so writing stops partway. The inner braces end the
        // limit before the later shots, which must succeed.
        EXPECT_LT(manager->SaveScreenShot("LastFrame.bmp", nullptr), 0);
    }
    EXPECT_EQ(StorageTestFolders::ReadFile(path), "the frame before");
    // The partly written replacement must be gone too, not just kept away from the real name.
    EXPECT_FALSE(std::filesystem::exists(path + XReplacingFile::kSuffix));
    ASSERT_EQ(manager->SaveScreenShot("LastFrame.bmp", nullptr), S_OK);
    EXPECT_EQ(StorageTestFolders::ReadFile(path).size(), 54u + 2u * 12u);
    // A link or a named pipe in its place: the shot takes the name, nothing outside is written.
    const std::string outside = folders.Game() + "/outside.bmp";
    for (PlantedKind kind : {PlantedKind::kLink, PlantedKind::kNamedPipe}) {
        StorageTestFolders::WriteFile(outside, "outside");
        // The name must be free before something is planted there. In the second round this
        // removes the shot left by the first.
        std::filesystem::remove(path);
        ASSERT_TRUE(Plant(kind, path, outside));
        ASSERT_EQ(manager->SaveScreenShot("LastFrame.bmp", nullptr), S_OK);
        // Reading back 78 bytes shows that a regular file now has the name, instead of the link or
        // pipe.
        EXPECT_EQ(StorageTestFolders::ReadFile(path).size(), 54u + 2u * 12u);
        EXPECT_EQ(StorageTestFolders::ReadFile(outside), "outside");
    }
}

TEST_F(RenderManager, TheGlManagerIsASingletonService)
{
    IUnknown* made = QimCreateInstance(CLSID_XIPhoneRenderManager);
    ASSERT_NE(made, nullptr);
    QimPtr<IUnknown> hold = made;
    // Creating the class again returns the same object while the first is held.
    EXPECT_EQ(QimCreateInstance(CLSID_XIPhoneRenderManager), made);
    void* p = nullptr;
    // The service answers to the id of its own interface but not to that of the generic manager,
    // so a caller has to ask for IID_IXIPhoneRenderManager.
    EXPECT_EQ(made->QueryInterface(IID_IXRenderManager, &p), E_NOINTERFACE);
    ASSERT_EQ(made->QueryInterface(IID_IXIPhoneRenderManager, &p), S_OK);
    // A successful QueryInterface adds a reference, which is given back here.
    static_cast<IUnknown*>(p)->Release();
}

}  // namespace

namespace {

TEST_F(RenderManager, ResetDeviceRebuildsTheDevicesWithTheirDefaults)
{
    Start(1);
    IXDrawAction* before = manager->GetDrawAction();
    // Keeps the old draw action alive through the reset. Otherwise the new one could be placed at
    // the same address, and the comparison below would fail by chance.
    QimPtr<IXDrawAction> hold = before;
    ASSERT_EQ(manager->ResetDevice(1), S_OK);
    // The same sequence as a first Initialise. No RestoreMode comes before it, because the mode
    // byte was still 0.
    EXPECT_EQ(DeviceTrace(),
              "Activate(type 2) Window(640x480) Initialise(window) MakeCurrent Viewport(0,0,640,480) ClearColour(0,0,0,1) ");
    EXPECT_NE(manager->GetDrawAction(), before);
    uint32_t count = 0;
    manager->GetDrawAction()->GetDefaultAttributeList(&count);
    EXPECT_EQ(count, 5u);
    // The argument of ResetDevice ends up in the mode byte of the screen description. The next
    // shutdown or reset reads it there.
    EXPECT_EQ(manager->GetScreenDescription()->flagBytes[0], 1);
    EXPECT_EQ(manager->RenderFrame(16), S_OK);

    QimPtr<XRenderManager> generic = QimNewObject<XRenderManager>();
    EXPECT_EQ(generic->ResetDevice(0), E_NOTIMPL);
}

}  // namespace

namespace {

QimPtr<IXCullSortAction> NewCullSort()
{
    QimPtr<IXCullSortAction> action;
    QimPtr<IUnknown> object(QimCreateInstance(CLSID_XCullSortAction));
    void* p = nullptr;
    // QueryInterface has already added a reference, so Attach takes that one over without adding
    // another. On failure the returned handle is empty.
    if (object && object->QueryInterface(IID_IXCullSortAction, &p) >= 0) action.Attach(static_cast<IXCullSortAction*>(p));
    return action;
}

uint32_t Live(const QimClass* c) { return c->GetLiveCount(); }

TEST_F(RenderManager, PassRecordsHoldTheirObjectsUntilDropped)
{
    const QimClass* cameras = XCamera::GetClassObject();
    const QimClass* draws = RecordingDrawAction::GetClassObject();
    const QimClass* culls = XCullSortAction::GetClassObject();
    // Objects of these classes may already be alive, so the checks below compare with these counts
    // and not with zero.
    const uint32_t camerasBefore = Live(cameras), drawsBefore = Live(draws), cullsBefore = Live(culls);

    // The camera count comes first because each new pass record sizes its camera array from it,
    // here to two slots.
    ASSERT_EQ(manager->SetCameraCount(2), S_OK);
    ASSERT_EQ(manager->SetPassCount(3), S_OK);
    EXPECT_EQ(manager->GetPassCount(), 3);
    IUnknown* objects[3][2] = {};
    IXDrawAction* drawActions[3] = {};
    IXCullSortAction* cullActions[3] = {};
    for (int32_t pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(manager->GetPassObject(pass), nullptr) << pass;  // new records are empty
        EXPECT_EQ(manager->GetPassCullAction(pass), nullptr) << pass;
        EXPECT_EQ(manager->GetPassCameraObject(pass, 0), nullptr) << pass;
        QimPtr<XCamera> object = QimNewObject<XCamera>();
        QimPtr<XCamera> cameraObject = QimNewObject<XCamera>();
        QimPtr<RecordingDrawAction> draw = QimNewObject<RecordingDrawAction>();
        QimPtr<IXCullSortAction> cull = NewCullSort();
        ASSERT_TRUE(object && cameraObject && draw && cull);
        ASSERT_EQ(manager->SetPassObject(pass, object), S_OK);
        ASSERT_EQ(manager->SetPassCameraObject(pass, 1, cameraObject), S_OK);
        ASSERT_EQ(manager->SetPassDrawAction(pass, draw), S_OK);
        ASSERT_EQ(manager->SetPassCullAction(pass, cull), S_OK);
        // Plain pointers, kept only for comparison. The handles above end with each round, so
        // these stay valid only as long as the records hold the objects.
        objects[pass][0] = static_cast<IXCamera*>(object.get());
        objects[pass][1] = static_cast<IXCamera*>(cameraObject.get());
        drawActions[pass] = draw;
        cullActions[pass] = cull;
    }
    // The records alone keep them alive.
    EXPECT_EQ(Live(cameras), camerasBefore + 6);
    // Each pass holds two cameras, one draw action and one cull action, which makes 6, 3 and 3 for
    // the three passes.
    EXPECT_EQ(Live(draws), drawsBefore + 3);
    EXPECT_EQ(Live(culls), cullsBefore + 3);
    for (int32_t pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(manager->GetPassObject(pass), objects[pass][0]) << pass;
        EXPECT_EQ(manager->GetPassCameraObject(pass, 0), nullptr) << pass;  // sized to the camera count
        EXPECT_EQ(manager->GetPassCameraObject(pass, 1), objects[pass][1]) << pass;
        EXPECT_EQ(manager->GetPassCullAction(pass), cullActions[pass]) << pass;
    }
    // Pass 0 is left out because its getter answers with the manager's own draw action and not
    // with the one stored in the record.
    EXPECT_EQ(manager->GetPassDrawAction(1), drawActions[1]);
    EXPECT_EQ(manager->GetPassDrawAction(2), drawActions[2]);

    // Replacing an entry releases the old object; growing keeps the records.
    ASSERT_EQ(manager->SetPassObject(2, nullptr), S_OK);
    EXPECT_EQ(Live(cameras), camerasBefore + 5);
    ASSERT_EQ(manager->SetPassCount(5), S_OK);
    EXPECT_EQ(manager->GetPassObject(0), objects[0][0]);
    EXPECT_EQ(manager->GetPassCullAction(1), cullActions[1]);
    EXPECT_EQ(manager->GetPassObject(4), nullptr);

    // Dropped records release what they hold; the kept one keeps it.
    ASSERT_EQ(manager->SetPassCount(1), S_OK);
    EXPECT_EQ(manager->GetPassCount(), 1);
    // Five cameras were left: two each in passes 0 and 1, and one in pass 2, whose object was
    // replaced by null. Dropping passes 1 and 2 releases three of them.
    EXPECT_EQ(Live(cameras), camerasBefore + 2);
    EXPECT_EQ(Live(draws), drawsBefore + 1);
    EXPECT_EQ(Live(culls), cullsBefore + 1);
    EXPECT_EQ(manager->GetPassObject(0), objects[0][0]);
    EXPECT_EQ(manager->GetPassObject(1), nullptr);
    ASSERT_EQ(manager->SetPassCount(0), S_OK);
    EXPECT_EQ(Live(cameras), camerasBefore);
    EXPECT_EQ(Live(draws), drawsBefore);
    EXPECT_EQ(Live(culls), cullsBefore);

    // The manager's own release frees the records it still has.
    ASSERT_EQ(manager->SetPassCount(2), S_OK);
    // The temporary handle ends with this statement, so the record is the camera's only holder.
    ASSERT_EQ(manager->SetPassObject(1, QimPtr<XCamera>(QimNewObject<XCamera>()).get()), S_OK);
    EXPECT_EQ(Live(cameras), camerasBefore + 1);
    // This was the only handle, so the manager is destroyed here. TearDown then assigns null to an
    // empty handle.
    manager = nullptr;
    EXPECT_EQ(Live(cameras), camerasBefore);
}

TEST_F(RenderManager, PassAndCameraIndicesOutOfRangeAreRefused)
{
    ASSERT_EQ(manager->SetCameraCount(2), S_OK);
    ASSERT_EQ(manager->SetPassCount(2), S_OK);
    QimPtr<XCamera> object = QimNewObject<XCamera>();
    QimPtr<RecordingDrawAction> draw = QimNewObject<RecordingDrawAction>();
    QimPtr<IXCullSortAction> cull = NewCullSort();
    // -1 is just below the range, 2 is just past it and 1000 is far outside. The setters report an
    // error, while the getters answer null.
    for (int32_t pass : {-1, 2, 1000}) {
        EXPECT_EQ(manager->SetPassObject(pass, object), E_INVALIDARG) << pass;
        EXPECT_EQ(manager->SetPassDrawAction(pass, draw), E_INVALIDARG) << pass;
        EXPECT_EQ(manager->SetPassCullAction(pass, cull), E_INVALIDARG) << pass;
        EXPECT_EQ(manager->SetPassCameraObject(pass, 0, object), E_INVALIDARG) << pass;
        EXPECT_EQ(manager->GetPassObject(pass), nullptr) << pass;
        EXPECT_EQ(manager->GetPassDrawAction(pass), nullptr) << pass;
        EXPECT_EQ(manager->GetPassCullAction(pass), nullptr) << pass;
        EXPECT_EQ(manager->GetPassCameraObject(pass, 0), nullptr) << pass;
    }
    for (int32_t camera : {-1, 2}) {
        EXPECT_EQ(manager->SetPassCameraObject(0, camera, object), E_INVALIDARG) << camera;
        EXPECT_EQ(manager->GetPassCameraObject(0, camera), nullptr) << camera;
    }
    // A camera within the camera count but past the pass's array (the count grew since).
    ASSERT_EQ(manager->SetPassCameraObject(0, 1, object), S_OK);
    // Raising the count does not resize the arrays of existing passes. Camera 3 now passes the
    // manager's check but lies beyond the pass's two slots, so the getter must check the array as
    // well.
    ASSERT_EQ(manager->SetCameraCount(4), S_OK);
    EXPECT_EQ(manager->GetPassCameraObject(0, 3), nullptr);
    EXPECT_EQ(manager->GetPassCameraObject(0, 1), static_cast<IUnknown*>(static_cast<IXCamera*>(object.get())));

    EXPECT_EQ(manager->SetPassCount(-1), E_INVALIDARG);
    EXPECT_EQ(manager->SetPassCount(65536), E_INVALIDARG);
    // A refused count leaves the records as they were.
    EXPECT_EQ(manager->GetPassCount(), 2);
}

TEST_F(RenderManager, PassZeroDrawsWithTheManagersDrawAction)
{
    ASSERT_EQ(manager->SetPassCount(2), S_OK);
    QimPtr<RecordingDrawAction> other = QimNewObject<RecordingDrawAction>();
    // The setter accepts a draw action for pass 0, but the getter does not return it: it answers
    // null before there is a device and the manager's action afterwards.
    ASSERT_EQ(manager->SetPassDrawAction(0, other), S_OK);
    ASSERT_EQ(manager->SetPassDrawAction(1, other), S_OK);
    EXPECT_EQ(manager->GetPassDrawAction(0), nullptr);  // no device yet
    ASSERT_EQ(manager->Initialise(), S_OK);
    ASSERT_NE(manager->GetDrawAction(), nullptr);
    EXPECT_EQ(manager->GetPassDrawAction(0), manager->GetDrawAction());
    EXPECT_EQ(manager->GetPassDrawAction(1), static_cast<IXDrawAction*>(other.get()));
}

TEST_F(RenderManager, InitialiseGivesTheExistingPassesTheCullSortAction)
{
    ASSERT_EQ(manager->SetPassCount(2), S_OK);
    QimPtr<IXCullSortAction> own = NewCullSort();
    // Set before Initialise on purpose: Initialise replaces the cull action in each existing
    // record, including one a caller chose. A caller's own action therefore has to be set after
    // it.
    ASSERT_EQ(manager->SetPassCullAction(1, own), S_OK);
    ASSERT_EQ(manager->Initialise(), S_OK);
    ASSERT_NE(manager->GetCullSortAction(), nullptr);
    EXPECT_EQ(manager->GetPassCullAction(0), manager->GetCullSortAction());
    EXPECT_EQ(manager->GetPassCullAction(1), manager->GetCullSortAction());
    ASSERT_EQ(manager->SetPassCount(3), S_OK);
    EXPECT_EQ(manager->GetPassCullAction(2), nullptr);  // records made later stay empty

    // The generic manager keeps passes too.
    QimPtr<XRenderManager> generic = QimNewObject<XRenderManager>();
    ASSERT_EQ(generic->SetPassCount(1), S_OK);
    ASSERT_EQ(generic->SetPassCullAction(0, own), S_OK);
    EXPECT_EQ(generic->Initialise(), E_NOTIMPL);
    // The generic Initialise does nothing to the records, so the caller's action is still there.
    EXPECT_EQ(generic->GetPassCullAction(0), own.get());
}

TEST_F(RenderManager, TheDeviceListenerIsToldAroundTheRebuild)
{
    const QimClass* listeners = RecordingDeviceListener::GetClassObject();
    const uint32_t before = Live(listeners);
    Start(1);
    ASSERT_EQ(manager->SetDeviceListener(QimPtr<RecordingDeviceListener>(QimNewObject<RecordingDeviceListener>()).get()), S_OK);
    EXPECT_EQ(Live(listeners), before + 1);  // held by the manager alone

    ASSERT_EQ(manager->ResetDevice(1), S_OK);
    // The listener first hears the old settings, then that the old devices are gone, and last,
    // after the rebuild, the new settings. At that last call the draw action must already exist
    // again, which the word "devices" shows.
    EXPECT_EQ(DeviceTrace(),
              "BeforeReset(640x480,mode 0) Released Activate(type 2) Window(640x480) Initialise(window) MakeCurrent "
              "Viewport(0,0,640,480) ClearColour(0,0,0,1) AfterReset(640x480,mode 1,devices) ");

    // A failed rebuild leaves the listener released; the mode changed last time is restored
    // before the devices go.
    XRenderDeviceClasses missing = kRecordingDevices;
    missing.pDrawAction = nullptr;
    manager->SetDeviceClasses(&missing);
    DeviceTrace().clear();
    EXPECT_EQ(manager->ResetDevice(0), E_FAIL);
    // No AfterReset follows, since the rebuild fails without a draw action class. The failure
    // comes after the output device is activated but before the window is set up.
    EXPECT_EQ(DeviceTrace(), "BeforeReset(640x480,mode 1) RestoreMode Released Activate(type 2) ");

    ASSERT_EQ(manager->SetDeviceListener(nullptr), S_OK);
    EXPECT_EQ(Live(listeners), before);
    manager->SetDeviceClasses(&kRecordingDevices);
    DeviceTrace().clear();
    // A failed reset is not final: with the full class table back, the same manager can be reset
    // again.
    ASSERT_EQ(manager->ResetDevice(0), S_OK);
    // One search covers both BeforeReset and AfterReset.
    EXPECT_EQ(DeviceTrace().find("Reset"), std::string::npos);
}

// The statistics line goes through the overlay after what the application printed, one line
// height lower; hidden, the printed text is discarded.
TEST_F(RenderManager, TheStatisticsLineIsDrawnThroughTheOverlay)
{
    QimPtr<IXResourceManager> images = GetResourceManager();
    QimPtr<XImage> font = QimNewContainer<XImage>();
    font->SetFormat(kImageFormat_A8R8G8B8);
    font->SetWidth(32);
    font->SetHeight(32);
    ASSERT_EQ(font->UpdateLayout(), S_OK);
    // CreateDebugText finds the font under this name, so the image has to be added before that
    // call.
    ASSERT_EQ(images->AddImage("Font", font), S_OK);
    Start(1);
    // Turned off first, so the text seen in the frame below shows that CreateDebugText turns it
    // on.
    manager->ShowDebugText(0);
    XTextStream* stream = manager->CreateDebugText("Font");
    ASSERT_TRUE(stream);
    ASSERT_TRUE(manager->GetDebugTextOverlay());
    stream->Printf("fps %d\n", 30);
    DeviceTrace().clear();
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    const std::string trace = DeviceTrace();
    // The printed line is at y 0 and the statistics line at y 12, one line of size 12 below it.
    // The colour 100,0,50,50 stands for 1.0, 0, 0.5 and 0.5.
    EXPECT_NE(trace.find("Draw(view 1) Text(fps 30@0,0 size 12 rgba 100,0,50,50) "
                         "Text(cull:     0 draw:     0 wait:     0  tri#:     0@0,12 size 12 rgba 100,0,50,50) EndFrame"),
              std::string::npos)
        << trace;

    manager->ShowDebugText(0);
    stream->Printf("discarded\n");
    DeviceTrace().clear();
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    EXPECT_EQ(DeviceTrace().find("Text("), std::string::npos);
    XStreamStat stat{};
    manager->GetDebugTextOverlay()->GetBuffer()->Stat(&stat);
    // The hidden text must leave the buffer as well. Otherwise it would pile up and appear once
    // the overlay is shown again.
    EXPECT_EQ(stat.uSize, 0u);
    images->Purge(true);
}

// Turns one of the two line lists into text such as "1,2,3-4,5,6 #10,20,30,255 L0". The strings
// are copies, so they stay valid after the manager changes its list.
std::vector<std::string> Lines(IXRenderManager* manager, uint32_t persistent)
{
    uint32_t count = 0;
    const XDebugLine* lines = manager->GetLines(persistent, &count);
    std::vector<std::string> text;
    for (uint32_t i = 0; i < count; ++i) {
        const XDebugLine& l = lines[i];
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "%g,%g,%g-%g,%g,%g #%d,%d,%d,%d L%d", l.x1, l.y1, l.z1, l.x2, l.y2, l.z2,
                      l.red, l.green, l.blue, l.alpha, l.layer);
        text.push_back(buffer);
    }
    return text;
}

// Per-frame lines are kept once (z not compared), persistent ones always; both lists hold the
// line offset of the time they were added.
TEST_F(RenderManager, DebugLinesAreDeduplicatedPerFrameAndOffset)
{
    Start(1);
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, bOtherZ[3] = {4, 5, 9};
    // The first argument is the layer, and the last one chooses the list: 0 is per frame, while 1
    // and 3 are both persistent.
    manager->AddLine(0, a, b, 10, 20, 30, 0);
    // Differs from the line above in z only, so it is dropped. The next two differ in blue and in
    // layer, so both are kept.
    manager->AddLine(0, a, bOtherZ, 10, 20, 30, 0);
    manager->AddLine(0, a, b, 10, 20, 31, 0);
    manager->AddLine(1, a, b, 10, 20, 30, 0);
    manager->AddLine(0, a, b, 10, 20, 30, 1);
    manager->AddLine(0, a, b, 10, 20, 30, 3);
    ASSERT_EQ(manager->SetLineOffset(100, 200), S_OK);
    // The offset is added before the comparison, so x 1 becomes 101 and y 2 becomes 202. The line
    // no longer equals the first one and is kept.
    manager->AddLine(0, a, b, 10, 20, 30, 0);
    EXPECT_EQ(Lines(manager, 0), (std::vector<std::string>{"1,2,3-4,5,6 #10,20,30,255 L0", "1,2,3-4,5,6 #10,20,31,255 L0",
                                                          "1,2,3-4,5,6 #10,20,30,255 L1",
                                                          "101,202,3-104,205,6 #10,20,30,255 L0"}));
    EXPECT_EQ(Lines(manager, 1), (std::vector<std::string>{"1,2,3-4,5,6 #10,20,30,255 L0", "1,2,3-4,5,6 #10,20,30,255 L0"}));

    // The frame draws both lists (here through a draw action that is not GL's: nothing is
    // drawn) and drops the per-frame one.
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    EXPECT_TRUE(Lines(manager, 0).empty());
    EXPECT_EQ(Lines(manager, 1).size(), 2u);
    ASSERT_EQ(manager->ClearLines(), S_OK);
    EXPECT_TRUE(Lines(manager, 1).empty());
}

TEST_F(RenderManager, RectanglesAreFourLinesInTheirOrder)
{
    QimPtr<XRenderManager> generic = QimNewObject<XRenderManager>();
    const XMath::XVector2f centre = {10, 20};
    // A centre of (10, 20) with width 4 and height 6 spans x 8 to 12 and y 17 to 23. The edges
    // come out as y 23, x 12, y 17 and x 8, each with z 0 and alpha 255.
    generic->AddRectangle(2, &centre, 4, 6, 1, 2, 3, 1);
    EXPECT_EQ(Lines(generic, 1), (std::vector<std::string>{"8,23,0-12,23,0 #1,2,3,255 L2", "12,17,0-12,23,0 #1,2,3,255 L2",
                                                          "12,17,0-8,17,0 #1,2,3,255 L2", "8,23,0-8,17,0 #1,2,3,255 L2"}));
}

TEST_F(RenderManager, DeviceOptionsAndTheRemainingOperations)
{
    // Each row pairs a setter and getter, as member pointers, with the bit they share in the
    // device options.
    for (auto [set, get, bit] : {std::tuple{&XIPhoneRenderManager::SetDeviceOptionA, &XIPhoneRenderManager::GetDeviceOptionA, 0},
                                 std::tuple{&XIPhoneRenderManager::SetDeviceOptionB, &XIPhoneRenderManager::GetDeviceOptionB, 1},
                                 std::tuple{&XIPhoneRenderManager::SetDeviceOptionC, &XIPhoneRenderManager::GetDeviceOptionC, 2}}) {
        // Only the lowest bit of the argument counts: 3 turns the option on and 2 turns it off.
        EXPECT_EQ(((*manager).*set)(3), S_OK);
        EXPECT_EQ(((*manager).*get)(), 1u);
        // Compares the whole option word. This works because each round turns its own option off
        // again before the next one starts.
        EXPECT_EQ(manager->GetDeviceOptions(), 1u << bit);
        ((*manager).*set)(2);
        EXPECT_EQ(((*manager).*get)(), 0u);
    }
    // Without a GL draw action the switches do nothing.
    EXPECT_EQ(manager->SetTextureMapSwitch(1), S_OK);
    // The setter reports S_OK even though nothing was switched, so its result does not tell
    // whether the switch took effect.
    EXPECT_EQ(manager->GetTextureMapSwitch(), 0u);
    EXPECT_EQ(manager->GetDrawStatistic(), 0);
    EXPECT_EQ(manager->GetContextInfo1(), 0u);
    Start(1);
    // These are the recording context's fixed values. Before Start there was no context, and the
    // answer was 0.
    EXPECT_EQ(manager->GetContextInfo1(), 0x11u);
    EXPECT_EQ(manager->GetContextInfo2(), 0x22u);
    EXPECT_EQ(manager->SetShaderSwitch(1), S_OK);
    EXPECT_EQ(manager->GetShaderSwitch(), 0u);
    EXPECT_EQ(manager->RenderFrameAlternate(), E_NOTIMPL);
    EXPECT_EQ(manager->EmptyOperation(), S_OK);
    EXPECT_EQ(manager->UnimplementedOperation(), E_NOTIMPL);
    EXPECT_EQ(manager->GetStateFlag(), 0);
    QimPtr<XRenderManager> generic = QimNewObject<XRenderManager>();
    EXPECT_EQ(generic->EmptyOperation(), E_NOTIMPL);
}

// The display mode goes back at shut-down only when it was changed.
TEST_F(RenderManager, ShutdownRestoresAChangedMode)
{
    Start(1);
    ASSERT_EQ(manager->Shutdown(), S_OK);
    // The mode byte is 0 here, so shutting down leaves the display mode alone.
    EXPECT_EQ(DeviceTrace(), "");
    XScreenSettings settings = *manager->GetScreenDescription();
    settings.flagBytes[0] = 1;
    // Set while the manager is shut down, so the next Initialise already runs with the changed
    // mode.
    manager->SetScreenDescription(&settings);
    ASSERT_EQ(manager->Initialise(), S_OK);
    DeviceTrace().clear();
    ASSERT_EQ(manager->Shutdown(), S_OK);
    EXPECT_EQ(DeviceTrace(), "RestoreMode ");
}

// The four profiling events are declared by the first frame of the process, never again.
TEST_F(RenderManager, ProfilingEventsAreDeclaredOnce)
{
    Start(1);
    // Each event takes the next number, so events made before and after a frame show how many the
    // frame declared.
    const ProfileEvent before("before");
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    const ProfileEvent between("between");
    // If this event gets 5 and the frame declares 6 to 9, the next gets 10, and 10 - 5 - 1 is 4.
    // The result is 0 when an earlier test in the same process has already rendered a frame.
    const uint32_t declared = between.uNumber - before.uNumber - 1;
    EXPECT_TRUE(declared == 0 || declared == 4) << declared;
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    const ProfileEvent after("after");
    // Consecutive numbers mean that the second frame declared nothing.
    EXPECT_EQ(after.uNumber, between.uNumber + 1);
}

}  // namespace
