/*
 * Drives the clips of one mesh from the match's wind, the weapon kind and the turn state. Update
 * gathers these inputs and Step does the work on them. Init looks the clips up once by name and
 * keeps their indices; -1 marks a missing clip, which SetClip skips. Without a mesh Step still
 * advances its phases and side, with nothing drawn.
 */
#include "game/hud/HudWindBar.h"

#include <cmath>
#include <cstdio>

#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/match/MatchLink.h"
#include "game/world/BaseMesh.h"
#include "src/core/object/QimDebug.h"

namespace {

constexpr uint8_t kSceneHUD = 17;

// The turn logic's states of a turn in progress, in which the glow runs.
bool IsInTurn(int32_t state) { return state >= 5 && state <= 7; }

}  // namespace

int32_t HudWindBar::FindClip(const char* pName) const
{
    uint32_t index = 0;
    if (m_pMesh->FindAnimClip(pName, &index) >= 0) return static_cast<int32_t>(index);
    WriteDebugOutputF("HudWindBar: the mesh has no clip \"%s\"\n", pName);
    return -1;
}

void HudWindBar::SetClip(int32_t clip, float time, float weight)
{
    if (m_pMesh && clip >= 0) m_pMesh->SetAnimClipState(static_cast<uint32_t>(clip), time, weight);
}

void HudWindBar::Init()
{
    m_fFanPhase = m_fGlowPhase = 0.0f;
    m_bGlow = false;
    m_pMesh = CreateMeshInstance("HudWindBar", kSceneHUD);
    if (!m_pMesh) {
        WriteDebugOutput("HudWindBar: no \"HudWindBar\" mesh\n");
        return;
    }
    SetPosition(96.0f, 217.6f, 0.0f);
    Hide();
    const XMath::XVector3f scale = {1.0f, 0.85f, 1.0f};
    m_pMesh->SetScale(&scale, 0);
    m_nBaseClip = FindClip("Base");
    m_nFanClip = FindClip("Fan");
    m_nGlowClip = FindClip("WindBarGlowAnim");
    for (int32_t k = 0; k < kSteps; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Left%d", static_cast<int>(k + 1));
        m_anStepClips[kLeft][k] = FindClip(name);
        std::snprintf(name, sizeof name, "Right%d", static_cast<int>(k + 1));
        m_anStepClips[kRight][k] = FindClip(name);
    }
}

void HudWindBar::Update(float dt)
{
    const TurnLogic* pTurn = TurnLogic::GetInstance();
    const PellumMan* pPellums = PellumMan::GetInstance();
    Step(dt, MatchLink::GetWind(), pPellums ? pPellums->GetCurrentWeaponKind() : -1,
         pTurn ? static_cast<int32_t>(pTurn->GetState()) : -1);
}

void HudWindBar::Step(float dt, float wind, int32_t weaponKind, int32_t turnState)
{
    m_nSide = wind < 0.0f ? kLeft : kRight;
    float s = std::fabs(wind);
    // A full wind shows the strongest step; so does one out of range, which the turn logic
    // never sets.
    if (!(s < 1.0f)) s = 0.999f;
    // The phase grows by the wind strength each second, so at 0.5 the fan clip takes two seconds
    // to run through. A single subtraction wraps it as long as one tick adds no more than 1.
    m_fFanPhase += dt / 1000.0f * s;
    // kCalm matches neither side in the loop below, so all the step clips get weight 0, while the
    // fan clip still follows its phase.
    if (s < kCalmBelow) m_nSide = kCalm;
    if (m_fFanPhase > 1.0f) m_fFanPhase -= 1.0f;
    SetClip(m_nBaseClip, 1.0f, 1.0f);
    SetClip(m_nFanClip, m_fFanPhase, 1.0f);
    // Four equal bands: a wind of -0.3 gives 1.2, so step 1, the clip "Left2". The 0.999 cap keeps
    // the largest result at 3, inside the array.
    const int32_t step = static_cast<int32_t>(s * kSteps);
    for (int32_t side = kLeft; side <= kRight; ++side)
        for (int32_t k = 0; k < kSteps; ++k) {
            const bool on = k == step && side == m_nSide;
            SetClip(m_anStepClips[side][k], on ? m_fFanPhase : 0.0f, on ? 1.0f : 0.0f);
        }

    if (IsGlowKind(weaponKind)) {
        // The glow begins its cycle at 0 when it comes on. Outside a turn the flag is cleared
        // again below, so the phase goes back to 0 on each such tick until the turn starts.
        if (!m_bGlow) m_fGlowPhase = 0.0f;
        m_bGlow = true;
    } else {
        m_bGlow = false;
    }
    if (!IsInTurn(turnState)) m_bGlow = false;
    if (m_bGlow) {
        m_fGlowPhase += dt / 1000.0f * kGlowCyclesPerSecond;
        if (m_fGlowPhase > 1.0f) m_fGlowPhase -= 1.0f;
        SetClip(m_nGlowClip, m_fGlowPhase, 1.0f);
    } else {
        SetClip(m_nGlowClip, 0.0f, 0.0f);
    }
}

void HudWindBar::Show()
{
    if (m_pMesh) m_pMesh->SetVisible(true);
}

void HudWindBar::Hide()
{
    if (m_pMesh) m_pMesh->SetVisible(false);
}

void HudWindBar::SetPosition(float x, float y, float z)
{
    const XMath::XVector3f position = {x, y, z};
    if (m_pMesh) m_pMesh->SetPosition(&position, 0);
}
