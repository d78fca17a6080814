// The task application's start-up on the test surface with the real render manager: the
// order of its steps, the storages it mounts, the command file and the base camera.
#include <gtest/gtest.h>

#include <filesystem>

#include "src/app/TimerService.h"
#include "src/app/input/InputService.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XLog.h"
#include "tests/qimhelp/AppTest.h"

namespace {

using AppStartup = AppTest;

TEST_F(AppStartup, StepsRunInOrderWithTheirManagers)
{
    Start();
    // The command line is read with the task manager made and before the render manager; the
    // scene is set up before the render manager's devices exist; the audio comes after them
    // and before the input service.
    EXPECT_EQ(AppTrace(), (std::vector<std::string>{"ReadCommandLine tasks+ render- audio-",
                                                     "OnSetupScene render+ context- camera+ audio-",
                                                     "audio.Init 001 context+ input-"}));
    EXPECT_STREQ(app->GetName().c_str(), "TestApp");
    XString host;
    Qimmo::GetInstance()->GetHostName(host);
    EXPECT_STREQ(host.c_str(), "TestApp");
    EXPECT_EQ(QimHelp::QimAppBase::GetInstance(), app.get());

    TaskManager* tasks = app->GetTaskManager();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks, g_pTaskManager);
    EXPECT_EQ(tasks->GetMode(), 1);
    // Root, the timer, then the input service.
    BaseTask* input = app->GetInputService();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(tasks->IsValidHandle(input->GetHandle()));
    EXPECT_EQ(tasks->GetParent(input->GetHandle()), kRootTaskHandle);
    EXPECT_EQ(TimerService::GetClassObject()->GetLiveCount(), 1u);

    IXRenderManager* render = app->GetRenderManager();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render, GetRenderManager());
    EXPECT_NE(render->GetRenderContext(), nullptr);
    EXPECT_EQ(render->GetScreenDescription()->width, 8);
    EXPECT_EQ(render->GetScreenDescription()->height, 8);
    EXPECT_EQ(render->GetCameraCount(), 1);
    EXPECT_EQ(render->GetCamera(0), app->GetCamera());
    EXPECT_EQ(app->GetScene(), render->GetScene());
    EXPECT_NE(app->GetScene(), nullptr);

    // The base camera looks from (7, 10, 4) at the origin through a 1.28 x 0.96 perspective
    // window from 1 to 1000.
    IXCamera* camera = app->GetCamera();
    const XMath::XVector3f* eye = camera->GetEyePosition();
    const XMath::XVector3f* target = camera->GetTargetPosition();
    const XMath::XVector3f* up = camera->GetUpVector();
    EXPECT_EQ((std::array<float, 3>{eye->x, eye->y, eye->z}), (std::array<float, 3>{7, 10, 4}));
    EXPECT_EQ((std::array<float, 3>{target->x, target->y, target->z}), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ((std::array<float, 3>{up->x, up->y, up->z}), (std::array<float, 3>{0, 1, 0}));
    const XProjectionParameters* p = camera->GetProjectionParameters();
    EXPECT_EQ((std::array<float, 6>{p->Left, p->Right, p->Bottom, p->Top, p->Near, p->Far}),
              (std::array<float, 6>{-0.64f, 0.64f, -0.48f, 0.48f, 1.0f, 1000.0f}));
    EXPECT_EQ(p->Orthographic, 0);

    // Every class is initialised by the start-up.
    for (QimClass* c = QimClass::GetFirstRegistered(); c; c = c->GetNextRegistered())
        EXPECT_TRUE(c->IsInitialised()) << c->GetName();
}

TEST_F(AppStartup, DefaultsBeforeAnyOption)
{
    QimHelp::QimTaskAppBase* base = nullptr;
    TestApp fresh;
    base = &fresh;
    EXPECT_EQ(base->GetWidth(), 1024u);
    EXPECT_EQ(base->GetHeight(), 768u);
    EXPECT_EQ(base->GetRunFlags(), QimHelp::kAppRunning);
    EXPECT_EQ(base->GetDisplayFlags(), QimHelp::kDisplayFullScreen);
    EXPECT_EQ(base->GetRefreshRate(), 60);
    EXPECT_EQ(base->GetPauseDepth(), 0);
    EXPECT_EQ(base->GetFrameCount(), 0u);
    const uint8_t* audio = base->GetAudioFlags();
    EXPECT_EQ((std::array<uint8_t, 3>{audio[0], audio[1], audio[2]}), (std::array<uint8_t, 3>{0, 0, 1}));
    const XScreenSettings s = base->GetDisplaySettings();
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, 768);
    EXPECT_EQ(s.colourDepth[0], 24);
    EXPECT_EQ(s.colourDepth[1], 32);
    EXPECT_EQ(s.flagBytes[1], 1);  // full screen
}

TEST_F(AppStartup, TheCommandFileIsReadThroughTheMountedGameFolder)
{
    // No command line: "Default.cfg" of the game folder, which names a second file.
    WriteGameFile("Default.cfg", "/W:8\t//H:600\r\n/H:8 /WIN \"/CONFIG:More Settings.cfg\" /Unknown:5 /NOAUDIO\n");
    WriteGameFile("More Settings.cfg", "/REFRESH:75 /LOG:WARN\n");
    const uint32_t logMask = GetLogMask();
    Start(nullptr);
    EXPECT_EQ(GetLogMask(), 54u);
    SetLogMask(logMask);
    EXPECT_EQ(app->GetWidth(), 8u);
    EXPECT_EQ(app->GetHeight(), 8u);
    EXPECT_EQ(app->GetDisplayFlags() & QimHelp::kDisplayFullScreen, 0);
    EXPECT_STREQ(app->GetConfigFile().c_str(), "More Settings.cfg");
    EXPECT_EQ(app->GetRefreshRate(), 75);
    EXPECT_EQ(AppTrace().back(), "audio.Init 111 context+ input-");
    // The application's storage chain is the default storage; the game folder is its first
    // (and write) storage.
    EXPECT_EQ(GetDefaultStorage(), static_cast<IXStorage*>(app->GetStorage()));
    EXPECT_EQ(app->GetStorage()->GetStorageCount(), 1u);
}

TEST_F(AppStartup, AMissingDefaultCommandFileIsIgnored)
{
    Start(nullptr);  // no "Default.cfg"
    EXPECT_EQ(app->GetWidth(), 1024u);
}

TEST_F(AppStartup, AMissingConfigurationFileIsIgnored)
{
    Start("/W:8 /H:8 /CONFIG:Absent.cfg");
    EXPECT_EQ(app->GetWidth(), 8u);
    EXPECT_STREQ(app->GetConfigFile().c_str(), "Absent.cfg");
}

TEST_F(AppStartup, CommandFilesAreConfinedToTheStorageFolders)
{
    // A file beside the game folder, named through "..", stays unread.
    folders->WriteFile(std::filesystem::path(folders->Game()).parent_path().string() + "/Outside.cfg", "/W:1234");
    Start("/W:8 /H:8 /CONFIG:../Outside.cfg");
    EXPECT_EQ(app->GetWidth(), 8u);
}

TEST_F(AppStartup, CommandFilesThatNameEachOtherAreEachReadOnce)
{
    WriteGameFile("A.cfg", "/REFRESH:1 /CONFIG:B.cfg");
    WriteGameFile("B.cfg", "/REFRESH:2 /CONFIG:A.cfg");
    Start("/W:8 /H:8 /CONFIG:A.cfg");
    EXPECT_EQ(app->GetRefreshRate(), 2);
    EXPECT_STREQ(app->GetConfigFile().c_str(), "A.cfg");
}

TEST_F(AppStartup, ArchivesAndFoldersMountInFront)
{
    Start();
    WriteGameFile("Sub/Inner.cfg", "inner");
    std::filesystem::copy_file("fixtures/Mounted.zip", folders->Game() + "/Mounted.ZIP");
    EXPECT_EQ(app->MountArchive("Sub"), S_OK);
    EXPECT_EQ(app->MountArchive("Mounted.ZIP"), S_OK);  // the suffix in any case
    ASSERT_EQ(app->GetStorage()->GetStorageCount(), 3u);
    XFile file;
    ASSERT_EQ(file.Open("Zipped.cfg", kStorageRead), S_OK);  // from the archive
    char text[32] = {};
    uint32_t count = 0;
    EXPECT_EQ(file.Read(text, sizeof(text) - 1, &count), S_OK);
    EXPECT_STREQ(text, "/H:321 /REFRESH:50");
    ASSERT_EQ(file.Open("Inner.cfg", kStorageRead), S_OK);  // from the folder
    file.Close();
    // A missing archive gives the open's failure and mounts nothing.
    HRESULT missing = app->MountArchive("Absent.zip");
    EXPECT_LT(missing, 0);
    EXPECT_EQ(missing, kStreamOpenFailed);
    EXPECT_EQ(app->GetStorage()->GetStorageCount(), 3u);
    // Added storages go to the end or the front.
    QimPtr<XIPhoneStorage> extra;
    extra.Attach(XIPhoneStorage::Create(""));
    EXPECT_EQ(app->AddStorage(extra, true), S_OK);
    EXPECT_EQ(app->GetStorage()->GetStorage(3), static_cast<IXStorage*>(extra.get()));
}

TEST_F(AppStartup, ShutdownKillsTasksAndLetsTheResourceManagerGo)
{
    Start();
    TaskManager* tasks = app->GetTaskManager();
    const uint32_t input = app->GetInputService()->GetHandle();
    Qimmo* root = Qimmo::GetInstance();
    ASSERT_NE(root->FindService(CLSID_XGraphicalResourceManager), nullptr);
    EXPECT_EQ(app->Shutdown(), S_OK);
    EXPECT_FALSE(tasks->IsValidHandle(input));
    EXPECT_EQ(TimerService::GetClassObject()->GetLiveCount(), 0u);
    EXPECT_EQ(app->GetRenderManager(), nullptr);
    EXPECT_EQ(root->FindService(CLSID_XGraphicalResourceManager), nullptr);
    // The previous default storage returns with the application's end.
    IXStorage* chain = app->GetStorage();
    app.reset();
    EXPECT_NE(GetDefaultStorage(), chain);
}

}  // namespace
