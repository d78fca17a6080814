// The game's boot through the shell's entry points on an off-screen GL surface with the built
// bundles: the application's aliases, scene layers, cameras and projection, the start-up
// service's schedule driven through the engine task manager, and matches entered through the
// flow showing their landscape.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "game/app/GameFlow.h"
#include "game/app/GameLogic.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/app/StartUp.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/LoadMan.h"
#include "game/framework/ParserMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/ScreenDarken.h"
#include "game/match/input/RawInputTranslator.h"
#include "game/screens/match/GenericScreen.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/XAudioMan.h"
#include "game/world/background/FrontendBackground.h"
#include "game/world/landscape/XBitmapLandscape.h"
#include "game/world/landscape/iPhoneLandscape.h"
#include "net/NetworkMan.h"
#include "platform/EglOffscreenSurface.h"
#include "platform/shell/EngineEntry.h"
#include "src/app/TaskManager.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/input/XTouchQueue.h"
#include "src/core/object/Qimmo.h"
#include "src/core/object/XViewGlobals.h"
#include "src/core/storage/IXStorage.h"
#include "src/core/storage/XEngineSettings.h"
#include "src/render/XRenderManager.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/actions/XDrawAction.h"
#include "src/scene/nodes/XNode.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/StorageTestFolders.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kTablet = 6;
constexpr uint32_t kPhone = 4;

// Each test boots the whole engine in a folder of its own. The order matters: SetUp makes a GL
// context current and fills the folder, Start boots from them, and TearDown shuts the application
// down before either is taken away.
class GameBoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // This small surface only supplies a current GL context. The tests that read pixels back
        // make a 960 x 640 one for themselves, the size given to gWidth and gHeight below.
        m_surface = EglOffscreenSurface::Create(16, 16, EglColourFormat::kRgba8888, &error);
        // A skip here leaves the folders and the capture null, yet GoogleTest still calls
        // TearDown, which therefore has to cope with members that were never made.
        if (!m_surface || !m_surface->MakeCurrent()) GTEST_SKIP() << "no GL surface: " << error;
        m_folders = std::make_unique<StorageTestFolders>();
        // The content is copied, not used in place, because tests delete, rename and overwrite
        // bundles. An entry that was not built is passed over, and its absence then shows in the
        // tests that need it.
        for (const char* sub : {"Bundles", "Language", "AllTxtFiles.bin"}) {
            const fs::path from = fs::path(QIM_CONTENT_DIR) / sub;
            if (fs::exists(from))
                fs::copy(from, fs::path(m_folders->Game()) / sub,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        // Kept because the language is a global which the bundle test changes for each of its
        // cases; TearDown puts it back.
        m_oldLanguage = g_SystemLanguage;
        gWidth = 960;
        gHeight = 640;
        const std::string game = m_folders->Game() + "/";
        std::snprintf(g_GamePath, sizeof(g_GamePath), "%s", game.c_str());
    }
    void TearDown() override
    {
        m_capture.reset();
        // Runs after every test, also when the test has shut the application down itself or was
        // skipped before Start, so a call with no application running has to be harmless. It comes
        // while the GL context is still current and the game folder still exists.
        AppShutdown();
        SetDeviceType(kPhone);
        g_SystemLanguage = m_oldLanguage;
        m_folders.reset();
        if (m_surface) m_surface->ReleaseCurrent();
        m_surface.reset();
    }

    // The device type is set first because the choice of bundles depends on it, and the capture is
    // made before the engine so that the files opened during the boot are in it. After AppShutdown
    // it can be called again for another boot. A failed ASSERT in this helper leaves only the
    // helper; the calling test runs on.
    void Start(uint32_t deviceType = kPhone)
    {
        SetDeviceType(deviceType);
        m_capture = std::make_unique<DebugCapture>();
        ASSERT_EQ(StartEngine(), S_OK);
        ASSERT_NE(g_pApp, nullptr);
        ASSERT_NE(g_pStartUp, nullptr);
    }
    // Call it before Start when the bundle is opened during the boot. A name that is not in the
    // folder removes nothing and raises no error, so a misspelt one shows only in the expectations
    // that follow.
    void RemoveBundle(const char* pName) { fs::remove(fs::path(m_folders->Game()) / "Bundles" / pName); }

    // Engine frames of 20 ms until the start-up service has counted the ticks.
    void RunToTick(uint32_t ticks)
    {
        // The work of tick N shows once the count has reached N + 1: what is due at tick 25 is
        // absent after RunToTick(25) and present after RunToTick(26). The guard stops a stalled
        // service after 1000 frames, 20000 ms of engine time. A count already past the wanted one
        // fails the check below, as the loop cannot go back.
        for (int guard = 0; g_pStartUp->m_uTicks < ticks && guard < 1000; ++guard) g_pApp->FrameUpdate(20);
        ASSERT_EQ(g_pStartUp->m_uTicks, ticks);
    }
    // The bundle files opened so far, by file name, in order.
    std::vector<std::string> OpenedBundles() const
    {
        std::vector<std::string> names;
        const std::string marker = "/Bundles/";
        for (const std::string& piece : m_capture->Pieces()) {
            // A search from the end limited to position 0 is a test for the prefix, so text that
            // only mentions "Opening " further on is not taken for a file.
            if (piece.rfind("Opening ", 0) != 0) continue;
            const size_t at = piece.find(marker);
            if (at == std::string::npos) continue;
            // The name starts 9 characters, the marker's length, after the match and stops one
            // short of the piece's end, which leaves out the single character that follows the
            // file name.
            names.push_back(piece.substr(at + marker.size(), piece.size() - at - marker.size() - 1));
        }
        return names;
    }
    // No reference added; the root holds the service.
    static IXGraphicalResourceManager* Resources()
    {
        IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XGraphicalResourceManager);
        void* p = nullptr;
        if (!service || service->QueryInterface(IID_IXGraphicalResourceManager, &p) < 0) return nullptr;
        // QueryInterface has added a reference, which is given back at once. The pointer returned
        // is borrowed: callers must not release it, nor keep it past the shutdown of the engine
        // that holds the service.
        static_cast<IXGraphicalResourceManager*>(p)->Release();
        return static_cast<IXGraphicalResourceManager*>(p);
    }

    std::unique_ptr<EglOffscreenSurface> m_surface;
    std::unique_ptr<StorageTestFolders> m_folders;
    std::unique_ptr<DebugCapture> m_capture;
    int32_t m_oldLanguage = 0;
};

TEST_F(GameBoot, AliasesResolveUnderTheGameFolder)
{
    Start();
    const std::string g = m_folders->Game();
    const std::pair<const char*, std::string> cases[] = {
        {"ROOT:x", g + "/x"},
        {"common:/x", g + "/x"},
        {"data:/x", g + "/x"},
        {"bundles:/x", g + "/Bundles/x"},
        {"preload:/x", g + "/Bundles/x"},
        {"audio:/x", g + "/Audio/x"},
        {"video:/x", g + "/Movie/x"},
        {"update:/x", g + "/x"},
    };
    // Only path text is compared, so the Audio and Movie folders need not exist. Normalising both
    // sides folds doubled slashes, which the game folder's closing slash and a name such as
    // "data:/x" could otherwise bring in.
    for (const auto& [name, expected] : cases) {
        XString path;
        ASSERT_EQ(GetDefaultStorage()->ResolvePath(name, &path, nullptr), S_OK) << name;
        EXPECT_EQ(fs::path(path.c_str()).lexically_normal(), fs::path(expected).lexically_normal()) << name;
    }
}

TEST_F(GameBoot, ThirtyNineSceneNamesLandOnThirtySevenLayers)
{
    Start();
    // The bundle string tables list the names in the binding order.
    const std::array<uint8_t, 39> layers = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 14,
                                            15, 12, 13, 16, 17, 18, 19, 20, 21, 20, 21, 22, 23,
                                            24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
    IXGraphicalResourceManager* resources = Resources();
    ASSERT_NE(resources, nullptr);
    // The index is the name's place in the binding order, the value its layer. Names 12 and 13
    // trade layers with 14 and 15, and names 22 and 23 reuse layers 20 and 21; from 24 on a layer
    // is therefore two below its name, ending with name 38 on layer 36. That makes 39 - 2 = 37
    // layers.
    for (uint32_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(resources->ResolveSceneIndex(i), layers[i]) << g_SceneLayers[i].pName;
        EXPECT_EQ(resources->GetSceneBinFlag(layers[i]), 0) << g_SceneLayers[i].pName;
    }
    EXPECT_STREQ(g_SceneLayers[22].pName, "kSceneBlur");
    EXPECT_EQ(resources->ResolveSceneIndex(22), resources->ResolveSceneIndex(20)) << "with the panel overlay";
    EXPECT_STREQ(g_SceneLayers[23].pName, "kSceneFrontendWindow");
    EXPECT_EQ(resources->ResolveSceneIndex(23), resources->ResolveSceneIndex(21)) << "with the panel labels";

    IXRenderManager* render = g_pApp->GetRenderManager();
    // One camera for each layer, not for each name. Layers 0 to 16 share the world camera and 17
    // to 36 the flat one, so moving a layer across that border also changes the projection it is
    // drawn with.
    ASSERT_EQ(render->GetCameraCount(), 37);
    for (int32_t layer = 0; layer < 37; ++layer)
        EXPECT_EQ(render->GetCamera(layer), layer <= 16 ? g_pApp->GetCamera() : g_pApp->Get2DCamera()) << layer;
}

TEST_F(GameBoot, CamerasAndTheVirtualScreen)
{
    Start();
    // 960 / 640 gives 1.5, and the half width follows from the half height: 0.48 x 1.5 = 0.72.
    // Both are sizes at distance 1 from the eye.
    EXPECT_FLOAT_EQ(g_pApp->m_fAspect, 1.5f);
    EXPECT_FLOAT_EQ(g_pApp->m_fHalfWidth, 0.72f);
    EXPECT_FLOAT_EQ(g_pApp->m_fHalfHeight, 0.48f);
    IXCamera* world = g_pApp->GetCamera();
    const XProjectionParameters* p = world->GetProjectionParameters();
    EXPECT_FLOAT_EQ(p->Left, -0.72f);
    EXPECT_FLOAT_EQ(p->Right, 0.72f);
    EXPECT_EQ((std::array<float, 4>{p->Bottom, p->Top, p->Near, p->Far}), (std::array<float, 4>{-0.48f, 0.48f, 20, 21000}));
    EXPECT_EQ(p->Orthographic, 0);
    const XMath::XVector3f* up = world->GetUpVector();
    EXPECT_EQ((std::array<float, 3>{up->x, up->y, up->z}), (std::array<float, 3>{0, 1, 0}));

    IXCamera* screen = g_pApp->Get2DCamera();
    ASSERT_NE(screen, nullptr);
    const XProjectionParameters* q = screen->GetProjectionParameters();
    EXPECT_EQ((std::array<float, 6>{q->Left, q->Right, q->Bottom, q->Top, q->Near, q->Far}),
              (std::array<float, 6>{0, 480, 0, 272, 10, 1000}));
    EXPECT_NE(q->Orthographic, 0);
    const XMath::XVector3f* eye = screen->GetEyePosition();
    EXPECT_EQ((std::array<float, 3>{eye->x, eye->y, eye->z}), (std::array<float, 3>{0, 0, 700}));

    // From (0, 0, 1000) the view at distance 1000 is 1440 x 960 world units wide and high.
    const XMath::XVector3f from = {0.0f, 0.0f, 1000.0f};
    // The width comes from 2 x 0.72 x 1000 = 1440 and the height from 2 x 0.48 x 1000 = 960, so
    // one virtual pixel of the 480 x 272 screen covers three world units across.
    world->SetEyePosition(&from);
    struct Case {
        float x, y, sx, sy;
        bool on;
    };
    // Worked from the centre: x = 720 gives 240 + 720 / 3 = 480, and 721 gives 480.33, just past
    // the edge. The corner cases show that the borders 0, 480 and 272 still count as on screen.
    for (const Case& c : {Case{0, 0, 240, 136, true}, Case{720, 480, 480, 272, true}, Case{-720, -480, 0, 0, true},
                          Case{721, 0, 480.33334f, 136, false}}) {
        // The depth of 55 must not change the answer. Were it used, the distance would be 945 and
        // x = 720 would land near 494, not on 480.
        const float point[3] = {c.x, c.y, 55.0f};
        float out[3] = {-1, -1, -1};
        AppLink::WorldToScreen(point, out);
        EXPECT_FLOAT_EQ(out[0], c.sx) << c.x;
        EXPECT_FLOAT_EQ(out[1], c.sy) << c.y;
        EXPECT_EQ(out[2], 0.0f);
        EXPECT_EQ(AppLink::IsOnScreen(point), c.on) << c.x;
    }
    // The way back, done in place on an array: 480 is the right edge, so (480 / 480 - 0.5) x 1440
    // = 720. A count of 0, tried last, must leave the value alone.
    float xs[3] = {240, 480, 0};
    AppLink::ScreenToWorldX(xs, 3);
    EXPECT_FLOAT_EQ(xs[0], 0.0f);
    EXPECT_FLOAT_EQ(xs[1], 720.0f);
    EXPECT_FLOAT_EQ(xs[2], -720.0f);
    float ys[2] = {136, 272};
    AppLink::ScreenToWorldY(ys, 2);
    EXPECT_FLOAT_EQ(ys[0], 0.0f);
    EXPECT_FLOAT_EQ(ys[1], 480.0f);
    float untouched = 300.0f;
    AppLink::ScreenToWorldX(&untouched, 0);
    EXPECT_EQ(untouched, 300.0f);
}

TEST_F(GameBoot, LimitsTable)
{
    const std::pair<const char*, uint32_t> cases[] = {
        {"DRM.MaxInstances", 2200}, {"DRM.MaxHooks", 128},    {"MRS.MaxMessages", 128},        {"MRS.MaxInterests", 128},
        {"GRM.MaxBitmaps", 256},    {"GRM.MaxMeshes", 128},   {"GRM.MaxCustom", 320},          {"GRM.MaxSpriteSets", 256},
        {"GRM.MaxText", 512},       {"GRM.MaxNulls", 32},     {"Core.MaxTasks", 768},          {"Core.MessageBufferSize", 16384},
        {"Core.MaxLogicTasks", 128}, {"Core.MaxServiceTasks", 64}, {"QIM.QimClass.InstanceIdTag", 0},
        {"QIM.QimClass.StacktraceTag", 0}, {"QIM.LogFile", 0}, {"QIM.FileBuffering", 0},
    };
    const XEngineSetting* table = GetEngineSettingsTable();
    uint32_t n = 0;
    for (const auto& [key, value] : cases) {
        // The cases walk the table in its own order, one row each, and the check after the loop
        // wants the null key that ends it. A setting added to the table therefore needs its case
        // at the same place here.
        ASSERT_NE(table[n].pKey, nullptr);
        EXPECT_STREQ(table[n++].pKey, key);
        // Filled with a value no case expects, so that a lookup which reports success without
        // writing is caught, above all for the four settings whose value is 0.
        uint32_t got = 0xDEAD;
        EXPECT_EQ(GetEngineSetting(key, &got), S_OK) << key;
        EXPECT_EQ(got, value) << key;
    }
    EXPECT_EQ(table[n].pKey, nullptr);
    uint32_t keep = 77;
    // An unknown key fails and leaves the caller's variable as it was, which lets a caller put its
    // default in first and ignore the result.
    EXPECT_EQ(GetEngineSetting("GRM.MaxParticleSets", &keep), E_FAIL);
    EXPECT_EQ(keep, 77u) << "the engine's own default stays";
}

TEST_F(GameBoot, ScheduleAtTicks25And26And30)
{
    Start();
    ASSERT_NE(XAudioMan::GetInstance(), nullptr);
    EXPECT_EQ(XAudioMan::GetInstance()->GetVolume(), 0.8f) << "full volume, times 0.8";
    StartUp* s = g_pStartUp;
    ASSERT_NE(s->m_pGameLogo, nullptr);
    ASSERT_NE(s->m_pMakerLogo, nullptr);
    EXPECT_EQ(s->m_bTicking, 1);
    // The logos already exist right after the start but are disabled; the tick that brings their
    // bundles in also enables them, as the check after RunToTick(26) shows.
    EXPECT_EQ(s->m_pGameLogo->GetEnableArray()[0], 0);
    EXPECT_EQ(s->m_pMakerLogo->GetPositionArrayConst()[0].x, 258.0f);
    EXPECT_EQ(s->m_pMakerLogo->GetPositionArrayConst()[0].y, 180.0f);

    RunToTick(25);
    EXPECT_EQ(g_pLoadMan, nullptr);
    EXPECT_FALSE(g_pApp->IsRenderRequested());
    EXPECT_EQ(s->m_uLegalShownAt, 0u);
    RunToTick(26);
    ASSERT_NE(g_pLoadMan, nullptr);
    ASSERT_NE(g_pTextMan, nullptr);
    EXPECT_TRUE(g_pApp->IsRenderRequested()) << "the logic thread asks; it does not draw";
    EXPECT_EQ(s->m_pGameLogo->GetEnableArray()[0], 1);
    EXPECT_EQ(s->m_pMakerLogo->GetEnableArray()[0], 1);
    // At (250, 100) in layer 17, fixed, shown, white with an opaque black shadow, not centred,
    // size 12, gap 2, 100 high: eight lines fit, the text's wrapped lines at 400 stack 14 apart.
    const TextLayout& legal = s->m_LegalText;
    EXPECT_EQ(legal.GetMaxVisibleLines(), 8u);
    ASSERT_GE(legal.GetLineCount(), 4u) << "four lines of its own, broken where the text breaks";
    EXPECT_LE(legal.GetLineCount(), legal.GetMaxVisibleLines()) << "it fits and does not roll";
    EXPECT_FALSE(legal.IsCentred());
    EXPECT_GT(legal.GetWidestLine(), 0.0f);
    EXPECT_LE(legal.GetWidestLine(), 400.0f);
    for (uint32_t i = 0; i < legal.GetLineCount(); ++i) {
        SCOPED_TRACE(i);
        XTextInstance* line = legal.GetLine(i);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetSceneIndex(), 17u);
        EXPECT_TRUE(line->IsVisible());
        EXPECT_EQ((std::array<float, 3>{line->GetPosition()->x, line->GetPosition()->y, line->GetScale()->y}),
                  (std::array<float, 3>{250, 100 - 14.0f * static_cast<float>(i), 12}));
        const XMath::XColor4ub text = line->GetRun().m_TextColour, shadow = line->GetRun().m_ShadowColour;
        EXPECT_EQ((std::array<int, 8>{text.r, text.g, text.b, text.a, shadow.r, shadow.g, shadow.b, shadow.a}),
                  (std::array<int, 8>{255, 255, 255, 255, 0, 0, 0, 255}));
        EXPECT_TRUE(line->GetShadowMode());
    }
    EXPECT_EQ(legal.GetLine(0)->GetRun().Glyphs().size(), 7u) << "\"Pellums\", up to the first break";
    // Kept for the check at tick 27: laying the text out a second time has to replace the lines,
    // where adding to them would double the count.
    const uint32_t legalLines = legal.GetLineCount();
    const uint32_t shownAt = s->m_uLegalShownAt;
    EXPECT_NE(shownAt, 0u);
    EXPECT_EQ(g_pTaskMan, nullptr);

    // The logic side only leaves a request, and it stays set until a frame is drawn. Without this
    // call it would still be pending at the later ticks.
    g_pApp->DrawFrame(32);
    EXPECT_FALSE(g_pApp->IsRenderRequested()) << "the main thread's frame carried it out";

    RunToTick(27);
    EXPECT_EQ(s->m_LegalText.GetLineCount(), legalLines) << "laid out again at tick 26, the same";
    RunToTick(30);
    EXPECT_EQ(g_pTaskMan, nullptr);
    RunToTick(31);
    EXPECT_NE(g_pTaskMan, nullptr);
    EXPECT_NE(RawInputTranslator::GetInstance(), nullptr);
    EXPECT_NE(g_pParserMan, nullptr);
    EXPECT_EQ(g_pTaskManager->GetParent(g_pTaskMan->GetHandle()), s->GetHandle());

    // The legal text is up for 5000 ms of engine time from tick 25.
    EXPECT_EQ(s->m_bLegalDone, 0);
    // The service is updated by hand with chosen times, which tries both sides of the limit, 4999
    // and 5000 ms, without running some 250 engine frames to get there.
    s->Update(shownAt + 4999);
    EXPECT_EQ(s->m_bLegalDone, 0);
    EXPECT_EQ(s->Update(shownAt + 5000), 20u);
    EXPECT_EQ(s->m_bLegalDone, 1);

    s->RemoveLogos();
    EXPECT_EQ(s->m_pGameLogo, nullptr);
    EXPECT_EQ(s->m_pMakerLogo, nullptr);
    EXPECT_FALSE(s->m_LegalText.IsVisible());
    EXPECT_EQ(s->m_LegalText.GetLineCount(), 0u);
    EXPECT_FALSE(s->m_LegalText.GetLine(0)->IsVisible());
    EXPECT_TRUE(s->m_LegalText.GetLine(0)->GetRun().Glyphs().empty());
    // Called once more with both logos already null, which has to do nothing.
    s->RemoveLogos();
}

// One boot and the files it opens. The list is compared whole, so the order of opening counts as
// much as the names.
struct BundleCase {
    uint32_t deviceType;
    int32_t language;
    std::vector<std::string> bundles;
};

TEST_F(GameBoot, BundlesByDeviceClassAndLanguage)
{
    const BundleCase cases[] = {
        {kPhone, 1, {"BundleStrings.qim", "NormalPreLoad.bdl", "PreLoad.bdl", "Startup.bdl", "Lang_EU.bdl"}},
        {kTablet, 1, {"BundleStrings.qim", "IPadPreLoad.bdl", "PreLoad.bdl", "Startup.bdl", "IPadLang_EU.bdl"}},
        {kPhone, 7, {"BundleStrings.qim", "NormalPreLoad.bdl", "PreLoad.bdl", "Startup.bdl", "Lang_JAP.bdl"}},
        {kTablet, 7, {"BundleStrings.qim", "IPadPreLoad.bdl", "PreLoad.bdl", "Startup.bdl", "Lang_JAP.bdl"}},
    };
    for (const BundleCase& c : cases) {
        g_SystemLanguage = c.language;
        Start(c.deviceType);
        // Stops at 30 on purpose: the game flow opens its own bundles during the following tick,
        // and they would be added to the list.
        RunToTick(30);
        EXPECT_EQ(OpenedBundles(), c.bundles) << c.deviceType << " " << c.language;
        // Each case is a full boot, so the application is shut down before the next Start. The
        // capture goes first, as in TearDown.
        m_capture.reset();
        AppShutdown();
    }
}

TEST_F(GameBoot, MissingBundleIsLoggedAndCanBeLoadedLater)
{
    const fs::path file = fs::path(m_folders->Game()) / "Bundles" / "Startup.bdl";
    const std::string kept = file.string() + ".kept";
    // Renamed after SetUp has copied it and before the engine starts. The file stays beside its
    // old place so that it can be put back for the second half of the test.
    fs::rename(file, kept);
    Start();
    testing::internal::CaptureStdout();
    RunToTick(26);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Bundle bundles:/Startup.bdl failed to load"), std::string::npos) << out;
    EXPECT_NE(g_pTextMan, nullptr) << "the start goes on";
    fs::rename(kept, file);
    // Loading the same name again succeeds once the file is back, so a failed attempt must leave
    // nothing behind that would answer for the bundle. A name with no file reports false.
    EXPECT_TRUE(LoadGameBundle("bundles:/Startup.bdl")) << "the failed record was dropped";
    EXPECT_FALSE(LoadGameBundle("bundles:/NoSuchBundle.bdl"));
}

TEST_F(GameBoot, DamagedBundleStringTablesAreNamedAndTheStartGoesOn)
{
    // Written over the copy after SetUp and before Start, because the string tables are read as
    // the application starts: the message is already in the capture before any tick has run.
    StorageTestFolders::WriteFile(m_folders->Game() + "/Bundles/BundleStrings.qim", "MOIK, cut short");
    Start();
    EXPECT_NE(m_capture->Text().find("PellumsPSPApp: the bundle string tables \"bundles:/BundleStrings.qim\" cannot be "
                                     "loaded"),
              std::string::npos)
        << m_capture->Text();
    RunToTick(26);
    EXPECT_NE(g_pTextMan, nullptr) << "the start goes on";
}

TEST_F(GameBoot, MissingGameLogoStartsWithoutLogos)
{
    RemoveBundle("NormalPreLoad.bdl");
    // The logos are looked up during the boot itself, so the capture of the standard output has to
    // begin before Start.
    testing::internal::CaptureStdout();
    Start();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("the logo FEPellumsLogo is missing"), std::string::npos) << out;
    EXPECT_EQ(g_pStartUp->m_pGameLogo, nullptr);
    EXPECT_NE(g_pStartUp->m_pMakerLogo, nullptr);
    RunToTick(31);
    EXPECT_NE(g_pTaskMan, nullptr) << "the schedule ran on";
}

TEST_F(GameBoot, LocaleOptionSetsTheRegion)
{
    Start();
    EXPECT_EQ(g_pApp->m_eRegion, 0);
    const std::pair<const char*, int32_t> cases[] = {{"US", 1}, {"mars", 1}, {"Korean", 2}, {"europe", 0}};
    // The cases run in turn on one application, each from the region the one before it left.
    // "mars", a name that is no region, reads 1 after "US", and "europe" brings the 2 of "Korean"
    // back to 0.
    for (const auto& [value, region] : cases) {
        g_pApp->OnOption("Locale", value);
        EXPECT_EQ(g_pApp->m_eRegion, region) << value;
    }
    g_pApp->OnOption("/W", "320");
    EXPECT_EQ(g_pApp->GetWidth(), 320u) << "the base still sees every option";
}

TEST_F(GameBoot, LoadManPhaseWaitsForTheLock)
{
    Start();
    RunToTick(26);
    ASSERT_NE(g_pLoadMan, nullptr);
    EXPECT_EQ(g_pLoadMan->m_uPhase, 3u);
    g_pLoadMan->m_bLocked = 1;
    // A call made under the lock is not remembered: the phase stays at 3 when the lock is cleared,
    // and EndLoading has to be called again to close it.
    g_pLoadMan->EndLoading();
    EXPECT_EQ(g_pLoadMan->m_uPhase, 3u);
    g_pLoadMan->m_bLocked = 0;
    g_pLoadMan->EndLoading();
    EXPECT_EQ(g_pLoadMan->m_uPhase, 0u);
    EXPECT_EQ(g_pLoadMan->TimedUpdate(0), 40u);
}

TEST_F(GameBoot, ShutdownMarksTheApplication)
{
    Start();
    RunToTick(31);
    EXPECT_EQ(g_pApp->m_bShuttingDown, 0);
    AppShutdown();
    EXPECT_EQ(g_pApp, nullptr);
    EXPECT_EQ(g_pStartUp, nullptr);
    EXPECT_EQ(g_pTaskMan, nullptr);
}

TEST_F(GameBoot, EveryClassOfTheEngineAndTheGameHasAClassIdOfItsOwn)
{
    Start();
    std::map<std::string, std::string> seen;  // class id bytes to the class's name
    size_t classes = 0;
    // Two lists are walked, each through the same next link. A class found on both would be met
    // twice and reported as sharing an id with itself, so the lists must stay disjoint.
    for (QimClass* first : {QimClass::GetFirstInitialised(), QimClass::GetFirstRegistered()})
        for (QimClass* c = first; c; c = c->GetNextRegistered()) {
            const GUID* id = c->GetClassId();
            if (!id) continue;
            ++classes;
            // The raw bytes of the GUID serve as the key. The length is passed because an id may
            // hold zero bytes, at which a plain C string would end.
            const std::string key(reinterpret_cast<const char*>(id), sizeof(GUID));
            // emplace keeps the entry already there and returns it, so on a clash the message can
            // name both classes.
            const auto [at, fresh] = seen.emplace(key, c->GetName());
            EXPECT_TRUE(fresh) << c->GetName() << " has the class id of " << at->second;
        }
    // Guards against passing on nothing: with empty or broken lists the loop would find no clash
    // either.
    EXPECT_GT(classes, 200u);
}

// Pixels of the maker logo's sun (250, 210, 80) in a 960 x 640 frame, and their mean x.
struct SunPixels {
    size_t count = 0;
    double meanX = 0;
};
// Reads the surface that is current, after a frame has been drawn to it. A row is 960 x 4 = 3840
// bytes, a multiple of GL's default pack alignment of 4, so no padding comes between rows.
SunPixels CountSunPixels()
{
    std::vector<uint8_t> rgba(960 * 640 * 4);
    glReadPixels(0, 0, 960, 640, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    SunPixels sun;
    double sumX = 0;
    for (size_t i = 0; i < 960 * 640; ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Each channel may be 12 off: green from 198 to 222 and blue from 68 to 92, with red from
        // 238 up.
        if (std::abs(p[0] - 250) <= 12 && std::abs(p[1] - 210) <= 12 && std::abs(p[2] - 80) <= 12) {
            ++sun.count;
            sumX += static_cast<double>(i % 960);
        }
    }
    // With no pixel found the mean stays 0, which avoids a division by zero; read the count before
    // trusting the mean.
    if (sun.count) sun.meanX = sumX / static_cast<double>(sun.count);
    return sun;
}

TEST_F(GameBoot, TheMakerLogoIsOnScreenFromTick25)
{
    std::string error;
    // The larger surface is current before Start, because the GL objects made during the boot
    // belong to the context that is current then. The engine is shut down before this surface goes
    // for the same reason.
    std::unique_ptr<EglOffscreenSurface> frame = EglOffscreenSurface::Create(960, 640, EglColourFormat::kRgba8888, &error);
    if (!frame || !frame->MakeCurrent()) GTEST_SKIP() << "no 960 x 640 surface: " << error;
    Start();
    RunToTick(25);
    g_pApp->DrawFrame(32);
    EXPECT_EQ(CountSunPixels().count, 0u) << "the logos are drawn once their bundles are in";
    RunToTick(26);
    g_pApp->DrawFrame(32);
    const SunPixels sun = CountSunPixels();
    // The sun (a circle of radius 34 in the 256 x 128 picture, its lower right behind the
    // hill) around the maker logo's x of 258 virtual (516) pixels, not the game logo's 240.
    EXPECT_GT(sun.count, 2000u);
    // The game logo's place would be 240 x 2 = 480 pixels, 36 away and well outside the tolerance
    // of 16, so a pass means that this logo was found.
    EXPECT_NEAR(sun.meanX, 516.0, 16.0);
    AppShutdown();
    frame->ReleaseCurrent();
    frame.reset();
    // TearDown works on the small surface, so it is made current again once the larger one is
    // gone.
    m_surface->MakeCurrent();
}

TEST_F(GameBoot, TheGameServicesAreMadeByClassIdAtTick30)
{
    Start();
    EXPECT_NE(m_capture->Text().find("Notifications are available on this hardware device\n"), std::string::npos)
        << "at the application's start-up";
    RunToTick(30);
    EXPECT_EQ(g_pSoundBankMan, nullptr);
    EXPECT_EQ(NetworkMan::GetInstance(), nullptr);
    RunToTick(31);
    // Each under the start-up service; the bank service shares no class id with another class.
    const std::pair<const char*, BaseTask*> services[] = {
        {"SoundBankMan", g_pSoundBankMan},
        {"NetworkMan", NetworkMan::GetInstance()},
        {"SaveGameUI", SaveGameUI::GetInstance()},
    };
    for (const auto& [name, task] : services) {
        ASSERT_NE(task, nullptr) << name;
        EXPECT_STREQ(task->GetClass()->GetName(), name);
        EXPECT_EQ(g_pTaskManager->GetParent(task->GetHandle()), g_pStartUp->GetHandle()) << name;
    }
    EXPECT_NE(Qimmo::GetInstance()->FindClass(CLSID_CallbackPool), nullptr);
    // Asking for the bank again has to give the handle the flow already holds, not a second one
    // for the same name.
    EXPECT_EQ(g_pGameFlow->m_hMiscBank, g_pSoundBankMan->LoadBank("Misc")) << "the flow holds the Misc bank";
    EXPECT_EQ(SaveGameUI::GetInstance()->GetFlags(), SaveGameUI::kFlagIdle) << "reset at once";
    EXPECT_EQ(SaveGameUI::GetInstance()->GetScreen(), nullptr);
}

// The mask carries one bit for each bundle listed: 0x18200002 has four bits set for four files,
// 0x38200002 five for five.
struct FlowBootCase {
    uint32_t deviceType;
    std::vector<std::string> bundles;
    uint32_t mask;
};

TEST_F(GameBoot, TheFlowLoadsTheBundlesOfTheDeviceClassAndWaitsForTheLegalText)
{
    // Type 2 is a phone without HiFi, 4 a HiFi phone, 6 a tablet (always HiFi).
    const FlowBootCase cases[] = {
        {2, {"NormalSuper.bdl", "SuperBundle.bdl", "NormalFrontend.bdl", "FrontEndBundle.bdl"}, 0x18200002u},
        {kPhone,
         {"NormalSuper.bdl", "SuperBundle.bdl", "HiFiIphone4.bdl", "NormalFrontend.bdl", "FrontEndBundle.bdl"},
         0x38200002u},
        {kTablet, {"IPadSuper.bdl", "SuperBundle.bdl", "HiFi.bdl", "IPadFrontend.bdl", "FrontEndBundle.bdl"}, 0x03200042u},
    };
    for (const FlowBootCase& c : cases) {
        Start(c.deviceType);
        RunToTick(30);
        // Drops what was opened up to this tick, so that the list read later starts with the
        // flow's own bundles.
        m_capture->Clear();
        RunToTick(31);
        const uint32_t shownAt = g_pStartUp->m_uLegalShownAt;
        ASSERT_NE(g_pGameFlow, nullptr);
        EXPECT_EQ(g_pTaskMan->m_pRoot, g_pGameFlow);
        int frames = 0;
        // The legal text alone takes 5000 ms, 250 frames of 20 ms; the limit of 1000 frames only
        // keeps a stuck flow from running for ever.
        while (g_pGameFlow->m_eState != kGameFlowFrontEnd && frames < 1000) {
            g_pApp->FrameUpdate(20);
            ++frames;
            if (g_pGameFlow->m_eState == kGameFlowToFrontEnd) {
                EXPECT_NE(g_pStartUp->m_pMakerLogo, nullptr) << "the logos stay while the legal text is up";
            }
        }
        ASSERT_EQ(g_pGameFlow->m_eState, uint32_t{kGameFlowFrontEnd}) << c.deviceType;
        EXPECT_GE(g_pTaskManager->GetCurrentTime(), shownAt + 5000) << "the legal text stayed its 5000 ms";
        // Three frames of 20 ms are allowed for the flow to notice that the text is done and to
        // change state.
        EXPECT_LE(g_pTaskManager->GetCurrentTime(), shownAt + 5000 + 60);
        EXPECT_EQ(g_pStartUp->m_pMakerLogo, nullptr);
        EXPECT_EQ(g_pStartUp->m_pGameLogo, nullptr);
        // Then the theme bundle of the front-end background's backdrop, one more bit.
        std::vector<std::string> opened = OpenedBundles();
        ASSERT_NE(g_pFrontendBackground, nullptr);
        const std::string theme = g_pFrontendBackground->GetTheme().c_str();
        ASSERT_FALSE(opened.empty());
        // The background may come up in different themes, so the expected file is built from the
        // one it reports: the theme's name followed by "Theme.bdl", except that "Vidar" uses
        // "FortsTheme.bdl". It is then taken off so that the fixed part of the list can be
        // compared.
        EXPECT_EQ(opened.back(), (theme == "Vidar" ? std::string("Forts") : theme) + "Theme.bdl") << c.deviceType;
        opened.pop_back();
        EXPECT_EQ(opened, c.bundles) << c.deviceType;
        EXPECT_EQ(g_pGameFlow->m_uLoadedBundles & c.mask, c.mask) << c.deviceType;
        // The line before has shown that every bit of the mask is set, so the exclusive or leaves
        // just the extra ones: exactly one, the theme's.
        EXPECT_EQ(std::popcount(g_pGameFlow->m_uLoadedBundles ^ c.mask), 1) << c.deviceType;
        EXPECT_EQ(g_pLoadMan->m_uPhase, 0u) << "closed once the boot let go of the lock";
        // The front end runs under the flow: its layout parser and its manager, the latter with
        // the first screen of a fresh profile on show, the attract screen.
        std::vector<std::string> children;
        for (TaskObject* t = g_pGameFlow->GetFirstChild(); t; t = t->GetNextSibling())
            children.emplace_back(t->GetClass()->GetName());
        EXPECT_EQ(children, (std::vector<std::string>{"PlayerMan", "FrontendBackground", "FrontEndParserMan",
                                                      "FrontendMan"}));
        ASSERT_NE(g_pFrontendMan, nullptr);
        EXPECT_EQ(g_pGameFlow->m_pFrontendMan.get(), g_pFrontendMan);
        ASSERT_NE(g_pFrontendMan->GetCurrentScreen(), nullptr);
        EXPECT_STREQ(g_pFrontendMan->GetCurrentScreen()->m_Name.c_str(), "AttractScreen");
        m_capture.reset();
        AppShutdown();
        EXPECT_EQ(g_pGameFlow, nullptr);
    }
}

TEST_F(GameBoot, AMissingFlowBundleIsLoggedAndLeftUnloaded)
{
    RemoveBundle("SuperBundle.bdl");
    Start();
    RunToTick(30);
    testing::internal::CaptureStdout();
    RunToTick(32);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Bundle bundles:/SuperBundle.bdl failed to load"), std::string::npos) << out;
    ASSERT_NE(g_pGameFlow, nullptr);
    // Bit 0x2 stands for the removed bundle and stays clear, so the mask records what was loaded
    // and not what was tried. The other bit belongs to a phone bundle that is still there.
    EXPECT_EQ(g_pGameFlow->m_uLoadedBundles & 0x2u, 0u);
    EXPECT_NE(g_pGameFlow->m_uLoadedBundles & 0x10000000u, 0u) << "the others load";
    EXPECT_EQ(g_pGameFlow->m_eState, uint32_t{kGameFlowToFrontEnd}) << "the flow goes on";
}

// Where a landscape pixel lies in the 960 x 640 frame, through the world camera: its eye looks
// straight down the z axis at the landscape's plane z = 0, and the projection's right and top
// are the half view's width and height at distance 1.
struct WorldView {
    // The eye's height above z = 0 is also its distance to the landscape, which is why eyeZ scales
    // the half sizes. This holds only while the camera looks straight down.
    float eyeX, eyeY, eyeZ, right, top;
    // The landscape point (world units) under the centre of frame pixel (x, y), rows upwards.
    void At(int32_t x, int32_t y, float* pX, float* pY) const
    {
        // The half pixel moves to the pixel's centre, and the result runs from -1 to 1 across the
        // frame. Pixel 959 gives 959.5 / 480 - 1 = 0.99896, which at eyeZ 1000 and right 0.72 is
        // 719.25 world units from the eye.
        const float nx = (float(x) + 0.5f) / 480.0f - 1.0f, ny = (float(y) + 0.5f) / 320.0f - 1.0f;
        *pX = eyeX + nx * right * eyeZ;
        *pY = eyeY + ny * top * eyeZ;
    }
};

// The landscape pixel shown at a world point: each 128-pixel chunk is a quad whose corners are
// its world edges cut to whole units, the edges stepping from 0 to the right and from the top
// down by the chunk's world size. False outside the chunks.
bool PixelAt(const BaseLandscape& land, float x, float y, float* pColumn, float* pRow)
{
    // The edges are summed as floats and cut only when compared, as cutting at each step would
    // drift. With a chunk 38.4 units wide they lie at 0, 38, 76 and 115, so the second chunk is 38
    // units wide and the third 39, and each one stretches its 128 pixels over its own width.
    const float cw = 128.0f * land.GetUnitsPerPixelX(), ch = 128.0f * land.GetUnitsPerPixelY();
    // Whole chunks only: pixels beyond the last multiple of 128 belong to none, and points there
    // give false.
    const int32_t across = land.GetWidthPixels() / 128, down = land.GetHeightPixels() / 128;
    float lx = 0;
    int32_t i = 0;
    for (; i < across; ++i, lx += cw)
        if (x >= std::trunc(lx) && x < std::trunc(lx + cw)) break;
    float ty = land.GetWorldHeight();
    int32_t j = 0;
    // Rows count from the top while y grows upwards. A point right on a shared edge belongs to the
    // upper chunk here, and to the right-hand one in the loop over x, so no point falls into two
    // chunks.
    for (; j < down; ++j, ty -= ch)
        if (y < std::trunc(ty) && y >= std::trunc(ty - ch)) break;
    // Either loop running to its end means that no chunk holds the point. The outputs are then not
    // written, so a caller must look at the result first.
    if (i == across || j == down) return false;
    *pColumn = float(i * 128) + (x - std::trunc(lx)) / (std::trunc(lx + cw) - std::trunc(lx)) * 128.0f;
    *pRow = float(j * 128) + (std::trunc(ty) - y) / (std::trunc(ty) - std::trunc(ty - ch)) * 128.0f;
    return true;
}

// Frame pixels inside flat opaque areas of the landscape (the pixel under them and its eight
// neighbours of one colour), above the water; each must show that colour.
struct LandscapeCompare {
    // Both count frame pixels, and a pixel is wrong at most once, however many of its channels
    // differ. The text describes the first wrong one only.
    size_t compared = 0, wrong = 0;
    std::string first;
};
// The creatures stand in front of the landscape: their boxes are 5 units high, drawn a little
// larger, so 8 units around each one's place are left out.
bool NearACreature(float x, float y)
{
    const PellumMan* pm = PellumMan::GetInstance();
    // With no manager the loop does not start, and an empty slot is passed over, so the function
    // also works on a landscape without creatures.
    for (uint32_t n = 0; pm && n < pm->GetNumPellums(); ++n)
        if (const Pellum* p = pm->GetPellum(n)) {
            const float* at = p->GetPosition();
            if (std::abs(x - at[0]) < 8.0f && std::abs(y - at[1]) < 8.0f) return true;
        }
    return false;
}

LandscapeCompare CompareLandscape(const std::vector<uint8_t>& frame, const WorldView& view, float aboveY)
{
    LandscapeCompare out;
    BaseLandscape* land = g_pLandscapeMan->GetLandscape();
    const int32_t w = land->GetWidthPixels(), h = land->GetHeightPixels();
    for (int32_t y = 0; y < 640; ++y)
        for (int32_t x = 0; x < 960; ++x) {
            float wx, wy;
            view.At(x, y, &wx, &wy);
            if (wy <= aboveY || NearACreature(wx, wy)) continue;
            float fc, fr;
            if (!PixelAt(*land, wx, wy, &fc, &fr)) continue;
            const int32_t c = int32_t(fc), r = int32_t(fr);
            // The outermost pixels have no full ring of eight neighbours, and reading one would
            // step outside the picture.
            if (c < 1 || r < 1 || c >= w - 1 || r >= h - 1) continue;
            const uint32_t colour = land->ReadPixel(c, r);
            // Alpha is the top byte. Near a colour edge the drawn texture may blend neighbours, so
            // only a pixel whose whole 3 x 3 block is one opaque colour has a predictable result.
            bool flat = (colour >> 24) == 255;
            for (int32_t dr = -1; dr <= 1 && flat; ++dr)
                for (int32_t dc = -1; dc <= 1 && flat; ++dc) flat = land->ReadPixel(c + dc, r + dr) == colour;
            if (!flat) continue;
            ++out.compared;
            const uint8_t* p = &frame[(size_t(y) * 960 + size_t(x)) * 4];
            // Red is the lowest byte of the landscape's colour and the first one GL returns, so
            // channel k is found 8 x k bits up. A difference of 2 is let through for rounding.
            for (int k = 0; k < 3; ++k)
                if (std::abs(int32_t(p[k]) - int32_t((colour >> (8 * k)) & 0xFF)) > 2) {
                    if (out.wrong++ == 0)
                        out.first = "frame (" + std::to_string(x) + ", " + std::to_string(y) + ") pixel (" + std::to_string(c) +
                                    ", " + std::to_string(r) + ")";
                    break;
                }
        }
    return out;
}

// Two practice matches through the flow on the 960 x 640 surface: the built "Island" level,
// then a level whose picture is missing (a blank landscape) with a block painted in. Each shows
// its own landscape where the world camera puts it; one draw handler serves both.
TEST_F(GameBoot, AMatchThroughTheFlowShowsItsLandscape)
{
    std::string error;
    std::unique_ptr<EglOffscreenSurface> frame = EglOffscreenSurface::Create(960, 640, EglColourFormat::kRgba8888, &error);
    if (!frame || !frame->MakeCurrent()) GTEST_SKIP() << "no 960 x 640 surface: " << error;
    // SetUp copies no levels, so they are added here, before the boot. "NoSuchLevel" stays without
    // a picture.
    fs::copy(fs::path(QIM_CONTENT_DIR) / "Levels", fs::path(m_folders->Game()) / "Levels", fs::copy_options::recursive);
    Start();
    RunToTick(31);
    for (int guard = 0; g_pGameFlow->m_eState != kGameFlowFrontEnd && guard < 1000; ++guard) g_pApp->FrameUpdate(20);
    ASSERT_EQ(g_pGameFlow->m_eState, uint32_t{kGameFlowFrontEnd});

    for (const char* level : {"Island", "NoSuchLevel"}) {
        SCOPED_TRACE(level);
        g_pGameDataMan->SetupPracticeGame();
        GameData* game = g_pGameDataMan->GetGameData();
        game->SetLevelType(kLevelTypeImageFile);
        game->SetLevelFile(level);
        // The first in "Space", whose floating specks, drawn behind the landscape with colours
        // of their own, once left GL's colour array on for the landscape's draw.
        if (std::strcmp(level, "Island") == 0) game->SetThemeName(XString("Space"));
        g_pGameFlow->RequestTransition(kFlowRequestToMatch);
        // Waits for the match to exist and to be past its setup states; the game logic is null
        // until the flow has made it, hence the test of the pointer first.
        for (int guard = 0; !(g_pGameLogic && g_pGameLogic->GetState() >= kGameLogicMessage) && guard < 1000; ++guard)
            g_pApp->FrameUpdate(20);
        ASSERT_NE(g_pGameLogic, nullptr);
        // Half a second of the match (the practice message of the run's first, the match's
        // start in the other).
        for (int k = 0; k < 25; ++k) g_pApp->FrameUpdate(20);
        ASSERT_NE(g_pLandscapeMan, nullptr);
        BaseLandscape* land = g_pLandscapeMan->GetLandscape();
        ASSERT_GT(land->GetWidthPixels(), 0);
        IXCamera* camera = g_pApp->GetRenderManager()->GetCamera(6);
        ASSERT_NE(camera, nullptr);
        if (std::strcmp(level, "Island") != 0) {
            // Blank: a block of one colour, 256 x 128 pixels, where the camera looks (it follows
            // the current creature, which the blank level leaves wherever placement put it).
            float fc = 0, fr = 0;
            const XMath::XVector3f look = *camera->GetEyePosition();
            // At least 90 units up, so that the block is not painted down at the water, where the
            // comparison looks at nothing below 60. The assertion stops the test if the camera
            // looks past the landscape's chunks.
            ASSERT_TRUE(PixelAt(*land, look.x, std::max(look.y, 90.0f), &fc, &fr)) << look.x << ", " << look.y;
            // Centred on the point, then pushed back inside the picture: a column of 100 would
            // start the block at -28 and starts it at 0 instead. The clamp needs a picture of at
            // least 256 x 128 pixels.
            const int32_t c0 = std::clamp(int32_t(fc) - 128, 0, land->GetWidthPixels() - 256);
            const int32_t r0 = std::clamp(int32_t(fr) - 64, 0, land->GetHeightPixels() - 128);
            // The colour is opaque with red 208, green 96 and blue 48, far enough from the
            // island's brown and green to be told apart from them below.
            for (int32_t r = r0; r < r0 + 128; ++r)
                for (int32_t c = c0; c < c0 + 256; ++c) land->WritePixel(c, r, 0xFF3060D0u);
        }
        // The hot seat darkens the screen over the landscape; the comparison wants it clear.
        if (g_pScreenDarken) g_pScreenDarken->Lighten(true);
        // So does the practice message's pop-up: it is put away for the frame.
        GenericScreen::SetSuspended(true);
        // The HUD's layers (from 17, "kSceneHUD", up: the get-ready banner and the labels of the
        // hot seat) lie over the landscape too: the frame draws the match's world only.
        IXGraphicalResourceManager* resources = Resources();
        ASSERT_NE(resources, nullptr);
        const uint8_t firstLayer = resources->GetFirstSceneBin(), lastLayer = resources->GetLastSceneBin();
        // Layer 16 is the last one drawn with the world camera. The old range is put back after
        // this single frame, since the setting would otherwise stay for the next match and hide
        // its HUD layers.
        resources->SetSceneBinRange(firstLayer, 16);
        g_pApp->DrawFrame(32);
        resources->SetSceneBinRange(firstLayer, lastLayer);
        GenericScreen::SetSuspended(false);

        // The landscape's group hangs in layer 6, "kSceneLandscape".
        XInteriorNode* layer = GetSceneBinRoot(6);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(g_pLandscapeGroup, nullptr);
        // The group hangs two levels down, as a child of one of the layer's children, so both
        // levels are searched. The cast is unchecked and relies on the layer's direct children
        // being interior nodes.
        bool held = false;
        const auto& roots = layer->GetChildren();
        for (uint32_t i = 0; i < roots.GetCount() && !held; ++i) {
            auto* root = static_cast<XInteriorNode*>(roots[i]);
            const auto& children = root->GetChildren();
            for (uint32_t k = 0; k < children.GetCount() && !held; ++k) held = children[k] == g_pLandscapeGroup;
        }
        EXPECT_TRUE(held) << "the landscape's group is in its layer";
        // One child also in the second round: the first match's landscape must have been taken off
        // the group before the new one was hung there.
        EXPECT_EQ(g_pLandscapeGroup->GetChildren().GetCount(), 1u);

        const XMath::XVector3f eye = *camera->GetEyePosition(), target = *camera->GetTargetPosition();
        // WorldView's arithmetic holds only for an eye straight above its target, so a tilted
        // camera ends the test here instead of giving thousands of false mismatches.
        ASSERT_EQ(target.x, eye.x);
        ASSERT_EQ(target.y, eye.y);
        const XProjectionParameters* p = camera->GetProjectionParameters();
        ASSERT_EQ(p->Orthographic, 0);
        const WorldView view = {eye.x, eye.y, eye.z, p->Right, p->Top};
        std::vector<uint8_t> rgba(960 * 640 * 4);
        glReadPixels(0, 0, 960, 640, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // Above the water's front, which lies over the landscape's foot.
        const LandscapeCompare seen = CompareLandscape(rgba, view, 60.0f);
        // Without a lower bound a frame in which nothing could be compared would pass with 0 wrong
        // pixels.
        EXPECT_GT(seen.compared, 20000u) << "the view holds much of the landscape";
        EXPECT_EQ(seen.wrong, 0u) << "first at " << seen.first;
        if (std::strcmp(level, "Island") != 0) {
            // Nothing of the first match's island (its brown and green) is left on the screen.
            size_t island = 0;
            for (size_t i = 0; i < rgba.size(); i += 4)
                for (const std::array<int32_t, 3>& c : {std::array<int32_t, 3>{120, 84, 48}, std::array<int32_t, 3>{84, 150, 60}})
                    island += std::abs(rgba[i] - c[0]) <= 2 && std::abs(rgba[i + 1] - c[1]) <= 2 && std::abs(rgba[i + 2] - c[2]) <= 2;
            EXPECT_EQ(island, 0u);
        }

        // The next round asks for its match from the front end, so the flow must be back there
        // before the loop goes on.
        g_pGameFlow->RequestTransition(kFlowRequestToFrontEnd);
        for (int guard = 0; g_pGameFlow->m_eState != kGameFlowFrontEnd && guard < 1000; ++guard) g_pApp->FrameUpdate(20);
        ASSERT_EQ(g_pGameFlow->m_eState, uint32_t{kGameFlowFrontEnd});
    }
    // One entry in the main draw action's table for the landscape's node class, however many
    // landscapes were made.
    IXActionDispatchTable* table = g_pApp->GetRenderManager()->GetDrawAction()->GetDispatchTable();
    // Removing the handler works once and fails the second time, which proves exactly one entry.
    // It also takes away the landscape's drawing, so it has to come after the last frame.
    EXPECT_EQ(table->RemoveHandler(XPCBitmapLandscape::GetClassObject(), &iPhoneLandscape::DrawCallback), S_OK);
    EXPECT_EQ(table->RemoveHandler(XPCBitmapLandscape::GetClassObject(), &iPhoneLandscape::DrawCallback), E_FAIL);
    AppShutdown();
    frame->ReleaseCurrent();
    frame.reset();
    m_surface->MakeCurrent();
}

}  // namespace

namespace {

// From an empty save folder the title loads the profile, which writes it afresh, and a finger
// on the screen once the contacting period is over opens the main menu.
TEST_F(GameBoot, TheTitleWritesAFreshProfileAndATapOpensTheMainMenu)
{
    Start();
    RunToTick(31);
    const std::string profile = std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/savegame";
    ASSERT_FALSE(std::filesystem::exists(profile));
    for (int guard = 0; g_pGameFlow->m_eState != kGameFlowFrontEnd && guard < 1000; ++guard) g_pApp->FrameUpdate(20);
    ASSERT_EQ(g_pGameFlow->m_eState, uint32_t{kGameFlowFrontEnd});
    const auto on = [] {
        BaseScreen* s = g_pFrontendMan->GetCurrentScreen();
        return std::string(s ? s->GetClass()->GetName() : "none");
    };
    ASSERT_EQ(on(), "AttractScreen");
    // A few frames for the title's load to find no profile and write a new one; the idle flag
    // checked next shows that the save has finished.
    for (int k = 0; k < 3; ++k) g_pApp->FrameUpdate(20);
    EXPECT_TRUE(std::filesystem::exists(profile));
    EXPECT_TRUE(SaveGameUI::IsBusy(SaveGameUI::kIdleBit));
    // 270 frames of 20 ms pass 5400 ms, which outlasts the contacting period, before the finger
    // comes down.
    for (int k = 0; k < 270; ++k) g_pApp->FrameUpdate(20);
    // The touch is held over two frames before it ends, so the game sees the press and the release
    // in different frames. Both calls carry the same id, which ties them to one finger.
    QueueTouchBegan(1, 160.0f, 240.0f);
    for (int k = 0; k < 2; ++k) g_pApp->FrameUpdate(20);
    QueueTouchEnded(1);
    for (int k = 0; k < 3; ++k) g_pApp->FrameUpdate(20);
    EXPECT_EQ(on(), "StartScreen");
    AppShutdown();
}

// The main menu with the shipped layouts, and the taps that lead from it into a quick game: the
// flow reaches the match; the pause menu's Quit saves the profile and leaves it for the quick
// game's return screen, the main menu.
TEST_F(GameBoot, FromTheMainMenuIntoAQuickGameAndOutThroughThePauseMenu)
{
    Start();
    RunToTick(31);
    for (int guard = 0; g_pGameFlow->m_eState != kGameFlowFrontEnd && guard < 1000; ++guard) g_pApp->FrameUpdate(20);
    ASSERT_EQ(g_pGameFlow->m_eState, uint32_t{kGameFlowFrontEnd});
    ASSERT_TRUE(g_pFrontendMan);
    // Goes to the main menu without the title: the wanted screen is set, the stack emptied, and
    // ShowReturnScreen then builds the one that was set.
    g_pGameDataMan->GetGameData()->SetUIScreen(kMainMenu);
    g_pFrontendMan->ClearScreenStack();
    g_pFrontendMan->ShowReturnScreen();
    const auto on = [] {
        BaseScreen* s = g_pFrontendMan->GetCurrentScreen();
        return std::string(s ? s->GetClass()->GetName() : "none");
    };
    ASSERT_EQ(on(), "StartScreen");
    // Triggers the window's own callback and sends no touch, so positions on the screen play no
    // part. The page is searched before the overlay, and three frames let the screen change. A
    // missing window fails the check, but that leaves only the lambda, and the test carries on to
    // its next expectation.
    const auto tap = [](const char* pId) {
        BaseScreen* s = g_pFrontendMan->GetCurrentScreen();
        BaseWindow* w = s ? s->m_pPageRoot->FindWindow(pId) : nullptr;
        if (!w && s) w = s->m_pOverlayRoot->FindWindow(pId);
        WindowHotSpot* spot = w ? w->FindHotSpot(kMainHotSpot) : nullptr;
        ASSERT_TRUE(spot && spot->pCallback) << pId;
        spot->pCallback->Trigger(pId, -1);
        for (int k = 0; k < 3; ++k) g_pApp->FrameUpdate(20);
    };
    tap("Play");
    EXPECT_EQ(on(), "PlayScreen");
    tap("SinglePlayer");
    EXPECT_EQ(on(), "SinglePlayerScreen");
    tap("Quick Game");
    EXPECT_EQ(on(), "QuickStartScreen");
    tap("Beginner");
    for (int guard = 0; g_pGameFlow->m_eState != kGameFlowMatch && guard < 2000; ++guard) g_pApp->FrameUpdate(20);
    ASSERT_EQ(g_pGameFlow->m_eState, uint32_t{kGameFlowMatch});
    EXPECT_EQ(g_pGameDataMan->GetGameData()->GetDifficulty(), kGameBeginner);

    for (int k = 0; k < 25; ++k) g_pApp->FrameUpdate(20);
    const std::filesystem::path profile = std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/savegame";
    // The profile is deleted during the match, so that finding it again at the end proves that
    // quitting wrote it.
    std::filesystem::remove(profile);
    g_pFrontendMan->PauseForInterruption();
    for (int k = 0; k < 3; ++k) g_pApp->FrameUpdate(20);
    ASSERT_EQ(on(), "PauseScreen");
    tap("Quit");
    // The cast gives null both when no pop-up is open and when another kind is, and the assertion
    // stops the test before the question is used.
    auto* question = dynamic_cast<PopupConfirmWindow*>(g_pFrontendMan->GetCurrentScreen()->m_pModalWindow);
    ASSERT_TRUE(question);
    WindowHotSpot* yes = question->GetButton(0) ? question->GetButton(0)->FindHotSpot(kMainHotSpot) : nullptr;
    ASSERT_TRUE(yes && yes->pCallback);
    yes->pCallback->Trigger("Yes", -1);
    for (int guard = 0; g_pGameFlow->m_eState != kGameFlowFrontEnd && guard < 2000; ++guard) g_pApp->FrameUpdate(20);
    ASSERT_EQ(g_pGameFlow->m_eState, uint32_t{kGameFlowFrontEnd});
    for (int k = 0; k < 3; ++k) g_pApp->FrameUpdate(20);
    EXPECT_TRUE(std::filesystem::exists(profile));
    EXPECT_EQ(on(), "StartScreen");
    // The menu stands alone on the stack: none of the screens passed on the way into the match is
    // left beneath it.
    EXPECT_EQ(g_pFrontendMan->GetScreenCount(), 1u);
}

}  // namespace
