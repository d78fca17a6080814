// A match dressed in its theme on the test pbuffer, headless: the background manager loads the
// built "Sport" theme bundle, builds its scenery from the set-up store's record and asks the
// audio manager for its music; the theme's scenery and the sprites of its running ambient
// emitters come out in the pixels.
#include <bit>
#include <cstring>
#include <filesystem>

#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/data/setup/ThemeRecord.h"
#include "game/framework/TaskMan.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/background/BackgroundMan.h"
#include "game/world/background/BaseBackground.h"
#include "game/world/background/MiniEmitterMan.h"
#include "src/core/storage/IXStorage.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/scene/images/XImage.h"
#include "tests/game/audio/AudioTest.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"
#include "tests/game/world/mesh/MeshGlTest.h"

namespace {

class MatchSceneGl : public MeshGlTest {
protected:
    // Every scene the theme's emitters draw in: up to the snow behind the scenery (11).
    int32_t LayerCount() const override { return 12; }
    // The theme bundle's models besides the fixture's own.
    uint32_t MeshPoolSize() const override { return 8; }

    void SetUp() override
    {
        MeshGlTest::SetUp();
        // The theme bundle brings its own "Sport".
        ASSERT_EQ(resources->UnloadBundle("meshes"), S_OK);
        // The built bundle and its string tables in the game folder's bundles, as the game has them.
        for (const char* file : {"SportTheme.bdl", "BundleStrings.qim"})
            std::filesystem::copy_file(std::string(QIM_CONTENT_DIR "/Bundles/") + file, folders.Game() + "/Bundles/" + file);
        QimPtr<XMultiStorage> chain =
            static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
        QimPtr<IXStorage> files;
        files.Attach(XIPhoneStorage::Create(""));
        ASSERT_EQ(chain->AddStorage(files), S_OK);
        ASSERT_EQ(chain->AddAlias("bundles", (folders.Game() + "/Bundles").c_str(), nullptr), S_OK);
        SetDefaultStorage(chain);
        ASSERT_EQ(resources->LoadBundleStringTables("bundles:/BundleStrings.qim"), S_OK);
        for (const SceneLayerBinding& b : g_SceneLayers) resources->RegisterSceneName(b.pName, b.uLayer);
        // Every layer looks down on the sun of the scenery: x -140 to 20, y 340 to 500, 20 units
        // a pixel, all depths up to 1000 in front of the eye.
        for (int32_t layer = 0; layer < LayerCount(); ++layer) {
            QimPtr<XCamera> camera = QimNewObject<XCamera>();
            const XMath::XVector3f eye = {-60, 420, 0}, target = {-60, 420, -1}, up = {0, 1, 0};
            camera->SetEyePosition(&eye);
            camera->SetTargetPosition(&target);
            camera->SetUpVector(&up);
            const XProjectionParameters ortho = {-80, 80, -80, 80, 0, 1000, 1};
            ASSERT_EQ(camera->SetProjectionParameters(&ortho), S_OK);
            ASSERT_EQ(manager->SetCamera(layer, camera), S_OK);
        }
    }
    void TearDown() override
    {
        SetDefaultStorage(nullptr);
        MeshGlTest::TearDown();
    }
};

void SetWord(AmbientEmitterDesc& d, uint32_t i, float value) { d.auWords[i] = std::bit_cast<uint32_t>(value); }

// The record puts the scenery at (240, 0, -280); the model's sun, a disc of radius 28 texels on
// a quad of 64 texels and 100 units, stands at (-300, 420) in it: centre (-60, 420), radius
// 43.75. The pixel centres lie 10, 30, 50 and 70 units either side of it, so the disc covers
// pixels 2 to 5 both ways (30, 30 is 42.4 away, 50, 10 is 51) and the sky (100, 170, 230) the
// rest. The still emitter's particles are born at (-120, 360), depth -100, in front of the
// scenery, with half size 20: pixels 0 and 1 both ways.
TEST_F(MatchSceneGl, TheThemeModelAndItsEmitterSpritesAreDrawnAndTheMusicIsAskedFor)
{
    FakeAudioDevice* device = StartTestAudio();
    ASSERT_TRUE(device);
    device->m_files["/res/Audio/Music/sport.caf"] = {};
    QimPtr<BaseTask> tasks(CreateTask(CLSID_TaskMan));
    ASSERT_TRUE(tasks);
    {
        GameDataMan store;
        store.Init();
        store.GetGameData()->SetThemeName(XString("Sport"));
        GameFlow flow;
        const ThemeRecord* sport = store.FindTheme("Sport");
        ASSERT_TRUE(sport);
        ASSERT_GE(sport->NumEmitters, 2u);
        const char* first = sport->Emitters[0].SpriteSet;
        const char* second = sport->Emitters[1].SpriteSet;
        ASSERT_STREQ(first, "confetti_Sport");
        ASSERT_STREQ(second, "confetti_Sport_002");
        LoadSpriteSets({first, second});

        QimPtr<BackgroundMan> man(static_cast<BackgroundMan*>(CreateTaskObject(CLSID_BackgroundMan)));
        ASSERT_TRUE(man);
        g_pTaskMan->SetRoot(man);
        g_pTaskMan->TimedUpdate(0);
        BaseBackground* background = man->GetBackground();
        ASSERT_TRUE(background);
        ASSERT_TRUE(background->GetScenery()->IsLoaded()) << "the model of the built theme bundle";
        EXPECT_GE(background->GetSuddenDeathClip(), 0);
        EXPECT_GE(background->GetSuddenDeathLoopClip(), 0);
        ASSERT_TRUE(man->GetMusicTrack());
        const auto& music = OpenALSoundPlayer::GetInstance()->GetChannel(0);
        EXPECT_TRUE(music.bActive) << "the music request reached the player";
        EXPECT_STREQ(music.szPath, "/res/Audio/Music/sport.caf");

        // The record's emitters run with the scene but are born above this view; the same record
        // with a still emitter of its first sprite set in its first scene puts particles in it.
        ThemeRecord record = *sport;
        record.NumEmitters = 1;
        AmbientEmitterDesc& still = record.Emitters[0];
        std::memset(still.auWords, 0, sizeof still.auWords);
        still.auWords[0] = still.auWords[1] = 0xFFFF00FFu;  // magenta, opaque, all the way
        still.auWords[2] = sport->Emitters[0].auWords[2];
        SetWord(still, 3, -100.0f);  // depth to
        SetWord(still, 4, -100.0f);  // depth from
        SetWord(still, 5, -120.0f);  // x from
        SetWord(still, 6, -120.0f);  // x to
        SetWord(still, 7, 360.0f);   // born at y
        SetWord(still, 8, 600.0f);   // top
        SetWord(still, 11, 0.1f);    // interval
        SetWord(still, 12, 20.0f);   // size
        background->Build(&record);

        // Five frames of 0.07 s: 0.35 s, three particles of the still emitter by then.
        for (uint32_t frame = 1; frame <= 5; ++frame) g_pTaskMan->FrameUpdate(70 * frame);
        MiniEmitterMan* emitters = background->GetEmitters();
        ASSERT_TRUE(emitters);
        const MiniEmitter* made = emitters->GetEmitter(MiniEmitterMan::GetGroup(still.auWords[2]), 1);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetCount(), 3u);

        ASSERT_EQ(resources->Update(0.0f), S_OK);
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        const Rgba kSky = {100, 170, 230, 255}, kSun = {255, 240, 150, 255}, kMagenta = {255, 0, 255, 255};
        ExpectAt({{2, 2}, {5, 5}, {2, 5}, {5, 2}, {3, 4}}, kSun, "the scenery's sun");
        ExpectAt({{6, 3}, {3, 6}, {7, 7}, {2, 1}, {1, 2}, {0, 7}, {7, 0}}, kSky, "the scenery's sky");
        ExpectAt({{0, 0}, {1, 1}, {0, 1}, {1, 0}}, kMagenta, "the emitter's sprites");

        // A second of ticks: the idle clip lifts the sun by 8 units (420 to 436 in 2 s), so the
        // lower corners of the disc's pixels, now 38 below and 30 beside its centre, leave it.
        for (int tick = 0; tick < 50; ++tick) g_pTaskMan->TimedUpdate(0);
        ASSERT_EQ(resources->Update(0.0f), S_OK);
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        ExpectAt({{2, 3}, {3, 2}, {4, 2}, {5, 3}}, kSun, "the sun in its idle clip");
        ExpectAt({{2, 2}, {5, 2}, {2, 6}}, kSky, "where the sun was");
        ExpectAt({{0, 0}, {1, 1}}, kMagenta, "the emitter's sprites");
        g_pTaskMan->ClearRoot();
    }
    tasks = nullptr;
    StopTestAudio();
}

}  // namespace
