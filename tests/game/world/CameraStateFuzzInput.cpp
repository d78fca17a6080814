/*
 * Lays fuzz bytes over a valid saved camera state and, if the camera's own check accepts the
 * result, plays the remaining bytes as pad input. Level, players, activities and camera are made
 * anew on each call. Each tick injects a pad into the player manager, lets the camera read it and
 * update, then updates the players. Aborting is how a failure is reported.
 */
#include "tests/game/world/CameraStateFuzzInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/framework/ActivityMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/XCamera.h"
#include "tests/game/world/TestLandscape.h"

namespace {

// With 200 ticks of 4 bytes, at most 800 bytes after the block are used; longer input is ignored.
constexpr size_t kTickBytes = 4;
constexpr size_t kMaxTicks = 200;
// The buttons the camera reads, chosen by the bits of a pad's first byte.
constexpr uint32_t kButtons[] = {kPadPan, kPadZoom, kPadWindBar, kPadJump, kPadLeft};

bool Finite(const XMath::XVector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void RunCameraStateFuzzInput(const uint8_t* pData, size_t size)
{
    TestLandscape land;
    land.SetUnitsPerPixel(1.0f);
    if (!land.NewLandscape(256, 128, false)) std::abort();
    LandscapeMan man(&land);
    QimPtr<PlayerMan> players(static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan)));
    players->Init();
    players->Update(0);
    QimPtr<ActivityMan> activities(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
    activities->Init();
    QimPtr<Camera> camera(static_cast<Camera*>(CreateTaskObject(CLSID_Camera)));
    QimPtr<XCamera> scene = QimNewObject<XCamera>();
    const XProjectionParameters view = {-0.8f, 0.8f, -0.48f, 0.48f, 20.0f, 21000.0f, 0};
    scene->SetProjectionParameters(&view);
    camera->Init();
    camera->SetSceneCamera(scene.get());
    camera->SetMode(kCameraModeFollow);
    camera->Update(0);

    std::vector<uint8_t> block(camera->GetStateSize());
    // The block starts as a valid save, so a short input leaves its tail valid: 100 bytes replace
    // the first 100 and run no tick.
    camera->SaveState(block.data());
    const size_t head = std::min(size, block.size());
    std::memcpy(block.data(), pData, head);
    if (!camera->CheckState(block.data())) return;
    camera->LoadState(block.data());
    camera->PostRestore();

    uint32_t time = 20;
    // An incomplete last group is dropped: 10 bytes after the block give two ticks.
    for (size_t at = head, ticks = 0; at + kTickBytes <= size && ticks < kMaxTicks; at += kTickBytes, ++ticks) {
        RawPadState pad;
        pad.uSource = kPadSourceLocal;
        // Bit b selects entry b, so 0x05 holds kPadPan and kPadWindBar. The top three bits have no
        // effect.
        for (size_t b = 0; b < std::size(kButtons); ++b)
            if (pData[at] >> b & 1) pad.uButtons |= kButtons[b];
        pad.aAnalogue[0] = static_cast<int8_t>(pData[at + 1]);
        pad.aAnalogue[1] = static_cast<int8_t>(pData[at + 2]);
        pad.aAnalogue[8] = static_cast<int8_t>(pData[at + 3]);
        players->InjectPadState(0, pad);
        camera->HandleInput(time, 0xFFFFFFFFu, 0);
        camera->Update(time);
        players->Update(time);
        time += 20;
        const Camera& c = *camera;
        // The distance takes the place of z so that one check covers it together with the centre.
        const XMath::XVector3f centre = {c.m_vCentre.x, c.m_vCentre.y, c.m_fViewDistance};
        if (!Finite(camera->GetEyePosition()) || !Finite(centre) || !Finite(c.m_vPan)) std::abort();
    }
}
