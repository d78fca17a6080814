// The fixture of the application tests: the engine with every module an application starts
// (scene, GL back end, render, input, zip, the application unit), a small off-screen GL
// surface, temporary game and writable folders, and a recording audio manager under the
// audio manager's class id.
#pragma once
#include <string>
#include <vector>

#include "src/app/AppModule.h"
#include "src/app/IXAudioManager.h"
#include "src/app/input/XInputModule.h"
#include "src/qimhelp/QimHelpModule.h"
#include "src/qimhelp/QimTaskAppBase.h"
#include "src/render/XRenderManager.h"
#include "src/scene/SceneModule.h"
#include "src/zip/XZipModule.h"
#include "tests/support/GlTest.h"
#include "tests/support/StorageTestFolders.h"

// What the recording audio manager and the test applications were told, in order.
std::vector<std::string>& AppTrace();

class RecordingAudio : public QimObject<IXAudioManager, QIM::OnHeap> {
    QIM_DECLARE_CLASS(RecordingAudio)
public:
    HRESULT Init(bool a, bool b, bool c) override;
    HRESULT Update(uint32_t ms) override;
};

// An application that records its hooks and the steps its updates get.
class TestApp : public QimHelp::QimTaskAppBase {
public:
    void ReadCommandLine() override;
    void OnSetupScene() override;
    void Update(uint32_t ms) override
    {
        steps.push_back(ms);
        QimTaskAppBase::Update(ms);
    }
    HRESULT OnFrameUpdated() override;
    void OnRunBegin() override { AppTrace().push_back("OnRunBegin"); }
    uint32_t OnEvent259(const XAppEvent*) override;
    uint32_t OnEvent260(const XAppEvent*) override;

    std::vector<uint32_t> steps;
    uint32_t quitAfterFrames = 0;  // 0: never
};

class AppTest : public GlTest {
protected:
    void QueueTestClasses() override;
    void SetUp() override;
    void TearDown() override;

    // Starts the application with the words as its command line (none: the command file).
    void Start(const char* pCommandLine = "/W:8 /H:8");
    void WriteGameFile(const std::string& name, const std::string& bytes) { folders->WriteFile(folders->Game() + "/" + name, bytes); }

    std::unique_ptr<StorageTestFolders> folders;
    std::unique_ptr<TestApp> app;
};
