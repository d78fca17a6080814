// The game's application: the engine's task application with the game's storage aliases,
// scene layers, resource callbacks, cameras and pre-load bundles, and the start-up service
// that runs the rest of the game's start. Its cameras fill the projection the game's subsystems
// reach through AppLink, which also leads to its camera setters; the sample-playing shortcuts are
// its own.
#pragma once
#include <atomic>
#include <cstdint>

#include "src/app/BaseTask.h"
#include "src/qimhelp/QimTaskAppBase.h"
#include "src/scene/XCamera.h"

class SoundInstance;

QIM_DECLARE_GUID(CLSID_PellumsPSPApp);

// The game's scene-layer names with their render layers, in binding order.
struct SceneLayerBinding {
    const char* pName;
    uint8_t uLayer;
};
constexpr uint32_t kSceneNameCount = 39;
constexpr int32_t kRenderLayerCount = 37;
// Layers below this one look through the world camera, the others through the interface's.
constexpr int32_t kFirstInterfaceLayer = 17;
extern const SceneLayerBinding g_SceneLayers[kSceneNameCount];

class PellumsPSPApp : public QimHelp::QimTaskAppBase {
    QIM_DECLARE_CLASS(PellumsPSPApp)
public:
    enum Region : int32_t { kRegionEurope = 0, kRegionUs = 1, kRegionKorean = 2 };

    PellumsPSPApp();
    ~PellumsPSPApp() override;

    // The platform shell drives the frames.
    void Run() override {}
    HRESULT Startup(uint32_t mode) override;
    HRESULT Shutdown() override;
    void OnSetupScene() override {}
    // "locale" chooses the region ("europe", "us", "korean", any case); every option then
    // goes to the base as given.
    void OnOption(const char* pName, const char* pValue) override;

    // The logic thread may not draw: it asks, and the main thread's next frame is drawn with
    // no elapsed time.
    void RequestRender() { m_bRenderRequested.store(true, std::memory_order_release); }
    bool IsRenderRequested() const { return m_bRenderRequested.load(std::memory_order_acquire); }
    // One frame on the main thread, carrying out a pending render request.
    void DrawFrame(uint32_t ms);

    // Effect sample n ("Misc/<name>") once through the audio manager, fire and forget; the
    // last one asked for is kept, also when it has no name and nothing plays.
    static void PlaySample(int32_t bank, int32_t sample);
    // The sample of the bank (speech, or effects for the misc bank) started through the audio
    // manager: the playing sound, null (nothing played) for a number without a name.
    static QimPtr<SoundInstance> StartSample(int32_t bank, int32_t sample);
    // The audio manager keeps one volume: the first value (the profile's music volume, 0 to 1)
    // times 0.8. A value outside 0 to 1 (a damaged save) is taken as the nearer end and one that
    // is not a number as 1. The second value has no setter to go to.
    static void SetVolumes(float music, float sfx);

    // The world camera's eye, target and up vector; nothing before the cameras are set up.
    void SetCameraEye(const XMath::XVector3f& eye);
    void SetCameraTarget(const XMath::XVector3f& target);
    void SetCameraUp(const XMath::XVector3f& up);

    IXCamera* Get2DCamera() const { return m_p2DCamera; }
    BaseTask* GetStartUp() const { return m_pStartUp; }

    static inline int32_t s_nLastSampleBank = -1, s_nLastSample = -1;
    // The world layer's scene camera, which the match camera drives: the application's world
    // camera while the application runs.
    static inline IXCamera* s_pSceneCamera = nullptr;

    QimPtr<BaseTask> m_pStartUp;
    QimPtr<IXCamera> m_p2DCamera;
    float m_fAspect = 0.0f;
    float m_fHalfWidth = 0.0f;
    float m_fHalfHeight = 0.0f;
    uint8_t m_bShuttingDown = 0;
    int32_t m_eRegion = kRegionEurope;

private:
    void MountAliases();
    void BindSceneLayers();
    void RegisterResourceCallbacks();
    void SetupCameras();

    std::atomic<bool> m_bRenderRequested{false};
};

// The application for the whole run (null before it is made and after shut-down).
extern PellumsPSPApp* g_pApp;

// Loads a bundle; a failed one is logged by name and its record dropped at once, so that a
// later load tries the file again. Whether it loaded.
bool LoadGameBundle(const char* pName);
