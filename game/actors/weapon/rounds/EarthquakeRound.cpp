/*
 * Plays an earthquake as a round that does not fly: Launch sets the end time and takes over the
 * camera, Update calls Jolt on each tick in play, and End gives the camera back once the time is
 * up. Update leaves out the base update, so nothing but these steps drives it. The snapshot block
 * m_Quake holds the shaking mark, the end time and the id of the running activity.
 */
#include "game/actors/weapon/rounds/EarthquakeRound.h"

#include "game/framework/ActivityMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/Camera.h"
#include "game/world/background/BackgroundMan.h"
#include "game/world/background/BaseBackground.h"

QIM_DEFINE_GUID(CLSID_EarthquakeRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x25);

QIM_BEGIN_INTERFACE_MAP(EarthquakeRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(EarthquakeRound, Round, &CLSID_EarthquakeRound)

namespace {

constexpr float kStill = 1e-5f;

}  // namespace

void EarthquakeRound::Init()
{
    Round::Init();
    UseWeaponInfo(WeaponKind::Earthquake);
    m_Quake = {};
    // -1 stands for no activity. It has to be set after the clearing, because 0 counts as a valid
    // id.
    m_Quake.m_nQuakeActivity = -1;
}

void EarthquakeRound::Shutdown()
{
    Round::Shutdown();
    m_pLoopSound = nullptr;
}

// A trial quake leaves the camera alone.
void EarthquakeRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    Round::Launch(time, pPosition, ignoreFirer, subround);
    // Update ends a quake only once it is marked as shaking, and Jolt sets that mark, so each
    // quake jolts at least once.
    m_Quake.m_bShaking = 0;
    m_Quake.m_uEndTime = time + kQuakeTime;
    Camera* camera = Camera::GetInstance();
    if (!camera || (GetRoundFlags() & RF_SIMULATED)) return;
    m_nSavedZoom = int32_t(camera->m_uZoomLevel);
    camera->SetZoomLevel(kQuakeZoom);
    camera->m_uFollowFlags &= ~kCameraFollow;
}

uint32_t EarthquakeRound::Update(uint32_t now)
{
    if (IsInPlay()) Jolt();
    if (m_Quake.m_bShaking && now >= m_Quake.m_uEndTime) End();
    return 20;
}

void EarthquakeRound::Jolt()
{
    const bool simulated = (GetRoundFlags() & RF_SIMULATED) != 0;
    Camera* camera = Camera::GetInstance();
    // A new shake starts only when the last one has died down, so shakes follow one another
    // without being restarted every tick.
    if (camera && !simulated && camera->m_fShake <= kStill) camera->Shake(kShakeStrength);
    if (BaseBackground* background = g_pBackgroundMan ? g_pBackgroundMan->GetBackground() : nullptr)
        background->ApplyEarthquakeJolt(kJoltStrength);
    m_Quake.m_bShaking = 1;
    // The old activity is removed before a new one is added; otherwise its id would be overwritten
    // and it could no longer be removed.
    RemoveQuakeActivity();
    if (g_pActivityMan && !simulated) m_Quake.m_nQuakeActivity = g_pActivityMan->AddActivity("Earthquake", 1, nullptr);
}

void EarthquakeRound::End()
{
    m_Quake.m_bShaking = 0;
    if (Camera* camera = Camera::GetInstance(); camera && !(GetRoundFlags() & RF_SIMULATED)) {
        camera->SetZoomLevel(uint32_t(m_nSavedZoom));
        // Following is switched on whatever it was before the quake; only the zoom is put back to
        // its saved level.
        camera->m_uFollowFlags |= kCameraFollow;
    }
    RemoveFromPlay();
    RemoveQuakeActivity();
}

void EarthquakeRound::RemoveQuakeActivity()
{
    if (m_Quake.m_nQuakeActivity != -1 && g_pActivityMan) g_pActivityMan->RemoveActivity(m_Quake.m_nQuakeActivity);
    // Cleared even without a manager, so that a stale id is never removed later.
    m_Quake.m_nQuakeActivity = -1;
}

// This block comes first and the base's data right behind it; LoadState and CheckState rely on the
// same order.
uint32_t EarthquakeRound::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Quake);
    return sizeof(State) + Round::SaveState(pBuffer + sizeof(State));
}

uint32_t EarthquakeRound::LoadState(const uint8_t* pBuffer)
{
    m_Quake = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + Round::LoadState(pBuffer + sizeof(State));
}

// A yes or no shaking mark, zero pads and an activity id or -1.
bool EarthquakeRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    if (s.m_bShaking > 1 || s.uPad[0] != 0 || s.uPad[1] != 0 || s.uPad[2] != 0) return false;
    if (s.m_nQuakeActivity < -1) return false;
    return Round::CheckState(pBuffer + sizeof(State));
}

void EarthquakeRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
