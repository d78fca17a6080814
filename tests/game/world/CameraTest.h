// The match camera over a plain landscape of 1 unit per pixel: a scene camera whose view at
// distance 1 is 2 x 1 units, the application's screen mapping centred on the level, and the
// players through which the camera's pads arrive.
#pragma once
#include <initializer_list>
#include <optional>
#include <utility>

#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/scene/XCamera.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/world/TestLandscape.h"

constexpr uint32_t kNoPlayer = 0xFFFFFFFFu;

// Public, for the case tables' functions.
class CameraTest : public GameTest {
public:
    void SetUp() override
    {
        GameTest::SetUp();
        AppLink::s_fCx = 640.0f, AppLink::s_fCy = 370.0f, AppLink::s_fCz = 160.0f;
        AppLink::s_fHalfWidth = 1.0f, AppLink::s_fHalfHeight = 0.5f;
        g_bTouchPinchRestart = false;
        m_players = QimPtr<PlayerMan>(static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan)));
        m_players->Init();
        m_players->Update(0);  // a fresh pad's first read takes no edges
        m_activities = QimPtr<ActivityMan>(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
        m_activities->Init();
        MakeLevel(1280, 640, 0);
    }
    void TearDown() override
    {
        m_camera = nullptr;
        m_scene = nullptr;
        m_man.reset();
        m_land.reset();
        m_activities = nullptr;
        m_players = nullptr;
        AppLink::s_fCx = AppLink::s_fCy = 0.0f;
        AppLink::s_fCz = AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 1.0f;
        g_bTouchPinchRestart = false;
        GameTest::TearDown();
    }
    void MakeLevel(uint32_t width, uint32_t height, uint32_t flags)
    {
        m_man.reset();
        m_land.reset();
        m_land.emplace();
        m_land->SetUnitsPerPixel(1.0f);
        ASSERT_TRUE(m_land->NewLandscape(width, height, false));
        m_land->SetFlags(flags);
        m_man.emplace(&*m_land);
    }
    // A camera made by class id over a new scene camera, initialised.
    Camera& MakeCamera()
    {
        m_camera = nullptr;
        m_camera = QimPtr<Camera>(static_cast<Camera*>(CreateTaskObject(CLSID_Camera)));
        m_scene = QimNewObject<XCamera>();
        const XProjectionParameters view = {-1.0f, 1.0f, -0.5f, 0.5f, 20.0f, 21000.0f, 0};
        m_scene->SetProjectionParameters(&view);
        m_camera->Init();
        m_camera->SetSceneCamera(m_scene.get());
        return *m_camera;
    }
    static RawPadState Pad(uint32_t buttons, std::initializer_list<std::pair<int, int8_t>> analogue = {})
    {
        RawPadState raw;
        raw.uSource = kPadSourceLocal;
        raw.uButtons = buttons;
        for (const auto& [i, v] : analogue) raw.aAnalogue[i] = v;
        return raw;
    }
    // One tick of the camera with the front-end pad given.
    void Step(const RawPadState& pad = Pad(0))
    {
        m_players->InjectPadState(0, pad);
        m_camera->HandleInput(m_uTime, kNoPlayer, 0);
        m_camera->Update(m_uTime);
        m_players->Update(m_uTime);
        m_uTime += 20;
    }
    XMath::XVector3f Eye() const { return *m_scene->GetEyePosition(); }

    std::optional<TestLandscape> m_land;
    std::optional<LandscapeMan> m_man;
    QimPtr<PlayerMan> m_players;
    QimPtr<ActivityMan> m_activities;
    QimPtr<Camera> m_camera;
    QimPtr<XCamera> m_scene;
    uint32_t m_uTime = 20;
};
