/*
 * Brings the game up on top of the engine's task application and connects its storage, scene
 * layers, cameras and sound shortcuts. Startup runs in a fixed order: the aliases make the bundle
 * paths resolvable, the string tables supply the names that layers and callbacks are bound by, and
 * the start-up task is added after the pre-load bundles. The world camera is shared as a plain
 * pointer through s_pSceneCamera and AppLink, so it has to be withdrawn before the application
 * goes. Frames are drawn through DrawFrame, which also picks up render requests left by another
 * thread in an atomic flag.
 */
#include "game/app/PellumsPSPApp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/app/StartUp.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/hud/ScreenDarken.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/audio/XAudioMan.h"
#include "game/world/landscape/iPhoneLandscape.h"
#include "game/world/liquids/CustomDraw.h"
#include "net/service/LocalNotifications.h"
#include "src/app/particles/ParticleService.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/Qimmo.h"
#include "src/core/object/XViewGlobals.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_PellumsPSPApp, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x02, 0x01);

QIM_BEGIN_INTERFACE_MAP(PellumsPSPApp)
QIM_CHAIN_ENTRY(QimTaskAppBase)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(PellumsPSPApp, QimHelp::QimTaskAppBase, &CLSID_PellumsPSPApp, kClassKindPlain, nullptr)

PellumsPSPApp* g_pApp = nullptr;

// "kSceneBlur" and "kSceneFrontendWindow" reuse the weapon panel's overlay and label layers,
// so 39 names land on 37 layers; the water's front lies over the two front 3-D layers.
const SceneLayerBinding g_SceneLayers[kSceneNameCount] = {
    {"kScenePreBlur", 0},
    {"kSceneBackground", 1},
    {"kSceneBackgroundParticles", 2},
    {"kSceneBackgroundSnow", 3},
    {"kSceneWaterBack", 4},
    {"kSceneBlurEffect", 5},
    {"kSceneLandscape", 6},
    {"kScene3D", 7},
    {"kScenePellums", 8},
    {"kSceneWeapons", 9},
    {"kScene3DAlpha", 10},
    {"kSceneForegroundParticles", 11},
    {"kSceneWaterFront", 14},
    {"kSceneWaterBubbles", 15},
    {"kScene3DFront", 12},
    {"kScene3DFront2", 13},
    {"kSceneDebugText", 16},
    {"kSceneHUD", 17},
    {"kSceneScreenDarken", 18},
    {"kSceneWeaponPanel", 19},
    {"kSceneWeaponPanelOverlay", 20},
    {"kSceneWeaponPanelLabels", 21},
    {"kSceneBlur", 20},
    {"kSceneFrontendWindow", 21},
    {"kSceneFrontendCursor", 22},
    {"kSceneFrontendText", 23},
    {"kSceneFrontendSprites", 24},
    {"kSceneFrontendKeyboardWindow", 25},
    {"kSceneFrontendKeyboardCursor", 26},
    {"kSceneFrontendKeyboardText", 27},
    {"kSceneFrontendExtras", 28},
    {"kScenePopup1", 29},
    {"kScenePopup2", 30},
    {"kScenePopup3", 31},
    {"kScenePopup4", 32},
    {"kScenePopup5", 33},
    {"kScenePopup6", 34},
    {"kScenePopup7", 35},
    {"kScenePopup8", 36},
};

namespace {

// The audio manager's volume at full profile volume.
constexpr float kVolumeFactor = 0.8f;

// The "bundles" prefix is one of the aliases from MountAliases, so this path resolves only after
// that call.
constexpr const char* kBundleStringsPath = "bundles:/BundleStrings.qim";

// No reference added; the root holds the service.
IXGraphicalResourceManager* GraphicalResources()
{
    // QueryInterface adds a reference that is given back below, so callers borrow the result and
    // must not release it. Null means that the service is absent or does not offer the interface.
    IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XGraphicalResourceManager);
    void* p = nullptr;
    if (!service || service->QueryInterface(IID_IXGraphicalResourceManager, &p) < 0) return nullptr;
    auto* manager = static_cast<IXGraphicalResourceManager*>(p);
    manager->Release();
    return manager;
}

// Bundles name it; meshes need no conversion here.
HRESULT ConvertMesh(IXGraphSet*) { return S_OK; }

// A null pointer becomes an empty string. The cast to unsigned char is needed because tolower is
// undefined for negative values, which a plain char above 127 can have.
std::string Lowered(const char* p)
{
    std::string s = p ? p : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool LoadGameBundle(const char* pName)
{
    if (QIM_SUCCEEDED(QimHelp::LoadBundle(pName))) return true;
    std::printf("Bundle %s failed to load\n", pName);
    QimHelp::UnloadBundle(pName);
    return false;
}

PellumsPSPApp::PellumsPSPApp() = default;

PellumsPSPApp::~PellumsPSPApp()
{
    // Each shared pointer is cleared only if it still leads to this application's own camera, so
    // one that has been set to another camera is left alone.
    if (s_pSceneCamera == m_pCamera.get()) s_pSceneCamera = nullptr;
    if (AppLink::s_pViewCamera == m_pCamera.get()) AppLink::s_pViewCamera = nullptr;
    m_p2DCamera = nullptr;
    m_pStartUp = nullptr;
    if (g_pApp == this) g_pApp = nullptr;
}

HRESULT PellumsPSPApp::Startup(uint32_t mode)
{
    // The size is set before the base starts, and SetupCameras later takes the aspect from it. If
    // either global is zero or negative, the size stays as it was.
    if (gWidth > 0 && gHeight > 0) SetSize(static_cast<uint32_t>(gWidth), static_cast<uint32_t>(gHeight));
    const HRESULT hr = QimTaskAppBase::Startup(mode);
    // A failed base start ends here, before any alias, layer, camera or bundle of the game is set
    // up.
    if (QIM_FAILED(hr)) return hr;
    MountAliases();
    // Failing to load the tables is logged but does not stop the start; the later steps still run,
    // with their names unbound.
    if (IXGraphicalResourceManager* resources = GraphicalResources())
        if (const HRESULT loaded = resources->LoadBundleStringTables(kBundleStringsPath); QIM_FAILED(loaded))
            WriteDebugOutputF("PellumsPSPApp: the bundle string tables \"%s\" cannot be loaded (0x%08x); no scene "
                              "layer or resource callback is bound\n",
                              kBundleStringsPath, static_cast<unsigned>(loaded));
    BindSceneLayers();
    RegisterResourceCallbacks();
    SetupCameras();
    LoadGameBundle(GameDataMan::IsIPad() ? "preload:/IPadPreLoad.bdl" : "preload:/NormalPreLoad.bdl");
    LoadGameBundle("preload:/PreLoad.bdl");
    LocalNotifications::GetInstance()->Init();
    if (TaskManager* tasks = GetTaskManager()) {
        // The member keeps a reference besides the task manager's, which is what GetStartUp hands
        // out. If the task cannot be created, Startup still returns the base's success.
        QimPtr<BaseTask> startUp = CreateTask(CLSID_StartUp);
        m_pStartUp = startUp;
        if (m_pStartUp) tasks->AddTask(m_pStartUp, kRootTaskHandle);
    }
    SetVolumes(1.0f, 0.8f);
    return hr;
}

void PellumsPSPApp::PlaySample(int32_t bank, int32_t sample)
{
    s_nLastSampleBank = bank;
    s_nLastSample = sample;
    // The name comes from the misc sounds whatever the bank is; the bank only goes on to the audio
    // manager. StartSample, by contrast, looks the name up by bank and number.
    const char* name = BaseSound::GetMiscSoundName(sample);
    XAudioMan* audio = XAudioMan::GetInstance();
    if (name && audio) audio->PlayNamed(bank, name);
}

QimPtr<SoundInstance> PellumsPSPApp::StartSample(int32_t bank, int32_t sample)
{
    const char* name = BaseSound::GetSampleName(bank, sample);
    XAudioMan* audio = XAudioMan::GetInstance();
    if (!name || !audio) return nullptr;
    return audio->PlaySound(bank, name);
}

void PellumsPSPApp::SetVolumes(float music, float)
{
    XAudioMan* audio = XAudioMan::GetInstance();
    if (!audio) return;
    // NaN has to be caught first because its comparisons are all false and clamp would let it
    // through. A value of 0.5 ends as 0.4, while 1.7 and NaN both end as 0.8.
    const float volume = std::isnan(music) ? 1.0f : std::clamp(music, 0.0f, 1.0f);
    audio->SetVolume(volume * kVolumeFactor);
}

void PellumsPSPApp::MountAliases()
{
    IXStorage* storage = GetDefaultStorage();
    const std::string g = g_GamePath;
    // "bundles" and "preload" lead to the same folder. With a game path of "/app", both give
    // "/app/Bundles", and "audio" gives "/app/Audio".
    const std::pair<const char*, std::string> aliases[] = {
        {"ROOT", g},           {"common", g + "/"},         {"data", g + "/"},        {"bundles", g + "/Bundles"},
        {"preload", g + "/Bundles"}, {"audio", g + "/Audio"}, {"video", g + "/Movie"}, {"update", g + "/"},
    };
    for (const auto& [name, path] : aliases) storage->AddAlias(name, path.c_str(), nullptr);
}

void PellumsPSPApp::BindSceneLayers()
{
    IXGraphicalResourceManager* resources = GraphicalResources();
    if (resources) {
        // A name the string tables lack stays unbound.
        for (const SceneLayerBinding& b : g_SceneLayers) {
            // Two layers come up twice in the table, for instance 20 for the panel overlay and the
            // blur. The second pass only adds a name, as the flag is set to the same 0 again.
            resources->RegisterSceneName(b.pName, b.uLayer);
            resources->SetSceneBinFlag(b.uLayer, 0);
        }
    }
    // The count is set even without a resource manager, because SetupCameras goes on to give all
    // 37 layers a camera.
    SetSceneCount(kRenderLayerCount);
}

void PellumsPSPApp::RegisterResourceCallbacks()
{
    IXGraphicalResourceManager* resources = GraphicalResources();
    if (!resources) return;
    // Each fails harmlessly when the string tables do not name it.
    resources->RegisterCallback("ConvertMesh", reinterpret_cast<XResourceCallback>(&ConvertMesh));
    RegisterLandscapeCallbacks(resources);
    RegisterCustomDrawCallbacks(resources);
    // The functions are listed under their real type first, so the compiler still checks each
    // signature before the cast below erases it.
    const std::pair<const char*, HRESULT (*)(XCustomDescriptor*)> particles[] = {
        {"Create1x1Particle", &ParticleService::Create1x1CustomResource},
        {"Create1x1AdditiveParticle", &ParticleService::Create1x1AdditiveCustomResource},
        {"Create2x2Particle", &ParticleService::Create2x2CustomResource},
        {"Create2x2AdditiveParticle", &ParticleService::Create2x2AdditiveCustomResource},
        {"Create4x4Particle", &ParticleService::Create4x4CustomResource},
        {"Create4x4AdditiveParticle", &ParticleService::Create4x4AdditiveCustomResource},
    };
    for (const auto& [name, fn] : particles) resources->RegisterCallback(name, reinterpret_cast<XResourceCallback>(fn));
}

void PellumsPSPApp::SetupCameras()
{
    // The height must not be zero. The world view keeps a fixed height and the width follows the
    // screen: 960 by 640 gives an aspect of 1.5 and a half width of 1.5 times kHalfViewHeight.
    m_fAspect = static_cast<float>(m_uWidth) / static_cast<float>(m_uHeight);
    m_fHalfHeight = static_cast<float>(AppLink::kHalfViewHeight);
    m_fHalfWidth = m_fAspect * m_fHalfHeight;
    const XMath::XVector3f up = {0.0f, 1.0f, 0.0f};
    // Both shared pointers are plain ones and add no reference; the application's own m_pCamera
    // keeps the camera alive.
    s_pSceneCamera = m_pCamera;
    AppLink::s_pViewCamera = m_pCamera;
    AppLink::s_fViewAspect = m_fAspect;
    if (m_pCamera) {
        m_pCamera->SetUpVector(&up);
        // These extents lie evenly about the centre. The interface camera's below run from 0 to
        // 480 and 0 to 272 instead, so interface positions do not depend on the device's pixel
        // size.
        const XProjectionParameters world = {-m_fHalfWidth, m_fHalfWidth, -m_fHalfHeight, m_fHalfHeight,
                                             20.0f, 21000.0f, 0};
        m_pCamera->SetProjectionParameters(&world);
    }
    m_p2DCamera = CreateAs<IXCamera>(CLSID_XCamera, IID_IXCamera);
    if (m_p2DCamera) {
        const XMath::XVector3f eye = {0.0f, 0.0f, 700.0f};
        const XMath::XVector3f target = {0.0f, 0.0f, 0.0f};
        m_p2DCamera->SetEyePosition(&eye);
        m_p2DCamera->SetTargetPosition(&target);
        m_p2DCamera->SetUpVector(&up);
        const XProjectionParameters screen = {0.0f, 480.0f, 0.0f, 272.0f, 10.0f, 1000.0f, 1};
        m_p2DCamera->SetProjectionParameters(&screen);
    }
    // Layers 0 to 16, up to the debug text, get the world camera; layers 17 to 36, from the HUD
    // on, get the interface camera.
    for (int32_t layer = 0; layer < kRenderLayerCount; ++layer)
        SetSceneCamera(layer, layer < kFirstInterfaceLayer ? m_pCamera.get() : m_p2DCamera.get());
}

void PellumsPSPApp::SetCameraEye(const XMath::XVector3f& eye)
{
    if (m_pCamera) m_pCamera->SetEyePosition(&eye);
}

void PellumsPSPApp::SetCameraTarget(const XMath::XVector3f& target)
{
    if (m_pCamera) m_pCamera->SetTargetPosition(&target);
}

void PellumsPSPApp::SetCameraUp(const XMath::XVector3f& up)
{
    if (m_pCamera) m_pCamera->SetUpVector(&up);
}

// The base shuts down last, because the overlay's mesh has to be unloaded while the resources it
// came from still exist.
HRESULT PellumsPSPApp::Shutdown()
{
    m_pStartUp = nullptr;
    // The overlay outlives the game; its mesh, bound to this run's classes, goes with the
    // resources.
    if (g_pScreenDarken) g_pScreenDarken->Unload();
    if (s_pSceneCamera == m_pCamera.get()) s_pSceneCamera = nullptr;
    return QimTaskAppBase::Shutdown();
}

// "Locale" with "US" selects kRegionUs. An unknown value leaves the region as it was, and a null
// name matches nothing. Only the lowered copies are compared, so the base receives the original
// spelling.
void PellumsPSPApp::OnOption(const char* pName, const char* pValue)
{
    if (Lowered(pName) == "locale") {
        const std::string value = Lowered(pValue);
        if (value == "europe") m_eRegion = kRegionEurope;
        else if (value == "us") m_eRegion = kRegionUs;
        else if (value == "korean") m_eRegion = kRegionKorean;
    }
    QimTaskAppBase::OnOption(pName, pValue);
}

void PellumsPSPApp::DrawFrame(uint32_t ms)
{
    // Reading and clearing happen in one step, so a request arriving at the same moment is either
    // served now or kept for the next frame. Several requests before a frame merge into one:
    // DrawFrame(16) then renders with 0 ms.
    const bool requested = m_bRenderRequested.exchange(false, std::memory_order_acq_rel);
    FrameRender(requested ? 0 : ms);
}
