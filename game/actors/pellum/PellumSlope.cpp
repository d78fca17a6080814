// The creature on a slope: the slope measure its ground probes give, the tail's tilt on it and
// the walk clip that leans with it.
#include <algorithm>
#include <cmath>

#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumGround.h"
#include "game/world/BaseMesh.h"
#include "game/world/WaterMan.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/scene/animation/XPaperClipInstance.h"

namespace {

// Clip table slots: the first of the 13 walk clips by slope, and the walk in shallow water.
constexpr uint32_t kAnimWalkD6 = 1, kAnimWalkShallow = 14;
constexpr int32_t kWalkClips = 13;
// Counts on both sides of the water level, so 4 units above it is still shallow and anything
// further is not.
constexpr float kShallowWater = 4.0f;
// No tint on an override record.
constexpr uint32_t kNoTint = 0xFFFFFFFFu;

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

// Stores the slope and, unless the creature walks, bends the tail to it. A probe of -1 means no
// height was found and is taken as one unit below its neighbour.
void Pellum::TiltToSlope(float ground, float rear, float farRear)
{
    m_Steps.Add("TiltToSlope");
    if (IsPhantom()) return;
    Record& r = m_Rec;
    if (r.m_uFlags2.v & PF2_NO_GROUND_AHEAD) rear += 20.0f;
    if (rear == -1.0f) rear = ground - 1.0f;
    if (farRear == -1.0f) farRear = rear - 1.0f;
    const float d = rear - ground;
    // Kept unclamped and stored before the walking exit, because PlayWalkClip works from it. With
    // ground at 50 and rear at 52 the slope is -1.6, while the tail's angle stops at -1.2.
    r.m_fGroundSlope.v = -0.8f * d;
    const float t = Clamp(-0.8f * d, -1.2f, 1.2f);
    if (r.m_uState.v == PELLUM_STATE_WALKING) return;
    XMeshInstance* instance = m_pBody ? m_pBody->GetInstance() : nullptr;
    XPaperClipInstance* paper = instance ? instance->GetPaperClipInstance() : nullptr;
    if (!paper) return;
    const float u = Clamp(-0.5f * (farRear - rear), -0.75f, 0.75f);
    const float lift = Clamp(d, -1.0f, 1.0f);
    const struct {
        const char* pNode;
        uint32_t uRecord;
        float fY, fAngle;
    } tilts[] = {{"tail2", 1, 0, t}, {"tail2_ol", 2, 0, t}, {"tail3", 3, lift, u}, {"tail3_ol", 4, lift, u}};
    for (const auto& tilt : tilts) {
        const int32_t node = instance->FindPaperNode(tilt.pNode);
        if (node >= 0) paper->SetNodeOverride(uint32_t(node), tilt.uRecord, kNoTint, 0, tilt.fY, tilt.fAngle);
    }
}

void Pellum::PlayWalkClip()
{
    m_Steps.Add("PlayWalkClip");
    if (IsPhantom()) return;
    Record& r = m_Rec;
    // Blends 40 percent of the new slope into the old value, so small bumps do not make the clip
    // flicker.
    r.m_fWalkSlope.v = 0.4f * r.m_fGroundSlope.v + 0.6f * r.m_fWalkSlope.v;
    float a = r.m_fWalkSlope.v * 180.0f / PellumGround::kPi;
    a = a * (a >= 0 ? 1.15f : 0.85f) + 5.0f;
    // Level ground gives an angle of 5, so (5 + 67.5) / 11.25 = 6.4 picks index 6, the middle of
    // the 13 clips. Values outside the table take the first or last clip.
    const float f = (a + 90.0f - 22.5f) / 11.25f;
    const int32_t i = f < 0 ? 0 : f >= float(kWalkClips) ? kWalkClips - 1 : int32_t(f);
    const bool shallow = WaterMan::GetInstance() && std::fabs(GetPosition()[1] - WaterMan::GetLevel()) <= kShallowWater;
    const int32_t clip = m_aAnim[shallow ? kAnimWalkShallow : kAnimWalkD6 + uint32_t(i)];
    if (clip == r.m_nMoveClip.v) return;
    // The time is carried over to the new clip, so a change of slope does not restart the stride.
    const float time = r.m_nMoveClip.v == -1 || !m_pBody ? 0.0f : m_pBody->m_State.m_fTime;
    if (m_pBody) {
        m_pBody->PlayAnim(clip, BaseMesh::kModeLoop, false, 1.0f, 0);
        m_pBody->m_State.m_fSpeed = std::fabs(a) / 200.0f + 1.0f;
        m_pBody->SetAnimTime(false, time);
    }
    r.m_nMoveClip.v = clip;
    r.m_uFlags.v |= PF_MOVE_CLIP;
}
