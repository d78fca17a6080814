/*
 * Runs a task application under test and writes down what it is told. The application's hooks and
 * the recording audio manager append lines to one shared trace, which SetUp empties so that a test
 * can compare the order of events. Start hands over a command line and initialises the
 * application; TearDown shuts it down before its folders and the engine beneath it go.
 */
#include "tests/qimhelp/AppTest.h"

#include "src/app/sound/XSoundModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"

QIM_BEGIN_INTERFACE_MAP(RecordingAudio)
QIM_INTERFACE_ENTRY(IID_IXAudioManager, IXAudioManager)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXTypedObject)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(RecordingAudio, RecordingAudio, &CLSID_XAudioMan, kClassKindPlain, nullptr)

std::vector<std::string>& AppTrace()
{
    // Made at the first call and kept for the whole process, so lines outlive a test until SetUp
    // clears them.
    static std::vector<std::string> s_trace;
    return s_trace;
}

namespace {

// A null pointer gives "render-", any other "render+", which keeps addresses out of the compared
// text.
std::string Presence(const char* what, const void* p) { return std::string(what) + (p ? "+" : "-"); }

}  // namespace

HRESULT RecordingAudio::Init(bool a, bool b, bool c)
{
    // The cast needs the running application to be a QimTaskAppBase, and the render manager must
    // exist by now because it is dereferenced below.
    auto* app = static_cast<QimHelp::QimTaskAppBase*>(QimHelp::QimAppBase::GetInstance());
    AppTrace().push_back(std::string("audio.Init ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0") + " " +
                         Presence("context", app->GetRenderManager()->GetRenderContext()) + " " +
                         Presence("input", app->GetInputService()));
    return S_OK;
}

HRESULT RecordingAudio::Update(uint32_t ms)
{
    AppTrace().push_back("audio.Update " + std::to_string(ms));
    return S_OK;
}

void TestApp::ReadCommandLine()
{
    AppTrace().push_back("ReadCommandLine " + Presence("tasks", GetTaskManager()) + " " +
                         Presence("render", GetRenderManager()) + " " + Presence("audio", GetAudioManager()));
    QimTaskAppBase::ReadCommandLine();
}

void TestApp::OnSetupScene()
{
    // The render manager is dereferenced here, so it must be made before this hook; its context
    // may still be null.
    AppTrace().push_back("OnSetupScene " + Presence("render", GetRenderManager()) + " " +
                         Presence("context", GetRenderManager()->GetRenderContext()) + " " +
                         Presence("camera", GetCamera()) + " " + Presence("audio", GetAudioManager()));
}

HRESULT TestApp::OnFrameUpdated()
{
    // Update records a step before its base runs, so a limit of 2 quits once two steps are in the
    // list.
    if (quitAfterFrames && steps.size() >= quitAfterFrames) Quit();
    return S_OK;
}

uint32_t TestApp::OnEvent259(const XAppEvent*)
{
    AppTrace().push_back("OnEvent259");
    return 7;
}

uint32_t TestApp::OnEvent260(const XAppEvent*)
{
    AppTrace().push_back("OnEvent260");
    return 7;
}

void AppTest::QueueTestClasses()
{
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    GlTest::QueueTestClasses();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueInputModuleClasses();
    RegisterInputUnit();
    QueueRenderModuleClasses();
    RegisterRenderUnit();
    QueueZipModuleClasses();
    RegisterZipUnit();
    QueueQimHelpModuleClasses();
    RegisterQimHelpUnit();
    QueueSoundModuleClasses();
    RegisterSoundUnit();
    QimClass::QueueRegistration(RecordingAudio::GetClassObject());
}

void AppTest::SetUp()
{
    GlTest::SetUp();
    AppTrace().clear();
    folders = std::make_unique<StorageTestFolders>();
}

void AppTest::TearDown()
{
    // The application is null if a test never called Start or has already reset it.
    if (app) app->Shutdown();
    app.reset();
    folders.reset();
    // A failed assertion in Start returns before its own reset, so the pointer to its local words
    // is dropped here too.
    QimHelp::SetCommandLine(nullptr);
    XActionClass::ReleaseClassTables();
    XStateManagerSingleton::Stop();
    GlTest::TearDown();
}

void AppTest::Start(const char* pCommandLine)
{
    QimHelp::StringList words;
    if (pCommandLine) {
        words.SetFromText(pCommandLine);
        QimHelp::SetCommandLine(&words);
    }
    app = std::make_unique<TestApp>();
    ASSERT_EQ(app->Init("TestApp", 1), S_OK);
    QimHelp::SetCommandLine(nullptr);
}
